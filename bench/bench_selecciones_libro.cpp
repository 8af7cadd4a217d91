// The payments and the settlement selections on generated books of many operations, of 10,000,
// 100,000 and 1,000,000 flows (or the sizes listed in BENCH_SELECCIONES_FLUJOS, comma-separated).
// A book is a year (2025) of three portfolios: bond purchases of one to three items with twelve
// coupons each (an item may be another portfolio's), deposits, bond sales, repos, currency
// purchases and spots (two legs), forwards and forward curves, dividends held by two portfolios,
// commitments and fund distributions; flows due before mid-March paid, by payment or by
// settlements (one in ten of them annulled), one operation in 97 annulled. Another user's runs of
// both screens are in the work table, and the book has the statistics that closing the program
// leaves. BENCH_SELECCIONES_CARPETA keeps the books from one run to the next.
//
// Each screen selects portfolio "CUI" in March 2025 with the purchase-and-sale group, through
// TSeleccion_Pagos::Selecciona and TSeleccion_Liquidaciones::Selecciona (the settlement screen's
// default view). Each run is set beside its own statements, recorded once as the selection sent
// them and replayed by raw SQLite on the program's own connection, opened alike; in each round
// (BENCH_SELECCIONES_RONDAS, else BENCH_RONDAS, 3) every size in turn, both in alternating order;
// each round's ratio is taken from that round's runs.
// The cost is given per flow listed, in wall and processor time, with the engine's steps and the
// pages read, the resident memory a run leaves behind (the selection maps the file and keeps its
// temporary b-trees in memory while it runs), and its growth from one size to the next (the goal:
// at most 1.3 from 100,000 to 1,000,000 flows). BENCH_SENTENCIAS writes each statement's executions, time and steps as
// recorded, BENCH_PLANES the engine's plan of each on the book (on stderr).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Dialogos_Prueba.h"
#include "Esquema.h"
#include "Grabadora_Sentencias.h"
#include "Liquidaciones.h"
#include "Modulos_Pagos.h"
#include "Reportero_Tasas.h"
#include "Seleccion_Pagos.h"

namespace {

const QString kPid = QStringLiteral("4242");

// The sizes of the books, in flows: BENCH_SELECCIONES_FLUJOS (comma-separated) or 10,000, 100,000
// and 1,000,000.
std::vector<int> Tamanos() {
  std::vector<int> n;
  for (const QString& s : qEnvironmentVariable("BENCH_SELECCIONES_FLUJOS").split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (const int v = s.trimmed().toInt(); v > 0) n.push_back(v);
  if (n.empty()) n = {10000, 100000, 1000000};
  std::sort(n.begin(), n.end());
  n.erase(std::unique(n.begin(), n.end()), n.end());
  return n;
}
// Rounds of the measure: BENCH_SELECCIONES_RONDAS, else BENCH_RONDAS (3 unless given).
int Rondas() {
  const int r = qEnvironmentVariableIntValue("BENCH_SELECCIONES_RONDAS");
  return r > 0 ? r : Rondas_Bench();
}

QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Ruta(const QString& nombre) { return QDir(Carpeta().path()).filePath(nombre); }
// Where the books are kept: BENCH_SELECCIONES_CARPETA keeps them from one run to the next (a book
// of a million flows takes minutes to make), else a folder of this run.
QString Ruta_Libro(const QString& nombre) {
  const QString carpeta = qEnvironmentVariable("BENCH_SELECCIONES_CARPETA");
  if (carpeta.isEmpty()) return Ruta(nombre);
  QDir().mkpath(carpeta);
  return QDir(carpeta).filePath(nombre);
}

bool Ejecuta(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
  std::fprintf(stderr, "%s\n%.300s\n", error ? error : "", sql.c_str());
  sqlite3_free(error);
  return false;
}

// The process's resident memory in KiB (VmRSS), or -1.
long Memoria_Residente_KiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& linea : f.readAll().split('\n'))
    if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// The operations of a book of about n flows: 243 flows every 20 operations.
int Operaciones(int n) { return std::max(20, static_cast<int>(static_cast<long long>(n) * 20 / 243)); }

// The book's rows, by raw SQLite in one transaction. Operation k is of kind k % 20 (0-7 and 19
// bond purchases, 8-9 deposits, 10-11 sales, 12-13 repos, 14 currency purchases, 15 spots, 16
// forwards, 17 dividends, 18 commitments), its folio 100000 + k, its portfolio by its block of
// 20: "CUI" (k / 20 % 10 < 5), "CDOS" (< 8) or "CTRES" (in USD), its date the (k * 37 % 365)th
// day of 2025.
std::string Sentencias_Libro(int operaciones) {
  const std::string m = std::to_string(operaciones);
  const std::string fecha = "strftime('%Y-%m-%d 00:00:00.000', '2025-01-01', '+' || ((k * 37) % 365) || ' days')";
  // A cache that holds the book while its indexes are written in no order of theirs.
  std::string s = "PRAGMA cache_size = -2097152; BEGIN;";
  s += "CREATE TEMP TABLE op AS WITH RECURSIVE r(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM r WHERE k < " + m +
       " - 1) SELECT k, k % 20 AS c, 100000 + k AS folio, CASE WHEN k / 20 % 10 < 5 THEN 'CUI' WHEN k / 20 % 10 < 8 "
       "THEN 'CDOS' ELSE 'CTRES' END AS cartera, CASE WHEN k / 20 % 10 < 8 THEN 'CLP' ELSE 'USD' END AS moneda, " +
       fecha +
       " AS fecha, CASE WHEN k % 20 IN (10, 11) THEN 'VENTA' WHEN k % 20 IN (12, 13) THEN 'CPACTO' WHEN k % 20 = 14 "
       "THEN 'CDIVISA' WHEN k % 20 = 15 THEN 'SPOT' WHEN k % 20 = 16 THEN 'FWDC' ELSE 'COMPRA' END AS tr, "
       "CASE WHEN k % 20 IN (8, 9) THEN 1 WHEN k % 20 IN (0, 1, 2, 3, 4, 5, 6, 7, 19) THEN 1 + k % 3 WHEN k % 20 IN "
       "(10, 11) THEN 1 + k % 2 WHEN k % 20 IN (12, 13, 14) THEN 1 ELSE 0 END AS items FROM r;"
       "CREATE TEMP TABLE it AS WITH RECURSIVE i(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM i WHERE n < 3) "
       "SELECT op.*, n AS item, CASE WHEN n = 2 AND k % 7 = 0 THEN 'CDOS' ELSE cartera END AS cartera_item, "
       "CASE WHEN c IN (8, 9) THEN 'DPF-' || k WHEN c = 14 THEN 'USD' ELSE 'BONO-' || ((k + n) % 40) END AS nemo "
       "FROM op JOIN i ON n <= items;"
       // Masters: 40 bond series with their descriptor, 30 shares, 2 funds.
       "WITH RECURSIVE s(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM s WHERE j < 39) "
       "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie) "
       "SELECT 'BONO-' || j, 'EMI' || (j % 8), 'BONO', 'S' || j FROM s;"
       "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, UNIDAD_MON) "
       "SELECT Codigo_Identidad, Codigo_Instrumento, Serie, '2020-01-01 00:00:00.000', 'UF' FROM KX_FIN_NEM_RFIJA;"
       "WITH RECURSIVE s(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM s WHERE j < 29) "
       "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) "
       "SELECT 'ACC-' || j, '2000-01-01 00:00:00.000', 'EMIA' || (j % 10), 'ACC' FROM s "
       "UNION ALL SELECT 'FONDO-' || j, '2000-01-01 00:00:00.000', 'AGF' || j, 'CFI' FROM s WHERE j < 2;"
       // The operations and their lines.
       "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion, "
       "Moneda_Pacto) SELECT '001', tr, folio, cartera, 'CP' || (k % 50), CASE WHEN c = 14 THEN 'USD' ELSE moneda "
       "END, 'CLP' FROM op WHERE c NOT IN (16, 17, 18);"
       "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
       "Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) SELECT '001', tr, folio, item, cartera_item, nemo, "
       "CASE WHEN c IN (8, 9) THEN 'D' WHEN c = 14 THEN 'N' ELSE 'S' END, CASE WHEN c IN (8, 9) THEN 'BCO' || (k % 5) "
       "ELSE 'EMI' || (((k + item) % 40) % 8) END, CASE WHEN c IN (8, 9) THEN 'DPF' WHEN c = 14 THEN 'USD' ELSE "
       "'BONO' END, CASE WHEN c IN (8, 9, 14) THEN ' ' ELSE 'S' || ((k + item) % 40) END, CASE WHEN c IN (8, 9) THEN "
       "'CLP' WHEN c = 14 THEN 'USD' ELSE 'UF' END FROM it;"
       "INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, NOMBRE_DEUDOR) "
       "SELECT '001', tr, folio, item, 'DEUDOR ' || (k % 100) FROM it WHERE c IN (0, 1, 2, 3, 4, 5, 6, 7, 19) AND k % "
       "4 = 0;"
       "INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Origen, "
       "Moneda_Conversion) SELECT '001', 'FWDC', folio, cartera, 'BCO' || (k % 5), 'USD', 'CLP' FROM op WHERE c = 16 "
       "AND k % 40 <> 36;"
       "INSERT INTO KX_TRA_FWD_CURVA (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Origen, "
       "Moneda_Conversion) SELECT '001', 'FWDC', folio, cartera, 'BCO' || (k % 5), 'USD', 'CLP' FROM op WHERE c = 16 "
       "AND k % 40 = 36;"
       "INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda) SELECT '001', x.p, "
       "'ACC-' || (k % 30), 'D' || k, 'CLP' FROM op JOIN (SELECT 'CUI' AS p UNION ALL SELECT 'CDOS') x WHERE c = 17;"
       "INSERT INTO KX_RES_DISTRIBUCION_NAV (Empresa, Cartera, Transaccion, Folio_Interno, Nemotecnico, Moneda) "
       "SELECT '001', cartera, 'MOVNAV', 'N' || k, 'FONDO-' || (k % 2), 'CLP' FROM op WHERE c = 18 AND k % 40 = 38;"
       "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) SELECT '001', tr, CAST(folio AS TEXT), "
       "'I' FROM op WHERE k % 97 = 0 AND c NOT IN (17, 18);";
  // The flows. Coupons: twelve a year for each bond item; a deposit's or a repo's maturity 90
  // days after its date (within the year).
  const std::string flujo =
      "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
      "Fecha_Mov, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, TRANSACCION_OMD, "
      "FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO, INTERESES_UM, AMORTIZACION_UM) ";
  s += flujo +
       "WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < 12) SELECT '001', 'VCTO', "
       "CAST(k * 100 + item * 20 + n AS TEXT), 'I', cartera_item, CASE WHEN cartera_item = 'CTRES' THEN 'USD' ELSE "
       "'CLP' END, printf('2025-%02d-%02d 00:00:00.000', n, 1 + k % 28), 10 + item, (10 + item) * 38000, 0, 0, "
       "'COMPRA', folio, item, n, nemo, 5, 5 + item FROM it JOIN m WHERE c IN (0, 1, 2, 3, 4, 5, 6, 7, 19) ORDER BY "
       "k, item, n;";
  s += flujo +
       "SELECT '001', 'VCTO', CAST(k * 100 + 1 AS TEXT), 'I', cartera, moneda, strftime('%Y-%m-%d 00:00:00.000', "
       "'2025-01-01', '+' || ((k * 37 + 90) % 365) || ' days'), 1000000 + k, 1000000 + k, 0, 0, tr, folio, 1, 1, "
       "nemo, 10000, 1000000 FROM it WHERE c IN (8, 9, 12, 13);";
  s += flujo +
       "SELECT '001', 'VCTO', CAST(k * 100 + 1 AS TEXT), 'I', cartera, 'USD', strftime('%Y-%m-%d 00:00:00.000', "
       "'2025-01-01', '+' || ((k * 37) % 365) || ' days'), 5000, 5000, 0, 0, 'FWDC', folio, 1, 1, 'FW-' || folio, 0, "
       "0 FROM op WHERE c = 16;";
  // The operations' own flows: a purchase's outflow (of its first item), a sale's inflow, both
  // legs of a currency purchase and of a spot.
  s += flujo +
       "SELECT '001', tr, CAST(folio AS TEXT), CASE WHEN tr = 'VENTA' THEN 'I' ELSE 'E' END, cartera, moneda, fecha, "
       "CASE WHEN tr = 'CPACTO' THEN 0 ELSE 100 * items END, 3800000 * items, 0, 0, tr, folio, CASE WHEN tr = "
       "'COMPRA' THEN 1 ELSE 0 END, 0, CASE WHEN c IN (8, 9) THEN 'DPF-' || k ELSE 'BONO-' || ((k + 1) % 40) END, "
       "NULL, NULL FROM op WHERE c IN (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19);";
  s += flujo +
       "SELECT '001', tr, CAST(folio AS TEXT), x.t, cartera, x.mon, fecha, CASE WHEN x.mon = 'USD' THEN 1000 ELSE "
       "950000 END, CASE WHEN x.mon = 'USD' THEN 1000 ELSE 950000 END, 0, 0, tr, folio, 0, 0, CASE WHEN c = 14 THEN "
       "'USD' END, NULL, NULL FROM op JOIN (SELECT 'E' AS t, 'CLP' AS mon UNION ALL SELECT 'I', 'USD') x WHERE c IN "
       "(14, 15);";
  s += flujo +
       "SELECT '001', 'DIVIDENDO', 'D' || k, 'I', x.p, 'CLP', fecha, 250000, 250000, 0, 0, NULL, NULL, 0, 0, 'ACC-' "
       "|| (k % 30), NULL, NULL FROM op JOIN (SELECT 'CUI' AS p UNION ALL SELECT 'CDOS') x WHERE c = 17;";
  s += flujo +
       "SELECT '001', CASE WHEN k % 40 = 38 THEN 'MOVNAV' ELSE 'COMP' END, CASE WHEN k % 40 = 38 THEN 'N' ELSE 'C' "
       "END || k, CASE WHEN k % 2 = 0 THEN 'E' ELSE 'I' END, cartera, moneda, fecha, 75000, 75000, 0, 0, NULL, NULL, "
       "0, 0, CASE WHEN k % 40 = 38 THEN 'FONDO-' || (k % 2) END, NULL, NULL FROM op WHERE c = 18;";
  // Flows due before 16 March: six in ten paid on their date, two settled, two unpaid. The
  // settlements take ten flows each; one in ten of them annulled.
  s += "UPDATE KX_TES_EGRING SET Fecha_Pago = Fecha_Mov, MONTO_UM_PAGADO = MONTO_UM_MOVIMIENTO, MONTO_MC_PAGADO = "
       "MONTO_MC_MOVIMIENTO, CODIGO_BANCO = 'B1', CUENTA_BANCO = 'C' || (rowid % 3) WHERE Fecha_Mov < '2025-03-16' "
       "AND rowid % 10 < 8;"
       "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
       "FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA) SELECT Empresa, CARTERA, 'LIQTES', "
       "CAST(700000 + rowid / 50 AS TEXT), Transaccion, FOLIO_INTERNO, NEMOTECNICO, TIPO_MOVIMIENTO, Fecha_Pago FROM "
       "KX_TES_EGRING WHERE Fecha_Mov < '2025-03-16' AND rowid % 10 IN (6, 7) ORDER BY rowid;"
       "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) SELECT DISTINCT '001', 'LIQTES', "
       "FOLIO_INTERNO, 'I' FROM KX_TES_EGRING_LIQUIDACION WHERE CAST(FOLIO_INTERNO AS INTEGER) % 10 = 3;"
       "COMMIT;";
  return s;
}

// The filters of both screens: portfolio "CUI", March 2025, the purchase-and-sale group too.
TFiltros_Pagos Filtros() {
  TFiltros_Pagos f;
  f.sCartera = QStringLiteral("CUI");
  f.dDesde = TFecha::Desde(2025, 3, 1);
  f.dHasta = TFecha::Desde(2025, 3, 31);
  f.bCompras_Ventas = true;
  return f;
}
const TFecha kApertura = TFecha::Desde(2025, 3, 31);

// The modules a run of the screens uses, over one file.
class TEntorno {
 public:
  explicit TEntorno(const QString& archivo) : modulos_(archivo) {}
  sqlite3* Manejador() { return TGrabadora_Sentencias::Manejador(modulos_.Base().Conexion_BaseDatos()); }

 private:
  TModulos_Pagos modulos_;
  TDialogosPrueba dialogos_;
};

enum class TPantalla { Pagos, Liquidaciones };
const char* Nombre(TPantalla p) { return p == TPantalla::Pagos ? "pagos" : "liquidaciones"; }

bool Selecciona(TPantalla p, const QString& sPid) {
  if (p == TPantalla::Pagos) return TSeleccion_Pagos(sPid).Selecciona(Filtros(), kApertura);
  return TSeleccion_Liquidaciones(sPid).Selecciona(Filtros(), false, kApertura);
}

// The book of about n flows: made once, with another user's run of each screen in the work
// table; closing the program's connection leaves its statistics, as a session of the program does.
QString Plantilla(int n) {
  static std::map<int, QString> hechas;
  if (const auto it = hechas.find(n); it != hechas.end()) return it->second;
  // A kept book is of the schema it was made with.
  const QString archivo = Ruta_Libro(QStringLiteral("libro_%1_v%2.db").arg(n).arg(Version_Esquema_Actual()));
  hechas[n] = {};
  if (QFile::exists(archivo)) return hechas[n] = archivo;
  const QString nuevo = archivo + QStringLiteral(".nuevo");
  const QStringList maestros{
      "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
      "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
      "INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', 'US', 'DIA', 'D')",
      "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
      "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
      "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('001', 'CUI', "
      "'CARTERA UNO', 'CLP')",
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('001', 'CDOS', "
      "'CARTERA DOS', 'CLP')",
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('001', 'CTRES', "
      "'CARTERA TRES', 'USD')",
      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA')",
      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VENTA', 'VENTA')",
      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('FWDC', 'FORWARD')",
      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('CPACTO', 'PACTO')",
      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('CPACTO', 'COMPRA')",
      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('CDIVISA', 'DIVISA')",
      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('CDIVISA', 'COMPRA')",
      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('SPOT', 'SPOT')"};
  const auto inicio = std::chrono::steady_clock::now();
  const auto segundos = [&inicio] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  };
  if (!Crea_Base_Prueba(nuevo, maestros)) return {};
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(nuevo.toUtf8().constData(), &db) == SQLITE_OK && Ejecuta(db, Sentencias_Libro(Operaciones(n)));
  sqlite3_close(db);
  const double filas_s = segundos();
  if (ok) {
    TEntorno entorno(nuevo);
    ok = Selecciona(TPantalla::Pagos, QStringLiteral("999")) &&
         Selecciona(TPantalla::Liquidaciones, QStringLiteral("998"));
  }
  std::fprintf(stderr, "libro de %d flujos: filas en %.0f s, con las corridas de otro usuario en %.0f s\n", n, filas_s,
               segundos());
  // The log copied back: the book is one file.
  if (ok) {
    ok = sqlite3_open(nuevo.toUtf8().constData(), &db) == SQLITE_OK && Ejecuta(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
  }
  if (!ok || !QFile::rename(nuevo, archivo)) return {};
  hechas[n] = archivo;
  return archivo;
}

int Flujos_Libro(const QString& archivo) {
  sqlite3* db = nullptr;
  int n = 0;
  if (sqlite3_open(archivo.toUtf8().constData(), &db) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM KX_TES_EGRING", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

// What a run left in the work table: its rows, their kinds of flow, and a digest of their
// amounts, so that a replay is seen to leave the same.
struct TResultado {
  int filas = 0;
  int clases = 0;  // distinct (transaction, its operation's, settlement folio given) among the rows
  std::string resumen;
};
TResultado Lee_Resultado(sqlite3* db) {
  TResultado r;
  sqlite3_stmt* st = nullptr;
  const std::string sql =
      "SELECT COUNT(*), COUNT(DISTINCT IFNULL(TRANSACCION, '') || '/' || IFNULL(TRANSACCION_OMD, '') || '/' || "
      "(IFNULL(FOLIO_LIQUIDACION, ' ') > ' ')), "
      "printf('%.2f %.2f %d', TOTAL(MONTO_MC_MOVIMIENTO), TOTAL(MONTO_MC_PAGADO), TOTAL(LIQUIDADO = 'S')) FROM "
      "KX_TES_EGRING_PAGOS WHERE PID = '" +
      kPid.toStdString() + "'";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    r.filas = sqlite3_column_int(st, 0);
    r.clases = sqlite3_column_int(st, 1);
    r.resumen = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
  }
  sqlite3_finalize(st);
  return r;
}

// A run's wall and processor seconds, the pages it read into the connection's cache, and the
// resident memory it left behind (KiB more than before it, the file's map released).
struct TTiempo {
  TTiempo_Ronda t;
  int lecturas = 0;
  long memoria = 0;
};

// One run on a fresh copy of the book: the selection, its statements recorded when grabadora is
// given; or, with repeticion, those statements replayed by raw SQLite on the same connection.
bool Corre(const QString& plantilla, TPantalla p, TGrabadora_Sentencias* grabadora,
           const TGrabadora_Sentencias* repeticion, TTiempo& t, TResultado& r, int* fallas = nullptr) {
  const QString archivo = Ruta(QStringLiteral("corrida.db"));
  for (const char* s : {"", "-wal", "-shm"}) QFile::remove(archivo + QLatin1String(s));
  if (!QFile::copy(plantilla, archivo)) return false;
  // The copy on disk before the run: no write-back of it runs beside the measure.
  {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadWrite) || fdatasync(f.handle()) != 0) return false;
  }
  bool ok = false;
  {
    TEntorno entorno(archivo);
    sqlite3* db = entorno.Manejador();
    if (!db) return false;
    if (grabadora) grabadora->Empieza(db);
    int actual = 0, maximo = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &actual, &maximo, 1);
    const long residente = Memoria_Residente_KiB();
    const TCronometro reloj;
    if (repeticion) {
      const int f = repeticion->Reproduce(db);
      if (fallas) *fallas = f;
      ok = f == 0;
    } else {
      ok = Selecciona(p, kPid);
    }
    t.t = reloj.Toma();
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &t.lecturas, &maximo, 0);
    t.memoria = Memoria_Residente_KiB() - residente;
    if (grabadora) grabadora->Termina();
    r = Lee_Resultado(db);
  }
  for (const char* s : {"", "-wal", "-shm"}) QFile::remove(archivo + QLatin1String(s));
  return ok;
}

// The rounds of each screen and size, and the work of the selection: the engine's steps of its
// statements and the pages its run read, which the load of the machine does not change, and the
// most memory a run left behind.
struct TMedida {
  int libro = 0, listados = 0;
  std::vector<TTiempo_Ronda> programa, sentencias;
  double pasos = 0, lecturas = 0;
  long memoria = 0;
};
std::map<std::pair<TPantalla, int>, TMedida> g_medidas;

// A screen at one size: its book, its statements as recorded and what they left.
struct TTamano {
  int n = 0;
  QString plantilla;
  std::unique_ptr<TGrabadora_Sentencias> grabadora;
  TResultado grabado;
};

// One screen at every size: the statements recorded once for each, then in each round every size
// in turn, the selection and its statements in alternating order, so that every size sees the
// same load of a shared machine; the best of each.
void BM_Seleccion_Libro(benchmark::State& state, TPantalla p) {
  std::vector<TTamano> tamanos;
  for (const int n : Tamanos()) {
    TTamano t;
    t.n = n;
    t.plantilla = Plantilla(n);
    if (t.plantilla.isEmpty()) return state.SkipWithError("no se creó el libro");
    TMedida& m = g_medidas[{p, n}];
    m = {};
    m.libro = Flujos_Libro(t.plantilla);
    t.grabadora = std::make_unique<TGrabadora_Sentencias>();
    TTiempo tiempo;
    if (!Corre(t.plantilla, p, t.grabadora.get(), nullptr, tiempo, t.grabado))
      return state.SkipWithError("la selección no terminó");
    if (t.grabadora->Ilegibles() > 0) return state.SkipWithError("sentencias cuyos valores no se leyeron");
    // Every kind of flow the screen lists is: the maturities of bonds and deposits, of repos and
    // of forwards, the flows of purchases, sales, repos and currency purchases, dividends; on the
    // payments screen spots, commitments and fund distributions too, on the settlement screen the
    // summary rows.
    if (t.grabado.clases < (p == TPantalla::Pagos ? 11 : 9)) {
      std::fprintf(stderr, "%s: %d clases de flujo listadas\n", Nombre(p), t.grabado.clases);
      return state.SkipWithError("la selección no listó cada clase de flujo del libro");
    }
    m.listados = t.grabado.filas;
    m.pasos = static_cast<double>(t.grabadora->Pasos());
    // What each statement costs, and how the engine plans it on the book.
    if (qEnvironmentVariableIsSet("BENCH_SENTENCIAS")) t.grabadora->Escribe_Resumen();
    if (qEnvironmentVariableIsSet("BENCH_PLANES")) {
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(t.plantilla.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        t.grabadora->Escribe_Planes(db);
      sqlite3_close(db);
    }
    tamanos.push_back(std::move(t));
  }
  bool primero_repeticion = false;
  for (auto _ : state) {
    double segundos = 0;
    for (const TTamano& t : tamanos) {
      TMedida& m = g_medidas[{p, t.n}];
      TTiempo tiempos[2];
      for (const bool repite : {primero_repeticion, !primero_repeticion}) {
        TResultado r;
        int fallas = 0;
        if (!Corre(t.plantilla, p, nullptr, repite ? t.grabadora.get() : nullptr, tiempos[repite], r, &fallas)) {
          state.SkipWithError(repite ? "la repetición de las sentencias falló" : "la selección no terminó");
          return;
        }
        if (r.filas != t.grabado.filas || r.resumen != t.grabado.resumen) {
          state.SkipWithError("la corrida no dejó las mismas filas de trabajo");
          return;
        }
        if (repite && t.grabadora->Desiguales() > 0) {
          state.SkipWithError("la repetición cambió otras filas que la selección");
          return;
        }
      }
      std::fprintf(stderr, "%s, %d flujos: selección %.0f ms (cpu %.0f), sus sentencias %.0f ms (cpu %.0f)\n",
                   Nombre(p), t.n, tiempos[0].t.real * 1e3, tiempos[0].t.cpu * 1e3, tiempos[1].t.real * 1e3,
                   tiempos[1].t.cpu * 1e3);
      m.programa.push_back(tiempos[0].t);
      m.sentencias.push_back(tiempos[1].t);
      m.lecturas = tiempos[0].lecturas;
      m.memoria = std::max(m.memoria, tiempos[0].memoria);
      segundos += tiempos[0].t.real;
    }
    primero_repeticion = !primero_repeticion;
    state.SetIterationTime(segundos);
  }
  const TMedida& mayor = g_medidas[{p, tamanos.back().n}];
  const double l = std::max(1, mayor.listados);
  state.counters["libro"] = mayor.libro;
  state.counters["listados"] = mayor.listados;
  state.counters["us_por_flujo"] = Mediana_Real(mayor.programa) * 1e6 / l;
  state.counters["programa_sobre_sentencias"] = Mediana_Real(mayor.programa) / Mediana_Real(mayor.sentencias);
}

void Informa(const TReportero_Tasas&) {
  if (g_medidas.empty()) return;
  std::printf(
      "\nSelecciones sobre un libro de muchas operaciones (cartera CUI, marzo de 2025), por flujo listado, la mediana "
      "de las rondas de cada una; suelo: sus mismas sentencias en SQLite directo:\n");
  std::printf("%-14s %9s %9s | %9s %9s | %9s %9s | %10s %9s | %9s %9s | %9s\n", "pantalla", "libro", "listados", "us",
              "us cpu", "suelo us", "suelo cpu", "prog/suelo", "cpu p/s", "pasos", "lecturas", "queda MB");
  for (const auto& [clave, m] : g_medidas) {
    if (m.listados <= 0) continue;
    const double l = m.listados;
    const double r = Mediana_Real(m.programa), c = Mediana_Cpu(m.programa);
    const double sr = Mediana_Real(m.sentencias), sc = Mediana_Cpu(m.sentencias);
    std::printf("%-14s %9d %9d | %9.2f %9.2f | %9.2f %9.2f | %10.2f %9.2f | %9.0f %9.2f | %9.1f\n", Nombre(clave.first),
                m.libro, m.listados, r * 1e6 / l, c * 1e6 / l, sr * 1e6 / l, sc * 1e6 / l, r / sr, c / sc, m.pasos / l,
                m.lecturas / l, m.memoria / 1024.0);
  }
  // The growth of the cost per flow listed from each size to the next, each round's own: the
  // program's time (the goal, from 100,000 flows on), its processor time, its statements' time,
  // the engine's steps and the pages read.
  for (const TPantalla p : {TPantalla::Pagos, TPantalla::Liquidaciones}) {
    const TMedida* a = nullptr;
    int n_anterior = 0;
    for (const auto& [clave, m] : g_medidas) {
      if (clave.first != p || m.listados <= 0) continue;
      if (a) {
        const double por_flujo = static_cast<double>(a->listados) / m.listados;
        const auto crece = [&](double x, double y) { return x / y * por_flujo; };
        const std::vector<TCifra_Ronda> rondas = Razones(m.programa, a->programa, por_flujo);
        const std::string camino =
            Texto("selección de %s, %d -> %d flujos, crecimiento por flujo", Nombre(p), n_anterior, clave.second);
        const std::string detalle = Texto("sus sentencias %.2f veces, pasos %.2f, lecturas %.2f veces (medianas)",
                                          crece(Mediana_Real(m.sentencias), Mediana_Real(a->sentencias)),
                                          crece(m.pasos, a->pasos), crece(m.lecturas, a->lecturas));
        if (n_anterior >= 100000)
          Informa_Objetivo({camino, kObjetivo_Crecimiento}, detalle, rondas);
        else
          std::printf("%s: %s; %s\n", camino.c_str(), detalle.c_str(), Resumen_Objetivo({camino}, rondas).c_str());
      }
      a = &m;
      n_anterior = clave.second;
    }
  }
  // The largest book of each screen against its floor.
  for (const TPantalla p : {TPantalla::Pagos, TPantalla::Liquidaciones}) {
    const TMedida* mayor = nullptr;
    int n = 0;
    for (const auto& [clave, m] : g_medidas)
      if (clave.first == p && m.listados > 0) mayor = &m, n = clave.second;
    if (mayor)
      Informa_Suelo(Texto("selección de %s, libro de %d flujos", Nombre(p), n), mayor->programa, mayor->sentencias,
                    kObjetivo_Mismas_Sentencias);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const TPantalla p : {TPantalla::Pagos, TPantalla::Liquidaciones})
    benchmark::RegisterBenchmark((std::string("BM_Seleccion_Libro_") + Nombre(p)).c_str(),
                                 [p](benchmark::State& s) { BM_Seleccion_Libro(s, p); })
        ->Iterations(Rondas())
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  TReportero_Tasas reportero("listados", {});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
