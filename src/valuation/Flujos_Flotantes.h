#pragma once
// The flows of a floating-rate instrument: rate, accrued and capitalized interest,
// amortization and balance of each coupon of a development table loaded without interest.
#include <QString>

#include "Registros_Valorizacion.h"

// Rows 1 to NRO_CUPONES; sets RegDes.bSin_Tasa_en_Flujos. The rows before a failing coupon
// keep their new values, the others their loaded ones.
void Calcula_Valores_Tasa_Flotante(TReg_descriptor& RegDes, TRegistro_Fechas Reg_Fechas,
                                   const QString& sMetodo_Sin_Tasa_Ref, TArray_Mem_Desarr& Array_Mem_Desarr, bool& bOk,
                                   QString& sMensaje, QString& sTitulo);
