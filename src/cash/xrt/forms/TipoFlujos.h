#pragma once
// The screen "Mantención de Tipos de Flujos": one mapping of KX_XRT_COD_FLUJOS at a time, fetched
// through the search "Transacciones" or started anew, checked and confirmed, or deleted.
#include <QHash>
#include <QWidget>

#include "Tipo_Flujos.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class TCombo_Arbol;

class TfrmTipoFlujos : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmTipoFlujos(QWidget* parent = nullptr);

  QComboBox* Transaccion;
  QToolButton* Btn_Buscar;  // "Lista transacciones existentes"
  QComboBox* Movimiento;
  QComboBox* Componente;
  QComboBox* Tipo_Clasificacion;
  TCombo_Arbol* Clasificacion;
  QComboBox* Instrumento;
  QComboBox* Codigo_Flujo;
  QLineEdit* Tipo_Flujo;
  QComboBox* Codigo_Presup;
  QToolButton* Btn_Agregar;
  QToolButton* Btn_Eliminar;
  QToolButton* Btn_Modificar;
  QToolButton* Btn_Confirmar;
  QToolButton* Btn_Cancelar;
  QToolButton* Btn_Salir;

  enum class TEstado { Vacio, Mostrado, Insertando, Modificando };
  TEstado Estado() const { return estado_; }

  void Agregar();
  void Modificar();
  void Confirmar();
  void Cancelar();
  void Eliminar();
  void Buscar();
  // Loads the tree of a classification type.
  void Carga_Arbol(const QString& sTipo);
  TMapeo_Flujo Mapeo() const;

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void Muestra(const TMapeo_Flujo& m);
  void Bloquea_Clave(bool b);
  void Revisa_Lista(QComboBox* c, const QString& sLista, const QString& sMensaje, const QString& sCaption);
  QHash<QString, QStringList> listas_;  // lookup codes by list name
  TMapeo_Flujo mostrado_;
  TEstado estado_ = TEstado::Vacio;
  bool abierta_ = false;
};
