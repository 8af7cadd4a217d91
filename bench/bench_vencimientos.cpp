// The maturity calculation on a generated book of 10,000 and of 100,000 holdings (the larger
// size is BENCH_VENCIMIENTOS_TENENCIAS when set) with 6 coupons each in the range, half of the
// holdings with the rows of an earlier run, paid as due at other amounts. Beside it, at both
// sizes: the same rows inserted by raw SQLite prepared statements in one transaction (the pure
// inserts), and every statement the calculation sends (the selection of the holdings, the loads
// of its caches, the folio reads and blocks, per holding the read of its rows, per coupon the
// rewrite in place or the insert, the commits and the settings of the connection), recorded by an
// untimed run and replayed by raw SQLite on the program's own connection, opened alike
// (Grabadora_Sentencias.h); and, on the small book, the writer alone. The coupons of each holding
// come from a generated schedule, so the figures measure selection, conversion, rounding and
// writing, not the development-table engine. It prints the calculation's cost per row at both
// sizes (the small book's over several runs), its growth and its ratio to each floor. They run
// side by side in rounds (BENCH_RONDAS); each round's ratio is taken from that round's runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "Calculo_Vencimientos.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Grabadora_Sentencias.h"
#include "Reportero_Tasas.h"
#include "Transaccion.h"

namespace {

constexpr int kCupones = 6;
const TFecha kCierre = TFecha::Desde(2025, 1, 31);

constexpr int kTenencias_Chica = 10000;
int Tenencias_Grande() {
  const int n = qEnvironmentVariableIntValue("BENCH_VENCIMIENTOS_TENENCIAS");
  return n > 0 ? n : 100000;
}

TFecha Vencimiento(int cupon) { return TFecha::Desde(2025, 1 + cupon, 15); }
QByteArray Nemotecnico(int tenencia) {
  return QStringLiteral("BONO%1").arg(tenencia % 1000, 4, 10, QChar('0')).toUtf8();
}

// The template books, built once per size.
QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Plantilla(int n) { return QDir(Carpeta().path()).filePath(QStringLiteral("plantilla_%1.db").arg(n)); }

bool Crea_Plantilla(int n) {
  static QSet<int> hechas;
  if (hechas.contains(n)) return true;
  const QString archivo = Plantilla(n);
  if (!Crea_Base_Prueba(archivo,
                        {"INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'VCTO', 'I', ' ', '2000-01-01 00:00:00.000', "
                         "NULL, 1, NULL)",
                         "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA')",
                         "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
                         "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
                         "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'UF', 'CLP', 'CL', 'DIA', 'D')",
                         "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
                         "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BONO', 'BONOS')"}))
    return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(archivo.toUtf8().constData(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  const auto ejecuta = [db](const QString& sql) {
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
  };
  for (TFecha d = TFecha::Desde(2025, 1, 1); d <= TFecha::Desde(2025, 9, 30); d = d.Suma_Dias(1))
    ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + d.Texto_Almacen() + "', 'UF', 'BC', 'CLP', " +
            QString::number(38000 + d.Dia_Entero() % 100) + ", NULL)");
  for (int s = 0; s < 1000; ++s) {
    const QString nemo = QString::fromUtf8(Nemotecnico(s));
    ejecuta(
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, "
        "Fecha_Emision, FECHA_VENCIMIENTO) VALUES ('" +
        nemo + "', 'EMI', 'BONO', '" + nemo + "', '2020-01-15 00:00:00.000', '2030-01-15 00:00:00.000')");
    ejecuta(
        "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_EMISION, "
        "UNIDAD_MON, TIPO_NOMINALES, TASA_VALOR_PAR) VALUES ('EMI', 'BONO', '" +
        nemo + "', '2020-01-01 00:00:00.000', 5, 'UF', 'F', 'TPAR')");
  }
  sqlite3_stmt *omd = nullptr, *det = nullptr, *res = nullptr, *egr = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, "
                     "Moneda_Operacion) VALUES ('001', 'COMPRA', ?1, 'CUI', '2024-01-10 00:00:00.000', 'CLP')",
                     -1, &omd, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                     "Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) VALUES "
                     "('001', 'COMPRA', ?1, 1, 'CUI', ?2, 1000, 'S', 'EMI', 'BONO', ?2, 'UF')",
                     -1, &det, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, "
                     "fecha_cierre, Valor_Nominal, Nemotecnico, COMPROMETIDO) VALUES ('001', 'CUI', 'COMPRA', ?1, 1, "
                     "'2025-01-31 00:00:00.000', 1000, ?2, 'N')",
                     -1, &res, nullptr);
  // A row as an earlier run wrote it, paid as due at amounts other than the new ones.
  sqlite3_prepare_v2(db,
                     "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
                     "MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, "
                     "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, DIF_VENCIMIENTO_UM, DIF_VENCIMIENTO_MC, NEMOTECNICO, "
                     "FECHA_EMISION_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, FECHA_PAGO, "
                     "MONTO_UM_PAGADO, MONTO_MC_PAGADO, MONEDA_MC_PAGADO, ORIGEN_PAGO) VALUES ('001', 'VCTO', ?1, 'I', "
                     "'CUI', 'CLP', ?2, 5, 45, 500, 1000, 50, 1900000, 0, 0, ?5, ?2, 'COMPRA', ?3, 1, ?4, ?2, 50, "
                     "1900000, 'CLP', 'V')",
                     -1, &egr, nullptr);
  for (int i = 1; i <= n; ++i) {
    const QByteArray nemo = Nemotecnico(i);
    for (sqlite3_stmt* st : {omd, det, res}) {
      sqlite3_reset(st);
      sqlite3_bind_double(st, 1, i);
      if (st != omd) sqlite3_bind_text(st, 2, nemo.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
    }
    if (i % 2 == 0) {
      for (int c = 1; c <= kCupones; ++c) {
        const QByteArray folio = QByteArray::number(1000000 + i * kCupones + c);
        const QByteArray fecha = Vencimiento(c).Texto_Almacen().toUtf8();
        sqlite3_reset(egr);
        sqlite3_bind_text(egr, 1, folio.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(egr, 2, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(egr, 3, i);
        sqlite3_bind_int(egr, 4, c);
        sqlite3_bind_text(egr, 5, nemo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(egr);
      }
    }
  }
  for (sqlite3_stmt* st : {omd, det, res, egr}) sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  hechas.insert(n);
  return true;
}

// A fresh copy of a template for one measured run, opened with the modules the run uses.
class TEntorno {
 public:
  TEntorno(const QString& nombre, int n) {
    archivo_ = QDir(Carpeta().path()).filePath(nombre);
    QFile::remove(archivo_);
    QFile::copy(Plantilla(n), archivo_);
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
    Genera_Clave_Ejecucion();
  }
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
    QFile::remove(archivo_);
  }

 private:
  QString archivo_;
  std::unique_ptr<TdmBaseDatos> base_;
  std::unique_ptr<TdmPaises> paises_;
  std::unique_ptr<TDMFuncionesMemory> memoria_;
  std::unique_ptr<TDM_Leer_Valor_Cambio> cambio_;
  std::unique_ptr<TDataModule_Comun> comun_;
};

bool Cupones(const TTenencia&, TFecha, TFecha, TReg_descriptor& d, TArray_Mem_Desarr& a, int& u, QString&, QString&) {
  d.NRO_CUPONES = kCupones;
  d.BASE_CONVERSION = 100;
  a.assign(kCupones + 1, {});
  for (int c = 1; c <= kCupones; ++c) {
    a[c].Fecha_Vcto = Vencimiento(c);
    a[c].Interes = 1;
    a[c].Amortizacion = 10;
    a[c].Saldo_Insoluto = 100 - 10 * c;
  }
  u = kCupones;
  return true;
}

// Each timed run ends with its writes copied from the write-ahead log into the database: the
// pure inserts' commit does it (the engine's default threshold), the calculation with its larger
// threshold does it at its commits only once the log is past it, that is in the large book's run
// and not in the small one's, whose copy would otherwise fall at the close, outside the time.
constexpr const char* kPasa_Registro = "PRAGMA wal_checkpoint(PASSIVE)";
void Pasa_Registro(const QSqlDatabase& base) { QSqlQuery(base).exec(QLatin1String(kPasa_Registro)); }

// Rows per second of each benchmark at each size, the median of its rounds, kept by the reporter.
struct TTasas {
  double calculo = 0, directo = 0, mismas = 0;
};
TTasas g_chica, g_grande;
double g_grabador = 0;

// The names of the runs of each benchmark at size n.
std::string Nombre(const char* benchmark, int n) { return std::string(benchmark) + "/" + std::to_string(n) + "/"; }

void Informa(const TReportero_Tasas& r) {
  const auto us = [](double tasa) { return tasa > 0 ? 1e6 / tasa : 0.0; };
  for (const auto& [n, t] : {std::pair{kTenencias_Chica, g_chica}, std::pair{Tenencias_Grande(), g_grande}}) {
    if (t.calculo <= 0 || t.directo <= 0) continue;
    std::printf(
        "vencimientos, %d tenencias: cálculo %.1f us/fila, inserciones puras %.1f us/fila, mismas sentencias "
        "%.1f us/fila (medianas)\n",
        n, us(t.calculo), us(t.directo), us(t.mismas));
  }
  if (g_grabador > 0) std::printf("vencimientos: grabador solo %.1f us/fila\n", us(g_grabador));
  // The cost per row of the calculation from the small book to the large one, each round's own.
  const int chica = kTenencias_Chica, grande = Tenencias_Grande();
  const double por_fila = static_cast<double>(chica) / grande;
  const auto crece = [&](const char* benchmark) {
    return Mediana_Real(r.Rondas(Nombre(benchmark, grande))) / Mediana_Real(r.Rondas(Nombre(benchmark, chica))) *
           por_fila;
  };
  Informa_Objetivo(
      {Texto("vencimientos, %d -> %d tenencias, crecimiento por fila", chica, grande), kObjetivo_Crecimiento},
      Texto("%.1f -> %.1f us/fila, inserciones puras %.2f veces, sus mismas sentencias %.2f veces "
            "(medianas)",
            us(g_chica.calculo), us(g_grande.calculo), crece("BM_SQLite_Directo"),
            crece("BM_SQLite_Mismas_Sentencias")),
      Razones(r.Rondas(Nombre("BM_Calculo_Vencimientos", grande)), r.Rondas(Nombre("BM_Calculo_Vencimientos", chica)),
              por_fila));
  // The floors of the same rows at each size: their pure inserts, and the calculation's own
  // statements.
  for (const int n : {chica, grande}) {
    const std::vector<TTiempo_Ronda> calculo = r.Rondas(Nombre("BM_Calculo_Vencimientos", n));
    Informa_Suelo(Texto("vencimientos contra inserciones puras, %d tenencias", n), calculo,
                  r.Rondas(Nombre("BM_SQLite_Directo", n)), kObjetivo_Inserciones_Puras,
                  "inserciones puras de sus filas");
    Informa_Suelo(Texto("vencimientos, %d tenencias", n), calculo, r.Rondas(Nombre("BM_SQLite_Mismas_Sentencias", n)),
                  kObjetivo_Mismas_Sentencias);
  }
}

// The run's parameters: the portfolio's holdings with coupons due in the range.
TParametros_Vencimientos Parametros() {
  TParametros_Vencimientos p;
  p.sCartera = QStringLiteral("CUI");
  p.dFecha_Cierre = kCierre;
  p.dFecha_Desde = Vencimiento(1);
  p.dFecha_Hasta = Vencimiento(kCupones);
  return p;
}

// One calculation on a fresh copy of the book of n holdings, its modules opened and the calculation
// built first; its statements recorded when grabadora is given, or those of repeticion replayed
// by raw SQLite on the same connection in its place (the replay's refusals in fallas); then the
// log copied into the database. The calculation or the replay, with the copy, timed when state
// is; the book closed with the timing paused, as the raw floors close theirs. The rows the
// calculation wrote (0 for a replay).
int Calcula_En(int n, TGrabadora_Sentencias* grabadora, benchmark::State* state,
               const TGrabadora_Sentencias* repeticion = nullptr, int* fallas = nullptr) {
  auto entorno = std::make_unique<TEntorno>(QStringLiteral("calculo.db"), n);
  TCalculo_Vencimientos calculo;
  calculo.Carga_Cupones = Cupones;
  if (const int lote = qEnvironmentVariableIntValue("BENCH_VENCIMIENTOS_LOTE"); lote > 0)
    calculo.iFilas_Por_Confirmacion = lote;
  const TParametros_Vencimientos p = Parametros();
  TDialogosPrueba dialogos;
  {
    const QSqlDatabase base = dmBaseDatos->Conexion_BaseDatos();
    sqlite3* db = TGrabadora_Sentencias::Manejador(base);
    if (grabadora) grabadora->Empieza(db);
    if (state) state->ResumeTiming();
    if (repeticion) {
      const int f = repeticion->Reproduce(db);
      if (fallas) *fallas = f;
    } else {
      calculo.Ejecuta(p);
    }
    if (grabadora) grabadora->Termina();
    Pasa_Registro(base);
    if (state) state->PauseTiming();
  }
  entorno.reset();
  return calculo.Filas_Escritas();
}

void Cuenta(benchmark::State& state, double filas_corridas) {
  state.counters["filas"] = filas_corridas;
  state.counters["filas_por_s"] = benchmark::Counter(filas_corridas, benchmark::Counter::kIsRate);
}

void BM_Calculo_Vencimientos(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Crea_Plantilla(n)) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  double filas_corridas = 0;  // the rows of every measured run
  for (auto _ : state) {
    state.PauseTiming();
    const int filas = Calcula_En(n, nullptr, &state);
    filas_corridas += filas;
    Cuenta(state, filas_corridas);
    // A skipped run leaves the loop with the timing paused.
    if (filas != n * kCupones) {
      state.SkipWithError("el cálculo no escribió todas las filas");
      break;
    }
    state.ResumeTiming();
  }
}

// The statements of one calculation of the book of g_tenencias_grabadas holdings, recorded by an
// untimed run.
TGrabadora_Sentencias g_grabadora;
int g_tenencias_grabadas = 0;

// The statements of the calculation, recorded once per run of this benchmark by an untimed
// calculation on a book alike, replayed by raw SQLite in place of the calculation after the same
// work before it (the book copied and opened with its modules). Every statement is replayed and
// every write changes the rows it changed in the calculation, or the run fails.
void BM_SQLite_Mismas_Sentencias(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Crea_Plantilla(n)) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  g_grabadora.Vacia();
  g_tenencias_grabadas = 0;
  if (Calcula_En(n, &g_grabadora, nullptr) != n * kCupones || g_grabadora.Ilegibles() > 0) {
    state.SkipWithError("el cálculo grabado no escribió todas las filas");
    return;
  }
  g_tenencias_grabadas = n;
  if (qEnvironmentVariableIsSet("BENCH_SENTENCIAS")) g_grabadora.Escribe_Resumen();
  double filas_corridas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int fallas = 0;
    Calcula_En(n, nullptr, &state, &g_grabadora, &fallas);
    filas_corridas += n * kCupones;
    Cuenta(state, filas_corridas);
    state.counters["fallas"] = fallas;
    state.counters["desiguales"] = g_grabadora.Desiguales();
    state.counters["sentencias"] = static_cast<double>(g_grabadora.Ejecuciones());
    state.counters["textos"] = static_cast<double>(g_grabadora.Textos());
    state.counters["inexactas"] = static_cast<double>(g_grabadora.Inexactas());
    if (fallas > 0 || g_grabadora.Desiguales() > 0) {
      state.SkipWithError("la repetición no hizo lo que hizo el cálculo");
      break;
    }
    state.ResumeTiming();
  }
  // The recording of the large book is large: it is not kept past its runs.
  g_grabadora.Vacia();
}

void BM_Grabador_Solo(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Crea_Plantilla(n)) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  double filas_corridas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto entorno = std::make_unique<TEntorno>(QStringLiteral("grabador.db"), n);
    TCalculo_Vencimientos calculo;
    calculo.dfecha_hora_Servidor = kCierre;
    TDialogosPrueba dialogos;
    state.ResumeTiming();
    int filas = 0;
    {
      TTransaccion t;
      for (int i = 1; i <= n; ++i) {
        const QString folio = QString::number(i);
        for (int c = 1; c <= kCupones; ++c) {
          bool ok = false;
          QString titulo, mensaje;
          calculo.Graba_Vencimiento(QStringLiteral("001"), QStringLiteral("CUI"), QStringLiteral("COMPRA"), folio, 1,
                                    Vencimiento(c), Vencimiento(c), QStringLiteral("I"), QStringLiteral("CLP"),
                                    QStringLiteral("BONO"), 10, 100, 900, 1000, 110, 4180000, 0, 0, c, ok, titulo,
                                    mensaje);
          filas += ok;
        }
      }
      t.Confirmar();
    }
    state.PauseTiming();
    filas_corridas += filas;
    Cuenta(state, filas_corridas);
    entorno.reset();
    state.ResumeTiming();
  }
}

// A fresh copy of a generated book, opened by SQLite itself as the program opens it.
sqlite3* Abre_Copia_Plantilla(const char* nombre, int n) {
  const QString archivo = QDir(Carpeta().path()).filePath(QLatin1String(nombre));
  QFile::remove(archivo);
  QFile::copy(Plantilla(n), archivo);
  sqlite3* db = nullptr;
  sqlite3_open(archivo.toUtf8().constData(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  return db;
}

// The pure inserts: the coupon rows inserted by a statement that binds only what differs between
// them.
constexpr const char* kInserta_Directo =
    "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
    "MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, "
    "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, DIF_VENCIMIENTO_UM, DIF_VENCIMIENTO_MC, NEMOTECNICO, "
    "FECHA_EMISION_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, FECHA_PAGO, "
    "MONTO_UM_PAGADO, MONTO_MC_PAGADO, MONEDA_MC_PAGADO, ORIGEN_PAGO) VALUES ('001', 'VCTO', ?1, 'I', 'CUI', "
    "'CLP', ?2, 10, 100, 900, 1000, 110, 4180000, 0, 0, 'BONO', ?2, 'COMPRA', ?3, 1, ?4, ?2, 110, 4180000, 'CLP', "
    "'V')";

void BM_SQLite_Directo(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Crea_Plantilla(n)) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  double filas_corridas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = Abre_Copia_Plantilla("directo.db", n);
    state.ResumeTiming();
    int filas = 0;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* inserta = nullptr;
    sqlite3_prepare_v2(db, kInserta_Directo, -1, &inserta, nullptr);
    for (int i = 1; i <= n; ++i) {
      for (int c = 1; c <= kCupones; ++c) {
        const QByteArray folio = QByteArray::number(qint64(i) * kCupones + c);
        const QByteArray fecha = Vencimiento(c).Texto_Almacen().toUtf8();
        sqlite3_reset(inserta);
        sqlite3_bind_text(inserta, 1, folio.constData(), folio.size(), SQLITE_STATIC);
        sqlite3_bind_text(inserta, 2, fecha.constData(), fecha.size(), SQLITE_STATIC);
        sqlite3_bind_double(inserta, 3, i);
        sqlite3_bind_int(inserta, 4, c);
        filas += sqlite3_step(inserta) == SQLITE_DONE;
      }
    }
    sqlite3_finalize(inserta);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, kPasa_Registro, nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    filas_corridas += filas;
    Cuenta(state, filas_corridas);
    state.ResumeTiming();
  }
}

}  // namespace

// A run of the small book lasts about a second, and its pages otherwise stay in the processor's
// cache: a busy moment of a shared machine slows it most. Its figure is taken over several runs.
constexpr int kCorridas_Chica = 5;

// The calculation and its floors, at both sizes, side by side in rounds (BENCH_RONDAS).
void Registra_Rondas() {
  for (int r = 0; r < Rondas_Bench(); ++r)
    for (const int n : {kTenencias_Chica, Tenencias_Grande()})
      for (const auto& [nombre, funcion] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
               {"BM_SQLite_Directo", BM_SQLite_Directo},
               {"BM_SQLite_Mismas_Sentencias", BM_SQLite_Mismas_Sentencias},
               {"BM_Calculo_Vencimientos", BM_Calculo_Vencimientos}})
        benchmark::RegisterBenchmark(nombre, funcion)
            ->Arg(n)
            ->Iterations(n == kTenencias_Chica ? kCorridas_Chica : 1)
            ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Grabador_Solo)->Arg(kTenencias_Chica)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  Registra_Rondas();
  const int chica = kTenencias_Chica, grande = Tenencias_Grande();
  const std::string nombres[] = {Nombre("Calculo_Vencimientos", chica),
                                 Nombre("SQLite_Directo", chica),
                                 Nombre("Mismas_Sentencias", chica),
                                 Nombre("Calculo_Vencimientos", grande),
                                 Nombre("SQLite_Directo", grande),
                                 Nombre("Mismas_Sentencias", grande),
                                 "Grabador_Solo/"};
  TReportero_Tasas reportero("filas", {{nombres[0].c_str(), &g_chica.calculo},
                                       {nombres[1].c_str(), &g_chica.directo},
                                       {nombres[2].c_str(), &g_chica.mismas},
                                       {nombres[3].c_str(), &g_grande.calculo},
                                       {nombres[4].c_str(), &g_grande.directo},
                                       {nombres[5].c_str(), &g_grande.mismas},
                                       {nombres[6].c_str(), &g_grabador}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
