#pragma once
// The flat reference of the valuation benchmarks: a position's flows as plain arrays (years to
// each flow and its amount), priced at an annual compound yield and solved by Newton's method or
// by the engine's bisection, and the processor-time clock they are measured with.
#include <cmath>
#include <ctime>
#include <vector>

struct TFlujos_Planos {
  std::vector<double> t, flujo;
  double tasa = 0;  // percent, for the callers that keep the rate beside the flows
};

// Microseconds of processor time of this thread: the machine is shared, wall time is not the
// engine's.
inline double Us_CPU() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Clears the upper halves of the AVX registers that a QHash lookup with a QString key leaves in
// use (Qt 6.4): the flat loops are timed as plain code runs, not behind that dependency.
inline void Limpia_AVX_Planos() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (__builtin_cpu_supports("avx")) asm volatile("vzeroupper");
#endif
}

// The flows' value at the yield y (a fraction) and, when asked, its derivative.
inline double Precio_Plano(const TFlujos_Planos& f, double y, double* derivada) {
  double p = 0, dp = 0;
  for (size_t k = 0; k < f.t.size(); ++k) {
    const double v = f.flujo[k] * std::pow(1 + y, -f.t[k]);
    p += v;
    dp -= f.t[k] * v / (1 + y);
  }
  if (derivada) *derivada = dp;
  return p;
}

// The yield (a fraction) at which the flows are worth the value, by Newton from 5 %, until the
// value is met within the tolerance; iteraciones receives the steps taken.
inline double Tir_Newton(const TFlujos_Planos& f, double valor, double tolerancia, int& iteraciones) {
  double y = 0.05;
  for (iteraciones = 0; iteraciones < 50; ++iteraciones) {
    double dp = 0;
    const double diferencia = Precio_Plano(f, y, &dp) - valor;
    if (std::fabs(diferencia) < tolerancia || dp == 0) break;
    y -= diferencia / dp;
  }
  return y;
}

// The yield (percent) at which the flows are worth the value, by the engine's bisection: the
// midpoint of [-29, 50], at most 100 trials, until the value x 10000 rounded (ties to even)
// meets the target's, the upper limit moving down while the value is not above the target;
// iteraciones receives the trials taken.
inline double Tir_Biseccion(const TFlujos_Planos& f, double valor, int& iteraciones) {
  double inferior = -29, superior = 50, tasa = 0, clave = 0;
  const double objetivo = std::nearbyint(valor * 1e4);
  for (iteraciones = 0; iteraciones < 100 && clave != objetivo; ++iteraciones) {
    tasa = (inferior + superior) / 2;
    const double v = Precio_Plano(f, tasa / 100, nullptr);
    clave = std::nearbyint(v * 1e4);
    (v <= valor ? superior : inferior) = tasa;
  }
  return tasa;
}

// Price at the rate (percent), then the flat yield of that price; the sum keeps both alive. The
// tolerance is on the value, or a fraction of it when relativa.
inline double Precio_Y_Tir(const TFlujos_Planos& f, double tasa, double tolerancia, bool relativa = false) {
  const double objetivo = Precio_Plano(f, tasa / 100, nullptr);
  int iteraciones = 0;
  return objetivo + Tir_Newton(f, objetivo, relativa ? tolerancia * objetivo : tolerancia, iteraciones);
}
