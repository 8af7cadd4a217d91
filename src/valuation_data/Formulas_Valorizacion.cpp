/*
 * Serves valuation parameters by formula code from tables held in memory. A lookup tests whether
 * the first column of its global cache is an array, runs the matching load if not, and then works
 * with row indexes into parallel columns. Loads pass an open query to Carga_Cache and close it
 * afterwards. Results are copied into the caller's record or string, so they do not depend on the
 * cache afterwards.
 */
#include "Formulas_Valorizacion.h"

#include "Carga_Cache.h"
#include "Consulta.h"

// These caches are shared by the whole program and are filled on first use, so a table changed in
// the database later is not seen by a lookup that finds its cache loaded.
TReg_Formulas Reg_Formulas;
TReg_Metodo_Sin_Tasa_Referencia Reg_Metodo_Sin_Tasa_Referencia;
TReg_Metodo_Tasa_Basica Reg_Metodo_Tasa_Basica;
TReg_MET_PMARGEN Reg_MET_PMARGEN;
TReg_Met_PRangoCupon Reg_Met_PRangoCupon;

// ---- PAR and TIR formulas ----

void Carga_Formulas_Mem() {
  // One column list for both halves of the UNION, which matches columns by position; two separate
  // lists could drift apart and mix up fields.
  static const QString columnas = QStringLiteral(
      "Codigo_Formula, Cod_Utiliza_tasa, Codigo_Tasa, Cod_Utiliza_Precio, Tratamiento, Spread_Operacion, "
      "Spread_Factor, Spread_Variable, Valoriza_Acumulado, Dias_Habiles, Valoriza_Sobre, Aplica_Factor_Correccion, "
      "Mon_Ind_Correccion, Fecha_Desde_Corr, Fecha_Hasta_Corr, Aplica_Devengamiento, Tratam_Devengamiento, "
      "REDONDEA_UM");
  // PAR and TIR formulas share one cache, and the literal Par_Pte tells them apart, so the same
  // code may exist in both. The lookups must use exactly these tags, 'PAR' and 'PTE'.
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT 'PAR' AS Par_Pte, ") + columnas + QStringLiteral(", AJUSTE_CALCULO_INTERESES"));
  q.SQL.Add(QStringLiteral("  FROM KX_FIN_FORMULA_PAR"));
  q.SQL.Add(QStringLiteral("UNION"));
  // The TIR half supplies a blank for AJUSTE_CALCULO_INTERESES because both halves of a UNION need
  // the same number of columns.
  q.SQL.Add(QStringLiteral("SELECT 'PTE' AS Par_Pte, ") + columnas +
            QStringLiteral(", ' ' AS AJUSTE_CALCULO_INTERESES"));
  q.SQL.Add(QStringLiteral("  FROM KX_FIN_FORMULA_TIR"));
  q.Open();
  Carga_Cache(Reg_Formulas, q);
  q.Close();
}

// Succeeds only when both formulas exist. Both records are cleared first, so a missing PAR formula
// leaves both empty, while a missing TIR formula leaves the PAR record filled with bEncontrado
// false. Callers therefore have to go by the flag, not by the contents.
void Parametros_Formula_Mem(const QString& sFormula_PAR, const QString& sFormula_TIR, TRegFormulaPAR& RegFormulaPAR,
                            TRegFormulaTIR& RegFormulaTIR, QString& sTitulo, QString& sMensaje, bool& bEncontrado) {
  bEncontrado = false;
  RegFormulaPAR = {};
  RegFormulaTIR = {};
  if (!Reg_Formulas.Par_Pte.Es_Arreglo()) Carga_Formulas_Mem();
  const TReg_Formulas& r = Reg_Formulas;

  // The code is trimmed for the search only; the message shows it as received. A negative index
  // means not found and must not reach the columns.
  int i = r.Por_Tipo_Codigo.Busca(QStringLiteral("PAR"), sFormula_PAR.trimmed());
  if (i < 0) {
    sTitulo = QStringLiteral("Parámetros para Formula");
    sMensaje = QStringLiteral("No se encontro definición Fórmula PAR :") + sFormula_PAR;
    return;
  }
  TRegFormulaPAR& p = RegFormulaPAR;
  p.Codigo_Formula = r.Codigo_Formula[i];
  p.Cod_Utiliza_tasa = r.Cod_Utiliza_tasa[i];
  p.Codigo_Tasa = r.Codigo_Tasa[i];
  p.Cod_Utiliza_Precio = r.Cod_Utiliza_Precio[i];
  p.Tratamiento = r.Tratamiento[i];
  p.Spread_Operacion = r.Spread_Operacion[i];
  p.Spread_Factor = r.Spread_Factor[i];
  p.Spread_Variable = r.Spread_Variable[i];
  p.Valoriza_Acumulado = r.Valoriza_Acumulado[i];
  p.Dias_Habiles = r.Dias_Habiles[i];
  p.Valoriza_Sobre = r.Valoriza_Sobre[i];
  p.Aplica_Factor_Correccion = r.Aplica_Factor_Correccion[i];
  p.Mon_Ind_Correccion = r.Mon_Ind_Correccion[i];
  p.Fecha_Desde_Corr = r.Fecha_Desde_Corr[i];
  p.Fecha_Hasta_Corr = r.Fecha_Hasta_Corr[i];
  p.Aplica_Devengamiento = r.Aplica_Devengamiento[i];
  p.Tratam_Devengamiento = r.Tratam_Devengamiento[i];
  p.Aplica_Redondeo_UM = r.Aplica_Redondeo_UM[i];
  p.Ajuste_Calculo_Intereses = r.Ajuste_Calculo_Intereses[i];

  bEncontrado = false;
  i = r.Por_Tipo_Codigo.Busca(QStringLiteral("PTE"), sFormula_TIR.trimmed());
  if (i < 0) {
    sTitulo = QStringLiteral("Parámetros para Formula");
    sMensaje = QStringLiteral("No se encontro definición Fórmula TIR :") + sFormula_TIR;
    return;
  }
  // Same columns as for PAR, read at the row tagged PTE. The TIR record gets no interest
  // adjustment, for which the load stores just a blank. A new formula field has to be added to the
  // column list and to the copies here.
  TRegFormulaTIR& t = RegFormulaTIR;
  t.Codigo_Formula = r.Codigo_Formula[i];
  t.Cod_Utiliza_tasa = r.Cod_Utiliza_tasa[i];
  t.Cod_Utiliza_Precio = r.Cod_Utiliza_Precio[i];
  t.Codigo_Tasa = r.Codigo_Tasa[i];
  t.Tratamiento = r.Tratamiento[i];
  t.Spread_Operacion = r.Spread_Operacion[i];
  t.Spread_Factor = r.Spread_Factor[i];
  t.Spread_Variable = r.Spread_Variable[i];
  t.Valoriza_Acumulado = r.Valoriza_Acumulado[i];
  t.Dias_Habiles = r.Dias_Habiles[i];
  t.Valoriza_Sobre = r.Valoriza_Sobre[i];
  t.Aplica_Factor_Correccion = r.Aplica_Factor_Correccion[i];
  t.Mon_Ind_Correccion = r.Mon_Ind_Correccion[i];
  t.Fecha_Desde_Corr = r.Fecha_Desde_Corr[i];
  t.Fecha_Hasta_Corr = r.Fecha_Hasta_Corr[i];
  t.Aplica_Devengamiento = r.Aplica_Devengamiento[i];
  t.Tratam_Devengamiento = r.Tratam_Devengamiento[i];
  t.Aplica_Redondeo_UM = r.Aplica_Redondeo_UM[i];
  bEncontrado = true;
}

// ---- Methods without reference rate ----

void Carga_Metodo_Sin_Tasa_Ref_Mem() {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT * FROM Kx_Fin_Met_SinTRef ORDER BY Cod_Formula "));
  q.Open();
  Carga_Cache(Reg_Metodo_Sin_Tasa_Referencia, q);
  q.Close();
}

// The method comes back both as the result and in sMetodo. An empty string is the only sign that
// no row applies, as there is no flag or message.
QString Metodo_Sin_Tasa_Referencia_Mem(const QString& sCod_Formula, QString& sMetodo, TFecha dFecha) {
  sMetodo.clear();
  if (!Reg_Metodo_Sin_Tasa_Referencia.Cod_Formula.Es_Arreglo()) Carga_Metodo_Sin_Tasa_Ref_Mem();
  const TReg_Metodo_Sin_Tasa_Referencia& r = Reg_Metodo_Sin_Tasa_Referencia;
  // A code can have several rows for different periods, so the search yields a list of indexes and
  // the first row in force wins.
  for (const int i : r.Por_Formula.Busca(sCod_Formula)) {
    // Both limits are included and a null Fecha_Hasta leaves the period open: a row from day 10 to
    // day 20 applies on day 20 but not on day 21.
    if (r.Fecha_Desde[i] <= dFecha && (r.Fecha_Hasta[i].Es_Nula() || r.Fecha_Hasta[i] >= dFecha)) {
      sMetodo = r.Metodo_Sin_T_Ref[i];
      break;
    }
  }
  return sMetodo;
}

// ---- Basic-rate methods ----

void Carga_Metodo_Tasa_Basica_Mem(TFecha dFecha) {
  // The validity test is part of the SQL here, so only rows in force on dFecha enter the cache,
  // those with no Fecha_Hasta included.
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT *"));
  q.SQL.Add(QStringLiteral("  FROM Kx_Fin_Met_TBasica"));
  q.SQL.Add(QStringLiteral(" WHERE Fecha_Desde <= :Fecha"));
  q.SQL.Add(QStringLiteral("   AND (Fecha_Hasta IS NULL OR Fecha_Hasta >= :Fecha)"));
  q.SQL.Add(QStringLiteral(" ORDER BY Cod_Formula"));
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  Carga_Cache(Reg_Metodo_Tasa_Basica, q);
  q.Close();
}

QString Metodo_Tasa_Basica_Mem(const QString& sCod_Formula, QString& sMetodo, TFecha dFecha) {
  sMetodo.clear();
  if (!Reg_Metodo_Tasa_Basica.Cod_Formula.Es_Arreglo()) Carga_Metodo_Tasa_Basica_Mem(dFecha);
  const TReg_Metodo_Tasa_Basica& r = Reg_Metodo_Tasa_Basica;
  // This index yields a single row rather than a list; a negative one leaves sMetodo empty as
  // cleared above.
  if (const int i = r.Por_Formula.Busca(sCod_Formula); i >= 0) sMetodo = r.METODO[i];
  return sMetodo;
}

// ---- Margin parameters ----

void Carga_Param_Margen_Mem() {
  // Sized by the rows read, so a row added meanwhile cannot overrun the columns.
  TQuery q;
  // The descending date puts the latest period of a formula first, which matters to
  // Parametros_Margen_Mem because it stops at the first row in force.
  q.SQL.Add(QStringLiteral("SELECT *   FROM KX_FIN_MET_PMARGEN   ORDER BY Cod_Formula,Fecha_desde DESC"));
  q.Open();
  Carga_Cache(Reg_MET_PMARGEN, q);
  q.Close();
}

// When no row is in force RegParamMargen is not cleared and keeps what the caller had in it, so
// bEncontrado must be checked before using it.
void Parametros_Margen_Mem(const QString& sCod_Formula, TRegParamMargen& RegParamMargen, bool& bEncontrado,
                           TFecha dFecha) {
  bEncontrado = false;
  if (!Reg_MET_PMARGEN.Cod_Formula.Es_Arreglo()) Carga_Param_Margen_Mem();
  const TReg_MET_PMARGEN& r = Reg_MET_PMARGEN;
  for (const int i : r.Por_Formula.Busca(sCod_Formula)) {
    // Rows outside the period are passed over. If two periods overlap, say from day 1 and from day
    // 50 and both open, day 60 takes the one from day 50, provided the search returns rows in load
    // order.
    if (!(r.Fecha_Desde[i] <= dFecha) || !(r.Fecha_Hasta[i].Es_Nula() || r.Fecha_Hasta[i] >= dFecha)) continue;
    // Tasa_Base, Cod_Valor and Interpolacion of this record are what Valor_Tasa_Tramo and
    // Valor_Tramo_Nemotecnico read to decide which legs to run and how.
    TRegParamMargen& m = RegParamMargen;
    m.Fecha_Aplica_1 = r.Fecha_Aplica_1[i];
    m.Cod_Valor1 = r.Cod_Valor1[i];
    m.Tasa_Base_1 = r.Tasa_Base_1[i];
    m.Interpolacion_1 = r.Interpolacion_1[i];
    m.Periodo_Aplica_D_1 = r.Periodo_Aplica_D_1[i];
    m.Periodo_Aplica_H_1 = r.Periodo_Aplica_H_1[i];
    m.Aplica_Flujo_1 = r.Aplica_Flujo_1[i];
    m.Fecha_Aplica_2 = r.Fecha_Aplica_2[i];
    m.Cod_Valor2 = r.Cod_Valor2[i];
    m.Tasa_Base_2 = r.Tasa_Base_2[i];
    m.Interpolacion_2 = r.Interpolacion_2[i];
    m.Periodo_Aplica_D_2 = r.Periodo_Aplica_D_2[i];
    m.Periodo_Aplica_H_2 = r.Periodo_Aplica_H_2[i];
    m.Aplica_Flujo_2 = r.Aplica_Flujo_2[i];
    m.Operacion = r.Operacion[i];
    m.Operacion_1 = r.Operacion_1[i];
    m.Operacion_2 = r.Operacion_2[i];
    m.Redondeo_Truncado = r.Redondeo_Truncado[i];
    m.Numero_Decimales = r.Numero_Decimales[i];
    m.Constante_1 = r.Constante_1[i];
    m.Constante_2 = r.Constante_2[i];
    m.Tasa_Conversion_1 = r.Tasa_Conversion_1[i];
    m.Tasa_Conversion_2 = r.Tasa_Conversion_2[i];
    m.Fecha_Desde = r.Fecha_Desde[i];
    m.Fecha_Hasta = r.Fecha_Hasta[i];
    bEncontrado = true;
    return;
  }
}

// ---- Coupon ranges ----

void Carga_Rango_Cupones_Mem() {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT *   FROM KX_FIN_RANGO_CUPONES   ORDER BY Codigo_Formula,Fecha_desde DESC "));
  q.Open();
  Carga_Cache(Reg_Met_PRangoCupon, q);
  q.Close();
}

void Rango_Cupones_Mem(const QString& sCod_Formula, TRegParamRangoCupon& RegParamRangoCupon, bool& bEncontrado,
                       TFecha /*dFecha*/) {
  bEncontrado = false;
  if (!Reg_Met_PRangoCupon.Cod_Formula.Es_Arreglo()) Carga_Rango_Cupones_Mem();
  const TReg_Met_PRangoCupon& r = Reg_Met_PRangoCupon;
  const int i = r.Por_Formula.Busca(sCod_Formula);
  // An unknown formula leaves RegParamRangoCupon as it was, with the flag false.
  if (i < 0) return;
  RegParamRangoCupon.Fecha_Desde = r.Fecha_Desde[i];
  RegParamRangoCupon.Fecha_Hasta = r.Fecha_Hasta[i];
  bEncontrado = true;
}

// Once a cache's first column is no longer an array, the next lookup on it loads the table again,
// which is how changed parameters can be picked up.
void Libera_Formulas_Mem() {
  Reg_Formulas.Libera();
  Reg_Metodo_Sin_Tasa_Referencia.Libera();
  Reg_Metodo_Tasa_Basica.Libera();
  Reg_MET_PMARGEN.Libera();
}
