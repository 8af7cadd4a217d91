#pragma once
// Market rates and prices of instrument codes, the term-band values of instruments and of
// recognition bonds, and the valid rate ranges: the database readers and their in-memory
// tables. The origin "MUL-ORIGEN" means any origin where a reader says so.
#include <QString>

#include "Fecha.h"
#include "Reg_Memoria.h"
#include "Registros_Valorizacion.h"

// Market rates of one date (the date of the load in every row).
struct TReg_Tasas_Mercado {
  TColumna_Texto Codigo_Nemotecnico;
  TColumna_Fecha Fecha;
  TColumna_Numero Valor;
  TColumna_Texto Origen, Tipo;
  TIndice<QString> Por_Nemotecnico;
  TIndice<QString, QString> Por_Nemotecnico_Origen;
  void Indexa(int n) {
    Por_Nemotecnico.Construye(n, [this](int i) { return Codigo_Nemotecnico[i]; });
    Por_Nemotecnico_Origen.Construye(n, [this](int i) { return std::tie(Codigo_Nemotecnico[i], Origen[i]); });
  }
  static const TColumnas_Cache<TReg_Tasas_Mercado>& Columnas() {
    using R = TReg_Tasas_Mercado;
    static const TColumnas_Cache<R> c{"KX_FIN_TASA_MERCAD",
                                      {{"Codigo_Nemotecnico", &R::Codigo_Nemotecnico},
                                       {nullptr, &R::Fecha},
                                       {"Valor", &R::Valor},
                                       {"Origen", &R::Origen},
                                       {"Tipo", &R::Tipo}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// The "TIRMRA" bands of each origin's latest table not after the load date (slot 0 of
// Fecha_Calculo holds that date).
struct TReg_Valores_Tirmra {
  TColumna_Fecha Fecha_Calculo;
  TColumna_Numero Dias_Desde, Dias_Hasta, Valor;
  TColumna_Texto Origen, Tipo;
  static const TColumnas_Cache<TReg_Valores_Tirmra>& Columnas() {
    using R = TReg_Valores_Tirmra;
    static const TColumnas_Cache<R> c{"KX_FIN_VALOR_TRAMO",
                                      {{nullptr, &R::Fecha_Calculo},
                                       {"Dias_Desde", &R::Dias_Desde},
                                       {"Dias_Hasta", &R::Dias_Hasta},
                                       {"Valor", &R::Valor},
                                       {"Origen", &R::Origen},
                                       {"Tipo", &R::Tipo}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Valores_Tasas_Instrumento {
  TColumna_Texto Unidad, Instrumento;
  TColumna_Numero Dias_Desde, Dias_Hasta, Valor;
  TColumna_Texto Origen, Tipo;
  TIndice_Filas<QString> Por_Instrumento;
  void Indexa(int n) {
    Por_Instrumento.Construye(n, [this](int i) { return Instrumento[i]; });
  }
  static const TColumnas_Cache<TReg_Valores_Tasas_Instrumento>& Columnas() {
    using R = TReg_Valores_Tasas_Instrumento;
    static const TColumnas_Cache<R> c{"KX_FIN_VALOR_TRAMO",
                                      {{"Unidad_Medida", &R::Unidad},
                                       {"Codigo", &R::Instrumento},
                                       {"Dias_Desde", &R::Dias_Desde},
                                       {"Dias_hasta", &R::Dias_Hasta},
                                       {"Valor", &R::Valor},
                                       {"Origen", &R::Origen},
                                       {"Tipo", &R::Tipo}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Rango_Tasas {
  TColumna_Texto Instrumento, Nemotecnico;
  TColumna_Numero Valor_Inicial, Valor_Final;
  TIndice<QString, QString> Por_Instrumento_Nemotecnico;
  void Indexa(int n) {
    Por_Instrumento_Nemotecnico.Construye(n, [this](int i) { return std::tie(Instrumento[i], Nemotecnico[i]); });
  }
  static const TColumnas_Cache<TReg_Rango_Tasas>& Columnas() {
    using R = TReg_Rango_Tasas;
    static const TColumnas_Cache<R> c{"KX_FIN_RANGO_TASA",
                                      {{"Instrumento", &R::Instrumento},
                                       {"Nemotecnico", &R::Nemotecnico},
                                       {"Valor_Inicial", &R::Valor_Inicial},
                                       {"Valor_Final", &R::Valor_Final}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

extern TReg_Tasas_Mercado Reg_Tasas_Mercado;
// Filled by nothing in this system.
extern TReg_Tasas_Mercado Reg_Tasas_Mercado_2;
extern TReg_Valores_Tirmra Reg_Valores_Tirmra;
extern TReg_Valores_Tasas_Instrumento Reg_Valores_Tasas_Instrumento;
extern TReg_Rango_Tasas Reg_Rango_Tasas;

// ---- Market rates ----

// The cascade: cache (memory mode), the rate table on the date, the look-back window of the
// "GESTION" projection (database mode), the instrument's term-band value at the maturity of
// the dates record. Kind "B" is a recognition bond, read from the TIR-MRA tables by sCodigo.
bool Obtener_Tasa_Mercado(const QString& sNemotecnico, const QString& sTipo, const QString& sInstrumento,
                          const TReg_Fechas& Reg_Fechas, const QString& sCodigo, TFecha dFecha, QString& sOrigen,
                          double& fTasa, QString& sTipo_Tasa);
void Carga_Tasas_Mercado_Mem(TFecha dFecha);
// Answers only the date the cache was filled for; codes and origins compared exactly.
bool Obtener_Tasa_Mercado_Mem(const QString& sNemotecnico, QString& sOrigen, TFecha dFecha, double& fTasa,
                              QString& sTipo_Tasa);
// Never finds anything: rate 0, origin and type unchanged.
bool Tasa_Mercado_2_Mem(const QString& sNemotecnico, QString& sOrigen, double& fTasa, QString& sTipo_Tasa);
double Obtener_Tasa_Mercado_Fecha(const QString& sNemotecnico, const QString& sTipo, QString& sOrigen, TFecha dFecha);

// ---- Prices ----

// Looking back: the date and the 89 days before it. A price of 0 counts.
bool Obtener_Precio_Mercado(const QString& sNemotecnico, bool bBusca_Atras, const QString& sOrigen, TFecha dFecha,
                            double& fPrecio, QString& sTipo_Precio);
// Only a price other than 0 ends the search; 0 when none.
double Obtener_Precio_Titulo(const QString& sNemotecnico, const QString& sOrigen, bool bBusca_Atras, TFecha dFecha);
// Day by day from the date to the limit of the process type's projection, both included.
// sTabla is "KX_FIN_PREC_MERCAD" or "KX_FIN_PREC_TITULO".
void Obtener_Precio_Proyectado(const QString& sTipo_Proceso, const QString& sNemotecnico, const QString& sTabla,
                               TFecha dFecha, const QString& sOrigen, double& fPrecio, QString& sTipo_Precio,
                               bool& bEncontrado);
void Valores_Compra_Mercado(const QString& sEmpresa, const QString& sCartera, const QString& sTransaccion,
                            const QString& sFolio_Interno, double fItem, TFecha dFecha_Cierre, double& fNominal,
                            double& fValor_Pte_UM, double& fValor_Pte_MC, double& fTasa_Compra, bool& bEncontrado);

// ---- Term-band values and rate ranges ----

// The TIR-MRA rate of a recognition bond for its term to maturity; 0 when none.
double Valor_Tirmra(const QString& sNemotecnico, QString& sOrigen, QString& sTipo_Tasa, TFecha dFecha);
double Valor_Tirmra_2(const QString& sNemotecnico, QString& sOrigen, QString& sTipo_Tasa, TFecha dFecha);
void Carga_Valores_Tirmra_Mem(TFecha dFecha);
// 0 for a date other than the load date.
double Valor_Tirmra_Mem(const QString& sNemotecnico, QString& sOrigen, QString& sTipo_Tasa, TFecha dFecha);

// The instrument's term-structure rate for the term from the date to the maturity; 0 when
// none. The database reader takes the last matching band, the memory one the first.
double Valor_Tramo_Instrumento(const QString& sInstrumento, const QString& sOrigen, QString& sTipo_Tasa, TFecha dFecha,
                               TFecha dVencimiento);
void Carga_Valores_Tasas_Instrumento_Mem(TFecha dFecha);
double Valor_Tramo_Instrumento_Mem(const QString& sInstrumento, QString& sTipo_Tasa, QString& sOrigen, TFecha dFecha,
                                   TFecha dVencimiento);

// The valid range for the pair, else the instrument code alone, else the instrument alone;
// the results stay unchanged when no range applies.
void Obtener_Rango_Tasa(const QString& sInstrumento, const QString& sNemotecnico, double& fValor_Inicial, TFecha dFecha,
                        double& fValor_Final);
void Carga_Rango_Tasas_Mem(TFecha dFecha);
void Obtener_Rango_Tasa_Mem(const QString& sInstrumento, const QString& sNemotecnico, double& fValor_Inicial,
                            TFecha dFecha, double& fValor_Final);

// Clears the market-rate, TIR-MRA, instrument term-band and rate-range tables.
void Libera_Tasas_Mercado_Mem();
