#pragma once
// The valuation entry point: one fixed-income position valued on a date, par value and present
// value, converted into the portfolio currency and rounded. Reports through ok, message and
// title; nothing is shown.
#include <QString>

#include "Registros_Valorizacion.h"

void Valoriza_Instrumento(TRegistro_Valoriza_In& Reg_Valoriza_In, TRegistro_Valoriza_Out& Reg_Valoriza_Out,
                          QString& sTitulo, bool& bOk, QString& sMensaje);

// The accrual start of the formulas: the purchase and calculation dates move forward to it.
void Ajusta_Fecha_Devengamiento(TRegistro_Valoriza_In& Reg_Valoriza_In, const TRegFormulaPAR& RegFormulaPAR,
                                const TRegFormulaTIR& RegFormulaTIR, bool& bOk, QString& sMensaje, QString& sTitulo,
                                TRegistro_Fechas& Reg_Fechas);
