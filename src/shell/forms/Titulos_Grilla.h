#pragma once
// A grid whose column titles may take two lines: the system marks the break with "~".
#include <QIdentityProxyModel>
#include <QTableView>

#include "Tabla_Memoria.h"

class TTitulos_Dos_Lineas final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override {
    const QVariant v = QIdentityProxyModel::headerData(seccion, orientacion, rol);
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || v.typeId() != QMetaType::QString) return v;
    return Titulo_En_Lineas(v.toString());
  }
};

// Shows the model in the grid with its titles' breaks; the rows and columns stay the model's.
inline void Muestra_Con_Titulos(QTableView* grilla, QAbstractItemModel* modelo) {
  auto* titulos = new TTitulos_Dos_Lineas(grilla);
  titulos->setSourceModel(modelo);
  grilla->setModel(titulos);
}
