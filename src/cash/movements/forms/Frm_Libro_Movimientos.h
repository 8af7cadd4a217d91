#pragma once
// "Libro de Movimientos": "Carteras" with the grid of the selected portfolios, the dates, the
// type and reason filters, "Opciones", "Consolidación" and "Imprimir", which shows the book in
// the preview window.
#include <QWidget>

#include "Libro_Movimientos.h"
#include "Tabla_Memoria.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;
class TEditFecha;

class TfrmInforme_Libro_Movimientos : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmInforme_Libro_Movimientos(QWidget* parent = nullptr);

  QPushButton* Btn_Carteras;
  QTableView* Grid_Carteras;
  TEditFecha* Ed_Fecha_Desde;
  TEditFecha* Ed_Fecha_Hasta;
  QComboBox* Combo_Tipo;
  QCheckBox* Chk_Tipo;
  QComboBox* Combo_Motivo;
  QCheckBox* Chk_Motivo;
  QGroupBox* RG_Opciones;
  QRadioButton* Rb_Vigentes;
  QRadioButton* Rb_Nulos;
  QRadioButton* Rb_Todos;
  QCheckBox* Chk_Consolidacion;
  QPushButton* Btn_Imprimir;
  QPushButton* Btn_Salir;
  TTablaMemoria Lista_Tipos{nullptr, QStringLiteral("Lista_Tipos")};
  TTablaMemoria Lista_Motivos{nullptr, QStringLiteral("Lista_Motivos")};
  TTablaMemoria T_Carteras{nullptr, QStringLiteral("T_Carteras")};

  void Carteras();
  void Imprimir();
  TParametros_Libro_Movimientos Parametros() const;

 private:
  bool bCarteras_ = false;
};

void Registra_Libro_Movimientos();
