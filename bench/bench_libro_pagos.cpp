// The payments book on a generated book: N purchases "C" (10,000 unless
// BENCH_LIBRO_TENENCIAS says otherwise) paid before the period, each with 20 monthly coupons in
// it, a tenth of them partly sold. Beside it: the same rows inserted into KX_TES_PAGOS by raw
// SQLite prepared statements in one transaction. The coupons come from a generated schedule, so
// the figures measure the selection, the sold nominals, the conversion and the writing, not the
// development-table engine.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Calculo_Libro_Pagos.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Carteras.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"
#include "Reportero_Tasas.h"

namespace {

// Coupons per holding, shared by the generated schedule and the direct inserts so that both sides
// write the same number of rows. Twenty months from January 2025 end in August 2026, inside the
// period; a larger count must still end by kHasta.
constexpr int kCupones = 20;
// The period of the book, both ends included. It also bounds the daily UF values in the template,
// so widening it here widens those too.
const TFecha kDesde = TFecha::Desde(2025, 1, 1);
const TFecha kHasta = TFecha::Desde(2026, 12, 31);

// An unset, unreadable, zero or negative variable falls back to 10,000, since Qt returns 0 when it
// cannot read a number.
int Tenencias() {
  const int n = qEnvironmentVariableIntValue("BENCH_LIBRO_TENENCIAS");
  return n > 0 ? n : 10000;
}

// Coupons count from 1 and fall on the 15th, one a month: 1 gives 2025-01-15, 12 gives 2025-12-15,
// 13 carries into 2026-01-15 and 20 gives 2026-08-15.
TFecha Vencimiento(int cupon) { return TFecha::Desde(2025 + (cupon - 1) / 12, 1 + (cupon - 1) % 12, 15); }

// Created on first use and kept until the process ends, when Qt deletes it with the template and
// whatever is left in it.
QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Plantilla() { return QDir(Carpeta().path()).filePath("plantilla.db"); }

// Builds the database both benchmarks copy, once per process. hecha is set only at the end, so a
// call after an early failure tries again instead of reporting a template that is not there.
bool Crea_Plantilla() {
  static bool hecha = false;
  if (hecha) return true;
  const QString archivo = Plantilla();
  if (!Crea_Base_Prueba(archivo,
                        {"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('C', 'COMPRA')",
                         "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('V', 'VENTA')",
                         "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
                         "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
                         "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'UF', 'CLP', 'CL', 'DIA', 'D')",
                         "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES "
                         "('001', 'CUI', 'CARTERA', 'CLP')",
                         "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BONO', 'BONOS')"}))
    return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(archivo.toUtf8().constData(), &db) != SQLITE_OK) return false;
  // One transaction for the whole load; otherwise SQLite would commit each insert separately,
  // which is far slower with this many rows.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  const auto ejecuta = [db](const QString& sql) {
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
  };
  // One UF value per day of the period, so every coupon date has its own rate to convert with.
  for (TFecha d = kDesde; d <= kHasta; d = d.Suma_Dias(1))
    ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + d.Texto_Almacen() + "', 'UF', 'BC', 'CLP', " +
            QString::number(38000 + d.Dia_Entero() % 100) + ", NULL)");
  // The series are BONO0000 to BONO0999, each with its descriptor. The holdings pick theirs by i %
  // 1000, so this count and that modulus must change together; 10,000 holdings put ten on each
  // series.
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
  // Header and detail statements share the numbers of their common parameters (?1 folio, ?3
  // transaction), which lets planta bind both in one loop. ?4 belongs to the header alone; ?2, ?5,
  // ?6 and ?7 to the detail.
  sqlite3_stmt *omd = nullptr, *det = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, "
                     "Contraparte, Moneda_Operacion, Folio_Preimpreso, Fecha_De_Pago, Motivo) VALUES ('001', ?3, ?1, "
                     "'CUI', ?4, 'BCH', 'CLP', ?1, ?4, 'INVERSION')",
                     -1, &omd, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                     "Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum, "
                     "Transaccion_Rel, Folio_Interno_Rel, Item_Omd_Rel) VALUES ('001', ?3, ?1, 1, 'CUI', ?2, ?5, "
                     "'S', 'EMI', 'BONO', ?2, 'UF', ?6, ?7, 1)",
                     -1, &det, nullptr);
  // Writes one operation as a header and its single detail line under the same folio. A positive
  // rel ties the line to item 1 of the purchase with that folio; 0 leaves the link NULL.
  const auto planta = [&](double folio, const QByteArray& nemo, const char* tr, const char* fecha, double nominal,
                          double rel) {
    for (sqlite3_stmt* st : {omd, det}) {
      sqlite3_reset(st);
      // A reset keeps the old bindings. Without this, purchase 11, written after the sale tied to
      // purchase 10, would inherit that sale's link.
      sqlite3_clear_bindings(st);
      sqlite3_bind_double(st, 1, folio);
      sqlite3_bind_text(st, 3, tr, -1, SQLITE_STATIC);
      if (st == omd) {
        sqlite3_bind_text(st, 4, fecha, -1, SQLITE_STATIC);
      } else {
        sqlite3_bind_text(st, 2, nemo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 5, nominal);
        if (rel > 0) {
          sqlite3_bind_text(st, 6, "C", -1, SQLITE_STATIC);
          sqlite3_bind_double(st, 7, rel);
        }
      }
      sqlite3_step(st);
    }
  };
  const int n = Tenencias();
  // Purchases take folio i and sales 1000000 + i, which keeps them apart up to a million holdings.
  // For i = 20, purchase 20 of 1000 is followed by sale 1000020 of 300, leaving 700 held.
  for (int i = 1; i <= n; ++i) {
    const QByteArray nemo = QStringLiteral("BONO%1").arg(i % 1000, 4, 10, QChar('0')).toUtf8();
    planta(i, nemo, "C", "2024-06-10 00:00:00.000", 1000, 0);
    // A tenth partly sold before the period.
    if (i % 10 == 0) planta(1000000 + i, nemo, "V", "2024-09-10 00:00:00.000", 300, i);
  }
  // Statements must be finalized before the close, which SQLite refuses while one is still open.
  for (sqlite3_stmt* st : {omd, det}) sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  hecha = true;
  return true;
}

// The program's modules over a private copy of the template. The object owns them and the global
// pointers only borrow them, so just one may be alive at a time.
class TEntorno {
 public:
  explicit TEntorno(const QString& nombre) {
    archivo_ = QDir(Carpeta().path()).filePath(nombre);
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
    QFile::remove(archivo_);
    QFile::copy(Plantilla(), archivo_);
    base_ = std::make_unique<TdmBaseDatos>();
    // Each global is set before the next module is built, so a constructor that reads an earlier
    // one finds it in place.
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
    carteras_ = std::make_unique<TdmCarteras>();
    dmCarteras = carteras_.get();
    inversiones_ = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones_.get();
    identidad_ = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = identidad_.get();
    sDriver = QStringLiteral("LOCAL");
    sempresa_usuario = QStringLiteral("001");
    Genera_Clave_Ejecucion();
  }
  // Undoes the constructor backwards. Tables are unloaded while the modules still exist, each
  // global is cleared before its object dies so that none dangles, and the file is deleted after
  // the database module is gone.
  ~TEntorno() {
    Descarga_Todas_Las_Tablas();
    dmIdentidad_Direccion = nullptr;
    identidad_.reset();
    dmComunInversiones = nullptr;
    inversiones_.reset();
    dmCarteras = nullptr;
    carteras_.reset();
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
  std::unique_ptr<TdmCarteras> carteras_;
  std::unique_ptr<TdmComunInversiones> inversiones_;
  std::unique_ptr<TdmIdentidad_Direccion> identidad_;
};

// Stands in for the loading of development tables, giving every holding the same schedule whatever
// its series or dates. Interest 1 plus amortization 5 is 6 per 100, or 60 on a nominal of 1000,
// the amount the direct inserts write.
bool Cupones(const TFila_Libro&, TFecha, TFecha, TReg_descriptor& d, TArray_Mem_Desarr& a, int& u, QString&, QString&) {
  d.BASE_CONVERSION = 100;
  // Coupons start at index 1, so slot 0 stays blank and u is the index of the last one. assign
  // also wipes whatever the array held before.
  a.assign(kCupones + 1, {});
  for (int c = 1; c <= kCupones; ++c) {
    a[c].Fecha_Vcto = Vencimiento(c);
    a[c].Interes = 1;
    a[c].Amortizacion = 5;
  }
  u = kCupones;
  return true;
}

// Rates handed to the reporter by address in main and read by Informa; one that stays at 0
// suppresses the summary line.
double g_filas_libro = 0;
double g_filas_sqlite = 0;

void Informa(const TReportero_Tasas& r) {
  if (g_filas_libro > 0 && g_filas_sqlite > 0)
    std::printf("libro de pagos: cálculo %.0f filas/s, inserciones puras %.0f filas/s (medianas)\n", g_filas_libro,
                g_filas_sqlite);
  Informa_Suelo("libro de pagos contra inserciones puras", r.Rondas("BM_Libro_Pagos/"), r.Rondas("BM_SQLite_Directo"),
                kObjetivo_Inserciones_Puras, "inserciones puras de sus filas");
}

void BM_Libro_Pagos(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    TEntorno entorno(QStringLiteral("libro.db"));
    TParametros_Libro p;
    p.dFecha_Inicial = kDesde;
    p.dFecha_Final = kHasta;
    p.sCartera = QStringLiteral("CUI");
    // All three kinds are requested, but the template's purchases and sales are paid in 2024, so
    // the rows due in the period are coupons.
    p.bCompras = p.bVentas = p.bVencimientos = true;
    TCalculo_Libro_Pagos calculo(p);
    // Must be set before Calcula_Pagos, or the run would not use the generated schedule.
    calculo.Carga_Cupones = Cupones;
    TDialogosPrueba dialogos;
    state.ResumeTiming();
    calculo.Calcula_Pagos();
    state.PauseTiming();
    state.counters["filas"] = calculo.Filas_Escritas();
    state.counters["filas_por_s"] = benchmark::Counter(calculo.Filas_Escritas(), benchmark::Counter::kIsRate);
    state.counters["errores"] = static_cast<double>(calculo.Errores().size());
    state.ResumeTiming();
  }
}

void BM_SQLite_Directo(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = QDir(Carpeta().path()).filePath("directo.db");
    QFile::remove(archivo);
    QFile::copy(Plantilla(), archivo);
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    const int n = Tenencias();
    state.ResumeTiming();
    // Takes the write lock at once instead of at the first insert.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Every column bound, as any writer of the book's rows must.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO KX_TES_PAGOS (Fecha_desde, Fecha_hasta, Tipo_Transaccion, Empresa, Transaccion, "
                       "Folio_Interno, Item_Omd, Cartera, Nemotecnico, Emisor, Instrumento, Serie, Fecha_pago, "
                       "contraparte, tipo_operacion, Tipo_Movimiento, Glosa_1, Moneda_instrum, valor_um, "
                       "Moneda_conver, valor_mc, marca, respado_fisico, cuenta, Observacion) VALUES (?1, ?2, ?3, ?4, "
                       "?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, "
                       "?25)",
                       -1, &st, nullptr);
    int filas = 0;
    // Empty text is bound as NULL. SQLite copies the rest, because valores lasts one pass of the
    // coupon loop while the bindings stay on the statement.
    const auto texto = [st](int i, const QByteArray& v) {
      if (v.isEmpty())
        sqlite3_bind_null(st, i);
      else
        sqlite3_bind_text(st, i, v.constData(), -1, SQLITE_TRANSIENT);
    };
    const QByteArray desde = kDesde.Texto_Almacen().toUtf8(), hasta = kHasta.Texto_Almacen().toUtf8();
    for (int i = 1; i <= n; ++i) {
      const QByteArray folio = QByteArray::number(i);
      const QByteArray nemo = QStringLiteral("BONO%1").arg(i % 1000, 4, 10, QChar('0')).toUtf8();
      for (int c = 1; c <= kCupones; ++c) {
        const QByteArray fecha = Vencimiento(c).Texto_Almacen().toUtf8();
        // SQLite rejects new bindings on a stepped statement until it is reset. The old ones need
        // no clearing, as all 25 are bound again.
        sqlite3_reset(st);
        // Entry k goes to parameter k + 1, so the order must follow the column list. The empty
        // entries for 7, 19 and 21 hold the place of numbers bound below; the other empty ones
        // stay NULL.
        const QByteArray valores[] = {desde, hasta,  "VCTO", "001", "C",   folio,  {},  "CUI",        nemo,
                                      "EMI", "BONO", nemo,   fecha, "BCH", "VCTO", "I", "INVERSION ", "UF",
                                      {},    "CLP",  {},     {},    {},    {},     {}};
        for (int k = 0; k < 25; ++k) texto(k + 1, valores[k]);
        // Bound after the text loop, which would otherwise reset these three to NULL. The
        // converted amount is 60 UF at 38050, or 2,283,000 CLP.
        sqlite3_bind_double(st, 7, 1);
        sqlite3_bind_double(st, 19, 60);
        sqlite3_bind_double(st, 21, 60 * 38050.0);
        // Counts only the inserts that succeeded: 200,000 for 10,000 holdings when none fails.
        filas += sqlite3_step(st) == SQLITE_DONE;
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

}  // namespace

int main(int argc, char** argv) {
  // Side by side in rounds (BENCH_RONDAS); each round's ratio is taken from that round's runs.
  Registra_En_Rondas({{"BM_SQLite_Directo", BM_SQLite_Directo}, {"BM_Libro_Pagos", BM_Libro_Pagos}});
  TReportero_Tasas reportero("filas", {{"Libro_Pagos", &g_filas_libro}, {"SQLite_Directo", &g_filas_sqlite}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
