// Flow discounting, accrued par and duration sums of a book of 100,000 positions over 2,000
// series tables preloaded in memory, beside a flat-array loop that prices the same flows and
// solves their flat yield by Newton's method in the same run. Each iteration is a round
// (BENCH_RONDAS) of the goal, a pass under 1 s, printed at the end.
#include <benchmark/benchmark.h>

#include <QDate>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Variables_Valorizacion.h"
#include "Duration_Convexidad.h"
#include "Entorno_Memoria.h"
#include "Flujos_Planos.h"
#include "Formulas_Valorizacion.h"
#include "Funciones_Valorizacion.h"
#include "Reportero_Tasas.h"

namespace {

constexpr int kSeries = 2000;
constexpr int kPosiciones = 100000;
constexpr int kCupones = 20;

// Row k of the table holds coupon k, from 1 to kCupones; row 0 stays blank, which is why the table
// is sized one larger than the coupon count.
struct TSerie {
  TArray_Mem_Desarr tabla;
  TReg_descriptor descriptor;
  TFecha emision;
};

struct TPosicion {
  int serie;
  TFecha fecha;
  double tasa;
};

struct TCartera : TEntorno_Memoria {
  std::unique_ptr<TdmComunInversiones> inversiones;
  std::vector<TSerie> series;
  std::vector<TPosicion> posiciones;

  // The base environment is constructed before this body runs, so it already stands when the
  // investments module is created. The global only borrows the pointer; the book keeps ownership.
  TCartera() : TEntorno_Memoria("descuento.db") {
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    Define_Tasas_Compuestas();

    // A fixed seed repeats the same draws from run to run, so timings compare like with like.
    // Adding or reordering a draw below changes the positions drawn after it.
    std::mt19937 azar(19);
    series.resize(kSeries);
    for (int s = 0; s < kSeries; ++s) {
      TSerie& x = series[static_cast<size_t>(s)];
      const int meses = s % 3 == 0 ? 3 : 6;
      const bool amortiza = s % 5 == 1;
      const double cupon = 2 + (s % 9);
      x.emision = TFecha::Desde(QDate(2015 + s % 8, 1 + s % 12, 1 + s % 28));
      x.tabla.resize(kCupones + 1);
      double saldo = 100;
      TFecha anterior = x.emision;
      for (int k = 1; k <= kCupones; ++k) {
        TRegArrayMemDesarr& r = x.tabla[static_cast<size_t>(k)];
        // Interest is taken on the balance before this coupon's amortization. Series 1 pays 3 %
        // every 6 months and amortizes: coupon 1 is 100 * 3 / 100 * 6 / 12 = 1.5 plus 5, a flow of
        // 6.5, and coupon 2 earns 1.425 on the remaining 95.
        const double interes = saldo * cupon / 100 * meses / 12;
        const double amortizacion = amortiza ? 100.0 / kCupones : (k == kCupones ? 100 : 0);
        saldo -= amortizacion;
        r.Nro_Cupon = k;
        r.Fecha_Vcto_Anterior = anterior;
        // Each date is counted from the issue date, whose day is at most 28, so adding months
        // never shortens it to a month end.
        r.Fecha_Vcto = anterior = TFecha::Desde(x.emision.A_QDate().addMonths(k * meses));
        r.Interes = r.Interes_Original = interes;
        r.Amortizacion = r.Amortizacion_Original = amortizacion;
        r.Valor_Cupon = r.Valor_Cupon_Original = interes + amortizacion;
        r.Saldo_Insoluto = r.Saldo_Insoluto_Original = std::max(saldo, 0.0);
        r.Factor_Varcam = 1;
        r.Dias_Base_PAR = s % 4 == 3 ? 360 : 365;
      }
      x.descriptor = Descriptor_Generado(s, kCupones, meses, cupon);
    }
    // Positions valued on a date inside the life of their series, about 5 % on a coupon.
    posiciones.resize(kPosiciones);
    for (TPosicion& p : posiciones) {
      p.serie = std::uniform_int_distribution<int>(0, kSeries - 1)(azar);
      const TSerie& x = series[static_cast<size_t>(p.serie)];
      const int k = std::uniform_int_distribution<int>(1, kCupones)(azar);
      const TFecha vcto = x.tabla[static_cast<size_t>(k)].Fecha_Vcto;
      // One draw in 20 lands on the coupon date. The others go back at most 80 days, fewer than
      // the 89 of the shortest three-month period, so coupon k is still the next one due.
      p.fecha = std::uniform_int_distribution<int>(0, 19)(azar) == 0
                    ? vcto
                    : vcto.Suma_Dias(-std::uniform_int_distribution<int>(1, 80)(azar));
      if (p.fecha < x.emision) p.fecha = x.emision;
      p.tasa = std::uniform_real_distribution<double>(0.5, 9)(azar);
    }
  }
};

// Built on the first call, which the benchmark makes ahead of its timed loop, so generating the
// book costs no measured time.
TCartera& Cartera() {
  static TCartera c;
  return c;
}

double Ultimo_Total = 0;

// One position through the engine: present value at its rate, accrued par, duration sums.
double Valoriza(TCartera& c, const TPosicion& p) {
  TSerie& x = c.series[static_cast<size_t>(p.serie)];
  // This global is the engine's row count of the last table loaded. These tables were filled by
  // hand, so it is set here before the calls.
  iUltimo_Cupon = kCupones;
  double pv = 0, par = 0, d = 0, dm = 0, cx = 0;
  bool ok = false;
  QString mensaje, titulo;
  Descuento_Flujos(x.tabla, x.descriptor, x.descriptor.TASA_VALOR_PTE, QString(), QStringLiteral("N"), false, false,
                   true, p.fecha, p.tasa, pv, ok, mensaje, titulo);
  TRegistro_Fechas f;
  f.Fecha_Calculo = p.fecha;
  f.Fecha_Emision = x.emision;
  Valor_Par_Devengado_Fijo(x.tabla, x.descriptor, f, true, QString(), QStringLiteral("N"), par, ok, mensaje, titulo);
  // The day count follows the descriptor's present value rate: actual days over 365 for TC365,
  // otherwise 30-day months over 360. Flujos_Planos makes the same choice and the two must change
  // together, or the loops would price different times.
  const bool exactos = x.descriptor.TASA_VALOR_PTE == QLatin1String("TC365");
  Calcula_Duration_Convexidad_Tabla(x.tabla, kCupones, x.descriptor, x.descriptor.SERIE, p.fecha, p.tasa, 100,
                                    exactos ? 365 : 360, exactos ? QStringLiteral("EXACTOS") : QStringLiteral("360 E"),
                                    QStringLiteral("CL"), d, dm, cx, ok, mensaje, titulo);
  // The sum has no financial meaning; it gives the caller one value that depends on all three
  // calculations.
  return pv + par + d;
}

// The same flows as flat arrays, built outside the timing.
std::vector<TFlujos_Planos> Flujos_Planos(TCartera& c) {
  // Entry i belongs to position i; Segundos_Planos pairs the two vectors by index to find the
  // rate.
  std::vector<TFlujos_Planos> v(c.posiciones.size());
  for (size_t i = 0; i < c.posiciones.size(); ++i) {
    const TPosicion& p = c.posiciones[i];
    const TSerie& x = c.series[static_cast<size_t>(p.serie)];
    const bool exactos = x.descriptor.TASA_VALOR_PTE == QLatin1String("TC365");
    for (int k = 1; k <= kCupones; ++k) {
      const TRegArrayMemDesarr& r = x.tabla[static_cast<size_t>(k)];
      // A coupon due on the valuation date itself is kept, with time 0. Since no position is dated
      // after its last coupon, at least one flow remains.
      if (r.Fecha_Vcto < p.fecha) continue;
      const QDate a = p.fecha.A_QDate(), b = r.Fecha_Vcto.A_QDate();
      // In the 360 case day 31 counts as 30. From 15 January 2020 to 10 March 2021 gives 360 + 60
      // + 10 - 15 = 415 days, a time of 415 / 360 = 1.153 years.
      const double dias = exactos ? b.toJulianDay() - a.toJulianDay()
                                  : (b.year() - a.year()) * 360.0 + (b.month() - a.month()) * 30.0 +
                                        std::min(b.day(), 30) - std::min(a.day(), 30);
      v[i].t.push_back(dias / (exactos ? 365 : 360));
      v[i].flujo.push_back(r.Valor_Cupon);
    }
  }
  return v;
}

double Segundos_Planos(const std::vector<TFlujos_Planos>& planos, const std::vector<TPosicion>& posiciones) {
  Limpia_AVX_Planos();
  const auto inicio = std::chrono::steady_clock::now();
  double total = 0;
  for (size_t i = 0; i < planos.size(); ++i) total += Precio_Y_Tir(planos[i], posiciones[i].tasa, 1e-10);
  // Without a visible use of the total, the compiler could drop the loop being timed.
  benchmark::DoNotOptimize(total);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// The book through the engine; counters: positions per second and the ratio of its time to the
// flat-array loop's, both measured in this run.
std::vector<TTiempo_Ronda> g_vueltas;

void Informa(const TReportero_Tasas&) {
  // No rounds are stored when the benchmark was filtered out of the run, and then there is nothing
  // to report.
  if (g_vueltas.empty()) return;
  Informa_Objetivo({"descuento de flujos de la cartera, una vuelta", 1, "s", TMedida_Objetivo::Real, 3},
                   Texto("%d posiciones", kPosiciones), Tiempos(g_vueltas));
}
const TAl_Terminar g_informe(Informa);

void BM_Descuento_Cartera(benchmark::State& state) {
  TCartera& c = Cartera();
  const std::vector<TFlujos_Planos> planos = Flujos_Planos(c);
  double segundos = 0, segundos_planos = 0;
  int vueltas = 0;
  // The function runs again for each repetition; clearing keeps the rounds of an earlier one out
  // of the report.
  g_vueltas.clear();
  for (auto _ : state) {
    const TCronometro reloj;
    double total = 0;
    for (const TPosicion& p : c.posiciones) total += Valoriza(c, p);
    benchmark::DoNotOptimize(total);
    Ultimo_Total = total;
    // The reading is taken before the flat loop starts, so a round holds the engine's time alone.
    // The pause below keeps the flat loop out of the library's own figure as well.
    g_vueltas.push_back(reloj.Toma());
    segundos += g_vueltas.back().real;
    state.PauseTiming();
    segundos_planos += Segundos_Planos(planos, c.posiciones);
    state.ResumeTiming();
    ++vueltas;
  }
  // A plain counter, already divided by the seconds measured here: 3 rounds taking 1.5 s in total
  // give 100,000 * 3 / 1.5 = 200,000 positions per second.
  state.counters["posiciones_s"] = benchmark::Counter(static_cast<double>(kPosiciones) * vueltas / segundos);
  state.counters["s_cartera"] = segundos / vueltas;
  state.counters["s_planos"] = segundos_planos / vueltas;
  // Both totals cover the same number of rounds, so their quotient is also the ratio of the
  // averages.
  state.counters["razon_planos"] = segundos / segundos_planos;
  std::printf("cartera %d posiciones: %.3f s por vuelta, arreglo plano con Newton %.3f s, razon %.2f (promedios)\n",
              kPosiciones, segundos / vueltas, segundos_planos / vueltas, segundos / segundos_planos);
}
// The iteration count is fixed because each iteration is one round of the goal; left to itself,
// the library would choose how many to run.
BENCHMARK(BM_Descuento_Cartera)->Unit(benchmark::kMillisecond)->Iterations(Rondas_Bench());

}  // namespace
