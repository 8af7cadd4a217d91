#pragma once
// Repurchase agreements and currency forwards, valued without a development table.
#include <QString>

#include "Fecha.h"

// Repo: process type "B" discounts the amount at maturity to the calculation date; "I" carries
// the par amount from the operation to the calculation date; any other accrues it from the
// operation to the maturity. Amounts rounded by the currencies' rules.
void Valoriza_Pacto(double& Valor_Par_UM, double& Valor_Par_MC, const QString& sUM, bool& bOk, QString& sMensaje,
                    QString& sTitulo, double& ValorInvertidoMC, double& ValorInvertidoUM, TFecha dFecha_Operacion,
                    TFecha dFecha_Vencimiento, TFecha dFecha_Calculo, const QString& sTasa_Base_Pacto,
                    const QString& sMC, const QString& sTipo_Proceso, double fTasa);
// The same for requests of kind "R": "B" discounts to the operation date; amounts to 3 decimals.
void Valoriza_Pacto_R(double& Valor_Par_UM, double& Valor_Par_MC, const QString& sUM, bool& bOk, QString& sMensaje,
                      QString& sTitulo, double& ValorInvertidoMC, double& ValorInvertidoUM, TFecha dFecha_Operacion,
                      TFecha dFecha_Vencimiento, TFecha dFecha_Calculo, const QString& sTasa_Base_Pacto,
                      const QString& sMC, const QString& sTipo_Proceso, double fTasa);

// Forward: the forward rate from the spot and forward points ("FW TC+FX"), the spot alone ("FW TC",
// and any other code) or the term structure ("FW TC-TR"); the value is the par amount at it.
void Valoriza_Forward(const QString& sMetodo, const QString& sUM, bool& bOk, QString& sMensaje, QString& sTitulo,
                      double& ValorInvertidoUM, double& Tipo_cambio_fwd, double& FX_Points, double& Tipo_cambio,
                      const QString& sOrigen, TFecha dFecha_Vencimiento, TFecha dFecha_Calculo, const QString& sMC,
                      double Valor_Par_UM);
