/*
 * Answers each request about a one-flow table with a failure: the generator clears bOk and sets
 * title and message, the rate lookup returns false, and neither touches the table or the
 * descriptor.
 */
#include "Tabla_Un_Flujo.h"

void Genera_Tabla_Desarrollo_Un_Flujo(const QString&, const QString&, TArray_Mem_Desarr&, bool& bOk, QString& sMensaje,
                                      QString& sTitulo, const TRegFormulaPAR&, TReg_descriptor&, TFecha, TFecha, TFecha,
                                      double) {
  bOk = false;
  sTitulo = QStringLiteral("Carga en Memoria Tabla de Desarrollo");
  sMensaje = QStringLiteral("Tabla de un flujo no disponible");
}
bool Obtiene_Tasa_Un_Flujo(const TRegFormulaPAR&, const QString&, TReg_descriptor&, QString&, QString&, QString&,
                           double&, TArray_Mem_Desarr&, TFecha) {
  return false;
}
