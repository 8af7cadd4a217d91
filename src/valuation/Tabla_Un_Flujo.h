#pragma once
// The development table of one flow of an instrument that is not a series: 100 repaid at
// maturity with the interest from the issue date at the issue rate (or a floating base).
#include <QString>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// Builds rows 0 and 1 (iUltimo_Cupon := 1) and writes the rate used, the kind of nominal,
// Fecha_Carga_Array_Mem and the variation and floating flags into the descriptor.
void Genera_Tabla_Desarrollo_Un_Flujo(const QString& sTipo_Nominales, const QString& sCod_Tasa,
                                      TArray_Mem_Desarr& Array_Mem_Desarr, bool& bOk, QString& sMensaje,
                                      QString& sTitulo, const TRegFormulaPAR& RegFormulaPAR, TReg_descriptor& RegDes,
                                      TFecha dFecha_Calculo, TFecha dFecha_Vencimiento, TFecha dFecha_Emision,
                                      double dTasa_Emision);

// The floating rate of the single flow from the par formula's rate code: the rate and row 1's
// rates replaced, the kind of nominal "I". True when the rate was obtained.
bool Obtiene_Tasa_Un_Flujo(const TRegFormulaPAR& RegFormulaPAR, const QString& sCod_Tasa, TReg_descriptor& RegDes,
                           QString& sMensaje, QString& sTitulo, QString& sTipo_Nominales, double& dTasa,
                           TArray_Mem_Desarr& Array_Mem_Desarr, TFecha dFecha_Calculo);
