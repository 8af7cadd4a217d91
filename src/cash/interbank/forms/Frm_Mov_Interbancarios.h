/*
 * Declares the screen, which owns its document and overrides the base's header, search, export and
 * print hooks, and the line dialog, which edits a private copy and gives it back through the
 * caller's request on acceptance.
 */
#pragma once
// "Movimientos Intebancarios" and its line dialog "Ingreso Movimientos Interbancarios", over
// TMov_Interbancarios.
#include <QDialog>

#include "Frm_Cabecera_Lineas.h"
#include "Mov_Interbancarios.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCampo_Numero;
class TEditFecha;

class TFrmMovInterbancarios : public TFrm_Cabecera_Lineas {
  Q_OBJECT
 public:
  explicit TFrmMovInterbancarios(QWidget* parent = nullptr);

  TMov_Interbancarios Movimiento;
  QComboBox* Combo_Cartera;
  TEditFecha* Ed_Fecha_Cierre;

 protected:
  void Toma_Cabecera() override;
  void Muestra_Cabecera() override;
  void Busca() override;
  void Excel() override;
  void Imprime(int iFila) override;

 private:
  // True only while Muestra_Cabecera writes the controls, so that their signals are not taken for
  // user input.
  bool mostrando_ = false;
};

class TFrmMovInterbanDlg final : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmMovInterbanDlg(TPedido_Mov_Interban& pedido, QWidget* parent = nullptr);

  QLineEdit* Ed_Banco_Ori;
  QToolButton* Btn_Banco_Ori;
  QLineEdit* Ed_Cuenta_Ori;
  QToolButton* Btn_Cuenta_Ori;
  QLineEdit* Ed_Moneda_Mov_Ori;
  TCampo_Numero* Ed_Monto_Ori;
  QLineEdit* Ed_Banco_Des;
  QToolButton* Btn_Banco_Des;
  QLineEdit* Ed_Cuenta_Des;
  QToolButton* Btn_Cuenta_Des;
  QLineEdit* Ed_Moneda_Mov_Des;
  TCampo_Numero* Ed_Monto_Des;
  QComboBox* Ed_Cartera_Des;
  QLineEdit* edNroCarta;
  QLineEdit* edNota;
  QPushButton* BTN_Aceptar;
  QPushButton* BTN_Cancelar;
  // Filled in the constructor and used twice: as the combo's model and to check a typed portfolio.
  TTablaMemoria Lista_Carteras{nullptr, QStringLiteral("Lista_Carteras_Destino")};

  void accept() override;

 private:
  void Toma();
  void Muestra();
  // Must outlive the dialog; it is written only at the end of accept.
  TPedido_Mov_Interban& p_;
  // The working copy: Toma writes it, Muestra reads it, and it vanishes with the dialog if the
  // user cancels.
  TLinea_Interban l_;
};

// Registers the screen by its component name and its line dialog for the dialog seam.
void Registra_Mov_Interbancarios();
