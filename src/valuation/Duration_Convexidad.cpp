#include "Duration_Convexidad.h"

namespace {

void Sin_Construir(bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Calculo Duration ");
  sMensaje = QStringLiteral("Cálculo de duración aún no disponible");
}

}  // namespace

void Calcula_Duration_Convexidad_Tabla(const TArray_Mem_Desarr&, int, const TReg_descriptor&, const QString&, TFecha,
                                       double, double, int, const QString&, const QString&, double& fDuration,
                                       double& fDuration_Modificada, double& fConvexidad, bool& bOk, QString& sMensaje,
                                       QString& sTitulo) {
  fDuration = fDuration_Modificada = fConvexidad = 0;
  Sin_Construir(bOk, sMensaje, sTitulo);
}

void Calcula_Duration_Convexidad(const QString&, const QString&, const QString&, const QString&, const QString&,
                                 const QString&, double, double, double, TFecha, TFecha, TFecha,
                                 const TRegistro_Valoriza_In&, double& fDuration, double& fDuration_Modificada,
                                 double& fConvexidad, bool& bOk, QString& sMensaje, QString& sTitulo) {
  fDuration = fDuration_Modificada = fConvexidad = 0;
  Sin_Construir(bOk, sMensaje, sTitulo);
}
