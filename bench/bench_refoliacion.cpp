// The maturity-folio renumbering on a generated book: N "VCTO" rows of company 001 (100,000
// unless BENCH_REFOLIACION_FILAS says otherwise) due on scattered dates, one settlement link per
// ten rows. Measured beside the same copy done by raw SQLite statements in one transaction
// (empty the copy, read by due date, insert each row under its new folio, delete, copy back;
// the links are left out), rows per second of each.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "Actualiza_Folios_Vctos.h"
#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos_Prueba.h"
#include "Reportero_Tasas.h"

namespace {

// Unset, unparsable, zero and negative values all come out as n <= 0 and fall back to 100000.
int Filas() {
  const int n = qEnvironmentVariableIntValue("BENCH_REFOLIACION_FILAS");
  return n > 0 ? n : 100000;
}

// Built on first use and kept until the process exits, so the template made by whichever benchmark
// runs first is still there for the other.
QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Ruta(const QString& nombre) { return QDir(Carpeta().path()).filePath(nombre); }
QString Plantilla() { return Ruta(QStringLiteral("plantilla.db")); }

// sql may hold several statements. sqlite3_exec stops at the first that fails, so a script that
// began a transaction leaves it open, and closing the connection then rolls it back.
bool Ejecuta(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
  return false;
}

// The template book, built once: row i is folio i, due on a date that does not follow i.
bool Crea_Plantilla() {
  // Set only after a complete build, so a failed attempt is tried again by the next benchmark
  // instead of being taken as done.
  static bool hecha = false;
  if (hecha) return true;
  if (!Crea_Base_Prueba(Plantilla(), {"INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'VCTO', 'I', ' ', "
                                      "'2000-01-01 00:00:00.000', NULL, 1, NULL)"}))
    return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(Plantilla().toUtf8().constData(), &db) != SQLITE_OK) return false;
  const std::string n = std::to_string(Filas());
  // Row i falls due (i * 7919) % 3650 days after 2025-01-01: row 1 gives 619 days, row 2 gives
  // 1238, row 6 only 64, so row 6 comes before row 1 once sorted. 7919 and 3650 share no factor,
  // so 3650 consecutive rows land on 3650 different days, and 100,000 rows put 27 or 28 on each
  // date. The links take every tenth row, and 1 + i / 100 groups them: rows 10 to 90 go to
  // settlement 1, rows 100 to 190 to settlement 2.
  const std::string sql =
      "BEGIN; WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " + n +
      ") INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, TRANSACCION_OMD, "
      "Fecha_Mov, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
      "MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, NEMOTECNICO) SELECT '001', 'VCTO', i, 1, 1 + i % 20, 'COMPRA', "
      "strftime('%Y-%m-%d 00:00:00.000', '2025-01-01', '+' || ((i * 7919) % 3650) || ' days'), 10, 0, "
      "CAST(i AS TEXT), 'I', 'CUI', 380000, 0, 'BN' || i FROM s; "
      "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
      "FOLIO_INTERNO_EGRING) SELECT '001', 'CUI', 'LIQTES', CAST(1 + FOLIO_INTERNO_OMD / 100 AS INT), 'VCTO', "
      "FOLIO_INTERNO FROM KX_TES_EGRING WHERE FOLIO_INTERNO_OMD % 10 = 0; COMMIT;";
  const bool ok = Ejecuta(db, sql.c_str());
  sqlite3_close(db);
  hecha = ok;
  return hecha;
}

// Renumbering rewrites the book, so each run starts from a fresh copy. QFile::copy does not
// overwrite, hence the removal first.
QString Copia(const QString& nombre) {
  const QString archivo = Ruta(nombre);
  QFile::remove(archivo);
  QFile::copy(Plantilla(), archivo);
  return archivo;
}

// Filled through the pointers main gives the reporter; 0 means no rate was taken.
double g_refoliacion = 0, g_sqlite = 0;

void Informa(const TReportero_Tasas&) {
  // Both rates are needed: a filtered run may leave one at 0, and the ratio divides by
  // g_refoliacion. A ratio above 1 means raw SQLite was faster.
  if (g_refoliacion > 0 && g_sqlite > 0)
    std::printf("refoliación de vencimientos: %.0f filas/s, SQLite directo %.0f filas/s; SQLite / refoliación = %.2f\n",
                g_refoliacion, g_sqlite, g_sqlite / g_refoliacion);
}

// The counters are assigned, not accumulated, while kIsRate divides by the time of all iterations.
// The rate is therefore right only with the single iteration the benchmarks are registered with.
void Cuenta(benchmark::State& state, int filas) {
  state.counters["filas"] = filas;
  state.counters["filas_por_s"] = benchmark::Counter(filas, benchmark::Counter::kIsRate);
}

void BM_Refoliacion(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Copia(QStringLiteral("refoliacion.db"));
    {
      // The inner block destroys these objects, and with them the connection, before the file is
      // removed below.
      TdmBaseDatos base;
      // The globals point at locals of this block, so they are set back to null before it ends;
      // otherwise they would dangle.
      dmBaseDatos = &base;
      base.Abre_Local(archivo);
      TDataModule_Comun comun;
      DataModule_Comun = &comun;
      sDriver = QStringLiteral("LOCAL");
      sempresa_usuario = QStringLiteral("001");
      TDialogosPrueba dialogos;
      dialogos.respuestas = {mrOk};
      TActualiza_Folios_Vctos refoliacion;
      // Only Procesar is timed; the copy, the opening of the book and the teardown stay outside.
      state.ResumeTiming();
      const TResultado_Refoliacion r = refoliacion.Procesar();
      state.PauseTiming();
      // SkipWithError does not leave the loop body, so the cleanup below still runs.
      if (r != TResultado_Refoliacion::Actualizado) state.SkipWithError("la refoliación no terminó");
      Cuenta(state, refoliacion.Total());
      DataModule_Comun = nullptr;
      dmBaseDatos = nullptr;
    }
    QFile::remove(archivo);
    // The benchmark loop expects a running timer when an iteration ends.
    state.ResumeTiming();
  }
}

// The same work by raw SQLite: the rows read by due date into memory, each inserted under its
// new folio by one prepared statement, then the delete and the copy back.
void BM_SQLite_Refoliacion(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  // One list serves the SELECT and both INSERTs, so position c means the same column in each. It
  // has 26 names, the number the loops below use, and FOLIO_INTERNO is at index 10 counting from
  // 0; adding or moving a column means changing both numbers.
  const char* columnas =
      "Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, TRANSACCION_OMD, Fecha_Mov, Fecha_Pago, "
      "MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, INTERESES_UM, "
      "AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, MONTO_MC_MOVIMIENTO, DIF_VENCIMIENTO_UM, DIF_VENCIMIENTO_MC, "
      "NEMOTECNICO, MONTO_MC_PAGADO, FECHA_EMISION_PAGO, CODIGO_BANCO, CUENTA_BANCO";
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Copia(QStringLiteral("sqlite.db"));
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    state.ResumeTiming();
    // Opens the transaction that the COMMIT in fin closes, taking the write lock at once.
    Ejecuta(db, "BEGIN IMMEDIATE; UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 1; DELETE FROM KX_TES_EGRING_VORTAN;");
    sqlite3_stmt* sel = nullptr;
    sqlite3_stmt* ins = nullptr;
    const std::string s_sel = std::string("SELECT ") + columnas +
                              " FROM KX_TES_EGRING WHERE Empresa = '001' AND Transaccion = 'VCTO' ORDER BY Fecha_Mov";
    std::string marcas;
    // Builds "?1, ?2, ..., ?26", one marker per column.
    for (int i = 1; i <= 26; ++i) marcas += (i > 1 ? ", ?" : "?") + std::to_string(i);
    const std::string s_ins =
        std::string("INSERT INTO KX_TES_EGRING_VORTAN (") + columnas + ") VALUES (" + marcas + ")";
    sqlite3_prepare_v2(db, s_sel.c_str(), -1, &sel, nullptr);
    sqlite3_prepare_v2(db, s_ins.c_str(), -1, &ins, nullptr);
    struct TCelda {
      int tipo;
      std::string texto;
      double numero;
    };
    std::vector<std::vector<TCelda>> filas;
    while (sqlite3_step(sel) == SQLITE_ROW) {
      std::vector<TCelda> f(26);
      for (int c = 0; c < 26; ++c) {
        // The type is read before the value, because SQLite leaves it undefined after a
        // conversion. It decides later which of texto and numero counts; integers travel as
        // doubles.
        f[c].tipo = sqlite3_column_type(sel, c);
        if (f[c].tipo == SQLITE_TEXT)
          f[c].texto = reinterpret_cast<const char*>(sqlite3_column_text(sel, c));
        else
          f[c].numero = sqlite3_column_double(sel, c);
      }
      filas.push_back(std::move(f));
    }
    sqlite3_finalize(sel);
    long folio = 0;
    // Folios run from 1 in due-date order; rows sharing a date have no fixed order among
    // themselves.
    for (const auto& f : filas) {
      // A statement that has been stepped refuses new bindings until it is reset.
      sqlite3_reset(ins);
      const std::string nuevo = std::to_string(++folio);
      for (int c = 0; c < 26; ++c) {
        // The new folio replaces the old one here. It is bound as TRANSIENT because nuevo dies
        // with each pass, while the texts in filas outlive the statement and can be bound without
        // a copy.
        if (c == 10)
          sqlite3_bind_text(ins, c + 1, nuevo.c_str(), -1, SQLITE_TRANSIENT);
        else if (f[c].tipo == SQLITE_NULL)
          sqlite3_bind_null(ins, c + 1);
        else if (f[c].tipo == SQLITE_TEXT)
          sqlite3_bind_text(ins, c + 1, f[c].texto.c_str(), -1, SQLITE_STATIC);
        else
          sqlite3_bind_double(ins, c + 1, f[c].numero);
      }
      sqlite3_step(ins);
    }
    sqlite3_finalize(ins);
    // After N rows the counter is left at N + 1, the next free folio: 100,000 rows give 100001.
    // Should a statement fail, COMMIT is not reached and closing the connection undoes the whole
    // run.
    const std::string fin =
        std::string(
            "DELETE FROM KX_TES_EGRING WHERE Empresa = '001' AND Transaccion = 'VCTO'; "
            "INSERT INTO KX_TES_EGRING (") +
        columnas + ") SELECT " + columnas +
        " FROM KX_TES_EGRING_VORTAN; UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = " + std::to_string(folio + 1) +
        "; COMMIT;";
    Ejecuta(db, fin.c_str());
    state.PauseTiming();
    sqlite3_close(db);
    QFile::remove(archivo);
    Cuenta(state, static_cast<int>(filas.size()));
    state.ResumeTiming();
  }
}

BENCHMARK(BM_SQLite_Refoliacion)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refoliacion)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Each rate's address goes in under its benchmark's name, so renaming a benchmark means changing
  // it here too.
  TReportero_Tasas reportero("filas", {{"BM_Refoliacion", &g_refoliacion}, {"BM_SQLite_Refoliacion", &g_sqlite}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
