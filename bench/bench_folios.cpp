// Folios handed out by one running copy, side by side with the same increment and read-back
// through the SQLite library alone, and by four copies at once on one SQLite file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Folios.h"
#include "Memoria_Proceso.h"

namespace {

QString g_programa;

const char* kDefinicion =
    "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'MOVTES', 'I', ' ', '2000-01-01 00:00:00.000', NULL, 1, NULL)";

// A database file with one folio definition, already in WAL mode before any copy opens it.
bool Prepara_Base(const QString& archivo) {
  if (!Crea_Base_Prueba(archivo, {kDefinicion})) return false;
  TdmBaseDatos base;
  return base.Abre_Local(archivo);
}

// A running copy: opens the file, says "listo", waits for a line, takes its folios, says "fin".
int Copia_Que_Toma_Folios(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TdmBaseDatos base;
  dmBaseDatos = &base;
  QString error;
  if (!base.Abre_Local(QString::fromLocal8Bit(argv[2]), &error)) {
    std::fprintf(stderr, "no abre la base: %s\n", qPrintable(error));
    return 3;
  }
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
  if (fallos > 0) std::fprintf(stderr, "%d folios no tomados\n", fallos);
  DataModule_Comun = nullptr;
  dmBaseDatos = nullptr;
  return fallos == 0 ? 0 : 5;
}

// The plain library on its own file of the same schema: one transaction that increments the
// counter of the same key and reads it back, statements prepared once, same pragmas.
class TFolio_SQLite {
 public:
  explicit TFolio_SQLite(const QString& archivo) {
    const QByteArray ruta = archivo.toLocal8Bit();
    sqlite3_open(ruta.constData(), &db_);
    sqlite3_busy_timeout(db_, 10000);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "BEGIN", -1, &inicia_, nullptr);
    sqlite3_prepare_v2(db_,
                       "UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = Folio_Actual + 1 WHERE Codigo_Identidad = ?1 "
                       "AND Codigo_Transaccion = ?2 AND Inter_Preim = ?3 AND Codigo_Entidad = ?4",
                       -1, &incrementa_, nullptr);
    sqlite3_prepare_v2(db_,
                       "SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET WHERE Codigo_Identidad = ?1 "
                       "AND Codigo_Transaccion = ?2 AND Inter_Preim = ?3 AND Codigo_Entidad = ?4",
                       -1, &lee_, nullptr);
    sqlite3_prepare_v2(db_, "COMMIT", -1, &confirma_, nullptr);
  }
  ~TFolio_SQLite() {
    for (sqlite3_stmt* s : {inicia_, incrementa_, lee_, confirma_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  const char* Error() const { return sqlite3_errmsg(db_); }

  // The folio before the increment; -1 on error.
  sqlite3_int64 Toma() {
    sqlite3_int64 folio = -1;
    bool ok = Paso(inicia_) == SQLITE_DONE;
    if (ok) {
      Liga(incrementa_);
      ok = Paso(incrementa_) == SQLITE_DONE && sqlite3_changes(db_) == 1;
    }
    if (ok) {
      Liga(lee_);
      ok = sqlite3_step(lee_) == SQLITE_ROW;
      if (ok) folio = sqlite3_column_int64(lee_, 0) - 1;
      sqlite3_reset(lee_);
    }
    if (Paso(confirma_) != SQLITE_DONE) ok = false;
    return ok ? folio : -1;
  }

 private:
  static int Paso(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
  }
  static void Liga(sqlite3_stmt* s) {
    sqlite3_bind_text(s, 1, "001", -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, "MOVTES", -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, "I", -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 4, " ", -1, SQLITE_STATIC);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* inicia_ = nullptr;
  sqlite3_stmt* incrementa_ = nullptr;
  sqlite3_stmt* lee_ = nullptr;
  sqlite3_stmt* confirma_ = nullptr;
};

// One folio through Obtiene_Folio (its own transaction) and one through the plain library,
// alternated in the same loop; the counters give both times and their ratio.
void BM_Folio_Frente_A_SQLite(benchmark::State& state) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath("folios.db");
  const QString directo = dir.filePath("directo.db");
  if (!Prepara_Base(archivo) || !Crea_Base_Prueba(directo, {kDefinicion})) {
    state.SkipWithError("no se pudo crear la base");
    return;
  }
  TdmBaseDatos base;
  dmBaseDatos = &base;
  base.Abre_Local(archivo);
  TDataModule_Comun comun;
  DataModule_Comun = &comun;
  sDriver = "LOCAL";
  TFolio_SQLite sqlite(directo);
  const TFecha hoy = TFecha::Hoy();
  using Reloj = std::chrono::steady_clock;
  Reloj::duration t_folio{}, t_sqlite{};
  for (auto _ : state) {
    qint64 folio = 0;
    bool ok = false;
    const auto t0 = Reloj::now();
    Obtiene_Folio("001", " ", "MOVTES", "I", hoy, folio, ok);
    const auto t1 = Reloj::now();
    const sqlite3_int64 folio_directo = sqlite.Toma();
    const auto t2 = Reloj::now();
    t_folio += t1 - t0;
    t_sqlite += t2 - t1;
    if (!ok || folio != folio_directo) {
      state.SkipWithError(ok ? "los folios no coinciden" : "folio no tomado");
      break;
    }
    benchmark::DoNotOptimize(folio);
  }
  const double n = static_cast<double>(state.iterations());
  const double us_folio = std::chrono::duration<double, std::micro>(t_folio).count() / n;
  const double us_sqlite = std::chrono::duration<double, std::micro>(t_sqlite).count() / n;
  state.counters["folio_us"] = us_folio;
  state.counters["sqlite_us"] = us_sqlite;
  state.counters["razon"] = us_sqlite > 0 ? us_folio / us_sqlite : 0;
  state.SetItemsProcessed(state.iterations());
  DataModule_Comun = nullptr;
  dmBaseDatos = nullptr;
}
BENCHMARK(BM_Folio_Frente_A_SQLite)->Unit(benchmark::kMicrosecond);

// Copies started and connected before the clock runs; timed from the start signal to the
// last copy's end. A copy that fails is named with its exit status and what it wrote.
void BM_Folios_Copias_Concurrentes(benchmark::State& state) {
  const int copias = static_cast<int>(state.range(0));
  const int llamadas = 2000 / copias;
  QTemporaryDir dir;
  const QString archivo = dir.filePath("folios.db");
  for (auto _ : state) {
    if (!Prepara_Base(archivo)) {
      state.SkipWithError("no se pudo crear la base");
      break;
    }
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
    std::string falla;
    for (size_t i = 0; i < procesos.size(); ++i) {
      QProcess& p = *procesos[i];
      const bool termino = p.waitForFinished(300000);
      if (termino && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) continue;
      if (falla.empty()) {
        falla = "una copia no tomó todos sus folios: copia " + std::to_string(i + 1) +
                (termino ? (p.exitStatus() == QProcess::CrashExit ? ", terminó con error"
                                                                  : ", salida " + std::to_string(p.exitCode()))
                         : ", no terminó") +
                ": " + p.readAllStandardError().trimmed().toStdString();
      }
    }
    state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    if (!falla.empty()) {
      state.SkipWithError(falla.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * copias * llamadas);
  state.counters["copias"] = copias;
}
BENCHMARK(BM_Folios_Copias_Concurrentes)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Fija_Politica_Memoria();  // as the program's start sets it
  if (argc >= 4 && std::strcmp(argv[1], "--toma-folios") == 0) return Copia_Que_Toma_Folios(argc, argv);
  QCoreApplication app(argc, argv);
  g_programa = QCoreApplication::applicationFilePath();
  benchmark::Initialize(&argc, argv);
  const size_t corridos = benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return corridos > 0 ? 0 : 1;
}
