#pragma once
// The goals of the benchmarks, each one line that scripts/bench gathers into its summary:
//
//   objetivo: <camino>: <detalle>; mediana <m> <unidad> (<min>–<max>, <n> rondas), procesador <m>
//   (<min>–<max>), carga <a>–<b> en <c> núcleos, objetivo <= <g> en tiempo real: CUMPLE
//
// (NO CUMPLE; SIN MEDIDA when no round was measured; SIN OBJETIVO where no goal is written). The
// figure of a round comes from that round alone: a path's time over its floor's time of the same
// round, or the path's own time or memory. The goal is met when the median of the rounds is within
// it, in the measure it names: wall time, with the processor's figure beside it, unless the goal
// is written in processor time. The load is the one-minute load average of the machine at the end
// of each measured run. The path holds no ": " and the summary no ';'.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

// A printf-style text.
[[gnu::format(printf, 1, 2)]] inline std::string Texto(const char* formato, ...) {
  char texto[1024];
  va_list args;
  va_start(args, formato);
  std::vsnprintf(texto, sizeof texto, formato, args);
  va_end(args);
  return texto;
}

constexpr double kSin_Valor = std::numeric_limits<double>::quiet_NaN();

// The one-minute load average of the machine; -1 when it cannot be read.
inline double Carga_Maquina() {
  double carga = -1;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &carga) != 1) carga = -1;
    std::fclose(f);
  }
  return carga;
}

// Processor seconds of the calling thread (other processes on the machine do not count).
inline double Segundos_Procesador() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The wall and processor seconds of one measured run, and the load when it ended. A run that
// failed holds no values.
struct TTiempo_Ronda {
  double real = kSin_Valor, cpu = kSin_Valor, carga = -1;
  bool Valido() const { return std::isfinite(real) && real > 0; }
};

// Times a piece of work from its construction (or Reinicia) to Toma.
class TCronometro {
 public:
  TCronometro() { Reinicia(); }
  void Reinicia() {
    inicio_ = std::chrono::steady_clock::now();
    cpu_ = Segundos_Procesador();
  }
  TTiempo_Ronda Toma() const {
    TTiempo_Ronda t;
    t.real = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio_).count();
    t.cpu = Segundos_Procesador() - cpu_;
    t.carga = Carga_Maquina();
    return t;
  }

 private:
  std::chrono::steady_clock::time_point inicio_;
  double cpu_ = 0;
};

// The figure of one round: its wall value, its processor value (none for a memory figure) and the
// load of the machine.
struct TCifra_Ronda {
  double real = kSin_Valor, cpu = kSin_Valor, carga = -1;
};

// Each round's ratio of the program's time to the floor's, by the rounds' order, times factor (a
// ratio per row between runs of different rows); a round where either failed is left out.
inline std::vector<TCifra_Ronda> Razones(const std::vector<TTiempo_Ronda>& programa,
                                         const std::vector<TTiempo_Ronda>& suelo, double factor = 1) {
  std::vector<TCifra_Ronda> v;
  for (size_t i = 0; i < std::min(programa.size(), suelo.size()); ++i) {
    const TTiempo_Ronda &p = programa[i], &s = suelo[i];
    if (!p.Valido() || !s.Valido()) continue;
    TCifra_Ronda c;
    c.real = factor * p.real / s.real;
    c.cpu = std::isfinite(p.cpu) && std::isfinite(s.cpu) && s.cpu > 0 ? factor * p.cpu / s.cpu : kSin_Valor;
    c.carga = std::max(p.carga, s.carga);
    v.push_back(c);
  }
  return v;
}

// Each round's own times, times escala (1000 for milliseconds).
inline std::vector<TCifra_Ronda> Tiempos(const std::vector<TTiempo_Ronda>& programa, double escala = 1) {
  std::vector<TCifra_Ronda> v;
  for (const TTiempo_Ronda& p : programa)
    if (p.Valido()) v.push_back({escala * p.real, std::isfinite(p.cpu) ? escala * p.cpu : kSin_Valor, p.carga});
  return v;
}

// The median of the finite values; NaN when there is none.
inline double Mediana(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); }), v.end());
  if (v.empty()) return kSin_Valor;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
// The median wall (or processor) seconds of a side's rounds.
inline double Mediana_Real(const std::vector<TTiempo_Ronda>& t) {
  std::vector<double> v;
  for (const TTiempo_Ronda& x : t) v.push_back(x.real);
  return Mediana(v);
}
inline double Mediana_Cpu(const std::vector<TTiempo_Ronda>& t) {
  std::vector<double> v;
  for (const TTiempo_Ronda& x : t) v.push_back(x.cpu);
  return Mediana(v);
}

// What decides a goal: the wall figure, the processor figure, or a figure that is no time.
enum class TMedida_Objetivo { Real, Procesador, Valor };

struct TObjetivo {
  std::string camino;
  double objetivo = kSin_Valor;  // none written
  const char* unidad = "veces";
  TMedida_Objetivo medida = TMedida_Objetivo::Real;
  int decimales = 2;
};

// The status a goal's median gives.
inline const char* Estado_Objetivo(double objetivo, double mediana) {
  if (!std::isfinite(mediana)) return "SIN MEDIDA";
  if (!std::isfinite(objetivo)) return "SIN OBJETIVO";
  return mediana <= objetivo ? "CUMPLE" : "NO CUMPLE";
}

// The summary of a goal over its rounds (the part of the line after the last ';').
inline std::string Resumen_Objetivo(const TObjetivo& o, const std::vector<TCifra_Ronda>& rondas) {
  std::vector<double> reales, cpus, cargas;
  for (const TCifra_Ronda& r : rondas) {
    reales.push_back(r.real);
    cpus.push_back(r.cpu);
    if (r.carga >= 0) cargas.push_back(r.carga);
  }
  const auto extremos = [](const std::vector<double>& v, double& a, double& b) {
    a = std::numeric_limits<double>::infinity(), b = -a;
    int n = 0;
    for (const double x : v)
      if (std::isfinite(x)) a = std::min(a, x), b = std::max(b, x), ++n;
    return n;
  };
  const int d = o.decimales;
  const bool por_cpu = o.medida == TMedida_Objetivo::Procesador;
  const double m_real = Mediana(reales), m_cpu = Mediana(cpus);
  const double decide = por_cpu ? m_cpu : m_real;
  std::string r;
  double a = 0, b = 0;
  const int n = extremos(reales, a, b);
  if (n == 0) {
    r = "sin rondas medidas";
  } else {
    r = Texto("mediana %.*f%s%s (%.*f–%.*f, %d %s)", d, m_real, *o.unidad ? " " : "", o.unidad, d, a, d, b, n,
              n == 1 ? "ronda" : "rondas");
    if (o.medida != TMedida_Objetivo::Valor && extremos(cpus, a, b) > 0)
      r += Texto(", procesador %.*f (%.*f–%.*f)", d, m_cpu, d, a, d, b);
  }
  if (extremos(cargas, a, b) > 0)
    r += Texto(", carga %.1f–%.1f en %ld núcleos", a, b, static_cast<long>(sysconf(_SC_NPROCESSORS_ONLN)));
  if (std::isfinite(o.objetivo))
    r += Texto(", objetivo <= %.*f%s%s%s", d, o.objetivo, *o.unidad ? " " : "", o.unidad,
               o.medida == TMedida_Objetivo::Real         ? " en tiempo real"
               : o.medida == TMedida_Objetivo::Procesador ? " en procesador"
                                                          : "");
  return r + ": " + Estado_Objetivo(o.objetivo, decide);
}

// Prints the goal's line: "objetivo: <camino>: <detalle>; <resumen>".
inline void Informa_Objetivo(const TObjetivo& o, const std::string& detalle, const std::vector<TCifra_Ronda>& rondas) {
  std::printf("objetivo: %s: %s; %s\n", o.camino.c_str(), detalle.c_str(), Resumen_Objetivo(o, rondas).c_str());
  std::fflush(stdout);
}

// A path against its floor, wall time deciding: both medians in the detail.
inline void Informa_Suelo(const std::string& camino, const std::vector<TTiempo_Ronda>& programa,
                          const std::vector<TTiempo_Ronda>& suelo, double objetivo,
                          const char* nombre_suelo = "sus mismas sentencias en SQLite directo") {
  Informa_Objetivo({camino, objetivo},
                   Texto("programa %.1f ms, %s %.1f ms (medianas)", Mediana_Real(programa) * 1000, nombre_suelo,
                         Mediana_Real(suelo) * 1000),
                   Razones(programa, suelo));
}

// The goals of the paths: against the replay of their own statements by raw SQLite, against
// pure inserts of their rows, and the growth of their cost per row from the smaller size to the
// larger one.
constexpr double kObjetivo_Mismas_Sentencias = 1.25;
constexpr double kObjetivo_Inserciones_Puras = 2.0;
constexpr double kObjetivo_Crecimiento = 1.3;
