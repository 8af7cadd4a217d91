#pragma once
// Closed IPC formulas: the indexed bond of the recognition bonds and the instrument "CORA".
// Both index a capital by the IPC ratio between two dates, accrue it and discount it at the
// request's rate.
#include <QString>

#include "Fecha.h"

// The indexed bond: k is the bond's annual rate (4 for kind "B", else 0), the rate r of
// fTasaCalculo in percent; the outputs are fields of the result record.
void Valoriza_Bono_IPC(double& PorcentajePar, double& Valor_Par_UM, double& Valor_Par_MC, bool& bOk, QString& sMensaje,
                       QString& sTitulo, double& TasaCalculo, double& ValorInvertidoUM, double& fValor_Final_UM,
                       double fTasa_Bono, double fValorInvertidoUM, double fTasaCalculo, double fNominales,
                       TFecha dFecha_Calculo, TFecha dFecha_Vencimiento, TFecha dFecha_Emision);

// "CORA": present value in the portfolio currency and par values; issuer, instrument, series
// and coupon count are not used by the formula.
void Calculo_PTE_CORA(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, bool& bOk,
                      QString& sMensaje, QString& sTitulo, double& ValorInvertidoMC, double& PorcentajePar,
                      double& Valor_Par_UM, double& Valor_Par_Base, int iBase_Conversion, double fTasaCalculo,
                      double fTasa_Emision, double fNominales, double fNro_Cupones, const QString& sTasa_Valor_Par,
                      TFecha dFecha_Vencimiento, TFecha dFecha_Emision, TFecha dFecha_Calculo);
