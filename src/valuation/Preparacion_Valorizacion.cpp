/*
 * Answers the four requests to prepare a valuation, for the instrument descriptor and for the
 * development table, each with and without a final extra date, with one and the same failure. All
 * of them hand bOk, sMensaje and sTitulo to Pendiente and do nothing else. The descriptor, dates
 * and table passed by reference come back unchanged, so a caller has to test bOk before reading
 * them.
 */
#include "Preparacion_Valorizacion.h"

namespace {
// Sets the three values together, so bOk false comes with a title and a message to show.
void Pendiente(bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Modulo Valorizaciones");
  sMensaje = QStringLiteral("Preparación de valorización no disponible");
}
}  // namespace

void Carga_Descriptor_Instrumento(const QString&, const QString&, const QString&, bool& bOk, QString& sMensaje,
                                  QString& sTitulo, TReg_descriptor&, double, const QString&, const QString&,
                                  const QString&) {
  Pendiente(bOk, sMensaje, sTitulo);
}
void Carga_Descriptor_Instrumento_Vig(const QString&, const QString&, const QString&, bool& bOk, QString& sMensaje,
                                      QString& sTitulo, TReg_descriptor&, double, const QString&, const QString&,
                                      const QString&, TFecha) {
  Pendiente(bOk, sMensaje, sTitulo);
}
// The parameters other than the three results are unnamed because the body does not read them.
void Carga_Tabla_Desarrollo_Valoriza(const QString&, const QString&, const QString&, bool& bOk, QString& sMensaje,
                                     QString& sTitulo, TRegFormulaPAR, QString&, TRegistro_Fechas&, TReg_descriptor&,
                                     TArray_Mem_Desarr&, bool, const QString&, TFecha, TFecha&, TFecha, double, double,
                                     const QString&, const QString&, const QString&) {
  Pendiente(bOk, sMensaje, sTitulo);
}
void Carga_Tabla_Desarrollo_Valoriza_Vig(const QString&, const QString&, const QString&, bool& bOk, QString& sMensaje,
                                         QString& sTitulo, TRegFormulaPAR, QString&, TRegistro_Fechas&,
                                         TReg_descriptor&, TArray_Mem_Desarr&, bool, const QString&, TFecha, TFecha&,
                                         TFecha, double, double, const QString&, const QString&, const QString&,
                                         TFecha) {
  Pendiente(bOk, sMensaje, sTitulo);
}
