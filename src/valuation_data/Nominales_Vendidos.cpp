/*
 * Works out how much of a purchase item's nominal has been used up by later sales and pledges,
 * either by one query per item or from two global caches. A cached lookup loads its cache if that
 * has not been done, halves to the related folio, walks the rows of that folio and adds up those
 * whose transaction, item and dates fit. The loaders sort by related folio after reading, and the
 * halving depends on that order. The SQL conditions shared by the queries are built as text by
 * small helpers that take a table alias.
 */
#include "Nominales_Vendidos.h"

#include <QStringList>
#include <cmath>
#include <utility>

#include "Carga_Cache.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Error_Base_Datos.h"
#include "Formato_Numero.h"
#include "Redondeo.h"
#include "Valores.h"

TReg_Nominales_Vendidos Reg_Nominales_Vendidos;
TReg_Nominales_Pactados Reg_Nominales_Pactados;

namespace {

// Both arguments are pasted into the SQL text, so they must be fixed literals, as in the calls
// here. The alias has to name a table with a Transaccion column and must not be "i", which the
// subquery uses itself.
QString Implica(const QString& sAlias, const char* sImplicancia) {
  return QStringLiteral("EXISTS (SELECT 1 FROM KX_SYS_TRAN_IMPLIC i WHERE i.Codigo_Transaccion = ") + sAlias +
         QStringLiteral(".Transaccion AND i.Implicancia = '") + QLatin1String(sImplicancia) + QStringLiteral("')");
}

// A transaction with no rows at all in KX_SYS_TRAN_IMPLIC passes this test.
QString No_Implica(const QString& sAlias, const char* sImplicancia) {
  return QStringLiteral("NOT ") + Implica(sAlias, sImplicancia);
}

// The register keeps folios as text: the numeric folio is compared in that form.
QString No_Anulado(const QString& sAlias) {
  return QStringLiteral("NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION c WHERE c.Empresa = ") + sAlias +
         QStringLiteral(".Empresa AND c.Transaccion = ") + sAlias + QStringLiteral(".Transaccion AND c.Folio = ") +
         Dialecto().Folio_Texto(sAlias + QStringLiteral(".Folio_Interno")) + QStringLiteral(")");
}

// Pledges ended early on or before the date by a termination that is not annulled.
QString Sin_Prepago(const QString& sAlias) {
  // The condition reuses :Fecha, so the query around it must bind that parameter. An annulled
  // termination does not count, and its pledge stays in the result.
  return QStringLiteral("NOT EXISTS (SELECT 1 FROM KX_TRA_OMD_PREPAGO_PACTO p WHERE p.Folio_Interno_Rel = ") + sAlias +
         QStringLiteral(".Folio_Interno AND p.Transaccion_Rel = ") + sAlias +
         QStringLiteral(".Transaccion AND p.Empresa_Rel = ") + sAlias +
         QStringLiteral(".Empresa AND p.Fecha_Prepago <= :Fecha AND ") + No_Anulado(QStringLiteral("p")) +
         QStringLiteral(")");
}

// Blank text, or text that is not a number, gives 0: the lookup then searches for folio 0 instead
// of failing.
double Folio_Numero(const QString& sFolio) {
  double f = 0;
  if (sFolio.trimmed().isEmpty() || !Texto_A_Float(sFolio.trimmed(), f)) return 0;
  return f;
}

// A check that itself fails counts as "does not exist", and its title and message are dropped.
bool Tabla_Existe(const QString& sTabla) {
  QString titulo, mensaje;
  bool existe = false, ok = false;
  Existe_Tabla(sDriver, sTabla, titulo, mensaje, existe, ok);
  return ok && existe;
}

// Tests by really reading the table, so one that exists but cannot be read also gives false. Only
// database errors are caught; other exceptions pass through.
bool Tabla_Legible(const QString& sTabla) {
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT COUNT(*) AS N FROM ") + sTabla);
    q.Open();
    q.Close();
    return true;
  } catch (const EErrorBaseDatos&) {
    return false;
  }
}

// The rows of one folio in a cache sorted by folio: the first row by halving over [0, alto],
// then every row of the folio that cuenta is given.
template <typename Cuenta>
void Recorre_Folio(const TColumna_Numero& folios, int alto, double fFolio, const Cuenta& cuenta) {
  // With folios 5, 7, 7, 7, 9 and folio 7, the first middle is row 2, a hit; the step back reaches
  // row 1 and the walk covers rows 1 to 3. An alto below 0 skips the search.
  int bajo = 0, medio = -1;
  while (bajo <= alto) {
    const int m = (bajo + alto) / 2;
    if (folios[m] == fFolio) {
      medio = m;
      break;
    }
    if (fFolio > folios[m])
      bajo = m + 1;
    else
      alto = m - 1;
  }
  if (medio < 0) return;
  while (medio > 0 && folios[medio - 1] == fFolio) --medio;
  // The walk is bounded by the column's own end and not by alto, which the halving has changed by
  // now.
  const int fin = folios.Alto();
  for (int i = medio; i <= fin && folios[i] == fFolio; ++i) cuenta(i);
}

// Quicksort in place. The columns move only through intercambia, which must swap the folio column
// too, because the scans read it live. Rows with equal folios may change their order. Folios 7, 3,
// 5: the pivot 3 gives 3, 7, 5, then the loop goes on with rows 1 and 2, where the pivot 7 gives
// 3, 5, 7.
template <typename Intercambia>
void Ordena_Por_Folio(const TColumna_Numero& folios, int lo, int hi, const Intercambia& intercambia) {
  while (lo < hi) {
    // The pivot is copied because its row may move during the swaps. It is cut to a whole number,
    // so the folios must be whole: the two scans have no bounds test and stop on a value equal to
    // the pivot or already swapped.
    const qint64 pivote = static_cast<qint64>(folios[(lo + hi) / 2]);
    int i = lo, j = hi;
    while (i <= j) {
      while (folios[i] < pivote) ++i;
      while (folios[j] > pivote) --j;
      // Equal indexes go through as well; otherwise i and j would stay on the same row and the
      // loop would not end.
      if (i <= j) {
        intercambia(i, j);
        ++i;
        --j;
      }
    }
    // Only the left part recurses; the right part is taken by the next turn of the loop, which
    // saves stack.
    if (lo < j) Ordena_Por_Folio(folios, lo, j, intercambia);
    lo = i;
  }
}

// Swaps one row across all the columns given. A loaded column left out of the call would stay in
// place and end up beside another row's values.
template <typename... C>
void Intercambia_Filas(int i, int j, C&... c) {
  (std::swap(c[i], c[j]), ...);
}

}  // namespace

// The sum keeps its sign, and MARGEN, DERIVADO and type R lines are not excluded, unlike in the
// cached form, so the two can differ for the same item.
void Nominal_Vendido(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio, TFecha dFecha,
                     double fItem, double& fNominal) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT SUM(d.Valor_Nominal) AS Nominal"));
  q.SQL.Add(QStringLiteral("  FROM KX_TRA_OMD_DET_RF d JOIN KX_TRA_OMD o"));
  q.SQL.Add(QStringLiteral("    ON o.Folio_Interno = d.Folio_Interno AND o.Transaccion = d.Transaccion"));
  q.SQL.Add(QStringLiteral("   AND o.Empresa = d.Empresa"));
  // The _Rel columns point to the purchase item; the plain ones identify the sale itself and serve
  // the join to its header, which holds the operation date.
  q.SQL.Add(QStringLiteral(" WHERE d.Folio_Interno_Rel = :Folio AND d.Transaccion_Rel = :Transaccion"));
  q.SQL.Add(QStringLiteral("   AND d.Item_Omd_Rel = :Item AND d.Empresa_Rel = :Empresa"));
  q.SQL.Add(QStringLiteral("   AND ") + Implica(QStringLiteral("d"), "VENTA"));
  q.SQL.Add(QStringLiteral("   AND ") + No_Implica(QStringLiteral("d"), "PACTO"));
  q.SQL.Add(QStringLiteral("   AND ") + No_Anulado(QStringLiteral("d")));
  q.SQL.Add(QStringLiteral("   AND o.Fecha_Operacion <= :Fecha"));
  q.ParamByName(QStringLiteral("Folio")).AsFloat(Folio_Numero(sFolio));
  q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  q.ParamByName(QStringLiteral("Item")).AsFloat(fItem);
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  fNominal = q.Eof() ? 0 : Redondea(10, q.FieldByName(QStringLiteral("Nominal")).AsFloat());
  q.Close();
}

void Carga_Nominales_Vendidos_Mem(const QString& sEmpresa, TFecha dFecha) {
  TReg_Nominales_Vendidos& r = Reg_Nominales_Vendidos;
  TQuery q;
  // The names selected must match those listed in TReg_Nominales_Vendidos::Columnas().
  q.SQL.Add(QStringLiteral("SELECT d.Valor_Nominal, d.Folio_Interno_Rel, d.Transaccion_Rel, d.Item_Omd_Rel,"));
  q.SQL.Add(QStringLiteral("       o.Fecha_Operacion, o.Fecha_De_Pago"));
  q.SQL.Add(QStringLiteral("  FROM KX_TRA_OMD_DET_RF d JOIN KX_TRA_OMD o"));
  q.SQL.Add(QStringLiteral("    ON o.Folio_Interno = d.Folio_Interno AND o.Transaccion = d.Transaccion"));
  q.SQL.Add(QStringLiteral("   AND o.Empresa = d.Empresa"));
  // COALESCE keeps lines without an instrument type: NULL <> 'R' is not true in SQL, so they would
  // be lost.
  q.SQL.Add(QStringLiteral(" WHERE d.Empresa = :Empresa AND COALESCE(d.Tipo_Instrum, ' ') <> 'R'"));
  q.SQL.Add(QStringLiteral("   AND o.Fecha_Operacion <= :Fecha"));
  q.SQL.Add(QStringLiteral("   AND ") + Implica(QStringLiteral("d"), "VENTA"));
  q.SQL.Add(QStringLiteral("   AND ") + No_Implica(QStringLiteral("d"), "PACTO"));
  q.SQL.Add(QStringLiteral("   AND ") + No_Implica(QStringLiteral("d"), "MARGEN"));
  q.SQL.Add(QStringLiteral("   AND ") + No_Implica(QStringLiteral("d"), "DERIVADO"));
  q.SQL.Add(QStringLiteral("   AND ") + No_Anulado(QStringLiteral("d")));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  // Sized by the rows read (no spare element): rows added after a count could not overflow.
  TOpciones_Carga<TReg_Nominales_Vendidos> o;
  o.repuesto = -1;
  const int n = Carga_Cache(r, q, o);
  q.Close();
  // The query has no ORDER BY, so the rows must be sorted here before any lookup halves over them.
  if (n > 0) Ordena_Nominales_Vendidos_Mem(0, n - 1);
}

// Joins up to three sources: sales under a pact, derivatives tied to a purchase, and guarantees of
// forwards. UNION ALL is needed because two identical lines are two pledges and both must count.
void Carga_Nominales_Pactados_Mem(const QString& sEmpresa, TFecha dFecha) {
  TReg_Nominales_Pactados& r = Reg_Nominales_Pactados;
  // Without the early-termination table the condition on it is left out, since naming a missing
  // table would make the whole query fail.
  const bool prepagos = Tabla_Existe(QStringLiteral("KX_TRA_OMD_PREPAGO_PACTO"));
  const bool forwards = Tabla_Legible(QStringLiteral("KX_TRA_FWD"));
  const QString base = QStringLiteral(
      "  FROM KX_TRA_OMD_DET_RF d JOIN KX_TRA_OMD o ON o.Folio_Interno = d.Folio_Interno"
      " AND o.Transaccion = d.Transaccion AND o.Empresa = d.Empresa"
      " WHERE d.Empresa = :Empresa AND COALESCE(d.Tipo_Instrum, ' ') <> 'R' AND o.Fecha_Operacion <= :Fecha");
  const QString d = QStringLiteral("d");
  QStringList partes;
  partes << QStringLiteral(
                "SELECT d.Cartera, d.Valor_Nominal, d.Folio_Interno_Rel, d.Transaccion_Rel, d.Item_Omd_Rel,"
                " o.Fecha_Operacion, o.Fecha_Vcto_Pacto, d.Valor_Pactado_UM, d.Valor_Pactado_MC,"
                " d.Transaccion, d.Folio_Interno, d.Item_Omd") +
                base + QStringLiteral(" AND ") + Implica(d, "PACTO") + QStringLiteral(" AND ") + Implica(d, "VENTA") +
                QStringLiteral(" AND ") + No_Anulado(d) +
                (prepagos ? QStringLiteral(" AND ") + Sin_Prepago(d) : QString());
  // A union matches columns by position and takes their names from the first part, so the invested
  // values here land in Valor_Pactado_UM and Valor_Pactado_MC. All parts must keep the same number
  // and order of columns.
  partes << QStringLiteral(
                "SELECT d.Cartera, d.Valor_Nominal, d.Folio_Interno_Rel, d.Transaccion_Rel, d.Item_Omd_Rel,"
                " o.Fecha_Operacion, o.Fecha_Vcto_Pacto, d.Valor_Invertido_UM, d.Valor_Invertido_MC,"
                " d.Transaccion, d.Folio_Interno, d.Item_Omd") +
                base + QStringLiteral(" AND d.Item_Omd = 1 AND ") + Implica(d, "DERIVADO") + QStringLiteral(" AND ") +
                No_Anulado(d) + QStringLiteral(" AND d.Folio_Interno_Rel IS NOT NULL AND d.Folio_Interno_Rel <> ' '") +
                (prepagos ? QStringLiteral(" AND ") + Sin_Prepago(d) : QString());
  // The assigned amount fills both value columns. This part has its own conditions: it does not
  // use base or the early-termination test.
  if (forwards)
    partes << QStringLiteral(
                  "SELECT f.Cartera, g.Valor_Nominal, g.Folio_Interno_Rel, g.Transaccion_Rel, g.Item_Omd_Rel,"
                  " f.Fecha_Operacion, f.Fecha_Vcto AS Fecha_Vcto_Pacto, g.Monto_Asignado, g.Monto_Asignado,"
                  " g.Transaccion, g.Folio_Interno, g.Item_Omd"
                  "  FROM KX_TRA_FWD_DET_GARANTIA g JOIN KX_TRA_FWD f ON f.Folio_Interno = g.Folio_Interno"
                  " AND f.Transaccion = g.Transaccion AND f.Empresa = g.Empresa"
                  " WHERE g.Empresa = :Empresa AND COALESCE(g.Tipo_Inversion, ' ') <> 'RV'"
                  " AND f.Fecha_Operacion <= :Fecha AND ") +
                  Implica(QStringLiteral("g"), "VENTA") + QStringLiteral(" AND ") + No_Anulado(QStringLiteral("g"));
  TQuery q;
  q.SQL.Add(partes.join(QStringLiteral(" UNION ALL ")));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  // The related operation only for the kinds that name one.
  TOpciones_Carga<TReg_Nominales_Pactados> o;
  // Columnas() gives the related columns no name, so they are filled here from the same result,
  // row by row. This needs q still open, which is why q.Close() comes after the load. Rows of
  // other transactions get no related folio here.
  o.completa = [&q](TReg_Nominales_Pactados& r, int n) {
    const TLectura_Filas l{q, "KX_TRA_OMD_DET_RF"};
    const int c0 = l.Campo("Folio_Interno_Rel"), c1 = l.Campo("Transaccion_Rel"), c2 = l.Campo("Item_Omd_Rel");
    for (int i = 0; i < n; ++i) {
      const QString t = r.Transaccion[i].trimmed();
      if (t == QLatin1String("VRCNC") || t == QLatin1String("FWDV") || t == QLatin1String("S")) {
        r.Folio_Interno_Rel[i] = l.Numero(i, c0);
        r.Transaccion_Rel[i] = l.Texto(i, c1);
        r.Item_Omd_Rel[i] = l.Numero(i, c2);
      }
    }
  };
  const int n = Carga_Cache(r, q, o);
  q.Close();
  // Must follow the load, because the sort key is filled by completa. Stopping at n - 1 leaves the
  // empty element last.
  if (n > 0) Ordena_Nominales_Pactados_Mem(0, n - 1);
}

void Ordena_Nominales_Vendidos_Mem(int lo, int hi) {
  TReg_Nominales_Vendidos& r = Reg_Nominales_Vendidos;
  Ordena_Por_Folio(r.Folio_Interno_Rel, lo, hi, [&r](int i, int j) {
    Intercambia_Filas(i, j, r.Valor_Nominal, r.Folio_Interno_Rel, r.Transaccion_Rel, r.Item_Omd_Rel, r.Fecha_Operacion,
                      r.Fecha_De_Pago);
  });
}

void Ordena_Nominales_Pactados_Mem(int lo, int hi) {
  TReg_Nominales_Pactados& r = Reg_Nominales_Pactados;
  Ordena_Por_Folio(r.Folio_Interno_Rel, lo, hi, [&r](int i, int j) {
    // These are the twelve columns the query fills. Those marked Aparte in Columnas() are not
    // selected and so not swapped; one that is loaded in future must be added here.
    Intercambia_Filas(i, j, r.Cartera, r.Valor_Nominal, r.Folio_Interno_Rel, r.Transaccion_Rel, r.Item_Omd_Rel,
                      r.Fecha_Operacion, r.Fecha_Vcto_Pacto, r.Valor_Pactado_UM, r.Valor_Pactado_MC, r.Transaccion,
                      r.Folio_Interno, r.Item_Omd);
  });
}

namespace {

// The caller's condiciones decides, from the two dates of a row, which sums it enters; one row may
// enter several.
template <typename Condiciones>
void Suma_Vendidos(const QString& sEmpresa, const QString& sTransaccion_Rel, const QString& sFolio_Rel, TFecha dFecha1,
                   double fItem_Rel, double& fSuma1, double& fSuma2, double& fSuma3, const Condiciones& condiciones) {
  TReg_Nominales_Vendidos& r = Reg_Nominales_Vendidos;
  // A load reads sales only up to dFecha1, so the sums for later dates cover no more than those
  // sales.
  if (!r.Transaccion_Rel.Es_Arreglo()) Carga_Nominales_Vendidos_Mem(sEmpresa, dFecha1);
  fSuma1 = fSuma2 = fSuma3 = 0;
  Recorre_Folio(r.Folio_Interno_Rel, r.Folio_Interno_Rel.Alto(), Folio_Numero(sFolio_Rel), [&](int i) {
    if (r.Transaccion_Rel[i] != sTransaccion_Rel || r.Item_Omd_Rel[i] != fItem_Rel) return;
    bool s1 = false, s2 = false, s3 = false;
    condiciones(r.Fecha_Operacion[i], r.Fecha_De_Pago[i], s1, s2, s3);
    if (s1) fSuma1 += r.Valor_Nominal[i];
    if (s2) fSuma2 += r.Valor_Nominal[i];
    if (s3) fSuma3 += r.Valor_Nominal[i];
  });
  // The sign is dropped from the total and not from each row, so opposite amounts offset: -100 and
  // 40 give 60.
  fSuma1 = std::fabs(fSuma1);
  fSuma2 = std::fabs(fSuma2);
  fSuma3 = std::fabs(fSuma3);
}

}  // namespace

void Nominal_Vendido_Mem(const QString& sEmpresa, const QString& sTransaccion_Rel, const QString& sFolio_Rel,
                         TFecha dFecha1, TFecha dFecha2, TFecha dFecha3, double fItem_Rel, double& fSuma1,
                         double& fSuma2, double& fSuma3) {
  Suma_Vendidos(sEmpresa, sTransaccion_Rel, sFolio_Rel, dFecha1, fItem_Rel, fSuma1, fSuma2, fSuma3,
                [&](TFecha operacion, TFecha pago, bool& s1, bool& s2, bool& s3) {
                  s1 = operacion <= dFecha1;
                  s2 = operacion <= dFecha2;
                  // A sale made on the 10th and paid on the 12th counts here for date 3 from the
                  // 10th to the 12th, and no longer on the 13th.
                  s3 = pago >= dFecha3 && operacion <= dFecha3;
                });
}

void Nominal_Vendido_Cant_Mem(const QString& sEmpresa, const QString& sTransaccion_Rel, const QString& sFolio_Rel,
                              TFecha dFecha1, TFecha dFecha2, TFecha dFecha3, double fItem_Rel, double& fSuma1,
                              double& fSuma2, double& fSuma3) {
  Suma_Vendidos(sEmpresa, sTransaccion_Rel, sFolio_Rel, dFecha1, fItem_Rel, fSuma1, fSuma2, fSuma3,
                [&](TFecha, TFecha pago, bool& s1, bool& s2, bool& s3) {
                  // The operation date plays no part here: a sale made on the 10th and paid on the
                  // 12th enters the first two sums from the 12th on.
                  s1 = pago <= dFecha1;
                  s2 = pago <= dFecha2;
                  s3 = pago == dFecha3;
                });
}

void Nominal_Pactado_Mem(const QString& sEmpresa, const QString& sTransaccion_Rel, const QString& sFolio_Rel,
                         TFecha dFecha1, TFecha dFecha2, double fItem_Rel, double& fSuma1, double& fSuma2) {
  TReg_Nominales_Pactados& r = Reg_Nominales_Pactados;
  if (!r.Folio_Interno_Rel.Es_Arreglo()) Carga_Nominales_Pactados_Mem(sEmpresa, dFecha1);
  fSuma1 = fSuma2 = 0;
  // The element after the last row is empty: halving stops before it, the walk may reach it.
  Recorre_Folio(r.Folio_Interno_Rel, r.Folio_Interno_Rel.Alto() - 1, Folio_Numero(sFolio_Rel), [&](int i) {
    if (r.Transaccion_Rel[i] != sTransaccion_Rel || r.Item_Omd_Rel[i] != fItem_Rel) return;
    // The due date itself is excluded: a pledge from the 5th to the 20th counts on the 5th and on
    // the 19th but not on the 20th.
    if (r.Fecha_Operacion[i] <= dFecha1 && r.Fecha_Vcto_Pacto[i] > dFecha1) fSuma1 += r.Valor_Nominal[i];
    if (r.Fecha_Operacion[i] <= dFecha2 && r.Fecha_Vcto_Pacto[i] > dFecha2) fSuma2 += r.Valor_Nominal[i];
  });
  fSuma1 = std::fabs(fSuma1);
  fSuma2 = std::fabs(fSuma2);
}

// Call it before working with another company or a later date: the lookups test only whether a
// cache is loaded, not for whom or up to when.
void Libera_Nominales_Mem() {
  Reg_Nominales_Vendidos.Libera();
  Reg_Nominales_Pactados.Libera();
}
