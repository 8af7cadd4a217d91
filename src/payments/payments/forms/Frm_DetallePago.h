#pragma once
// The dialogs of the payments screen: "Detalle Pago" (the payment of one row) and "Banco -
// Cuenta" (the bank and account of many rows). They build their widgets in code with their
// component names and hand every proposal, field exit, search and check to the window-free
// TEditor_Pago and TBanco_Cuenta_Pago.
#include <QDialog>

#include "Editor_Pago.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class TCampo_Numero;
class TEditFecha;

class TFrmDetallePago : public QDialog {
  Q_OBJECT
 public:
  TFrmDetallePago(TEditor_Pago& editor, QWidget* parent = nullptr);

  QLineEdit* EdBanco;
  QToolButton* EdBancoBtn;
  QLineEdit* EdCuenta;
  QToolButton* EdCuentaBtn;
  TEditFecha* DBDateEdit1;
  TCampo_Numero* wwDBEdit1;
  TCampo_Numero* wwDBEdit2;
  QPushButton* BTN_Grabar;
  QPushButton* BTN_Cancelar;

  // Shows the editor's row in the fields.
  void Muestra();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void Grabar();
  TEditor_Pago& editor_;
  bool abierto_ = false;
};

class TFrmBcoCtaPago : public QDialog {
  Q_OBJECT
 public:
  TFrmBcoCtaPago(TBanco_Cuenta_Pago& banco, QWidget* parent = nullptr);

  QLineEdit* EdBanco;
  QToolButton* EdBancoBtn;
  QLineEdit* EdCuenta;
  QToolButton* EdCuentaBtn;
  QPushButton* BitBtn1;
  QPushButton* BTN_Cancelar;

 private:
  TBanco_Cuenta_Pago& banco_;
};
