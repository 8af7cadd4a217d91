#include "Maneja_Excepcion.h"

TdmManejaExcepcion* dmManejaExcepcion = nullptr;

void Aplica_Excepcion_Cambiaria(TArray_Mem_Desarr&, const QString&, const QString&, const QString&,
                                const TRegistro_Fechas&, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Aplica_Excepcion_Cambiaria");
  sMensaje = QStringLiteral("Aplica_Excepcion_Cambiaria: rutina aún no disponible");
}

void Excepcion_Cambiaria_Cupon(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                               TFecha dFecha, double fCupon, bool& bEncontrado, TExcepcion_Cambiaria& Excepcion) {
  bEncontrado = Excepcion_Cambiaria_Cupon_Mem(sEmisor, sInstrumento, sSerie, fCupon, dFecha, Excepcion);
}

void Calcula_Factor_Variacion(const QString&, const QString&, const QString&, double, const TRegistro_Fechas&, TFecha&,
                              TFecha&, double&, double&, double& fFactor, bool& bOk, QString& sMensaje,
                              QString& sTitulo) {
  fFactor = 1;
  bOk = false;
  sTitulo = QStringLiteral("Calcula_Factor_Variacion");
  sMensaje = QStringLiteral("Calcula_Factor_Variacion: rutina aún no disponible");
}

void Factor_Variacion(const QString&, TFecha&, TFecha&, TFecha, double, double&, double&, double& fFactor, bool& bOk,
                      QString& sMensaje, QString& sTitulo) {
  fFactor = 1;
  bOk = false;
  sTitulo = QStringLiteral("Factor_Variacion");
  sMensaje = QStringLiteral("Factor_Variacion: rutina aún no disponible");
}

QString Metodo_Sin_Tasa_Referencia(const QString&, QString& sMetodo, TFecha) {
  sMetodo.clear();
  return sMetodo;
}

void Parametros_Margen(const QString&, TRegParamMargen&, bool& bEncontrado, TFecha) { bEncontrado = false; }
