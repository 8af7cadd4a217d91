/*
 * Declares a header-and-lines screen built on TFrm_Cabecera_Lineas, which overrides the base's
 * header, search and export hooks, and a modal-style dialog that works on one TPedido_Compromiso
 * belonging to its caller.
 */
#pragma once
// "Compromiso Cuentas por Pagar / Cobrar" and its line dialog, over TCompromisos_Ctas.
#include <QDialog>

#include "Compromisos_Ctas.h"
#include "Frm_Cabecera_Lineas.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCampo_Numero;
class TEditFecha;

class TFrmCompromisoCtasxPagarCobrar : public TFrm_Cabecera_Lineas {
  Q_OBJECT
 public:
  explicit TFrmCompromisoCtasxPagarCobrar(QWidget* parent = nullptr);

  // Held by value, so each open screen works on a document of its own, which ends with the screen.
  TCompromisos_Ctas Compromiso;
  QComboBox* Ed_Moneda;
  TEditFecha* Ed_Fecha_Cierre;

 protected:
  void Toma_Cabecera() override;
  void Muestra_Cabecera() override;
  void Busca() override;
  void Excel() override;

 private:
  bool mostrando_ = false;
};

class TFrmCompromisoCtasPagarCobrarDlg final : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmCompromisoCtasPagarCobrarDlg(TPedido_Compromiso& pedido, QWidget* parent = nullptr);

  TCampo_Numero* Ed_Monto_Ori;
  QComboBox* Ed_Cartera_Ori;
  QLineEdit* Ed_Banco_Ori;
  QToolButton* Btn_Banco_Ori;
  QLineEdit* Ed_Cuenta_Ori;
  QToolButton* Btn_Cuenta_Ori;
  QComboBox* Ed_Cartera_Des;
  QLineEdit* Ed_Banco_Des;
  QToolButton* Btn_Banco_Des;
  QLineEdit* Ed_Cuenta_Des;
  QToolButton* Btn_Cuenta_Des;
  QLineEdit* edObservacion;
  QPushButton* BTN_Aceptar;
  QPushButton* BTN_Cancelar;
  TTablaMemoria Lista_Carteras{nullptr, QStringLiteral("Lista_Carteras_Compromiso")};

  void accept() override;

 private:
  // A reference, not a copy: the request must outlive the dialog, and whatever is written through
  // it reaches the caller at once.
  TPedido_Compromiso& p_;
};

// Registers the screen by its component name and its line dialog for the dialog seam.
void Registra_Compromiso_Ctas();
