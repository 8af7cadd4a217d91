#pragma once
// The money rule of a paid flow, held by every writer of KX_TES_EGRING's payment columns.
//
// A paid MC amount knows what it is: the currency it is in and the payment date, bank and account
// it was made for (TBase_Pagado). It is made from the paid UM by one routine (Calcula_Pagado_MC:
// the "BC" conversion, the identity when the currencies agree, rounded by the currency's rule), or
// typed by the user for an account and a date. Where the account decides ("MOVTO_CAJA", and every
// settlement) the paid MC must be in the account's currency (the UM's while there is no account);
// elsewhere in the flow's MC currency. Changing the account, the date or an amount without making
// the MC again leaves the amounts stale, and a stale payment is never written: every writer asks
// Pagado_Vigente before its UPDATE and refuses the row, naming it, when it does not hold.
#include <QHash>
#include <QString>

#include "Fecha.h"

enum class TOrigen_Pagado : char {
  Ninguno = 0,       // not made for anything: stale while it pays something
  Leido = 'L',       // as the flow holds it (the selection's read values)
  Convertido = 'C',  // made from the paid UM for its date and account's currency
  Tecleado = 'T',    // typed by the user for its date, bank and account
  Propio = 'P'       // the flow's own amounts due (in its MC currency, on any date)
};

struct TBase_Pagado {
  TOrigen_Pagado origen = TOrigen_Pagado::Ninguno;
  QString sMoneda;  // the currency of the paid MC (for a read amount the flow's, empty when not known)
  TFecha dFecha;    // the payment date it was made for
  QString sBanco, sCuenta;
  double fUM = 0, fMC = 0;  // the amounts it was made as

  // The column form of the origin ("L", "C", "T", "P", "X" for none) and back.
  QString Codigo() const;
  static TOrigen_Pagado Origen_De(const QString& sCodigo);
  // Made for these amounts.
  bool De(double fUM_Pagado, double fMC_Pagado) const { return fUM == fUM_Pagado && fMC == fMC_Pagado; }
};

// A payment as a writer is about to store it on a flow.
struct TPago_Flujo {
  QString sEmpresa;
  QString sMoneda_UM;     // the currency of the paid UM (MONEDA_INSTRUM)
  QString sMoneda_Flujo;  // the flow's MC currency
  bool bCuenta_Manda = false;
  TFecha dFecha_Mov;  // the day the account is looked up on
  TFecha dFecha_Pago;
  double fUM = 0, fMC = 0;
  QString sBanco, sCuenta;
  TBase_Pagado base;
};

// The currencies of bank accounts and portfolios, each read once (a save of many rows asks for
// few of them).
class TMonedas_Pago {
 public:
  // The account's currency (type "BCO") on the date; empty when it is not valid then.
  QString Cuenta(const QString& sEmpresa, const QString& sBanco, const QString& sCuenta, TFecha dFecha);
  // The portfolio's currency.
  QString Cartera(const QString& sEmpresa, const QString& sCartera);

 private:
  QHash<QString, QString> cuentas_, carteras_;
};

// The currency the payment's MC must be in.
QString Moneda_Pagado_Requerida(const TPago_Flujo& p, TMonedas_Pago& monedas);

// Nothing paid, or the paid MC is in the required currency and was made (or typed) for the
// payment's date, account and amounts. False with the reason in sMotivo.
bool Pagado_Vigente(const TPago_Flujo& p, TMonedas_Pago& monedas, QString* sMotivo = nullptr);

// Makes the paid MC from the paid UM on the payment date into sMoneda (rounded by its rule) and
// stamps the base. False, with the conversion's title and message, when there is no rate: the
// payment is then left as it was.
bool Calcula_Pagado_MC(TPago_Flujo& p, const QString& sMoneda, QString& sTitulo, QString& sMensaje);
// The same conversion ("BC", the identity between equal currencies) of any amount, unrounded.
bool Convierte_Pagado(const QString& sDesde, const QString& sHasta, TFecha dFecha, double fMonto, double& fResultado,
                      QString& sTitulo, QString& sMensaje);
// A paid MC typed (or agreed) for the payment's date, account and amounts, in sMoneda.
void Sella_Pagado(TPago_Flujo& p, TOrigen_Pagado origen, const QString& sMoneda);

// The box of a row refused by the rule: which flow, and what the user can do.
QString Texto_Pagado_Vencido(const QString& sFila, const QString& sMotivo);
