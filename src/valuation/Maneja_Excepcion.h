#pragma once
// Exchange-variation exceptions of the development table (the flows of a coupon indexed to the
// variation of an index or currency between two dates), the variation factor they use, and two
// parameter readers of the valuation formulas.
#include <QString>

#include "Consulta.h"
#include "Descriptores.h"
#include "Fecha.h"
#include "Registros_Valorizacion.h"

class TdmManejaExcepcion {
 public:
  TdmManejaExcepcion() = default;
  TdmManejaExcepcion(const TdmManejaExcepcion&) = delete;
  TdmManejaExcepcion& operator=(const TdmManejaExcepcion&) = delete;

  // The method without reference rate of a formula (Metodo_Sin_Tasa_Referencia).
  TQuery Qry_Excepciones{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Excepciones")};
  // The margin parameters of a formula (Parametros_Margen).
  TQuery Qry_Parametros_Margen{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Parametros_Margen")};
};

extern TdmManejaExcepcion* dmManejaExcepcion;

// Indexes the flows of rows 1 to iUltimo_Cupon by the exception in force for each coupon on the
// calculation date of the dates record (which is not changed). A failed factor ends the routine
// with bOk false; the coupons before it keep their new values.
void Aplica_Excepcion_Cambiaria(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sEmisor,
                                const QString& sInstrumento, const QString& sSerie, const TRegistro_Fechas& Reg_Fechas,
                                bool& bOk, QString& sMensaje, QString& sTitulo);

// The exception in force on the date for the coupon (else the one of coupon 0), from the
// in-memory table in both valuation modes; the fields are written only when one is found.
void Excepcion_Cambiaria_Cupon(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                               TFecha dFecha, double fCupon, bool& bEncontrado, TExcepcion_Cambiaria& Excepcion);

// The start and end dates given by the two date treatments on a copy of the dates record (the
// start treatment on its Fecha_Inicio_Tratam, the end one on its Fecha_Fin_Tratam), then the
// variation factor between them.
void Calcula_Factor_Variacion(const QString& sCod_Moneda_Ind, const QString& sCod_Tratam_Inicio,
                              const QString& sCod_Tratam_Termino, double fPorcentaje,
                              const TRegistro_Fechas& Reg_Fechas, TFecha& dFecha_Inicio, TFecha& dFecha_Termino,
                              double& fValor_Inicio, double& fValor_Termino, double& fFactor, bool& bOk,
                              QString& sMensaje, QString& sTitulo);

// (V1 / V0 - 1) x percentage / 100 + 1 with the index values at the two dates; a missing value
// is projected (the dates then become those of the values used). An end before the start gives
// 1 unless "VARCAM" implies "FECHA_INVERSA".
void Factor_Variacion(const QString& sCod_Moneda_Ind, TFecha& dFecha_Inicio, TFecha& dFecha_Termino,
                      TFecha dFecha_Referencia, double fPorcentaje, double& fValor_Inicio, double& fValor_Termino,
                      double& fFactor, bool& bOk, QString& sMensaje, QString& sTitulo);

// The database twins of Metodo_Sin_Tasa_Referencia_Mem and Parametros_Margen_Mem (same
// arguments). Database errors reach the caller.
QString Metodo_Sin_Tasa_Referencia(const QString& sCod_Formula, QString& sMetodo, TFecha dFecha);
void Parametros_Margen(const QString& sCod_Formula, TRegParamMargen& RegParamMargen, bool& bEncontrado, TFecha dFecha);
