// Loading of development tables over the generated book: each series table once plus the
// one-flow tables (goal: under 0.5 s on one core, at most 150 us per series table and 5 us per
// one-flow table), beside the plain QSqlQuery reading the same rows; then one load per position
// as the maturity calculation does. Times are the processor time of the benchmark's thread; each
// iteration of case 1 is a round of its goals, printed at the end (decided in processor time, as
// they are written).
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <ctime>
#include <map>

#include "Cartera_Valorizacion.h"
#include "Consulta.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Flujos_Planos.h"
#include "Preparacion_Valorizacion.h"
#include "Reportero_Tasas.h"
#include "Tabla_Mem_Desarr_TFija.h"
#include "Tabla_Un_Flujo.h"

namespace {

// Per series table, measured by case 1 for the ratio against QSqlQuery.
double us_tabla_motor = 0;

// The rounds of case 1: the series tables and the one-flow tables of each, and their counts.
std::vector<TTiempo_Ronda> g_series, g_flujos, g_total;
// Kept as double because they both divide the times and go into the printed text.
double g_n_series = 0, g_n_flujos = 0;

// Prints nothing if case 1 did not run, for instance when a filter left it out. Each round is
// scaled by 1e6 / tables to turn seconds into microseconds per table: with 2,000 tables the factor
// is 500, so a round of 0.2 s reads as 100 us. The lower limit of 1 avoids dividing by zero when
// there are no tables.
void Informa(const TReportero_Tasas&) {
  if (g_series.empty()) return;
  const auto objetivo = [](const char* camino, double meta, const char* unidad, int decimales) {
    return TObjetivo{camino, meta, unidad, TMedida_Objetivo::Procesador, decimales};
  };
  Informa_Objetivo(objetivo("valorización, carga de una tabla de serie", 150, "us", 1),
                   Texto("%.0f tablas", g_n_series), Tiempos(g_series, 1e6 / std::max(1.0, g_n_series)));
  Informa_Objetivo(objetivo("valorización, tabla de un flujo", 5, "us", 2), Texto("%.0f tablas", g_n_flujos),
                   Tiempos(g_flujos, 1e6 / std::max(1.0, g_n_flujos)));
  Informa_Objetivo(objetivo("valorización, cada tabla de serie una vez y las de un flujo", 0.5, "s", 3),
                   Texto("%.0f tablas de serie, %.0f de un flujo", g_n_series, g_n_flujos), Tiempos(g_total));
}
// It is built at start-up, when the vectors are still empty; Informa reads what case 1 has left in
// them by the time it is called. Being declared after the vectors, it is also destroyed before
// them.
const TAl_Terminar g_informe(Informa);

// The environment is built on the first call, and the load for its calculation date runs once,
// right after. The flag is raised before the load, so a load that throws is not tried again by the
// next caller.
TEntorno_Valorizacion& Entorno() {
  static TEntorno_Valorizacion e;
  static bool precargado = false;
  if (!precargado) {
    precargado = true;
    Carga_Memoria_Calculo_Vencimientos(e.Cartera().Fecha_Calculo);
  }
  return e;
}

// Series whose table the engine loads here (floating series once their flows are wired in).
bool Se_Carga(const TSerie_Cartera& s) {
  // A floating series also needs Calculo_Valores_Tasa_Flotante to be set; without it the series is
  // left out of case 1 and, unless it has a single flow, of case 2.
  return s.Con_Tabla && (s.Clase != TClase_Serie::Flotante || Calculo_Valores_Tasa_Flotante);
}

// serie points into the environment's list and owns nothing; it stays valid because the
// environment is static. The descriptor is this entry's own copy.
struct TSerie_Preparada {
  const TSerie_Cartera* serie;
  TReg_descriptor descriptor;
};

// Descriptors are read ahead so that case 1 times the tables alone. A series whose descriptor
// fails is dropped here and does not appear among the failures of case 1, whereas case 2 counts it
// as one.
std::vector<TSerie_Preparada> Descriptores_Series() {
  std::vector<TSerie_Preparada> v;
  for (const TSerie_Cartera& s : Entorno().Cartera().Series) {
    if (!Se_Carga(s)) continue;
    // s is a reference to the element in the list, so its address outlives this loop.
    TSerie_Preparada p{&s, {}};
    bool ok = false;
    QString mensaje, titulo;
    Carga_Descriptor_Instrumento(s.Tipo_Instrumento, s.Nemotecnico, s.Emisor, ok, mensaje, titulo, p.descriptor, s.Tasa,
                                 s.Unidad, s.Serie, s.Instrumento);
    if (ok) v.push_back(p);
  }
  return v;
}

// Loads one series table into the caller's tabla and reports only whether it worked; the message
// and title are dropped. The purchase date travels inside the dates record, and the maturity goes
// through a local copy because the series is const.
bool Carga_Serie(const TSerie_Cartera& s, TReg_descriptor& des, TArray_Mem_Desarr& tabla, TFecha dFecha_Calculo,
                 TFecha dFecha_Compra) {
  bool ok = false;
  QString mensaje, titulo, metodo;
  TRegistro_Fechas fechas;
  fechas.Fecha_Compra = dFecha_Compra;
  TFecha vencimiento = s.Vencimiento;
  Carga_Tabla_Desarrollo_Valoriza(s.Tipo_Instrumento, s.Emisor, s.Instrumento, ok, mensaje, titulo, {}, metodo, fechas,
                                  des, tabla, true, des.TASA_VALOR_PAR, dFecha_Calculo, vencimiento, s.Emision, s.Tasa,
                                  100, QStringLiteral("V"), s.Nemotecnico, s.Serie);
  return ok;
}

// One-flow counterpart of Carga_Serie: it needs no purchase date and passes the series' own
// maturity, issue date and rate, with TE360 as the fixed rate code.
bool Carga_Un_Flujo(const TSerie_Cartera& s, TReg_descriptor& des, TArray_Mem_Desarr& tabla, TFecha dFecha_Calculo) {
  bool ok = false;
  QString mensaje, titulo;
  Genera_Tabla_Desarrollo_Un_Flujo(QStringLiteral("V"), QStringLiteral("TE360"), tabla, ok, mensaje, titulo, {}, des,
                                   dFecha_Calculo, s.Vencimiento, s.Emision, s.Tasa);
  return ok;
}

// Case 1: each series table once plus the one-flow tables.
void BM_Tablas_Una_Vez(benchmark::State& state) {
  TEntorno_Valorizacion& e = Entorno();
  const TFecha calculo = e.Cartera().Fecha_Calculo;
  // Prepared before the benchmark loop, like the list of one-flow series, so neither is timed.
  std::vector<TSerie_Preparada> series = Descriptores_Series();
  std::vector<const TSerie_Cartera*> flujos;
  for (const TSerie_Cartera& s : e.Cartera().Series)
    if (s.Un_Flujo) flujos.push_back(&s);
  TArray_Mem_Desarr tabla;
  double us_series = 0, us_flujos = 0;
  qint64 fallas = 0, sentencias = 0, vueltas = 0;
  // Time by class of series, those with an exception apart.
  std::map<QString, std::pair<double, int>> por_clase;
  // The library may call this function again, for example with repetitions; clearing leaves only
  // the rounds of the last call for the final report.
  g_series.clear();
  g_flujos.clear();
  g_total.clear();
  for (auto _ : state) {
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    const auto t0 = Us_CPU();
    // Two measurements run side by side: Us_CPU feeds the averages and counters, while the
    // stopwatches give each round's time for the goals. This one is restarted between the series
    // and the one-flow tables; reloj_total runs over both.
    TCronometro reloj;
    const TCronometro reloj_total;
    for (TSerie_Preparada& p : series) {
      // Each table is also timed on its own for the breakdown by class. These clock readings and
      // the map lookup fall inside the series total as well.
      const auto a = Us_CPU();
      // All loads reuse the same tabla and take the issue date as the purchase date. A failure is
      // counted and the round goes on.
      if (!Carga_Serie(*p.serie, p.descriptor, tabla, calculo, p.serie->Emision)) ++fallas;
      auto& c = por_clase[p.serie->Instrumento + (p.serie->Excepcion ? QStringLiteral(" con excepción") : QString())];
      c.first += (Us_CPU() - a);
      ++c.second;
    }
    const auto t1 = Us_CPU();
    g_series.push_back(reloj.Toma());
    reloj.Reinicia();
    // A single descriptor serves all the one-flow tables of the round.
    TReg_descriptor des;
    for (const TSerie_Cartera* s : flujos)
      if (!Carga_Un_Flujo(*s, des, tabla, calculo)) ++fallas;
    const auto t2 = Us_CPU();
    g_flujos.push_back(reloj.Toma());
    g_total.push_back(reloj_total.Toma());
    sentencias += TQuery::Sentencias_Ejecutadas() - antes;
    us_series += (t1 - t0);
    us_flujos += (t2 - t1);
    ++vueltas;
  }
  const double n_series = static_cast<double>(series.size());
  const double n_flujos = static_cast<double>(flujos.size());
  g_n_series = n_series;
  g_n_flujos = n_flujos;
  state.counters["tablas_serie"] = n_series;
  state.counters["tablas_un_flujo"] = n_flujos;
  // Total over rounds and then over tables: 600,000 us in 3 rounds of 1,000 tables give 200 us per
  // table.
  state.counters["us_por_tabla_serie"] = us_series / vueltas / std::max(1.0, n_series);
  state.counters["us_por_tabla_un_flujo"] = us_flujos / vueltas / std::max(1.0, n_flujos);
  // The statements of both loops are counted together and spread over the series tables.
  state.counters["sentencias_por_tabla"] = static_cast<double>(sentencias) / vueltas / std::max(1.0, n_series);
  state.counters["fallas"] = static_cast<double>(fallas) / vueltas;
  std::printf(
      "Caso 1: %.0f tablas de serie, %.1f us cada una; %.0f tablas de un flujo, %.2f us cada una; total %.3f s "
      "(promedios)\n",
      n_series, us_series / vueltas / std::max(1.0, n_series), n_flujos, us_flujos / vueltas / std::max(1.0, n_flujos),
      (us_series + us_flujos) / vueltas / 1e6);
  // The map adds up loads over all rounds, so the count is divided by the rounds to get tables: 12
  // loads in 3 rounds are 4 tables. The time is divided by the loads themselves.
  for (const auto& [clase, t] : por_clase)
    std::printf("  %s: %d tablas, %.1f us cada una\n", qPrintable(clase), t.second / static_cast<int>(vueltas),
                t.first / t.second);
  // Left for BM_Tablas_QSqlQuery, which is registered later and so runs after this one. If this
  // case is filtered out, the value stays at 0 and that benchmark omits the ratio.
  us_tabla_motor = us_series / vueltas / std::max(1.0, n_series);
}
// The iteration count is fixed, so the report gets three rounds instead of a number picked by the
// library.
BENCHMARK(BM_Tablas_Una_Vez)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain library: the sizing query and the rows of each series table through QSqlQuery.
void BM_Tablas_QSqlQuery(benchmark::State& state) {
  TEntorno_Valorizacion& e = Entorno();
  QSqlDatabase db = QSqlDatabase::database(QStringLiteral("ZEVSERVER"));
  QSqlQuery maximo(db), filas(db);
  // Both statements are prepared once, outside the timing, and only bound and executed for each
  // series.
  maximo.prepare(
      "SELECT MAX(NUMERO_DE_CUPON) FROM KX_FIN_DESARR WHERE SERIE = ? AND CODIGO_INSTRUMENTO = ? AND "
      "CODIGO_EMISOR = ?");
  filas.prepare(
      "SELECT Numero_de_Cupon, Interes_Cupon, Amortiz_Cupon, Saldo_Insol_Cupon FROM KX_FIN_DESARR WHERE Serie = ? "
      "AND Codigo_Instrumento = ? AND Codigo_Emisor = ? ORDER BY Numero_de_Cupon");
  std::vector<const TSerie_Cartera*> series;
  // Floating series are left out here in every case, so this set can be smaller than that of case
  // 1. That is why averages per table are compared, not totals.
  for (const TSerie_Cartera& s : e.Cartera().Series)
    if (s.Con_Tabla && s.Clase != TClase_Serie::Flotante) series.push_back(&s);
  double suma = 0;
  double us = 0;
  qint64 vueltas = 0;
  for (auto _ : state) {
    const auto t0 = Us_CPU();
    for (const TSerie_Cartera* s : series) {
      // The two statements ask for series, instrument and issuer in the same order, so one set of
      // positional bindings serves both.
      for (QSqlQuery* q : {&maximo, &filas}) {
        q->bindValue(0, s->Serie);
        q->bindValue(1, s->Instrumento);
        q->bindValue(2, s->Emisor);
        q->exec();
        // Every column of every row is converted and added, so the library really has to deliver
        // the values.
        while (q->next())
          for (int c = 0; c < q->record().count(); ++c) suma += q->value(c).toDouble();
        // Releases the result set so that the prepared statement can be bound and run again for
        // the next series.
        q->finish();
      }
    }
    us += (Us_CPU() - t0);
    ++vueltas;
  }
  benchmark::DoNotOptimize(suma);
  const double us_tabla = us / vueltas / std::max<size_t>(1, series.size());
  state.counters["us_por_tabla"] = us_tabla;
  // Above 1 the engine takes longer than the plain query: 120 us against 80 us gives 1.5. The
  // printed line shows 0 when there is no figure from case 1.
  if (us_tabla_motor > 0) state.counters["razon_motor_qsqlquery"] = us_tabla_motor / us_tabla;
  std::printf(
      "QSqlQuery: %zu tablas fijas, %.1f us cada una (dimensionar y leer las filas); razón motor/QSqlQuery "
      "%.2f\n",
      series.size(), us_tabla, us_tabla_motor > 0 ? us_tabla_motor / us_tabla : 0.0);
}
BENCHMARK(BM_Tablas_QSqlQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

// Case 2: one load per position, descriptor and table, as the maturity calculation does.
void BM_Tabla_Por_Posicion(benchmark::State& state) {
  // Several positions may share a series, and each one loads its table again; nothing is kept
  // between them except the storage of tabla.
  TEntorno_Valorizacion& e = Entorno();
  const TCartera_Valorizacion& c = e.Cartera();
  TArray_Mem_Desarr tabla;
  qint64 cargas = 0, fallas = 0, sentencias = 0, posiciones = 0;
  double segundos = 0;
  for (auto _ : state) {
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    const auto t0 = Us_CPU();
    for (const TPosicion_Cartera& p : c.Posiciones) {
      // p.Serie is an index into the Series list.
      const TSerie_Cartera& s = c.Series[static_cast<size_t>(p.Serie)];
      if (!Se_Carga(s) && !s.Un_Flujo) continue;
      ++posiciones;
      // A fresh descriptor for each position, read inside the timed part, unlike case 1 where it
      // is prepared beforehand.
      TReg_descriptor des;
      bool ok = false;
      QString mensaje, titulo;
      if (s.Un_Flujo) {
        ok = Carga_Un_Flujo(s, des, tabla, c.Fecha_Calculo);
      } else {
        Carga_Descriptor_Instrumento(s.Tipo_Instrumento, s.Nemotecnico, s.Emisor, ok, mensaje, titulo, des, s.Tasa,
                                     s.Unidad, s.Serie, s.Instrumento);
        // The table is attempted only if the descriptor was read, and with the position's own
        // purchase date. Either failure leaves ok false and counts once.
        if (ok) ok = Carga_Serie(s, des, tabla, c.Fecha_Calculo, p.Compra);
      }
      ok ? ++cargas : ++fallas;
    }
    segundos += (Us_CPU() - t0) / 1e6;
    sentencias += TQuery::Sentencias_Ejecutadas() - antes;
  }
  // Failed attempts count too, as their time is in the denominator.
  state.counters["tablas_por_s"] = static_cast<double>(cargas + fallas) / segundos;
  state.counters["sentencias_por_posicion"] = static_cast<double>(sentencias) / std::max<qint64>(1, posiciones);
  state.counters["fallas"] = static_cast<double>(fallas);
  std::printf("Caso 2: %lld posiciones con tabla, %.0f tablas/s, %.2f sentencias por posicion, %lld fallas\n",
              static_cast<long long>(posiciones), static_cast<double>(cargas + fallas) / segundos,
              static_cast<double>(sentencias) / std::max<qint64>(1, posiciones), static_cast<long long>(fallas));
}
BENCHMARK(BM_Tabla_Por_Posicion)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
