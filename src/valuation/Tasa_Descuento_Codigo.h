#pragma once
// Discount rates of the margin method: each future row of the development table gets its own
// rate, built from the two values of the margin parameters.
#include <QString>

#include "Registros_Valorizacion.h"

// Fills Tasa_de_Descuento and Valor_Tasa_Descuento of rows 1 to iUltimo_Cupon. The origin
// goes in and out through the market-rate lookups.
void Tasa_Descuento_Por_Codigo(const TRegParamMargen& RegParamMargen, const QString& sTipo_Instrumento,
                               TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sTipo_Valuacion, QString& sOrigen,
                               double fSpread, double fTasaCalculo, double fNominal, const TRegistro_Fechas& Reg_Fechas,
                               const TReg_descriptor& RegDes, const QString& sNemotecnico, bool& bOk, QString& sMensaje,
                               QString& sTitulo);
