#include "Formulas_Valorizacion.h"

#include "Consulta.h"
#include "Lectura_Filas.h"

TReg_Formulas Reg_Formulas;
TReg_Metodo_Sin_Tasa_Referencia Reg_Metodo_Sin_Tasa_Referencia;
TReg_Metodo_Tasa_Basica Reg_Metodo_Tasa_Basica;
TReg_MET_PMARGEN Reg_MET_PMARGEN;
TReg_Met_PRangoCupon Reg_Met_PRangoCupon;

namespace {

// Text of a column, "N" when it is NULL.
QString Texto_O_N(const TLectura_Filas& l, int f, int c) { return l.Nulo(f, c) ? QStringLiteral("N") : l.Texto(f, c); }

}  // namespace

// ---- PAR and TIR formulas ----

void Carga_Formulas_Mem() {
  static const QString columnas = QStringLiteral(
      "Codigo_Formula, Cod_Utiliza_tasa, Codigo_Tasa, Cod_Utiliza_Precio, Tratamiento, Spread_Operacion, "
      "Spread_Factor, Spread_Variable, Valoriza_Acumulado, Dias_Habiles, Valoriza_Sobre, Aplica_Factor_Correccion, "
      "Mon_Ind_Correccion, Fecha_Desde_Corr, Fecha_Hasta_Corr, Aplica_Devengamiento, Tratam_Devengamiento, "
      "REDONDEA_UM");
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT 'PAR' AS Par_Pte, ") + columnas + QStringLiteral(", AJUSTE_CALCULO_INTERESES"));
  q.SQL.Add(QStringLiteral("  FROM KX_FIN_FORMULA_PAR"));
  q.SQL.Add(QStringLiteral("UNION"));
  q.SQL.Add(QStringLiteral("SELECT 'PTE' AS Par_Pte, ") + columnas +
            QStringLiteral(", ' ' AS AJUSTE_CALCULO_INTERESES"));
  q.SQL.Add(QStringLiteral("  FROM KX_FIN_FORMULA_TIR"));
  q.Open();
  const TLectura_Filas l{q};
  const int c[20] = {l.Campo("Par_Pte"),
                     l.Campo("Codigo_Formula"),
                     l.Campo("Cod_Utiliza_tasa"),
                     l.Campo("Codigo_Tasa"),
                     l.Campo("Cod_Utiliza_Precio"),
                     l.Campo("Tratamiento"),
                     l.Campo("Spread_Operacion"),
                     l.Campo("Spread_Factor"),
                     l.Campo("Spread_Variable"),
                     l.Campo("Valoriza_Acumulado"),
                     l.Campo("Dias_Habiles"),
                     l.Campo("Valoriza_Sobre"),
                     l.Campo("Aplica_Factor_Correccion"),
                     l.Campo("Mon_Ind_Correccion"),
                     l.Campo("Fecha_Desde_Corr"),
                     l.Campo("Fecha_Hasta_Corr"),
                     l.Campo("Aplica_Devengamiento"),
                     l.Campo("Tratam_Devengamiento"),
                     l.Campo("REDONDEA_UM"),
                     l.Campo("AJUSTE_CALCULO_INTERESES")};
  const int n = q.RecordCount();
  TReg_Formulas& r = Reg_Formulas;
  Crea_Columnas(n, r.Par_Pte, r.Codigo_Formula, r.Cod_Utiliza_tasa, r.Codigo_Tasa, r.Cod_Utiliza_Precio, r.Tratamiento,
                r.Spread_Operacion, r.Spread_Factor, r.Spread_Variable, r.Valoriza_Acumulado, r.Dias_Habiles,
                r.Valoriza_Sobre, r.Aplica_Factor_Correccion, r.Mon_Ind_Correccion, r.Fecha_Desde_Corr,
                r.Fecha_Hasta_Corr, r.Aplica_Devengamiento, r.Tratam_Devengamiento, r.Aplica_Redondeo_UM,
                r.Ajuste_Calculo_Intereses);
  for (int i = 0; i < n; ++i) {
    r.Par_Pte[i] = l.Texto(i, c[0]).trimmed();
    r.Codigo_Formula[i] = l.Texto(i, c[1]).trimmed();
    r.Cod_Utiliza_tasa[i] = l.Texto(i, c[2]);
    r.Codigo_Tasa[i] = l.Texto(i, c[3]);
    r.Cod_Utiliza_Precio[i] = l.Texto(i, c[4]);
    r.Tratamiento[i] = l.Texto(i, c[5]);
    r.Spread_Operacion[i] = l.Texto(i, c[6]);
    r.Spread_Factor[i] = l.Numero(i, c[7]);
    r.Spread_Variable[i] = l.Texto(i, c[8]);
    r.Valoriza_Acumulado[i] = l.Texto(i, c[9]);
    r.Dias_Habiles[i] = l.Texto(i, c[10]);
    r.Valoriza_Sobre[i] = l.Texto(i, c[11]);
    r.Aplica_Factor_Correccion[i] = l.Texto(i, c[12]);
    r.Mon_Ind_Correccion[i] = l.Texto(i, c[13]);
    r.Fecha_Desde_Corr[i] = l.Texto(i, c[14]);
    r.Fecha_Hasta_Corr[i] = l.Texto(i, c[15]);
    r.Aplica_Devengamiento[i] = l.Texto(i, c[16]);
    r.Tratam_Devengamiento[i] = l.Texto(i, c[17]);
    r.Aplica_Redondeo_UM[i] = Texto_O_N(l, i, c[18]);
    r.Ajuste_Calculo_Intereses[i] = Texto_O_N(l, i, c[19]);
  }
  r.Indexa(n);
  q.Close();
}

void Parametros_Formula_Mem(const QString& sFormula_PAR, const QString& sFormula_TIR, TRegFormulaPAR& RegFormulaPAR,
                            TRegFormulaTIR& RegFormulaTIR, QString& sTitulo, QString& sMensaje, bool& bEncontrado) {
  bEncontrado = false;
  RegFormulaPAR = {};
  RegFormulaTIR = {};
  if (!Reg_Formulas.Par_Pte.Es_Arreglo()) Carga_Formulas_Mem();
  const TReg_Formulas& r = Reg_Formulas;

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
  const TLectura_Filas l{q};
  const int c0 = l.Campo("Cod_Formula"), c1 = l.Campo("Fecha_Desde"), c2 = l.Campo("Fecha_Hasta"),
            c3 = l.Campo("Metodo_Sin_T_Ref");
  const int n = q.RecordCount();
  TReg_Metodo_Sin_Tasa_Referencia& r = Reg_Metodo_Sin_Tasa_Referencia;
  Crea_Columnas(n, r.Cod_Formula, r.Fecha_Desde, r.Fecha_Hasta, r.Metodo_Sin_T_Ref);
  for (int i = 0; i < n; ++i) {
    r.Cod_Formula[i] = l.Texto(i, c0);
    r.Fecha_Desde[i] = l.Fecha(i, c1);
    r.Fecha_Hasta[i] = l.Fecha(i, c2);
    r.Metodo_Sin_T_Ref[i] = l.Texto(i, c3);
  }
  r.Indexa(n);
  q.Close();
}

QString Metodo_Sin_Tasa_Referencia_Mem(const QString& sCod_Formula, QString& sMetodo, TFecha dFecha) {
  sMetodo.clear();
  if (!Reg_Metodo_Sin_Tasa_Referencia.Cod_Formula.Es_Arreglo()) Carga_Metodo_Sin_Tasa_Ref_Mem();
  const TReg_Metodo_Sin_Tasa_Referencia& r = Reg_Metodo_Sin_Tasa_Referencia;
  for (const int i : r.Por_Formula.Busca(sCod_Formula)) {
    if (r.Fecha_Desde[i] <= dFecha && (r.Fecha_Hasta[i].Es_Nula() || r.Fecha_Hasta[i] >= dFecha)) {
      sMetodo = r.Metodo_Sin_T_Ref[i];
      break;
    }
  }
  return sMetodo;
}

// ---- Basic-rate methods ----

void Carga_Metodo_Tasa_Basica_Mem(TFecha dFecha) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT *"));
  q.SQL.Add(QStringLiteral("  FROM Kx_Fin_Met_TBasica"));
  q.SQL.Add(QStringLiteral(" WHERE Fecha_Desde <= :Fecha"));
  q.SQL.Add(QStringLiteral("   AND (Fecha_Hasta IS NULL OR Fecha_Hasta >= :Fecha)"));
  q.SQL.Add(QStringLiteral(" ORDER BY Cod_Formula"));
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  const TLectura_Filas l{q};
  const int c0 = l.Campo("Cod_Formula"), c1 = l.Campo("METODO"), c2 = l.Campo("Dias_Promedio"),
            c3 = l.Campo("Codigo_Tasa"), c4 = l.Campo("Mon_Nac_Ext");
  const int n = q.RecordCount();
  TReg_Metodo_Tasa_Basica& r = Reg_Metodo_Tasa_Basica;
  Crea_Columnas(n, r.Cod_Formula, r.METODO, r.Dias_Promedio, r.Codigo_Tasa, r.Mon_Nac_Ext);
  for (int i = 0; i < n; ++i) {
    r.Cod_Formula[i] = l.Texto(i, c0);
    r.METODO[i] = l.Texto(i, c1);
    r.Dias_Promedio[i] = l.Numero(i, c2);
    r.Codigo_Tasa[i] = l.Texto(i, c3);
    r.Mon_Nac_Ext[i] = l.Texto(i, c4);
  }
  r.Indexa(n);
  q.Close();
}

QString Metodo_Tasa_Basica_Mem(const QString& sCod_Formula, QString& sMetodo, TFecha dFecha) {
  sMetodo.clear();
  if (!Reg_Metodo_Tasa_Basica.Cod_Formula.Es_Arreglo()) Carga_Metodo_Tasa_Basica_Mem(dFecha);
  const TReg_Metodo_Tasa_Basica& r = Reg_Metodo_Tasa_Basica;
  if (const int i = r.Por_Formula.Busca(sCod_Formula); i >= 0) sMetodo = r.METODO[i];
  return sMetodo;
}

// ---- Margin parameters ----

void Carga_Param_Margen_Mem() {
  // Sized by the rows read, so a row added meanwhile cannot overrun the columns.
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT *   FROM KX_FIN_MET_PMARGEN   ORDER BY Cod_Formula,Fecha_desde DESC"));
  q.Open();
  const TLectura_Filas l{q};
  const int c[26] = {l.Campo("Cod_Formula"),        l.Campo("Fecha_Aplica_1"),     l.Campo("Cod_Valor1"),
                     l.Campo("Tasa_Base_1"),        l.Campo("Interpolacion_1"),    l.Campo("Periodo_Aplica_D_1"),
                     l.Campo("Periodo_Aplica_H_1"), l.Campo("Aplica_Flujo_1"),     l.Campo("Fecha_Aplica_2"),
                     l.Campo("Cod_Valor2"),         l.Campo("Tasa_Base_2"),        l.Campo("Interpolacion_2"),
                     l.Campo("Periodo_Aplica_D_2"), l.Campo("Periodo_Aplica_H_2"), l.Campo("Aplica_Flujo_2"),
                     l.Campo("Operacion"),          l.Campo("Operacion_1"),        l.Campo("Operacion_2"),
                     l.Campo("Redondeo_Truncado"),  l.Campo("Numero_Decimales"),   l.Campo("Constante_1"),
                     l.Campo("Constante_2"),        l.Campo("Tasa_Conversion_1"),  l.Campo("Tasa_Conversion_2"),
                     l.Campo("Fecha_Desde"),        l.Campo("Fecha_Hasta")};
  const int n = q.RecordCount();
  TReg_MET_PMARGEN& r = Reg_MET_PMARGEN;
  Crea_Columnas(n, r.Cod_Formula, r.Fecha_Aplica_1, r.Cod_Valor1, r.Tasa_Base_1, r.Interpolacion_1,
                r.Periodo_Aplica_D_1, r.Periodo_Aplica_H_1, r.Aplica_Flujo_1, r.Fecha_Aplica_2, r.Cod_Valor2,
                r.Tasa_Base_2, r.Interpolacion_2, r.Periodo_Aplica_D_2, r.Periodo_Aplica_H_2, r.Aplica_Flujo_2,
                r.Operacion, r.Operacion_1, r.Operacion_2, r.Redondeo_Truncado, r.Numero_Decimales, r.factor,
                r.Constante_1, r.Constante_2, r.Tasa_Conversion_1, r.Tasa_Conversion_2, r.Fecha_Desde, r.Fecha_Hasta);
  TColumna_Texto* textos[19] = {&r.Cod_Formula,        &r.Fecha_Aplica_1,     &r.Cod_Valor1,         &r.Tasa_Base_1,
                                &r.Interpolacion_1,    &r.Periodo_Aplica_D_1, &r.Periodo_Aplica_H_1, &r.Aplica_Flujo_1,
                                &r.Fecha_Aplica_2,     &r.Cod_Valor2,         &r.Tasa_Base_2,        &r.Interpolacion_2,
                                &r.Periodo_Aplica_D_2, &r.Periodo_Aplica_H_2, &r.Aplica_Flujo_2,     &r.Operacion,
                                &r.Operacion_1,        &r.Operacion_2,        &r.Redondeo_Truncado};
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 19; ++k) (*textos[k])[i] = l.Texto(i, c[k]);
    r.Numero_Decimales[i] = l.Numero(i, c[19]);
    r.Constante_1[i] = l.Numero(i, c[20]);
    r.Constante_2[i] = l.Numero(i, c[21]);
    r.Tasa_Conversion_1[i] = l.Texto(i, c[22]);
    r.Tasa_Conversion_2[i] = l.Texto(i, c[23]);
    r.Fecha_Desde[i] = l.Fecha(i, c[24]);
    r.Fecha_Hasta[i] = l.Fecha(i, c[25]);  // NULL: the zero date, no end
  }
  r.Indexa(n);
  q.Close();
}

void Parametros_Margen_Mem(const QString& sCod_Formula, TRegParamMargen& RegParamMargen, bool& bEncontrado,
                           TFecha dFecha) {
  bEncontrado = false;
  if (!Reg_MET_PMARGEN.Cod_Formula.Es_Arreglo()) Carga_Param_Margen_Mem();
  const TReg_MET_PMARGEN& r = Reg_MET_PMARGEN;
  for (const int i : r.Por_Formula.Busca(sCod_Formula)) {
    if (!(r.Fecha_Desde[i] <= dFecha) || !(r.Fecha_Hasta[i].Es_Nula() || r.Fecha_Hasta[i] >= dFecha)) continue;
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
  const TLectura_Filas l{q};
  const int c0 = l.Campo("Codigo_Formula"), c1 = l.Campo("Fecha_Desde"), c2 = l.Campo("Fecha_Hasta");
  const int n = q.RecordCount();
  TReg_Met_PRangoCupon& r = Reg_Met_PRangoCupon;
  Crea_Columnas(n, r.Cod_Formula, r.Fecha_Desde, r.Fecha_Hasta);
  for (int i = 0; i < n; ++i) {
    r.Cod_Formula[i] = l.Texto(i, c0);
    r.Fecha_Desde[i] = l.Texto(i, c1);
    r.Fecha_Hasta[i] = l.Texto(i, c2);
  }
  r.Indexa(n);
  q.Close();
}

void Rango_Cupones_Mem(const QString& sCod_Formula, TRegParamRangoCupon& RegParamRangoCupon, bool& bEncontrado,
                       TFecha /*dFecha*/) {
  bEncontrado = false;
  if (!Reg_Met_PRangoCupon.Cod_Formula.Es_Arreglo()) Carga_Rango_Cupones_Mem();
  const TReg_Met_PRangoCupon& r = Reg_Met_PRangoCupon;
  const int i = r.Por_Formula.Busca(sCod_Formula);
  if (i < 0) return;
  RegParamRangoCupon.Fecha_Desde = r.Fecha_Desde[i];
  RegParamRangoCupon.Fecha_Hasta = r.Fecha_Hasta[i];
  bEncontrado = true;
}

void Libera_Formulas_Mem() {
  Reg_Formulas.Libera();
  Reg_Metodo_Sin_Tasa_Referencia.Libera();
  Reg_Metodo_Tasa_Basica.Libera();
  Reg_MET_PMARGEN.Libera();
}
