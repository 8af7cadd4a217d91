#pragma once
// The payment-difference control report's selection: the collected coupon maturities ("VCTO"
// inflows) of a due-date range whose payment differs from the amount due by at least the
// tolerance (a percentage of the amount due), with the differences in the unit and in pesos.
#include "Filtro_Control.h"

class TQuery;

// The tolerance of the field ("0" when empty); raises EConvertError for a text that is no number.
double Tolerancia_Diferencia(const TFiltro_Control& f);
// Builds and opens QRY_Diferencia: Cartera, Emisor, Serie, Codigo_Instrumento, Nemotecnico,
// Nro_cupon, Fecha_Mov, Fecha_Pago, Monto_UM_Movimiento, Monto_UM_Pagado, Diferencia_Pago_UM,
// Diferencia_Pago_MC, ordered by instrument, portfolio, issuer, code and difference descending.
// A row with an amount due of 0 or less is listed whatever the tolerance.
void Abre_Diferencia_Dividendo(TQuery& QRY_Diferencia, const TFiltro_Control& f, double fTolerancia);
