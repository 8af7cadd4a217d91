// The XRT interface on a generated book: N maturity flows (20,000 unless BENCH_XRT_FLUJOS says
// otherwise) of N purchases over five payment days, each flow sent through two mappings (interest
// and capital), so the generation writes 2N lines, 2N "ZEV" rows and 2N current-account rows, one
// transaction per day; the load reads those files back, one transaction per line. Both are set
// beside raw SQLite prepared INSERTs of the same rows in one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Carga_XRT.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Generacion_XRT.h"
#include "Reportero_Tasas.h"

namespace {

int Flujos() {
  const int n = qEnvironmentVariableIntValue("BENCH_XRT_FLUJOS");
  return n > 0 ? n : 20000;
}

QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Ruta(const QString& nombre) { return QDir(Carpeta().path()).filePath(nombre); }
QString Plantilla() { return Ruta(QStringLiteral("plantilla.db")); }
QString Salida() { return Ruta(QStringLiteral("xrt")); }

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
      sqlite3_reset(x);
      sqlite3_bind_int(x, 1, i);
      if (sqlite3_step(x) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        ok = false;
        break;
      }
    }
  for (sqlite3_stmt* x : st) sqlite3_finalize(x);
  return ok;
}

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

double g_genera = 0, g_carga = 0, g_sqlite = 0;

void Informa() {
  if (g_genera > 0 && g_sqlite > 0)
    std::printf(
        "XRT: generación %.0f líneas/s, carga %.0f líneas/s, SQLite directo %.0f líneas/s (2 filas cada una); "
        "SQLite / generación = %.2f, SQLite / carga = %.2f\n",
        g_genera, g_carga, g_sqlite, g_sqlite / g_genera, g_carga > 0 ? g_sqlite / g_carga : 0.0);
}

void Cuenta(benchmark::State& state, int lineas, int errores) {
  state.counters["lineas"] = lineas;
  state.counters["lineas_por_s"] = benchmark::Counter(lineas, benchmark::Counter::kIsRate);
  state.counters["errores"] = errores;
}

QString Copia(const QString& nombre) {
  const QString archivo = Ruta(nombre);
  QFile::remove(archivo);
  QFile::copy(Plantilla(), archivo);
  return archivo;
}

// load: the generation runs untimed and the load of its files is measured.
void XRT(benchmark::State& state, bool mide_carga) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    QDir(Salida()).removeRecursively();
    QDir().mkpath(Salida());
    TEntorno entorno(Copia(QStringLiteral("xrt.db")));
    TDialogosPrueba dialogos;
    TGeneracion_XRT g;
    const TParametros_XRT p{TFecha::Desde(2025, 2, 10), TFecha::Desde(2025, 2, 14), QStringLiteral("NINGUNA"),
                            Salida()};
    if (!mide_carga) state.ResumeTiming();
    const TResultado_XRT r = g.Genera(p);
    if (!mide_carga) state.PauseTiming();
    if (r != TResultado_XRT::Terminado || g.Lineas() != 2 * Flujos()) {
      state.SkipWithError("la generación no escribió todas las líneas");
      state.ResumeTiming();
      break;
    }
    int lineas = g.Lineas(), errores = g.Errores.RecordCount();
    if (mide_carga) {
      lineas = 0;
      errores = 0;
      for (const QString& a : QDir(Salida()).entryList(QDir::Files, QDir::Name)) {
        TCarga_XRT c;
        state.ResumeTiming();
        const TResultado_Carga_XRT rc = c.Carga({QDir(Salida()).filePath(a), TFecha::Desde(2025, 2, 20)});
        state.PauseTiming();
        if (rc != TResultado_Carga_XRT::Cargado) {
          state.SkipWithError("la carga no terminó");
          break;
        }
        lineas += c.Lineas_Leidas();
        errores += c.Errores.RecordCount();
      }
    }
    Cuenta(state, lineas, errores);
    state.ResumeTiming();
  }
}
void BM_Genera(benchmark::State& state) { XRT(state, false); }
void BM_Carga(benchmark::State& state) { XRT(state, true); }

// The same "ZEV" and current-account rows written by raw prepared INSERTs in one transaction.
void BM_SQLite_Directo(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Copia(QStringLiteral("directo.db"));
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const bool ok = Ejecuta_Lote(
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
        Flujos());
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    QFile::remove(archivo);
    Cuenta(state, ok ? 2 * Flujos() : 0, ok ? 0 : 1);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_SQLite_Directo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Genera)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Carga)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  TReportero_Tasas reportero("lineas", {{"Genera", &g_genera}, {"Carga", &g_carga}, {"SQLite_Directo", &g_sqlite}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
