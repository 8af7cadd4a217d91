// Settlements by counterparty on a generated book: N maturity flows of one purchase of company 001
// (100,000 unless BENCH_LIQUIDACIONES_FILAS says otherwise), one in ten already settled (live links
// under settlements of ten flows each). The selection of the settlement screen (default view:
// unsettled flows and one summary row per settlement) is measured over the N flows; the save, over
// 1,000 provisional settlements of 10 flows stamped in the work table, in flows per second. The
// selection is measured beside raw SQLite running the same statement, and beside every statement
// the screen sends for it (the purge, the selection and the read of its rows into the list),
// recorded by an untimed run and replayed by raw SQLite (Grabadora_Sentencias.h); the save beside
// its own statements, recorded and replayed alike after the same untimed work (the selection and
// the stamping of the settlements). They run side by side in rounds (BENCH_RONDAS); each round's
// ratio is taken from that round's runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos_Prueba.h"
#include "Grabadora_Sentencias.h"
#include "Liquidaciones.h"
#include "Modulos_Pagos.h"
#include "Reportero_Tasas.h"

namespace {

int Filas() {
  const int n = qEnvironmentVariableIntValue("BENCH_LIQUIDACIONES_FILAS");
  return n > 0 ? n : 100000;
}
constexpr int kLiquidaciones = 1000;
constexpr int kFlujos_Por_Liquidacion = 10;
const QString kPid = QStringLiteral("777");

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
  if (!Crea_Base_Prueba(
          Plantilla(),
          {"INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'LIQTES', 'I', ' ', '2000-01-01 00:00:00.000', NULL, 1, NULL)",
           "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
           "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
           "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
           "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA')",
           "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda) "
           "VALUES ('001', 'BCO', 'B1', 'C1', '2000-01-01 00:00:00.000', 'CLP')",
           "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('001', 'CUI', "
           "'CARTERA UNO', 'CLP')",
           "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion) "
           "VALUES "
           "('001', 'COMPRA', 1, 'CUI', 'CPARTE', 'CLP')",
           "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
           "Tipo_Instrum, Moneda_Instrum) VALUES ('001', 'COMPRA', 1, 1, 'CUI', 'DPF', 'D', 'CLP')"}))
    return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(Plantilla().toUtf8().constData(), &db) != SQLITE_OK) return false;
  const std::string n = std::to_string(Filas());
  const bool ok = Ejecuta(
      db, "BEGIN; WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " + n +
              ") INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, "
              "TRANSACCION_OMD, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, "
              "TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, NEMOTECNICO, "
              "CODIGO_BANCO, CUENTA_BANCO) SELECT '001', 'VCTO', 1, 1, i, 'COMPRA', strftime('%Y-%m-%d "
              "00:00:00.000', '2025-01-01', '+' || (i % 365) || ' days'), CASE WHEN i % 10 = 0 THEN "
              "'2025-06-30 00:00:00.000' END, 10, CASE WHEN "
              "i % 10 = 0 THEN 10 ELSE 0 END, CAST(i AS TEXT), 'I', 'CUI', 'CLP', 1000, CASE WHEN i % 10 = 0 THEN "
              "1000 ELSE 0 END, 'DPF', CASE WHEN i % 10 = 0 THEN 'B1' END, CASE WHEN i % 10 = 0 THEN 'C1' END FROM s; "
              "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, "
              "TRANSACCION_EGRING, FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO) SELECT '001', 'CUI', "
              "'LIQTES', CAST(100000 + NRO_CUPON / 100 AS TEXT), 'VCTO', FOLIO_INTERNO, 'DPF', 'I' FROM KX_TES_EGRING "
              "WHERE NRO_CUPON % 10 = 0; COMMIT;");
  sqlite3_close(db);
  hecha = ok;
  return hecha;
}

QString Copia(const QString& nombre) {
  const QString archivo = Ruta(nombre);
  QFile::remove(archivo);
  QFile::copy(Plantilla(), archivo);
  return archivo;
}

TFiltros_Pagos Filtros() {
  TFiltros_Pagos f;
  f.sCartera = QStringLiteral("CUI");
  f.dDesde = TFecha::Desde(2025, 1, 1);
  f.dHasta = TFecha::Desde(2026, 12, 31);
  return f;
}

double g_seleccion = 0, g_grabacion = 0, g_sqlite_seleccion = 0;

void Informa(const TReportero_Tasas& r) {
  if (g_seleccion > 0 && g_grabacion > 0)
    std::printf("liquidaciones: selección %.0f flujos/s, grabación %.0f flujos/s\n", g_seleccion, g_grabacion);
  if (g_seleccion > 0)
    std::printf("liquidaciones: selección de %d flujos con %d ligas vigentes en %.1f s (objetivo: segundos)\n", Filas(),
                kLiquidaciones * kFlujos_Por_Liquidacion, Filas() / g_seleccion);
  if (g_seleccion > 0 && g_sqlite_seleccion > 0)
    std::printf("selección en SQLite directo %.0f flujos/s; SQLite / selección = %.2f\n", g_sqlite_seleccion,
                g_sqlite_seleccion / g_seleccion);
  Informa_Suelo(Texto("liquidaciones, selección y lectura de %d flujos", Filas()),
                r.Rondas("BM_Seleccion_Liquidaciones/"), r.Rondas("BM_Seleccion_Liquidaciones_Mismas"),
                kObjetivo_Mismas_Sentencias);
  Informa_Suelo(
      Texto("liquidaciones, grabación de %d liquidaciones de %d flujos", kLiquidaciones, kFlujos_Por_Liquidacion),
      r.Rondas("BM_Graba_Liquidaciones/"), r.Rondas("BM_Graba_Liquidaciones_Mismas"), kObjetivo_Mismas_Sentencias);
}

void Cuenta(benchmark::State& state, int filas) {
  state.counters["filas"] = filas;
  state.counters["filas_por_s"] = benchmark::Counter(filas, benchmark::Counter::kIsRate);
}

// The modules a run of the screen needs, over a copy of the template.
struct TEntorno {
  explicit TEntorno(const QString& archivo) : modulos(archivo) {}
  TModulos_Pagos modulos;
  TDialogosPrueba dialogos;
};

void BM_Seleccion_Liquidaciones(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Copia(QStringLiteral("seleccion.db"));
    {
      TEntorno entorno(archivo);
      TSeleccion_Liquidaciones seleccion(kPid);
      state.ResumeTiming();
      const bool ok = seleccion.Selecciona(Filtros(), false, TFecha::Desde(2025, 12, 31));
      const size_t filas = seleccion.Filas(false).size();
      state.PauseTiming();
      if (!ok || filas != static_cast<size_t>(Filas() - Filas() / 10 + Filas() / 100 + 1))
        state.SkipWithError("la selección no trajo las filas esperadas");
      Cuenta(state, Filas());
    }
    QFile::remove(archivo);
    state.ResumeTiming();
  }
}

sqlite3* Manejador_Principal() { return TGrabadora_Sentencias::Manejador(dmBaseDatos->Conexion_BaseDatos()); }

// On a copy of the template, the work before the save (the selection, then 1,000 provisional
// settlements of ten unsettled flows stamped as the dialog leaves them: the MC typed for the
// settlement's account and date), then the save, its statements recorded when grabadora is given,
// or those of repeticion replayed by raw SQLite on the same connection in its place; the save or
// the replay timed when state is. The flows stamped in iMarcadas, the replay's refusals in fallas.
TResultado_Liquidaciones Graba_En(const QString& nombre, TGrabadora_Sentencias* grabadora, benchmark::State* state,
                                  int& iMarcadas, const TGrabadora_Sentencias* repeticion = nullptr,
                                  int* fallas = nullptr) {
  const QString archivo = Copia(nombre);
  TResultado_Liquidaciones r;
  {
    TEntorno entorno(archivo);
    TSeleccion_Liquidaciones seleccion(kPid);
    seleccion.Selecciona(Filtros(), true, TFecha::Desde(2025, 12, 31));
    const int iFlujos = kLiquidaciones * kFlujos_Por_Liquidacion;
    TQuery q;
    q.SQL.Add(QStringLiteral(
        "UPDATE KX_TES_EGRING_PAGOS SET FOLIO_LIQUIDACION = CAST(1 + (CAST(NRO_CUPON AS INTEGER) - CAST(NRO_CUPON AS "
        "INTEGER) / 10 - 1) / 10 AS TEXT), MODIFICADO = 'S',"
        " CODIGO_BANCO = 'B1', CUENTA_BANCO = 'C1', FECHA_PAGO = FECHA_MOV, MONTO_UM_PAGADO = 10, MONTO_MC_PAGADO ="
        " 1000, MONEDA_MC_PAGADO = 'CLP', ORIGEN_MC_PAGADO = 'T', FECHA_MC_PAGADO = FECHA_MOV, BANCO_MC_PAGADO ="
        " 'B1', CUENTA_MC_PAGADO = 'C1' WHERE PID = :Pid AND CAST(NRO_CUPON AS INTEGER) % 10 <> 0 AND NRO_CUPON <="
        " :Hasta"));
    q.ParamByName(QStringLiteral("Pid")).AsString(kPid);
    q.ParamByName(QStringLiteral("Hasta")).AsInteger(iFlujos * 10 / 9);
    q.ExecSQL();
    TQuery cuenta;
    cuenta.SQL.Add(QStringLiteral("SELECT COUNT(*) AS N FROM KX_TES_EGRING_PAGOS WHERE MODIFICADO = 'S'"));
    cuenta.Open();
    iMarcadas = cuenta.FieldByName(QStringLiteral("N")).AsInteger();
    cuenta.Close();
    sqlite3* db = Manejador_Principal();
    if (grabadora) grabadora->Empieza(db);
    if (state) state->ResumeTiming();
    if (repeticion) {
      const int f = repeticion->Reproduce(db);
      if (fallas) *fallas = f;
    } else {
      r = Graba_Liquidaciones(kPid, 777, QStringLiteral("Bench"));
    }
    if (state) state->PauseTiming();
    if (grabadora) grabadora->Termina();
  }
  QFile::remove(archivo);
  return r;
}

// The statements of the save, recorded by an untimed save before each measured one.
TGrabadora_Sentencias g_grabadora_grabacion;

void BM_Graba_Liquidaciones(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    int iMarcadas = 0, iGrabadas = 0;
    g_grabadora_grabacion.Vacia();
    const TResultado_Liquidaciones grabada =
        Graba_En(QStringLiteral("grabada.db"), &g_grabadora_grabacion, nullptr, iGrabadas);
    const TResultado_Liquidaciones r = Graba_En(QStringLiteral("grabacion.db"), nullptr, &state, iMarcadas);
    if (!r.Completa() || !grabada.Completa() || iMarcadas != iGrabadas) {
      state.SkipWithError("la grabación no terminó");
      break;
    }
    Cuenta(state, iMarcadas);
    state.ResumeTiming();
  }
}

// The statements recorded by BM_Graba_Liquidaciones, replayed by raw SQLite in place of the save,
// after the same work before it on the program's own connection. Every statement is replayed and
// every write changes the rows it changed in the save, or the run fails.
void BM_Graba_Liquidaciones_Mismas_Sentencias(benchmark::State& state) {
  if (g_grabadora_grabacion.Ejecuciones() == 0)
    return state.SkipWithError("no hay sentencias grabadas: corre antes BM_Graba_Liquidaciones");
  for (auto _ : state) {
    state.PauseTiming();
    int iMarcadas = 0, fallas = 0;
    Graba_En(QStringLiteral("repeticion_grabacion.db"), nullptr, &state, iMarcadas, &g_grabadora_grabacion, &fallas);
    state.counters["fallas"] = fallas;
    state.counters["desiguales"] = g_grabadora_grabacion.Desiguales();
    state.counters["sentencias"] = static_cast<double>(g_grabadora_grabacion.Ejecuciones());
    state.counters["textos"] = static_cast<double>(g_grabadora_grabacion.Textos());
    state.counters["ilegibles"] = static_cast<double>(g_grabadora_grabacion.Ilegibles());
    state.counters["inexactas"] = static_cast<double>(g_grabadora_grabacion.Inexactas());
    if (qEnvironmentVariableIsSet("BENCH_SENTENCIAS")) g_grabadora_grabacion.Escribe_Resumen();
    if (fallas > 0 || g_grabadora_grabacion.Desiguales() > 0 || g_grabadora_grabacion.Ilegibles() > 0) {
      state.SkipWithError("la repetición no hizo lo que hizo la grabación");
      break;
    }
    Cuenta(state, iMarcadas);
    state.ResumeTiming();
  }
}

// The statements of the selection and of the read of its rows, recorded by an untimed run.
TGrabadora_Sentencias g_grabadora;

// The selection and the read of its rows on a copy of the template; heard by the recorder.
bool Selecciona_Registrando(TGrabadora_Sentencias& grabadora) {
  const QString archivo = Copia(QStringLiteral("registrada.db"));
  bool ok = false;
  {
    TEntorno entorno(archivo);
    TSeleccion_Liquidaciones seleccion(kPid);
    grabadora.Vacia();
    grabadora.Empieza(Manejador_Principal());
    ok = seleccion.Selecciona(Filtros(), false, TFecha::Desde(2025, 12, 31)) && !seleccion.Filas(false).empty();
    grabadora.Termina();
  }
  QFile::remove(archivo);
  return ok;
}

// The recorded statements replayed by raw SQLite on the program's own connection, in place of
// the selection and the read.
void BM_Seleccion_Liquidaciones_Mismas_Sentencias(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!Selecciona_Registrando(g_grabadora)) {
      state.SkipWithError("la selección registrada no terminó");
      break;
    }
    const QString archivo = Copia(QStringLiteral("repeticion.db"));
    {
      TEntorno entorno(archivo);
      state.ResumeTiming();
      const int fallas = g_grabadora.Reproduce(Manejador_Principal());
      state.PauseTiming();
      state.counters["fallas"] = fallas;
      state.counters["desiguales"] = g_grabadora.Desiguales();
      state.counters["sentencias"] = static_cast<double>(g_grabadora.Ejecuciones());
      state.counters["ilegibles"] = static_cast<double>(g_grabadora.Ilegibles());
      state.counters["inexactas"] = static_cast<double>(g_grabadora.Inexactas());
      if (qEnvironmentVariableIsSet("BENCH_SENTENCIAS")) g_grabadora.Escribe_Resumen();
      Cuenta(state, Filas());
    }
    QFile::remove(archivo);
    state.ResumeTiming();
  }
}

// The same INSERT ... SELECT text run by raw SQLite in one transaction, parameters bound by name,
// then the blanking of the unsettled rows' folio and the one row per flow.
void BM_SQLite_Seleccion_Liquidaciones(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  sDriver = QStringLiteral("LOCAL");
  const std::string sql =
      TSeleccion_Liquidaciones(kPid).Sentencia(Filtros(), false, TBanderas_Seleccion{}).toUtf8().toStdString();
  // The one row per flow after the insert, with the run key in place.
  const std::string sUna_Fila =
      (QString(TSeleccion_Pagos::Sentencia_Una_Fila_Por_Flujo()).replace(QLatin1String(":Pid"), "'" + kPid + "'") +
       "; UPDATE KX_TES_EGRING_PAGOS SET MODIFICADO = 'N' WHERE PID = '" + kPid + "'")
          .toUtf8()
          .toStdString();
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Copia(QStringLiteral("sqlite.db"));
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    state.ResumeTiming();
    Ejecuta(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* ins = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &ins, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_close(db);
      return;
    }
    for (int i = 1; i <= sqlite3_bind_parameter_count(ins); ++i) {
      const QString nombre = QString::fromUtf8(sqlite3_bind_parameter_name(ins, i)).mid(1).toLower();
      std::string v;
      if (nombre == QLatin1String("empresa")) v = "001";
      if (nombre == QLatin1String("cartera")) v = "CUI";
      if (nombre == QLatin1String("pid")) v = kPid.toStdString();
      if (nombre == QLatin1String("fecha_inicial")) v = "2025-01-01 00:00:00.000";
      if (nombre == QLatin1String("fecha_final")) v = "2026-12-31 00:00:00.000";
      if (nombre == QLatin1String("fecha_creacion")) v = "2025-12-31 00:00:00.000";
      if (nombre == QLatin1String("numdecimales"))
        sqlite3_bind_int(ins, i, 0);
      else
        sqlite3_bind_text(ins, i, v.c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_step(ins);
    sqlite3_finalize(ins);
    Ejecuta(db,
            "UPDATE KX_TES_EGRING_PAGOS SET FOLIO_LIQUIDACION = ' ' WHERE PID = '777' AND FOLIO_LIQUIDACION IS NULL");
    Ejecuta(db, sUna_Fila);
    Ejecuta(db, "COMMIT");
    state.PauseTiming();
    sqlite3_close(db);
    QFile::remove(archivo);
    Cuenta(state, Filas());
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  Registra_En_Rondas({{"BM_SQLite_Seleccion_Liquidaciones", BM_SQLite_Seleccion_Liquidaciones},
                      {"BM_Seleccion_Liquidaciones", BM_Seleccion_Liquidaciones},
                      {"BM_Seleccion_Liquidaciones_Mismas_Sentencias", BM_Seleccion_Liquidaciones_Mismas_Sentencias},
                      {"BM_Graba_Liquidaciones", BM_Graba_Liquidaciones},
                      {"BM_Graba_Liquidaciones_Mismas_Sentencias", BM_Graba_Liquidaciones_Mismas_Sentencias}});
  TReportero_Tasas reportero("filas", {{"BM_Seleccion_Liquidaciones/", &g_seleccion},
                                       {"BM_Graba_Liquidaciones/", &g_grabacion},
                                       {"BM_SQLite_Seleccion_Liquidaciones", &g_sqlite_seleccion}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
