// The main of the benchmarks that need a QApplication: headless, around Google Benchmark, with
// the program's heap policy.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "Memoria_Proceso.h"

int main(int argc, char** argv) {
  // As the program's start sets it.
  Fija_Politica_Memoria();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const size_t corridos = benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A program that ran no benchmark fails, so a run never passes for nothing.
  return corridos > 0 ? 0 : 1;
}
