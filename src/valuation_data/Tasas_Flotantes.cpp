#include "Tasas_Flotantes.h"

void Obtener_Valor_Tasa_Flujo(TRegistro_TasFlot&, TReg_descriptor, TReg_Fechas&, const QString&, const QString&, int,
                              const QString&, TArray_Mem_Desarr&, bool& bTodos_Flujos, double& fTasa, QString& sTitulo,
                              QString& sMensaje, bool& bOk) {
  bTodos_Flujos = false;
  fTasa = 0;
  sTitulo = QStringLiteral("Obtención Valor Tasa");
  sMensaje = QStringLiteral("Tasa de flujo no disponible");
  bOk = false;
}

void Obtener_Valor_Proyeccion_Simple(const QString&, TReg_Fechas&, QString& sMetodo, TFecha, double& fTasa,
                                     QString& sTitulo, QString& sMensaje, bool& bOk) {
  sMetodo.clear();
  fTasa = 0;
  sTitulo = QStringLiteral("Obtención Valor (PROYECCION SIMPLE)");
  sMensaje = QStringLiteral("Proyección simple no disponible");
  bOk = false;
}
