#pragma once
// Exchange values of currencies, indices and rates on a date (KX_SYS_VAL_CAMBIO), read at the
// reference date of their period, with the inverse pair and, in memory mode, the run cache;
// and the conversion of amounts between monetary units built on them. The readers never raise
// for a missing value: they answer with a found flag.
#include <QString>

#include "Consulta.h"
#include "Fecha.h"
#include "Reg_Memoria_Tasas.h"

class TDM_Leer_Valor_Cambio {
 public:
  TDM_Leer_Valor_Cambio();
  TDM_Leer_Valor_Cambio(const TDM_Leer_Valor_Cambio&) = delete;
  TDM_Leer_Valor_Cambio& operator=(const TDM_Leer_Valor_Cambio&) = delete;

  // The value of a currency pair, and of an index or rate (no parity currency).
  TQuery Qry_leer_valor_cambio2_Moneda{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_leer_valor_cambio2_Moneda")};
  TQuery Qry_leer_valor_cambio2_Indice_Tasa{QStringLiteral("ZEVSERVER"),
                                            QStringLiteral("Qry_leer_valor_cambio2_Indice_Tasa")};
  // The typed reader's value and type, of a currency pair and of any other unit.
  TQuery Qry_Valor_Cambio_Tipo_Moneda{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Valor_Cambio_Tipo_Moneda")};
  TQuery Qry_Valor_Cambio_Tipo_Indice{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Valor_Cambio_Tipo_Indice")};
  // The period reference of Fecha_Referencia_Periodo: the greatest day below a day, the
  // greatest day, the greatest month below a month, the greatest month, the greatest day of a month.
  TQuery Qry_Dia_Referencia_Menor{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Dia_Referencia_Menor")};
  TQuery Qry_Dia_Referencia_Mayor{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Dia_Referencia_Mayor")};
  TQuery Qry_Mes_Referencia_Menor{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Mes_Referencia_Menor")};
  TQuery Qry_Mes_Referencia_Mayor{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Mes_Referencia_Mayor")};
  TQuery Qry_Dia_Referencia_Mes{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Dia_Referencia_Mes")};
};

extern TDM_Leer_Valor_Cambio* DM_Leer_Valor_Cambio;

// The reference date of the last lookup (the requested date for daily units).
extern TFecha dFecha_Ref_Paridad;
// Set while a reader reads the inverse pair, so that no inverse lookup starts another.
extern bool bBusca_Inversa;
// Sets the inverse-lookup flag for the life of the guard, whatever path leaves the lookup.
class TInversa {
 public:
  TInversa() { bBusca_Inversa = true; }
  ~TInversa() { bBusca_Inversa = false; }
  TInversa(const TInversa&) = delete;
  TInversa& operator=(const TInversa&) = delete;
};
// The run cache of memory mode.
extern TReg_Monedas Reg_Monedas;

// The value of a unit against a parity currency under a parity type. A currency against itself
// is 1; a missing currency pair is read as the inverse of the opposite one. A periodic unit
// without a reference date shows the "Valor Paridad" box.
void Leer_Valor_Cambio(const QString& sCod_Moneda, const QString& sMoneda_Paridad, const QString& sTipo_Paridad,
                       TFecha dFecha, double& fValor, bool& bEncontrado);
// The same with the value type of the row.
void Leer_Valor_Cambio_Tipo(const QString& sCod_Moneda, const QString& sMoneda_Paridad, const QString& sTipo_Paridad,
                            TFecha dFecha, double& fValor, QString& sTipo, bool& bEncontrado);
// The date on which the value in force on dFecha took effect, into dFecha_Ref_Paridad.
bool Fecha_Referencia_Periodo(const QString& sTipo_Unidad, const QString& sUnidad, const QString& sTipo_Variacion,
                              TFecha dFecha);
void Agrega_Cache_Valor_Cambio(const QString& sCod_Moneda, const QString& sTipo_Paridad, const QString& sMoneda_Paridad,
                               TFecha dFecha, double fValor, const QString& sTipo = QString());
// The value of an index in its base currency under "BC"; an index without one is not found.
void Valor_Indice_BC(const QString& sCod_Indice, double& fValor, bool& bEncontrado, TFecha dFecha);

// Converts an amount between currencies and indices on a date (codes trimmed). On failure the
// result is 0, Modulo_Err and String_Err hold the title and message and the answer is false;
// on success they keep the caller's values.
bool conversion_unidad_mon(const QString& sUniMon_origen, const QString& sUniMon_Resultado, const QString& sTipo_Cambio,
                           TFecha dfecha_cambio, double dValor_origen, double& dValor_Resultado, QString& Modulo_Err,
                           QString& String_Err);
// The same without the business-day shift, with the value type of the last value read.
bool conversion_unidad_mon_Tipo(const QString& sUniMon_origen, const QString& sUniMon_Resultado,
                                const QString& sTipo_Cambio, TFecha dfecha_cambio, double dValor_origen,
                                double& dValor_Resultado, QString& sTipo_Valor, QString& Modulo_Err,
                                QString& String_Err);
