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
    Por_Codigo.Construye(n, [this](int i) { return Cod_instrumento[i]; });
    Por_Codigo_Recortado.Construye(n, [this](int i) { return Cod_instrumento[i].trimmed(); });
  }
  void Libera() {
    Libera_Columnas(Cod_instrumento, SI_NO_DESCRIPTOR, TIP_TAS_VALOR_PAR, TIP_TAS_VALOR_PTE, COD_CALC_PAR_INS,
                    COD_CALC_PTE_INS, Tipo_Instrumento, Nom_Instrumento);
    Por_Codigo.Libera();
    Por_Codigo_Recortado.Libera();
  }
};

struct TReg_Nemotecnicos {
  TColumna_Texto Codigo_Identidad, Codigo_Instrumento, Serie, Codigo_Nemotecnico;
  TColumna_Numero Cupones_Cortados;
  TColumna_Fecha Fecha_Emision, Fecha_Vencimiento;
  TColumna_Texto Emision_Implicita;
  TIndice<QString> Por_Nemotecnico;
  void Indexa(int n) {
    Por_Nemotecnico.Construye(n, [this](int i) { return Codigo_Nemotecnico[i]; });
  }
  void Libera() {
    Libera_Columnas(Codigo_Identidad, Codigo_Instrumento, Serie, Codigo_Nemotecnico, Cupones_Cortados, Fecha_Emision,
                    Fecha_Vencimiento, Emision_Implicita);
    Por_Nemotecnico.Libera();
  }
};

struct TReg_Duration_Fijo {
  TColumna_Texto Cod_Instrumento;
  TColumna_Fecha Fecha_Desde, Fecha_Hasta;
  TColumna_Numero Valor_Duration;
  TIndice<QString> Por_Instrumento;  // the first row of each instrument
  void Indexa(int n) {
    Por_Instrumento.Construye(n, [this](int i) { return Cod_Instrumento[i]; });
  }
  void Libera() {
    Libera_Columnas(Cod_Instrumento, Fecha_Desde, Fecha_Hasta, Valor_Duration);
    Por_Instrumento.Libera();
  }
};
