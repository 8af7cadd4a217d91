#pragma once
// The main of the benchmark programs that print their ratios and goals: a console reporter that
// keeps every round of each run (its wall and processor time per iteration and the load of the
// machine, Objetivos.h) and the median rate of a counter (per second of real time) of each run
// whose name holds a given part, the registration of a path and its floors in rounds, and the run
// of the program's benchmarks, with the program's heap policy, before the goals are printed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Memoria_Proceso.h"
#include "Objetivos.h"

class TReportero_Tasas final : public benchmark::ConsoleReporter {
 public:
  TReportero_Tasas(const char* contador = "", std::vector<std::pair<const char*, double*>> destinos = {})
      : contador_(contador), destinos_(std::move(destinos)) {}
  // A name run in several rounds keeps each round; the destinations get the median.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      const std::string nombre = r.benchmark_name();
      TTiempo_Ronda t;
      t.carga = Carga_Maquina();
      double tasa = kSin_Valor;
      if (!r.error_occurred && r.iterations > 0) {
        t.real = r.real_accumulated_time / static_cast<double>(r.iterations);
        t.cpu = r.cpu_accumulated_time / static_cast<double>(r.iterations);
        const auto it = r.counters.find(contador_);
        if (it != r.counters.end() && r.real_accumulated_time > 0) tasa = it->second.value / r.real_accumulated_time;
      }
      rondas_[nombre].push_back(t);
      tasas_[nombre].push_back(tasa);
      for (const auto& [parte, destino] : destinos_)
        if (nombre.find(parte) != std::string::npos) *destino = Mediana(tasas_[nombre]);
    }
  }
  // Every round of the one run whose name holds parte, in order, a failed round without values;
  // empty when no name holds it, or more than one (said on stderr).
  std::vector<TTiempo_Ronda> Rondas(const std::string& parte) const {
    const std::vector<TTiempo_Ronda>* hallado = nullptr;
    for (const auto& [nombre, rondas] : rondas_)
      if (nombre.find(parte) != std::string::npos) {
        if (hallado) {
          std::fprintf(stderr, "más de un benchmark se llama \"%s\"\n", parte.c_str());
          return {};
        }
        hallado = &rondas;
      }
    return hallado ? *hallado : std::vector<TTiempo_Ronda>{};
  }

 private:
  std::string contador_;
  std::vector<std::pair<const char*, double*>> destinos_;
  std::map<std::string, std::vector<TTiempo_Ronda>> rondas_;
  std::map<std::string, std::vector<double>> tasas_;
};

// What a program prints once its benchmarks ran, registered at namespace scope by
// "const TAl_Terminar informe(Informa);" (the programs on Main_Bench.cpp's main too).
using TInforme_Final = void (*)(const TReportero_Tasas&);
inline std::vector<TInforme_Final>& Informes_Al_Terminar() {
  static std::vector<TInforme_Final> v;
  return v;
}
struct TAl_Terminar {
  explicit TAl_Terminar(TInforme_Final f) { Informes_Al_Terminar().push_back(f); }
};

// Rounds of the paths measured against their floors: BENCH_RONDAS, 3 unless given.
inline int Rondas_Bench() {
  const int r = qEnvironmentVariableIntValue("BENCH_RONDAS");
  return r > 0 ? r : 3;
}

// Registers each benchmark once per round, one run each, every round in the given order: a path
// and its floor run side by side, and each round's ratio is taken from the two runs of that
// round, so that a swing of the machine shows as the spread of the rounds.
inline void Registra_En_Rondas(std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> lista,
                               bool bTiempo_Real = false) {
  for (int r = 0; r < Rondas_Bench(); ++r)
    for (const auto& [nombre, funcion] : lista) {
      benchmark::internal::Benchmark* b =
          benchmark::RegisterBenchmark(nombre, funcion)->Iterations(1)->Unit(benchmark::kMillisecond);
      if (bTiempo_Real) b->UseRealTime();
    }
}

// Runs the program's benchmarks through the reporter, then informa() and the reports registered
// by TAl_Terminar; 1 when none ran.
inline int Corre_Con_Tasas(int argc, char** argv, TReportero_Tasas& reportero, TInforme_Final informa = nullptr) {
  Fija_Politica_Memoria();  // as the program's start sets it
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const size_t corridos = benchmark::RunSpecifiedBenchmarks(&reportero);
  benchmark::Shutdown();
  std::fflush(stdout);
  if (informa) informa(reportero);
  for (const TInforme_Final f : Informes_Al_Terminar()) f(reportero);
  std::fflush(stdout);
  return corridos > 0 ? 0 : 1;
}
