/*
 * Finds the parity of a currency for a number of days, from rows that each hold a value for a
 * range of days. Valor_Tramo_Moneda_Mem turns the date into a reference date and then tries the
 * cached rows of that date, an interpolation in the database on that date, the cached rows in
 * force, and an interpolation on the latest date. Both interpolations run only if FORWARD implies
 * INTERPOLAC. When nothing is found, a currency of type M is searched the other way round and
 * inverted. The first cache must be loaded beforehand, while the second is loaded when first
 * needed.
 */
#include "Paridades.h"

#include "Calendario.h"
#include "Carga_Cache.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Codigos_Generales.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "Instancia.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"

TReg_Monedas_Tramo Reg_Monedas_Tramo;
TReg_Monedas_Tramo Reg_Monedas_Tramo_2;

namespace {

// The daily currencies, to which every reading keeps.
const char* const kDiarias =
    "   AND v.COD_MONEDA IN (SELECT m.Cod_Moneda FROM KX_SYS_MONEDAS m JOIN KX_SYS_PERIODO p"
    " ON p.Tipo_Unidad = m.Tipo_Uni_Variacion AND p.Unidad = m.Unidad_Medida_Mon WHERE p.Tipo_Variacion = 'D')";

void Llena(TReg_Monedas_Tramo& r, TQuery& q) {
  q.Open();
  Carga_Cache(r, q);
  q.Close();
}

// Both loaders select this same list, because both fill a TReg_Monedas_Tramo; it needs the table
// under the alias v.
const char* const kColumnas =
    "SELECT v.COD_MONEDA, v.ORIGEN, v.TIPO_PARIDAD, v.MONEDA_PARIDAD, v.FECHA, v.DIAS_DESDE, v.DIAS_HASTA, v.VALOR";

// Lower and upper rows around the days: the parity between their starts.
bool Interpola(TQuery& inferior, TQuery& superior, const QString& sCod_Moneda, const QString& sOrigen,
               const QString& sTipo_Paridad, const QString& sMoneda_Paridad, const QString& sTipo_Moneda, TFecha dFecha,
               double fDias, double& fParidad) {
  double dl = 0, vl = 0, du = 0, vu = 0;
  // Both queries take the same parameters, so their texts must keep the same names. If either row
  // is missing the result is false and fParidad stays as it was: nothing is projected beyond the
  // last start.
  for (TQuery* q : {&inferior, &superior}) {
    q->ParamByName(QStringLiteral("Cod_Moneda")).AsString(sCod_Moneda);
    q->ParamByName(QStringLiteral("Origen")).AsString(sOrigen);
    q->ParamByName(QStringLiteral("Tipo_Paridad")).AsString(sTipo_Paridad);
    q->ParamByName(QStringLiteral("Moneda_Paridad")).AsString(sMoneda_Paridad);
    // With 0 the query ignores the parity currency, which only narrows the search for currencies
    // of type M.
    q->ParamByName(QStringLiteral("Es_Moneda")).AsInteger(sTipo_Moneda == QLatin1String("M") ? 1 : 0);
    q->ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
    q->ParamByName(QStringLiteral("Dias")).AsFloat(fDias);
    q->Open();
    const bool hay = !q->Eof();
    if (hay) {
      (q == &inferior ? dl : du) = q->FieldByName(QStringLiteral("DIAS_DESDE")).AsFloat();
      (q == &inferior ? vl : vu) = q->FieldByName(QStringLiteral("VALOR")).AsFloat();
    }
    q->Close();
    if (!hay) return false;
  }
  // Equal starts would divide by zero below.
  if (du == dl) return false;
  // With 100 at 30 days and 106 at 60, 40 days give 100 + 10 * 6 / 30 = 102.
  fParidad = vl + (fDias - dl) * (vu - vl) / (du - dl);
  return true;
}

// The text of a lower (MAX of the starts not above the days) or upper (MIN above them) reading;
// fecha is the condition on v.FECHA.
void Texto_Tramo(TQuery& q, bool bInferior, const QString& fecha) {
  // The queries live in the data module and keep their text, so it is built once. A given query
  // must therefore get the same bInferior and fecha on each call; a different one would be
  // ignored.
  if (!q.SQL.Vacio()) return;
  // The same filter goes on the row and on the subquery that picks its start; otherwise the start
  // could come from another origin or parity type.
  const QString filtro = QStringLiteral(
      " WHERE {a}.COD_MONEDA = :Cod_Moneda AND {a}.TIPO_PARIDAD = :Tipo_Paridad AND {a}.ORIGEN = :Origen"
      "   AND (:Es_Moneda = 0 OR {a}.MONEDA_PARIDAD = :Moneda_Paridad)");
  q.SQL.Add(QStringLiteral("SELECT v.DIAS_DESDE, v.VALOR FROM KX_SYS_VAL_TRAMO v"));
  q.SQL.Add(QString(filtro).replace(QStringLiteral("{a}"), QStringLiteral("v")));
  q.SQL.Add(fecha);
  q.SQL.Add(QString::fromLatin1(kDiarias));
  // With starts at 0, 30 and 90, 45 days take 30 as lower and 90 as upper. Exactly 30 days also
  // take 30 and 90, and the interpolation then returns the value at 30.
  q.SQL.Add(QStringLiteral("   AND v.DIAS_DESDE = (SELECT ") +
            (bInferior ? QStringLiteral("MAX") : QStringLiteral("MIN")) +
            QStringLiteral("(w.DIAS_DESDE) FROM KX_SYS_VAL_TRAMO w"));
  q.SQL.Add(QString(filtro).replace(QStringLiteral("{a}"), QStringLiteral("w")));
  q.SQL.Add(QStringLiteral("   AND w.FECHA = v.FECHA AND w.DIAS_DESDE ") +
            (bInferior ? QStringLiteral("<=") : QStringLiteral(">")) + QStringLiteral(" :Dias)"));
}

}  // namespace

void Valor_Tramo_Moneda_Mem(const QString& sCod_Moneda, const QString& sMoneda_Paridad, const QString& sOrigen,
                            const QString& sTipo_Paridad, TFecha dFecha, double fDias, double& fParidad,
                            bool& bEncontrado) {
  bEncontrado = true;
  QString unidad_conversion, tipo_moneda, tipo_unidad, unidad, tipo_variacion;
  Periodo_Moneda_Mem(sCod_Moneda, unidad_conversion, tipo_moneda, tipo_unidad, unidad, tipo_variacion);
  if (tipo_variacion == QLatin1String("D")) {
    // dFecha_Ref_Paridad is shared. A currency that varies daily uses the date itself; for the
    // others it is read after Fecha_Referencia_Periodo has succeeded.
    dFecha_Ref_Paridad = dFecha;
  } else if (!Fecha_Referencia_Periodo(tipo_unidad, unidad, tipo_variacion, dFecha)) {
    Mensaje_Botones(QStringLiteral("(Mem) Error en definición de período para: '") + sCod_Moneda +
                        QStringLiteral("'\ncon fecha: ") + dFecha.Texto(),
                    QStringLiteral("Valor Paridad"), TTipoDialogo::Error, TBoton::Aceptar, {TBoton::Aceptar});
    bEncontrado = false;
    return;
  }
  // The steps below work with this copy, because the nested inverse lookup can set the shared date
  // again for the other currency.
  const TFecha referencia = dFecha_Ref_Paridad;
  const bool moneda = tipo_moneda == QLatin1String("M");
  // A currency against itself is 1 without reading any row; bEncontrado is already true.
  if (moneda && sCod_Moneda == sMoneda_Paridad) {
    fParidad = 1;
    return;
  }
  const bool interpola = Transaccion_Implica(QStringLiteral("FORWARD"), QStringLiteral("INTERPOLAC"));
  bool hallado = false;
  // The order sets the preference: a value interpolated on the reference date wins over an older
  // row that covers the days directly. Each step runs only while hallado is false.
  Valor_Tramo_Moneda_Fecha_Mem(sCod_Moneda, sOrigen, sTipo_Paridad, sMoneda_Paridad, tipo_moneda, referencia, fDias,
                               fParidad, hallado);
  if (!hallado && interpola)
    Valor_Tramo_Moneda_Fecha(sCod_Moneda, sOrigen, sTipo_Paridad, sMoneda_Paridad, tipo_moneda, referencia, fDias,
                             fParidad, hallado);
  if (!hallado)
    Valor_Tramo_Moneda_Vigente_Mem(sCod_Moneda, sTipo_Paridad, sMoneda_Paridad, tipo_moneda, referencia, fDias,
                                   fParidad, hallado);
  if (!hallado && interpola)
    Valor_Tramo_Moneda_Interpolado(sCod_Moneda, sTipo_Paridad, sMoneda_Paridad, tipo_moneda, referencia, fDias,
                                   fParidad, hallado);
  if (hallado) return;
  // The test of bBusca_Inversa ends the recursion: without it, two currencies with no rows would
  // go on calling each other. guarda lives only for the inner call.
  if (moneda && !bBusca_Inversa) {
    double inversa = 0;
    bool encontrada = false;
    {
      TInversa guarda;
      // Gets the original date and not the reference date, since the other currency may have a
      // different period and works out its own.
      Valor_Tramo_Moneda_Mem(sMoneda_Paridad, sCod_Moneda, sOrigen, sTipo_Paridad, dFecha, fDias, inversa, encontrada);
    }
    // An inverse of 800 gives 1 / 800 = 0.00125. A zero cannot be inverted and counts as not
    // found.
    fParidad = inversa != 0 ? 1 / inversa : 0;
    bEncontrado = encontrada && inversa != 0;
    return;
  }
  fParidad = 0;
  bEncontrado = false;
}

void Valor_Tramo_Moneda_Fecha_Mem(const QString& sCod_Moneda, const QString& sOrigen, const QString& sTipo_Paridad,
                                  const QString& sMoneda_Paridad, const QString& sTipo_Moneda, TFecha dFecha,
                                  double fDias, double& fParidad, bool& bEncontrado) {
  bEncontrado = false;
  const TReg_Monedas_Tramo& r = Reg_Monedas_Tramo;
  // This step does not load the cache; if it is not loaded, the search simply goes on to the next
  // step.
  if (!r.COD_MONEDA.Es_Arreglo()) return;
  const bool moneda = sTipo_Moneda == QLatin1String("M");
  for (const int i : r.Por_Moneda_Origen_Tipo_Fecha.Busca(sCod_Moneda, sOrigen, sTipo_Paridad, dFecha)) {
    if (moneda && r.MONEDA_PARIDAD[i] != sMoneda_Paridad) continue;
    // Both ends of the range are included, so where two ranges share a day, the first row the
    // index returns wins.
    if (!(r.DIAS_DESDE[i] <= fDias && fDias <= r.DIAS_HASTA[i])) continue;
    fParidad = r.VALOR_MONEDA[i];
    bEncontrado = true;
    return;
  }
}

// Takes no origin, so a row of whatever origin may answer, unlike the search by exact date.
void Valor_Tramo_Moneda_Vigente_Mem(const QString& sCod_Moneda, const QString& sTipo_Paridad,
                                    const QString& sMoneda_Paridad, const QString& sTipo_Moneda, TFecha dFecha,
                                    double fDias, double& fParidad, bool& bEncontrado) {
  bEncontrado = false;
  // The load uses the date of the first call that needs it; later calls reuse those rows even for
  // another date.
  if (!Reg_Monedas_Tramo_2.COD_MONEDA.Es_Arreglo()) Carga_Monedas_Tramo_Vigente_Mem(QStringLiteral("VALORIZA"), dFecha);
  const TReg_Monedas_Tramo& r = Reg_Monedas_Tramo_2;
  const bool moneda = sTipo_Moneda == QLatin1String("M");
  for (const int i : r.Por_Moneda_Tipo.Busca(sCod_Moneda, sTipo_Paridad)) {
    if (moneda && r.MONEDA_PARIDAD[i] != sMoneda_Paridad) continue;
    // Needed because the cache can hold rows after the date: the projection may load some days
    // ahead, and the plain range reaches five days further.
    if (r.FECHA_PARIDAD[i] > dFecha) continue;
    if (!(r.DIAS_DESDE[i] <= fDias && fDias <= r.DIAS_HASTA[i])) continue;
    fParidad = r.VALOR_MONEDA[i];
    bEncontrado = true;
    return;
  }
}

void Valor_Tramo_Moneda_Fecha(const QString& sCod_Moneda, const QString& sOrigen, const QString& sTipo_Paridad,
                              const QString& sMoneda_Paridad, const QString& sTipo_Moneda, TFecha dFecha, double fDias,
                              double& fParidad, bool& bEncontrado) {
  TdmComunInversiones& m = Instancia(dmComunInversiones);
  const QString fecha = QStringLiteral("   AND v.FECHA = :Fecha");
  Texto_Tramo(m.Qry_Tramo_Moneda_Fecha_Inferior, true, fecha);
  Texto_Tramo(m.Qry_Tramo_Moneda_Fecha_Superior, false, fecha);
  bEncontrado = Interpola(m.Qry_Tramo_Moneda_Fecha_Inferior, m.Qry_Tramo_Moneda_Fecha_Superior, sCod_Moneda, sOrigen,
                          sTipo_Paridad, sMoneda_Paridad, sTipo_Moneda, dFecha, fDias, fParidad);
}

void Valor_Tramo_Moneda_Interpolado(const QString& sCod_Moneda, const QString& sTipo_Paridad,
                                    const QString& sMoneda_Paridad, const QString& sTipo_Moneda, TFecha dFecha,
                                    double fDias, double& fParidad, bool& bEncontrado) {
  QString origen;
  // The caller gives no origin, so the default of the general code is used.
  Codigo_General_Default(QStringLiteral("ORIGEN"), QStringLiteral("FI"), QString(), origen);
  TdmComunInversiones& m = Instancia(dmComunInversiones);
  // The upper row is read like the lower one, without the work table KX_TMP_VAL_TRAMO.
  const QString fecha = QStringLiteral(
      "   AND v.FECHA = (SELECT MAX(x.FECHA) FROM KX_SYS_VAL_TRAMO x WHERE x.COD_MONEDA = v.COD_MONEDA"
      " AND x.TIPO_PARIDAD = v.TIPO_PARIDAD AND x.MONEDA_PARIDAD = v.MONEDA_PARIDAD AND x.ORIGEN = v.ORIGEN"
      " AND x.FECHA <= :Fecha)");
  // The latest date is chosen without looking at the days, so within one series the lower and
  // upper rows come from the same date.
  Texto_Tramo(m.Qry_Tramo_Moneda_Interpolado_Inferior, true, fecha);
  Texto_Tramo(m.Qry_Tramo_Moneda_Interpolado_Superior, false, fecha);
  bEncontrado = Interpola(m.Qry_Tramo_Moneda_Interpolado_Inferior, m.Qry_Tramo_Moneda_Interpolado_Superior, sCod_Moneda,
                          origen, sTipo_Paridad, sMoneda_Paridad, sTipo_Moneda, dFecha, fDias, fParidad);
}

void Carga_Monedas_Tramo_Vigente_Mem(const QString& sTipo_Proceso, TFecha dFecha) {
  double cantidad = 0;
  QString unidad, antes_despues;
  bool hay = false;
  Proyeccion_Precios_Mem(sTipo_Proceso, cantidad, unidad, antes_despues, hay);
  if (hay) {
    // Only "A" keeps the date as it is; with another value the limit moves by cantidad days, and
    // rows up to that limit can be loaded.
    const TFecha final = antes_despues == QLatin1String("A") ? dFecha : Suma_Dias(dFecha, cantidad);
    TQuery q;
    q.SQL.Add(QString::fromLatin1(kColumnas));
    q.SQL.Add(QStringLiteral("  FROM KX_SYS_VAL_TRAMO v"));
    // The latest date is taken per currency and parity currency, so an origin or parity type with
    // no row on that date is not loaded.
    q.SQL.Add(QStringLiteral(" WHERE v.FECHA = (SELECT MAX(x.FECHA) FROM KX_SYS_VAL_TRAMO x"));
    q.SQL.Add(
        QStringLiteral("                   WHERE x.COD_MONEDA = v.COD_MONEDA AND x.MONEDA_PARIDAD = "
                       "v.MONEDA_PARIDAD AND x.FECHA <= :Fecha)"));
    q.SQL.Add(QString::fromLatin1(kDiarias));
    q.SQL.Add(QStringLiteral(" ORDER BY v.COD_MONEDA, v.FECHA"));
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(final);
    Llena(Reg_Monedas_Tramo_2, q);
    return;
  }
  // Without a projection for the process, the rows by date stand in. For the 10th this loads the
  // 7th to the 15th, but a range already loaded is kept as it is.
  if (!Reg_Monedas_Tramo.COD_MONEDA.Es_Arreglo()) Carga_Monedas_Tramo_Mem(dFecha.Suma_Dias(-3), dFecha.Suma_Dias(5));
  Reg_Monedas_Tramo_2 = Reg_Monedas_Tramo;
}

// Both end dates are included. This is the cache the exact-date search reads, so the range must
// cover the reference dates and not only the valuation date.
void Carga_Monedas_Tramo_Mem(TFecha dDesde, TFecha dHasta) {
  TQuery q;
  q.SQL.Add(QString::fromLatin1(kColumnas));
  q.SQL.Add(QStringLiteral("  FROM KX_SYS_VAL_TRAMO v"));
  q.SQL.Add(QStringLiteral(" WHERE v.FECHA BETWEEN :Desde AND :Hasta"));
  q.SQL.Add(QString::fromLatin1(kDiarias));
  q.SQL.Add(QStringLiteral(" ORDER BY v.FECHA"));
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(dDesde);
  q.ParamByName(QStringLiteral("Hasta")).AsDateTime(dHasta);
  Llena(Reg_Monedas_Tramo, q);
}
