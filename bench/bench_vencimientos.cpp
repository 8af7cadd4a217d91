// The maturity calculation on a generated book: N holdings (100,000 unless
// BENCH_VENCIMIENTOS_TENENCIAS says otherwise) with 6 coupons each in the range, half of them
// replacing rows paid as due. Beside it: the writer alone over the same coupons, the same rows
// inserted by raw SQLite prepared statements in one transaction, and raw SQLite doing the same
// work as the calculation (reads, deletes of replaced rows, inserts, commits every 1,000 rows). The coupons of each
// holding come from a generated schedule, so the figures measure selection, conversion,
// rounding and writing, not the development-table engine.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Calculo_Vencimientos.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Reportero_Tasas.h"
#include "Transaccion.h"

namespace {

constexpr int kCupones = 6;
const TFecha kCierre = TFecha::Desde(2025, 1, 31);

int Tenencias() {
  const int n = qEnvironmentVariableIntValue("BENCH_VENCIMIENTOS_TENENCIAS");
  return n > 0 ? n : 100000;
}

TFecha Vencimiento(int cupon) { return TFecha::Desde(2025, 1 + cupon, 15); }

// The template book, built once.
QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Plantilla() { return QDir(Carpeta().path()).filePath("plantilla.db"); }

bool Crea_Plantilla() {
  static bool hecha = false;
  if (hecha) return true;
  const QString archivo = Plantilla();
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
    const QString nemo = QStringLiteral("BONO%1").arg(s, 4, 10, QChar('0'));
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
  sqlite3_prepare_v2(db,
                     "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
                     "FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, "
                     "FECHA_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON) VALUES ('001', 'VCTO', ?1, "
                     "'I', 'CUI', ?2, 50, 50, 50, 50, ?2, 'COMPRA', ?3, 1, ?4)",
                     -1, &egr, nullptr);
  const int n = Tenencias();
  for (int i = 1; i <= n; ++i) {
    const QByteArray nemo = QStringLiteral("BONO%1").arg(i % 1000, 4, 10, QChar('0')).toUtf8();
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
        sqlite3_step(egr);
      }
    }
  }
  for (sqlite3_stmt* st : {omd, det, res, egr}) sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  hecha = true;
  return true;
}

// A fresh copy of the template for one measured run, opened with the modules the run uses.
class TEntorno {
 public:
  explicit TEntorno(const QString& nombre) {
    archivo_ = QDir(Carpeta().path()).filePath(nombre);
    QFile::remove(archivo_);
    QFile::copy(Plantilla(), archivo_);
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
  const QString& Archivo() const { return archivo_; }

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

double g_filas_calculo = 0;   // rows per second of the calculation
double g_filas_sqlite = 0;    // of raw SQLite
double g_filas_grabador = 0;  // of the writer alone
double g_filas_igual = 0;     // of raw SQLite doing the calculation's work

void Informa() {
  if (g_filas_calculo > 0 && g_filas_sqlite > 0)
    std::printf(
        "vencimientos: cálculo %.0f filas/s, grabador solo %.0f filas/s, SQLite directo %.0f filas/s; "
        "SQLite / cálculo = %.2f (meta <= 2)\n",
        g_filas_calculo, g_filas_grabador, g_filas_sqlite, g_filas_sqlite / g_filas_calculo);
  if (g_filas_calculo > 0 && g_filas_igual > 0)
    std::printf(
        "vencimientos: SQLite con el mismo trabajo %.0f filas/s; SQLite igual trabajo / cálculo = %.2f "
        "(meta <= 1.5)\n",
        g_filas_igual, g_filas_igual / g_filas_calculo);
}

void BM_Calculo_Vencimientos(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    TEntorno entorno(QStringLiteral("calculo.db"));
    TCalculo_Vencimientos calculo;
    calculo.Carga_Cupones = Cupones;
    if (const int lote = qEnvironmentVariableIntValue("BENCH_VENCIMIENTOS_LOTE"); lote > 0)
      calculo.iFilas_Por_Confirmacion = lote;
    TParametros_Vencimientos p;
    p.sCartera = QStringLiteral("CUI");
    p.dFecha_Cierre = kCierre;
    p.dFecha_Desde = Vencimiento(1);
    p.dFecha_Hasta = Vencimiento(kCupones);
    TDialogosPrueba dialogos;
    state.ResumeTiming();
    calculo.Ejecuta(p);
    state.PauseTiming();
    state.counters["filas"] = calculo.Filas_Escritas();
    state.counters["filas_por_s"] = benchmark::Counter(calculo.Filas_Escritas(), benchmark::Counter::kIsRate);
    state.counters["errores"] = static_cast<double>(calculo.Errores().size());
    state.ResumeTiming();
  }
}

void BM_Grabador_Solo(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    TEntorno entorno(QStringLiteral("grabador.db"));
    TCalculo_Vencimientos calculo;
    calculo.dfecha_hora_Servidor = kCierre;
    TDialogosPrueba dialogos;
    const int n = Tenencias();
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
    state.counters["filas"] = filas;
    state.counters["filas_por_s"] = benchmark::Counter(filas, benchmark::Counter::kIsRate);
    state.ResumeTiming();
  }
}

// The coupon row the raw baselines insert: folio, due date, holding and coupon bound.
constexpr const char* kInserta_Directo =
    "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
    "MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, "
    "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, DIF_VENCIMIENTO_UM, DIF_VENCIMIENTO_MC, NEMOTECNICO, "
    "FECHA_EMISION_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, FECHA_PAGO, "
    "MONTO_UM_PAGADO, MONTO_MC_PAGADO) VALUES ('001', 'VCTO', ?1, 'I', 'CUI', 'CLP', ?2, 10, 100, "
    "900, 1000, 110, 4180000, 0, 0, 'BONO', ?2, 'COMPRA', ?3, 1, ?4, ?2, 110, 4180000)";

// One row of kInserta_Directo; 1 when it was written.
int Inserta_Directo(sqlite3_stmt* st, const QByteArray& folio, const QByteArray& fecha, int tenencia, int cupon) {
  sqlite3_reset(st);
  sqlite3_bind_text(st, 1, folio.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, fecha.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_double(st, 3, tenencia);
  sqlite3_bind_int(st, 4, cupon);
  return sqlite3_step(st) == SQLITE_DONE;
}

// A fresh copy of the generated portfolio, opened by SQLite itself.
sqlite3* Abre_Copia_Plantilla(const char* nombre) {
  const QString archivo = QDir(Carpeta().path()).filePath(QLatin1String(nombre));
  QFile::remove(archivo);
  QFile::copy(Plantilla(), archivo);
  sqlite3* db = nullptr;
  sqlite3_open(archivo.toUtf8().constData(), &db);
  return db;
}

void BM_SQLite_Directo(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = Abre_Copia_Plantilla("directo.db");
    const int n = Tenencias();
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kInserta_Directo, -1, &st, nullptr);
    int filas = 0;
    for (int i = 1; i <= n; ++i) {
      for (int c = 1; c <= kCupones; ++c) {
        const QByteArray folio = QByteArray::number(i * kCupones + c);
        const QByteArray fecha = Vencimiento(c).Texto_Almacen().toUtf8();
        filas += Inserta_Directo(st, folio, fecha, i, c);
      }
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    state.counters["filas"] = filas;
    state.counters["filas_por_s"] = benchmark::Counter(filas, benchmark::Counter::kIsRate);
    state.ResumeTiming();
  }
}

// Raw SQLite doing the calculation's own work: per holding, one read of its rows; per coupon,
// the delete of the row it replaces and the insert; a commit at the first holding boundary after
// every 1,000 rows.
void BM_SQLite_Igual_Trabajo(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = Abre_Copia_Plantilla("igual.db");
    const int n = Tenencias();
    state.ResumeTiming();
    sqlite3_stmt *lee = nullptr, *borra = nullptr, *inserta = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT NRO_CUPON, FOLIO_INTERNO, FECHA_MOV, FECHA_PAGO, MONTO_UM_MOVIMIENTO, "
                       "MONTO_UM_PAGADO, MONTO_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO FROM KX_TES_EGRING WHERE "
                       "EMPRESA = '001' AND TRANSACCION = 'VCTO' AND TRANSACCION_OMD = 'COMPRA' AND "
                       "FOLIO_INTERNO_OMD = ?1 AND ITEM_OMD = 1 ORDER BY NRO_CUPON, FECHA_MOV",
                       -1, &lee, nullptr);
    sqlite3_prepare_v2(db,
                       "DELETE FROM KX_TES_EGRING WHERE EMPRESA = '001' AND TRANSACCION = 'VCTO' AND "
                       "TRANSACCION_OMD = 'COMPRA' AND FOLIO_INTERNO_OMD = ?1 AND ITEM_OMD = 1 AND NRO_CUPON = ?2",
                       -1, &borra, nullptr);
    sqlite3_prepare_v2(db, kInserta_Directo, -1, &inserta, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int filas = 0, desde_confirmacion = 0;
    qint64 folio = 1;
    for (int i = 1; i <= n; ++i) {
      if (desde_confirmacion >= 1000) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        desde_confirmacion = 0;
      }
      bool existe[kCupones + 1] = {};
      sqlite3_reset(lee);
      sqlite3_bind_double(lee, 1, i);
      while (sqlite3_step(lee) == SQLITE_ROW) {
        const int c = sqlite3_column_int(lee, 0);
        if (c >= 1 && c <= kCupones) existe[c] = true;
      }
      for (int c = 1; c <= kCupones; ++c) {
        if (existe[c]) {
          sqlite3_reset(borra);
          sqlite3_bind_double(borra, 1, i);
          sqlite3_bind_int(borra, 2, c);
          sqlite3_step(borra);
        }
        const QByteArray texto_folio = QByteArray::number(folio++);
        const QByteArray fecha = Vencimiento(c).Texto_Almacen().toUtf8();
        const int hecha = Inserta_Directo(inserta, texto_folio, fecha, i, c);
        filas += hecha;
        desde_confirmacion += hecha;
      }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    for (sqlite3_stmt* st : {lee, borra, inserta}) sqlite3_finalize(st);
    state.PauseTiming();
    sqlite3_close(db);
    state.counters["filas"] = filas;
    state.counters["filas_por_s"] = benchmark::Counter(filas, benchmark::Counter::kIsRate);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_SQLite_Igual_Trabajo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SQLite_Directo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculo_Vencimientos)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grabador_Solo)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  TReportero_Tasas reportero("filas", {{"Calculo", &g_filas_calculo},
                                       {"Grabador", &g_filas_grabador},
                                       {"SQLite_Directo", &g_filas_sqlite},
                                       {"SQLite_Igual", &g_filas_igual}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
