#pragma once
// Floating rates computed from index series ("ICP", "ICP-UF", "ICP2", "SOFR COMP"): the growth
// of an index over the coupon period annualised on the rate's day base. The rate -999 means that
// the formula gives no rate for this period and comes with the flag true.
#include <QString>
#include <functional>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

void Obtener_Valor_Tasa_Formula(const QString& sCod_Tasa, const QString& sMetodo_Flotante, bool bFlag, TFecha dT0,
                                TFecha dTv, const TReg_descriptor& RegDes, bool bFlag2, double fReal, TFecha dTc,
                                QString& sCod_Formula, double& fTasa, QString& sTitulo, QString& sMensaje,
                                bool& bEncontrado);

void Determina_Tasa_SOFR_Comp(const QString& sCod_Tasa, const QString& sCod_Indice, double& fTasa, TFecha dT0,
                              TFecha dTv, TFecha dTc, QString& sTitulo, QString& sMensaje, bool& bEncontrado);
