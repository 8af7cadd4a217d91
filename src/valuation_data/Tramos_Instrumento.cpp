/*
 * Finds rates by term and valid rate ranges, from the database or from tables in memory. A band
 * reader turns the time to maturity into the unit of the bands, then takes a band whose two
 * limits, both included, enclose it, and hands back its rate with its type; 0 means no band. The
 * memory readers load their table at first use, for the date of that call, and keep it until
 * Libera_Tasas_Mercado_Mem. The database readers use query objects of the shared data module and
 * close them before returning.
 */
#include <QDate>

#include "Calendario.h"
#include "Carga_Cache.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "Instancia.h"
#include "Tasas_Mercado.h"

// Each table holds one load at a time. Only this one records its load date; the two below keep the
// rows chosen for their load, so a caller that moves to another date must release them first.
TReg_Valores_Tirmra Reg_Valores_Tirmra;
TReg_Valores_Tasas_Instrumento Reg_Valores_Tasas_Instrumento;
TReg_Rango_Tasas Reg_Rango_Tasas;

namespace {

const QString kMul_Origen = QStringLiteral("MUL-ORIGEN");

// The term of a recognition bond from the date to the maturity its code holds: days from 1998
// on, years (2 decimals) before. A code that does not decode gives no term and no rate.
bool Plazo_Bono_Reconocimiento(const QString& sNemotecnico, TFecha dFecha, double& fPlazo) {
  // Set first so that a code that fails to decode leaves 0 in the caller's variable, not an old
  // term.
  fPlazo = 0;
  QString tipo, titulo, mensaje;
  TFecha emision, vencimiento;
  bool ok = false;
  Decodifica_Nemotecnico_BR(sNemotecnico, tipo, emision, vencimiento, titulo, mensaje, ok);
  if (!ok || vencimiento.Es_Nula()) return false;
  double dias = 0, anos = 0, fraccion = 0, meses = 0;
  Calcula_Dias_Base(QStringLiteral("EXACTOS"), QString(), dias, dFecha, vencimiento, anos, fraccion, meses);
  // The term has to be in the unit the bands of that time use: a valuation on 31 December 1997
  // takes fraccion, one on 1 January 1998 takes dias. The valuation date decides, not the issue or
  // the maturity of the bond.
  fPlazo = dFecha >= TFecha::Desde(1998, 1, 1) ? dias : fraccion;
  return true;
}

// The last day of the date's month when the date is that day, else of the previous month.
TFecha Fecha_Tabla_Tirmra(TFecha dFecha) {
  const QDate d = dFecha.A_QDate();
  if (d.day() == d.daysInMonth()) return dFecha.Solo_Fecha();
  // Stepping back by the day number lands on the last day of the previous month: 15 March 2024
  // less 15 days is 29 February 2024, while 31 March 2024 has already returned as itself.
  return TFecha::Desde(d.addDays(-d.day()));
}

// Common body of the two TIR-MRA database readers, which differ only in the query object and the
// code of the table. The table must be dated exactly on the month end that Fecha_Tabla_Tirmra
// gives; no older table is tried.
double Lee_Tirmra(TQuery& q, const QString& sCodigo, const QString& sNemotecnico, QString& sOrigen, QString& sTipo_Tasa,
                  TFecha dFecha) {
  double plazo = 0;
  if (!Plazo_Bono_Reconocimiento(sNemotecnico, dFecha, plazo)) return 0;
  const bool cualquiera = sOrigen == kMul_Origen;
  // The text is rebuilt in each call because the origin condition comes and goes with sOrigen; its
  // parameter is set only when the condition is there.
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT * FROM KX_FIN_VALOR_TRAMO WHERE Codigo = '") + sCodigo +
            QStringLiteral("' AND   Fecha  = :Fecha"));
  if (!cualquiera) q.SQL.Add(QStringLiteral(" AND   Origen = :Origen"));
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(Fecha_Tabla_Tirmra(dFecha));
  if (!cualquiera) q.ParamByName(QStringLiteral("Origen")).AsString(sOrigen);
  q.Open();
  double tasa = 0;
  // An empty result, or a first row without a value, ends as rate 0 with origin and type
  // unchanged.
  if (!q.Eof() && !q.FieldByName(QStringLiteral("Valor")).IsNull()) {
    for (; !q.Eof(); q.Next()) {
      // The first row read that encloses the term wins. With bands 0 to 365 and 365 to 730, a term
      // of 365 fits both, and the one read first gives the rate.
      if (q.FieldByName(QStringLiteral("Dias_desde")).AsFloat() <= plazo &&
          plazo <= q.FieldByName(QStringLiteral("Dias_hasta")).AsFloat()) {
        tasa = q.FieldByName(QStringLiteral("Valor")).AsFloat();
        sTipo_Tasa = q.FieldByName(QStringLiteral("Tipo")).AsString();
        // Tells a caller that asked for any origin which one answered. The variable then no longer
        // holds "MUL-ORIGEN", so it must be set again before another search over all origins.
        sOrigen = q.FieldByName(QStringLiteral("Origen")).AsString();
        break;
      }
    }
  }
  q.Close();
  return tasa;
}

}  // namespace

// ---- TIR-MRA tables ----

double Valor_Tirmra(const QString& sNemotecnico, QString& sOrigen, QString& sTipo_Tasa, TFecha dFecha) {
  return Lee_Tirmra(Instancia(dmComunInversiones).Qry_Valor_Tirmra, QStringLiteral("TIRMRA"), sNemotecnico, sOrigen,
                    sTipo_Tasa, dFecha);
}

// Same search over the bands coded TIRMRA2, with a query object of its own.
double Valor_Tirmra_2(const QString& sNemotecnico, QString& sOrigen, QString& sTipo_Tasa, TFecha dFecha) {
  return Lee_Tirmra(Instancia(dmComunInversiones).Qry_Valor_Tirmra_2, QStringLiteral("TIRMRA2"), sNemotecnico, sOrigen,
                    sTipo_Tasa, dFecha);
}

// The subquery picks the latest date separately for each origin. For a load on 15 March 2024, an
// origin with tables of 31 January and 29 February brings the February one, and an origin that
// stopped in January still brings January's. The database reader, by contrast, accepts only the
// month-end date.
void Carga_Valores_Tirmra_Mem(TFecha dFecha) {
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT a.Dias_Desde      ,a.Dias_Hasta      ,a.Valor      ,a.Origen      ,a.Tipo  FROM "
                     "KX_FIN_VALOR_TRAMO a WHERE "
                     "Fecha in (SELECT MAX(b.Fecha)  FROM KX_FIN_VALOR_TRAMO b WHERE b.Fecha <= :Fecha   AND b.Codigo "
                     "= 'TIRMRA'   AND "
                     "b.Origen = a.Origen) AND a.Codigo = 'TIRMRA'"));
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  // Slot 0 of Fecha_Calculo holds the date of the load.
  TOpciones_Carga<TReg_Valores_Tirmra> o;
  // Columnas gives Fecha_Calculo no database column, so this step sets it. Valor_Tirmra_Mem
  // compares against it and would not recognise its own load without it.
  o.completa = [dFecha](TReg_Valores_Tirmra& r, int) { r.Fecha_Calculo[0] = dFecha; };
  Carga_Cache(Reg_Valores_Tirmra, q, o);
  q.Close();
}

double Valor_Tirmra_Mem(const QString& sNemotecnico, QString& sOrigen, QString& sTipo_Tasa, TFecha dFecha) {
  if (!Reg_Valores_Tirmra.Fecha_Calculo.Es_Arreglo()) Carga_Valores_Tirmra_Mem(dFecha);
  const TReg_Valores_Tirmra& r = Reg_Valores_Tirmra;
  // A second date does not trigger a reload: the table stays with the date of its load and other
  // dates get 0 until it is released.
  if (r.Fecha_Calculo[0] != dFecha) return 0;
  double plazo = 0;
  if (!Plazo_Bono_Reconocimiento(sNemotecnico, dFecha, plazo)) return 0;
  const bool cualquiera = sOrigen == kMul_Origen;
  // Few bands per origin: the table is scanned.
  for (int i = 0; i < r.Dias_Desde.Alto(); ++i) {
    // The scan stops at the first row, in load order, that passes both the term and the origin
    // test.
    if (!(r.Dias_Desde[i] <= plazo && plazo <= r.Dias_Hasta[i])) continue;
    if (!cualquiera && r.Origen[i] != sOrigen) continue;
    sTipo_Tasa = r.Tipo[i];
    if (cualquiera) sOrigen = r.Origen[i];
    return r.Valor[i];
  }
  return 0;
}

// ---- Instrument term structures ----

double Valor_Tramo_Instrumento(const QString& sInstrumento, const QString& sOrigen, QString& sTipo_Tasa, TFecha dFecha,
                               TFecha dVencimiento) {
  // A blank code names no structure (the key column holds none; on Oracle a blank bound is NULL).
  if (sInstrumento.trimmed().isEmpty()) return 0;
  TdmComunInversiones& m = Instancia(dmComunInversiones);
  TQuery& e = m.Qry_Estructura_Instrumento;
  // The text is written once and stays in the data module's query; later calls change only the
  // parameters.
  if (e.SQL.Vacio()) {
    e.SQL.Add(QStringLiteral("SELECT a.Unidad_Medida, a.Fecha"));
    e.SQL.Add(QStringLiteral("  FROM KX_FIN_FECHA_TRAMO a"));
    // The join lets a structure through only if it has bands. The latest date is chosen from
    // KX_FIN_FECHA_TRAMO alone, so a latest structure without bands gives no row and the result is
    // 0, with no fall back to an older one.
    e.SQL.Add(
        QStringLiteral("  JOIN KX_FIN_VALOR_TRAMO c ON c.Codigo = a.Codigo AND c.Fecha = a.Fecha AND c.Origen = "
                       "a.Origen"));
    e.SQL.Add(QStringLiteral(" WHERE a.Codigo = :Codigo"));
    e.SQL.Add(QStringLiteral("   AND a.Origen = :Origen"));
    e.SQL.Add(QStringLiteral("   AND a.Fecha = (SELECT MAX(b.Fecha) FROM KX_FIN_FECHA_TRAMO b"));
    e.SQL.Add(
        QStringLiteral("                   WHERE b.Codigo = :Codigo AND b.Origen = :Origen AND b.Fecha <= :Fecha)"));
  }
  e.ParamByName(QStringLiteral("Codigo")).AsString(sInstrumento);
  // The origin is compared as it comes: "MUL-ORIGEN" has no special meaning in this reader, unlike
  // in the memory one.
  e.ParamByName(QStringLiteral("Origen")).AsString(sOrigen);
  e.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  e.Open();
  if (e.Eof()) {
    e.Close();
    return 0;
  }
  // One row is enough, as the join repeats the same unit and date for each band. Both are copied
  // before the query closes, and the date later selects the bands of this same structure.
  const QString unidad = e.FieldByName(QStringLiteral("Unidad_Medida")).AsString();
  const TFecha estructura = e.FieldByName(QStringLiteral("Fecha")).AsDateTime();
  e.Close();

  double dias = 0, anos = 0, fraccion = 0, meses = 0;
  Calcula_Dias_Base(QStringLiteral("EXACTOS"), QString(), dias, dFecha, dVencimiento, anos, fraccion, meses);
  double plazo = 0;
  // The limits of the bands are in the structure's unit, so the term is converted to it: 730 days
  // become 2 for "ANO". A unit other than these three leaves 0, which still fits a band that
  // starts at 0.
  if (unidad == QLatin1String("DIA"))
    plazo = std::round(dias);
  else if (unidad == QLatin1String("MES"))
    plazo = Meses_Fraccion(dFecha, dVencimiento);
  else if (unidad == QLatin1String("ANO"))
    plazo = dias / 365;

  TQuery& t = m.Qry_Tramos_Instrumento;
  if (t.SQL.Vacio()) {
    t.SQL.Add(QStringLiteral("SELECT Dias_desde, Dias_hasta, Valor, Tipo"));
    t.SQL.Add(QStringLiteral("  FROM KX_FIN_VALOR_TRAMO"));
    t.SQL.Add(QStringLiteral(" WHERE Codigo = :Codigo AND Origen = :Origen AND Fecha = :Fecha"));
  }
  t.ParamByName(QStringLiteral("Codigo")).AsString(sInstrumento);
  t.ParamByName(QStringLiteral("Origen")).AsString(sOrigen);
  t.ParamByName(QStringLiteral("Fecha")).AsDateTime(estructura);
  t.Open();
  double tasa = 0;
  // There is no break, so a later matching row replaces an earlier one: for a term of 30 with
  // bands 0 to 30 and 30 to 60 read in that order, the second gives the rate. With no match the
  // type stays as the caller had it.
  for (; !t.Eof(); t.Next()) {
    if (t.FieldByName(QStringLiteral("Dias_desde")).AsFloat() <= plazo &&
        plazo <= t.FieldByName(QStringLiteral("Dias_hasta")).AsFloat()) {
      tasa = t.FieldByName(QStringLiteral("Valor")).AsFloat();
      sTipo_Tasa = t.FieldByName(QStringLiteral("Tipo")).AsString();
    }
  }
  t.Close();
  return tasa;
}

void Carga_Valores_Tasas_Instrumento_Mem(TFecha dFecha) {
  double cantidad = 0;
  QString unidad, antes_despues;
  bool hay = false;
  Proyeccion_Precios_Mem(QStringLiteral("VALORIZA"), cantidad, unidad, antes_despues, hay);
  TFecha inicio = dFecha;
  // Without a projection the window is the date alone. With "A" it opens earlier: 5 days before 15
  // March makes it 10 to 15 March.
  if (hay) inicio = antes_despues == QLatin1String("A") ? Resta_Dias(dFecha, cantidad) : Suma_Dias(dFecha, cantidad);
  TQuery q;
  // The subquery yields a single date for all instruments, the latest in the window on which some
  // instrument has bands. If one has its structure on 12 March and another on 14 March, only rows
  // of the 14th are loaded. The final order puts the bands of a code and unit by rising
  // Dias_Desde.
  for (const char* l :
       {" SELECT a.Unidad_Medida ", "       ,c.Codigo        ", "       ,c.Dias_Desde    ", "       ,c.Dias_hasta    ",
        "       ,c.Valor         ", "       ,a.Origen        ", "       ,c.Tipo          ",
        "   FROM  KX_FIN_FECHA_TRAMO a ", "        ,KX_FIN_VALOR_TRAMO c ",
        "  WHERE a.Codigo IN (SELECT d.Cod_instrumento FROM KX_FIN_INSTRUM d) ", "    AND c.Codigo = a.Codigo ",
        "    AND c.Fecha  = a.Fecha  ", "    AND c.Origen = a.Origen ",
        "    AND a.fecha  In (SELECT MAX(a.fecha)     FROM KX_FIN_FECHA_TRAMO a        ,KX_FIN_INSTRUM     b        "
        ",KX_FIN_VALOR_TRAMO c   WHERE a.Codigo = b.Cod_Instrumento     AND a.Codigo = c.Codigo     AND a.Fecha  = "
        "c.Fecha     AND a.Fecha between :Fecha_inicial and :Fecha )",
        "    ORDER BY a.Unidad_Medida, c.Codigo, c.Dias_Desde "})
    q.SQL.Add(QString::fromLatin1(l));
  q.ParamByName(QStringLiteral("Fecha_inicial")).AsDateTime(inicio);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  Carga_Cache(Reg_Valores_Tasas_Instrumento, q);
  q.Close();
}

double Valor_Tramo_Instrumento_Mem(const QString& sInstrumento, QString& sTipo_Tasa, QString& sOrigen, TFecha dFecha,
                                   TFecha dVencimiento) {
  // After the first load the rows are not checked against dFecha, which from then on serves only
  // to compute the term.
  if (!Reg_Valores_Tasas_Instrumento.Instrumento.Es_Arreglo()) Carga_Valores_Tasas_Instrumento_Mem(dFecha);
  double dias = 0, anos = 0, fraccion = 0, meses = 0;
  Calcula_Dias_Base(QStringLiteral("EXACTOS"), QString(), dias, dFecha, dVencimiento, anos, fraccion, meses);
  // Cleared before the search, so a result of 0 comes with an empty type; the database reader
  // leaves the type alone.
  sTipo_Tasa.clear();
  const TReg_Valores_Tasas_Instrumento& r = Reg_Valores_Tasas_Instrumento;
  const bool cualquiera = sOrigen == kMul_Origen;
  const std::vector<int>& filas = r.Por_Instrumento.Busca(sInstrumento);
  if (filas.empty()) return 0;
  // Computed once, outside the loop, since the rows of one instrument may differ in unit.
  const double meses_fraccion = Meses_Fraccion(dFecha, dVencimiento);
  for (const int i : filas) {
    // The term is chosen row by row. Years come from fraccion and days are not rounded, while the
    // database reader uses days over 365 and rounded days, so a term close to a limit may fall in
    // different bands.
    double plazo = 0;
    if (r.Unidad[i] == QLatin1String("ANO"))
      plazo = fraccion;
    else if (r.Unidad[i] == QLatin1String("MES"))
      plazo = meses_fraccion;
    else if (r.Unidad[i] == QLatin1String("DIA"))
      plazo = dias;
    if (!(r.Dias_Desde[i] <= plazo && plazo <= r.Dias_Hasta[i])) continue;
    if (!cualquiera && r.Origen[i] != sOrigen) continue;
    sTipo_Tasa = r.Tipo[i];
    if (cualquiera) sOrigen = r.Origen[i];
    return r.Valor[i];
  }
  return 0;
}

// ---- Rate ranges ----

void Obtener_Rango_Tasa(const QString& sInstrumento, const QString& sNemotecnico, double& fValor_Inicial, TFecha dFecha,
                        double& fValor_Final) {
  // The steps run from the most specific range to the most general, and their order is the
  // precedence. Both ends of the validity are included, and a range without Fecha_Hasta has no
  // end.
  TdmComunInversiones& m = Instancia(dmComunInversiones);
  struct TPaso {
    TQuery* q;
    const char* texto;
    bool instrumento, nemotecnico;
  } pasos[] = {
      {&m.Qry_Rango_Tasa_Par,
       "SELECT Valor_Inicial, Valor_Final FROM KX_FIN_RANGO_TASA WHERE Instrumento = :Instrumento   AND Nemotecnico = "
       ":Nemotecnico   AND Fecha_Desde  <= :Fecha   AND (Fecha_Hasta >= :Fecha OR Fecha_Hasta IS NULL)",
       true, true},
      {&m.Qry_Rango_Tasa_Nemotecnico,
       "SELECT Valor_Inicial, Valor_Final FROM KX_FIN_RANGO_TASA WHERE Nemotecnico = :Nemotecnico   AND (Instrumento "
       "IS NULL OR Instrumento = ' ')   AND Fecha_Desde  <= :Fecha   AND (Fecha_Hasta >= :Fecha OR Fecha_Hasta IS "
       "NULL)",
       false, true},
      {&m.Qry_Rango_Tasa_Instrumento,
       " SELECT Valor_Inicial, Valor_Final FROM KX_FIN_RANGO_TASA WHERE Instrumento = :Instrumento   AND (Nemotecnico "
       "IS NULL OR Nemotecnico = ' ')   AND Fecha_Desde  <= :Fecha   AND (Fecha_Hasta >= :Fecha OR Fecha_Hasta IS "
       "NULL)",
       true, false},
  };
  for (const TPaso& p : pasos) {
    TQuery& q = *p.q;
    if (q.SQL.Vacio()) q.SQL.Add(QString::fromLatin1(p.texto));
    // Each statement names only some of the parameters, and the flags of the step say which ones
    // to set.
    if (p.instrumento) q.ParamByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
    if (p.nemotecnico) q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
    q.Open();
    // A row whose Valor_Inicial is null counts as no range, and the search goes on to the next
    // step.
    const bool hay = !q.Eof() && !q.FieldByName(QStringLiteral("Valor_Inicial")).IsNull();
    if (hay) {
      fValor_Inicial = q.FieldByName(QStringLiteral("Valor_Inicial")).AsFloat();
      fValor_Final = q.FieldByName(QStringLiteral("Valor_Final")).AsFloat();
    }
    q.Close();
    if (hay) return;
  }
}

// Only ranges in force on dFecha are loaded, which is why the memory reader has no date test of
// its own.
void Carga_Rango_Tasas_Mem(TFecha dFecha) {
  TQuery q;
  q.SQL.Add(QStringLiteral(
      "SELECT Instrumento      ,Nemotecnico      ,Valor_Inicial      ,Valor_Final FROM KX_FIN_RANGO_TASA WHERE "
      "Fecha_Desde  <= :Fecha   AND (Fecha_Hasta >= :Fecha OR Fecha_Hasta IS NULL)"));
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  Carga_Cache(Reg_Rango_Tasas, q);
  q.Close();
}

void Obtener_Rango_Tasa_Mem(const QString& sInstrumento, const QString& sNemotecnico, double& fValor_Inicial,
                            TFecha dFecha, double& fValor_Final) {
  if (!Reg_Rango_Tasas.Instrumento.Es_Arreglo()) Carga_Rango_Tasas_Mem(dFecha);
  const TReg_Rango_Tasas& r = Reg_Rango_Tasas;
  const QString vacio;
  // Empty is the empty text: a stored single blank does not count as empty here.
  int i = r.Por_Instrumento_Nemotecnico.Busca(sInstrumento, sNemotecnico);
  // A negative index means no row. The order matches the database steps: the code alone is tried
  // before the instrument alone.
  if (i < 0) i = r.Por_Instrumento_Nemotecnico.Busca(vacio, sNemotecnico);
  if (i < 0) i = r.Por_Instrumento_Nemotecnico.Busca(sInstrumento, vacio);
  if (i < 0) return;
  fValor_Inicial = r.Valor_Inicial[i];
  fValor_Final = r.Valor_Final[i];
}

// Needed before working with another date, because the memory readers load only when their table
// is not there.
void Libera_Tasas_Mercado_Mem() {
  Reg_Tasas_Mercado.Libera();
  Reg_Valores_Tirmra.Libera();
  Reg_Valores_Tasas_Instrumento.Libera();
  Reg_Rango_Tasas.Libera();
}
