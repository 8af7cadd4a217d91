/*
 * Gives fixed answers whatever the position: both calculations set bOk to false with a title and a
 * message, and the date lookup hands back the caller's default. Callers must test bOk before using
 * an amount.
 */
#include "Capital_Residual.h"

void Capital_Residual(const QString&, const TReg_descriptor&, const TArray_Mem_Desarr&, bool, double, TFecha, TFecha,
                      TFecha, bool& bOk, QString& sMensaje, QString& sTitulo, double& fCapital_Residual,
                      double& fCapital_Residual_Sin_Reajuste) {
  bOk = false;
  sTitulo = QStringLiteral("Valuación");
  sMensaje = QStringLiteral("Capital residual no disponible");
  fCapital_Residual = 0;
  fCapital_Residual_Sin_Reajuste = 0;
}
void Aplica_Factor_Variacion(const QString&, const QString&, const QString&, double fMonto, int, TRegistro_Fechas,
                             TFecha, bool& bOk, QString& sMensaje, QString& sTitulo, double& fMonto_Reajustado,
                             double& fReajuste, double& fFactor) {
  bOk = false;
  sTitulo = QStringLiteral("Valuación");
  sMensaje = QStringLiteral("Factor de variación no disponible");
  // These neutral values agree with each other: an amount of 500 stays 500, with adjustment 0 and
  // factor 1.
  fMonto_Reajustado = fMonto;
  fReajuste = 0;
  fFactor = 1;
}
TFecha Vencimiento_Anterior_No_Cortado(const TArray_Mem_Desarr&, int, TFecha dFecha_Defecto) { return dFecha_Defecto; }
