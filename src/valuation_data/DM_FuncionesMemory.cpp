/*
 * Keeps small reference tables of the valuation system in global caches, so that lookups by code,
 * date or combined key avoid a query per call. A Carga_ function runs one query and hands the
 * result to Carga_Cache, which fills the columns and indexes of the matching global. The lookup
 * functions mostly test Es_Arreglo() on a key column and load on first use, then search an index
 * or bisect the sorted rows. A date passed to such a lookup selects rows only when that call does
 * the loading; the equivalences alone compare the date and reload. The IPC and fixed exchange rate
 * lookups do not load, so their tables must be filled beforehand.
 * Carga_Memoria_Calculo_Vencimientos preloads a set of tables for one closing date.
 */
#include "DM_FuncionesMemory.h"

#include <QDate>
#include <cmath>

#include "Carga_Cache.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Futuros_Implicitos.h"
#include "Nominales_Vendidos.h"
#include "Redondeo.h"
#include "Registro_Caches.h"
#include "Tasas_Mercado.h"
#include "Valores.h"

TDMFuncionesMemory* DMFuncionesMemory = nullptr;

// These globals are shared by the loaders and lookups below. Row i of a table is element i of each
// of its columns, so an index found through one key reads the matching values from the other
// columns.
TReg_Carteras Reg_Carteras;
TReg_Item_Direccion_Identidad Reg_Item_Direccion_Identidad;
TReg_Division_Geografica Reg_Division_Geografica;
TReg_Tran_Implic Reg_Tran_Implic;
TReg_Equivalencia Reg_Equivalencia_2;
TReg_Param_proceso Reg_Param_proceso;
TReg_Feriados Reg_Feriados_2;
TReg_Monedas_Periodo Reg_Monedas_Periodo;
TReg_Monedas_Pais Reg_Monedas_Pais;
TReg_Redondeo_Monedas Reg_Redondeo_Monedas;
TReg_Formula_Tasas Reg_Formula_Tasas;
TReg_IPC Reg_IPC;
TReg_UF Reg_UF;
TReg_Tipo_Cambio_Fijo Reg_Tipo_Cambio_Fijo;
TReg_Flujos_Flot Reg_Flujos_Flot;
TReg_Valuacion Reg_Valuacion;

namespace {

// Rows filled: every column has one spare element at the end.
template <typename T>
int Filas(const TColumna<T>& marcador) {
  // Alto() is the highest index, and because of the spare element it equals the number of rows.
  // With 3 rows the indexes run 0 to 3 and the result is 3; the last real row is Filas - 1. A
  // negative Alto(), meaning no elements, counts as 0 rows.
  return marcador.Alto() < 0 ? 0 : marcador.Alto();
}

}  // namespace

// ---- Portfolios ----

void Carga_Carteras_Mem() {
  TQuery q;
  Abre_Cache(q, {QStringLiteral("SELECT COD_EMPRESA, Cod_Cartera, DESCRIPCION, TIPO_CARTERA, GRUPO_CONSOL,"),
                 QStringLiteral("       COD_ENT_CLI, Moneda_Cartera"), QStringLiteral("  FROM KX_FIN_CARTERAS"),
                 QStringLiteral(" ORDER BY Cod_Cartera")});
  Carga_Cache(Reg_Carteras, q);
}

// The code is trimmed before the search, so surrounding blanks do not matter. When the portfolio
// is not found the description comes back empty, but sCod_Ent_Cli and sMoneda_Cartera keep what
// the caller had in them; test bEncontrado before using them.
void Leer_Cartera_Mem(const QString& sCartera, QString& sDescripcion, QString& sCod_Ent_Cli, QString& sMoneda_Cartera,
                      bool& bEncontrado) {
  sDescripcion.clear();
  bEncontrado = false;
  if (!Reg_Carteras.Cod_Cartera.Es_Arreglo()) Carga_Carteras_Mem();
  const TReg_Carteras& r = Reg_Carteras;
  const int i = r.Por_Cartera.Busca(sCartera.trimmed());
  if (i < 0) return;
  sDescripcion = r.DESCRIPCION[i];
  sCod_Ent_Cli = r.COD_ENT_CLI[i];
  sMoneda_Cartera = r.Moneda_Cartera[i];
  bEncontrado = true;
}

// ---- Identity addresses ----

void Carga_Item_Direccion_Identidad_Mem(TFecha dFecha) {
  TQuery q;
  // Keeps the addresses in force on dFecha, with both limits inclusive; a null Fecha_Hasta means
  // the address has no end. An address valid from 1 March to 31 March is loaded for 31 March and
  // left out for 1 April.
  Abre_Cache(q,
             {QStringLiteral("SELECT Item_Dir, Codigo_Identidad, Fecha_Desde, Fecha_Hasta, Codigo_Geo"),
              QStringLiteral("  FROM KX_SYS_ID_DIR"), QStringLiteral(" WHERE Fecha_Desde <= :Fecha"),
              QStringLiteral("   AND (Fecha_Hasta >= :Fecha OR Fecha_Hasta IS NULL)"),
              QStringLiteral(" ORDER BY Codigo_Identidad")},
             &dFecha);
  Carga_Cache(Reg_Item_Direccion_Identidad, q);
}

// A cached address is returned without looking at dFecha again. Identities absent from the cache
// go to Direccion_Default_Identidad with the caller's date, so a miss here does not mean that
// there is no address.
double Direccion_Default_Identidad_Mem(const QString& sCodigo_Identidad, TFecha dFecha) {
  if (!Reg_Item_Direccion_Identidad.Codigo_Identidad.Es_Arreglo()) Carga_Item_Direccion_Identidad_Mem(dFecha);
  const TReg_Item_Direccion_Identidad& r = Reg_Item_Direccion_Identidad;
  const int i = r.Por_Identidad.Busca(sCodigo_Identidad);
  if (i >= 0) return r.Item_Dir[i];
  return Direccion_Default_Identidad(sCodigo_Identidad, dFecha);
}

// Unlike Direccion_Default_Identidad_Mem it does not trigger the load, since it has no date to
// filter the addresses by. The key is the identity together with the item number.
void Codigo_Geo_Direccion_Mem(const QString& sCodigo_Identidad, QString& sCodigo_Geo, double fItem_Dir) {
  sCodigo_Geo.clear();
  const TReg_Item_Direccion_Identidad& r = Reg_Item_Direccion_Identidad;
  // Before any load the index is empty: the database answers.
  const int i = r.Por_Identidad_Item.Busca(sCodigo_Identidad, fItem_Dir);
  if (i >= 0) {
    sCodigo_Geo = r.Codigo_Geo[i];
    return;
  }
  sCodigo_Geo = Codigo_Geo_Direccion(sCodigo_Identidad, fItem_Dir);
}

// ---- Geography ----

void Carga_Division_Geografica_Mem() {
  TQuery q;
  Abre_Cache(q, {QStringLiteral("SELECT COD_DESC_DIVISION, IN__COD_DESC_DIVIS"),
                 QStringLiteral("  FROM KX_SYS_DESC_GEO"), QStringLiteral(" ORDER BY COD_DESC_DIVISION")});
  Carga_Cache(Reg_Division_Geografica, q);
}

// Replaces the code with that of its parent, in place. With rows (A, TOP) and (B, A), B becomes A,
// while A first becomes TOP and is then put back to A by the last test. An unknown code is left as
// it was, with bEncontrado false.
void Division_Geografica_Padre_Mem(QString& sCodigo_Division, bool& bEncontrado) {
  bEncontrado = false;
  if (!Reg_Division_Geografica.COD_DESC_DIVISION.Es_Arreglo()) Carga_Division_Geografica_Mem();
  const TReg_Division_Geografica& r = Reg_Division_Geografica;
  int i = r.Por_Division.Busca(sCodigo_Division);
  if (i >= 0) {
    sCodigo_Division = r.IN__COD_DESC_DIVIS[i];
    bEncontrado = true;
  } else {
    // Points at the spare element so that the TOP test below has a valid index to read even when
    // the search failed.
    i = Filas(r.COD_DESC_DIVISION);  // the empty element
  }
  // A division at the top is its own parent.
  if (r.IN__COD_DESC_DIVIS[i] == QLatin1String("TOP")) {
    sCodigo_Division = r.COD_DESC_DIVISION[i];
    bEncontrado = true;
  }
}

// Climbs with Division_Geografica_Padre_Mem until the code stops changing or has no row. With (A,
// TOP) and (B, A), B gives A on the first step and A again on the second, which ends the loop. An
// unknown code is returned as its own root.
void Division_Geografica_Raiz_Mem(const QString& sCodigo_Division, QString& sCodigo_Raiz) {
  if (!Reg_Division_Geografica.COD_DESC_DIVISION.Es_Arreglo()) Carga_Division_Geografica_Mem();
  QString codigo = sCodigo_Division;
  // A cycle in the table would climb for ever: no chain is longer than the table.
  for (int pasos = Filas(Reg_Division_Geografica.COD_DESC_DIVISION) + 1; pasos > 0; --pasos) {
    const QString anterior = codigo;
    bool encontrado = false;
    Division_Geografica_Padre_Mem(codigo, encontrado);
    // A top division reports itself as found, so the comparison with the previous code is what
    // ends a normal climb; the bEncontrado test covers a parent that has no row of its own.
    if (!encontrado || codigo == anterior) break;
  }
  sCodigo_Raiz = codigo;
}

// ---- Transaction implications ----

void Carga_Tran_Implic_Mem() {
  TQuery q;
  Abre_Cache(q, {QStringLiteral("SELECT Codigo_Transaccion, Implicancia"), QStringLiteral("  FROM KX_SYS_TRAN_IMPLIC"),
                 QStringLiteral(" ORDER BY Codigo_Transaccion")});
  Carga_Cache(Reg_Tran_Implic, q);
}

// True only when the table holds this exact pair. Implications are not chained: if X implies Y and
// Y implies Z, X implies Z only if that row exists too.
bool transaccion_implica_Mem(const QString& stransaccion, const QString& simplicancia) {
  if (!Reg_Tran_Implic.Codigo_Transaccion.Es_Arreglo()) Carga_Tran_Implic_Mem();
  return Reg_Tran_Implic.Por_Transaccion_Implicancia.Busca(stransaccion, simplicancia) >= 0;
}

// ---- Code equivalences ----

void Carga_Equivalencias_Mem(TFecha dFecha) {
  TQuery q;
  // For each process, object and system the subquery picks the latest start among the rows in
  // force on the date. With one row open since 1 January and another valid from 1 to 30 June, 15
  // June gives the June row and 15 July gives the January one again, because the June row has
  // ended by then.
  Abre_Cache(q,
             {QStringLiteral("SELECT E.Codigo_Proceso, E.Codigo_Objeto, E.Codigo_Sistema, E.Codigo_Equiv"),
              QStringLiteral("  FROM KX_SYS_EQUIVALEN E"),
              QStringLiteral(" WHERE E.Fecha_Desde = (SELECT MAX(E2.Fecha_Desde) FROM KX_SYS_EQUIVALEN E2"),
              QStringLiteral("                         WHERE E2.Codigo_Objeto = E.Codigo_Objeto"),
              QStringLiteral("                           AND E2.Codigo_Proceso = E.Codigo_Proceso"),
              QStringLiteral("                           AND E2.Codigo_Sistema = E.Codigo_Sistema"),
              QStringLiteral("                           AND E2.Fecha_Desde <= :Fecha"),
              QStringLiteral("                           AND (E2.Fecha_Hasta >= :Fecha OR E2.Fecha_Hasta IS NULL))"),
              QStringLiteral(" ORDER BY E.Codigo_Proceso, E.Codigo_Sistema")},
             &dFecha);
  // Two spare elements at the end; every row keeps the date of the load.
  TOpciones_Carga<TReg_Equivalencia> o;
  o.repuesto = 1;
  // This stamp is what Busca_Equivalencia_Mem compares with the requested date to decide whether
  // the table still serves. The date is captured by value, so the callback does not depend on the
  // caller's variable.
  o.completa = [dFecha](TReg_Equivalencia& r, int n) {
    for (int i = 0; i < n; ++i) r.Fecha_Calculo[i] = dFecha;
  };
  Carga_Cache(Reg_Equivalencia_2, q, o);
}

void Busca_Equivalencia_Mem(const QString& sCodigo_Proceso, const QString& sCodigo_Objeto,
                            const QString& sCodigo_Sistema, TFecha dFecha_Calculo, QString& sCodigo_Equiv,
                            bool& Result) {
  // Bound to the global itself and not to a copy, so after a reload the same reference sees the
  // new rows.
  TReg_Equivalencia& r = Reg_Equivalencia_2;
  if (!r.Codigo_Proceso.Es_Arreglo()) Carga_Equivalencias_Mem(dFecha_Calculo);
  // All rows carry the same load date, so the first one speaks for the whole table. Calls that
  // alternate between two dates reload on every change; grouping the calls by date avoids the
  // repeated queries.
  if (r.Fecha_Calculo[0] != dFecha_Calculo) Carga_Equivalencias_Mem(dFecha_Calculo);
  Result = false;
  // A blank or null equivalent (empty once trimmed) is not indexed: it is passed over.
  const int i = r.Por_Proceso_Objeto_Sistema.Busca(sCodigo_Proceso, sCodigo_Objeto, sCodigo_Sistema);
  // sCodigo_Equiv keeps the caller's value when there is no equivalence; only Result tells the two
  // cases apart.
  if (i < 0) return;
  sCodigo_Equiv = r.Codigo_Equiv[i];
  Result = true;
}

// ---- Process parameters ----

void Carga_Param_Proceso_Mem(const QString& sProceso) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Proceso, Parametro, Valor"));
  q.SQL.Add(QStringLiteral("  FROM KX_SYS_PARAM_PROCESO"));
  // The process is matched with LIKE, so % and _ in sProceso act as wildcards, and the cache holds
  // just the rows that the pattern selected.
  q.SQL.Add(QStringLiteral(" WHERE Proceso LIKE :Proceso"));
  q.ParamByName(QStringLiteral("Proceso")).AsString(sProceso);
  q.Open();
  Carga_Cache(Reg_Param_proceso, q);
}

void Existe_Parametro_Proceso_Mem(const QString& sProceso, const QString& sParametro, const QString& sValor,
                                  bool& bEncontrado) {
  bEncontrado = false;
  if (!Reg_Param_proceso.Proceso.Es_Arreglo()) Carga_Param_Proceso_Mem(sProceso);
  // Process, parameter and value must all match the same row; a parameter that exists with another
  // value counts as not found.
  bEncontrado = Reg_Param_proceso.Por_Proceso_Parametro_Valor.Busca(sProceso, sParametro, sValor) >= 0;
}

// ---- Holidays ----

void Carga_Feriados_Mem() {
  TQuery q;
  Abre_Cache(q, {QStringLiteral("SELECT *  FROM KX_SYS_FERIADOS ORDER BY CODIGO_DIVISION ")});
  Carga_Cache(Reg_Feriados_2, q);
}

bool Es_Feriado_Division_Mem(const QString& sDivision, TFecha dFecha) {
  // No division means no holiday calendar, so the answer is false without loading the table.
  if (sDivision.isEmpty()) return false;
  if (!Reg_Feriados_2.Codigo_Division.Es_Arreglo()) Carga_Feriados_Mem();
  const QDate d = dFecha.A_QDate();
  const double ano = d.year(), mes = d.month(), dia = d.day();
  const auto& indice = Reg_Feriados_2.Por_Division_Fecha;
  // A row with year 0 is a holiday that repeats every year. A row 0/12/25 makes 25 December a
  // holiday in 2023 and in 2024 alike, while a row 2024/12/25 does so only in 2024. The exact year
  // is tried first, then year 0.
  return indice.Busca(sDivision, ano, mes, dia) >= 0 || indice.Busca(sDivision, 0.0, mes, dia) >= 0;
}

// ---- Currencies and their periods ----

void Carga_Monedas_Periodo_Mem() {
  TQuery q;
  // The inner join drops currencies whose unit and variation type have no row in KX_SYS_PERIODO.
  // Lee_Moneda_Mem reads the same cache, so it does not find those currencies either, although it
  // returns no period data.
  Abre_Cache(
      q, {QStringLiteral("SELECT M.Cod_Moneda, M.Unidad_Conversion, M.Tipo_Moneda, P.Tipo_Unidad, P.Unidad,"),
          QStringLiteral("       P.Tipo_Variacion, M.Descripcion_Moneda"), QStringLiteral("  FROM KX_SYS_MONEDAS M"),
          QStringLiteral(" INNER JOIN KX_SYS_PERIODO P ON M.Tipo_Uni_Variacion = P.Tipo_Unidad"),
          QStringLiteral("                            AND M.Unidad_Medida_Mon = P.Unidad"),
          QStringLiteral(" ORDER BY M.Cod_Moneda")});
  Carga_Cache(Reg_Monedas_Periodo, q);
}

void Periodo_Moneda_Mem(const QString& sCod_Moneda, QString& sUnidad_Conversion, QString& sTipo_Moneda,
                        QString& sTipo_Unidad, QString& sUnidad, QString& sTipo_Variacion) {
  if (!Reg_Monedas_Periodo.Cod_Moneda.Es_Arreglo()) Carga_Monedas_Periodo_Mem();
  const TReg_Monedas_Periodo& r = Reg_Monedas_Periodo;
  const auto* e = r.Por_Moneda.Busca(sCod_Moneda);
  // An unknown currency leaves all five outputs untouched and there is no found flag, so the
  // caller has to set them to known values before the call.
  if (!e) return;
  sUnidad_Conversion = e->datos.Unidad_Conversion;
  sTipo_Moneda = e->datos.Tipo_Moneda;
  sTipo_Unidad = e->datos.Tipo_Unidad;
  sUnidad = e->datos.Unidad;
  sTipo_Variacion = e->datos.Tipo_Variacion;
}

void Lee_Moneda_Mem(const QString& sCod_Moneda, QString& sTipo_Moneda, QString& sDescripcion_Moneda,
                    QString& sUnidad_Conversion) {
  if (!Reg_Monedas_Periodo.Cod_Moneda.Es_Arreglo()) Carga_Monedas_Periodo_Mem();
  const TReg_Monedas_Periodo& r = Reg_Monedas_Periodo;
  // The code is trimmed here, whereas Periodo_Moneda_Mem searches with it exactly as given.
  const auto* e = r.Por_Moneda.Busca(sCod_Moneda.trimmed());
  if (!e) return;
  sTipo_Moneda = e->datos.Tipo_Moneda;
  sDescripcion_Moneda = e->datos.Descripcion_Moneda;
  sUnidad_Conversion = e->datos.Unidad_Conversion;
}

void Carga_Monedas_Pais_Mem() {
  TQuery q;
  Abre_Cache(q, {QStringLiteral("SELECT Cod_Moneda, Nacion_Moneda"), QStringLiteral("  FROM KX_SYS_MONEDAS"),
                 QStringLiteral(" ORDER BY Cod_Moneda")});
  Carga_Cache(Reg_Monedas_Pais, q);
}

// sTitulo and sMensaje are written only when the country is missing, ready to show to the user; on
// success they keep their earlier content. On a miss sNacion_Moneda is the one left unchanged.
void Pais_Moneda_Mem(const QString& sCod_Moneda, QString& sNacion_Moneda, QString& sTitulo, QString& sMensaje,
                     bool& bEncontrado) {
  bEncontrado = false;
  if (!Reg_Monedas_Pais.Cod_Moneda.Es_Arreglo()) Carga_Monedas_Pais_Mem();
  const TReg_Monedas_Pais& r = Reg_Monedas_Pais;
  if (const int i = r.Por_Moneda.Busca(sCod_Moneda); i >= 0) {
    sNacion_Moneda = r.Nacion_Moneda[i];
    bEncontrado = true;
    return;
  }
  sTitulo = QStringLiteral("Busca país Moneda / Tasa / Indice");
  sMensaje = QStringLiteral("Error en definición de país para: ") + sCod_Moneda.trimmed() + QStringLiteral(".");
}

// ---- Currency rounding rules ----

void Carga_Redondeo_Monedas_Mem(TFecha dFecha) {
  TQuery q;
  // Takes the newest rule of each currency that has started by the date; rules have no end and
  // last until the next one begins. With rules from 1 January and 1 June, 15 March uses the
  // January one. A currency whose first rule starts later gets no row.
  Abre_Cache(
      q,
      {QStringLiteral("SELECT R.Cod_Moneda, R.Decimal_Ajuste, R.Tipo_Ajuste_Mon"),
       QStringLiteral("  FROM KX_SYS_MON_REDON R"),
       QStringLiteral(" WHERE R.Fecha_Desde_Ajuste = (SELECT MAX(R2.Fecha_Desde_Ajuste) FROM KX_SYS_MON_REDON R2"),
       QStringLiteral("                               WHERE R2.Cod_Moneda = R.Cod_Moneda"),
       QStringLiteral("                                 AND R2.Fecha_Desde_Ajuste <= :Fecha)"),
       QStringLiteral(" ORDER BY R.Cod_Moneda")},
      &dFecha);
  Carga_Cache(Reg_Redondeo_Monedas, q);
}

// Type R goes to Redondea and any other type to Trunca, with the decimals of the rule. A currency
// without a rule gets its value back unchanged.
double Redondea_Moneda_Mem(const QString& sCod_Moneda, double fValor, TFecha dFecha) {
  if (!Reg_Redondeo_Monedas.Cod_Moneda.Es_Arreglo()) Carga_Redondeo_Monedas_Mem(dFecha);
  const TReg_Redondeo_Monedas& r = Reg_Redondeo_Monedas;
  // The bisection relies on the rows being in ascending order of QString::compare, so the ORDER BY
  // of the load has to stay. With 5 rows it starts at 0 to 4 and tests row 2; a greater code
  // continues in 3 to 4. An empty table gives alto = -1 and the loop does not run.
  int bajo = 0, alto = Filas(r.Cod_Moneda) - 1;
  while (bajo <= alto) {
    const int medio = (bajo + alto) / 2;
    const int cmp = QString::compare(sCod_Moneda, r.Cod_Moneda[medio]);
    if (cmp == 0) {
      const int decimales = static_cast<int>(r.Decimal_Ajuste[medio]);
      return r.Tipo_Ajuste_Mon[medio] == QLatin1String("R") ? Redondea(decimales, fValor) : Trunca(decimales, fValor);
    }
    if (cmp > 0)
      bajo = medio + 1;
    else
      alto = medio - 1;
  }
  return fValor;
}

// Gives out the rule that Redondea_Moneda_Mem applies, without applying it. Without a rule
// iDecimales is 0, the same as for a rule with no decimals, and sTipo_Ajuste keeps the caller's
// value.
void Regla_Redondeo_Moneda_Mem(const QString& sCod_Moneda, QString& sTipo_Ajuste, int& iDecimales, TFecha dFecha) {
  if (!Reg_Redondeo_Monedas.Cod_Moneda.Es_Arreglo()) Carga_Redondeo_Monedas_Mem(dFecha);
  iDecimales = 0;
  const TReg_Redondeo_Monedas& r = Reg_Redondeo_Monedas;
  if (const int i = r.Por_Moneda.Busca(sCod_Moneda); i >= 0) {
    iDecimales = static_cast<int>(r.Decimal_Ajuste[i]);
    sTipo_Ajuste = r.Tipo_Ajuste_Mon[i];
  }
}

// ---- Rate formulas ----

void Carga_Formula_Tasas_Mem(TFecha dFecha) {
  // Only database errors are absorbed here; any other exception reaches the caller. After such an
  // error Formula_Tasa_Moneda_Mem reports every rate as not found and does not repeat the failing
  // query.
  try {
    TQuery q;
    Abre_Cache(q,
               {QStringLiteral("SELECT F.Cod_Moneda, F.Fecha_Desde, F.Cod_Formula"),
                QStringLiteral("  FROM KX_SYS_MON_FORMULA F"),
                QStringLiteral(" WHERE F.Fecha_Desde = (SELECT MAX(F2.Fecha_Desde) FROM KX_SYS_MON_FORMULA F2"),
                QStringLiteral("                        WHERE F2.Cod_Moneda = F.Cod_Moneda"),
                QStringLiteral("                          AND F2.Fecha_Desde <= :Fecha)")},
               &dFecha);
    Carga_Cache(Reg_Formula_Tasas, q);
  } catch (const EErrorBaseDatos&) {
    // Counts as loaded and holds nothing for the rest of the run.
    Crea_Cache_Vacio(Reg_Formula_Tasas, 1);
  }
}

void Formula_Tasa_Moneda_Mem(const QString& sCod_Tasa, QString& sCod_Formula, bool& bEncontrado, TFecha dFecha) {
  bEncontrado = false;
  if (!Reg_Formula_Tasas.Cod_Moneda.Es_Arreglo()) Carga_Formula_Tasas_Mem(dFecha);
  const TReg_Formula_Tasas& r = Reg_Formula_Tasas;
  if (const int i = r.Por_Moneda.Busca(sCod_Tasa); i >= 0) {
    sCod_Formula = r.Cod_Formula[i];
    bEncontrado = true;
  }
}

// ---- IPC and UF series ----

namespace {

// Shared by the IPC and UF loads, which differ only in the currency code, the end date and the
// target table. The limit date is included. The ascending date order is required by the bisection
// in Valor_IPC_Mem.
template <typename R>
void Carga_Serie(R& r, const QString& sCodigo, TFecha dHasta) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Fecha_Paridad, Valor_Moneda"));
  q.SQL.Add(QStringLiteral("  FROM KX_SYS_VAL_CAMBIO"));
  q.SQL.Add(QStringLiteral(" WHERE Cod_Moneda = :Cod_Moneda"));
  q.SQL.Add(QStringLiteral("   AND Tipo_De_Paridad = 'BC'"));
  q.SQL.Add(QStringLiteral("   AND Fecha_Paridad <= :Fecha"));
  q.SQL.Add(QStringLiteral(" ORDER BY Fecha_Paridad"));
  q.ParamByName(QStringLiteral("Cod_Moneda")).AsString(sCodigo);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dHasta);
  q.Open();
  Carga_Cache(r, q);
}

}  // namespace

void Carga_IPC_Mem(TFecha dFecha) {
  // Last day of the month after the date's month.
  QDate siguiente = dFecha.A_QDate().addMonths(1);
  // The day is set to the month's length because addMonths keeps the day or shortens it to fit. 15
  // March gives 15 April and then 30 April; 31 January 2023 gives 28 February at once.
  siguiente = QDate(siguiente.year(), siguiente.month(), siguiente.daysInMonth());
  Carga_Serie(Reg_IPC, QStringLiteral("IPC"), TFecha::Desde(siguiente));
}

void Carga_UF_Mem(TFecha dFecha) { Carga_Serie(Reg_UF, QStringLiteral("UF"), dFecha); }

// Needs an earlier Carga_IPC_Mem; without it the answer is not found. Only an exact day matches:
// there is no fallback to the previous value, and fValor stays as it was on a miss.
void Valor_IPC_Mem(double& fValor, bool& bEncontrado, TFecha dFecha) {
  bEncontrado = false;
  const TReg_IPC& r = Reg_IPC;
  if (!r.Fecha_Paridad.Es_Arreglo()) return;
  // Both sides are compared as whole days, so a time of day in either date does not prevent a
  // match.
  const int buscado = dFecha.Dia_Entero();
  int bajo = 0, alto = Filas(r.Fecha_Paridad) - 1;
  while (bajo <= alto) {
    const int medio = (bajo + alto) / 2;
    const int dia = r.Fecha_Paridad[medio].Dia_Entero();
    if (dia == buscado) {
      fValor = r.Valor_Moneda[medio];
      bEncontrado = true;
      return;
    }
    if (buscado > dia)
      bajo = medio + 1;
    else
      alto = medio - 1;
  }
}

// Searches the exact pair of currencies in the given order on the given date; it does not try the
// inverse pair or an earlier date. The parity type plays no part in the search. On a miss
// fTipo_Cambio is left alone.
void Tipo_Cambio_Fijo_Mem(const QString& sMon_Origen, const QString& sMon_Paridad, const QString& /*sTipo_Paridad*/,
                          TFecha dFecha, double& fTipo_Cambio, bool& bEncontrado) {
  bEncontrado = false;
  const TReg_Tipo_Cambio_Fijo& r = Reg_Tipo_Cambio_Fijo;
  if (!r.Mon_Origen.Es_Arreglo()) return;
  if (const int i = r.Por_Monedas_Fecha.Busca(sMon_Origen, sMon_Paridad, dFecha); i >= 0) {
    fTipo_Cambio = r.Tipo_Cambio[i];
    bEncontrado = true;
  }
}

// ---- Floating coupon definitions ----

void Carga_Flujos_Flotantes_Mem() {
  TQuery q;
  // The order leaves the coupon ranges of one identity, instrument and series together, sorted by
  // their first coupon.
  Abre_Cache(q, {QStringLiteral("SELECT Codigo_Identidad      ,Codigo_Instrumento      ,Serie      ,Cupon_Desde      "
                                ",Cupon_Hasta      ,Tipo_Tasa      ,Tratamiento      ,Operacion      ,Factor      "
                                ",Amortizacion      ,Factor_Cap  FROM KX_FIN_DEF_DESFLOT ORDER BY Codigo_Identidad  "
                                "       ,Codigo_Instrumento         ,Serie         ,Cupon_Desde")});
  Carga_Cache(Reg_Flujos_Flot, q);
}

// ---- Valuation methods ----

void Carga_Metodo_Valuacion_Mem() {
  TQuery q;
  Abre_Cache(q, {QStringLiteral(" SELECT * FROM KX_FIN_MET_VALUAC ")});
  Carga_Cache(Reg_Valuacion, q);
}

// Looks for the most specific method in force for the request. Process, portfolio, transaction and
// country are fixed once; then up to 20 keys are tried, 10 levels with the request's currency and
// the same 10 without it. The first valid row wins. All outputs are cleared first, so a miss
// returns empty strings, a base of 0 and bEncontrado false.
void Busca_Metodo_Valuacion_Mem(const TRegistro_Valoriza_In& Reg_Valoriza_In, QString& sTipo_Valuac,
                                QString& sFormula_Pte, double& fBase_Precio, QString& sMon_Ind, QString& sOrigen,
                                QString& sTasa_Base_TabDesarr, QString& sCodigo_Formula_TabDesarr, bool& bEncontrado) {
  sTipo_Valuac.clear();
  sFormula_Pte.clear();
  fBase_Precio = 0;
  sMon_Ind.clear();
  sOrigen.clear();
  sTasa_Base_TabDesarr.clear();
  sCodigo_Formula_TabDesarr.clear();
  bEncontrado = false;
  if (!Reg_Valuacion.PROCESO.Es_Arreglo()) Carga_Metodo_Valuacion_Mem();
  const TReg_Valuacion& r = Reg_Valuacion;

  const QString proceso = Reg_Valoriza_In.Proceso_Valuacion.trimmed();
  const QString transaccion = Reg_Valoriza_In.Transaccion.trimmed();
  const QString cartera = Reg_Valoriza_In.Cartera.trimmed();
  const QString pais = Reg_Valoriza_In.Pais_Titulo.trimmed();
  const QString serie = Reg_Valoriza_In.sSerie.trimmed();
  const QString instrumento = Reg_Valoriza_In.sInstrumento.trimmed();
  const QString emisor = Reg_Valoriza_In.sEmisor.trimmed();
  const QString motivo = Reg_Valoriza_In.Motivo_Operacion.trimmed();
  const QString moneda = Reg_Valoriza_In.sUnidadMonetaria.trimmed();
  const TFecha fecha = Reg_Valoriza_In.dFechaCalculo;

  // The four filters: the request's value when some row of the process has it, else empty.
  if (r.Por_Proceso.Busca(proceso) < 0) return;
  const QString vacio;
  // The choice is made for the whole process and not per level. If some row of the process names
  // portfolio C1, a request for C1 searches only rows with C1, and rows with an empty portfolio
  // are no longer candidates, even if no C1 row matches in the end.
  const QString& f_cartera = r.Por_Proceso_Cartera.Busca(proceso, cartera) >= 0 ? cartera : vacio;
  const QString& f_transaccion =
      !transaccion.isEmpty() && r.Por_Proceso_Transaccion.Busca(proceso, transaccion) >= 0 ? transaccion : vacio;
  const QString& f_pais = r.Por_Proceso_Pais.Busca(proceso, pais) >= 0 ? pais : vacio;

  // Levels of the cascade: series, instrument, issuer, reason given (true) or empty (false).
  struct TNivel {
    bool serie, instrumento, emisor, motivo;
  };
  // The order is the priority. Series counts only together with instrument and issuer, and issuer
  // with reason comes before instrument with reason. Moving a row changes which method is chosen
  // when several apply.
  static constexpr TNivel niveles[] = {{true, true, true, true},    {true, true, true, false},
                                       {false, true, true, true},   {false, true, true, false},
                                       {false, false, true, true},  {false, true, false, true},
                                       {false, false, true, false}, {false, true, false, false},
                                       {false, false, false, true}, {false, false, false, false}};
  for (int pasada = 0; pasada < 2; ++pasada) {
    // The currency outweighs all the levels: a row with the request's currency and nothing else is
    // reached on the last level of the first pass, before a row without currency that matches
    // series, instrument, issuer and reason.
    const QString& mon = pasada == 0 ? moneda : vacio;
    for (const TNivel& nv : niveles) {
      const QString& s = nv.serie ? serie : vacio;
      const QString& in = nv.instrumento ? instrumento : vacio;
      const QString& em = nv.emisor ? emisor : vacio;
      const QString& mo = nv.motivo ? motivo : vacio;
      // The form says which of the five fields are filled, and levels whose form no row has are
      // skipped without building the key. It is taken from the actual values: a request with an
      // empty series makes the first level search the same key as the third.
      if (!r.Hay_Forma(
              TReg_Valuacion::Forma(!mon.isEmpty(), !s.isEmpty(), !in.isEmpty(), !em.isEmpty(), !mo.isEmpty())))
        continue;
      // The rows of the level's key, in load order: the first one in force is taken.
      for (const int i : r.Por_Clave.Busca(proceso, f_cartera, f_transaccion, f_pais, mon, s, in, em, mo)) {
        // Both limits are inclusive and a null FECHA_HASTA leaves the row open. A row out of force
        // does not stop the search: the next row of the key is tried, then the next level.
        if (!(r.FECHA_DESDE[i] <= fecha) || !(fecha <= r.FECHA_HASTA[i] || r.FECHA_HASTA[i].Es_Nula())) continue;
        sTipo_Valuac = r.TIPO_VALUAC[i];
        sFormula_Pte = r.FORMULA_PTE[i];
        fBase_Precio = r.BASE_PRECIO[i];
        sMon_Ind = r.MON_IND[i];
        sOrigen = r.ORIGEN[i];
        sTasa_Base_TabDesarr = r.TASA_BASE[i];
        sCodigo_Formula_TabDesarr = r.CODIGO_FORMULA[i];
        bEncontrado = true;
        return;
      }
    }
  }
}

// Same search for callers that do not need the base rate and formula code of the last two outputs;
// they are received in local variables and dropped.
void Obtener_Metodo_Valuacion_Mem(const TRegistro_Valoriza_In& Reg_Valoriza_In, QString& sTipo_Valuac,
                                  QString& sFormula_Pte, double& fBase_Precio, QString& sMon_Ind, QString& sOrigen,
                                  bool& bEncontrado) {
  QString tasa_base, codigo_formula;
  Busca_Metodo_Valuacion_Mem(Reg_Valoriza_In, sTipo_Valuac, sFormula_Pte, fBase_Precio, sMon_Ind, sOrigen, tasa_base,
                             codigo_formula, bEncontrado);
}

// ---- Release and preload ----

void Libera_Memoria() { Libera_Caches_Memoria(); }

// Loads with the closing date even where a table is already filled, so the dated tables match this
// closing. The IPC load is indispensable, as Valor_IPC_Mem does not load by itself. Tables not
// loaded here, such as portfolios or holidays' sibling geography, are read on first use.
void Carga_Memoria_Calculo_Vencimientos(TFecha dFecha_Cierre) {
  sValoriza_Memoria = QStringLiteral("SI");
  Carga_Monedas_Periodo_Mem();
  Carga_UF_Mem(dFecha_Cierre);
  Carga_IPC_Mem(dFecha_Cierre);
  Carga_Descriptores_Mem(dFecha_Cierre);
  Carga_Instrumentos_Mem();
  Carga_Redondeo_Monedas_Mem(dFecha_Cierre);
  Carga_Nemotecnicos_Mem(dFecha_Cierre);
  Carga_Excepcion_Cambiaria_Mem();
  Carga_Tasa_Base_Mem();
  Carga_Nem_Fechas_Mem(dFecha_Cierre);
  Carga_Metodo_Sin_Tasa_Ref_Mem();
  Carga_Feriados_Mem();
  Carga_Desagio_Mem();
  Carga_Tasa_Conversion_Mem();
  Carga_Metodo_Tasa_Basica_Mem(dFecha_Cierre);
  Carga_Flujos_Flotantes_Mem();
  Crea_Tablas_Tasas_Mem();
}
