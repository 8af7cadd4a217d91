#include "Funciones_Valorizacion.h"

TArray_Mem_Amortizacion_Actual_Cost Array_Mem_Amortizacion_Actual_Cost;

namespace {

void Sin_Construir(bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Calculo Descuento de Flujos");
  sMensaje = QStringLiteral("Fórmula aún no disponible");
}

}  // namespace

double Factor_Descuento(const QString&, double, double, double, double, bool& bOk, QString& sMensaje,
                        QString& sTitulo) {
  Sin_Construir(bOk, sMensaje, sTitulo);
  return 0;
}

void Descuento_Flujos(TArray_Mem_Desarr&, const TReg_descriptor&, const QString&, const QString&, const QString&, bool,
                      bool, bool, TFecha, double, double&, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Sin_Construir(bOk, sMensaje, sTitulo);
}

void Descuenta_Flujos_Futuros(const QString&, TArray_Mem_Desarr&, const TReg_descriptor&, const QString&,
                              const QString&, TFecha, double, double&, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Sin_Construir(bOk, sMensaje, sTitulo);
}

void Valor_Par_Flujos_Futuros(TArray_Mem_Desarr&, const TReg_descriptor&, const TRegistro_Fechas&, bool, const QString&,
                              const QString&, double&, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Sin_Construir(bOk, sMensaje, sTitulo);
}

void Valor_Par_Devengado_Fijo(const TArray_Mem_Desarr&, const TReg_descriptor&, const TRegistro_Fechas&, bool,
                              const QString&, const QString&, double&, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Sin_Construir(bOk, sMensaje, sTitulo);
}

void Valor_Saldo_Insoluto(const QString&, const TArray_Mem_Desarr&, const TReg_descriptor&, const QString&,
                          const QString&, TFecha, TFecha, double, double&, bool& bOk, QString& sMensaje,
                          QString& sTitulo) {
  Sin_Construir(bOk, sMensaje, sTitulo);
}

void Valor_Par_Devengado_Flotante(TArray_Mem_Desarr&, const TReg_descriptor&, TRegistro_Fechas&, bool, const QString&,
                                  const QString&, double&, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Sin_Construir(bOk, sMensaje, sTitulo);
}

void Factor_Devengo_Flotante(const TReg_descriptor&, TRegistro_TasFlot&, TRegistro_Fechas&, TFecha, TFecha,
                             TArray_Mem_Desarr&, bool, const QString&, double, int, const QString&, const QString&,
                             double, const QString&, const QString&, bool, int, const QString&, const QString&, double&,
                             QString&, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Sin_Construir(bOk, sMensaje, sTitulo);
}
