#include "Flujos_Flotantes.h"

void Calcula_Valores_Tasa_Flotante(TReg_descriptor& /*RegDes*/, TRegistro_Fechas /*Reg_Fechas*/,
                                   const QString& /*sMetodo_Sin_Tasa_Ref*/, TArray_Mem_Desarr& /*Array_Mem_Desarr*/,
                                   bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Calcula Valores Tasa Flotante");
  sMensaje = QStringLiteral("Cálculo de flujos flotantes no disponible");
}
