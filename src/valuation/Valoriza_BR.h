#pragma once
// Recognition bonds: dates decoded from the code, valued by the indexed-bond formula.
#include <QString>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// Reads Nominales of the result record; the amounts are passed by reference (usually fields of
// the same record).
void Valoriza_BR(const QString& sNemotecnico, const QString& sValoriza_Par_Pte,
                 const TRegistro_Valoriza_Out& Reg_Valoriza_Out, bool& bOk, QString& sMensaje, QString& sTitulo,
                 double& fValor_Final_UM, double& Valor_Par_MC, double& Valor_Par_UM, double& ValorInvertidoUM,
                 double& PorcentajePar, double& TasaCalculo, TFecha dFecha_Calculo);
