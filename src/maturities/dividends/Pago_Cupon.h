#pragma once
// What both dividend loads share to write a coupon's payment: the "VCTO" rows of the coupon read
// whole (their identity, their payment and whether a live settlement pays them), the payment of a
// row as the money rule requires it (its MC in the currency of the row's account, or of the flow
// without one), and the writes through the one payment writer that pay or unpay a row while it
// holds what was read.
#include <QString>

#include "Escritor_Pago.h"
#include "Fecha.h"
#include "Pago_Flujo.h"

class TSentencia_Lote;

// A coupon's row as a load reads it before writing its payment.
struct TFila_Cupon {
  TClave_Flujo clave;
  TFecha dFecha_Pago;
  double fUM = 0, fMC = 0;
  QString sMoneda_MC;  // MONEDA_MC_PAGADO
  QString sBanco, sCuenta;
  QString sOrigen;  // ORIGEN_PAGO, empty when null
  bool bLiquidada = false;
  // Something is paid (a date without paid amounts is no payment, as the screens store it).
  bool Pagada() const { return fUM != 0 || fMC != 0; }
};

// "SELECT <the columns of TFila_Cupon> FROM KX_TES_EGRING": the caller adds its WHERE and order.
// The identity comes first, its columns in the order of TClave_Flujo (Columnas_Clave_Flujo).
QString Seleccion_Filas_Cupon();
// The current row of a batch statement whose text starts with Seleccion_Filas_Cupon.
TFila_Cupon Lee_Fila_Cupon(TSentencia_Lote& s);

// The payment a load stores on the row: the UM of sMoneda_UM paid on the date, the row's bank and
// account kept (they decide the MC's currency under "MOVTO_CAJA"), the MC not made yet.
TPago_Flujo Pago_Cupon(const TFila_Cupon& f, TFecha dFecha_Pago, double fUM, const QString& sMoneda_UM,
                       const QString& sMoneda_Flujo, bool bMovto_Caja);

// The currency the payment's MC must be in; false, with the reason, when nothing tells it (an
// account without a currency on the due date, a flow or a unit that names none).
bool Moneda_Pago_Cupon(const TPago_Flujo& p, TMonedas_Pago& monedas, QString& sMoneda, QString& sMotivo);

// Makes the MC into sMoneda: the amount the line gives (fMC_Dado, in sMoneda_Dado, stamped as
// origen) when it is in that currency, else the UM converted on the payment day. False, with the
// conversion's title and message, when the day has no rate.
bool Haz_Pagado_Cupon(TPago_Flujo& p, const QString& sMoneda, const QString& sMoneda_Dado, double fMC_Dado,
                      TOrigen_Pagado origen, QString& sTitulo, QString& sMensaje);

// The write of the payment on the row, which must still hold what was read; its bank and account
// stay.
TEscritura_Pago Escritura_Pago_Cupon(const TFila_Cupon& f, const TPago_Flujo& p, TAutor_Pago autor);
// The write that unpays the row, its bank and account kept (the loads never write them), while it
// holds the payment read written by one of sAutores (ORIGEN_PAGO codes).
TEscritura_Pago Escritura_Anulacion_Cupon(const TFila_Cupon& f, TAutor_Pago autor, const QString& sAutores);

// A coupon's write that changed more than one row: the save goes back whole.
QString Texto_Flujo_Repetido(const QString& sCupon, int iFilas);

// Who wrote a payment, by its ORIGEN_PAGO, for the load's messages.
QString Texto_Autor_Pago(const QString& sOrigen);
