#pragma once
// The rate of a floating-rate coupon: the value of its reference rate on the date its treatment
// fixes when that date has passed, otherwise an estimate by the instrument's projection method
// ("PROYSIMPLE", "ULTIMOVCTO", "CURVAS", "CURVA_FIJA", "FUTUROIMP"); then the flow's operation
// and factor, the conversion to the form and day base of the par rate and the rounding of the
// descriptor. Nothing is shown: failures come back through ok, title and message.
#include <QString>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// The rate of flow F (row F.Nro_Cupon of the development table). With bTodos_Flujos true the
// routine has already written this flow's rate and every later one into the table and the
// caller stops asking. sTabla_Futuros names the implicit-futures work table (its last-rate
// companion is sTabla_Futuros + "_Aux").
void Obtener_Valor_Tasa_Flujo(TRegistro_TasFlot& Reg_TasFlot, TReg_descriptor RegDes, TReg_Fechas& Reg_Fechas,
                              const QString& sMetodo, const QString& sTabla_Futuros, int iDias_Base,
                              const QString& sTipo_Interes, TArray_Mem_Desarr& Array_Mem_Desarr, bool& bTodos_Flujos,
                              double& fTasa, QString& sTitulo, QString& sMensaje, bool& bOk);

// The last value of the code in its parity currency under "BC" on or before the date (strictly
// before for the variation type "A"); its date goes into Fecha_Valor_Tasa and the method
// becomes "PROYSIMPLE" (empty when no value is found).
void Obtener_Valor_Proyeccion_Simple(const QString& sCod_Tasa, TReg_Fechas& Reg_Fechas, QString& sMetodo, TFecha dFecha,
                                     double& fTasa, QString& sTitulo, QString& sMensaje, bool& bOk);
