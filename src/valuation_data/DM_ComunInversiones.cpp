/*
 * Finds the valuation rule that applies to a request by running searches on KX_FIN_MET_VALUAC from
 * the most specific to the most generic and stopping at the first row with a valuation type. The
 * process filter is settled first, because the counts that settle the transaction, portfolio and
 * country filters include it. Those four filters then go unchanged into each search, up to 19 for
 * one request. Queries are kept in the shared module by their exact text, so a later request that
 * yields the same text only binds new values. Results are written only when a search succeeds.
 */
#include "DM_ComunInversiones.h"

#include <QStringList>

#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "Instancia.h"

TdmComunInversiones* dmComunInversiones = nullptr;

// The joined lines are the key, so two statements share a query only when their texts are
// identical. A new key starts as a null pointer, which is what triggers the construction, and the
// returned reference stays owned by the map.
TQuery& TdmComunInversiones::Qry_Busca_Metodo_Valuacion(const QStringList& lineas) {
  std::unique_ptr<TQuery>& q = qry_busca_metodo_valuacion_[lineas.join(QLatin1Char('\n'))];
  if (!q) {
    q = std::make_unique<TQuery>(QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Busca_Metodo_Valuacion"));
    for (const QString& l : lineas) q->SQL.Add(l);
  }
  return *q;
}

namespace {

// Binds the value when the statement has the parameter.
void Liga(TQuery& q, const char* nombre, const QString& valor) {
  // Optional filters drop their parameter from the text, so callers can bind the full list of
  // values without knowing which filters are present.
  if (TParametro* p = q.FindParam(QString::fromLatin1(nombre))) p->AsString(valor);
}

// Counts the rows that meet one condition, narrowed by the process line when there is one.
// Validity dates are not looked at, so a row counts whether or not it is in force on the
// calculation date.
int Cuenta(TdmComunInversiones& m, const QString& condicion, const QString& linea_proceso,
           const TRegistro_Valoriza_In& r) {
  QStringList lineas{QStringLiteral("SELECT COUNT(*) As Num_Regs"), QStringLiteral("  FROM KX_FIN_MET_VALUAC"),
                     condicion};
  if (!linea_proceso.isEmpty()) lineas << linea_proceso;
  TQuery& q = m.Qry_Busca_Metodo_Valuacion(lineas);
  Liga(q, "Proceso", r.Proceso_Valuacion);
  Liga(q, "Transaccion", r.Transaccion);
  Liga(q, "Cartera", r.Cartera);
  Liga(q, "Pais", r.Pais_Titulo);
  q.Open();
  const int n = q.FieldByName(QStringLiteral("Num_Regs")).AsInteger();
  q.Close();
  return n;
}

// A blank value of the request names no row: its key is the generic one (NULL or blank), as the
// memory form reads it; on Oracle a blank bound is NULL and "= :X" would hold for no row.
bool Dado(const QString& valor) { return !valor.trimmed().isEmpty(); }

// A key that is not given becomes a test for a blank column, not the absence of a test: a row that
// names a series is never taken by a level that ignores the series.
QString Condicion(const char* columna, bool dada) {
  const QString c = QString::fromLatin1(columna);
  return dada ? c + QStringLiteral(" = :") + c
              : QStringLiteral("(") + c + QStringLiteral(" IS NULL OR ") + c + QStringLiteral(" = '')");
}

}  // namespace

void Busca_Metodo_Valuacion(const TRegistro_Valoriza_In& Reg_Valoriza_In, QString& sTipo_Valuac, QString& sFormula_Pte,
                            double& fBase_Precio, QString& sMon_Ind, QString& sOrigen, QString& sTasa_Base_TabDesarr,
                            QString& sCodigo_Formula_TabDesarr, bool& bEncontrado) {
  const TRegistro_Valoriza_In& r = Reg_Valoriza_In;
  TdmComunInversiones& m = Instancia(dmComunInversiones);
  bEncontrado = true;

  // The four filters, each decided by a count over the process filter.
  const QString l_proceso =
      Dado(r.Proceso_Valuacion) && Cuenta(m, QStringLiteral("WHERE Proceso = :Proceso"), {}, r) > 0
          ? QStringLiteral(" AND Proceso = :Proceso")
          : QStringLiteral("AND (Proceso is null or Proceso = '' )");
  // Both are declared outside the try blocks because the searches below append them after the
  // counts have finished.
  QString l_transaccion, l_pais;
  try {
    const int n = Dado(r.Transaccion) ? Cuenta(m, QStringLiteral("WHERE Transaccion = :Transaccion"), l_proceso, r) : 0;
    l_transaccion = n > 0 ? QStringLiteral(" AND Transaccion = :Transaccion")
                          : QStringLiteral("AND (Transaccion is null or Transaccion = '' )");
  } catch (const EErrorBaseDatos& e) {
    // Shown here; the results stay as passed and nothing counts as found.
    Muestra_Error_SQL(e);
    bEncontrado = false;
    return;
  }
  const QString l_cartera = Dado(r.Cartera) && Cuenta(m, QStringLiteral("WHERE Cartera = :Cartera"), l_proceso, r) > 0
                                ? QStringLiteral(" AND Cartera = :Cartera")
                                : QStringLiteral("AND (Cartera is null or Cartera = '' )");
  try {
    l_pais = Dado(r.Pais_Titulo) && Cuenta(m, QStringLiteral("WHERE Pais = :Pais"), l_proceso, r) > 0
                 ? QStringLiteral(" AND Pais = :Pais")
                 : QStringLiteral("AND (Pais is null or Pais = '' )");
  } catch (const EErrorBaseDatos& e) {
    // Shown here; the results stay as passed and nothing counts as found.
    Muestra_Error_SQL(e);
    bEncontrado = false;
    return;
  }

  // True asks the column to equal the request's value; false asks it to be blank in the row.
  struct TNivel {
    bool serie, instrumento, emisor, motivo;
  };
  // The order is the priority. A rule for instrument and issuer, for example, is tried before one
  // for the issuer alone, and that one before a rule for the instrument alone.
  static constexpr TNivel niveles[] = {
      {true, true, true, true},    {true, true, true, false},   {false, true, true, true},
      {false, true, true, false},  {false, false, true, true},  {false, false, true, false},
      {false, true, false, false}, {false, false, false, true}, {false, false, false, false}};

  // One statement per level; the last one takes a generic row of any currency.
  auto Busca = [&](const TNivel& nv, const QString& l_moneda) {
    // A level whose value is blank in the request falls back to the blank test for that column,
    // through Dado.
    QStringList lineas{QStringLiteral("SELECT TIPO_VALUAC, FORMULA_PTE, BASE_PRECIO, MON_IND, ORIGEN,"),
                       QStringLiteral("       TASA_BASE_TABDESARR, CODIGO_FORMULA_TABDESARR"),
                       QStringLiteral("  FROM KX_FIN_MET_VALUAC"),
                       QStringLiteral(" WHERE ") + Condicion("Serie", nv.serie && Dado(r.sSerie)),
                       QStringLiteral("   AND ") + Condicion("Instrumento", nv.instrumento && Dado(r.sInstrumento)),
                       QStringLiteral("   AND ") + Condicion("Emisor", nv.emisor && Dado(r.sEmisor)),
                       QStringLiteral("   AND ") + Condicion("Motivo", nv.motivo && Dado(r.Motivo_Operacion))};
    if (!l_moneda.isEmpty()) lineas << l_moneda;
    // Both ends of the validity are inclusive, and a null end date leaves the rule open.
    lineas << QStringLiteral("   AND Fecha_Desde <= :Fecha")
           << QStringLiteral("   AND (Fecha_Hasta >= :Fecha OR Fecha_Hasta IS NULL)") << l_pais << l_cartera
           << l_transaccion << l_proceso;
    TQuery& q = m.Qry_Busca_Metodo_Valuacion(lineas);
    Liga(q, "Serie", r.sSerie);
    Liga(q, "Instrumento", r.sInstrumento);
    Liga(q, "Emisor", r.sEmisor);
    Liga(q, "Motivo", r.Motivo_Operacion);
    Liga(q, "Moneda_Instrum", r.sUnidadMonetaria);
    Liga(q, "Proceso", r.Proceso_Valuacion);
    Liga(q, "Transaccion", r.Transaccion);
    Liga(q, "Cartera", r.Cartera);
    Liga(q, "Pais", r.Pais_Titulo);
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(r.dFechaCalculo);
    q.Open();
    // Only the first row is examined, and one with a null type counts as no rule, so the search
    // goes on to the next level.
    const bool hay = !q.Eof() && !q.FieldByName(QStringLiteral("TIPO_VALUAC")).IsNull();
    if (hay) {
      sTipo_Valuac = q.FieldByName(QStringLiteral("TIPO_VALUAC")).AsString();
      sFormula_Pte = q.FieldByName(QStringLiteral("FORMULA_PTE")).AsString();
      fBase_Precio = q.FieldByName(QStringLiteral("BASE_PRECIO")).AsFloat();
      sMon_Ind = q.FieldByName(QStringLiteral("MON_IND")).AsString();
      sOrigen = q.FieldByName(QStringLiteral("ORIGEN")).AsString();
      sTasa_Base_TabDesarr = q.FieldByName(QStringLiteral("TASA_BASE_TABDESARR")).AsString();
      sCodigo_Formula_TabDesarr = q.FieldByName(QStringLiteral("CODIGO_FORMULA_TABDESARR")).AsString();
    }
    q.Close();
    return hay;
  };

  const QString generica = QStringLiteral("   AND (Moneda_Instrum IS NULL OR Moneda_Instrum = '')");
  // The currency outranks the levels: all nine are tried with the request's currency before any is
  // tried with a blank one. A rule with only the currency filled therefore wins over a rule with
  // series, instrument, issuer and motive but no currency.
  const QString pasadas[] = {
      Dado(r.sUnidadMonetaria) ? QStringLiteral("   AND Moneda_Instrum = :Moneda_Instrum") : generica, generica};
  bool hallado = false;
  for (const QString& l_moneda : pasadas) {
    for (const TNivel& nv : niveles)
      if ((hallado = Busca(nv, l_moneda))) break;
    if (hallado) break;
  }
  // The last resort drops the currency condition altogether, while the country, portfolio,
  // transaction and process filters and the validity dates still apply.
  if (!hallado) hallado = Busca({false, false, false, false}, {});
  bEncontrado = hallado;
}

void Obtener_Metodo_Valuacion(const TRegistro_Valoriza_In& Reg_Valoriza_In, QString& sTipo_Valuac,
                              QString& sFormula_Pte, double& fBase_Precio, QString& sMon_Ind, QString& sOrigen,
                              bool& bEncontrado) {
  // The two development-table results are received here and dropped, for callers that need only
  // the other five.
  QString tasa_base, codigo_formula;
  Busca_Metodo_Valuacion(Reg_Valoriza_In, sTipo_Valuac, sFormula_Pte, fBase_Precio, sMon_Ind, sOrigen, tasa_base,
                         codigo_formula, bEncontrado);
}

bool Es_Feriado_Memoria(const QString& sDivision, TFecha dFecha) { return Es_Feriado_Division_Mem(sDivision, dFecha); }
