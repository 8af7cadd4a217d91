// Folios handed out per second by one and by four running copies on one SQLite file, beside
// raw single-row updates through the SQLite library with the same journal settings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Folios.h"

namespace {

QString g_programa;

const char* kDefinicion =
    "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'MOVTES', 'I', ' ', '2000-01-01 00:00:00.000', NULL, 1, NULL)";

// A running copy: opens the file, says "listo", waits for a line, takes its folios, says "fin".
int Copia_Que_Toma_Folios(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TdmBaseDatos base;
  dmBaseDatos = &base;
  if (!base.Abre_Local(QString::fromLocal8Bit(argv[2]))) return 3;
  TDataModule_Comun comun;
  DataModule_Comun = &comun;
  sDriver = QStringLiteral("LOCAL");
  const int llamadas = std::atoi(argv[3]);
  std::printf("listo\n");
  std::fflush(stdout);
  char linea[16];
  if (!std::fgets(linea, sizeof linea, stdin)) return 4;
  int fallos = 0;
  const TFecha hoy = TFecha::Hoy();
  for (int i = 0; i < llamadas; ++i) {
    qint64 folio = 0;
    bool ok = false;
    Obtiene_Folio(QStringLiteral("001"), QStringLiteral(" "), QStringLiteral("MOVTES"), QStringLiteral("I"), hoy, folio,
                  ok);
    if (!ok) ++fallos;
  }
  std::printf("fin %d\n", fallos);
  std::fflush(stdout);
  DataModule_Comun = nullptr;
  dmBaseDatos = nullptr;
  return fallos == 0 ? 0 : 5;
}

void BM_Folios_En_Este_Proceso(benchmark::State& state) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath("folios.db");
  Crea_Base_Prueba(archivo, {kDefinicion});
  TdmBaseDatos base;
  dmBaseDatos = &base;
  base.Abre_Local(archivo);
  TDataModule_Comun comun;
  DataModule_Comun = &comun;
  sDriver = "LOCAL";
  const TFecha hoy = TFecha::Hoy();
  for (auto _ : state) {
    qint64 folio = 0;
    bool ok = false;
    Obtiene_Folio("001", " ", "MOVTES", "I", hoy, folio, ok);
    if (!ok) state.SkipWithError("folio no tomado");
    benchmark::DoNotOptimize(folio);
  }
  state.SetItemsProcessed(state.iterations());
  DataModule_Comun = nullptr;
  dmBaseDatos = nullptr;
}
BENCHMARK(BM_Folios_En_Este_Proceso)->Unit(benchmark::kMicrosecond);

// Copies started and connected before the clock runs; timed from the start signal to the
// last copy's end.
void BM_Folios_Copias_Concurrentes(benchmark::State& state) {
  const int copias = static_cast<int>(state.range(0));
  const int llamadas = 2000 / copias;
  QTemporaryDir dir;
  const QString archivo = dir.filePath("folios.db");
  for (auto _ : state) {
    Crea_Base_Prueba(archivo, {kDefinicion});
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < copias; ++i) {
      auto p = std::make_unique<QProcess>();
      p->start(g_programa, {"--toma-folios", archivo, QString::number(llamadas)});
      procesos.push_back(std::move(p));
    }
    for (auto& p : procesos) {
      while (!p->canReadLine() && p->waitForReadyRead(10000)) {
      }
      p->readLine();
    }
    QElapsedTimer reloj;
    reloj.start();
    for (auto& p : procesos) p->write("ya\n");
    for (auto& p : procesos) p->waitForBytesWritten(10000);
    bool ok = true;
    for (auto& p : procesos) ok = p->waitForFinished(300000) && p->exitCode() == 0 && ok;
    state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    if (!ok) state.SkipWithError("una copia no tomó todos sus folios");
  }
  state.SetItemsProcessed(state.iterations() * copias * llamadas);
  state.counters["copias"] = copias;
}
BENCHMARK(BM_Folios_Copias_Concurrentes)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

// The plain library: one prepared single-row increment, committed on its own, same pragmas.
void BM_Update_SQLite_Directo(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray archivo = dir.filePath("directo.db").toLocal8Bit();
  sqlite3* db = nullptr;
  sqlite3_open(archivo.constData(), &db);
  sqlite3_busy_timeout(db, 10000);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE contador (id INTEGER PRIMARY KEY, valor INTEGER); INSERT INTO contador VALUES (1, 1);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "UPDATE contador SET valor = valor + 1 WHERE id = 1", -1, &st, nullptr);
  for (auto _ : state) {
    if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(st);
  }
  state.SetItemsProcessed(state.iterations());
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_Update_SQLite_Directo)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--toma-folios") == 0) return Copia_Que_Toma_Folios(argc, argv);
  QCoreApplication app(argc, argv);
  g_programa = QCoreApplication::applicationFilePath();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
