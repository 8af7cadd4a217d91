#pragma once
// The main of the benchmark programs that print their ratios: a console reporter that keeps the
// best rate of a counter (per second of real time) of each run whose name holds a given part, the
// registration of a path and its floors in rounds, and the run of the program's benchmarks, with
// the program's heap policy, before the ratios are printed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Memoria_Proceso.h"

class TReportero_Tasas final : public benchmark::ConsoleReporter {
 public:
  TReportero_Tasas(const char* contador, std::vector<std::pair<const char*, double*>> destinos)
      : contador_(contador), destinos_(std::move(destinos)) {}
  // Also keeps the real time (seconds) of each run whose name holds a given part.
  TReportero_Tasas& Tiempos(std::vector<std::pair<const char*, double*>> tiempos) {
    tiempos_ = std::move(tiempos);
    return *this;
  }
  // A name run in several rounds keeps its best: the shortest time and the highest rate.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string nombre = r.benchmark_name();
      if (r.iterations > 0) {
        const double t = r.real_accumulated_time / static_cast<double>(r.iterations);
        const auto [it, nuevo] = mejor_tiempo_.try_emplace(nombre, t);
        if (!nuevo) it->second = std::min(it->second, t);
        for (const auto& [parte, destino] : tiempos_)
          if (nombre.find(parte) != std::string::npos) *destino = it->second;
      }
      const auto it = r.counters.find(contador_);
      if (it == r.counters.end() || r.real_accumulated_time <= 0) continue;
      const double tasa = it->second.value / r.real_accumulated_time;
      const auto [mt, nueva] = mejor_tasa_.try_emplace(nombre, tasa);
      if (!nueva) mt->second = std::max(mt->second, tasa);
      for (const auto& [parte, destino] : destinos_)
        if (nombre.find(parte) != std::string::npos) *destino = mt->second;
    }
  }

 private:
  std::string contador_;
  std::vector<std::pair<const char*, double*>> destinos_;
  std::vector<std::pair<const char*, double*>> tiempos_;
  std::map<std::string, double> mejor_tiempo_, mejor_tasa_;
};

// Rounds of the paths measured against their floors: BENCH_RONDAS, 3 unless given.
inline int Rondas_Bench() {
  const int r = qEnvironmentVariableIntValue("BENCH_RONDAS");
  return r > 0 ? r : 3;
}

// Registers each benchmark once per round, one run each, every round in the given order: a path
// and its floor run side by side, and the reporter keeps the best of each, so that a swing of the
// machine during one run does not decide the ratio.
inline void Registra_En_Rondas(std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> lista,
                               bool bTiempo_Real = false) {
  for (int r = 0; r < Rondas_Bench(); ++r)
    for (const auto& [nombre, funcion] : lista) {
      benchmark::internal::Benchmark* b =
          benchmark::RegisterBenchmark(nombre, funcion)->Iterations(1)->Unit(benchmark::kMillisecond);
      if (bTiempo_Real) b->UseRealTime();
    }
}

// The goals of the paths: against the replay of their own statements by raw SQLite, against
// pure inserts of their rows, and the growth of their cost per row from the smaller size to the
// larger one.
constexpr double kObjetivo_Mismas_Sentencias = 1.25;
constexpr double kObjetivo_Inserciones_Puras = 2.0;
constexpr double kObjetivo_Crecimiento = 1.3;

// A printf-style text.
[[gnu::format(printf, 1, 2)]] inline std::string Texto(const char* formato, ...) {
  char texto[512];
  va_list args;
  va_start(args, formato);
  std::vsnprintf(texto, sizeof texto, formato, args);
  va_end(args);
  return texto;
}

// One line of a ratio with its goal, "<clase>: <camino>: <detalle>; <razon> veces<unidad>
// (objetivo <= <objetivo>) CUMPLE" (or NO CUMPLE); scripts/bench gathers these lines at the end
// of its run, one per path, so the path holds no ':' and the unit no ';'.
inline void Informa_Objetivo(const char* clase, const char* camino, const std::string& detalle, double razon,
                             double objetivo, const char* unidad = "") {
  std::printf("%s: %s: %s; %.2f veces%s (objetivo <= %.2f) %s\n", clase, camino, detalle.c_str(), razon, unidad,
              objetivo, razon <= objetivo ? "CUMPLE" : "NO CUMPLE");
}

// One line of a path against its floor (the same work by raw SQLite): both times, the ratio and
// its goal.
inline void Informa_Suelo(const char* camino, double programa_s, double suelo_s, double objetivo,
                          const char* suelo = "sus mismas sentencias en SQLite directo") {
  if (programa_s <= 0 || suelo_s <= 0) return;
  Informa_Objetivo("suelo", camino, Texto("%.1f ms, %s %.1f ms", programa_s * 1000, suelo, suelo_s * 1000),
                   programa_s / suelo_s, objetivo);
}

// Runs the program's benchmarks through the reporter, then informa(); 1 when none ran.
inline int Corre_Con_Tasas(int argc, char** argv, TReportero_Tasas& reportero, void (*informa)()) {
  Fija_Politica_Memoria();  // as the program's start sets it
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const size_t corridos = benchmark::RunSpecifiedBenchmarks(&reportero);
  benchmark::Shutdown();
  informa();
  return corridos > 0 ? 0 : 1;
}
