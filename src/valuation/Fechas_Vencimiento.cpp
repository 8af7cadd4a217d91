#include "Fechas_Vencimiento.h"

void Genera_Fechas_Vencimiento(TArray_Mem_Desarr&, const QString&, const TReg_descriptor&, const TRegistro_Fechas&,
                               TFecha, TFecha, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Genera_Fechas_Vencimiento");
  sMensaje = QStringLiteral("Genera_Fechas_Vencimiento: rutina aún no disponible");
}

void Genera_Fechas_Vencimiento_Vig(TArray_Mem_Desarr&, const QString&, const TReg_descriptor&, const TRegistro_Fechas&,
                                   TFecha, TFecha, TFecha, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Genera_Fechas_Vencimiento_Vig");
  sMensaje = QStringLiteral("Genera_Fechas_Vencimiento_Vig: rutina aún no disponible");
}

void Marca_Cupones_Cortados(TArray_Mem_Desarr&, const QString&, const TReg_descriptor&, TFecha, bool) {}
