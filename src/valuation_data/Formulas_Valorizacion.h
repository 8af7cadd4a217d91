#pragma once
// The PAR and TIR formula parameters and the four method tables of a formula code, always
// answered from their in-memory tables (loaded on first use, whatever the valuation mode).
#include <QString>

#include "Fecha.h"
#include "Reg_Memoria.h"
#include "Registros_Valorizacion.h"

// Both formula tables: Par_Pte "PAR" rows of KX_FIN_FORMULA_PAR, "PTE" rows of KX_FIN_FORMULA_TIR.
struct TReg_Formulas {
  TColumna_Texto Par_Pte, Codigo_Formula, Cod_Utiliza_tasa, Codigo_Tasa, Cod_Utiliza_Precio, Tratamiento,
      Spread_Operacion;
  TColumna_Numero Spread_Factor;
  TColumna_Texto Spread_Variable, Valoriza_Acumulado, Dias_Habiles, Valoriza_Sobre, Aplica_Factor_Correccion,
      Mon_Ind_Correccion, Fecha_Desde_Corr, Fecha_Hasta_Corr, Aplica_Devengamiento, Tratam_Devengamiento,
      Aplica_Redondeo_UM, Ajuste_Calculo_Intereses;
  TIndice<QString, QString> Por_Tipo_Codigo;
  void Indexa(int n) {
    Por_Tipo_Codigo.Construye(n, [this](int i) { return std::tie(Par_Pte[i], Codigo_Formula[i]); });
  }
  static const TColumnas_Cache<TReg_Formulas>& Columnas() {
    using R = TReg_Formulas;
    static const TColumnas_Cache<R> c{
        "KX_FIN_FORMULA_PAR",
        {{"Par_Pte", &R::Par_Pte, TRegla_Campo::Recortado},
         {"Codigo_Formula", &R::Codigo_Formula, TRegla_Campo::Recortado},
         {"Cod_Utiliza_tasa", &R::Cod_Utiliza_tasa},
         {"Codigo_Tasa", &R::Codigo_Tasa},
         {"Cod_Utiliza_Precio", &R::Cod_Utiliza_Precio},
         {"Tratamiento", &R::Tratamiento},
         {"Spread_Operacion", &R::Spread_Operacion},
         {"Spread_Factor", &R::Spread_Factor},
         {"Spread_Variable", &R::Spread_Variable},
         {"Valoriza_Acumulado", &R::Valoriza_Acumulado},
         {"Dias_Habiles", &R::Dias_Habiles},
         {"Valoriza_Sobre", &R::Valoriza_Sobre},
         {"Aplica_Factor_Correccion", &R::Aplica_Factor_Correccion},
         {"Mon_Ind_Correccion", &R::Mon_Ind_Correccion},
         {"Fecha_Desde_Corr", &R::Fecha_Desde_Corr},
         {"Fecha_Hasta_Corr", &R::Fecha_Hasta_Corr},
         {"Aplica_Devengamiento", &R::Aplica_Devengamiento},
         {"Tratam_Devengamiento", &R::Tratam_Devengamiento},
         {"REDONDEA_UM", &R::Aplica_Redondeo_UM, TRegla_Campo::N_Si_Nulo},
         {"AJUSTE_CALCULO_INTERESES", &R::Ajuste_Calculo_Intereses, TRegla_Campo::N_Si_Nulo}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Metodo_Sin_Tasa_Referencia {
  TColumna_Texto Cod_Formula;
  TColumna_Fecha Fecha_Desde, Fecha_Hasta;
  TColumna_Texto Metodo_Sin_T_Ref;
  TIndice_Filas<QString> Por_Formula;
  void Indexa(int n) {
    Por_Formula.Construye(n, [this](int i) { return Cod_Formula[i]; });
  }
  static const TColumnas_Cache<TReg_Metodo_Sin_Tasa_Referencia>& Columnas() {
    using R = TReg_Metodo_Sin_Tasa_Referencia;
    static const TColumnas_Cache<R> c{"Kx_Fin_Met_SinTRef",
                                      {{"Cod_Formula", &R::Cod_Formula},
                                       {"Fecha_Desde", &R::Fecha_Desde},
                                       {"Fecha_Hasta", &R::Fecha_Hasta},
                                       {"Metodo_Sin_T_Ref", &R::Metodo_Sin_T_Ref}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_Metodo_Tasa_Basica {
  TColumna_Texto Cod_Formula, METODO;
  TColumna_Numero Dias_Promedio;
  TColumna_Texto Codigo_Tasa, Mon_Nac_Ext;
  TIndice<QString> Por_Formula;
  void Indexa(int n) {
    Por_Formula.Construye(n, [this](int i) { return Cod_Formula[i]; });
  }
  static const TColumnas_Cache<TReg_Metodo_Tasa_Basica>& Columnas() {
    using R = TReg_Metodo_Tasa_Basica;
    static const TColumnas_Cache<R> c{"Kx_Fin_Met_TBasica",
                                      {{"Cod_Formula", &R::Cod_Formula},
                                       {"METODO", &R::METODO},
                                       {"Dias_Promedio", &R::Dias_Promedio},
                                       {"Codigo_Tasa", &R::Codigo_Tasa},
                                       {"Mon_Nac_Ext", &R::Mon_Nac_Ext}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// Versions of each formula, latest Fecha_Desde first. A NULL Fecha_Hasta is the zero date (the
// integer 0 of the original storage).
struct TReg_MET_PMARGEN {
  TColumna_Texto Cod_Formula, Fecha_Aplica_1, Cod_Valor1, Tasa_Base_1, Interpolacion_1, Periodo_Aplica_D_1,
      Periodo_Aplica_H_1, Aplica_Flujo_1, Fecha_Aplica_2, Cod_Valor2, Tasa_Base_2, Interpolacion_2, Periodo_Aplica_D_2,
      Periodo_Aplica_H_2, Aplica_Flujo_2, Operacion, Operacion_1, Operacion_2, Redondeo_Truncado;
  TColumna_Numero Numero_Decimales, factor, Constante_1, Constante_2;
  TColumna_Texto Tasa_Conversion_1, Tasa_Conversion_2;
  TColumna_Fecha Fecha_Desde, Fecha_Hasta;
  TIndice_Filas<QString> Por_Formula;
  void Indexa(int n) {
    Por_Formula.Construye(n, [this](int i) { return Cod_Formula[i]; });
  }
  static const TColumnas_Cache<TReg_MET_PMARGEN>& Columnas() {
    using R = TReg_MET_PMARGEN;
    static const TColumnas_Cache<R> c{"KX_FIN_MET_PMARGEN",
                                      {{"Cod_Formula", &R::Cod_Formula},
                                       {"Fecha_Aplica_1", &R::Fecha_Aplica_1},
                                       {"Cod_Valor1", &R::Cod_Valor1},
                                       {"Tasa_Base_1", &R::Tasa_Base_1},
                                       {"Interpolacion_1", &R::Interpolacion_1},
                                       {"Periodo_Aplica_D_1", &R::Periodo_Aplica_D_1},
                                       {"Periodo_Aplica_H_1", &R::Periodo_Aplica_H_1},
                                       {"Aplica_Flujo_1", &R::Aplica_Flujo_1},
                                       {"Fecha_Aplica_2", &R::Fecha_Aplica_2},
                                       {"Cod_Valor2", &R::Cod_Valor2},
                                       {"Tasa_Base_2", &R::Tasa_Base_2},
                                       {"Interpolacion_2", &R::Interpolacion_2},
                                       {"Periodo_Aplica_D_2", &R::Periodo_Aplica_D_2},
                                       {"Periodo_Aplica_H_2", &R::Periodo_Aplica_H_2},
                                       {"Aplica_Flujo_2", &R::Aplica_Flujo_2},
                                       {"Operacion", &R::Operacion},
                                       {"Operacion_1", &R::Operacion_1},
                                       {"Operacion_2", &R::Operacion_2},
                                       {"Redondeo_Truncado", &R::Redondeo_Truncado},
                                       {"Numero_Decimales", &R::Numero_Decimales},
                                       {nullptr, &R::factor},
                                       {"Constante_1", &R::Constante_1},
                                       {"Constante_2", &R::Constante_2},
                                       {"Tasa_Conversion_1", &R::Tasa_Conversion_1},
                                       {"Tasa_Conversion_2", &R::Tasa_Conversion_2},
                                       {"Fecha_Desde", &R::Fecha_Desde},
                                       {"Fecha_Hasta", &R::Fecha_Hasta}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// Fecha_Desde and Fecha_Hasta hold date-treatment codes.
struct TReg_Met_PRangoCupon {
  TColumna_Texto Cod_Formula, Fecha_Desde, Fecha_Hasta;
  TIndice<QString> Por_Formula;
  void Indexa(int n) {
    Por_Formula.Construye(n, [this](int i) { return Cod_Formula[i]; });
  }
  static const TColumnas_Cache<TReg_Met_PRangoCupon>& Columnas() {
    using R = TReg_Met_PRangoCupon;
    static const TColumnas_Cache<R> c{
        "KX_FIN_RANGO_CUPONES",
        {{"Codigo_Formula", &R::Cod_Formula}, {"Fecha_Desde", &R::Fecha_Desde}, {"Fecha_Hasta", &R::Fecha_Hasta}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

extern TReg_Formulas Reg_Formulas;
extern TReg_Metodo_Sin_Tasa_Referencia Reg_Metodo_Sin_Tasa_Referencia;
extern TReg_Metodo_Tasa_Basica Reg_Metodo_Tasa_Basica;
extern TReg_MET_PMARGEN Reg_MET_PMARGEN;
extern TReg_Met_PRangoCupon Reg_Met_PRangoCupon;

void Carga_Formulas_Mem();
// Codes trimmed for the search; the messages carry them as passed. Found only when both are.
void Parametros_Formula_Mem(const QString& sFormula_PAR, const QString& sFormula_TIR, TRegFormulaPAR& RegFormulaPAR,
                            TRegFormulaTIR& RegFormulaTIR, QString& sTitulo, QString& sMensaje, bool& bEncontrado);

// The method tables compare the code as passed (never trimmed).
void Carga_Metodo_Sin_Tasa_Ref_Mem();
QString Metodo_Sin_Tasa_Referencia_Mem(const QString& sCod_Formula, QString& sMetodo, TFecha dFecha);
// Only the rows in force on the load date enter the table; later dates are answered from them.
void Carga_Metodo_Tasa_Basica_Mem(TFecha dFecha);
QString Metodo_Tasa_Basica_Mem(const QString& sCod_Formula, QString& sMetodo, TFecha dFecha);
void Carga_Param_Margen_Mem();
// The version with the latest Fecha_Desde not after the date that has not ended before it; the
// record is left as passed when there is none.
void Parametros_Margen_Mem(const QString& sCod_Formula, TRegParamMargen& RegParamMargen, bool& bEncontrado,
                           TFecha dFecha);
// Never released: kept until the end of the run.
void Carga_Rango_Cupones_Mem();
// The row whose Fecha_Desde code sorts last; the date is not used.
void Rango_Cupones_Mem(const QString& sCod_Formula, TRegParamRangoCupon& RegParamRangoCupon, bool& bEncontrado,
                       TFecha dFecha);

// Clears the formula and method tables that the common release empties.
void Libera_Formulas_Mem();
