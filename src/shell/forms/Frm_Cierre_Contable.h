#pragma once
// The closes screen "Cierre Contable" and its add and annul dialogs. The work is done by
// TCierre_Contable; the screen shows its list and pending changes.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "Cierre_Contable.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class TEditFecha;

class TfrmCierreContable;

// "Fecha Desde : ": the date of the close to add.
class TfrmCierre_Contable_Det : public QDialog {
  Q_OBJECT
 public:
  TfrmCierre_Contable_Det(TfrmCierreContable* pantalla, QWidget* parent = nullptr);
  TEditFecha* EditFecha;
  QPushButton* BTN_Aceptar;
  QPushButton* BTN_Cancelar;

 private:
  void BTN_AceptarClick();
  TfrmCierreContable* pantalla_;
};

// The reason and remark of an annulment.
class TfrmCierre_Contable_Anul : public QDialog {
  Q_OBJECT
 public:
  TfrmCierre_Contable_Anul(TfrmCierreContable* pantalla, const TFila_Cierre& fila, QWidget* parent = nullptr);
  QLineEdit* EditFecha_Anulacion;
  QComboBox* Combo_Motivo;
  QLineEdit* edObservacion;
  QPushButton* BTN_Aceptar;
  QPushButton* BTN_Cancelar;

 private:
  void BTN_AceptarClick();
  TfrmCierreContable* pantalla_;
  TFila_Cierre fila_;
};

class TfrmCierreContable : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmCierreContable(QWidget* parent = nullptr);

  QMenuBar* MainMenu1;
  QAction* Insertar1;
  QAction* Eliminar1;
  QAction* Salir1;
  QLineEdit* fldEmpresa;
  QComboBox* Combo_Proceso;
  QToolButton* BTN_Buscar;
  QToolButton* BTN_Buscar_Vig;
  QLabel* Label_Tipo;
  QComboBox* Combo_TipoContab;
  QCheckBox* Chk_Carteras;
  QTableWidget* GrillaDet;
  QMenu* PopupMenu1;
  QAction* Agregar1;
  QAction* Anular1;
  QToolButton* BTN_Agregar;
  QToolButton* BTN_Anular;
  QToolButton* BTN_Insertar;
  QToolButton* Btn_Ok;
  QToolButton* Btn_Cancel;
  QToolButton* BTN_Imprimir;
  QToolButton* BTN_Salir;

  bool flag_Modificado = false;
  bool Agregando = false;
  bool bVigentes = false;

  TCierre_Contable& Trabajo() { return trabajo_; }
  // The row under the list's cursor; false on an empty list.
  bool Fila_Actual(TFila_Cierre& fila) const;

  // Handlers, public for the menu and the tests.
  void FormActivate();
  void HabilitaGrilla();
  void Cambio_Proceso();
  void Cambio_Tipo();
  void Chk_CarterasClick();
  void BTN_BuscarClick(bool bSolo_Vigentes);
  void BTN_AgregarClick();
  void BTN_AnularClick();
  void Btn_OkClick();
  // The reset of the cancel button; false when the user keeps the pending changes.
  bool Btn_CancelClick();
  void BTN_InsertarClick();
  void BTN_ImprimirClick();

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Crea_Componentes();
  void Limpia_Restriccion();
  void Carga_Lista_Codigos(QComboBox* combo, const QString& sCod_General);
  bool Modo_Proceso() const;
  bool Valida_Codigo(QComboBox* combo, const QString& sMensaje);
  void Sigue_Activacion();

  TCierre_Contable trabajo_;
  bool mostrada_ = false;
  bool cambiando_ = false;  // the fields are set by the screen, not by the user
  QPointer<QMdiSubWindow> marco_;
  QPointer<QMdiSubWindow> ultima_activa_;
};

// Registers the screen for the menu option "Cierre Tesoreria" (component frmCierreContable).
void Registra_Pantalla_Cierre_Contable();
