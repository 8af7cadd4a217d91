/*
 * Keeps three database tables in memory as parallel columns, so that row i of a table is element i
 * of each of its columns. Columnas() ties the database field names to member pointers, which lets
 * shared cache code fill or release a struct without knowing its type. Once the columns hold their
 * rows, Indexa(n) builds the text indexes that turn a code into a row number; it reads the
 * columns, so it has to come after the load and be repeated if the rows change.
 */
#pragma once
// The in-memory tables of the instrument types, the fixed-income instrument codes (their cut
// coupons) and the fixed durations.
#include "Reg_Memoria.h"

struct TReg_Instrumentos_Unicos {
  TColumna_Texto Cod_instrumento, SI_NO_DESCRIPTOR, TIP_TAS_VALOR_PAR, TIP_TAS_VALOR_PTE, COD_CALC_PAR_INS,
      COD_CALC_PTE_INS, Tipo_Instrumento, Nom_Instrumento;
  TIndice<QString> Por_Codigo;            // as stored
  TIndice<QString> Por_Codigo_Recortado;  // trimmed
  void Indexa(int n) {
    // Both indexes cover the same n rows and differ only in the key. A code stored as "AB " is
    // found under "AB " here and under "AB" in the trimmed index, so a caller must choose the one
    // that matches how its own text was prepared.
    Por_Codigo.Construye(n, [this](int i) { return Cod_instrumento[i]; });
    Por_Codigo_Recortado.Construye(n, [this](int i) { return Cod_instrumento[i].trimmed(); });
  }
  static const TColumnas_Cache<TReg_Instrumentos_Unicos>& Columnas() {
    using R = TReg_Instrumentos_Unicos;
    // Built once, on the first call, and shared by all instances. That works because the entries
    // are pointers to members, not to the columns of one object.
    static const TColumnas_Cache<R> c{"KX_FIN_INSTRUM",
                                      {{"Cod_instrumento", &R::Cod_instrumento},
                                       {"SI_NO_DESCRIPTOR", &R::SI_NO_DESCRIPTOR},
                                       {"TIP_TAS_VALOR_PAR", &R::TIP_TAS_VALOR_PAR},
                                       {"TIP_TAS_VALOR_PTE", &R::TIP_TAS_VALOR_PTE},
                                       {"COD_CALC_PAR_INS", &R::COD_CALC_PAR_INS},
                                       {"COD_CALC_PTE_INS", &R::COD_CALC_PTE_INS},
                                       {"Tipo_Instrumento", &R::Tipo_Instrumento},
                                       {"Nom_Instrumento", &R::Nom_Instrumento}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Nemotecnicos {
  TColumna_Texto Codigo_Identidad, Codigo_Instrumento, Serie, Codigo_Nemotecnico;
  TColumna_Numero Cupones_Cortados;
  TColumna_Fecha Fecha_Emision, Fecha_Vencimiento;
  TColumna_Texto Emision_Implicita;
  TIndice<QString> Por_Nemotecnico;
  void Indexa(int n) {
    // The key is the code exactly as stored, so a search text that was trimmed misses a code
    // stored with outer blanks.
    Por_Nemotecnico.Construye(n, [this](int i) { return Codigo_Nemotecnico[i]; });
  }
  static const TColumnas_Cache<TReg_Nemotecnicos>& Columnas() {
    using R = TReg_Nemotecnicos;
    static const TColumnas_Cache<R> c{"KX_FIN_NEM_RFIJA",
                                      {{"Codigo_Identidad", &R::Codigo_Identidad},
                                       {"Codigo_Instrumento", &R::Codigo_Instrumento},
                                       {"Serie", &R::Serie},
                                       {"Codigo_Nemotecnico", &R::Codigo_Nemotecnico},
                                       {"Cupones_Cortados", &R::Cupones_Cortados},
                                       {"Fecha_Emision", &R::Fecha_Emision},
                                       {"Fecha_Vencimiento", &R::Fecha_Vencimiento},
                                       {"Emision_Implicita", &R::Emision_Implicita}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Duration_Fijo {
  TColumna_Texto Cod_Instrumento;
  TColumna_Fecha Fecha_Desde, Fecha_Hasta;
  TColumna_Numero Valor_Duration;
  TIndice<QString> Por_Instrumento;  // the first row of each instrument
  void Indexa(int n) {
    // The dates are not part of the key: the index leads to an instrument, and whether a row's
    // period covers a given date has to be checked separately.
    Por_Instrumento.Construye(n, [this](int i) { return Cod_Instrumento[i]; });
  }
  static const TColumnas_Cache<TReg_Duration_Fijo>& Columnas() {
    using R = TReg_Duration_Fijo;
    static const TColumnas_Cache<R> c{"KX_FIN_INST_DURATION",
                                      {{"Cod_Instrumento", &R::Cod_Instrumento},
                                       {"Fecha_Desde", &R::Fecha_Desde},
                                       {"Fecha_Hasta", &R::Fecha_Hasta},
                                       {"Valor_Duration", &R::Valor_Duration}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};
