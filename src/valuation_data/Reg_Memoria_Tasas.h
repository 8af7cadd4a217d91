/*
 * Holds rate, date, payment and discount rules in memory as parallel columns, with indexes that
 * lead from text keys to row numbers. Apart from TReg_Monedas, each struct describes its columns
 * in Columnas() for the shared cache code and gives them up through Libera(). TReg_Monedas works
 * differently: Crea() starts it, Agrega() adds a row and its index entries together, and it has no
 * column description. Keys are trimmed in some tables and kept as stored in others, so a search
 * text must be prepared in the way its index expects.
 */
#pragma once
// The in-memory tables of the exchange values, price projections, rate definitions, date
// treatments, payment-day shifts, discount limits, paying issuers and spreads. Same storage
// as Reg_Memoria.h: one column per field, the indexes built by Indexa(n) after the load.
#include <vector>

#include "Reg_Memoria.h"

// The run cache of exchange values read from the database in memory mode. Never loaded:
// created with one empty row and grown by one row per value read. A value found for a
// currency is keyed by its four columns; for any other unit the parity currency is not part
// of the key of Leer_Valor_Cambio, so a second index holds the first row of code, type and date.
struct TReg_Monedas {
  std::vector<QString> COD_MONEDA, TIPO_DE_PARIDAD, MONEDA_PARIDAD;
  std::vector<TFecha> FECHA_PARIDAD;
  std::vector<double> VALOR_MONEDA;
  std::vector<QString> TIPO;
  TIndice<QString, QString, QString, TFecha> Por_Moneda_Paridad_Fecha;
  TIndice<QString, QString, TFecha> Por_Moneda_Fecha;
  // Tells a created cache from one that was never created or has been released. The row count is a
  // poor guide to the number of values, since a created cache with no values already has one row.
  bool Existe() const { return creada_; }
  int Filas() const { return static_cast<int>(COD_MONEDA.size()); }
  void Crea() {
    // Releasing first makes a repeated call start from scratch: it drops the rows and index
    // entries of earlier values. It must also come before the flag is set, because Libera() clears
    // that flag.
    Libera();
    creada_ = true;
    // This empty row takes index 0, so the first value read goes to row 1. It also enters both
    // indexes, under empty texts and Fecha_Nula.
    Agrega({}, {}, {}, Fecha_Nula, 0, {});
  }
  void Agrega(const QString& cod, const QString& tipo_paridad, const QString& moneda, TFecha fecha, double valor,
              const QString& tipo) {
    // Taken before the columns grow, because the current row count is the index of the row about
    // to be added. With rows 0 to 2 present, Filas() gives 3 and the new value sits at element 3
    // of each column.
    const int i = Filas();
    COD_MONEDA.push_back(cod);
    TIPO_DE_PARIDAD.push_back(tipo_paridad);
    MONEDA_PARIDAD.push_back(moneda);
    FECHA_PARIDAD.push_back(fecha);
    VALOR_MONEDA.push_back(valor);
    TIPO.push_back(tipo);
    // Both indexes get the same row number, and must be updated with every row or a cached value
    // could not be found again. Two values that differ only in parity currency have separate keys
    // here but share one key in the index below.
    Por_Moneda_Paridad_Fecha.Agrega(i, cod, tipo_paridad, moneda, fecha);
    Por_Moneda_Fecha.Agrega(i, cod, tipo_paridad, fecha);
  }
  void Libera() {
    // Swapping with an empty temporary gives the memory back when the temporary dies; clear()
    // would empty the vector but keep its capacity. decltype keeps the temporary's type in step
    // with the column's declaration.
    decltype(COD_MONEDA)().swap(COD_MONEDA);
    decltype(TIPO_DE_PARIDAD)().swap(TIPO_DE_PARIDAD);
    decltype(MONEDA_PARIDAD)().swap(MONEDA_PARIDAD);
    decltype(FECHA_PARIDAD)().swap(FECHA_PARIDAD);
    decltype(VALOR_MONEDA)().swap(VALOR_MONEDA);
    decltype(TIPO)().swap(TIPO);
    Por_Moneda_Paridad_Fecha.Libera();
    Por_Moneda_Fecha.Libera();
    creada_ = false;
  }

 private:
  bool creada_ = false;
};

struct TReg_Proyeccion_Precios {
  TColumna_Texto Tipo_Proceso;
  TColumna_Numero Cantidad;
  TColumna_Texto Unidad, Antes_Despues;
  TIndice<QString> Por_Proceso;
  void Indexa(int n) {
    // The process type is the whole key and is used as stored, so outer blanks count in a search.
    Por_Proceso.Construye(n, [this](int i) { return Tipo_Proceso[i]; });
  }
  static const TColumnas_Cache<TReg_Proyeccion_Precios>& Columnas() {
    using R = TReg_Proyeccion_Precios;
    static const TColumnas_Cache<R> c{"KX_FIN_PROY_PRECIOS",
                                      {{"Tipo_Proceso", &R::Tipo_Proceso},
                                       {"Cantidad", &R::Cantidad},
                                       {"Unidad", &R::Unidad},
                                       {"Antes_Despues", &R::Antes_Despues}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// Base-rate definitions; the conversion columns stay empty.
struct TReg_Base_Conversion {
  TColumna_Texto Cod_Tasa_Base;
  TColumna_Numero Dias_Base;
  TColumna_Texto Tipo_interes;
  TColumna_Numero Base_Mensual, Vigencia_Valor, Vigencia_Meses;
  TColumna_Texto Pais_Tasa, Tipo_Calculo_Dias;
  TColumna_Texto Tipo;
  TColumna_Numero Periodo_Pago;
  TColumna_Texto Anualidad;
  TColumna_Numero Base_Porcentual;
  TIndice<QString> Por_Codigo_Recortado;  // the stored code trimmed
  TIndice<QString> Por_Codigo;            // the stored code as read
  void Indexa(int n) {
    // Two keys for the same rows: a code stored as " X1 " is found as "X1" in the trimmed index
    // and as " X1 " in the other. Codes that differ only in outer blanks therefore fall together
    // under one trimmed key.
    Por_Codigo_Recortado.Construye(n, [this](int i) { return Cod_Tasa_Base[i].trimmed(); });
    Por_Codigo.Construye(n, [this](int i) { return Cod_Tasa_Base[i]; });
  }
  static const TColumnas_Cache<TReg_Base_Conversion>& Columnas() {
    using R = TReg_Base_Conversion;
    // The last four entries have no field name, so nothing is read into them from this table, yet
    // they remain in the column list that the cache code works from. They have the same names and
    // types as the conversion columns of TReg_Tasa_Conver, which do have fields. Pais_Tasa is
    // filled from a field with a different name, Nacion_moneda.
    static const TColumnas_Cache<R> c{"KX_FIN_TASA_BASE",
                                      {{"COD_TASA_BASE", &R::Cod_Tasa_Base},
                                       {"Dias_Base", &R::Dias_Base, TRegla_Campo::Entero},
                                       {"Tipo_Interes", &R::Tipo_interes},
                                       {"Base_Mensual", &R::Base_Mensual, TRegla_Campo::Entero},
                                       {"VIGENCIA_VALOR", &R::Vigencia_Valor, TRegla_Campo::Entero},
                                       {"VIGENCIA_MESES", &R::Vigencia_Meses, TRegla_Campo::Entero},
                                       {"Nacion_moneda", &R::Pais_Tasa},
                                       {"TIPO_CALCULO_DIAS", &R::Tipo_Calculo_Dias},
                                       {nullptr, &R::Tipo},
                                       {nullptr, &R::Periodo_Pago},
                                       {nullptr, &R::Anualidad},
                                       {nullptr, &R::Base_Porcentual}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Tasa_Conver {
  TColumna_Texto Cod_Tasa_Base, Tipo;
  TColumna_Numero Periodo_Pago;
  TColumna_Texto Anualidad;
  TColumna_Numero Base_Porcentual;
  TIndice<QString> Por_Codigo;  // the stored code as read
  void Indexa(int n) {
    // Untrimmed, unlike the first index of TReg_Base_Conversion. To go from a base rate to its
    // conversion data, search with the code as stored, not with its trimmed form.
    Por_Codigo.Construye(n, [this](int i) { return Cod_Tasa_Base[i]; });
  }
  static const TColumnas_Cache<TReg_Tasa_Conver>& Columnas() {
    using R = TReg_Tasa_Conver;
    static const TColumnas_Cache<R> c{"KX_FIN_TASA_CONVER",
                                      {{"Cod_Tasa_Base", &R::Cod_Tasa_Base},
                                       {"Tipo", &R::Tipo},
                                       {"Periodo_Pago", &R::Periodo_Pago},
                                       {"Anualidad", &R::Anualidad},
                                       {"Base_Porcentual", &R::Base_Porcentual}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Base_Variable {
  TColumna_Texto Cod_Tasa_Base;
  TColumna_Fecha FECHA_DESDE, FECHA_HASTA;
  TColumna_Texto TIPO_CALCULO_DIAS, COD_TRATAM_INICIO, COD_TRATAM_TERMINO, TASA_DEPENDE_PERIODOS, BASE_SEGUN_ANO;
  TIndice<QString> Por_Codigo_Recortado;
  void Indexa(int n) {
    // Only the trimmed code is indexed here, so the search text has to be trimmed too. FECHA_DESDE
    // and FECHA_HASTA are outside the key, which leaves the check of a row's period to the reader.
    Por_Codigo_Recortado.Construye(n, [this](int i) { return Cod_Tasa_Base[i].trimmed(); });
  }
  static const TColumnas_Cache<TReg_Base_Variable>& Columnas() {
    using R = TReg_Base_Variable;
    static const TColumnas_Cache<R> c{"KX_FIN_TASA_BASE_VARIABLE",
                                      {{"COD_TASA_BASE", &R::Cod_Tasa_Base},
                                       {"FECHA_DESDE", &R::FECHA_DESDE},
                                       {"FECHA_HASTA", &R::FECHA_HASTA},
                                       {"TIPO_CALCULO_DIAS", &R::TIPO_CALCULO_DIAS},
                                       {"COD_TRATAM_INICIO", &R::COD_TRATAM_INICIO},
                                       {"COD_TRATAM_TERMINO", &R::COD_TRATAM_TERMINO},
                                       {"TASA_DEPENDE_PERIODOS", &R::TASA_DEPENDE_PERIODOS},
                                       {"BASE_SEGUN_ANO", &R::BASE_SEGUN_ANO}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Tratam_Fechas {
  TColumna_Texto sCodigo_Tratam;
  TColumna_Numero fCantidad;
  TColumna_Texto sUnidad, sHabiles, sAntes_Despues, sReferencia, sCodigo_Pais;
  TColumna_Numero fDia;
  TColumna_Texto sCondicion_Mes_Siguiente;
  TIndice<QString> Por_Codigo;
  void Indexa(int n) {
    // Keyed by the treatment code as stored; the country in sCodigo_Pais plays no part in the
    // search.
    Por_Codigo.Construye(n, [this](int i) { return sCodigo_Tratam[i]; });
  }
  static const TColumnas_Cache<TReg_Tratam_Fechas>& Columnas() {
    using R = TReg_Tratam_Fechas;
    static const TColumnas_Cache<R> c{"KX_SYS_TRATAM",
                                      {{"Codigo_Tratam", &R::sCodigo_Tratam},
                                       {"Cantidad", &R::fCantidad},
                                       {"Unidad", &R::sUnidad},
                                       {"Habiles", &R::sHabiles},
                                       {"Antes_Despues", &R::sAntes_Despues},
                                       {"Referencia", &R::sReferencia},
                                       {"Codigo_Pais", &R::sCodigo_Pais},
                                       {"dia", &R::fDia},
                                       {"Condicion_Mes_Siguiente", &R::sCondicion_Mes_Siguiente}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// Payment-day shift rules. Every level of the cascade compares Pais_Emision with the one
// country that applies, so each level's index leads with it.
struct TReg_Dias_Efec_Pago {
  TColumna_Texto Pais_Emision, Emisor, Instrumento, Serie, Nemotecnico;
  TColumna_Numero Cantidad;
  TColumna_Texto Unidad, Habiles, Antes_Despues, Afecta;
  TIndice<QString> Por_Pais;
  TIndice<QString, QString> Nivel_1, Nivel_4, Nivel_5, Nivel_6, Nivel_7;
  TIndice<QString, QString, QString> Nivel_3;
  TIndice<QString, QString, QString, QString> Nivel_2;
  TIndice<QString> Nivel_8;
  // A row may enter several levels, since each level requires only the fields it names to be
  // empty. Take a row with country "P", issuer "E", instrument "I" and empty Serie and
  // Nemotecnico. It enters Nivel_3 as (P, E, I), Nivel_2 as (P, E, I, empty) and Nivel_1 as (P,
  // empty), while its issuer keeps it out of Nivel_4, 5, 7 and 8 and its instrument out of
  // Nivel_6.
  void Indexa(int n) {
    // True for a null as well as an empty QString, but not for one made of blanks: a field holding
    // a single space counts as filled in and shuts its row out of the levels that need it empty.
    // The filters capture this local by reference, so they are valid only while Indexa runs.
    auto vacio = [](const QString& s) { return s.isEmpty(); };
    Por_Pais.Construye(n, [this](int i) { return Pais_Emision[i]; });
    // No filter here: a row is indexed by country and Nemotecnico whatever its issuer, instrument
    // and series hold. std::tie builds the key from references to the columns, without copying the
    // texts.
    Nivel_1.Construye(n, [this](int i) { return std::tie(Pais_Emision[i], Nemotecnico[i]); });
    // The second function is the filter that decides whether a row belongs to the level. Only
    // Nemotecnico must be empty; an empty issuer, instrument or series is simply part of the key.
    Nivel_2.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Emisor[i], Instrumento[i], Serie[i]); },
        [&, this](int i) { return vacio(Nemotecnico[i]); });
    Nivel_3.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Emisor[i], Instrumento[i]); },
        [&, this](int i) { return vacio(Serie[i]) && vacio(Nemotecnico[i]); });
    // The series stands without issuer or instrument, so rows that give either of them are left
    // out and cannot pass for a rule about the series alone.
    Nivel_4.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Serie[i]); },
        [&, this](int i) { return vacio(Emisor[i]) && vacio(Instrumento[i]) && vacio(Nemotecnico[i]); });
    Nivel_5.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Instrumento[i]); },
        [&, this](int i) { return vacio(Emisor[i]) && vacio(Serie[i]) && vacio(Nemotecnico[i]); });
    Nivel_6.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Emisor[i]); },
        [&, this](int i) { return vacio(Instrumento[i]) && vacio(Serie[i]) && vacio(Nemotecnico[i]); });
    // Same key as Nivel_1, but limited to rows whose issuer, instrument and series are all empty.
    Nivel_7.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Nemotecnico[i]); },
        [&, this](int i) { return vacio(Emisor[i]) && vacio(Instrumento[i]) && vacio(Serie[i]); });
    // The country's general rule: the four other identifying fields must be empty. Por_Pais has
    // the same key without that condition, so it also covers countries that have only specific
    // rules.
    Nivel_8.Construye(
        n, [this](int i) { return Pais_Emision[i]; },
        [&, this](int i) {
          return vacio(Emisor[i]) && vacio(Instrumento[i]) && vacio(Serie[i]) && vacio(Nemotecnico[i]);
        });
  }
  static const TColumnas_Cache<TReg_Dias_Efec_Pago>& Columnas() {
    using R = TReg_Dias_Efec_Pago;
    static const TColumnas_Cache<R> c{"KX_FIN_DIF_PAGO",
                                      {{"Pais_Emision", &R::Pais_Emision},
                                       {"Emisor", &R::Emisor},
                                       {"Instrumento", &R::Instrumento},
                                       {"Serie", &R::Serie},
                                       {"Nemotecnico", &R::Nemotecnico},
                                       {"Cantidad", &R::Cantidad},
                                       {"Unidad", &R::Unidad},
                                       {"Habiles", &R::Habiles},
                                       {"Antes_Despues", &R::Antes_Despues},
                                       {"Afecta", &R::Afecta}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// Discount-limit definitions: the rows of each series, country, issuer and instrument, whose
// periods the lookup checks in load order.
struct TReg_Desagio {
  TColumna_Texto PAIS, INSTRUMENTO, EMISOR, SERIE;
  TColumna_Fecha FECHA_DESDE, FECHA_HASTA;
  TColumna_Texto CODIGO_TASA;
  TColumna_Numero VALOR_TASA;
  TColumna_Texto OPERADOR_LOGICO;
  // Unlike the single-row indexes of the other tables, this one keeps the rows of a key together.
  // Two rows with the same four texts, one for January to June and one for July to December, share
  // a key, and the dates decide between them.
  TIndice_Filas<QString, QString, QString, QString> Por_Serie_Pais_Emisor_Instrumento;
  void Indexa(int n) {
    // The key order is series, country, issuer, instrument, which is not the order of the column
    // declarations. All four are texts, so the compiler would accept a search with two of them
    // exchanged, and it would look for the wrong key.
    Por_Serie_Pais_Emisor_Instrumento.Construye(
        n, [this](int i) { return std::tie(SERIE[i], PAIS[i], EMISOR[i], INSTRUMENTO[i]); });
  }
  static const TColumnas_Cache<TReg_Desagio>& Columnas() {
    using R = TReg_Desagio;
    static const TColumnas_Cache<R> c{"KX_FIN_DESAGIO",
                                      {{"PAIS", &R::PAIS},
                                       {"INSTRUMENTO", &R::INSTRUMENTO},
                                       {"EMISOR", &R::EMISOR},
                                       {"SERIE", &R::SERIE},
                                       {"FECHA_DESDE", &R::FECHA_DESDE},
                                       {"FECHA_HASTA", &R::FECHA_HASTA},
                                       {"CODIGO_TASA", &R::CODIGO_TASA},
                                       {"VALOR_TASA", &R::VALOR_TASA},
                                       {"OPERADOR_LOGICO", &R::OPERADOR_LOGICO}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Emisor_Pagador_Ins {
  TColumna_Texto Codigo_Instrumento, Codigo_Identidad, Emisor_Pagador;
  TIndice<QString, QString> Por_Identidad_Instrumento;  // both trimmed
  void Indexa(int n) {
    // trimmed() returns new strings, so the key must own them: std::make_tuple moves them into the
    // tuple, whereas std::tie takes only lvalues. An identity stored as " 12 " with instrument "B
    // " gives the key ("12", "B"), identity first, and both search texts need the same trimming.
    Por_Identidad_Instrumento.Construye(
        n, [this](int i) { return std::make_tuple(Codigo_Identidad[i].trimmed(), Codigo_Instrumento[i].trimmed()); });
  }
  static const TColumnas_Cache<TReg_Emisor_Pagador_Ins>& Columnas() {
    using R = TReg_Emisor_Pagador_Ins;
    static const TColumnas_Cache<R> c{"KX_FIN_EMISOR_PAGO",
                                      {{"CODIGO_INSTRUMENTO", &R::Codigo_Instrumento},
                                       {"CODIGO_IDENTIDAD", &R::Codigo_Identidad},
                                       {"EMISOR_PAGADOR", &R::Emisor_Pagador}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// No routine fills it; whoever fills the columns indexes them.
struct TReg_Spread_Emi_Inst {
  TColumna_Texto Emisor, Instrumento, Operacion;
  TColumna_Numero Spread;
  TIndice<QString> Por_Emisor, Por_Instrumento;
  // Issuer and instrument are indexed separately, not as a pair, so a row found through one says
  // nothing about the other until that column is read. Neither key is trimmed.
  void Indexa(int n) {
    Por_Emisor.Construye(n, [this](int i) { return Emisor[i]; });
    Por_Instrumento.Construye(n, [this](int i) { return Instrumento[i]; });
  }
  static const TColumnas_Cache<TReg_Spread_Emi_Inst>& Columnas() {
    using R = TReg_Spread_Emi_Inst;
    // No entry names a database field and each is marked Aparte, so the list gives the columns no
    // source to load from. It still describes them in the form the other tables use.
    static const TColumnas_Cache<R> c{"",
                                      {{nullptr, &R::Emisor, TRegla_Campo::Aparte},
                                       {nullptr, &R::Instrumento, TRegla_Campo::Aparte},
                                       {nullptr, &R::Operacion, TRegla_Campo::Aparte},
                                       {nullptr, &R::Spread, TRegla_Campo::Aparte}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Emision_Implicita {
  TColumna_Texto Codigo_Nemotecnico;
  TColumna_Numero Dia;
  TColumna_Texto Dia_Refer;
  TColumna_Numero Dia_Ant_Des, Mes;
  TColumna_Texto Mes_Refer;
  TColumna_Numero Mes_Ant_Des, Ano;
  TColumna_Texto Ano_Refer;
  TColumna_Numero Ano_Ant_Des;
  TIndice<QString> Por_Nemotecnico;  // trimmed
  void Indexa(int n) {
    // Trimmed here, while TReg_Nemotecnicos indexes its codes as stored. A code taken from that
    // table must be trimmed before it is searched for in this index.
    Por_Nemotecnico.Construye(n, [this](int i) { return Codigo_Nemotecnico[i].trimmed(); });
  }
  static const TColumnas_Cache<TReg_Emision_Implicita>& Columnas() {
    using R = TReg_Emision_Implicita;
    static const TColumnas_Cache<R> c{"KX_FIN_NEM_EMI_DEF",
                                      {{"Codigo_Nemotecnico", &R::Codigo_Nemotecnico},
                                       {"Dia", &R::Dia},
                                       {"Dia_Refer", &R::Dia_Refer},
                                       {"Dia_Ant_Des", &R::Dia_Ant_Des},
                                       {"Mes", &R::Mes},
                                       {"Mes_Refer", &R::Mes_Refer},
                                       {"Mes_Ant_Des", &R::Mes_Ant_Des},
                                       {"Ano", &R::Ano},
                                       {"Ano_Refer", &R::Ano_Refer},
                                       {"Ano_Ant_Des", &R::Ano_Ant_Des}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// One row per code and coupon number with its date. There is no Indexa and no index, so a lookup
// has to go through the columns themselves, and code that calls Indexa on the other tables cannot
// treat this one the same way.
struct TReg_Nem_Fechas {
  TColumna_Texto Codigo_Nemotecnico;
  TColumna_Numero Cupon;
  TColumna_Fecha Fecha;
  static const TColumnas_Cache<TReg_Nem_Fechas>& Columnas() {
    using R = TReg_Nem_Fechas;
    // Two columns have shorter names than their fields: Cupon is read from Nro_Cupon and Fecha
    // from Fecha_Vencimiento.
    static const TColumnas_Cache<R> c{
        "KX_FIN_NEM_FECHAS",
        {{"Codigo_Nemotecnico", &R::Codigo_Nemotecnico}, {"Nro_Cupon", &R::Cupon}, {"Fecha_Vencimiento", &R::Fecha}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};
