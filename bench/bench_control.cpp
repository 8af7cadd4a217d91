// The control reports on a generated book: 10,000 mortgage positions (BENCH_CONTROL_POSICIONES),
// each with its own loan code and ten monthly instalments of 2024 (100,000 "VCTO" rows), about a
// third of them uncollected at random. The coupon-gap detection (selection, the collected
// neighbours and the runs) is set beside reading the same selection alone (goal: within 3x), side
// by side in rounds (BENCH_RONDAS) of three runs each, and the unpaid-instalment selection is
// measured in rows filled per second.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Dividendos_Impagos.h"
#include "Laguna_Dividendo.h"
#include "Reportero_Tasas.h"
#include "Tabla_Memoria.h"

namespace {

// An unset variable or one that is not a number reads as 0, so 0 and negative values also fall
// back to 10,000.
int Posiciones() {
  const int n = qEnvironmentVariableIntValue("BENCH_CONTROL_POSICIONES");
  return n > 0 ? n : 10000;
}
// The instalment number serves as the month of 2024 as well, so this must stay at 12 or below; 10
// gives 15 January to 15 October.
constexpr int kCuotas = 10;

// The directory lives until the process ends, so the template built by the first benchmark is
// still there for the later ones.
QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Plantilla() { return QDir(Carpeta().path()).filePath(QStringLiteral("control.db")); }

// Builds the book once per process, with the reference rows first and then the positions through
// SQLite's own API. The flag is set only on success, so after a failure the next benchmark tries
// again.
bool Crea_Plantilla() {
  static bool hecha = false;
  if (hecha) return true;
  const QString archivo = Plantilla();
  if (!Crea_Base_Prueba(archivo,
                        {"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA')",
                         "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
                         "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
                         "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'UF', 'CLP', 'CL', 'DIA', 'D')",
                         "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
                         "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('2024-12-31 00:00:00.000', 'UF', 'BC', 'CLP', 38000, "
                         "NULL)",
                         "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('MHE', 'MUTUOS')"}))
    return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(archivo.toUtf8().constData(), &db) != SQLITE_OK) return false;
  // One transaction holds the whole load; otherwise each of the more than 100,000 inserts would
  // commit on its own.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  // The parameters are numbered so that one loop can bind all the statements alike: ?1 is the
  // position's number, used as its folio, and ?2 its code.
  const char* por_posicion[] = {
      "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie) VALUES (?2, "
      "'BEST', 'MHE', 'A')",
      "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Moneda_Operacion) VALUES ('001', "
      "'COMPRA', ?1, 'CUI', 'CLP')",
      "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
      "Valor_Nominal, Emisor, Instrumento, Moneda_Instrum) VALUES ('001', 'COMPRA', ?1, 1, 'CUI', ?2, 1000, 'BEST', "
      "'MHE', 'UF')",
      "INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, fecha_cierre, "
      "Emisor) VALUES ('001', 'CUI', 'COMPRA', ?1, 1, 'MHE', '2024-12-31 00:00:00.000', 'BEST')",
      "INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, CODIGO_EXTERNO, CREDENCIAL, "
      "NOMBRE_DEUDOR) VALUES ('001', 'COMPRA', ?1, 1, ?2, '12345678-9', 'DEUDOR')"};
  std::vector<sqlite3_stmt*> st;
  for (const char* s : por_posicion) {
    sqlite3_stmt* x = nullptr;
    if (sqlite3_prepare_v2(db, s, -1, &x, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      return false;
    }
    st.push_back(x);
  }
  // The amounts agree with the UF value stored above: 10 at 38,000 gives 380,000.
  sqlite3_stmt* cuota = nullptr;
  if (sqlite3_prepare_v2(db,
                         "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
                         "MONEDA_CARTERA, FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, "
                         "MONTO_MC_PAGADO, FECHA_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, "
                         "NEMOTECNICO) VALUES ('001', 'VCTO', ?1, 'I', 'CUI', 'CLP', ?2, 10, 380000, ?3, ?4, ?5, "
                         "'COMPRA', ?6, 1, ?7, ?8)",
                         -1, &cuota, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return false;
  }
  // A fixed seed collects the same instalments on every run, so timings of different runs are
  // taken over the same book.
  QRandomGenerator azar(36);
  bool ok = true;
  int folio = 0;
  for (int i = 1; i <= Posiciones() && ok; ++i) {
    // Position 1 becomes "MH0000001"; the padding keeps the codes the same length up to seven
    // digits.
    const QByteArray nemo = "MH" + QByteArray::number(i).rightJustified(7, '0');
    for (sqlite3_stmt* x : st) {
      // SQLite refuses to bind a statement that was stepped and not reset.
      sqlite3_reset(x);
      sqlite3_bind_int(x, 1, i);
      // The count is the highest parameter number. A statement that uses only ?2 counts 2, so
      // binding ?1 above is still valid, while one that uses only ?1 counts 1 and has no second
      // value to bind.
      if (sqlite3_bind_parameter_count(x) > 1) sqlite3_bind_text(x, 2, nemo.constData(), -1, SQLITE_TRANSIENT);
      ok = ok && sqlite3_step(x) == SQLITE_DONE;
    }
    for (int c = 1; c <= kCuotas && ok; ++c) {
      const TFecha vcto = TFecha::Desde(2024, c, 15);
      // The draw is 0, 1 or 2, and 0 leaves the instalment uncollected: one in three on average.
      const bool cobrada = azar.bounded(3) != 0;
      const QByteArray fv = vcto.Texto_Almacen().toUtf8(), fp = vcto.Suma_Dias(3).Texto_Almacen().toUtf8();
      sqlite3_reset(cuota);
      // This folio runs on across positions, so the third instalment of position 2 gets 13; the
      // link to the purchase is the position's number, bound as parameter 6.
      sqlite3_bind_int(cuota, 1, ++folio);
      sqlite3_bind_text(cuota, 2, fv.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(cuota, 3, cobrada ? 10 : 0);
      sqlite3_bind_double(cuota, 4, cobrada ? 380000 : 0);
      // A reset keeps the earlier bindings, so the null has to be bound explicitly, or an
      // uncollected instalment would carry the payment date of the one before it.
      if (cobrada)
        sqlite3_bind_text(cuota, 5, fp.constData(), -1, SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(cuota, 5);
      sqlite3_bind_int(cuota, 6, i);
      sqlite3_bind_int(cuota, 7, c);
      sqlite3_bind_text(cuota, 8, nemo.constData(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(cuota) == SQLITE_DONE;
    }
  }
  if (!ok) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
  // Statements are finalized before the close, since sqlite3_close refuses a connection that still
  // has any.
  for (sqlite3_stmt* x : st) sqlite3_finalize(x);
  sqlite3_finalize(cuota);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // Gives SQLite's planner statistics of the filled tables, so it has to follow the load.
  sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  hecha = ok;
  return hecha;
}

// The template opened with the modules the selections use (it is only read).
class TEntorno {
 public:
  // Mide builds one per run, so a run starts with new modules, each published through the global
  // pointer that goes with it.
  TEntorno() {
    Descarga_Todas_Las_Tablas();
    base_ = std::make_unique<TdmBaseDatos>();
    dmBaseDatos = base_.get();
    base_->Abre_Local(Plantilla());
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
  // Takes the modules down in the reverse order, the database last, and clears each global pointer
  // before its object is freed so that none is left dangling.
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
  std::unique_ptr<TdmBaseDatos> base_;
  std::unique_ptr<TdmPaises> paises_;
  std::unique_ptr<TDMFuncionesMemory> memoria_;
  std::unique_ptr<TDM_Leer_Valor_Cambio> cambio_;
  std::unique_ptr<TDataModule_Comun> comun_;
};

// The range covers all of 2024, so the ten due dates of a position fall inside it.
TFiltro_Control Filtro() {
  TFiltro_Control f;
  f.sFecha_Desde = QStringLiteral("01/01/2024");
  f.sFecha_Hasta = QStringLiteral("31/12/2024");
  f.sTipo_Instrumentos = QStringLiteral("LAGUNA");
  TDialogosPrueba dialogos;
  Valida_Datos_Informe(f, true);
  return f;
}

// Median rates in rows per second of real time, written by the reporter through the addresses
// given in main. They stay 0 when a benchmark is filtered out, and Informa then leaves out its
// line.
double g_seleccion = 0, g_deteccion = 0, g_impagos = 0;

void Informa(const TReportero_Tasas& r) {
  if (g_seleccion > 0 && g_deteccion > 0)
    std::printf("lagunas: selección sola %.0f filas/s, detección completa %.0f filas/s (medianas)\n", g_seleccion,
                g_deteccion);
  // Rounds are paired by position, detection against selection, which is why main registers the
  // two in turn.
  Informa_Suelo("lagunas de cupones, detección contra su selección sola", r.Rondas("Laguna_Deteccion"),
                r.Rondas("Laguna_Seleccion"), 3.0, "la lectura de su selección sola");
  if (g_impagos > 0) std::printf("dividendos impagos: llenado de la tabla %.0f filas/s\n", g_impagos);
}

// Template, modules and filter are prepared before the loop, so only cuerpo is timed. It returns
// the rows it handled, and the last iteration's count is the one reported.
template <class F>
void Mide(benchmark::State& state, F&& cuerpo) {
  if (!Crea_Plantilla()) {
    // The reporter keeps a failed run as a round without values, so the rounds after it stay in
    // step.
    state.SkipWithError("no se creó la cartera");
    return;
  }
  TEntorno entorno;
  TDialogosPrueba dialogos;
  const TFiltro_Control f = Filtro();
  int filas = 0;
  for (auto _ : state) filas = cuerpo(f);
  // The library multiplies this counter by the iterations: 33,000 rows in 3 iterations give
  // 99,000, which the reporter divides by the real time of all three.
  state.counters["filas"] = benchmark::Counter(filas, benchmark::Counter::kIsIterationInvariant);
  state.counters["filas_por_s"] = benchmark::Counter(filas, benchmark::Counter::kIsIterationInvariantRate);
}

// The rows of the selection, read alone.
void BM_Laguna_Seleccion(benchmark::State& state) {
  // The query is new in each iteration, so its preparation and closing are part of the time.
  Mide(state, [](const TFiltro_Control& f) {
    TQuery q;
    TLaguna_Dividendo::Abre_Seleccion(q, f);
    const int n = q.RecordCount();
    q.Close();
    return n;
  });
}

// The same selection with the neighbours and the runs; the rows of the selection are counted.
void BM_Laguna_Deteccion(benchmark::State& state) {
  Mide(state, [](const TFiltro_Control& f) {
    TTablaMemoria t;
    int n = 0;
    // The total passed to the progress callback is taken, not the gaps found, so both rates count
    // the same rows; n stays 0 if the callback is not called.
    TLaguna_Dividendo().Ejecuta(f, t, [&n](int, int total) { n = total; });
    benchmark::DoNotOptimize(t.RecordCount());
    return n;
  });
}

// Sets its own parameters instead of the filter; the portfolio and year are those Crea_Plantilla
// writes, and must change with them.
void BM_Impagos_Llenado(benchmark::State& state) {
  Mide(state, [](const TFiltro_Control&) {
    TDividendos_Impagos impagos;
    TParametros_DivImp p;
    p.sCartera = QStringLiteral("CUI");
    p.dFecha_Desde = TFecha::Desde(2024, 1, 1);
    p.dFecha_Hasta = TFecha::Desde(2024, 12, 31);
    impagos.Selecciona(p);
    return impagos.Filas();
  });
}

}  // namespace

// Registers the pair once per round with three iterations, where Registra_En_Rondas fixes one.
// Runs repeated under one name are gathered by the reporter as its rounds.
int main(int argc, char** argv) {
  for (int r = 0; r < Rondas_Bench(); ++r)
    for (const auto& [nombre, funcion] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_Laguna_Seleccion", BM_Laguna_Seleccion}, {"BM_Laguna_Deteccion", BM_Laguna_Deteccion}})
      benchmark::RegisterBenchmark(nombre, funcion)->Iterations(3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Impagos_Llenado", BM_Impagos_Llenado)->Iterations(1)->Unit(benchmark::kMillisecond);
  // "filas" must match the counter set in Mide; "filas_por_s" is already a rate and would be
  // divided by time twice. The names are parts because the library appends the iteration count to
  // them.
  TReportero_Tasas reportero(
      "filas",
      {{"Laguna_Seleccion", &g_seleccion}, {"Laguna_Deteccion", &g_deteccion}, {"Impagos_Llenado", &g_impagos}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
