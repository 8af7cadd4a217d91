// The main of the benchmarks that need a QApplication: headless, around Google Benchmark, with
// the program's heap policy; the goals registered by TAl_Terminar are printed once the benchmarks
// ran.
#include "Reportero_Tasas.h"

int main(int argc, char** argv) {
  TReportero_Tasas reportero;
  // A program that ran no benchmark fails, so a run never passes for nothing.
  return Corre_Con_Tasas(argc, argv, reportero);
}
