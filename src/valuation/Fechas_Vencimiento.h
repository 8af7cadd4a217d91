#pragma once
// Coupon maturity dates of a development table: the maturity rule of the descriptor (fixed
// steps from the issue date or the variable dates of the instrument code), the payment-day
// move, the cut coupons before the purchase and the day base of the par rate per coupon.
#include <QString>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// Gives rows 1 to iUltimo_Cupon their Fecha_Vcto, Fecha_Vcto_Anterior, Fecha_Tipo_Cambio,
// Dias_Base_PAR and Periodos_Tasa_Base_Variable, and marks the coupons cut before the purchase.
// The dates record is read, never changed. On failure bOk is false with a message and a title,
// and the rows keep what was generated so far.
void Genera_Fechas_Vencimiento(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico,
                               const TReg_descriptor& RegDes, const TRegistro_Fechas& Reg_Fechas, TFecha dFecha_Emision,
                               TFecha dFecha_Compra, bool& bOk, QString& sMensaje, QString& sTitulo);

// The same over the descriptor's coupon count, with the variable dates of the version valid on
// dFecha_Vig.
void Genera_Fechas_Vencimiento_Vig(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico,
                                   const TReg_descriptor& RegDes, const TRegistro_Fechas& Reg_Fechas,
                                   TFecha dFecha_Emision, TFecha dFecha_Compra, TFecha dFecha_Vig, bool& bOk,
                                   QString& sMensaje, QString& sTitulo);

// The coupons cut before the purchase of a floating-rate table (TASA_FLOTANTE "S"), marked on
// the flows the floating-rate calculation computed: the date generators leave them unmarked and
// the loaders call this right after that calculation. Interest, amortization and flow of a cut
// coupon become 0; balances stay. bVigente false counts as Genera_Fechas_Vencimiento (only a
// coupon with a flow uses up the count), true as Genera_Fechas_Vencimiento_Vig (every cut one).
void Marca_Cupones_Cortados(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico,
                            const TReg_descriptor& RegDes, TFecha dFecha_Compra, bool bVigente);
