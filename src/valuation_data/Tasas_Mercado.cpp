/*
 * Finds market rates and prices of an instrument for a date, and the stored purchase values of a
 * position. Obtener_Tasa_Mercado drives the rate search through several sources until one answers:
 * the in-memory cache when sValoriza_Memoria is "SI", then the database, then a date window or the
 * term bands. The price functions read their tables directly and can step from day to day. Queries
 * taken from the shared dmComunInversiones get their SQL at first use and keep it, so only
 * parameters may vary between calls and each read must end with a close.
 */
#include "Tasas_Mercado.h"

#include "Calendario.h"
#include "Carga_Cache.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Instancia.h"

// Holds the rows of a single date, loaded at the first in-memory lookup; Fecha[0] tells which date
// that is.
TReg_Tasas_Mercado Reg_Tasas_Mercado;
TReg_Tasas_Mercado Reg_Tasas_Mercado_2;

namespace {

// As origin this accepts a row of any origin; the rate lookups then write the origin they found
// back to the caller.
const QString kMul_Origen = QStringLiteral("MUL-ORIGEN");

bool Modo_Memoria() { return sValoriza_Memoria == QLatin1String("SI"); }

void Liga_Texto(TQuery& q, const char* nombre, const QString& valor) {
  q.ParamByName(QString::fromLatin1(nombre)).AsString(valor);
}
void Liga_Fecha(TQuery& q, const char* nombre, TFecha valor) {
  q.ParamByName(QString::fromLatin1(nombre)).AsDateTime(valor);
}

// The rate on the date from the table; a row counts even with a value of 0.
bool Tasa_Mercado_En_Fecha(const QString& sNemotecnico, TFecha dFecha, QString& sOrigen, double& fTasa) {
  TdmComunInversiones& m = Instancia(dmComunInversiones);
  const bool cualquiera = sOrigen == kMul_Origen;
  // The SQL is built once per query object, so searching with and without the origin condition
  // needs two objects; with one, the first call would fix the condition for later ones.
  TQuery& q = cualquiera ? m.Qry_KX_FIN_TASA_MERCAD_SIN_ORIGEN : m.Qry_KX_FIN_TASA_MERCAD;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Valor, Origen"));
    q.SQL.Add(QStringLiteral("  FROM KX_FIN_TASA_MERCAD"));
    q.SQL.Add(QStringLiteral(" WHERE Codigo_Nemotecnico = :Codigo_Nemotecnico"));
    q.SQL.Add(QStringLiteral("   AND Fecha = :Fecha"));
    if (!cualquiera) q.SQL.Add(QStringLiteral("   AND Origen = :Origen"));
  }
  Liga_Texto(q, "Codigo_Nemotecnico", sNemotecnico);
  Liga_Fecha(q, "Fecha", dFecha);
  if (!cualquiera) Liga_Texto(q, "Origen", sOrigen);
  q.Open();
  const bool hay = !q.Eof();
  if (hay) {
    fTasa = q.FieldByName(QStringLiteral("Valor")).AsFloat();
    if (cualquiera) sOrigen = q.FieldByName(QStringLiteral("Origen")).AsString();
  }
  q.Close();
  return hay;
}

// The latest rate inside the window of the "GESTION" projection ending on the date.
bool Tasa_Mercado_Ventana(const QString& sNemotecnico, TFecha dFecha, QString& sOrigen, double& fTasa) {
  double cantidad = 0;
  QString unidad, antes_despues;
  bool hay = false;
  Lee_Proyeccion_Precios(QStringLiteral("GESTION"), cantidad, unidad, antes_despues, hay);
  if (!hay) return false;
  // For "A" the window reaches back cantidad business days of the user's country from the date.
  const TFecha inicio = antes_despues == QLatin1String("A") ? Resta_Dias_Habiles(sPais_Usuario, dFecha, cantidad)
                                                            : Suma_Dias_Habiles(sPais_Usuario, dFecha, cantidad);
  // The subquery picks the latest date with a row, whatever its origin, so the origin passed in
  // does not narrow the search and is overwritten. With rows on the 11th and 14th in a window from
  // the 10th to the 15th, the 14th is used.
  TQuery& q = Instancia(dmComunInversiones).Qry_KX_FIN_TASA_MERCAD_2;
  if (q.SQL.Vacio()) {
    for (const char* l :
         {"SELECT Valor", "      ,Origen", "  FROM KX_FIN_TASA_MERCAD",
          " WHERE Codigo_Nemotecnico = :Codigo_Nemotecnico", "   AND Fecha IN (", "                SELECT MAX(Fecha)",
          "                FROM KX_FIN_TASA_MERCAD", "                WHERE Codigo_Nemotecnico = :Codigo_Nemotecnico",
          "                  AND Fecha  BETWEEN :Fecha_Inicial AND :Fecha_Final", "                 )"})
      q.SQL.Add(QString::fromLatin1(l));
  }
  Liga_Texto(q, "Codigo_Nemotecnico", sNemotecnico);
  Liga_Fecha(q, "Fecha_Inicial", inicio);
  Liga_Fecha(q, "Fecha_Final", dFecha);
  q.Open();
  const bool encontrado = !q.Eof();
  if (encontrado) {
    fTasa = q.FieldByName(QStringLiteral("Valor")).AsFloat();
    sOrigen = q.FieldByName(QStringLiteral("Origen")).AsString();
  }
  q.Close();
  return encontrado;
}

}  // namespace

// ---- Market rates ----

bool Obtener_Tasa_Mercado(const QString& sNemotecnico, const QString& sTipo, const QString& sInstrumento,
                          const TReg_Fechas& Reg_Fechas, const QString& sCodigo, TFecha dFecha, QString& sOrigen,
                          double& fTasa, QString& sTipo_Tasa) {
  fTasa = 0;
  bool encontrado = false;
  const bool memoria = Modo_Memoria();
  const bool bono = sTipo == QLatin1String("B");
  const bool codigo_brtasamerc = sCodigo == QLatin1String("BRTASAMERC");
  const bool codigo_tasmerbrtr = sCodigo == QLatin1String("TASMERBRTR");

  // In memory, type "B" goes to its own reader unless the code is "BRTASAMERC", which treats it
  // like the other types; "TASMERBRTR" finds nothing here and waits for Valor_Tirmra_2 below.
  if (memoria) {
    if (!bono || codigo_brtasamerc) {
      encontrado = Obtener_Tasa_Mercado_Mem(sNemotecnico, sOrigen, dFecha, fTasa, sTipo_Tasa);
    } else if (!codigo_tasmerbrtr) {
      fTasa = Valor_Tirmra_Mem(sNemotecnico, sOrigen, sTipo_Tasa, dFecha);
      // The Valor_Tirmra readers return the rate alone, so 0 has to stand for no rate; the table
      // and cache lookups report a hit separately and may return 0.
      encontrado = fTasa != 0;
    }
  }
  // Also reached in memory mode after a miss, so a rate absent from the cache can still come from
  // the database.
  if (!encontrado) {
    if (bono && codigo_tasmerbrtr) {
      fTasa = Valor_Tirmra_2(sNemotecnico, sOrigen, sTipo_Tasa, dFecha);
      encontrado = fTasa != 0;
    } else if (bono && !codigo_brtasamerc) {
      fTasa = Valor_Tirmra(sNemotecnico, sOrigen, sTipo_Tasa, dFecha);
      encontrado = fTasa != 0;
    } else {
      encontrado = Tasa_Mercado_En_Fecha(sNemotecnico, dFecha, sOrigen, fTasa);
    }
  }
  if (!encontrado) {
    if (memoria) {
      // The second cache is never filled and the term-band readers were asked above.
      if (!bono || codigo_brtasamerc) encontrado = Tasa_Mercado_2_Mem(sNemotecnico, sOrigen, fTasa, sTipo_Tasa);
    } else if (Tasa_Mercado_Ventana(sNemotecnico, dFecha, sOrigen, fTasa)) {
      // Only the database mode looks through the window, and a hit ends the search without this
      // step setting sTipo_Tasa.
      return true;
    }
  }
  if (!encontrado) {
    // Last resort: the term-band readers, given the instrument and its due date, where 0 again
    // means none. The two take origin and rate type in opposite order; both are strings, so a swap
    // would still compile.
    fTasa = memoria
                ? Valor_Tramo_Instrumento_Mem(sInstrumento, sTipo_Tasa, sOrigen, dFecha, Reg_Fechas.Fecha_Vencimiento)
                : Valor_Tramo_Instrumento(sInstrumento, sOrigen, sTipo_Tasa, dFecha, Reg_Fechas.Fecha_Vencimiento);
    encontrado = fTasa != 0;
  }
  return encontrado;
}

// Moving to another date needs an explicit call, because Obtener_Tasa_Mercado_Mem loads only when
// there is no cache yet.
void Carga_Tasas_Mercado_Mem(TFecha dFecha) {
  TQuery q;
  q.SQL.Add(QStringLiteral(
      "SELECT Codigo_Nemotecnico      ,Valor      ,Origen      ,Tipo FROM kx_fin_tasa_mercad WHERE Fecha "
      "= :Fecha ORDER BY Codigo_Nemotecnico"));
  Liga_Fecha(q, "Fecha", dFecha);
  q.Open();
  // Every row carries the date of the load, the spare slot too, so that an empty load still
  // tells its date.
  TOpciones_Carga<TReg_Tasas_Mercado> o;
  o.completa = [dFecha](TReg_Tasas_Mercado& r, int n) {
    for (int i = 0; i <= n; ++i) r.Fecha[i] = dFecha;
  };
  Carga_Cache(Reg_Tasas_Mercado, q, o);
  q.Close();
}

bool Obtener_Tasa_Mercado_Mem(const QString& sNemotecnico, QString& sOrigen, TFecha dFecha, double& fTasa,
                              QString& sTipo_Tasa) {
  if (!Reg_Tasas_Mercado.Codigo_Nemotecnico.Es_Arreglo()) Carga_Tasas_Mercado_Mem(dFecha);
  fTasa = 0;
  const TReg_Tasas_Mercado& r = Reg_Tasas_Mercado;
  // A cache loaded for another date is a miss, not a reason to reload; Obtener_Tasa_Mercado then
  // asks the database.
  if (r.Fecha[0] != dFecha) return false;
  const bool cualquiera = sOrigen == kMul_Origen;
  const int i =
      cualquiera ? r.Por_Nemotecnico.Busca(sNemotecnico) : r.Por_Nemotecnico_Origen.Busca(sNemotecnico, sOrigen);
  if (i < 0) return false;
  fTasa = r.Valor[i];
  sTipo_Tasa = r.Tipo[i];
  if (cualquiera) sOrigen = r.Origen[i];
  return true;
}

bool Tasa_Mercado_2_Mem(const QString& /*sNemotecnico*/, QString& /*sOrigen*/, double& fTasa, QString& /*sTipo_Tasa*/) {
  fTasa = 0;
  return false;
}

// For the table search the origin is only an output: a row of any origin is taken. Unlike
// Obtener_Tasa_Mercado it tries no further source, and 0 means no rate.
double Obtener_Tasa_Mercado_Fecha(const QString& sNemotecnico, const QString& sTipo, QString& sOrigen, TFecha dFecha) {
  if (sTipo == QLatin1String("B")) {
    QString tipo_tasa;
    return Valor_Tirmra(sNemotecnico, sOrigen, tipo_tasa, dFecha);
  }
  TQuery& q = Instancia(dmComunInversiones).Qry_Obtener_Tasa_Mercado_Fecha;
  if (q.SQL.Vacio())
    q.SQL.Add(
        QStringLiteral(" SELECT Valor       ,Origen  FROM KX_FIN_TASA_MERCAD WHERE Codigo_Nemotecnico = "
                       ":Codigo_Nemotecnico   AND Fecha              = :Fecha"));
  Liga_Texto(q, "Codigo_Nemotecnico", sNemotecnico);
  Liga_Fecha(q, "Fecha", dFecha);
  q.Open();
  double tasa = 0;
  if (!q.Eof()) {
    tasa = q.FieldByName(QStringLiteral("Valor")).AsFloat();
    if (tasa != 0) sOrigen = q.FieldByName(QStringLiteral("Origen")).AsString();
  }
  q.Close();
  return tasa;
}

// ---- Prices ----

bool Obtener_Precio_Mercado(const QString& sNemotecnico, bool bBusca_Atras, const QString& sOrigen, TFecha dFecha,
                            double& fPrecio, QString& sTipo_Precio) {
  fPrecio = 0;
  TdmComunInversiones& m = Instancia(dmComunInversiones);
  const bool cualquiera = sOrigen == kMul_Origen;
  TQuery& q = cualquiera ? m.Qry_Precio_Mercado_Sin_Origen : m.Qry_Precio_Mercado;
  if (q.SQL.Vacio()) {
    q.SQL.Add(
        QStringLiteral("SELECT Valor, Tipo  FROM KX_FIN_PREC_MERCAD WHERE Codigo_Nemotecnico = :Codigo_Nemotecnico   "
                       "AND Fecha              = :Fecha"));
    if (!cualquiera) q.SQL.Add(QStringLiteral(" AND Origen             = :Origen"));
  }
  // Ninety dates at most: the date itself and the 89 calendar days before it.
  const int intentos = bBusca_Atras ? 90 : 1;
  TFecha fecha = dFecha;
  for (int k = 0; k < intentos; ++k, fecha = fecha.Suma_Dias(-1)) {
    Liga_Texto(q, "Codigo_Nemotecnico", sNemotecnico);
    Liga_Fecha(q, "Fecha", fecha);
    if (!cualquiera) Liga_Texto(q, "Origen", sOrigen);
    q.Open();
    // A row with a null value is passed over like a missing one, while a stored 0 is accepted as
    // price.
    const bool hay = !q.Eof() && !q.FieldByName(QStringLiteral("Valor")).IsNull();
    if (hay) {
      fPrecio = q.FieldByName(QStringLiteral("Valor")).AsFloat();
      sTipo_Precio = q.FieldByName(QStringLiteral("Tipo")).AsString();
    }
    // Closed before the return and before the next day's parameters are bound, because the query
    // object is shared and opened again for each date.
    q.Close();
    if (hay) return true;
  }
  return false;
}

// Returns 0 when no price is found, and therefore also steps past a stored 0: with bBusca_Atras, 0
// on the 10th and 105 on the 9th give 105. Obtener_Precio_Mercado instead takes a stored 0 as a
// hit.
double Obtener_Precio_Titulo(const QString& sNemotecnico, const QString& sOrigen, bool bBusca_Atras, TFecha dFecha) {
  TdmComunInversiones& m = Instancia(dmComunInversiones);
  const bool cualquiera = sOrigen == kMul_Origen;
  TQuery& q = cualquiera ? m.Qry_Precio_Titulo_Sin_Origen : m.Qry_Precio_Titulo;
  if (q.SQL.Vacio()) {
    q.SQL.Add(
        QStringLiteral("SELECT Valor  FROM KX_FIN_PREC_TITULO WHERE Codigo_Nemotecnico = :Codigo_Nemotecnico   AND "
                       "Fecha              = :Fecha"));
    if (!cualquiera) q.SQL.Add(QStringLiteral(" AND Origen             = :Origen"));
  }
  const int intentos = bBusca_Atras ? 90 : 1;
  TFecha fecha = dFecha;
  double precio = 0;
  for (int k = 0; k < intentos && precio == 0; ++k, fecha = fecha.Suma_Dias(-1)) {
    Liga_Texto(q, "Codigo_Nemotecnico", sNemotecnico);
    Liga_Fecha(q, "Fecha", fecha);
    if (!cualquiera) Liga_Texto(q, "Origen", sOrigen);
    q.Open();
    if (!q.Eof()) precio = q.FieldByName(QStringLiteral("Valor")).AsFloat();
    q.Close();
  }
  return precio;
}

// Walks day by day from the date to the limit set by the projection and stops at the first price.
// fPrecio and sTipo_Precio change only on a hit, so the caller must look at bEncontrado.
void Obtener_Precio_Proyectado(const QString& sTipo_Proceso, const QString& sNemotecnico, const QString& sTabla,
                               TFecha dFecha, const QString& sOrigen, double& fPrecio, QString& sTipo_Precio,
                               bool& bEncontrado) {
  bEncontrado = false;
  // Only these two table names are accepted, in any letter case; another name ends without a
  // search.
  const bool mercado = sTabla.compare(QLatin1String("KX_FIN_PREC_MERCAD"), Qt::CaseInsensitive) == 0;
  if (!mercado && sTabla.compare(QLatin1String("KX_FIN_PREC_TITULO"), Qt::CaseInsensitive) != 0) return;
  double cantidad = 0;
  QString unidad, antes_despues;
  bool hay = false;
  if (Modo_Memoria())
    Proyeccion_Precios_Mem(sTipo_Proceso, cantidad, unidad, antes_despues, hay);
  else
    Lee_Proyeccion_Precios(sTipo_Proceso, cantidad, unidad, antes_despues, hay);
  if (!hay || cantidad == 0 || unidad.isEmpty() || antes_despues.isEmpty()) return;
  // "A" turns the walk towards earlier dates: 2 "MES" with "A" becomes -60 days, as months count
  // 30 days and years 365.
  if (antes_despues == QLatin1String("A")) cantidad = -cantidad;
  double dias = 0;
  if (unidad == QLatin1String("DIA"))
    dias = cantidad;
  else if (unidad == QLatin1String("MES"))
    dias = cantidad * 30;
  else if (unidad == QLatin1String("ANO"))
    dias = cantidad * 365;
  else
    return;
  // Whole days only: a fractional limit stops at the last whole day before it; the walk goes
  // towards the limit, so a negative quantity walks the other way.
  const int pasos = static_cast<int>(dias);
  // A limit of 0 days, such as 0.5 "DIA" cut to 0, takes step 1, so the walk tests the date alone.
  const int paso = pasos < 0 ? -1 : 1;

  TdmComunInversiones& m = Instancia(dmComunInversiones);
  TQuery& q = mercado ? m.Qry_Precio_Proyectado_Mercado : m.Qry_Precio_Proyectado_Titulo;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Valor "));
    if (mercado) q.SQL.Add(QStringLiteral("   ,Tipo "));
    q.SQL.Add(QStringLiteral("  FROM ") +
              (mercado ? QStringLiteral("KX_FIN_PREC_MERCAD") : QStringLiteral("KX_FIN_PREC_TITULO")));
    q.SQL.Add(QStringLiteral(" WHERE Codigo_Nemotecnico = :Codigo_Nemotecnico"));
    q.SQL.Add(QStringLiteral("  AND  Fecha              = :Fecha"));
    q.SQL.Add(QStringLiteral("  AND  Origen             = :Origen"));
  }
  // Ending at pasos + paso makes the limit itself part of the walk: with pasos -2, k takes 0, -1
  // and -2 and stops at -3. A plain less-than test would fail for negative steps.
  for (int k = 0; k != pasos + paso; k += paso) {
    Liga_Texto(q, "Codigo_Nemotecnico", sNemotecnico);
    Liga_Fecha(q, "Fecha", dFecha.Suma_Dias(k));
    // The origin is matched as given; kMul_Origen has no special meaning here.
    Liga_Texto(q, "Origen", sOrigen);
    q.Open();
    const bool precio = !q.Eof() && !q.FieldByName(QStringLiteral("Valor")).IsNull();
    if (precio) {
      fPrecio = q.FieldByName(QStringLiteral("Valor")).AsFloat();
      sTipo_Precio = mercado ? q.FieldByName(QStringLiteral("Tipo")).AsString() : QString();
      bEncontrado = true;
    }
    q.Close();
    if (precio) return;
  }
}

// Reads one row by all six key values; the outputs are zeroed first, so a miss leaves 0 in each
// and bEncontrado false.
void Valores_Compra_Mercado(const QString& sEmpresa, const QString& sCartera, const QString& sTransaccion,
                            const QString& sFolio_Interno, double fItem, TFecha dFecha_Cierre, double& fNominal,
                            double& fValor_Pte_UM, double& fValor_Pte_MC, double& fTasa_Compra, bool& bEncontrado) {
  fNominal = fValor_Pte_UM = fValor_Pte_MC = fTasa_Compra = 0;
  bEncontrado = false;
  TQuery q;
  q.SQL.Add(QStringLiteral(
      "SELECT Valor_Pte_UM_Cpa      ,Valor_Pte_MC_Cpa      ,Valor_Nominal      ,Tasa_Compra  FROM KX_RES_MERCADO  "
      "WHERE "
      "Fecha_Cierre  = :Fecha_Cierre   AND Item_Omd      = :Item_Omd   AND Folio_Interno = :Folio_Interno   AND "
      "Transaccion   = :Transaccion   AND Cartera       = :Cartera   AND Empresa       = :Empresa"));
  Liga_Fecha(q, "Fecha_Cierre", dFecha_Cierre);
  q.ParamByName(QStringLiteral("Item_Omd")).AsFloat(fItem);
  Liga_Texto(q, "Folio_Interno", sFolio_Interno);
  Liga_Texto(q, "Transaccion", sTransaccion);
  Liga_Texto(q, "Cartera", sCartera);
  Liga_Texto(q, "Empresa", sEmpresa);
  q.Open();
  // A row whose Valor_Pte_UM_Cpa is null counts as not found, even if its other columns hold
  // values.
  if (!q.Eof() && !q.FieldByName(QStringLiteral("Valor_Pte_UM_Cpa")).IsNull()) {
    fValor_Pte_UM = q.FieldByName(QStringLiteral("Valor_Pte_UM_Cpa")).AsFloat();
    fValor_Pte_MC = q.FieldByName(QStringLiteral("Valor_Pte_MC_Cpa")).AsFloat();
    fNominal = q.FieldByName(QStringLiteral("Valor_Nominal")).AsFloat();
    fTasa_Compra = q.FieldByName(QStringLiteral("Tasa_Compra")).AsFloat();
    bEncontrado = true;
  }
  q.Close();
}
