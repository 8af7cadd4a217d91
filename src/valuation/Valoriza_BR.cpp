#include "Valoriza_BR.h"

void Valoriza_BR(const QString& sNemotecnico, const QString& sValoriza_Par_Pte,
                 const TRegistro_Valoriza_Out& Reg_Valoriza_Out, bool& bOk, QString& sMensaje, QString& sTitulo,
                 double& fValor_Final_UM, double& Valor_Par_MC, double& Valor_Par_UM, double& ValorInvertidoUM,
                 double& PorcentajePar, double& TasaCalculo, TFecha dFecha_Calculo) {
  bOk = false;
  sTitulo = QStringLiteral("Valoriza_BR");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}
