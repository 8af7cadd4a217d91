#pragma once
// The treasury movement screen "Movimientos de Tesorería". It builds its widgets in code, gives
// each its component name, binds its fields to the movement record of its TMovimiento_Tesoreria
// and shows the state that object keeps; every check, save, annulment and load is the logic's.
#include <QString>
#include <QWidget>

#include "Movimiento_Tesoreria.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;
class QToolButton;
class TCampo_Numero;
class TEditFecha;

class TfrmMovimiento : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmMovimiento(QWidget* parent = nullptr);

  // The movement of this screen.
  TMovimiento_Tesoreria Movimiento;

  QToolBar* ToolBar1;
  QToolButton* Btn_Inserta;      // "Inserta Registro"
  QToolButton* Btn_Modifica;     // "Editar | Modifica Registro activo"
  QToolButton* Btn_Confirma;     // "Confirma"
  QToolButton* Btn_Cancela;      // "Cancela"
  QToolButton* Btn_Anula;        // "Anula Registro"
  QToolButton* Btn_Movimientos;  // "Ver movimientos anteriores"
  QToolButton* Btn_Datos_Adicionales;
  QToolButton* ZEV_TE_01_03;  // "Detalle Cuenta Banco"
  QToolButton* Btn_Excel;     // "Informe (CSV) Moneda/Indice Actual"
  QToolButton* Btn_Salir;

  QLineEdit* Edit_Folio;
  TEditFecha* Edit_Fecha;
  QComboBox* Combo_Tipo;
  QComboBox* Combo_Cartera;
  QLabel* Label_Moneda_Cartera;
  QComboBox* Combo_Motivo;
  QComboBox* Combo_Moneda;
  TCampo_Numero* Edit_Monto;
  QLineEdit* Edit_Observacion;
  QGroupBox* RG_Calce;
  QRadioButton* Rb_Ambos;
  QRadioButton* Rb_En_Calce;
  QRadioButton* Rb_No_En_Calce;
  // The link to an investment operation: built, not shown.
  QWidget* Panel_Omd;
  QCheckBox* Chk_Obliga_Omd;
  QLineEdit* Edit_Folio_Transaccion;
  QToolButton* Btn_Folio_Transaccion;
  QLineEdit* Edit_Item;
  QToolButton* Btn_Item;

  // The screen's opening: the transaction's definition, the caption and the lookups.
  bool Abre(const QString& sTransaccion);

  // Shows the record and the state of the logic.
  void Muestra();
  // Writes the fields typed into the record (only in an entry state). An amount that cannot be
  // read is left out of the record; the result tells whether the amount was read.
  bool Toma_Campos();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

 private:
  QComboBox* Crea_Lista(TTablaMemoria& lista, const QString& sNombre);
  void Accion(void (TfrmMovimiento::*accion)());
  void Inserta();
  void Modifica();
  void Confirma();
  void Cancela();
  void Anula();
  void Busca_Movimiento();
  void Datos_Adicionales();
  void Detalle_Cuenta();
  void Informe_Excel();
  void Sale_Lista(TLista lista);
  void Cierra_Lista();

  bool mostrando_ = false;
};

// Opens a new movement screen for the transaction (every call a new one), as an MDI child of the
// main window when there is one; null when the screen could not be created.
TfrmMovimiento* Abre_Movimiento(const QString& sTransaccion);
