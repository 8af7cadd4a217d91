#pragma once
// Residual capital of a position and the coupon-period routines over its development table.
#include <QString>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// The residual capital of the position at the calculation date on the descriptor's bases,
// readjusted by the exchange-variation exception of the current coupon and before it.
void Capital_Residual(const QString& sTipo_Instrumento, const TReg_descriptor& RegDes,
                      const TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon, double fNominales,
                      TFecha dFecha_Compra, TFecha dFecha_Calculo, TFecha dFecha_Emision, bool& bOk, QString& sMensaje,
                      QString& sTitulo, double& fCapital_Residual, double& fCapital_Residual_Sin_Reajuste);

// The amount readjusted by the instrument's exception at the coupon: factor 1 and no
// readjustment without one.
void Aplica_Factor_Variacion(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, double fMonto,
                             int iCupon, TRegistro_Fechas Reg_Fechas, TFecha dFecha_Calculo, bool& bOk,
                             QString& sMensaje, QString& sTitulo, double& fMonto_Reajustado, double& fReajuste,
                             double& fFactor);

// The start of the accrual period of the coupon at iCupon: the maturity before the first row
// not cut from it on; dFecha_Defecto for the first row. Stops at the last row.
TFecha Vencimiento_Anterior_No_Cortado(const TArray_Mem_Desarr& Array_Mem_Desarr, int iCupon, TFecha dFecha_Defecto);
