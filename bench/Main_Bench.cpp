// The main of the benchmarks that need a QApplication: headless, around Google Benchmark.
#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const size_t corridos = benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A program that ran no benchmark fails, so a run never passes for nothing.
  return corridos > 0 ? 0 : 1;
}
