#include "Pactos_Forwards.h"

void Valoriza_Pacto(double& Valor_Par_UM, double& Valor_Par_MC, const QString& sUM, bool& bOk, QString& sMensaje,
                    QString& sTitulo, double& ValorInvertidoMC, double& ValorInvertidoUM, TFecha dFecha_Operacion,
                    TFecha dFecha_Vencimiento, TFecha dFecha_Calculo, const QString& sTasa_Base_Pacto,
                    const QString& sMC, const QString& sTipo_Proceso, double fTasa) {
  bOk = false;
  sTitulo = QStringLiteral("Valoriza_Pacto");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}

void Valoriza_Pacto_R(double& Valor_Par_UM, double& Valor_Par_MC, const QString& sUM, bool& bOk, QString& sMensaje,
                      QString& sTitulo, double& ValorInvertidoMC, double& ValorInvertidoUM, TFecha dFecha_Operacion,
                      TFecha dFecha_Vencimiento, TFecha dFecha_Calculo, const QString& sTasa_Base_Pacto,
                      const QString& sMC, const QString& sTipo_Proceso, double fTasa) {
  bOk = false;
  sTitulo = QStringLiteral("Valoriza_Pacto_R");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}

void Valoriza_Forward(const QString& sMetodo, const QString& sUM, bool& bOk, QString& sMensaje, QString& sTitulo,
                      double& ValorInvertidoUM, double& Tipo_cambio_fwd, double& FX_Points, double& Tipo_cambio,
                      const QString& sOrigen, TFecha dFecha_Vencimiento, TFecha dFecha_Calculo, const QString& sMC,
                      double Valor_Par_UM) {
  bOk = false;
  sTitulo = QStringLiteral("Valoriza_Forward");
  sMensaje = QStringLiteral("Rutina aún no disponible");
}
