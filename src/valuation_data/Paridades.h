#pragma once
// Parities of a currency (or index) against a parity currency for a number of days, from the
// term-band parity table KX_SYS_VAL_TRAMO of the daily currencies: two in-memory tables and,
// under the implication ("FORWARD", "INTERPOLAC"), the database with interpolation.
#include <QString>

#include "Fecha.h"
#include "Reg_Memoria.h"

struct TReg_Monedas_Tramo {
  TColumna_Texto COD_MONEDA, ORIGEN, TIPO_DE_PARIDAD, MONEDA_PARIDAD;
  TColumna_Fecha FECHA_PARIDAD;
  TColumna_Numero DIAS_DESDE, DIAS_HASTA, VALOR_MONEDA;  // a NULL DIAS_HASTA is 0
  TIndice_Filas<QString, QString, QString, TFecha> Por_Moneda_Origen_Tipo_Fecha;
  TIndice_Filas<QString, QString> Por_Moneda_Tipo;
  void Indexa(int n) {
    Por_Moneda_Origen_Tipo_Fecha.Construye(
        n, [this](int i) { return std::tie(COD_MONEDA[i], ORIGEN[i], TIPO_DE_PARIDAD[i], FECHA_PARIDAD[i]); });
    Por_Moneda_Tipo.Construye(n, [this](int i) { return std::tie(COD_MONEDA[i], TIPO_DE_PARIDAD[i]); });
  }
  static const TColumnas_Cache<TReg_Monedas_Tramo>& Columnas() {
    using R = TReg_Monedas_Tramo;
    static const TColumnas_Cache<R> c{"KX_SYS_VAL_TRAMO",
                                      {{"COD_MONEDA", &R::COD_MONEDA},
                                       {"ORIGEN", &R::ORIGEN},
                                       {"TIPO_PARIDAD", &R::TIPO_DE_PARIDAD},
                                       {"MONEDA_PARIDAD", &R::MONEDA_PARIDAD},
                                       {"FECHA", &R::FECHA_PARIDAD},
                                       {"DIAS_DESDE", &R::DIAS_DESDE},
                                       {"DIAS_HASTA", &R::DIAS_HASTA},
                                       {"VALOR", &R::VALOR_MONEDA}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// Loaded at first use and kept until the end of the run (no release empties them).
extern TReg_Monedas_Tramo Reg_Monedas_Tramo;
extern TReg_Monedas_Tramo Reg_Monedas_Tramo_2;

// Memory tables first, then (under the implication) the database; a missing currency pair is
// the inverse of the opposite one, once. Not found: 0 and false, no message.
void Valor_Tramo_Moneda_Mem(const QString& sCod_Moneda, const QString& sMoneda_Paridad, const QString& sOrigen,
                            const QString& sTipo_Paridad, TFecha dFecha, double fDias, double& fParidad,
                            bool& bEncontrado);
// The band that holds the days on the exact date (no interpolation).
void Valor_Tramo_Moneda_Fecha_Mem(const QString& sCod_Moneda, const QString& sOrigen, const QString& sTipo_Paridad,
                                  const QString& sMoneda_Paridad, const QString& sTipo_Moneda, TFecha dFecha,
                                  double fDias, double& fParidad, bool& bEncontrado);
// Interpolated between the band starts around the days, on the exact date.
void Valor_Tramo_Moneda_Fecha(const QString& sCod_Moneda, const QString& sOrigen, const QString& sTipo_Paridad,
                              const QString& sMoneda_Paridad, const QString& sTipo_Moneda, TFecha dFecha, double fDias,
                              double& fParidad, bool& bEncontrado);
// The band that holds the days on a date not after the date.
void Valor_Tramo_Moneda_Vigente_Mem(const QString& sCod_Moneda, const QString& sTipo_Paridad,
                                    const QString& sMoneda_Paridad, const QString& sTipo_Moneda, TFecha dFecha,
                                    double fDias, double& fParidad, bool& bEncontrado);
// Interpolated on the latest date not after the date, for the default origin of the system.
void Valor_Tramo_Moneda_Interpolado(const QString& sCod_Moneda, const QString& sTipo_Paridad,
                                    const QString& sMoneda_Paridad, const QString& sTipo_Moneda, TFecha dFecha,
                                    double fDias, double& fParidad, bool& bEncontrado);
void Carga_Monedas_Tramo_Vigente_Mem(const QString& sTipo_Proceso, TFecha dFecha);
void Carga_Monedas_Tramo_Mem(TFecha dDesde, TFecha dHasta);
