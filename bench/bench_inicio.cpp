// Start-up to the shown main window on the demo database, each run a round of its line at the
// end (no goal is written for it), and the server date through "MSSQL"-style driver commands
// answered by SQLite.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Dialogos_Prueba.h"
#include "Menu_Tesoreria.h"
#include "Plataforma.h"
#include "Reportero_Tasas.h"
#include "Tesoreria_ZEV.h"

namespace {

// The rounds of the last run of the start-up benchmark.
std::vector<TTiempo_Ronda> g_inicios;

void Informa(const TReportero_Tasas&) {
  Informa_Objetivo({"inicio hasta la ventana principal", kSin_Valor, "ms", TMedida_Objetivo::Real, 0},
                   "base de demostración", Tiempos(g_inicios, 1000));
}
const TAl_Terminar g_informe(Informa);

void BM_Inicio_Hasta_Ventana(benchmark::State& state) {
  QTemporaryDir dir;
  const QString bd = dir.filePath("demo.db");
  Crea_Base_Demo(bd);
  const QStringList args = Argumentos_Demo(bd, dir.filePath("SysZev.ini"));
  TDialogosPrueba dialogos;
  g_inicios.clear();
  for (auto _ : state) {
    const TCronometro reloj;
    Restablece_Variables_Globales();
    sArchivo_Desarrollo = dir.filePath("ninguno.ini");
    Plataforma::Establece_Directorio_Windows(dir.filePath("windows"));
    Tesoreria_ZEV(args, [] { frmTesoreria->close(); });
    g_inicios.push_back(reloj.Toma());
  }
}
BENCHMARK(BM_Inicio_Hasta_Ventana)->Unit(benchmark::kMillisecond);

void BM_Fecha_Servidor_Mil(benchmark::State& state) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath("f.db");
  Crea_Base_Prueba(archivo, {"UPDATE KX_SYS_COMANDOS SET Instruccion = "
                             "'SELECT strftime(''%Y-%m-%d %H:%M:%f'', ''now'') AS Fecha_Servidor' "
                             "WHERE Driver = 'MSSQL' AND Comando = 'FECHAHORA'"});
  TdmBaseDatos base;
  dmBaseDatos = &base;
  base.Abre_Local(archivo);
  TDataModule_Comun comun;
  DataModule_Comun = &comun;
  sDriver = "MSSQL";
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(Obtiene_Fecha_Servidor());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  DataModule_Comun = nullptr;
  dmBaseDatos = nullptr;
}
BENCHMARK(BM_Fecha_Servidor_Mil)->Unit(benchmark::kMillisecond);

}  // namespace
