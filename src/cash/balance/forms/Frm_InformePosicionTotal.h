#pragma once
// The "POSICION TOTAL" report of the cash-balance screen: per portfolio and currency the cash,
// deposits, certificates of deposit, payables, receivables and their total.
#include <QWidget>

#include "Reporte.h"

class TPosicion_Total;

class TFrmInformePosicionTotal : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmInformePosicionTotal(QWidget* owner = nullptr);

  TReporte frxReport1;

  // Shows the report rows of the computed position in the preview (export mode 2, the report
  // rows); returns the preview's modal result.
  int Muestra(TPosicion_Total& posicion, QWidget* owner = nullptr);
};

// The total of a report row: cash and deposits less payables plus receivables (certificates of
// deposit stay out).
double Total_Posicion(double fSaldo, double fDeposito, double fCuentas_por_Pagar, double fCuentas_por_Cobrar);
