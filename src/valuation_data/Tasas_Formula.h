#pragma once
// Floating rates computed from index series ("ICP", "ICP-UF", "ICP2", "SOFR COMP"): the growth
// of an index over the coupon period annualised on the rate's day base. The rate -999 means that
// the formula gives no rate for this period and comes with the flag true.
#include <QString>
#include <functional>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// The projection of the index from the calculation date to the maturity under the "CURVAS"
// method: set by the term-structure module; while unset the method fails with a message.
using TProyeccion_Indice_Curvas = std::function<bool(const QString& sCod_Tasa, TFecha dDesde, TFecha dHasta,
                                                     double& fIndice, QString& sTitulo, QString& sMensaje)>;
extern TProyeccion_Indice_Curvas Proyeccion_Indice_Curvas;

void Obtener_Valor_Tasa_Formula(const QString& sCod_Tasa, const QString& sMetodo_Flotante, bool bFlag, TFecha dT0,
                                TFecha dTv, const TReg_descriptor& RegDes, bool bFlag2, double fReal, TFecha dTc,
                                QString& sCod_Formula, double& fTasa, QString& sTitulo, QString& sMensaje,
                                bool& bEncontrado);

void Determina_Tasa_SOFR_Comp(const QString& sCod_Tasa, const QString& sCod_Indice, double& fTasa, TFecha dT0,
                              TFecha dTv, TFecha dTc, QString& sTitulo, QString& sMensaje, bool& bEncontrado);
