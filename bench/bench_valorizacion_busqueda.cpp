// The purchase yield search over 100,000 generated 20-coupon bullets (positions over 2,000
// series tables in memory, each with its own date, nominal and rate), beside two flat-array
// loops that solve the yield of the same flows for the same values in the same run: the same
// bisection (same limits, trials and key rule; goal: the search within 2x of it) and Newton. Each
// iteration, a round (BENCH_RONDAS), times the search and both loops; the goals (a pass under 8 s
// and the ratio to the bisection) are decided in processor time, as the valuation benchmarks
// measure, and printed at the end.
#include <benchmark/benchmark.h>

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "Busqueda_TIR.h"
#include "Consulta.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Variables_Valorizacion.h"
#include "Entorno_Memoria.h"
#include "Flujos_Planos.h"
#include "Formulas_Valorizacion.h"
#include "Reportero_Tasas.h"
#include "Valor_Par_Presente.h"

namespace {

constexpr int kSeries = 2000;
constexpr int kBonos = 100000;
constexpr int kCupones = 20;

// A series kept wholly in memory: rows 1 to 20 of tabla are the coupons, so the index equals the
// coupon number, and row 0 carries none.
struct TSerie_Bala {
  TArray_Mem_Desarr tabla;
  TReg_descriptor descriptor;
  TFecha emision;
};

// serie is an index into TBalas::series. valor is what the searches receive as their target, and
// tasa is the rate it was computed at, hence the answer they are expected to find.
struct TBono {
  int serie;
  TFecha fecha;
  double nominales, tasa, valor;
};

struct TBalas : TEntorno_Memoria {
  std::unique_ptr<TdmComunInversiones> inversiones;
  std::vector<TSerie_Bala> series;
  std::vector<TBono> bonos;

  TBalas() : TEntorno_Memoria("busqueda.db") {
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    Define_Tasas_Compuestas();

    // The fixed seed makes runs of the same build draw the same portfolio, so their times can be
    // compared.
    std::mt19937 azar(23);
    series.resize(kSeries);
    for (int s = 0; s < kSeries; ++s) {
      TSerie_Bala& x = series[static_cast<size_t>(s)];
      // Every third series pays quarterly and the rest twice a year, with coupons from 2 to 10 %.
      // Series 4 pays 6 % every 6 months, so its interest is 100 * 6 / 100 * 6 / 12 = 3 per
      // coupon.
      const int meses = s % 3 == 0 ? 3 : 6;
      const double cupon = 2 + (s % 9);
      // Days stop at 28 so that the same day exists in every month, February included, and adding
      // months never shortens a date.
      x.emision = TFecha::Desde(QDate(2015 + s % 8, 1 + s % 12, 1 + s % 28));
      x.tabla.resize(kCupones + 1);
      TFecha anterior = x.emision;
      for (int k = 1; k <= kCupones; ++k) {
        TRegArrayMemDesarr& r = x.tabla[static_cast<size_t>(k)];
        const double interes = 100 * cupon / 100 * meses / 12;
        const double amortizacion = k == kCupones ? 100 : 0;
        r.Nro_Cupon = k;
        r.Fecha_Vcto_Anterior = anterior;
        // Counted from the issue date, not from the previous coupon; the same assignment moves
        // anterior to the start of the next period.
        r.Fecha_Vcto = anterior = TFecha::Desde(x.emision.A_QDate().addMonths(k * meses));
        r.Interes = r.Interes_Original = interes;
        r.Amortizacion = r.Amortizacion_Original = amortizacion;
        r.Valor_Cupon = r.Valor_Cupon_Original = interes + amortizacion;
        // A bullet: the balance stays at 100 until the last coupon, which repays it all and leaves
        // 0. For series 4 the flows are 3 nineteen times and then 103.
        r.Saldo_Insoluto = r.Saldo_Insoluto_Original = k == kCupones ? 0 : 100;
        r.Factor_Varcam = 1;
        r.Dias_Base_PAR = s % 4 == 3 ? 360 : 365;
      }
      x.descriptor = Descriptor_Generado(s, kCupones, meses, cupon);
    }
    // A date inside the life of the series (about 5 % on a coupon), a nominal and a market rate;
    // the value to search is the position's value at that rate.
    bonos.resize(kBonos);
    // Set before the first valuation below, to match the number of rows in every table.
    iUltimo_Cupon = kCupones;
    for (TBono& b : bonos) {
      // The order of the draws is part of the data: adding or moving one changes every bond after
      // it, even with the same seed.
      b.serie = std::uniform_int_distribution<int>(0, kSeries - 1)(azar);
      TSerie_Bala& x = series[static_cast<size_t>(b.serie)];
      // Stops one short of the last coupon, so the bond always has at least one later flow to
      // discount.
      const int k = std::uniform_int_distribution<int>(1, kCupones - 1)(azar);
      const TFecha vcto = x.tabla[static_cast<size_t>(k)].Fecha_Vcto;
      // One draw in 20 puts the date exactly on a coupon; the others fall 1 to 80 days before it.
      // The shortest period, three months, has at least 89 days, so the date stays within the
      // period that ends at coupon k.
      b.fecha = std::uniform_int_distribution<int>(0, 19)(azar) == 0
                    ? vcto
                    : vcto.Suma_Dias(-std::uniform_int_distribution<int>(1, 80)(azar));
      // Keeps the date from falling before the issue. With offsets of at most 80 days it changes
      // nothing, but a wider range could need it on the first coupon.
      if (b.fecha < x.emision) b.fecha = x.emision;
      // The exponent is what is uniform, so there are about as many nominals between 10,000 and
      // 100,000 as between 10 and 100 million.
      b.nominales = std::pow(10.0, std::uniform_real_distribution<double>(4, 8)(azar));
      b.tasa = std::uniform_real_distribution<double>(-2, 20)(azar);
      double base = 0, pct = 0, imp = 0;
      bool ok = false;
      QString m, t;
      // Series, date, nominal and rate must be drawn before this call, because Fechas reads the
      // first two. The result goes straight into b.valor.
      Calcula_Valor_Presente({}, {}, QStringLiteral("S"), x.tabla, QStringLiteral("BONO"), x.descriptor, b.tasa, 0,
                             Fechas(b), b.nominales, 0, b.nominales, true, false, QStringLiteral("TIR"),
                             QStringLiteral("N"), QString(), b.nominales, 0, QString(), base, b.valor, pct, imp, ok, m,
                             t);
    }
  }
  // The maturity is the due date of the last row, so the table must already be complete.
  TRegistro_Fechas Fechas(const TBono& b) const {
    const TSerie_Bala& x = series[static_cast<size_t>(b.serie)];
    TRegistro_Fechas f;
    f.Fecha_Calculo = b.fecha;
    f.Fecha_Emision = x.emision;
    f.Fecha_Vencimiento = x.tabla[kCupones].Fecha_Vcto;
    return f;
  }
};

// Built on the first call, which the benchmark makes before its loop, so generating the portfolio
// is not timed.
TBalas& Balas() {
  static TBalas b;
  return b;
}

// Result i belongs to bond i, and the flat loops rely on that to pair the flows with their value.
std::vector<TFlujos_Planos> Flujos_Planos(const TBalas& b) {
  std::vector<TFlujos_Planos> v(b.bonos.size());
  for (size_t i = 0; i < b.bonos.size(); ++i) {
    const TBono& p = b.bonos[i];
    const TSerie_Bala& x = b.series[static_cast<size_t>(p.serie)];
    // Selects the day count of the flat loops: real days over 365 for TC365, and months of 30 days
    // over 360 for any other code.
    const bool exactos = x.descriptor.TASA_VALOR_PTE == QLatin1String("TC365");
    for (int k = 1; k <= kCupones; ++k) {
      const TRegArrayMemDesarr& r = x.tabla[static_cast<size_t>(k)];
      // A flow due on the bond's own date is kept, with time 0.
      if (r.Fecha_Vcto < p.fecha) continue;
      const QDate a = p.fecha.A_QDate(), c = r.Fecha_Vcto.A_QDate();
      // In the 30-day case, from 31 January to 15 March is 2 * 30 + 15 - 30 = 45 days, that is
      // 0.125 years.
      const double dias = exactos ? static_cast<double>(c.toJulianDay() - a.toJulianDay())
                                  : (c.year() - a.year()) * 360.0 + (c.month() - a.month()) * 30.0 +
                                        std::min(c.day(), 30) - std::min(a.day(), 30);
      v[i].t.push_back(dias / (exactos ? 365 : 360));
      // Table flows are per 100 of nominal: 103 on a nominal of 1,000,000 becomes 1,030,000.
      v[i].flujo.push_back(r.Valor_Cupon * p.nominales / 100);
    }
  }
  return v;
}

// The rounds of the search and of the flat bisection.
std::vector<TTiempo_Ronda> g_busqueda, g_biseccion;

// Declared ahead because g_informe needs it here, while its body comes after the benchmark.
void Informa(const TReportero_Tasas&);
const TAl_Terminar g_informe(Informa);

// Counters: microseconds per bond, mean trials, failures, the largest distance to the rate
// the value was computed at, and the ratios of the search's time to the flat bisection's and to
// the Newton loop's.
void BM_Busqueda_TIR_Balas(benchmark::State& state) {
  TBalas& b = Balas();
  const std::vector<TFlujos_Planos> planos = Flujos_Planos(b);
  std::vector<double> tasas(b.bonos.size());
  double segundos = 0, segundos_newton = 0, segundos_biseccion = 0, iteraciones = 0, iteraciones_planas = 0;
  double fallas = 0, sentencias = 0;
  int vueltas = 0;
  g_busqueda.clear();
  g_biseccion.clear();
  for (auto _ : state) {
    iUltimo_Cupon = kCupones;
    const qint64 sentencias_antes = TQuery::Sentencias_Ejecutadas();
    const TCronometro reloj;
    const double inicio = (Us_CPU() / 1e6);
    for (size_t i = 0; i < b.bonos.size(); ++i) {
      const TBono& p = b.bonos[i];
      TSerie_Bala& x = b.series[static_cast<size_t>(p.serie)];
      // The value is copied to a local variable before being handed to the search, so the stored
      // target stays the same for the flat loops and for later rounds.
      double valor = p.valor, tasa = 0, pct = 0, base = 0;
      int n = 0;
      bool ok = false;
      QString mensaje, titulo;
      Busqueda_TIR_Compra({}, {}, QStringLiteral("S"), x.tabla, x.descriptor, b.Fechas(p), QStringLiteral("BONO"),
                          p.nominales, p.nominales, 100, true, false, QString(), QString(), valor, tasa, pct, base, ok,
                          mensaje, titulo, &n);
      // Each round overwrites the rates, so the deviation worked out at the end belongs to the
      // last one. A failed search leaves its rate here too and is counted apart.
      tasas[i] = tasa;
      iteraciones += n;
      if (!ok) ++fallas;
    }
    segundos += (Us_CPU() / 1e6) - inicio;
    g_busqueda.push_back(reloj.Toma());
    sentencias += static_cast<double>(TQuery::Sentencias_Ejecutadas() - sentencias_antes);
    // The flat loops stay out of the time the library reports, which covers the search only; their
    // cost is taken with the clocks below.
    state.PauseTiming();
    // Called before each flat loop and outside both of their timings, so neither loop is charged
    // for it.
    Limpia_AVX_Planos();
    const double inicio_newton = (Us_CPU() / 1e6);
    double total = 0;
    int n = 0;
    // The summed rates exist only to keep the work from being optimized away. The n given back
    // here is not added to any counter, unlike that of the bisection.
    for (size_t i = 0; i < planos.size(); ++i) total += Tir_Newton(planos[i], b.bonos[i].valor, 0.5e-4, n) * 100;
    benchmark::DoNotOptimize(total);
    segundos_newton += (Us_CPU() / 1e6) - inicio_newton;
    Limpia_AVX_Planos();
    const TCronometro reloj_biseccion;
    const double inicio_biseccion = (Us_CPU() / 1e6);
    double suma = 0;
    for (size_t i = 0; i < planos.size(); ++i) {
      suma += Tir_Biseccion(planos[i], b.bonos[i].valor, n);
      iteraciones_planas += n;
    }
    benchmark::DoNotOptimize(suma);
    segundos_biseccion += (Us_CPU() / 1e6) - inicio_biseccion;
    // One entry per round in each vector, so the search and the bisection of the same round can be
    // compared by position.
    g_biseccion.push_back(reloj_biseccion.Toma());
    state.ResumeTiming();
    ++vueltas;
  }
  double desvio = 0;
  // The distance is in the units of the rate: finding 7.2503 for a bond valued at 7.25 counts as
  // 0.0003.
  for (size_t i = 0; i < b.bonos.size(); ++i) desvio = std::max(desvio, std::fabs(tasas[i] - b.bonos[i].tasa));
  // Bonds over all rounds, the divisor for the figures per bond: 6 s in 3 rounds are 6 / 300,000 *
  // 1e6 = 20 us each.
  const double bonos = static_cast<double>(kBonos) * vueltas;
  state.counters["us_bono"] = segundos / bonos * 1e6;
  state.counters["iteraciones_media"] = iteraciones / bonos;
  state.counters["fallas"] = fallas / vueltas;
  state.counters["sentencias_bono"] = sentencias / bonos;
  state.counters["desvio_max_tasa"] = desvio;
  state.counters["s_busqueda"] = segundos / vueltas;
  state.counters["s_newton"] = segundos_newton / vueltas;
  state.counters["razon_newton"] = segundos / segundos_newton;
  state.counters["s_biseccion"] = segundos_biseccion / vueltas;
  state.counters["iteraciones_planas"] = iteraciones_planas / bonos;
  state.counters["razon_biseccion"] = segundos / segundos_biseccion;
  std::printf(
      "busqueda de TIR, %d balas de %d cupones: %.3f s por vuelta, %.2f us por bono, %.1f iteraciones, "
      "%.0f fallas; biseccion plana %.3f s, %.1f iteraciones, razon %.2f; Newton plano %.3f s, razon "
      "%.1f (promedios)\n",
      kBonos, kCupones, segundos / vueltas, segundos / bonos * 1e6, iteraciones / bonos, fallas / vueltas,
      segundos_biseccion / vueltas, iteraciones_planas / bonos, segundos / segundos_biseccion,
      segundos_newton / vueltas, segundos / segundos_newton);
}
// One iteration is one round, so the number of rounds is settled when the benchmark is registered.
BENCHMARK(BM_Busqueda_TIR_Balas)->Unit(benchmark::kMillisecond)->Iterations(Rondas_Bench());

// Prints nothing if the benchmark did not run. The first goal takes the rounds of the search as
// they are.
void Informa(const TReportero_Tasas&) {
  if (g_busqueda.empty()) return;
  Informa_Objetivo({"búsqueda de TIR, una vuelta", 8, "s", TMedida_Objetivo::Procesador, 3},
                   Texto("%d balas de %d cupones", kBonos, kCupones), Tiempos(g_busqueda));
  // The goal is judged on the ratios of the rounds, while the text beside it shows the median time
  // of each side.
  Informa_Objetivo({"búsqueda de TIR contra la bisección plana", 2, "veces", TMedida_Objetivo::Procesador},
                   Texto("búsqueda %.3f s, bisección plana %.3f s de procesador (medianas)", Mediana_Cpu(g_busqueda),
                         Mediana_Cpu(g_biseccion)),
                   Razones(g_busqueda, g_biseccion));
}

}  // namespace
