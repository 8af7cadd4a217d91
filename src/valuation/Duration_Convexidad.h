#pragma once
// Duration (Macaulay, in years), modified duration and convexity of an instrument at a date
// and a rate: a registered fixed duration first, otherwise from the instrument's own
// development table, which the routine loads itself.
#include <QString>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// The sums over rows 1..iFilas of a loaded table whose Fecha_Vcto is on or after
// dFecha_Calculo: F = nominal x (Interes + Amortizacion) / BASE_CONVERSION, t = days / iDias_Base
// (sTipo_Calculo_Dias, sPais), P = F / (1 + r / 100) ^ t; D = sum P t / sum P, DM = D / (1 + r /
// 100), C = sum P t (t + 1) / sum P / (1 + r / 100) ^ 2. The walk ends after a row numbered 0.
// A zero payment period or BASE_CONVERSION fails with its message; sums that are not finite
// (a day base of 0, a rate of -100) fail under "Calculo Duration ", the outputs staying 0.
void Calcula_Duration_Convexidad_Tabla(const TArray_Mem_Desarr& Array_Mem_Desarr, int iFilas,
                                       const TReg_descriptor& RegDes, const QString& sNemotecnico,
                                       TFecha dFecha_Calculo, double fTasa, double fNominal, int iDias_Base,
                                       const QString& sTipo_Calculo_Dias, const QString& sPais, double& fDuration,
                                       double& fDuration_Modificada, double& fConvexidad, bool& bOk, QString& sMensaje,
                                       QString& sTitulo);

// D, DM and C of the instrument at dFecha_Calculo and fTasa (percent). A fixed duration in
// force wins (DM = D / (1 + r / 100), C untouched); one-flow kinds "U" and "B" give
// D = DM = days / 365.25 and C = 0; other kinds load the descriptor and the table (the caller's
// iUltimo_Cupon is restored on return). The outputs start at 0; title "Calculo Duration ".
void Calcula_Duration_Convexidad(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                 const QString& sTipo_Instrumento, const QString& sNemotecnico,
                                 const QString& sUnidad_Mon, double fTasa_Emision, double fTasa, double fNominal,
                                 TFecha dFecha_Calculo, TFecha dFecha_Vencimiento, TFecha dFecha_Emision,
                                 const TRegistro_Valoriza_In& Reg_Valoriza_In, double& fDuration,
                                 double& fDuration_Modificada, double& fConvexidad, bool& bOk, QString& sMensaje,
                                 QString& sTitulo);
