#pragma once
// Readers of a flow's paid amount. A paid MC is in the currency its writer stored beside it
// (MONEDA_MC_PAGADO): a reader shows it in that currency, converts it at the payment day's rate
// (Convierte_Pagado) before adding it to or subtracting it from an amount of another currency, and
// keeps its totals per currency.
#include <QString>
#include <map>

#include "Fecha.h"

// SQL: the currency the paid MC of the KX_TES_EGRING row aliased sAlias is in. Its MONEDA_MC_PAGADO;
// in a row paid without it, the rule that wrote it: where the account decides ("MOVTO_CAJA" of the
// company, or a live settlement pays the flow), the account's currency on the due date; elsewhere
// the flow's own MC currency (Moneda_Flujo). NULL when nothing is paid, and where it cannot be told:
// ORIGEN_PAGO "?", or paid without an account where the account decides and the paid MC equals the
// paid UM while the amounts due differ (paid in the unit's currency, which the row does not name).
QString Moneda_Pagado_Flujo(const QString& sAlias);
// SQL: the currency of the flow's MC amounts: its MONEDA_CARTERA, or its portfolio's when it names none.
QString Moneda_Flujo(const QString& sAlias);

// A paid amount in another currency, at the rate of the day of dFecha; the identity between equal
// currencies. False, with the reason for the reader's line, when its currency is unknown or there
// is no rate.
bool Convierte_Leido(const QString& sDesde, const QString& sHasta, TFecha dFecha, double fMonto, double& fResultado,
                     QString& sMotivo);

// Amounts summed per currency (an unknown currency is the empty one).
class TTotales_Moneda {
 public:
  void Suma(const QString& sMoneda, double fMonto);
  bool Vacio() const { return sumas_.empty(); }
  const std::map<QString, double>& Sumas() const { return sumas_; }
  double Suma_De(const QString& sMoneda) const;
  // Each currency's sum with the mask and its code after it ("sin moneda" for the unknown one),
  // separated by sSeparador; an empty total is 0 with the mask.
  QString Texto(const QString& sMascara, const QString& sSeparador = QStringLiteral("  ")) const;

 private:
  std::map<QString, double> sumas_;
};
