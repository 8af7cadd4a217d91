#pragma once
// "Resumen de Pagos ": the receivables and payables of the cash-balance grid's current account,
// read-only, in the picture of "SALDOCAJA"/"DECIMALES".
#include <QDialog>
#include <array>

#include "Posicion_Total.h"

class QPushButton;
class TCampo_Numero;

class TFrmResumenPagos : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmResumenPagos(const TPedido_Resumen_Pagos& pedido, QWidget* parent = nullptr);

  // In the order of Columnas_Resumen_Pagos().
  std::array<TCampo_Numero*, 6> Campos{};
  QPushButton* Btn_Aceptar;

  QString Mascara() const { return mascara_; }

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  const TPedido_Resumen_Pagos& p_;
  QString mascara_;
};

// Installs the form that answers TPedido_Resumen_Pagos.
void Registra_Resumen_Pagos();
