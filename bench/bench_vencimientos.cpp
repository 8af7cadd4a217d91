// The maturity calculation on a generated book of 10,000 and of 100,000 holdings (the larger
// size is BENCH_VENCIMIENTOS_TENENCIAS when set) with 6 coupons each in the range, half of the
// holdings with the rows of an earlier run, paid as due at other amounts. Beside it, at both
// sizes: the same rows inserted by raw SQLite prepared statements in one transaction (the floor),
// and raw SQLite sending the calculation's own statements (the selection of the holdings; per
// holding the read of its rows; per coupon the rewrite in place or the insert; the folio blocks;
// a commit at the first holding boundary after every 30,000 rows; the copy of the log at the
// end); and, on the small book, the writer alone. The coupons of each holding come from a
// generated schedule, so the figures measure selection, conversion, rounding and writing, not the
// development-table engine. It prints the calculation's cost per row at both sizes (the small
// book's over several runs) and its ratio to the floor. They run side by side in rounds
// (BENCH_RONDAS), and each keeps its best.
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
#include "Egring.h"
#include "Reportero_Tasas.h"
#include "Transaccion.h"

namespace {

constexpr int kCupones = 6;
constexpr int kFilas_Por_Confirmacion = TCalculo_Vencimientos::kFilas_Por_Confirmacion;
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

// Rows per second of each benchmark at each size, kept by the reporter.
struct TTasas {
  double calculo = 0, directo = 0, mismas = 0;
  double t_calculo = 0;  // seconds of the calculation's run
};
TTasas g_chica, g_grande;
double g_grabador = 0;

void Informa() {
  const auto us = [](double tasa) { return tasa > 0 ? 1e6 / tasa : 0.0; };
  for (const auto& [n, t] : {std::pair{kTenencias_Chica, g_chica}, std::pair{Tenencias_Grande(), g_grande}}) {
    if (t.calculo <= 0 || t.directo <= 0) continue;
    std::printf(
        "vencimientos, %d tenencias: cálculo %.1f us/fila, inserciones puras %.1f us/fila, mismas sentencias "
        "%.1f us/fila; cálculo / inserciones puras = %.2f",
        n, us(t.calculo), us(t.directo), us(t.mismas), t.directo / t.calculo);
    if (t.mismas > 0) std::printf("; cálculo / mismas sentencias = %.2f", t.mismas / t.calculo);
    std::printf("\n");
  }
  // The cost per row of the calculation from the small book to the large one.
  if (g_chica.calculo > 0 && g_grande.calculo > 0)
    Informa_Objetivo("crecimiento",
                     Texto("vencimientos, %d -> %d tenencias", kTenencias_Chica, Tenencias_Grande()).c_str(),
                     Texto("%.1f -> %.1f us/fila; inserciones puras %.2f veces, sus mismas sentencias %.2f veces",
                           us(g_chica.calculo), us(g_grande.calculo),
                           g_grande.directo > 0 ? g_chica.directo / g_grande.directo : 0.0,
                           g_grande.mismas > 0 ? g_chica.mismas / g_grande.mismas : 0.0),
                     g_chica.calculo / g_grande.calculo, kObjetivo_Crecimiento, " por fila");
  if (g_grabador > 0) std::printf("vencimientos: grabador solo %.1f us/fila\n", us(g_grabador));
  // The floors of the same rows: their count over the rate of the pure inserts, and over the rate
  // of the calculation's own statements.
  for (const auto& [n, t] : {std::pair{kTenencias_Chica, g_chica}, std::pair{Tenencias_Grande(), g_grande}}) {
    if (t.directo > 0)
      Informa_Suelo(Texto("vencimientos contra inserciones puras, %d tenencias", n).c_str(), t.t_calculo,
                    t.t_calculo * t.calculo / t.directo, kObjetivo_Inserciones_Puras, "inserciones puras de sus filas");
    if (t.mismas > 0)
      Informa_Suelo(Texto("vencimientos, %d tenencias", n).c_str(), t.t_calculo, t.t_calculo * t.calculo / t.mismas,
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

void BM_Calculo_Vencimientos(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Crea_Plantilla(n)) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  double filas_corridas = 0;  // the rows of every measured run
  for (auto _ : state) {
    state.PauseTiming();
    // Closed with the timing paused, as the raw baselines close theirs.
    auto entorno = std::make_unique<TEntorno>(QStringLiteral("calculo.db"), n);
    TCalculo_Vencimientos calculo;
    calculo.Carga_Cupones = Cupones;
    if (const int lote = qEnvironmentVariableIntValue("BENCH_VENCIMIENTOS_LOTE"); lote > 0)
      calculo.iFilas_Por_Confirmacion = lote;
    const TParametros_Vencimientos p = Parametros();
    TDialogosPrueba dialogos;
    state.ResumeTiming();
    calculo.Ejecuta(p);
    Pasa_Registro(dmBaseDatos->Conexion_BaseDatos());
    state.PauseTiming();
    filas_corridas += calculo.Filas_Escritas();
    state.counters["filas"] = filas_corridas;
    state.counters["filas_por_s"] = benchmark::Counter(filas_corridas, benchmark::Counter::kIsRate);
    state.counters["errores"] = static_cast<double>(calculo.Errores().size());
    entorno.reset();
    // A skipped run leaves the loop with the timing paused.
    if (calculo.Filas_Escritas() != n * kCupones) {
      state.SkipWithError("el cálculo no escribió todas las filas");
      break;
    }
    state.ResumeTiming();
  }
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
    state.counters["filas"] = filas_corridas;
    state.counters["filas_por_s"] = benchmark::Counter(filas_corridas, benchmark::Counter::kIsRate);
    entorno.reset();
    state.ResumeTiming();
  }
}

// The statements of the calculation, as it sends them on SQLite, with their values bound by name.
const QByteArray& Lee_Filas() {
  static const QByteArray sql =
      (QStringLiteral("SELECT e.NRO_CUPON, e.FOLIO_INTERNO, e.Fecha_Mov, e.Fecha_Pago, e.Monto_UM_Movimiento,\n"
                      "  e.Monto_UM_Pagado, e.Monto_MC_Pagado, e.CODIGO_BANCO, e.CUENTA_BANCO,\n"
                      "  CASE WHEN ") +
       Condicion_Liga_Vigente(QStringLiteral("e")) +
       QStringLiteral(" THEN 1 ELSE 0 END AS Liga, e.CARTERA, e.TIPO_MOVIMIENTO, e.NEMOTECNICO,\n"
                      "  e.MONEDA_MC_PAGADO, e.ORIGEN_PAGO\n"
                      "FROM KX_TES_EGRING e\n"
                      "WHERE e.Empresa = :Empresa AND e.Transaccion = 'VCTO' AND e.TRANSACCION_OMD = :Transaccion\n"
                      "  AND e.FOLIO_INTERNO_OMD = :Folio AND e.ITEM_OMD = :Item\n"
                      "  AND (:Cupon = 0 OR e.NRO_CUPON = :Cupon)\n"
                      "ORDER BY e.NRO_CUPON, e.Fecha_Mov"))
          .toUtf8();
  return sql;
}
constexpr const char* kInserta =
    "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO,\n"
    "  CARTERA, MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO,\n"
    "  VALOR_NOMINAL, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, DIF_VENCIMIENTO_UM,\n"
    "  DIF_VENCIMIENTO_MC, NEMOTECNICO, FECHA_EMISION_PAGO, TRANSACCION_OMD,\n"
    "  FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO,\n"
    "  MONEDA_MC_PAGADO, ORIGEN_PAGO)\n"
    "VALUES (:EMPRESA, 'VCTO', :FOLIO_INTERNO, :TIPO_MOVIMIENTO, :CARTERA, :MONEDA_CARTERA,\n"
    "  :FECHA_MOV, :INTERESES_UM, :AMORTIZACION_UM, :SALDO_INSOLUTO, :VALOR_NOMINAL,\n"
    "  :MONTO_UM_MOVIMIENTO, :MONTO_MC_MOVIMIENTO, :DIF_VENCIMIENTO_UM, :DIF_VENCIMIENTO_MC,\n"
    "  :NEMOTECNICO, :FECHA_MOV, :TRANSACCION_OMD, :FOLIO_INTERNO_OMD, :ITEM_OMD, :NRO_CUPON,\n"
    "  :FECHA_PAGO, :MONTO_UM_PAGADO, :MONTO_MC_PAGADO,\n"
    "  :Moneda_MC_Pagado, :Origen_Pago)";
// The rewrite in place of a row whose payment in the currency changes.
constexpr const char* kReescribe =
    "UPDATE OR FAIL KX_TES_EGRING SET /* pago del flujo */ FOLIO_INTERNO = :FOLIO_INTERNO,\n"
    "  MONEDA_CARTERA = :MONEDA_CARTERA,\n"
    "  INTERESES_UM = :INTERESES_UM, AMORTIZACION_UM = :AMORTIZACION_UM,\n"
    "  SALDO_INSOLUTO = :SALDO_INSOLUTO, VALOR_NOMINAL = :VALOR_NOMINAL,\n"
    "  MONTO_UM_MOVIMIENTO = :MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO = :MONTO_MC_MOVIMIENTO,\n"
    "  DIF_VENCIMIENTO_UM = :DIF_VENCIMIENTO_UM, DIF_VENCIMIENTO_MC = :DIF_VENCIMIENTO_MC,\n"
    "  FECHA_EMISION_PAGO = :FECHA_MOV, MONTO_UM_PAGADO = :MONTO_UM_PAGADO,\n"
    "  MONEDA_MC_PAGADO = :Moneda_MC_Pagado, ORIGEN_PAGO = :Origen_Pago, MONTO_MC_PAGADO = :MONTO_MC_PAGADO\n"
    "WHERE Empresa = :EMPRESA AND Transaccion = 'VCTO' AND TRANSACCION_OMD = :TRANSACCION_OMD\n"
    "  AND FOLIO_INTERNO_OMD = :FOLIO_INTERNO_OMD AND ITEM_OMD = :ITEM_OMD AND NRO_CUPON = :NRO_CUPON\n"
    "  AND +TIPO_MOVIMIENTO = :TIPO_MOVIMIENTO\n"
    "  AND +CARTERA = :CARTERA\n"
    "  AND +FECHA_MOV = :FECHA_MOV\n"
    "  AND +NEMOTECNICO = :NEMOTECNICO\n"
    "  AND +FECHA_PAGO = :FECHA_PAGO\n"
    "  AND +CODIGO_BANCO IS NULL\n"
    "  AND +CUENTA_BANCO IS NULL";
// The folio blocks: one taken every 256 rows, the unused part given back before each commit.
constexpr const char* kReserva_Folios =
    "UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = Folio_Actual + 256 WHERE Codigo_Identidad = '001' AND "
    "Codigo_Transaccion = 'VCTO' AND Inter_Preim = 'I' AND Codigo_Entidad = ' '";
constexpr const char* kDevuelve_Folios =
    "UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = ?1 WHERE Codigo_Identidad = '001' AND Codigo_Transaccion = 'VCTO' "
    "AND Inter_Preim = 'I' AND Codigo_Entidad = ' '";

// The names of a coupon row's values, and a prepared statement with the position of each (0
// where the statement has none).
enum {
  kEmpresa,
  kFolio,
  kTipo,
  kCartera,
  kMoneda,
  kFecha_Mov,
  kIntereses,
  kAmortizacion,
  kSaldo,
  kNominal,
  kMonto_UM,
  kMonto_MC,
  kDif_UM,
  kDif_MC,
  kNemotecnico,
  kTransaccion_Omd,
  kFolio_Omd,
  kItem_Omd,
  kCupon,
  kFecha_Pago,
  kPagado_UM,
  kPagado_MC,
  kMoneda_Pagado,
  kOrigen_Pago,
  kNro_Valores
};
constexpr const char* kNombres[kNro_Valores] = {":EMPRESA",
                                                ":FOLIO_INTERNO",
                                                ":TIPO_MOVIMIENTO",
                                                ":CARTERA",
                                                ":MONEDA_CARTERA",
                                                ":FECHA_MOV",
                                                ":INTERESES_UM",
                                                ":AMORTIZACION_UM",
                                                ":SALDO_INSOLUTO",
                                                ":VALOR_NOMINAL",
                                                ":MONTO_UM_MOVIMIENTO",
                                                ":MONTO_MC_MOVIMIENTO",
                                                ":DIF_VENCIMIENTO_UM",
                                                ":DIF_VENCIMIENTO_MC",
                                                ":NEMOTECNICO",
                                                ":TRANSACCION_OMD",
                                                ":FOLIO_INTERNO_OMD",
                                                ":ITEM_OMD",
                                                ":NRO_CUPON",
                                                ":FECHA_PAGO",
                                                ":MONTO_UM_PAGADO",
                                                ":MONTO_MC_PAGADO",
                                                ":Moneda_MC_Pagado",
                                                ":Origen_Pago"};
struct TSentencia {
  sqlite3_stmt* st = nullptr;
  int pos[kNro_Valores] = {};
  TSentencia(sqlite3* db, const char* sql) {
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (int v = 0; v < kNro_Valores; ++v) pos[v] = sqlite3_bind_parameter_index(st, kNombres[v]);
  }
  ~TSentencia() { sqlite3_finalize(st); }
  int P(const char* nombre) const { return sqlite3_bind_parameter_index(st, nombre); }
};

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

// The coupon row of holding i, coupon c, with the values the calculation gives it.
void Liga_Fila(const TSentencia& s, const QByteArray& folio, const QByteArray& fecha, const QByteArray& nemo, int i,
               int c) {
  sqlite3_stmt* st = s.st;
  sqlite3_reset(st);
  const auto texto = [&](int v, const QByteArray& x) {
    if (s.pos[v] > 0) sqlite3_bind_text(st, s.pos[v], x.constData(), x.size(), SQLITE_STATIC);
  };
  const auto numero = [&](int v, double x) {
    if (s.pos[v] > 0) sqlite3_bind_double(st, s.pos[v], x);
  };
  static const QByteArray kEmpresa_ = "001", kTipo_ = "I", kCartera_ = "CUI", kMoneda_ = "CLP",
                          kTransaccion_ = "COMPRA";
  texto(kEmpresa, kEmpresa_);
  texto(kFolio, folio);
  texto(kTipo, kTipo_);
  texto(kCartera, kCartera_);
  texto(kMoneda, kMoneda_);
  texto(kFecha_Mov, fecha);
  numero(kIntereses, 10);
  numero(kAmortizacion, 100);
  numero(kSaldo, 1000 - 100 * c);
  numero(kNominal, 1000);
  numero(kMonto_UM, 110);
  numero(kMonto_MC, 4180000);
  numero(kDif_UM, 0);
  numero(kDif_MC, 0);
  texto(kNemotecnico, nemo);
  texto(kTransaccion_Omd, kTransaccion_);
  numero(kFolio_Omd, i);
  if (s.pos[kItem_Omd] > 0) sqlite3_bind_int64(st, s.pos[kItem_Omd], 1);
  if (s.pos[kCupon] > 0) sqlite3_bind_int64(st, s.pos[kCupon], c);
  texto(kFecha_Pago, fecha);
  numero(kPagado_UM, 110);
  numero(kPagado_MC, 4180000);
  static const QByteArray kOrigen_ = "V";
  texto(kMoneda_Pagado, kMoneda_);
  texto(kOrigen_Pago, kOrigen_);
}

// The floor: the coupon rows inserted by a statement that binds only what differs between them.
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
    {
      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      TSentencia inserta(db, kInserta_Directo);
      for (int i = 1; i <= n; ++i) {
        for (int c = 1; c <= kCupones; ++c) {
          const QByteArray folio = QByteArray::number(qint64(i) * kCupones + c);
          const QByteArray fecha = Vencimiento(c).Texto_Almacen().toUtf8();
          sqlite3_reset(inserta.st);
          sqlite3_bind_text(inserta.st, 1, folio.constData(), folio.size(), SQLITE_STATIC);
          sqlite3_bind_text(inserta.st, 2, fecha.constData(), fecha.size(), SQLITE_STATIC);
          sqlite3_bind_double(inserta.st, 3, i);
          sqlite3_bind_int(inserta.st, 4, c);
          filas += sqlite3_step(inserta.st) == SQLITE_DONE;
        }
      }
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, kPasa_Registro, nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    filas_corridas += filas;
    state.counters["filas"] = filas_corridas;
    state.counters["filas_por_s"] = benchmark::Counter(filas_corridas, benchmark::Counter::kIsRate);
    state.ResumeTiming();
  }
}

// The holdings in the order the calculation visits them: by series (the instrument code), then
// by folio.
std::vector<int> Orden_Del_Calculo(int n) {
  std::vector<int> orden;
  orden.reserve(n);
  for (int s = 0; s < 1000; ++s)
    for (int i = s == 0 ? 1000 : s; i <= n; i += 1000) orden.push_back(i);
  return orden;
}

// The run's selection of holdings by raw SQLite, its values bound as the run binds them, every
// column of every row read; the holdings it found (-1 when a value has no binding here).
int Selecciona_Tenencias(sqlite3* db) {
  static const QByteArray sql = TCalculo_Vencimientos::Sentencia_Seleccion(Parametros()).toUtf8();
  const TParametros_Vencimientos p = Parametros();
  const QByteArray valores[][2] = {{":Empresa", "001"},
                                   {":Cartera", p.sCartera.toUtf8()},
                                   {":Fecha_Cierre", p.dFecha_Cierre.Solo_Fecha().Texto_Almacen().toUtf8()},
                                   {":Fecha_Desde", p.dFecha_Desde.Solo_Fecha().Texto_Almacen().toUtf8()},
                                   {":Fecha_Hasta", p.dFecha_Hasta.Solo_Fecha().Texto_Almacen().toUtf8()}};
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return -1;
  int ligados = 0;
  for (const auto& [nombre, valor] : valores)
    if (const int i = sqlite3_bind_parameter_index(st, nombre.constData()); i > 0) {
      sqlite3_bind_text(st, i, valor.constData(), valor.size(), SQLITE_STATIC);
      ++ligados;
    }
  int filas = ligados == sqlite3_bind_parameter_count(st) ? 0 : -1;
  while (filas >= 0 && sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      if (sqlite3_column_type(st, c) == SQLITE_TEXT)
        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
      else
        benchmark::DoNotOptimize(sqlite3_column_double(st, c));
    ++filas;
  }
  sqlite3_finalize(st);
  return filas;
}

// Raw SQLite sending the calculation's statements in its order: the selection of the holdings; per
// holding the read of its rows; per coupon
// the rewrite in place of the row it replaces or the insert; the folio blocks; a commit at the
// first holding boundary after every 30,000 rows, with the calculation's log and cache settings.
void BM_SQLite_Mismas_Sentencias(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!Crea_Plantilla(n)) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  double filas_corridas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = Abre_Copia_Plantilla("mismas.db", n);
    state.ResumeTiming();
    if (Selecciona_Tenencias(db) != n) {
      state.PauseTiming();
      sqlite3_close(db);
      state.SkipWithError("la selección no trajo cada tenencia");
      break;
    }
    int filas = 0, reescritas = 0;
    {
      sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 16384; PRAGMA cache_size = -262144", nullptr, nullptr, nullptr);
      TSentencia lee(db, Lee_Filas().constData()), inserta(db, kInserta), reescribe(db, kReescribe),
          reserva(db, kReserva_Folios), devuelve(db, kDevuelve_Folios);
      const int pe = lee.P(":Empresa"), pt = lee.P(":Transaccion"), pf = lee.P(":Folio"), pi = lee.P(":Item"),
                pc = lee.P(":Cupon");
      int desde_confirmacion = 0;
      qint64 folio = 1, fin_bloque = 1;
      bool abierta = false;
      const auto devuelve_bloque = [&] {
        if (folio < fin_bloque) {
          sqlite3_reset(devuelve.st);
          sqlite3_bind_int64(devuelve.st, 1, folio);
          sqlite3_step(devuelve.st);
        }
        fin_bloque = folio;
      };
      for (const int i : Orden_Del_Calculo(n)) {
        if (abierta && desde_confirmacion >= kFilas_Por_Confirmacion) {
          devuelve_bloque();
          sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
          abierta = false;
          desde_confirmacion = 0;
        }
        if (!abierta) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        abierta = true;
        bool existe[kCupones + 1] = {};
        sqlite3_reset(lee.st);
        sqlite3_bind_text(lee.st, pe, "001", 3, SQLITE_STATIC);
        sqlite3_bind_text(lee.st, pt, "COMPRA", 6, SQLITE_STATIC);
        sqlite3_bind_double(lee.st, pf, i);
        sqlite3_bind_int64(lee.st, pi, 1);
        sqlite3_bind_int64(lee.st, pc, 0);
        while (sqlite3_step(lee.st) == SQLITE_ROW) {
          const int c = sqlite3_column_int(lee.st, 0);
          if (c >= 1 && c <= kCupones) existe[c] = true;
        }
        const QByteArray nemo = Nemotecnico(i);
        for (int c = 1; c <= kCupones; ++c) {
          if (folio >= fin_bloque) {
            sqlite3_reset(reserva.st);
            sqlite3_step(reserva.st);
            fin_bloque = folio + 256;
          }
          const TSentencia& s = existe[c] ? reescribe : inserta;
          const QByteArray texto_folio = QByteArray::number(folio), fecha = Vencimiento(c).Texto_Almacen().toUtf8();
          Liga_Fila(s, texto_folio, fecha, nemo, i, c);
          const int hecha = sqlite3_step(s.st) == SQLITE_DONE && sqlite3_changes(db) == 1;
          folio += hecha;
          filas += hecha;
          reescritas += hecha && existe[c];
          desde_confirmacion += hecha;
        }
      }
      if (abierta) {
        devuelve_bloque();
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      }
    }
    sqlite3_exec(db, kPasa_Registro, nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    filas_corridas += filas;
    state.counters["filas"] = filas_corridas;
    state.counters["filas_por_s"] = benchmark::Counter(filas_corridas, benchmark::Counter::kIsRate);
    // Every row written, those of the earlier run's holdings in place.
    if (filas != n * kCupones || reescritas != n / 2 * kCupones) {
      state.SkipWithError("no se escribieron todas las filas");
      break;
    }
    state.ResumeTiming();
  }
}

}  // namespace

// A run of the small book lasts about a second, and its pages otherwise stay in the processor's
// cache: a busy moment of a shared machine slows it most. Its figure is taken over several runs.
constexpr int kCorridas_Chica = 5;

// The calculation and its floors, at both sizes, side by side in rounds (BENCH_RONDAS): the
// reporter keeps the best of each.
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
  const std::string chica = "/" + std::to_string(kTenencias_Chica) + "/";
  const std::string grande = "/" + std::to_string(Tenencias_Grande()) + "/";
  const std::string nombres[] = {"Calculo_Vencimientos" + chica,
                                 "SQLite_Directo" + chica,
                                 "Mismas_Sentencias" + chica,
                                 "Calculo_Vencimientos" + grande,
                                 "SQLite_Directo" + grande,
                                 "Mismas_Sentencias" + grande,
                                 "Grabador_Solo/"};
  TReportero_Tasas reportero("filas", {{nombres[0].c_str(), &g_chica.calculo},
                                       {nombres[1].c_str(), &g_chica.directo},
                                       {nombres[2].c_str(), &g_chica.mismas},
                                       {nombres[3].c_str(), &g_grande.calculo},
                                       {nombres[4].c_str(), &g_grande.directo},
                                       {nombres[5].c_str(), &g_grande.mismas},
                                       {nombres[6].c_str(), &g_grabador}});
  reportero.Tiempos({{nombres[0].c_str(), &g_chica.t_calculo}, {nombres[3].c_str(), &g_grande.t_calculo}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
