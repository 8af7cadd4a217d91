#pragma once
// Storage of the in-memory parameter tables: one record per table, one column per field,
// row i of the table being element i of every column. A column either holds an array
// (the table counts as loaded when its marker column does) or is unassigned.
#include <QString>
#include <vector>

#include "Fecha.h"

template <typename T>
class TColumna {
 public:
  // Holds an array (the loaded test).
  bool Es_Arreglo() const { return asignada_; }
  // Creates the array with bounds 0 to alto, every element empty.
  void Crea(int alto) {
    v_.assign(static_cast<size_t>(alto < 0 ? 0 : alto + 1), T{});
    asignada_ = true;
  }
  // Back to unassigned.
  void Libera() {
    std::vector<T>().swap(v_);
    asignada_ = false;
  }
  // High bound; -1 when unassigned.
  int Alto() const { return static_cast<int>(v_.size()) - 1; }
  T& operator[](int i) { return v_[static_cast<size_t>(i)]; }
  const T& operator[](int i) const { return v_[static_cast<size_t>(i)]; }

 private:
  std::vector<T> v_;
  bool asignada_ = false;
};

using TColumna_Texto = TColumna<QString>;
using TColumna_Numero = TColumna<double>;
using TColumna_Fecha = TColumna<TFecha>;

template <typename... C>
void Crea_Columnas(int alto, C&... c) {
  (c.Crea(alto), ...);
}
template <typename... C>
void Libera_Columnas(C&... c) {
  (c.Libera(), ...);
}

struct TReg_Carteras {
  TColumna_Texto COD_EMPRESA, Cod_Cartera, DESCRIPCION, TIPO_CARTERA;
  TColumna_Numero GRUPO_CONSOL;
  TColumna_Texto COD_ENT_CLI, Moneda_Cartera;
  void Libera() {
    Libera_Columnas(COD_EMPRESA, Cod_Cartera, DESCRIPCION, TIPO_CARTERA, GRUPO_CONSOL, COD_ENT_CLI, Moneda_Cartera);
  }
};

struct TReg_Item_Direccion_Identidad {
  TColumna_Numero Item_Dir;
  TColumna_Texto Codigo_Identidad;
  TColumna_Fecha Fecha_Desde, Fecha_Hasta;
  TColumna_Texto Codigo_Geo;
  void Libera() { Libera_Columnas(Item_Dir, Codigo_Identidad, Fecha_Desde, Fecha_Hasta, Codigo_Geo); }
};

struct TReg_Division_Geografica {
  TColumna_Texto COD_DESC_DIVISION, IN__COD_DESC_DIVIS;
  void Libera() { Libera_Columnas(COD_DESC_DIVISION, IN__COD_DESC_DIVIS); }
};

struct TReg_Tran_Implic {
  TColumna_Texto Codigo_Transaccion, Implicancia;
  void Libera() { Libera_Columnas(Codigo_Transaccion, Implicancia); }
};

struct TReg_Equivalencia {
  TColumna_Fecha Fecha_Calculo;
  TColumna_Texto Codigo_Proceso, Codigo_Objeto, Codigo_Sistema, Codigo_Equiv;
  void Libera() { Libera_Columnas(Fecha_Calculo, Codigo_Proceso, Codigo_Objeto, Codigo_Sistema, Codigo_Equiv); }
};

struct TReg_Param_proceso {
  TColumna_Texto Proceso, Parametro, Valor;
  void Libera() { Libera_Columnas(Proceso, Parametro, Valor); }
};

struct TReg_Feriados {
  TColumna_Texto Codigo_Division;
  TColumna_Numero Ano_Feriado, Mes_Feriado, Dia_Feriado;
  void Libera() { Libera_Columnas(Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado); }
};

struct TReg_Monedas_Periodo {
  TColumna_Texto Cod_Moneda, Unidad_Conversion, Tipo_Moneda, Tipo_Unidad, Unidad, Tipo_Variacion, Descripcion_Moneda;
  void Libera() {
    Libera_Columnas(Cod_Moneda, Unidad_Conversion, Tipo_Moneda, Tipo_Unidad, Unidad, Tipo_Variacion,
                    Descripcion_Moneda);
  }
};

struct TReg_Monedas_Pais {
  TColumna_Texto Cod_Moneda, Nacion_Moneda;
  void Libera() { Libera_Columnas(Cod_Moneda, Nacion_Moneda); }
};

struct TReg_Redondeo_Monedas {
  TColumna_Texto Cod_Moneda;
  TColumna_Numero Decimal_Ajuste;
  TColumna_Texto Tipo_Ajuste_Mon;
  void Libera() { Libera_Columnas(Cod_Moneda, Decimal_Ajuste, Tipo_Ajuste_Mon); }
};

struct TReg_Formula_Tasas {
  TColumna_Texto Cod_Moneda, Fecha_Desde, Cod_Formula;
  void Libera() { Libera_Columnas(Cod_Moneda, Fecha_Desde, Cod_Formula); }
};

struct TReg_IPC {
  TColumna_Fecha Fecha_Paridad;
  TColumna_Numero Valor_Moneda;
  void Libera() { Libera_Columnas(Fecha_Paridad, Valor_Moneda); }
};

struct TReg_UF {
  TColumna_Fecha Fecha_Paridad;
  TColumna_Numero Valor_Moneda;
  void Libera() { Libera_Columnas(Fecha_Paridad, Valor_Moneda); }
};

struct TReg_Tipo_Cambio_Fijo {
  TColumna_Texto Mon_Origen, Mon_Paridad;
  TColumna_Fecha Fecha;
  TColumna_Numero Tipo_Cambio;
  void Libera() { Libera_Columnas(Mon_Origen, Mon_Paridad, Fecha, Tipo_Cambio); }
};

struct TReg_Flujos_Flot {
  TColumna_Texto Emisor, Instrumento, Serie;
  TColumna_Numero Cupon_Desde, Cupon_Hasta;
  TColumna_Texto Tipo_Tasa, Tratamiento, Operacion;
  TColumna_Numero Factor, Amortizacion, Factor_Cap;
  void Libera() {
    Libera_Columnas(Emisor, Instrumento, Serie, Cupon_Desde, Cupon_Hasta, Tipo_Tasa, Tratamiento, Operacion, Factor,
                    Amortizacion, Factor_Cap);
  }
};

struct TReg_Valuacion {
  TColumna_Texto PROCESO, CARTERA, PAIS, EMISOR, INSTRUMENTO, MONEDA_INSTRUM, SERIE, MOTIVO, TIPO_VALUAC;
  TColumna_Fecha FECHA_DESDE, FECHA_HASTA;
  TColumna_Texto FORMULA_PTE;
  TColumna_Numero BASE_PRECIO;
  TColumna_Texto MON_IND, ORIGEN, TRANSACCION, TASA_BASE, CODIGO_FORMULA;
  void Libera() {
    Libera_Columnas(PROCESO, CARTERA, PAIS, EMISOR, INSTRUMENTO, MONEDA_INSTRUM, SERIE, MOTIVO, TIPO_VALUAC,
                    FECHA_DESDE, FECHA_HASTA, FORMULA_PTE, BASE_PRECIO, MON_IND, ORIGEN, TRANSACCION, TASA_BASE,
                    CODIGO_FORMULA);
  }
};
