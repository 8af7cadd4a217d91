#include "Bono_IPC_CORA.h"

void Valoriza_Bono_IPC(double& PorcentajePar, double& Valor_Par_UM, double& Valor_Par_MC, bool& bOk, QString& sMensaje,
                       QString& sTitulo, double& TasaCalculo, double& ValorInvertidoUM, double& fValor_Final_UM,
                       double fTasa_Bono, double fValorInvertidoUM, double fTasaCalculo, double fNominales,
                       TFecha dFecha_Calculo, TFecha dFecha_Vencimiento, TFecha dFecha_Emision) {
  bOk = false;
  sTitulo = QStringLiteral("Valoriza_Bono_IPC");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}

void Calculo_PTE_CORA(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, bool& bOk,
                      QString& sMensaje, QString& sTitulo, double& ValorInvertidoMC, double& PorcentajePar,
                      double& Valor_Par_UM, double& Valor_Par_Base, int iBase_Conversion, double fTasaCalculo,
                      double fTasa_Emision, double fNominales, double fNro_Cupones, const QString& sTasa_Valor_Par,
                      TFecha dFecha_Vencimiento, TFecha dFecha_Emision, TFecha dFecha_Calculo) {
  bOk = false;
  sTitulo = QStringLiteral("Calculo_PTE_CORA");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}
