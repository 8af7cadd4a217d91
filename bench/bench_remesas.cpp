// The remittance load on a generated book: the demo database plus N loans (20,000 unless
// BENCH_REMESAS_PRESTAMOS says otherwise), each a purchase of the mortgage bond LHST-A1 with its
// external code and the unpaid "VCTO" rows of instalments 20 to 24. The file pays the five
// instalments of every loan (5 N lines, 100,000 by default) with interest, insurance and
// administration commission. The load is set beside raw SQLite writing the same rows (the
// "VCTO" update, the detail row, the concept deletes and inserts) with one transaction per line,
// side by side in rounds (BENCH_RONDAS); each round's ratio is taken from that round's runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Carga_Remesas.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Base_Datos.h"
#include "DM_Carteras.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"
#include "Entorno_Carga.h"
#include "Reportero_Tasas.h"

namespace {

// The template's rows, the file's lines and the raw SQLite loop all run over these two constants,
// which keeps the three in step: instalments 20, 21, 22, 23 and 24.
constexpr int kCuotas = 5;
constexpr int kPrimera_Cuota = 20;  // due in September 2024

// Read from the environment at each call, loop conditions included. Unset, unparsable, zero or
// negative values give 20000.
int Prestamos() {
  const int n = qEnvironmentVariableIntValue("BENCH_REMESAS_PRESTAMOS");
  return n > 0 ? n : 20000;
}

QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Ruta(const QString& nombre) { return QDir(Carpeta().path()).filePath(nombre); }
QString Plantilla() { return Ruta(QStringLiteral("plantilla.db")); }
QString Archivo_Remesa() { return Ruta(QStringLiteral("remesa.csv")); }

// Loan 1 has folio 10001 and loan 20,000 has 30000. BM_SQLite finds the rows to pay through this
// same mapping.
int Folio(int i) { return 10000 + i; }
// Codigo(7) is "M0000007". The padding does not cut longer numbers, so codes stay distinct beyond
// seven digits.
QByteArray Codigo(int i) { return QByteArrayLiteral("M") + QByteArray::number(i).rightJustified(7, '0'); }
// The first day of the month in which instalment n of LHST-A1 falls due (January 2023 + n months).
QDate Mes_Cuota(int n) { return QDate(2023, 1, 1).addMonths(n); }

// Linea(1, 20) starts "M0000001;20;01/09/2024;05/09/2024": loan, instalment, first of the month,
// and payment on the fifth. Amounts follow in pairs, MC then UM: interest 3915 and 0.1, the
// instalment 8321244 and 218.9094, insurance 72224 and 1.8, commission 6658 and 0.17. BM_SQLite
// repeats these figures as literals, so a change here must be made there too.
QByteArray Linea(int i, int n) {
  const QDate mes = Mes_Cuota(n);
  return Codigo(i) + ';' + QByteArray::number(n) + ';' + mes.toString("dd/MM/yyyy").toLatin1() + ';' +
         mes.addDays(4).toString("dd/MM/yyyy").toLatin1() + ";3915;0.1;8321244;218.9094;72224;1.8;6658;0.17;0;0;0;0";
}

// Builds the database and the remittance file together; hecha is set only once both exist, so a
// failure is retried by the next caller.
bool Crea_Plantilla() {
  static bool hecha = false;
  if (hecha) return true;
  QString error;
  if (!Crea_Base_Demo(Plantilla(), &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(Plantilla().toUtf8().constData(), &db) != SQLITE_OK) return false;
  // One transaction for the whole load: 20,000 loans make 160,000 inserts (three rows and five
  // instalments each), which would otherwise commit one by one.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  // ?1 is the loan's folio in all three and ties its rows together; only the last one has ?2, the
  // external code.
  const char* sentencias[] = {
      "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion) "
      "VALUES ('001', 'COMPRA', ?1, 'CUI', '2024-03-01 00:00:00.000', 'CLP')",
      "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
      "Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, "
      "Tasa_Mercado, Moneda_Pacto, Fecha_Vencimiento) VALUES ('001', 'COMPRA', ?1, 1, 'CUI', 'LHST-A1', 5000, 'S', "
      "'BST', 'LH', 'A1', 4.8, 'UF', 'N', 4.9, 'CLP', '2025-01-01 00:00:00.000')",
      "INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, CODIGO_EXTERNO) VALUES "
      "('001', 'COMPRA', ?1, 1, ?2)"};
  sqlite3_stmt* vcto = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
                     "FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, "
                     "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO) VALUES ('001', 'VCTO', "
                     "?1, 'I', 'CUI', ?2, 218.9094, 8321244, 0, 0, 'COMPRA', ?3, 1, ?4, 'LHST-A1')",
                     -1, &vcto, nullptr);
  std::vector<sqlite3_stmt*> st;
  for (const char* s : sentencias) {
    sqlite3_stmt* x = nullptr;
    if (sqlite3_prepare_v2(db, s, -1, &x, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      return false;
    }
    st.push_back(x);
  }
  // sqlite3_prepare_v2 leaves the pointer null on failure, so this covers the instalment
  // statement.
  bool ok = vcto != nullptr;
  // Incremented before use and never restarted between loans: 20,000 loans take folios 100001 to
  // 200000.
  int folio_vcto = 100000;
  for (int i = 1; i <= Prestamos() && ok; ++i) {
    const QByteArray codigo = Codigo(i);
    for (sqlite3_stmt* x : st) {
      sqlite3_reset(x);
      sqlite3_bind_int(x, 1, Folio(i));
      // Binding ?2 on a statement without it would be a range error, so the parameter count is
      // asked first.
      if (sqlite3_bind_parameter_count(x) > 1) sqlite3_bind_text(x, 2, codigo.constData(), -1, SQLITE_TRANSIENT);
      // Once ok is false the short circuit stops further steps, which keeps the first failure's
      // message for the print below.
      ok = ok && sqlite3_step(x) == SQLITE_DONE;
    }
    for (int n = kPrimera_Cuota; n < kPrimera_Cuota + kCuotas && ok; ++n) {
      const QByteArray folio = QByteArray::number(++folio_vcto);
      // Due on the first of the month at midnight, the same day Linea writes in its third field.
      const QByteArray mov = Mes_Cuota(n).toString("yyyy-MM-dd 00:00:00.000").toLatin1();
      sqlite3_reset(vcto);
      sqlite3_bind_text(vcto, 1, folio.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(vcto, 2, mov.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(vcto, 3, Folio(i));
      sqlite3_bind_int(vcto, 4, n);
      ok = sqlite3_step(vcto) == SQLITE_DONE;
    }
  }
  // Printed before the statements are finalized and COMMIT runs, since later calls on the
  // connection can replace the message.
  if (!ok) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  for (sqlite3_stmt* x : st) sqlite3_finalize(x);
  sqlite3_finalize(vcto);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  QFile f(Archivo_Remesa());
  if (!ok || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // Loans outside, instalments inside: the same order in which BM_SQLite writes its rows.
  for (int i = 1; i <= Prestamos(); ++i)
    for (int n = kPrimera_Cuota; n < kPrimera_Cuota + kCuotas; ++n) f.write(Linea(i, n) + "\r\n");
  hecha = true;
  return true;
}

// Filled through the pointers main gives the reporter; Informa prints them only if both are above
// 0.
double g_carga = 0, g_sqlite = 0;

void Informa(const TReportero_Tasas& r) {
  if (g_carga > 0 && g_sqlite > 0)
    std::printf("remesas: carga %.0f líneas/s, SQLite directo %.0f líneas/s (medianas)\n", g_carga, g_sqlite);
  // Handed over even when the line of rates above was left out.
  Informa_Suelo(Texto("remesas, carga de %d líneas contra sus filas escritas directamente", Prestamos() * kCuotas),
                r.Rondas("BM_Carga/"), r.Rondas("BM_SQLite/"), 3.0,
                "sus filas por sentencias preparadas, una transacción por línea,");
}

// lineas holds only the lines that went through, so failures lower the rate instead of passing as
// fast work. The values are assigned, not added up, so with several iterations the rate would be
// too low.
void Cuenta(benchmark::State& state, int lineas, int errores) {
  state.counters["lineas"] = lineas;
  state.counters["lineas_por_s"] = benchmark::Counter(lineas, benchmark::Counter::kIsRate);
  state.counters["errores"] = errores;
}

void BM_Carga(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Declared before dialogos and carga, so it is destroyed after them.
    TEntorno_Carga entorno(Plantilla(), Ruta(QStringLiteral("carga.db")));
    TDialogosPrueba dialogos;
    TCarga_Remesas carga;
    state.ResumeTiming();
    // The only call between resuming and pausing the timer, so building the environment is not
    // counted.
    carga.Carga(Archivo_Remesa());
    state.PauseTiming();
    const int errores = carga.T_Paradox.RecordCount();
    // Only the first error is printed, as a sample; the count goes into the counters.
    if (errores > 0) {
      carga.T_Paradox.First();
      std::fprintf(stderr, "%s | %s\n", qPrintable(carga.T_Paradox.FieldByName("Modulo").AsString()),
                   qPrintable(carga.T_Paradox.FieldByName("Error").AsString()));
    }
    // Each row of T_Paradox is taken as one failed line and subtracted from the lines read.
    Cuenta(state, carga.Lineas_Leidas() - errores, errores);
    state.ResumeTiming();
  }
}

// The same rows by raw SQLite prepared statements, one transaction per line.
void BM_SQLite(benchmark::State& state) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const QString archivo = Ruta(QStringLiteral("directo.db"));
    // QFile::copy does not overwrite, so any earlier file must go first for the run to start with
    // unpaid instalments.
    QFile::remove(archivo);
    QFile::copy(Plantilla(), archivo);
    sqlite3* db = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &db);
    // The program's connection runs WAL with synchronous NORMAL: the same here.
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    // The seven statements of one line, in execution order, share their numbering: ?1 folio, ?2
    // instalment, ?5 UM amount, ?6 MC amount, ?7 payment date, ?8 a fixed timestamp. Insurance and
    // commission are deleted before being inserted, so each keeps a single row per instalment. The
    // commission is stored negative, -0.17 and -6658, though the file carries it positive.
    const char* sql[] = {
        "UPDATE KX_TES_EGRING SET MONTO_UM_PAGADO = ?5, MONTO_MC_PAGADO = ?6, FECHA_PAGO = ?7, MONEDA_MC_PAGADO = "
        "'CLP', ORIGEN_PAGO = 'R' WHERE EMPRESA = '001' "
        "AND TRANSACCION = 'VCTO' AND TRANSACCION_OMD = 'COMPRA' AND FOLIO_INTERNO_OMD = ?1 AND ITEM_OMD = 1 AND "
        "NRO_CUPON = ?2",
        "INSERT INTO KX_TES_EGRING_REMESAS_DET VALUES ('001', 'REMESA', '1', 'COMPRA', ?1, 1, ?2, ?7, 'S', ?5, ?6)",
        "INSERT INTO KX_TES_EGRING_ADICIONALES VALUES ('001', 'COMPRA', ?1, 1, ?2, 'INTERESES', ?7, 0.1, 3915, '1', "
        "?8)",
        "DELETE FROM KX_TES_EGRING_ADICIONALES WHERE EMPRESA = '001' AND TRANSACCION_OMD = 'COMPRA' AND "
        "FOLIO_INTERNO_OMD = ?1 AND ITEM_OMD = 1 AND NRO_CUPON = ?2 AND CONCEPTO_MOVIMIENTO = 'SEGURO' AND MONTO_UM > "
        "0",
        "INSERT INTO KX_TES_EGRING_ADICIONALES VALUES ('001', 'COMPRA', ?1, 1, ?2, 'SEGURO', ?7, 1.8, 72224, '1', ?8)",
        "DELETE FROM KX_TES_EGRING_ADICIONALES WHERE EMPRESA = '001' AND TRANSACCION_OMD = 'COMPRA' AND "
        "FOLIO_INTERNO_OMD = ?1 AND ITEM_OMD = 1 AND NRO_CUPON = ?2 AND CONCEPTO_MOVIMIENTO = 'COMISION ADM'",
        "INSERT INTO KX_TES_EGRING_ADICIONALES VALUES ('001', 'COMPRA', ?1, 1, ?2, 'COMISION ADM', ?7, -0.17, -6658, "
        "'1', ?8)"};
    std::vector<sqlite3_stmt*> st;
    for (const char* s : sql) {
      sqlite3_stmt* x = nullptr;
      if (sqlite3_prepare_v2(db, s, -1, &x, nullptr) != SQLITE_OK) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      st.push_back(x);
    }
    // The header row of the load, written once and outside the per-line transactions, so it
    // commits by itself.
    sqlite3_exec(db,
                 "INSERT INTO KX_TES_EGRING_REMESAS VALUES ('001', 'REMESA', '1', '2026-01-01 00:00:00.000', 'u', "
                 "'remesa.csv')",
                 nullptr, nullptr, nullptr);
    int lineas = 0, errores = 0;
    for (int i = 1; i <= Prestamos(); ++i)
      for (int n = kPrimera_Cuota; n < kPrimera_Cuota + kCuotas; ++n) {
        const QByteArray pago = Mes_Cuota(n).addDays(4).toString("yyyy-MM-dd 00:00:00.000").toLatin1();
        // Each line pays for its own transaction; grouping lines would make this side much faster
        // and spoil the comparison.
        bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (sqlite3_stmt* x : st) {
          sqlite3_reset(x);
          // SQLite returns the highest parameter number, not how many are used: the inserts with
          // ?8 report 8 although they skip ?3 and ?4, and the deletes report 2. That is why the
          // tests below compare with >=.
          const int parametros = sqlite3_bind_parameter_count(x);
          sqlite3_bind_int(x, 1, Folio(i));
          sqlite3_bind_int(x, 2, n);
          if (parametros >= 5) {
            sqlite3_bind_double(x, 5, 218.9094);
            sqlite3_bind_double(x, 6, 8321244);
          }
          if (parametros >= 7) sqlite3_bind_text(x, 7, pago.constData(), -1, SQLITE_TRANSIENT);
          if (parametros >= 8) sqlite3_bind_text(x, 8, "2026-01-01 00:00:00.000", -1, SQLITE_STATIC);
          ok = ok && sqlite3_step(x) == SQLITE_DONE;
        }
        // The exec stands first so that it always runs. The trailing ok keeps a rolled-back line
        // counted as an error, since ROLLBACK itself succeeds.
        ok = sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        // The conditional yields the variable itself, so exactly one of the two counters goes up
        // per line.
        ++(ok ? lineas : errores);
      }
    for (sqlite3_stmt* x : st) sqlite3_finalize(x);
    state.PauseTiming();
    sqlite3_close(db);
    QFile::remove(archivo);
    Cuenta(state, lineas, errores);
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before Corre_Con_Tasas, which runs what is registered. The names here, in the
  // reporter's list and in Informa's calls to Rondas have to agree.
  Registra_En_Rondas({{"BM_SQLite", BM_SQLite}, {"BM_Carga", BM_Carga}});
  TReportero_Tasas reportero("lineas", {{"BM_Carga", &g_carga}, {"BM_SQLite", &g_sqlite}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
