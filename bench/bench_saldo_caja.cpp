// The daily cash-balance run over a generated year: 4 portfolios of 2 accounts each, every account
// opened by an "APERTURA" movement on the first day, and BENCH_SALDO_FLUJOS settled flows per
// account and day (10 unless given) over BENCH_SALDO_DIAS days (365 unless given). The loop
// rewrites each day's lines from the opening, so the line writes grow with the square of the days;
// they are set beside raw prepared SQLite inserts of the same number of lines, side by side in
// rounds (BENCH_RONDAS), and the run of its first days beside its own statements replayed by raw
// SQLite, in alternating order, once per round.
//
// The writers' side of the balance's indexes: a raw prepared UPDATE of 10,000 of 100,000 due
// flows (BENCH_SALDO_ACTUALIZADAS of BENCH_SALDO_LIBRO), as a payment's save and as the maturity
// rewrite send it, on the schema's database and on the same database without the indexes that
// serve the cash balance.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Base_Datos_Prueba.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Dialogos_Prueba.h"
#include "Grabadora_Sentencias.h"
#include "Reportero_Tasas.h"
#include "Saldo_Caja.h"

namespace {

int Dias() {
  const int n = qEnvironmentVariableIntValue("BENCH_SALDO_DIAS");
  return n > 0 ? n : 365;
}
int Flujos() {
  const int n = qEnvironmentVariableIntValue("BENCH_SALDO_FLUJOS");
  return n > 0 ? n : 10;
}
constexpr int kPid = 4242;
constexpr int kCuentas = 8;

QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Ruta(const QString& nombre) { return QDir(Carpeta().path()).filePath(nombre); }
QString Plantilla() { return Ruta(QStringLiteral("plantilla.db")); }

bool Ejecuta(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
  return false;
}

bool Crea_Plantilla() {
  static bool hecha = false;
  if (hecha) return true;
  if (!Crea_Base_Prueba(Plantilla(), {})) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(Plantilla().toUtf8().constData(), &db) != SQLITE_OK) return false;
  const std::string dias = std::to_string(Dias()), flujos = std::to_string(Flujos());
  bool ok = Ejecuta(db, "BEGIN");
  for (int c = 1; c <= 4 && ok; ++c) {
    const std::string cartera = "'C" + std::to_string(c) + "'";
    ok = Ejecuta(db, "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', " + cartera +
                         ", 'CARTERA')") &&
         Ejecuta(db, "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (" + std::to_string(kPid) + ", '001', " + cartera + ")");
  }
  for (int k = 1; k <= kCuentas && ok; ++k) {
    const std::string cuenta = "'CTA" + std::to_string(k) + "'", cartera = "'C" + std::to_string((k + 1) / 2) + "'";
    ok = Ejecuta(db,
                 "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, "
                 "Fecha_Desde, Moneda) VALUES ('001', 'BCO', 'BCO', " +
                     cuenta + ", '2000-01-01 00:00:00.000', 'CLP')") &&
         Ejecuta(db,
                 "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, "
                 "Tipo_Movimiento, Cartera, Folio_Preimpreso, Motivo_Operacion, Moneda_Movimiento) VALUES ('001', "
                 "'MOVTES', 'A" +
                     std::to_string(k) + "', '2025-01-01 00:00:00.000', 'I', " + cartera + ", 'P" + std::to_string(k) +
                     "', 'APERTURA', 'CLP')") &&
         Ejecuta(db, "INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', 'A" + std::to_string(k) + "', 'BCO', " +
                         cuenta + ", 1000000)");
  }
  // Flow i of account k on day d: settled on its due date into the account.
  ok = ok &&
       Ejecuta(db, "WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i < " + dias +
                       " - 1), f(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM f WHERE j < " + flujos +
                       "), k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < " + std::to_string(kCuentas) +
                       ") INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, "
                       "NRO_CUPON, TRANSACCION_OMD, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, "
                       "FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, MONTO_MC_MOVIMIENTO, "
                       "MONTO_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO) SELECT '001', 'VCTO', 1000 * n + j, 1, "
                       "1 + i, 'COMPRA', strftime('%Y-%m-%d 00:00:00.000', '2025-01-01', '+' || i || ' days'), "
                       "strftime('%Y-%m-%d 00:00:00.000', '2025-01-01', '+' || i || ' days'), 1, 1, "
                       "'V' || n || '-' || j || '-' || i, CASE WHEN j % 2 = 0 THEN 'E' ELSE 'I' END, "
                       "'C' || ((n + 1) / 2), 'CLP', 1000 + j, 1000 + j, 'BCO', 'CTA' || n FROM d, f, k") &&
       Ejecuta(db, "COMMIT");
  sqlite3_close(db);
  hecha = ok;
  return hecha;
}

double g_lineas = 0, g_sqlite = 0, g_dias = 0;

// The lines a run writes: day d rewrites every line from the opening up to d.
double Lineas_Escritas() {
  double n = 0;
  for (int d = 1; d <= Dias(); ++d) n += static_cast<double>(d) * Flujos() * kCuentas + kCuentas;
  return n;
}

// One run of the process over the first `dias` days on a fresh copy of the book; antes and
// despues see the main connection's engine handle around the run.
bool Corre_Proceso(const QString& archivo, int dias, const std::function<void(sqlite3*)>& antes = {},
                   const std::function<void()>& despues = {}) {
  QFile::remove(archivo);
  QFile::copy(Plantilla(), archivo);
  bool ok = false;
  {
    Descarga_Todas_Las_Tablas();
    TdmBaseDatos base;
    dmBaseDatos = &base;
    base.Abre_Local(archivo);
    TdmPaises paises;
    dmPaises = &paises;
    TDMFuncionesMemory memoria;
    DMFuncionesMemory = &memoria;
    TDM_Leer_Valor_Cambio cambio;
    DM_Leer_Valor_Cambio = &cambio;
    TDataModule_Comun comun;
    DataModule_Comun = &comun;
    TdmAyuda_Custodios custodios;
    dmAyuda_Custodios = &custodios;
    sDriver = QStringLiteral("LOCAL");
    sempresa_usuario = QStringLiteral("001");
    iClave_Ejecucion = kPid;
    TDialogosPrueba dialogos;
    TProceso_Saldo_Caja proceso;
    TParametros_Saldo_Caja p{TFecha::Desde(2025, 1, 1), TFecha::Desde(2025, 1, 1).Suma_Dias(dias - 1), true};
    sqlite3* h = nullptr;
    if (const QVariant v = base.Conexion_BaseDatos().driver()->handle();
        v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
      h = *static_cast<sqlite3* const*>(v.constData());
    if (antes) antes(h);
    ok = proceso.Procesar(p) == TResultado_Saldo_Caja::Terminado;
    if (despues) despues();
    dmAyuda_Custodios = nullptr;
    DataModule_Comun = nullptr;
    DM_Leer_Valor_Cambio = nullptr;
    DMFuncionesMemory = nullptr;
    dmPaises = nullptr;
    dmBaseDatos = nullptr;
    Descarga_Todas_Las_Tablas();
  }
  QFile::remove(archivo);
  return ok;
}

void BM_Saldo_Caja(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Ruta(QStringLiteral("saldo.db"));
    bool ok = false;
    Corre_Proceso(
        archivo, Dias(), [&](sqlite3*) { state.ResumeTiming(); },
        [&] {
          state.PauseTiming();
          ok = true;
        });
    if (!ok) state.SkipWithError("el proceso no terminó");
    state.counters["dias"] = Dias();
    state.counters["lineas"] = Lineas_Escritas();
    state.ResumeTiming();
  }
}

// The days of the run set beside its own statements (BENCH_SALDO_DIAS_SENTENCIAS, 60 unless
// given; at most the book's days).
int Dias_Sentencias() {
  const int n = qEnvironmentVariableIntValue("BENCH_SALDO_DIAS_SENTENCIAS");
  return std::min(n > 0 ? n : 60, Dias());
}
// The wall and processor seconds of each round of the process and of its statements.
std::vector<TTiempo_Ronda> g_proceso, g_sentencias;

// The stored balances and detail lines of a database, in one text.
std::string Resumen(sqlite3* db) {
  std::string r;
  sqlite3_exec(
      db,
      "SELECT (SELECT COUNT(*) || ' ' || printf('%.4f', SUM(SALDO)) FROM KX_RES_SALDO_CAJA) || ' ' || (SELECT "
      "COUNT(*) || ' ' || printf('%.4f', SUM(CUENTAS_POR_COBRAR_LIQ)) FROM KX_RES_SALDO_CAJA_DET)",
      [](void* p, int, char** v, char**) {
        *static_cast<std::string*>(p) = v[0] ? v[0] : "";
        return 0;
      },
      &r, nullptr);
  return r;
}

// The process, timed on its own, beside its statements, recorded as the process sends them and
// then run again alone by raw SQLite on a second copy of the book; both in turn in each round, in
// alternating order, so that both see the same load of a shared machine.
void BM_Saldo_Caja_Sentencias(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  // The wall and processor seconds of one run.
  const auto mide = [&state](bool replica) {
    TTiempo_Ronda t;
    bool ok = false;
    if (!replica) {
      TCronometro reloj;
      ok = Corre_Proceso(
          Ruta(QStringLiteral("saldo.db")), Dias_Sentencias(), [&](sqlite3*) { reloj.Reinicia(); },
          [&] { t = reloj.Toma(); });
    } else {
      const QString copia = Ruta(QStringLiteral("replica.db"));
      std::string resumen;
      QFile::remove(copia);
      QFile::copy(Plantilla(), copia);
      sqlite3* destino = nullptr;
      sqlite3_open(copia.toUtf8().constData(), &destino);
      // The settings the program's connection opens with.
      Ejecuta(destino, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
      TGrabadora_Sentencias grabadora;
      sqlite3* origen = nullptr;
      ok = Corre_Proceso(
          Ruta(QStringLiteral("saldo.db")), Dias_Sentencias(),
          [&](sqlite3* h) {
            origen = h;
            grabadora.Empieza(origen);
          },
          [&] {
            grabadora.Termina();
            state.counters["sentencias"] = static_cast<double>(grabadora.Ejecuciones());
            if (grabadora.Ilegibles() > 0) state.SkipWithError("sentencias cuyos valores no se leyeron");
            resumen = Resumen(origen);
          });
      TCronometro reloj;
      state.counters["fallas"] = grabadora.Reproduce(destino);
      t = reloj.Toma();
      if (Resumen(destino) != resumen) state.SkipWithError("la réplica no dejó los mismos saldos");
      sqlite3_close(destino);
      QFile::remove(copia);
    }
    if (!ok) state.SkipWithError("el proceso no terminó");
    return t;
  };
  g_proceso.clear();
  g_sentencias.clear();
  bool primero_replica = false;
  for (auto _ : state) {
    TTiempo_Ronda t[2];
    for (const bool replica : {primero_replica, !primero_replica}) t[replica] = mide(replica);
    primero_replica = !primero_replica;
    state.SetIterationTime(t[0].real);
    g_proceso.push_back(t[0]);
    g_sentencias.push_back(t[1]);
  }
  state.counters["dias"] = Dias_Sentencias();
}

// The same number of lines written by one prepared statement, a transaction per day.
void BM_SQLite_Lineas(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Ruta(QStringLiteral("sqlite.db"));
    QFile::remove(archivo);
    QFile::copy(Plantilla(), archivo);
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    state.ResumeTiming();
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO KX_TEMP_SALDO_CAJA (EMPRESA, CARTERA, FECHA_MOV, MOVIMIENTO, MONEDA, BANCO, "
                       "CTA_CTE, CUENTAS_POR_COBRAR, CUENTAS_POR_PAGAR, CUENTAS_POR_COBRAR_LIQ, CUENTAS_POR_PAGAR_LIQ, "
                       "MOV_TESORERIA, MOV_INTERBANCARIO, MOVIMIENTO_DET, MOVIMIENTO_SCART, MOVIMIENTO_SCART_DET, PID, "
                       "FECHA_CREACION) VALUES ('001', 'C1', '2025-01-01 00:00:00.000', 'VENCIMIENTO (COMPRA, C1)', "
                       "'CLP', 'BCO', 'CTA1', 0, 0, ?1, 0, 0, 0, 'VENCIMIENTO (COMPRA, C1, 1001-1)', "
                       "'VENCIMIENTO (COMPRA, )', 'VENCIMIENTO (COMPRA, 1001-1)', 4242, '2025-01-01 00:00:00.000')",
                       -1, &ins, nullptr);
    for (int d = 1; d <= Dias(); ++d) {
      Ejecuta(db, "BEGIN; DELETE FROM KX_TEMP_SALDO_CAJA WHERE PID = 4242;");
      const int n = d * Flujos() * kCuentas + kCuentas;
      for (int i = 0; i < n; ++i) {
        sqlite3_reset(ins);
        sqlite3_bind_double(ins, 1, 1000 + i % 10);
        sqlite3_step(ins);
      }
      Ejecuta(db, "COMMIT");
    }
    sqlite3_finalize(ins);
    state.PauseTiming();
    sqlite3_close(db);
    QFile::remove(archivo);
    state.counters["lineas"] = Lineas_Escritas();
    state.ResumeTiming();
  }
}

int Libro() {
  const int n = qEnvironmentVariableIntValue("BENCH_SALDO_LIBRO");
  return n > 0 ? n : 100000;
}
int Actualizadas() {
  const int n = qEnvironmentVariableIntValue("BENCH_SALDO_ACTUALIZADAS");
  return std::min(n > 0 ? n : 10000, Libro());
}
constexpr int kCupones = 100;
// The indexes of KX_TES_EGRING that the cash balance reads the flows through.
const char* const kIndices_Saldo[] = {"IX_TES_EGRING_CARTERA_MOV", "IX_TES_EGRING_CARTERA_PAGO",
                                      "IX_TES_EGRING_ORIGEN"};

QString Plantilla_Libro() { return Ruta(QStringLiteral("libro.db")); }

// The payments benchmark's book: due "VCTO" coupons of serial purchases in March 2025, unpaid.
bool Crea_Libro() {
  static bool hecho = false;
  if (hecho) return true;
  if (!Crea_Base_Prueba(Plantilla_Libro(), {})) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(Plantilla_Libro().toUtf8().constData(), &db) != SQLITE_OK) return false;
  const std::string n = std::to_string(Libro()), c = std::to_string(kCupones);
  hecho = Ejecuta(
      db, "WITH RECURSIVE f(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM f WHERE i < " + n +
              " - 1) INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
              "MONEDA_CARTERA, FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, "
              "MONTO_MC_PAGADO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO) SELECT "
              "'001', 'VCTO', CAST(i + 1 AS TEXT), 'I', 'CUI', 'CLP', '2025-03-' || printf('%02d', 1 + (1 + i % " +
              c + ") % 28) || ' 00:00:00.000', 100, 100000, 0, 0, 'COMPRA', 1000 + i / " + c + ", 1, 1 + i % " + c +
              ", 'BONO' || (1000 + i / " + c + ") FROM f");
  sqlite3_close(db);
  return hecho;
}

// The rounds of each kind of update, with [0] and without [1] the balance's indexes.
std::vector<TTiempo_Ronda> g_pago[2], g_vencimiento[2];

// range(0): 0 a payment's save, 1 the maturity rewrite; timed on the database with the balance's
// indexes, set beside the same database without them.
void BM_Actualiza_Flujos(benchmark::State& state) {
  if (!Crea_Libro()) {
    state.SkipWithError("no se creó el libro");
    return;
  }
  const bool vencimiento = state.range(0) == 1;
  // The rewrite is the one of a coupon whose due date moved, as the calculation sends it for an
  // unpaid row: the folio, the columns no index holds, the date and the payment date, with the
  // other indexed columns asked of the row.
  const char* sql =
      vencimiento
          ? "UPDATE OR FAIL KX_TES_EGRING SET FOLIO_INTERNO = ?1, MONEDA_CARTERA = 'CLP', INTERESES_UM = 1, "
            "AMORTIZACION_UM = 99, SALDO_INSOLUTO = 0, VALOR_NOMINAL = 100, MONTO_MC_MOVIMIENTO = 100000, "
            "DIF_VENCIMIENTO_UM = 0, DIF_VENCIMIENTO_MC = 0, FECHA_EMISION_PAGO = ?2, MONTO_UM_PAGADO = 0, FECHA_MOV "
            "= ?2, FECHA_PAGO = NULL WHERE Empresa = '001' AND Transaccion = 'VCTO' AND TRANSACCION_OMD = 'COMPRA' "
            "AND FOLIO_INTERNO_OMD = ?3 AND ITEM_OMD = 1 AND NRO_CUPON = ?4 AND +TIPO_MOVIMIENTO = 'I' AND +CARTERA = "
            "'CUI' AND +NEMOTECNICO = 'BONO' || ?3 AND +MONTO_UM_MOVIMIENTO = 100 AND +MONTO_MC_PAGADO = 0 AND "
            "+CODIGO_BANCO IS NULL AND +CUENTA_BANCO IS NULL"
          : "UPDATE KX_TES_EGRING SET Fecha_Pago = ?2, Monto_um_Pagado = 100, Monto_mc_Pagado = 100000, "
            "Codigo_Banco = 'BCO', Cuenta_Banco = 'CTA1' WHERE Empresa = '001' AND Cartera = 'CUI' AND Folio_Interno "
            "= ?1 AND Tipo_Movimiento = 'I' AND Transaccion_omd = 'COMPRA' AND Folio_Interno_omd = ?3 AND Item_Omd = "
            "1 AND Nro_Cupon = ?4 AND Transaccion = 'VCTO'";
  // One update of the rows on a fresh copy of the book; its times, none when a row was not found.
  const auto mide = [sql, vencimiento](bool sin_indices) {
    const QString archivo = Ruta(QStringLiteral("libro_copia.db"));
    QFile::remove(archivo);
    QFile::copy(Plantilla_Libro(), archivo);
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    if (sin_indices)
      for (const char* i : kIndices_Saldo) Ejecuta(db, std::string("DROP INDEX ") + i);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const TCronometro reloj;
    Ejecuta(db, "BEGIN IMMEDIATE");
    bool ok = true;
    for (int i = 0; i < Actualizadas() && ok; ++i) {
      const std::string folio = std::to_string(i + 1);
      char fecha[32];
      // The rewrite moves the date a day on; the payment keeps it.
      std::snprintf(fecha, sizeof fecha, "2025-03-%02d 00:00:00.000", 1 + ((vencimiento ? 2 : 1) + i % kCupones) % 28);
      sqlite3_reset(st);
      sqlite3_bind_text(st, 1, folio.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, fecha, -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 3, 1000 + i / kCupones);
      sqlite3_bind_int(st, 4, 1 + i % kCupones);
      ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    Ejecuta(db, "COMMIT");
    const TTiempo_Ronda t = reloj.Toma();
    sqlite3_finalize(st);
    sqlite3_close(db);
    QFile::remove(archivo);
    return ok ? t : TTiempo_Ronda{};
  };
  // Both databases in turn in each round, in alternating order, so that both see the same load of
  // a shared machine.
  std::vector<TTiempo_Ronda>* rondas = vencimiento ? g_vencimiento : g_pago;
  rondas[0].clear();
  rondas[1].clear();
  bool primero_sin = false;
  for (auto _ : state) {
    TTiempo_Ronda t[2];
    for (const bool sin : {primero_sin, !primero_sin}) t[sin] = mide(sin);
    primero_sin = !primero_sin;
    if (!t[0].Valido() || !t[1].Valido()) {
      state.SkipWithError("la actualización no encontró su flujo");
      break;
    }
    state.SetIterationTime(t[0].real);
    for (int k = 0; k < 2; ++k) rondas[k].push_back(t[k]);
  }
  state.counters["filas"] = Actualizadas();
}

void Informa(const TReportero_Tasas& r) {
  if (g_lineas > 0) g_dias = g_lineas / Lineas_Escritas() * Dias();
  if (g_lineas > 0 && g_sqlite > 0)
    std::printf("saldo de caja: %.2f días/s, %.0f líneas escritas/s, inserciones puras %.0f líneas/s (medianas)\n",
                g_dias, g_lineas, g_sqlite);
  Informa_Suelo(Texto("saldo de caja contra inserciones puras, %d días", Dias()), r.Rondas("BM_Saldo_Caja/"),
                r.Rondas("BM_SQLite_Lineas"), kObjetivo_Inserciones_Puras,
                "inserciones puras del mismo número de líneas");
  Informa_Suelo(Texto("saldo de caja, %d días", Dias_Sentencias()), g_proceso, g_sentencias,
                kObjetivo_Mismas_Sentencias);
  const struct {
    const char* nombre;
    const std::vector<TTiempo_Ronda>* t;
  } actualizaciones[] = {{"grabación de pagos", g_pago}, {"reescritura de vencimientos", g_vencimiento}};
  for (const auto& a : actualizaciones)
    Informa_Suelo(Texto("UPDATE de %d flujos, %s", Actualizadas(), a.nombre), a.t[0], a.t[1], 1.5,
                  "sin los índices del saldo de caja");
}

// The process and its floor side by side in rounds (BENCH_RONDAS); the process beside its
// statements once per round, and each kind of update with and without the indexes once per round
// (five rounds at least: they are short).
const bool registrados = [] {
  Registra_En_Rondas({{"BM_SQLite_Lineas", BM_SQLite_Lineas}, {"BM_Saldo_Caja", BM_Saldo_Caja}});
  benchmark::RegisterBenchmark("BM_Saldo_Caja_Sentencias", BM_Saldo_Caja_Sentencias)
      ->Iterations(Rondas_Bench())
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Actualiza_Flujos", BM_Actualiza_Flujos)
      ->Arg(0)
      ->Arg(1)
      ->Iterations(std::max(5, Rondas_Bench()))
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  TReportero_Tasas reportero("lineas", {{"BM_Saldo_Caja/", &g_lineas}, {"BM_SQLite_Lineas", &g_sqlite}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
