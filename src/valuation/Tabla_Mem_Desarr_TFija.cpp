#include "Tabla_Mem_Desarr_TFija.h"

TDM_Tabla_Mem_Desarr_TFija* DM_Tabla_Mem_Desarr_TFija = nullptr;
TCalcula_Valores_Tasa_Flotante Calculo_Valores_Tasa_Flotante = nullptr;

namespace {
void Pendiente(bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Carga en Memoria Tabla de Desarrollo");
  sMensaje = QStringLiteral("Carga de tabla de desarrollo no disponible");
}
}  // namespace

TDM_Tabla_Mem_Desarr_TFija::TDM_Tabla_Mem_Desarr_TFija() { Consultas_Dimensiona_Tabla = &Consultas_Dimensiona; }
TDM_Tabla_Mem_Desarr_TFija::~TDM_Tabla_Mem_Desarr_TFija() {
  if (Consultas_Dimensiona_Tabla == &Consultas_Dimensiona) Consultas_Dimensiona_Tabla = nullptr;
}

void Carga_Tabla_Desarrollo(TArray_Mem_Desarr&, const QString&, TReg_descriptor&, TRegistro_Fechas&, const QString&,
                            bool, bool, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Pendiente(bOk, sMensaje, sTitulo);
}
void Carga_Tabla_Desarrollo_Vig(TArray_Mem_Desarr&, const QString&, TReg_descriptor&, TRegistro_Fechas&, const QString&,
                                bool, bool, TFecha, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Pendiente(bOk, sMensaje, sTitulo);
}
void Carga_Mem_Desarr_TFija(TArray_Mem_Desarr&, const QString&, const QString&, const QString&, double, int,
                            const QString&, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Pendiente(bOk, sMensaje, sTitulo);
}
void Carga_Mem_Desarr_TFija_Vig(TArray_Mem_Desarr&, const QString&, const QString&, const QString&, double, int,
                                const QString&, TFecha, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Pendiente(bOk, sMensaje, sTitulo);
}
void Carga_Mem_Desarr_TFlot(TArray_Mem_Desarr&, const TReg_descriptor&, bool& bOk, QString& sMensaje,
                            QString& sTitulo) {
  Pendiente(bOk, sMensaje, sTitulo);
}
