// The payments screen on a generated book: N due "VCTO" flows in March 2025 (100,000 unless
// BENCH_PAGOS_FLUJOS says otherwise), coupons of N / 100 serial bond purchases. The selection
// (purge, the INSERT ... SELECT of every maturity origin and its commit) is set beside the same
// statement run by raw SQLite; the save of M edited rows (10,000 unless BENCH_PAGOS_GRABADAS) is
// set beside raw SQLite prepared UPDATEs of the same rows by the same key in one transaction, and
// beside its own statements replayed by raw SQLite (Grabadora_Sentencias.h). They run side by side
// in rounds (BENCH_RONDAS); each round's ratio is taken from that round's runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Graba_Pagos.h"
#include "Grabadora_Sentencias.h"
#include "Modulos_Pagos.h"
#include "Pagos_Tesoreria.h"
#include "Reportero_Tasas.h"

namespace {

int Flujos() {
  const int n = qEnvironmentVariableIntValue("BENCH_PAGOS_FLUJOS");
  return n > 0 ? n : 100000;
}
int Grabadas() {
  const int n = qEnvironmentVariableIntValue("BENCH_PAGOS_GRABADAS");
  return std::min(n > 0 ? n : 10000, Flujos());
}
constexpr int kCupones = 100;  // coupons per purchase
const QString kPid = QStringLiteral("4242");

QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Ruta(const QString& nombre) { return QDir(Carpeta().path()).filePath(nombre); }
QString Plantilla() { return Ruta(QStringLiteral("plantilla.db")); }

bool Ejecuta(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*, int)>& liga, int n) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return false;
  }
  for (int i = 0; i < n; ++i) {
    sqlite3_reset(st);
    liga(st, i);
    if (sqlite3_step(st) != SQLITE_DONE) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      sqlite3_finalize(st);
      return false;
    }
  }
  sqlite3_finalize(st);
  return true;
}

bool Crea_Plantilla() {
  static bool hecha = false;
  if (hecha) return true;
  if (!Crea_Base_Prueba(Plantilla(),
                        {"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA')",
                         "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
                         "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
                         "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
                         "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES "
                         "('001', 'CUI', 'CARTERA UNO', 'CLP')"}))
    return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(Plantilla().toUtf8().constData(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  const int operaciones = (Flujos() + kCupones - 1) / kCupones;
  bool ok = Ejecuta(
                db,
                "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Moneda_Operacion) VALUES "
                "('001', 'COMPRA', ?1, 'CUI', 'CLP')",
                [](sqlite3_stmt* st, int i) { sqlite3_bind_int(st, 1, 1000 + i); }, operaciones) &&
            Ejecuta(
                db,
                "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
                "Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) VALUES ('001', 'COMPRA', ?1, 1, 'CUI', "
                "'BONO' || ?1, 'S', 'EMI1', 'BONO', 'A', 'CLP')",
                [](sqlite3_stmt* st, int i) { sqlite3_bind_int(st, 1, 1000 + i); }, operaciones) &&
            Ejecuta(
                db,
                "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
                "MONEDA_CARTERA, FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, "
                "MONTO_MC_PAGADO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO) VALUES "
                "('001', 'VCTO', ?1, 'I', 'CUI', 'CLP', '2025-03-' || printf('%02d', 1 + ?3 % 28) || "
                "' 00:00:00.000', 100, 100000, 0, 0, 'COMPRA', ?2, 1, ?3, 'BONO' || ?2)",
                [](sqlite3_stmt* st, int i) {
                  sqlite3_bind_text(st, 1, QByteArray::number(i + 1).constData(), -1, SQLITE_TRANSIENT);
                  sqlite3_bind_int(st, 2, 1000 + i / kCupones);
                  sqlite3_bind_int(st, 3, 1 + i % kCupones);
                },
                Flujos());
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  hecha = ok;
  return hecha;
}

// A fresh copy of the book for one measured run, with the modules the screen's logic uses.
class TEntorno {
 public:
  explicit TEntorno(const QString& nombre, const QString& origen = Plantilla())
      : archivo_(Copia(nombre, origen)), modulos_(std::make_unique<TModulos_Pagos>(archivo_)) {}
  ~TEntorno() {
    modulos_.reset();
    QFile::remove(archivo_);
  }
  const QString& Archivo() const { return archivo_; }

 private:
  static QString Copia(const QString& nombre, const QString& origen) {
    const QString archivo = Ruta(nombre);
    QFile::remove(archivo);
    QFile::copy(origen, archivo);
    return archivo;
  }
  QString archivo_;
  std::unique_ptr<TModulos_Pagos> modulos_;
};

double g_seleccion = 0, g_seleccion_sqlite = 0, g_grabacion = 0, g_grabacion_sqlite = 0;

void Informa(const TReportero_Tasas& r) {
  if (g_seleccion > 0 && g_seleccion_sqlite > 0)
    std::printf("pagos, selección: %.0f filas/s, SQLite directo %.0f filas/s; SQLite / selección = %.2f\n", g_seleccion,
                g_seleccion_sqlite, g_seleccion_sqlite / g_seleccion);
  if (g_grabacion > 0 && g_grabacion_sqlite > 0)
    std::printf("pagos, grabación: %.0f filas/s, SQLite directo %.0f filas/s; SQLite / grabación = %.2f\n", g_grabacion,
                g_grabacion_sqlite, g_grabacion_sqlite / g_grabacion);
  Informa_Suelo("pagos, grabación", r.Rondas("BM_Grabacion/"), r.Rondas("BM_Grabacion_Mismas"),
                kObjetivo_Mismas_Sentencias);
}

TFiltros_Pagos Filtros() {
  TFiltros_Pagos f;
  f.sCartera = QStringLiteral("CUI");
  f.dDesde = TFecha::Desde(2025, 3, 1);
  f.dHasta = TFecha::Desde(2025, 3, 31);
  return f;
}
const TFecha kApertura = TFecha::Desde(2025, 3, 31);

void Cuenta(benchmark::State& state, int filas) {
  state.counters["filas"] = filas;
  state.counters["filas_por_s"] = benchmark::Counter(filas, benchmark::Counter::kIsRate);
}

void BM_Seleccion(benchmark::State& state) {
  if (!Crea_Plantilla()) return state.SkipWithError("no se creó la cartera");
  for (auto _ : state) {
    state.PauseTiming();
    TEntorno entorno(QStringLiteral("seleccion.db"));
    TDialogosPrueba dialogos;
    TSeleccion_Pagos seleccion(kPid);
    state.ResumeTiming();
    const bool ok = seleccion.Selecciona(Filtros(), kApertura);
    state.PauseTiming();
    TFilas_Pagos filas;
    filas.Carga(kPid);
    if (!ok || filas.Filas() != Flujos()) {
      state.SkipWithError("la selección no trajo los flujos");
      break;
    }
    Cuenta(state, filas.Filas());
    state.ResumeTiming();
  }
}

// The same INSERT ... SELECT, by raw SQLite, with the values bound as the selection binds them,
// then the one row per flow.
void BM_SQLite_Seleccion(benchmark::State& state) {
  if (!Crea_Plantilla()) return state.SkipWithError("no se creó la cartera");
  QString sql;
  {
    TEntorno entorno(QStringLiteral("texto.db"));
    sql = TSeleccion_Pagos(kPid).Sentencia(Filtros(), {});
  }
  QStringList nombres;
  const QByteArray texto = Convierte_Parametros(sql, nombres).toUtf8();
  // The one row per flow after the insert, with the run key in place.
  const QByteArray una_fila =
      (TSeleccion_Pagos::Sentencia_Una_Fila_Por_Flujo().replace(QLatin1String(":Pid"), QLatin1String("'4242'")) +
       "; UPDATE KX_TES_EGRING_PAGOS SET MODIFICADO = 'N' WHERE PID = '4242'")
          .toUtf8();
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Ruta(QStringLiteral("directo.db"));
    QFile::remove(archivo);
    QFile::copy(Plantilla(), archivo);
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, texto.constData(), -1, &st, nullptr);
    for (int i = 0; i < nombres.size(); ++i) {
      const QString n = nombres[i].toLower();
      if (n == "empresa") sqlite3_bind_text(st, i + 1, "001", -1, SQLITE_STATIC);
      if (n == "cartera") sqlite3_bind_text(st, i + 1, "CUI", -1, SQLITE_STATIC);
      if (n == "fecha_inicial") sqlite3_bind_text(st, i + 1, "2025-03-01 00:00:00.000", -1, SQLITE_STATIC);
      if (n == "fecha_final") sqlite3_bind_text(st, i + 1, "2025-03-31 00:00:00.000", -1, SQLITE_STATIC);
      if (n == "fecha_creacion") sqlite3_bind_text(st, i + 1, "2025-03-31 00:00:00.000", -1, SQLITE_STATIC);
      if (n == "decimales") sqlite3_bind_int(st, i + 1, 0);
      if (n == "pid") sqlite3_bind_text(st, i + 1, "4242", -1, SQLITE_STATIC);
    }
    sqlite3_step(st);
    const int filas = sqlite3_changes(db);
    sqlite3_finalize(st);
    sqlite3_exec(db, una_fila.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    Cuenta(state, filas);
    state.ResumeTiming();
  }
}

// The book after the selection, copied once (VACUUM INTO) so that the save and its recorded
// statements start from the same file.
QString Base_Seleccionada() {
  static QString archivo;
  if (!archivo.isEmpty()) return archivo;
  TEntorno entorno(QStringLiteral("seleccionada_trabajo.db"));
  TDialogosPrueba dialogos;
  TSeleccion_Pagos seleccion(kPid);
  if (!seleccion.Selecciona(Filtros(), kApertura)) return {};
  const QString destino = Ruta(QStringLiteral("seleccionada.db"));
  QFile::remove(destino);
  QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
  if (!q.exec(QStringLiteral("VACUUM INTO '%1'").arg(destino))) return {};
  archivo = destino;
  return archivo;
}

// On a copy of the selected book, the work before the save (the book read, the rows edited) and
// then the save; its statements recorded when a recorder is given, or those of repeticion
// replayed by raw SQLite on the same connection in its place; the save or the replay timed when
// state is.
TResultado_Grabacion Graba_En(const QString& nombre, TGrabadora_Sentencias* grabadora, benchmark::State* state,
                              const TGrabadora_Sentencias* repeticion = nullptr, int* fallas = nullptr) {
  TEntorno entorno(nombre, Base_Seleccionada());
  TDialogosPrueba dialogos;
  TFilas_Pagos filas;
  filas.Carga(kPid);
  for (int i = 0; i < Grabadas() && i < filas.Filas(); ++i) {
    TFila_Pago f = filas.Fila(i);
    f.dFecha_Pago = f.dFecha_Mov;
    f.fMonto_UM_Pagado = f.fMonto_UM_Movimiento;
    f.fMonto_MC_Pagado = f.fMonto_MC_Movimiento;
    // Paid as due: the flow's own amounts, in its MC currency.
    f.Base_MC.origen = TOrigen_Pagado::Propio;
    f.Base_MC.sMoneda = f.sMoneda_Cartera;
    f.Base_MC.dFecha = f.dFecha_Pago;
    f.Base_MC.fUM = f.fMonto_UM_Pagado;
    f.Base_MC.fMC = f.fMonto_MC_Pagado;
    f.sModificado = QStringLiteral("S");
    filas.Asigna(i, f);
  }
  sqlite3* db = TGrabadora_Sentencias::Manejador(dmBaseDatos->Conexion_BaseDatos());
  if (grabadora) grabadora->Empieza(db);
  if (state) state->ResumeTiming();
  TResultado_Grabacion r;
  if (repeticion) {
    const int f = repeticion->Reproduce(db);
    if (fallas) *fallas = f;
  } else {
    r = Graba_Pagos(filas, TPagos_Tesoreria::kCaption);
  }
  if (state) state->PauseTiming();
  if (grabadora) grabadora->Termina();
  return r;
}

TGrabadora_Sentencias g_grabadora;
int g_grabadas = 0;

// Before the measured save, one that is not timed records the statements it sends.
void BM_Grabacion(benchmark::State& state) {
  if (!Crea_Plantilla()) return state.SkipWithError("no se creó la cartera");
  if (Base_Seleccionada().isEmpty()) return state.SkipWithError("la selección no terminó");
  for (auto _ : state) {
    state.PauseTiming();
    g_grabadora.Vacia();
    const TResultado_Grabacion grabada = Graba_En(QStringLiteral("grabada.db"), &g_grabadora, nullptr);
    g_grabadas = grabada.iGrabadas;
    const TResultado_Grabacion r = Graba_En(QStringLiteral("grabacion.db"), nullptr, &state);
    if (!r.Completa() || !grabada.Completa()) {
      state.SkipWithError("la grabación no terminó");
      break;
    }
    Cuenta(state, r.iGrabadas);
    state.ResumeTiming();
  }
}

// The statements recorded by BM_Grabacion, replayed by raw SQLite in place of the save, after the
// same work before it on the program's own connection.
void BM_Grabacion_Mismas_Sentencias(benchmark::State& state) {
  if (g_grabadora.Ejecuciones() == 0)
    return state.SkipWithError("no hay sentencias grabadas: corre antes BM_Grabacion");
  for (auto _ : state) {
    state.PauseTiming();
    int fallas = 0;
    Graba_En(QStringLiteral("repeticion.db"), nullptr, &state, &g_grabadora, &fallas);
    Cuenta(state, g_grabadas);
    state.counters["fallas"] = fallas;
    state.counters["desiguales"] = g_grabadora.Desiguales();
    state.counters["sentencias"] = static_cast<double>(g_grabadora.Ejecuciones());
    state.counters["ilegibles"] = static_cast<double>(g_grabadora.Ilegibles());
    state.counters["inexactas"] = static_cast<double>(g_grabadora.Inexactas());
    if (qEnvironmentVariableIsSet("BENCH_SENTENCIAS")) g_grabadora.Escribe_Resumen();
    state.ResumeTiming();
  }
}

// The save's rows by raw SQLite: one prepared UPDATE per row by the maturity key.
void BM_SQLite_Grabacion(benchmark::State& state) {
  if (!Crea_Plantilla()) return state.SkipWithError("no se creó la cartera");
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Ruta(QStringLiteral("directo.db"));
    QFile::remove(archivo);
    QFile::copy(Plantilla(), archivo);
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int filas = 0;
    Ejecuta(
        db,
        "UPDATE KX_TES_EGRING SET Fecha_Pago = ?1, Monto_um_Pagado = 100, Monto_mc_Pagado = 100000, Codigo_Banco "
        "= '', Cuenta_Banco = '' WHERE Empresa = '001' AND Cartera = 'CUI' AND Folio_Interno = ?2 AND "
        "Tipo_Movimiento = 'I' AND Transaccion_omd = 'COMPRA' AND Folio_Interno_omd = ?3 AND Item_Omd = 1 AND "
        "Nro_Cupon = ?4 AND Transaccion = 'VCTO'",
        [&](sqlite3_stmt* st, int i) {
          const QByteArray fecha = QStringLiteral("2025-03-%1 00:00:00.000")
                                       .arg(1 + (1 + i % kCupones) % 28, 2, 10, QLatin1Char('0'))
                                       .toUtf8();
          sqlite3_bind_text(st, 1, fecha.constData(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(st, 2, QByteArray::number(i + 1).constData(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(st, 3, QByteArray::number(1000 + i / kCupones).constData(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_int(st, 4, 1 + i % kCupones);
        },
        Grabadas());
    filas = Grabadas();
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    Cuenta(state, filas);
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  Registra_En_Rondas({{"BM_Seleccion", BM_Seleccion},
                      {"BM_SQLite_Seleccion", BM_SQLite_Seleccion},
                      {"BM_Grabacion", BM_Grabacion},
                      {"BM_Grabacion_Mismas_Sentencias", BM_Grabacion_Mismas_Sentencias},
                      {"BM_SQLite_Grabacion", BM_SQLite_Grabacion}},
                     true);
  TReportero_Tasas reportero("filas", {{"BM_Seleccion", &g_seleccion},
                                       {"BM_SQLite_Seleccion", &g_seleccion_sqlite},
                                       {"BM_Grabacion/", &g_grabacion},
                                       {"BM_SQLite_Grabacion", &g_grabacion_sqlite}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
