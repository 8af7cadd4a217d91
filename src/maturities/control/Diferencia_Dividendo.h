#pragma once
// The payment-difference control report's selection: the collected coupon maturities ("VCTO"
// inflows) of a due-date range whose payment differs from the amount due by at least the
// tolerance (a percentage of the amount due), with the differences in the unit and in the
// currency of the amount due. The paid MC is converted from the currency it was paid in into that
// currency at the payment day's rate before it is subtracted; a row that cannot be converted has
// no MC difference and says why.
#include "Filtro_Control.h"

class TQuery;
class TTablaMemoria;

// The tolerance of the field ("0" when empty); raises EConvertError for a text that is no number.
double Tolerancia_Diferencia(const TFiltro_Control& f);
// Builds and opens the selection: Cartera, Emisor, Serie, Codigo_Instrumento, Nemotecnico,
// Nro_cupon, Fecha_Mov, Fecha_Pago, Monto_UM_Movimiento, Monto_UM_Pagado, Diferencia_Pago_UM,
// Monto_MC_Movimiento, Moneda_MC (the currency of the amounts due), Monto_MC_Pagado and
// Moneda_MC_Pagado (the currency it was paid in; NULL when it cannot be told), ordered by
// instrument, portfolio, issuer, code and UM difference descending. A row with an amount due of
// 0 or less is listed whatever the tolerance.
void Abre_Diferencia_Dividendo(TQuery& q, const TFiltro_Control& f, double fTolerancia);
// The report's rows: Cartera ... Diferencia_Pago_UM as selected, Diferencia_Pago_MC (the amount
// due less the paid MC converted; NULL when it cannot be converted) and Moneda_MC beside it,
// Monto_MC_Pagado with Moneda_MC_Pagado, and Sin_Conversion (why the row has no MC difference).
void Llena_Diferencia_Dividendo(TTablaMemoria& t, const TFiltro_Control& f, double fTolerancia);
