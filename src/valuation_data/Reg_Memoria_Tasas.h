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
  bool Existe() const { return creada_; }
  int Filas() const { return static_cast<int>(COD_MONEDA.size()); }
  void Crea() {
    Libera();
    creada_ = true;
    Agrega({}, {}, {}, Fecha_Nula, 0, {});
  }
  void Agrega(const QString& cod, const QString& tipo_paridad, const QString& moneda, TFecha fecha, double valor,
              const QString& tipo) {
    const int i = Filas();
    COD_MONEDA.push_back(cod);
    TIPO_DE_PARIDAD.push_back(tipo_paridad);
    MONEDA_PARIDAD.push_back(moneda);
    FECHA_PARIDAD.push_back(fecha);
    VALOR_MONEDA.push_back(valor);
    TIPO.push_back(tipo);
    Por_Moneda_Paridad_Fecha.Agrega(i, cod, tipo_paridad, moneda, fecha);
    Por_Moneda_Fecha.Agrega(i, cod, tipo_paridad, fecha);
  }
  void Libera() {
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
    Por_Proceso.Construye(n, [this](int i) { return Tipo_Proceso[i]; });
  }
  void Libera() {
    Libera_Columnas(Tipo_Proceso, Cantidad, Unidad, Antes_Despues);
    Por_Proceso.Libera();
  }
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
    Por_Codigo_Recortado.Construye(n, [this](int i) { return Cod_Tasa_Base[i].trimmed(); });
    Por_Codigo.Construye(n, [this](int i) { return Cod_Tasa_Base[i]; });
  }
  void Libera() {
    Libera_Columnas(Cod_Tasa_Base, Dias_Base, Tipo_interes, Base_Mensual, Vigencia_Valor, Vigencia_Meses, Pais_Tasa,
                    Tipo_Calculo_Dias, Tipo, Periodo_Pago, Anualidad, Base_Porcentual);
    Por_Codigo_Recortado.Libera();
    Por_Codigo.Libera();
  }
};

struct TReg_Tasa_Conver {
  TColumna_Texto Cod_Tasa_Base, Tipo;
  TColumna_Numero Periodo_Pago;
  TColumna_Texto Anualidad;
  TColumna_Numero Base_Porcentual;
  TIndice<QString> Por_Codigo;  // the stored code as read
  void Indexa(int n) {
    Por_Codigo.Construye(n, [this](int i) { return Cod_Tasa_Base[i]; });
  }
  void Libera() {
    Libera_Columnas(Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual);
    Por_Codigo.Libera();
  }
};

struct TReg_Base_Variable {
  TColumna_Texto Cod_Tasa_Base;
  TColumna_Fecha FECHA_DESDE, FECHA_HASTA;
  TColumna_Texto TIPO_CALCULO_DIAS, COD_TRATAM_INICIO, COD_TRATAM_TERMINO, TASA_DEPENDE_PERIODOS, BASE_SEGUN_ANO;
  TIndice<QString> Por_Codigo_Recortado;
  void Indexa(int n) {
    Por_Codigo_Recortado.Construye(n, [this](int i) { return Cod_Tasa_Base[i].trimmed(); });
  }
  void Libera() {
    Libera_Columnas(Cod_Tasa_Base, FECHA_DESDE, FECHA_HASTA, TIPO_CALCULO_DIAS, COD_TRATAM_INICIO, COD_TRATAM_TERMINO,
                    TASA_DEPENDE_PERIODOS, BASE_SEGUN_ANO);
    Por_Codigo_Recortado.Libera();
  }
};

struct TReg_Tratam_Fechas {
  TColumna_Texto sCodigo_Tratam;
  TColumna_Numero fCantidad;
  TColumna_Texto sUnidad, sHabiles, sAntes_Despues, sReferencia, sCodigo_Pais;
  TColumna_Numero fDia;
  TColumna_Texto sCondicion_Mes_Siguiente;
  TIndice<QString> Por_Codigo;
  void Indexa(int n) {
    Por_Codigo.Construye(n, [this](int i) { return sCodigo_Tratam[i]; });
  }
  void Libera() {
    Libera_Columnas(sCodigo_Tratam, fCantidad, sUnidad, sHabiles, sAntes_Despues, sReferencia, sCodigo_Pais, fDia,
                    sCondicion_Mes_Siguiente);
    Por_Codigo.Libera();
  }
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
  void Indexa(int n) {
    auto vacio = [](const QString& s) { return s.isEmpty(); };
    Por_Pais.Construye(n, [this](int i) { return Pais_Emision[i]; });
    Nivel_1.Construye(n, [this](int i) { return std::tie(Pais_Emision[i], Nemotecnico[i]); });
    Nivel_2.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Emisor[i], Instrumento[i], Serie[i]); },
        [&, this](int i) { return vacio(Nemotecnico[i]); });
    Nivel_3.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Emisor[i], Instrumento[i]); },
        [&, this](int i) { return vacio(Serie[i]) && vacio(Nemotecnico[i]); });
    Nivel_4.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Serie[i]); },
        [&, this](int i) { return vacio(Emisor[i]) && vacio(Instrumento[i]) && vacio(Nemotecnico[i]); });
    Nivel_5.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Instrumento[i]); },
        [&, this](int i) { return vacio(Emisor[i]) && vacio(Serie[i]) && vacio(Nemotecnico[i]); });
    Nivel_6.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Emisor[i]); },
        [&, this](int i) { return vacio(Instrumento[i]) && vacio(Serie[i]) && vacio(Nemotecnico[i]); });
    Nivel_7.Construye(
        n, [this](int i) { return std::tie(Pais_Emision[i], Nemotecnico[i]); },
        [&, this](int i) { return vacio(Emisor[i]) && vacio(Instrumento[i]) && vacio(Serie[i]); });
    Nivel_8.Construye(
        n, [this](int i) { return Pais_Emision[i]; },
        [&, this](int i) {
          return vacio(Emisor[i]) && vacio(Instrumento[i]) && vacio(Serie[i]) && vacio(Nemotecnico[i]);
        });
  }
  void Libera() {
    Libera_Columnas(Pais_Emision, Emisor, Instrumento, Serie, Nemotecnico, Cantidad, Unidad, Habiles, Antes_Despues,
                    Afecta);
    Por_Pais.Libera();
    Nivel_1.Libera();
    Nivel_2.Libera();
    Nivel_3.Libera();
    Nivel_4.Libera();
    Nivel_5.Libera();
    Nivel_6.Libera();
    Nivel_7.Libera();
    Nivel_8.Libera();
  }
};

// Discount-limit definitions: the rows of each series, country, issuer and instrument, whose
// periods the lookup checks in load order.
struct TReg_Desagio {
  TColumna_Texto PAIS, INSTRUMENTO, EMISOR, SERIE;
  TColumna_Fecha FECHA_DESDE, FECHA_HASTA;
  TColumna_Texto CODIGO_TASA;
  TColumna_Numero VALOR_TASA;
  TColumna_Texto OPERADOR_LOGICO;
  TIndice_Filas<QString, QString, QString, QString> Por_Serie_Pais_Emisor_Instrumento;
  void Indexa(int n) {
    Por_Serie_Pais_Emisor_Instrumento.Construye(
        n, [this](int i) { return std::tie(SERIE[i], PAIS[i], EMISOR[i], INSTRUMENTO[i]); });
  }
  void Libera() {
    Libera_Columnas(PAIS, INSTRUMENTO, EMISOR, SERIE, FECHA_DESDE, FECHA_HASTA, CODIGO_TASA, VALOR_TASA,
                    OPERADOR_LOGICO);
    Por_Serie_Pais_Emisor_Instrumento.Libera();
  }
};

struct TReg_Emisor_Pagador_Ins {
  TColumna_Texto Codigo_Instrumento, Codigo_Identidad, Emisor_Pagador;
  TIndice<QString, QString> Por_Identidad_Instrumento;  // both trimmed
  void Indexa(int n) {
    Por_Identidad_Instrumento.Construye(
        n, [this](int i) { return std::make_tuple(Codigo_Identidad[i].trimmed(), Codigo_Instrumento[i].trimmed()); });
  }
  void Libera() {
    Libera_Columnas(Codigo_Instrumento, Codigo_Identidad, Emisor_Pagador);
    Por_Identidad_Instrumento.Libera();
  }
};

// No routine fills it; whoever fills the columns indexes them.
struct TReg_Spread_Emi_Inst {
  TColumna_Texto Emisor, Instrumento, Operacion;
  TColumna_Numero Spread;
  TIndice<QString> Por_Emisor, Por_Instrumento;
  void Indexa(int n) {
    Por_Emisor.Construye(n, [this](int i) { return Emisor[i]; });
    Por_Instrumento.Construye(n, [this](int i) { return Instrumento[i]; });
  }
  void Libera() {
    Libera_Columnas(Emisor, Instrumento, Operacion, Spread);
    Por_Emisor.Libera();
    Por_Instrumento.Libera();
  }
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
    Por_Nemotecnico.Construye(n, [this](int i) { return Codigo_Nemotecnico[i].trimmed(); });
  }
  void Libera() {
    Libera_Columnas(Codigo_Nemotecnico, Dia, Dia_Refer, Dia_Ant_Des, Mes, Mes_Refer, Mes_Ant_Des, Ano, Ano_Refer,
                    Ano_Ant_Des);
    Por_Nemotecnico.Libera();
  }
};

struct TReg_Nem_Fechas {
  TColumna_Texto Codigo_Nemotecnico;
  TColumna_Numero Cupon;
  TColumna_Fecha Fecha;
  void Libera() { Libera_Columnas(Codigo_Nemotecnico, Cupon, Fecha); }
};
