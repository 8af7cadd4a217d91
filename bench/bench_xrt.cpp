// The XRT interface on a generated book: N maturity flows (20,000 unless BENCH_XRT_FLUJOS says
// otherwise) of N purchases over five payment days, each flow sent through two mappings (interest
// and capital), so the generation writes 2N lines, 2N "ZEV" rows and 2N current-account rows, one
// transaction per day; the load reads those files back, one transaction per line. The generation
// is set beside raw SQLite prepared INSERTs of the same rows in one transaction (every column
// bound per row; and thin rows, the indexed columns and a few more as constants), the load beside
// its own rows written by raw prepared statements (a transaction per line, and all in one), and
// both beside their own statements replayed by raw SQLite (Grabadora_Sentencias.h). They run side
// by side in rounds (BENCH_RONDAS); each round's ratio is taken from that round's runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "Carga_XRT.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Generacion_XRT.h"
#include "Grabadora_Sentencias.h"
#include "Reportero_Tasas.h"

namespace {

// An unset, zero, negative or non-numeric BENCH_XRT_FLUJOS falls back to 20,000, since Qt reads
// what it cannot convert as 0. The template is filled once with this count and the later checks
// expect twice as many lines, so the variable has to stay the same for the whole process.
int Flujos() {
  const int n = qEnvironmentVariableIntValue("BENCH_XRT_FLUJOS");
  return n > 0 ? n : 20000;
}

// The folder is created on first use and lives until the process ends, when QTemporaryDir removes
// it. The databases and the output files therefore outlast a single benchmark, which lets a later
// one start from a database an earlier one left here.
QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Ruta(const QString& nombre) { return QDir(Carpeta().path()).filePath(nombre); }
QString Plantilla() { return Ruta(QStringLiteral("plantilla.db")); }
QString Salida() { return Ruta(QStringLiteral("xrt")); }

// Runs the statements interleaved, one row of each per value of i from 1 to n, so the tables grow
// together. The number i is the only parameter bound, so a statement may use ?1, as often as it
// likes, and no other. No transaction is opened here; the caller wraps the call in one.
bool Ejecuta_Lote(sqlite3* db, const std::vector<const char*>& sentencias, int n) {
  std::vector<sqlite3_stmt*> st;
  for (const char* s : sentencias) {
    sqlite3_stmt* x = nullptr;
    if (sqlite3_prepare_v2(db, s, -1, &x, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      return false;
    }
    st.push_back(x);
  }
  bool ok = true;
  for (int i = 1; i <= n && ok; ++i)
    for (sqlite3_stmt* x : st) {
      // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
      // comes before the bind. On the first pass it does nothing.
      sqlite3_reset(x);
      sqlite3_bind_int(x, 1, i);
      if (sqlite3_step(x) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        ok = false;
        // This leaves only the inner loop; ok ends the outer one, and the statements are still
        // finalized below.
        break;
      }
    }
  for (sqlite3_stmt* x : st) sqlite3_finalize(x);
  return ok;
}

// Builds the book once per process and leaves it closed, so that the runs can copy its file. hecha
// turns true only after success, so after a failure the next benchmark tries again instead of
// copying a half-made book. The two KX_XRT_COD_FLUJOS rows, INTERES to F02 and CAPITAL to F03, are
// what makes one flow give two lines.
bool Crea_Plantilla() {
  static bool hecha = false;
  if (hecha) return true;
  if (!Crea_Base_Prueba(
          Plantilla(),
          {"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA')",
           "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
           "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
           "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
           "INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('TIPFLU', 'F02', 'Interes'), "
           "('TIPFLU', 'F03', 'Capital')",
           "INSERT INTO KX_SYS_EQUIVALEN (Codigo_Proceso, Codigo_Objeto, Codigo_Sistema, Fecha_Desde, Codigo_Equiv) "
           "VALUES ('XRT', 'TRANSAC', 'VCTO', '2000-01-01 00:00:00.000', 'V'), ('XRT', 'COMPONENTE', 'INTERES', "
           "'2000-01-01 00:00:00.000', 'I'), ('XRT', 'COMPONENTE', 'CAPITAL', '2000-01-01 00:00:00.000', 'K')",
           "INSERT INTO KX_XRT_COD_FLUJOS (Transaccion, Movimiento, Componente, Instrumento, Codigo_Flujo, Tipo_Flujo, "
           "Codigo_Presup) VALUES ('COMPRA', 'VCTO', 'INTERES', 'BONO', 'F02', 'Interes', 'P2'), ('COMPRA', 'VCTO', "
           "'CAPITAL', 'BONO', 'F03', 'Capital', 'P2')"}))
    return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(Plantilla().toUtf8().constData(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  // Row i is one purchase, its detail and its maturity flow, joined by folio i. The payment day
  // comes from i % 5: flow 7 pays on 2025-02-12 and flow 5 on 2025-02-10, so the flows spread
  // evenly over the 10th to the 14th. Interest of 1500 and capital of 10000 add up to the 11500 of
  // the movement.
  const bool ok = Ejecuta_Lote(
      db,
      {"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion, "
       "Contraparte, BANCO_DESTINO, CTA_BANCO_DESTINO) VALUES ('001', 'COMPRA', ?1, 'CUI', '2024-01-10 00:00:00.000', "
       "'CLP', 'BANCO', 'BCH', '12345678')",
       "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
       "Instrumento, Moneda_Instrum, Tipo_Instrum, Fecha_Vencimiento) VALUES ('001', 'COMPRA', ?1, 1, 'CUI', 'BN' || "
       "?1, 'BONO', 'CLP', 'S', '2030-01-15 00:00:00.000')",
       "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
       "FECHA_PAGO, INTERESES_UM, AMORTIZACION_UM, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, "
       "MONTO_MC_PAGADO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON) VALUES ('001', 'VCTO', ?1, 'I', "
       "'CUI', '2025-02-1' || (?1 % 5) || ' 00:00:00.000', '2025-02-1' || (?1 % 5) || ' 00:00:00.000', 1500, 10000, "
       "11500, 11500, 0, 0, 'COMPRA', ?1, 1, 1)"},
      Flujos());
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  hecha = ok;
  return hecha;
}

// A copy of the template opened with the modules the XRT screens use.
class TEntorno {
 public:
  // The modules are reached through global pointers, so two of these objects must not be alive at
  // once: the second would take over the globals, and the first to go would set them to null. The
  // functions below therefore build one per scope and let it die before the next is made.
  explicit TEntorno(const QString& archivo) : archivo_(archivo) {
    Descarga_Todas_Las_Tablas();
    base_ = std::make_unique<TdmBaseDatos>();
    dmBaseDatos = base_.get();
    base_->Abre_Local(archivo_);
    paises_ = std::make_unique<TdmPaises>();
    dmPaises = paises_.get();
    memoria_ = std::make_unique<TDMFuncionesMemory>();
    DMFuncionesMemory = memoria_.get();
    cambio_ = std::make_unique<TDM_Leer_Valor_Cambio>();
    DM_Leer_Valor_Cambio = cambio_.get();
    comun_ = std::make_unique<TDataModule_Comun>();
    DataModule_Comun = comun_.get();
    sDriver = QStringLiteral("LOCAL");
    sempresa_usuario = QStringLiteral("001");
    sArchivo_Ini = Ruta(QStringLiteral("SysZev.ini"));
  }
  // Goes in the reverse order of the constructor, with the database module last. Each global is
  // set to null before its object is destroyed, so nothing can reach a dying module through it.
  ~TEntorno() {
    Descarga_Todas_Las_Tablas();
    DataModule_Comun = nullptr;
    comun_.reset();
    DM_Leer_Valor_Cambio = nullptr;
    cambio_.reset();
    DMFuncionesMemory = nullptr;
    memoria_.reset();
    dmPaises = nullptr;
    paises_.reset();
    dmBaseDatos = nullptr;
    base_.reset();
  }

 private:
  QString archivo_;
  std::unique_ptr<TdmBaseDatos> base_;
  std::unique_ptr<TdmPaises> paises_;
  std::unique_ptr<TDMFuncionesMemory> memoria_;
  std::unique_ptr<TDM_Leer_Valor_Cambio> cambio_;
  std::unique_ptr<TDataModule_Comun> comun_;
};

// Lines per second of each run, the median of its rounds, kept by the reporter.
double g_genera = 0, g_carga = 0, g_sqlite = 0, g_sqlite_enteras = 0, g_genera_sentencias = 0, g_carga_sentencias = 0;
double g_carga_por_linea = 0, g_carga_una_transaccion = 0;

void Informa(const TReportero_Tasas& r) {
  // The ratio is the faster rate over the slower one, so it reads as how many times longer the
  // generation takes per line: 300,000 thin lines/s against 100,000 generated gives 3.00.
  if (g_genera > 0 && g_sqlite > 0)
    std::printf(
        "XRT: generación %.0f líneas/s, inserciones de filas delgadas %.0f líneas/s (2 filas cada una); "
        "delgadas / generación = %.2f (medianas)\n",
        g_genera, g_sqlite, g_sqlite / g_genera);
  // The slash in "BM_Genera/" keeps BM_Genera_Mismas_Sentencias out of the rounds of the
  // generation, and "BM_Carga/" does the same for the load. Renaming a benchmark means changing
  // these patterns and those in main too.
  Informa_Suelo("XRT, generación", r.Rondas("BM_Genera/"), r.Rondas("Genera_Mismas"), kObjetivo_Mismas_Sentencias);
  Informa_Suelo("XRT, carga", r.Rondas("BM_Carga/"), r.Rondas("Carga_Mismas"), kObjetivo_Mismas_Sentencias);
  // Against the pure inserts of the same rows, every column bound; the thin rows (the indexed
  // columns and a few more, as constants but the number) are only told, and what of the distance
  // is the statements themselves (the reads of each flow, a transaction per date).
  Informa_Suelo("XRT, generación contra inserciones puras", r.Rondas("BM_Genera/"), r.Rondas("SQLite_Filas_Enteras"),
                kObjetivo_Inserciones_Puras, "inserciones puras de las mismas filas");
  if (g_genera_sentencias > 0 && g_sqlite_enteras > 0)
    std::printf("XRT, generación: sus mismas sentencias en SQLite directo, %.2f veces las inserciones puras\n",
                g_sqlite_enteras / g_genera_sentencias);
  // The load against its own rows written directly, a transaction per line as the load commits;
  // the same rows in one transaction are only told (the load keeps every line already read).
  Informa_Suelo("XRT, carga contra sus filas escritas directamente", r.Rondas("BM_Carga/"),
                r.Rondas("SQLite_Carga_Por_Linea"), kObjetivo_Inserciones_Puras,
                "sus filas por sentencias preparadas, una transacción por línea,");
  // Two ratios share the single-transaction rate. With 300,000 lines/s in one transaction, 150,000
  // with one per line and 60,000 in the load, it prints 5.00 and then 2.00.
  if (g_carga > 0 && g_carga_una_transaccion > 0 && g_carga_por_linea > 0)
    std::printf(
        "XRT, carga: %.2f veces sus filas escritas en una sola transacción (%.0f líneas/s); estas, %.2f veces "
        "más rápidas que de a una transacción por línea\n",
        g_carga_una_transaccion / g_carga, g_carga_una_transaccion, g_carga_una_transaccion / g_carga_por_linea);
}

// The counters are assigned, not added up, and kIsRate divides by the measured time of the whole
// run. The rate is thus lines per second when a run has a single iteration; with more, the lines
// of the last one would be set against the time of them all.
void Cuenta(benchmark::State& state, int lineas, int errores) {
  state.counters["lineas"] = lineas;
  state.counters["lineas_por_s"] = benchmark::Counter(lineas, benchmark::Counter::kIsRate);
  state.counters["errores"] = errores;
}

QString Copia(const QString& nombre, const QString& origen = Plantilla()) {
  const QString archivo = Ruta(nombre);
  // QFile::copy does not overwrite, so a file left by an earlier round has to go first, or the run
  // would start from a database already written to. The source should be closed by then: just the
  // main file is copied, and rows still in a write-ahead log would stay behind.
  QFile::remove(archivo);
  QFile::copy(origen, archivo);
  return archivo;
}

// The statements of one generation and of one load, recorded in runs that are not timed, with
// the database each one started from and the lines it wrote or read.
struct TGrabacion {
  TGrabadora_Sentencias grabadora;
  // The file named here has to stay untouched after the recording, because the replays copy it
  // again in each iteration. An empty name tells Filas_Carga that BM_Carga has not run.
  QString sInicio;
  int iLineas = 0;
};
// Filled by XRT and read by Mismas_Sentencias and Filas_Carga, which is why the benchmarks have to
// run in the order main registers them.
TGrabacion g_grabacion_genera, g_grabacion_carga;

// The range takes in the five payment days of the template, the 10th to the 14th. A narrower one
// would leave flows out, and the check for two lines per flow would fail.
const TParametros_XRT& Parametros() {
  static const TParametros_XRT p{TFecha::Desde(2025, 2, 10), TFecha::Desde(2025, 2, 14), QStringLiteral("NINGUNA"),
                                 Salida()};
  return p;
}

// Carga_En loads whatever files it finds in this folder, so files left by an earlier generation
// must not survive into the next. The folder itself is removed with them and made again.
void Vacia_Salida() {
  QDir(Salida()).removeRecursively();
  QDir().mkpath(Salida());
}

// Needs a living TEntorno, since dmBaseDatos is null outside one.
sqlite3* Manejador_Principal() { return TGrabadora_Sentencias::Manejador(dmBaseDatos->Conexion_BaseDatos()); }

// One generation on a copy of the template; recorded when grabadora is given.
bool Genera_En(const QString& archivo, TGrabadora_Sentencias* grabadora, int& lineas, int& errores) {
  Vacia_Salida();
  // Declared before the dialogs and the generator so that it is destroyed after them; both can
  // still use the modules while they are being torn down.
  TEntorno entorno(archivo);
  TDialogosPrueba dialogos;
  TGeneracion_XRT g;
  // Recording starts once the generator is built, so what its constructor may send is left out.
  // Mismas_Sentencias matches this by building a generator before its timed replay.
  if (grabadora) grabadora->Empieza(Manejador_Principal());
  const TResultado_XRT r = g.Genera(Parametros());
  if (grabadora) grabadora->Termina();
  lineas = g.Lineas();
  errores = g.Errores.RecordCount();
  // Finishing is not enough: a flow without a mapping or outside the dates would make the run look
  // faster. With 20,000 flows it must have written 40,000 lines.
  return r == TResultado_XRT::Terminado && g.Lineas() == 2 * Flujos();
}

// The load of every file the generation left, on the database given.
bool Carga_En(const QString& archivo, TGrabadora_Sentencias* grabadora, int& lineas, int& errores,
              benchmark::State* state) {
  // When state is given, its timer must be paused on entry, and it is paused again on every
  // return. Only the calls to Carga are timed, added up over the files; building the modules and
  // the loader is not.
  TEntorno entorno(archivo);
  TDialogosPrueba dialogos;
  lineas = 0;
  errores = 0;
  // Sorting by name gives the recorded load and the timed one the same order of files. An empty
  // folder would return true with zero lines, so the caller first makes sure that the generation
  // succeeded.
  for (const QString& a : QDir(Salida()).entryList(QDir::Files, QDir::Name)) {
    TCarga_XRT c;
    if (grabadora) grabadora->Empieza(Manejador_Principal());
    if (state) state->ResumeTiming();
    const TResultado_Carga_XRT rc = c.Carga({QDir(Salida()).filePath(a), TFecha::Desde(2025, 2, 20)});
    if (state) state->PauseTiming();
    if (grabadora) grabadora->Termina();
    // A failed file ends the load at once. The timer and the recorder have already been stopped
    // above, so the caller can leave without further care.
    if (rc != TResultado_Carga_XRT::Cargado) return false;
    lineas += c.Lineas_Leidas();
    errores += c.Errores.RecordCount();
  }
  return true;
}

// load: the generation runs untimed and the load of its files is measured. Before the measured
// run, one run that is not timed records the statements it sends.
void XRT(benchmark::State& state, bool mide_carga) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    // The library has the timer running at the start of an iteration and expects it so at the end.
    // The body therefore pauses it first, resumes it around the measured call and resumes it again
    // as its last step.
    state.PauseTiming();
    int lineas = 0, errores = 0;
    bool ok = true;
    if (!mide_carga) {
      g_grabacion_genera.sInicio = Plantilla();
      g_grabacion_genera.grabadora.Vacia();
      // Works on a copy, so the template stays as it was for the timed run and for the replay. The
      // TEntorno inside is gone when the call returns, which leaves the globals free for the one
      // built below.
      ok = Genera_En(Copia(QStringLiteral("grabada.db")), &g_grabacion_genera.grabadora, lineas, errores);
      g_grabacion_genera.iLineas = lineas;
      if (ok) {
        const QString archivo = Copia(QStringLiteral("xrt.db"));
        // The recorded run has just left its files here; emptying the folder again gives the timed
        // run the same start.
        Vacia_Salida();
        TEntorno entorno(archivo);
        TDialogosPrueba dialogos;
        TGeneracion_XRT g;
        state.ResumeTiming();
        const TResultado_XRT r = g.Genera(Parametros());
        // Stops before the block ends, so the teardown of the generator and the modules stays out
        // of the time.
        state.PauseTiming();
        ok = r == TResultado_XRT::Terminado && g.Lineas() == 2 * Flujos();
        lineas = g.Lineas();
        errores = g.Errores.RecordCount();
      }
    } else {
      ok = Genera_En(Copia(QStringLiteral("xrt.db")), nullptr, lineas, errores);
      // Freezes the database as the generation left it, with its "ZEV" rows and no load yet. The
      // recorded load, the timed load, the replay and the raw writers start from copies of this
      // file. Genera_En has already closed xrt.db when it is copied.
      g_grabacion_carga.sInicio = Copia(QStringLiteral("carga_inicio.db"), Ruta(QStringLiteral("xrt.db")));
      g_grabacion_carga.grabadora.Vacia();
      ok = ok && Carga_En(Copia(QStringLiteral("carga_grabada.db"), g_grabacion_carga.sInicio),
                          &g_grabacion_carga.grabadora, lineas, errores, nullptr);
      // Carga_En has set lineas anew, so this is the number of lines the recorded load read, not
      // the number generated. Filas_Carga later compares its rows with it.
      g_grabacion_carga.iLineas = lineas;
      ok = ok &&
           Carga_En(Copia(QStringLiteral("carga.db"), g_grabacion_carga.sInicio), nullptr, lineas, errores, &state);
    }
    if (!ok) {
      state.SkipWithError(mide_carga ? "la carga no terminó" : "la generación no escribió todas las líneas");
      break;
    }
    Cuenta(state, lineas, errores);
    state.ResumeTiming();
  }
}
void BM_Genera(benchmark::State& state) { XRT(state, false); }
void BM_Carga(benchmark::State& state) { XRT(state, true); }

// The statements recorded by BM_Genera or BM_Carga, replayed by raw SQLite on a copy of the
// database they started from, through the program's own connection opened as for the run (and,
// for the generation, its output emptied and the generator built) before the timed replay.
void Mismas_Sentencias(benchmark::State& state, const TGrabacion& grabacion, bool genera) {
  // Without a recording the replay would measure nothing and still report a rate, so the run is
  // marked as skipped.
  if (grabacion.grabadora.Ejecuciones() == 0) {
    state.SkipWithError("no hay sentencias grabadas: corre antes BM_Genera / BM_Carga");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Copia(QStringLiteral("repeticion.db"), grabacion.sInicio);
    int fallas = 0;
    {
      // This wipes the files of the last generation, which does not disturb BM_Carga: it generates
      // its own files again in each iteration.
      if (genera) Vacia_Salida();
      TEntorno entorno(archivo);
      TDialogosPrueba dialogos;
      std::unique_ptr<TGeneracion_XRT> g;
      if (genera) g = std::make_unique<TGeneracion_XRT>();
      sqlite3* db = Manejador_Principal();
      state.ResumeTiming();
      // The failures returned here become the "errores" counter; they do not stop the benchmark.
      fallas = grabacion.grabadora.Reproduce(db);
      state.PauseTiming();
    }
    // Comes after the inner block, whose end destroys the TEntorno and its database module,
    // because some platforms cannot remove a file that is still open.
    QFile::remove(archivo);
    Cuenta(state, grabacion.iLineas, fallas);
    state.counters["desiguales"] = grabacion.grabadora.Desiguales();
    state.counters["sentencias"] = static_cast<double>(grabacion.grabadora.Ejecuciones());
    state.counters["ilegibles"] = static_cast<double>(grabacion.grabadora.Ilegibles());
    state.counters["inexactas"] = static_cast<double>(grabacion.grabadora.Inexactas());
    // Any value of the variable, even an empty one, turns the summary on. It is written with the
    // timer paused.
    if (qEnvironmentVariableIsSet("BENCH_SENTENCIAS")) grabacion.grabadora.Escribe_Resumen();
    state.ResumeTiming();
  }
}
void BM_Genera_Mismas_Sentencias(benchmark::State& state) { Mismas_Sentencias(state, g_grabacion_genera, true); }
void BM_Carga_Mismas_Sentencias(benchmark::State& state) { Mismas_Sentencias(state, g_grabacion_carga, false); }
// The same "ZEV" and current-account rows written by raw prepared INSERTs (constants, thin rows).
bool Inserta_Filas_Delgadas(sqlite3* db, int n) {
  return Ejecuta_Lote(
      db,
      {"INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Fecha, Cod_Flujo, Cuenta, cod_presup, Importe, Signo, "
       "Numero_Operacion, COMPONENTE, VERSION) VALUES ('001', 'ZEV', '2025-02-10 00:00:00.000', 'F02', '12345678', "
       "'P2', 1500, '+', 'V' || ?1 || 'I', 'INTERES', 1)",
       "INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Fecha, Cod_Flujo, Cuenta, cod_presup, Importe, Signo, "
       "Numero_Operacion, COMPONENTE, VERSION) VALUES ('001', 'ZEV', '2025-02-10 00:00:00.000', 'F03', '12345678', "
       "'P2', 10000, '+', 'V' || ?1 || 'K', 'CAPITAL', 1)",
       "INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, MONTO_MOVIMIENTO, ORIGEN_MOVIMIENTO, "
       "TRANSACCION_TES, FOLIO_INTERNO_TES, TRANSACCION_OMD, FOLIO_INTERNO_OMD, COMPONENTE) VALUES ('001', 'BCH', "
       "'12345678', 1500, 'OMD - ZEV', 'VCTO', ?1, 'COMPRA', ?1, 'INTERES')",
       "INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, MONTO_MOVIMIENTO, ORIGEN_MOVIMIENTO, "
       "TRANSACCION_TES, FOLIO_INTERNO_TES, TRANSACCION_OMD, FOLIO_INTERNO_OMD, COMPONENTE) VALUES ('001', 'BCH', "
       "'12345678', 10000, 'OMD - ZEV', 'VCTO', ?1, 'COMPRA', ?1, 'CAPITAL')"},
      n);
}

// Runs a raw writer on a copy of the book in one transaction, as a plain program would.
void Inserciones_Puras(benchmark::State& state, const char* nombre, bool (*escribe)(sqlite3*, int)) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Copia(QString::fromLatin1(nombre));
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    // Both settings come before BEGIN, since SQLite does not switch to or from WAL inside a
    // transaction. They are made with the timer paused.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const bool ok = escribe(db, Flujos());
    // The commit belongs to the timed part, as the rows are not durable work until then. Closing
    // the database, which may move the log into the main file, is left out of it.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    QFile::remove(archivo);
    Cuenta(state, ok ? 2 * Flujos() : 0, ok ? 0 : 1);
    state.ResumeTiming();
  }
}
void BM_SQLite_Directo(benchmark::State& state) { Inserciones_Puras(state, "directo.db", Inserta_Filas_Delgadas); }

// The same rows as the generation writes them, every column bound per row by raw prepared
// INSERTs in one transaction: what a plain program writing these rows sends.
bool Inserta_Filas_Enteras(sqlite3* db, int n) {
  sqlite3_stmt* zev = nullptr;
  sqlite3_stmt* cta = nullptr;
  // If the first prepare fails, the second is not tried and cta stays null. The loop is then
  // skipped and both handles go to sqlite3_finalize, which accepts a null one.
  const bool preparadas =
      sqlite3_prepare_v2(
          db,
          "INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Fecha, Cod_Flujo, Cuenta, cod_presup, fecha_operacion, "
          "fecha_Valor, Importe, Signo, Numero_Operacion, Texto, Contraparte, Concepto, AMY, Fecha_Movimiento_ZEV, "
          "TRANSACCION_TES_ZEV, FOLIO_INTERNO_TES_ZEV, TRANSACCION_OMD_ZEV, FOLIO_INTERNO_OMD_ZEV, ITEM_OMD_ZEV, "
          "NRO_CUPON_VCTO_ZEV, FECHA_HORA, COMPONENTE, VERSION) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, "
          "?, ?, ?, ?, ?, ?, ?, ?, ?)",
          -1, &zev, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(
          db,
          "INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, FECHA_MOVIMIENTO, MONTO_MOVIMIENTO, "
          "ORIGEN_MOVIMIENTO, TRANSACCION_TES, FOLIO_INTERNO_TES, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, "
          "NRO_CUPON_VCTO, FECHA_HORA, COMPONENTE, FECHA_OPERACION, Version) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?, ?, ?)",
          -1, &cta, nullptr) == SQLITE_OK;
  bool ok = preparadas;
  // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so a bound buffer
  // must not change until its statement has been stepped. That is why both statements run before
  // numero is written again for the next component.
  const auto texto = [](sqlite3_stmt* st, int i, const char* v) { sqlite3_bind_text(st, i, v, -1, SQLITE_STATIC); };
  const char* kHora = "2025-02-20 10:00:00.000";
  const char* kOperacion = "2024-01-10 00:00:00.000";
  struct TComponente {
    const char *flujo, *concepto, *componente, *letra;
    double importe;
  };
  const TComponente componentes[] = {{"F02", "Interes", "INTERES", "I", 1500},
                                     {"F03", "Capital", "CAPITAL", "K", 10000}};
  char fecha[32], numero[32], nemo[32], folio[32];
  for (int i = 1; i <= n && ok; ++i) {
    // The same rule as in the template, so the dates match those of the flows: i = 7 gives the
    // 12th.
    std::snprintf(fecha, sizeof fecha, "2025-02-1%d 00:00:00.000", i % 5);
    std::snprintf(nemo, sizeof nemo, "BN%d", i);
    std::snprintf(folio, sizeof folio, "%d", i);
    for (const TComponente& c : componentes) {
      std::snprintf(numero, sizeof numero, "V%d%s", i, c.letra);
      sqlite3_reset(zev);
      int k = 0;
      // The casts are needed because a braced list must have a single type: the literals decay to
      // const char* and the buffers to char*. The running index k follows the column list of the
      // INSERT, so adding a column means adding its bind at the same place.
      for (const char* v : {"001", "ZEV", static_cast<const char*>(fecha), c.flujo, "12345678", "P2", kOperacion,
                            static_cast<const char*>(fecha)})
        texto(zev, ++k, v);
      sqlite3_bind_double(zev, ++k, c.importe);
      for (const char* v : {"+", static_cast<const char*>(numero), static_cast<const char*>(nemo), "BANCO", c.concepto})
        texto(zev, ++k, v);
      sqlite3_bind_int(zev, ++k, 2030);
      for (const char* v : {static_cast<const char*>(fecha), "VCTO", static_cast<const char*>(folio), "COMPRA",
                            static_cast<const char*>(folio)})
        texto(zev, ++k, v);
      sqlite3_bind_int(zev, ++k, 1);
      sqlite3_bind_int(zev, ++k, 1);
      texto(zev, ++k, kHora);
      texto(zev, ++k, c.componente);
      sqlite3_bind_int(zev, ++k, 1);
      sqlite3_reset(cta);
      // The second statement counts its parameters from 1 again; the 25 of the first do not carry
      // over.
      k = 0;
      for (const char* v : {"001", "BCH", "12345678", static_cast<const char*>(fecha)}) texto(cta, ++k, v);
      sqlite3_bind_double(cta, ++k, c.importe);
      for (const char* v : {"OMD - ZEV", "VCTO", static_cast<const char*>(folio), "COMPRA"}) texto(cta, ++k, v);
      sqlite3_bind_double(cta, ++k, i);
      sqlite3_bind_int(cta, ++k, 1);
      sqlite3_bind_int(cta, ++k, 1);
      texto(cta, ++k, kHora);
      texto(cta, ++k, c.componente);
      texto(cta, ++k, kOperacion);
      sqlite3_bind_int(cta, ++k, 1);
      // With || the current-account row is not tried when the "ZEV" row fails. The break leaves
      // the component loop, and ok ends the loop over the flows.
      if (sqlite3_step(zev) != SQLITE_DONE || sqlite3_step(cta) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        ok = false;
        break;
      }
    }
  }
  sqlite3_finalize(zev);
  sqlite3_finalize(cta);
  return ok;
}

void BM_SQLite_Filas_Enteras(benchmark::State& state) { Inserciones_Puras(state, "enteras.db", Inserta_Filas_Enteras); }

// The load's own rows written by a plain program: for each "ZEV" row the load finds, its "XRT"
// row inserted (every column bound) and the flow's current-account movement of the component
// confirmed by prepared statements, on a copy of the database the load started from. Each line
// in a transaction of its own, as the load keeps every line already read when it stops; or all in
// one, to tell what that costs.
struct TLinea_Carga {
  // The order of the fields is the order of the SELECT in Lineas_Carga, which fills them by
  // position: thirteen texts (columns 0 to 12), two doubles (13 and 14) and three integers (15 to
  // 17). The texts are owned copies, because SQLite's pointer to a column is valid only until the
  // next step.
  QByteArray numero, flujo, cuenta, presup, operacion, valor, texto, contraparte, concepto, tran_tes, folio_tes,
      tran_omd, componente;
  double importe = 0, folio_omd = 0;
  int amy = 0, item = 0, cupon = 0;
};

// Reads the rows into memory before anything is written, so the reading stays out of the time and
// the new rows in the same table cannot mix with it. If the statement cannot be prepared, the
// result is empty, and Filas_Carga catches that by its count.
std::vector<TLinea_Carga> Lineas_Carga(sqlite3* db) {
  std::vector<TLinea_Carga> v;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT Numero_Operacion, Cod_Flujo, Cuenta, cod_presup, fecha_operacion, fecha_Valor, Texto, "
                     "Contraparte, Concepto, TRANSACCION_TES_ZEV, FOLIO_INTERNO_TES_ZEV, TRANSACCION_OMD_ZEV, "
                     "COMPONENTE, Importe, FOLIO_INTERNO_OMD_ZEV, AMY, ITEM_OMD_ZEV, NRO_CUPON_VCTO_ZEV FROM "
                     "KX_XRT_MOVIMIENTOS WHERE Empresa = '001' AND origen = 'ZEV' ORDER BY rowid",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    // A NULL column becomes an empty array, which is later bound as empty text and not as NULL.
    const auto t = [st](int i) { return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
    v.push_back({t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(11), t(12),
                 sqlite3_column_double(st, 13), sqlite3_column_double(st, 14), sqlite3_column_int(st, 15),
                 sqlite3_column_int(st, 16), sqlite3_column_int(st, 17)});
  }
  sqlite3_finalize(st);
  return v;
}

// Returns true only if every line was inserted and confirmed. On a failure with one transaction
// per line, the earlier lines stay committed; with a single transaction none is, since the open
// transaction is rolled back when the caller closes the database.
bool Escribe_Lineas_Carga(sqlite3* db, const std::vector<TLinea_Carga>& lineas, bool bPor_Linea) {
  sqlite3_stmt* xrt = nullptr;
  sqlite3_stmt* cta = nullptr;
  bool ok =
      sqlite3_prepare_v2(
          db,
          "INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Fecha, Cod_Flujo, Cuenta, cod_presup, fecha_operacion, "
          "fecha_Valor, Importe, Signo, Numero_Operacion, Texto, Contraparte, Concepto, AMY, TRANSACCION_TES_ZEV, "
          "FOLIO_INTERNO_TES_ZEV, TRANSACCION_OMD_ZEV, FOLIO_INTERNO_OMD_ZEV, ITEM_OMD_ZEV, NRO_CUPON_VCTO_ZEV, "
          "FECHA_HORA, COMPONENTE) VALUES ('001', 'XRT', '2025-02-20 00:00:00.000', ?, ?, ?, ?, ?, ?, '+', ?, ?, ?, "
          "?, ?, ?, ?, ?, ?, ?, ?, '2025-02-20 10:00:00.000', ?)",
          -1, &xrt, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db,
                         "UPDATE KX_TES_CTACTE SET FECHA_CONFIRMACION = ?, MONTO_CONFIRMACION = ?, TIPO_CONFIRMACION "
                         "= 'AUTOMATICA', CONFIRMADO_POR = 'XRT' WHERE FOLIO_INTERNO_OMD = ? AND TRANSACCION_OMD = ? "
                         "AND EMPRESA = '001' AND TRANSACCION_TES = ? AND FOLIO_INTERNO_TES = ? AND COMPONENTE = ?",
                         -1, &cta, nullptr) == SQLITE_OK;
  const auto texto = [](sqlite3_stmt* st, int i, const QByteArray& v) {
    // The bytes are not copied, so lineas must outlive the steps; it is a const reference to the
    // caller's vector and does not change meanwhile.
    sqlite3_bind_text(st, i, v.constData(), static_cast<int>(v.size()), SQLITE_STATIC);
  };
  if (ok && !bPor_Linea) ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (size_t n = 0; n < lineas.size() && ok; ++n) {
    const TLinea_Carga& l = lineas[n];
    // A failed BEGIN does not leave the loop here. The binds still run, and the !ok test below
    // keeps both statements from being stepped and reports the line.
    if (bPor_Linea && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) ok = false;
    sqlite3_reset(xrt);
    int k = 0;
    for (const QByteArray* v : {&l.flujo, &l.cuenta, &l.presup, &l.operacion, &l.valor}) texto(xrt, ++k, *v);
    sqlite3_bind_double(xrt, ++k, l.importe);
    for (const QByteArray* v : {&l.numero, &l.texto, &l.contraparte, &l.concepto}) texto(xrt, ++k, *v);
    sqlite3_bind_int(xrt, ++k, l.amy);
    texto(xrt, ++k, l.tran_tes);
    texto(xrt, ++k, l.folio_tes);
    texto(xrt, ++k, l.tran_omd);
    sqlite3_bind_double(xrt, ++k, l.folio_omd);
    sqlite3_bind_int(xrt, ++k, l.item);
    sqlite3_bind_int(xrt, ++k, l.cupon);
    texto(xrt, ++k, l.componente);
    sqlite3_reset(cta);
    texto(cta, 1, l.valor);
    sqlite3_bind_double(cta, 2, l.importe);
    sqlite3_bind_double(cta, 3, l.folio_omd);
    texto(cta, 4, l.tran_omd);
    texto(cta, 5, l.tran_tes);
    texto(cta, 6, l.folio_tes);
    texto(cta, 7, l.componente);
    // The order of the tests is the order of the work: insert, update, count, commit.
    // sqlite3_changes gives the rows touched by the update, and exactly one is required: a flow
    // has an INTERES and a CAPITAL movement, and COMPONENTE picks one of them. Zero would mean
    // that no movement was found, yet the step itself would have succeeded.
    if (!ok || sqlite3_step(xrt) != SQLITE_DONE || sqlite3_step(cta) != SQLITE_DONE || sqlite3_changes(db) != 1 ||
        (bPor_Linea && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)) {
      std::fprintf(stderr, "línea %zu: %s\n", n + 1, sqlite3_errmsg(db));
      ok = false;
    }
  }
  if (ok && !bPor_Linea) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  // Finalized on failure too, because sqlite3_close refuses to close a connection that still has
  // statements.
  sqlite3_finalize(xrt);
  sqlite3_finalize(cta);
  return ok;
}

void Filas_Carga(benchmark::State& state, bool bPor_Linea) {
  if (g_grabacion_carga.sInicio.isEmpty()) {
    state.SkipWithError("no hay base de la carga: corre antes BM_Carga");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Copia(QStringLiteral("carga_directa.db"), g_grabacion_carga.sInicio);
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Read before the timer resumes, so the timed part is the preparing of two statements and the
    // writing, with its commits.
    const std::vector<TLinea_Carga> lineas = Lineas_Carga(db);
    state.ResumeTiming();
    const bool ok = Escribe_Lineas_Carga(db, lineas, bPor_Linea);
    state.PauseTiming();
    sqlite3_close(db);
    QFile::remove(archivo);
    // The rows written must be as many as the lines the recorded load read, or the two rates would
    // not speak of the same work. This also stops the run when no rows could be read.
    if (!ok || static_cast<int>(lineas.size()) != g_grabacion_carga.iLineas) {
      state.SkipWithError("las filas de la carga no se escribieron");
      break;
    }
    Cuenta(state, static_cast<int>(lineas.size()), 0);
    state.ResumeTiming();
  }
}
void BM_SQLite_Carga_Por_Linea(benchmark::State& state) { Filas_Carga(state, true); }
void BM_SQLite_Carga_Una_Transaccion(benchmark::State& state) { Filas_Carga(state, false); }

}  // namespace

int main(int argc, char** argv) {
  // The order matters: BM_Genera records what its replay sends, and BM_Carga leaves the recording
  // and the starting database that the three benchmarks after it need. Run out of order or
  // filtered alone, those report an error instead of a figure.
  Registra_En_Rondas({{"BM_SQLite_Directo", BM_SQLite_Directo},
                      {"BM_SQLite_Filas_Enteras", BM_SQLite_Filas_Enteras},
                      {"BM_Genera", BM_Genera},
                      {"BM_Genera_Mismas_Sentencias", BM_Genera_Mismas_Sentencias},
                      {"BM_Carga", BM_Carga},
                      {"BM_Carga_Mismas_Sentencias", BM_Carga_Mismas_Sentencias},
                      {"BM_SQLite_Carga_Por_Linea", BM_SQLite_Carga_Por_Linea},
                      {"BM_SQLite_Carga_Una_Transaccion", BM_SQLite_Carga_Una_Transaccion}});
  // Pairs a piece of a benchmark's name with the global that receives its rate. A piece must fit
  // one benchmark alone, hence "Genera_Mismas" and "Carga_Mismas" for the replays and the slash
  // for the two plain runs.
  TReportero_Tasas reportero("lineas", {{"BM_Genera/", &g_genera},
                                        {"BM_Carga/", &g_carga},
                                        {"SQLite_Directo", &g_sqlite},
                                        {"SQLite_Filas_Enteras", &g_sqlite_enteras},
                                        {"Genera_Mismas", &g_genera_sentencias},
                                        {"Carga_Mismas", &g_carga_sentencias},
                                        {"SQLite_Carga_Por_Linea", &g_carga_por_linea},
                                        {"SQLite_Carga_Una_Transaccion", &g_carga_una_transaccion}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
