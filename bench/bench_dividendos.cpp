// The two dividend loads on a generated book: N holdings (5,000 unless
// BENCH_DIVIDENDOS_TENENCIAS says otherwise: the read looks each code up in the operation details,
// which have no index on it, so its time grows with N squared and 100,000 runs for hours), each of its own series with
// a two-coupon table and an unpaid "VCTO" row of coupon 1. The automatic load reads and saves an N-line fixed-width
// file (by instrument code); the load with payment date validates and loads a "Plano" file of the first M holdings
// (BENCH_DIVIDENDOS_PLANO, 1,000 unless given: its lookups by instrument code find no index on the cash-flow table).
// Each save is set beside raw SQLite prepared UPDATEs of the same rows in one transaction; the automatic
// load's save also beside its own statements replayed by raw SQLite (Grabadora_Sentencias.h). They run side by side
// in rounds (BENCH_RONDAS); each round's ratio is taken from that round's runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Carga_Dividendo_Fecha.h"
#include "Carga_Dividendos_Auto.h"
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
#include "Grabadora_Sentencias.h"
#include "Reportero_Tasas.h"

namespace {

int Tenencias() {
  const int n = qEnvironmentVariableIntValue("BENCH_DIVIDENDOS_TENENCIAS");
  return n > 0 ? n : 5000;
}
int Lineas_Plano() {
  const int n = qEnvironmentVariableIntValue("BENCH_DIVIDENDOS_PLANO");
  return std::min(n > 0 ? n : 1000, Tenencias());
}

QByteArray Nemotecnico(int i) { return QByteArrayLiteral("BN") + QByteArray::number(i).rightJustified(7, '0'); }

QTemporaryDir& Carpeta() {
  static QTemporaryDir dir;
  return dir;
}
QString Ruta(const QString& nombre) { return QDir(Carpeta().path()).filePath(nombre); }
QString Plantilla() { return Ruta(QStringLiteral("plantilla.db")); }
QString Archivo_Fijo() { return Ruta(QStringLiteral("dividendos.txt")); }
QString Archivo_Plano() { return Ruta(QStringLiteral("plano.txt")); }

// A fixed-width line: issuer, code, coupon 1, paid 14/02/2025, 10.5.
QByteArray Linea_Fija(int i) {
  return QByteArray("EMI1").leftJustified(10) + Nemotecnico(i).leftJustified(30) + "001" + "20250214" +
         QByteArray("10").rightJustified(11, '0') + "50000";
}

// A "Plano" line paying coupon 1 (due in February 2025) on 14/02/2025.
QByteArray Linea_Plano(int i) {
  return "14022025" + Nemotecnico(i).leftJustified(25) + QByteArray(9, '0') + " " + "0001" + "14022025" +
         "0000000000100" + "5000" + "0000000000000" + "0000" + "0001" + "2500" + "0003" + "7500" + "0005" + "0000" +
         "00000190000" + "00000001500";
}

bool Escribe(const QString& archivo, int n, QByteArray (*linea)(int)) {
  QFile f(archivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (int i = 1; i <= n; ++i) f.write(linea(i) + "\r\n");
  return true;
}

// The template book and both files, built once.
bool Crea_Plantilla() {
  static bool hecha = false;
  if (hecha) return true;
  const QString archivo = Plantilla();
  if (!Crea_Base_Prueba(
          archivo,
          {"INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'VCTO', 'I', ' ', '2000-01-01 00:00:00.000', NULL, 1, NULL)",
           "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA')",
           "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
           "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
           "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
           "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'UF', 'CLP', 'CL', 'DIA', 'D')",
           "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
           "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BONO', 'BONOS')",
           "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CUI', 'CARTERA UNO')",
           "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('2025-02-14 00:00:00.000', 'UF', 'BC', 'CLP', 38000, NULL)"}))
    return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(archivo.toUtf8().constData(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  const char* sentencias[] = {
      "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, "
      "Fecha_Emision, FECHA_VENCIMIENTO) VALUES (?2, 'EMI1', 'BONO', ?2, '2020-01-15 00:00:00.000', "
      "'2030-01-15 00:00:00.000')",
      "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_EMISION, "
      "UNIDAD_MON, TIPO_NOMINALES, TASA_VALOR_PAR, NRO_CUPONES, TIPO_AMORTIZAC) VALUES ('EMI1', 'BONO', ?2, "
      "'2020-01-01 00:00:00.000', 5, 'UF', 'F', 'TPAR', 2, 'B')",
      "INSERT INTO KX_FIN_DESARR VALUES ('EMI1', 'BONO', ?2, '2020-01-01 00:00:00.000', 1, 5, 50, 50)",
      "INSERT INTO KX_FIN_DESARR VALUES ('EMI1', 'BONO', ?2, '2020-01-01 00:00:00.000', 2, 5, 50, 0)",
      "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion, "
      "Folio_Preimpreso) VALUES ('001', 'COMPRA', ?1, 'CUI', '2024-01-10 00:00:00.000', 'CLP', 'P' || ?1)",
      "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
      "Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales) "
      "VALUES ('001', 'COMPRA', ?1, 1, 'CUI', ?2, 1000, 'S', 'EMI1', 'BONO', ?2, 5, 'UF', 'F')",
      "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
      "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, TRANSACCION_OMD, "
      "FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO, MONEDA_CARTERA) VALUES ('001', 'VCTO', 'V' || ?1, 'I', "
      "'CUI', '2025-02-14 00:00:00.000', 10, 380000, 0, 0, 'COMPRA', ?1, 1, 1, ?2, 'CLP')"};
  std::vector<sqlite3_stmt*> st;
  for (const char* s : sentencias) {
    sqlite3_stmt* x = nullptr;
    if (sqlite3_prepare_v2(db, s, -1, &x, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      return false;
    }
    st.push_back(x);
  }
  const int n = Tenencias();
  bool ok = true;
  for (int i = 1; i <= n && ok; ++i) {
    const QByteArray nemo = Nemotecnico(i);
    for (sqlite3_stmt* x : st) {
      sqlite3_reset(x);
      if (sqlite3_bind_parameter_index(x, "?1") > 0) sqlite3_bind_int(x, sqlite3_bind_parameter_index(x, "?1"), i);
      if (sqlite3_bind_parameter_index(x, "?2") > 0)
        sqlite3_bind_text(x, sqlite3_bind_parameter_index(x, "?2"), nemo.constData(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(x) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        ok = false;
        break;
      }
    }
  }
  for (sqlite3_stmt* x : st) sqlite3_finalize(x);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  hecha = ok && Escribe(Archivo_Fijo(), n, Linea_Fija) && Escribe(Archivo_Plano(), Lineas_Plano(), Linea_Plano);
  return hecha;
}

// Rows per second of each run, by benchmark name, the median of its rounds, filled by the reporter.
double g_auto_leer = 0, g_auto_grabar = 0, g_auto_sqlite = 0;
double g_fecha_validar = 0, g_fecha_cargar = 0, g_fecha_sqlite = 0;

void Informa(const TReportero_Tasas& r) {
  if (g_auto_grabar > 0 && g_auto_sqlite > 0)
    std::printf(
        "dividendos automática: lectura %.0f líneas/s, grabación %.0f líneas/s, SQLite directo %.0f filas/s "
        "(medianas)\n",
        g_auto_leer, g_auto_grabar, g_auto_sqlite);
  Informa_Suelo("dividendos automática, grabación contra actualizaciones directas", r.Rondas("Auto_Grabar/"),
                r.Rondas("SQLite_Auto"), kObjetivo_Inserciones_Puras, "actualizaciones directas de sus filas");
  Informa_Suelo("dividendos automática, grabación", r.Rondas("Auto_Grabar/"), r.Rondas("Auto_Grabar_Mismas"),
                kObjetivo_Mismas_Sentencias);
  if (g_fecha_cargar > 0 && g_fecha_sqlite > 0)
    std::printf(
        "dividendos con fecha (Plano): validación %.0f líneas/s, carga %.0f líneas/s, SQLite directo %.0f filas/s "
        "(medianas)\n",
        g_fecha_validar, g_fecha_cargar, g_fecha_sqlite);
  Informa_Suelo(
      Texto("dividendos con fecha (Plano), carga de %d líneas contra actualizaciones directas", Lineas_Plano()),
      r.Rondas("Fecha_Cargar"), r.Rondas("SQLite_Fecha"), 3.0, "actualizaciones directas de sus filas");
}

void Cuenta(benchmark::State& state, int filas, int errores) {
  state.counters["lineas"] = filas;
  state.counters["lineas_por_s"] = benchmark::Counter(filas, benchmark::Counter::kIsRate);
  state.counters["errores"] = errores;
}

TParametros_Carga_Dividendos Parametros_Auto() {
  TParametros_Carga_Dividendos p;
  p.sArchivo = Archivo_Fijo();
  p.carga = TCarga_Por::Nemotecnico;
  return p;
}

// The automatic save's statements, recorded by a save that is not timed.
TGrabadora_Sentencias g_grabadora_auto;

sqlite3* Manejador_Principal() { return TGrabadora_Sentencias::Manejador(dmBaseDatos->Conexion_BaseDatos()); }

// An untimed read and save on a fresh copy of the template, the save heard by the recorder.
bool Graba_Registrando(TGrabadora_Sentencias& grabadora) {
  TEntorno_Carga entorno(Plantilla(), Ruta(QStringLiteral("registrada.db")));
  TDialogosPrueba dialogos;
  TCarga_Dividendos_Auto carga;
  carga.Inicia();
  const TParametros_Carga_Dividendos p = Parametros_Auto();
  if (carga.Leer(p) != TResultado_Carga_Dividendos::Leido) return false;
  grabadora.Vacia();
  grabadora.Empieza(Manejador_Principal());
  const bool ok = carga.Grabar(p) == TResultado_Carga_Dividendos::Grabado;
  grabadora.Termina();
  return ok;
}

// One run of the automatic load, called with the timer paused and returning with it paused, so that
// the copy of the book and its modules are made and closed (a checkpoint of the log and its syncs)
// untimed, as the raw UPDATEs' connection is. mide_grabar: the read runs untimed and the save is
// measured; with mismas_sentencias, the statements of an untimed save recorded before are replayed
// by raw SQLite in place of the save, after the same read on the program's own connection. False
// when the run failed (its error given).
bool Una_Carga_Auto(benchmark::State& state, bool mide_grabar, bool mismas_sentencias) {
  if (mismas_sentencias && !Graba_Registrando(g_grabadora_auto)) {
    state.SkipWithError("la grabación registrada no terminó");
    return false;
  }
  TEntorno_Carga entorno(Plantilla(), Ruta(QStringLiteral("auto.db")));
  TDialogosPrueba dialogos;
  TCarga_Dividendos_Auto carga;
  carga.Inicia();
  const TParametros_Carga_Dividendos p = Parametros_Auto();
  if (!mide_grabar) state.ResumeTiming();
  const TResultado_Carga_Dividendos leido = carga.Leer(p);
  if (!mide_grabar) state.PauseTiming();
  if (leido != TResultado_Carga_Dividendos::Leido) {
    state.SkipWithError("la lectura no terminó");
    return false;
  }
  const int errores_lectura = static_cast<int>(carga.Errores().size());
  int filas = carga.Reg_Cargados();
  if (mismas_sentencias) {
    state.ResumeTiming();
    const int fallas = g_grabadora_auto.Reproduce(Manejador_Principal());
    state.PauseTiming();
    state.counters["fallas"] = fallas;
    state.counters["desiguales"] = g_grabadora_auto.Desiguales();
    state.counters["sentencias"] = static_cast<double>(g_grabadora_auto.Ejecuciones());
    state.counters["ilegibles"] = static_cast<double>(g_grabadora_auto.Ilegibles());
    state.counters["inexactas"] = static_cast<double>(g_grabadora_auto.Inexactas());
    if (qEnvironmentVariableIsSet("BENCH_SENTENCIAS")) g_grabadora_auto.Escribe_Resumen();
  } else if (mide_grabar) {
    state.ResumeTiming();
    const TResultado_Carga_Dividendos grabado = carga.Grabar(p);
    state.PauseTiming();
    if (grabado != TResultado_Carga_Dividendos::Grabado) {
      state.SkipWithError("la grabación no terminó");
      return false;
    }
    filas -= static_cast<int>(carga.Errores().size()) - errores_lectura;
  }
  Cuenta(state, filas, static_cast<int>(carga.Errores().size()));
  return true;
}

void Carga_Auto(benchmark::State& state, bool mide_grabar, bool mismas_sentencias = false) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const bool ok = Una_Carga_Auto(state, mide_grabar, mismas_sentencias);
    state.ResumeTiming();
    if (!ok) break;
  }
}
void BM_Auto_Leer(benchmark::State& state) { Carga_Auto(state, false); }
void BM_Auto_Grabar(benchmark::State& state) { Carga_Auto(state, true); }
void BM_Auto_Grabar_Mismas_Sentencias(benchmark::State& state) { Carga_Auto(state, true, true); }

// The saves' rows by raw SQLite: one prepared UPDATE per line with the key the load uses, in one
// transaction.
void Actualiza_Directo(benchmark::State& state, const char* sql, int n, bool por_codigo) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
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
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    int filas = 0;
    for (int i = 1; i <= n; ++i) {
      sqlite3_reset(st);
      sqlite3_bind_text(st, 1, "2025-02-14 00:00:00.000", -1, SQLITE_STATIC);
      sqlite3_bind_double(st, 2, por_codigo ? 5 : 10.5);
      sqlite3_bind_double(st, 3, por_codigo ? 190000 : 399000);
      if (por_codigo) {
        const QByteArray nemo = Nemotecnico(i);
        sqlite3_bind_text(st, 4, nemo.constData(), -1, SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_double(st, 4, i);
      }
      if (sqlite3_step(st) == SQLITE_DONE) filas += sqlite3_changes(db);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(db);
    QFile::remove(archivo);
    Cuenta(state, filas, n - filas);
    state.ResumeTiming();
  }
}
void BM_SQLite_Auto(benchmark::State& state) {
  Actualiza_Directo(state,
                    "UPDATE KX_TES_EGRING SET FECHA_PAGO = ?1, MONTO_UM_PAGADO = ?2, MONTO_MC_PAGADO = ?3, "
                    "MONEDA_MC_PAGADO = 'CLP', ORIGEN_PAGO = 'D' WHERE "
                    "EMPRESA = '001' AND TRANSACCION = 'VCTO' AND TRANSACCION_OMD = 'COMPRA' AND "
                    "FOLIO_INTERNO_OMD = ?4 AND ITEM_OMD = 1 AND NRO_CUPON = 1",
                    Tenencias(), false);
}
void BM_SQLite_Fecha(benchmark::State& state) {
  Actualiza_Directo(state,
                    "UPDATE KX_TES_EGRING SET FECHA_PAGO = ?1, MONTO_UM_PAGADO = ?2, MONTO_MC_PAGADO = ?3, "
                    "MONEDA_MC_PAGADO = 'CLP', ORIGEN_PAGO = 'F' WHERE "
                    "EMPRESA = '001' AND TRANSACCION = 'VCTO' AND NEMOTECNICO = ?4 AND NRO_CUPON = 1 AND "
                    "COALESCE(MONTO_UM_PAGADO, 0) <= 0",
                    Lineas_Plano(), true);
}

// One run of the load with payment date, called and returning with the timer paused (the book
// opened and closed untimed). mide_cargar: the validation runs untimed and the load is measured.
// False when the run failed (its error given).
bool Una_Carga_Fecha(benchmark::State& state, bool mide_cargar) {
  TEntorno_Carga entorno(Plantilla(), Ruta(QStringLiteral("fecha.db")));
  TDialogosPrueba dialogos;
  TCarga_Dividendo_Fecha carga;
  TParametros_Carga_Fecha p{Archivo_Plano(), QString(), TTipo_Archivo_Fecha::Plano};
  if (!mide_cargar) state.ResumeTiming();
  const TResultado_Carga_Fecha validado = carga.Validar(p);
  if (!mide_cargar) state.PauseTiming();
  if (validado != TResultado_Carga_Fecha::Sin_Errores) {
    state.SkipWithError("la validación encontró errores");
    return false;
  }
  if (mide_cargar) {
    state.ResumeTiming();
    const TResultado_Carga_Fecha cargado = carga.Cargar(p);
    state.PauseTiming();
    if (cargado != TResultado_Carga_Fecha::Cargado) {
      state.SkipWithError("la carga no terminó");
      return false;
    }
  }
  Cuenta(state, Lineas_Plano(), static_cast<int>(carga.Errores().size()) - 4);
  return true;
}

void Carga_Fecha(benchmark::State& state, bool mide_cargar) {
  if (!Crea_Plantilla()) {
    state.SkipWithError("no se creó la cartera");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const bool ok = Una_Carga_Fecha(state, mide_cargar);
    state.ResumeTiming();
    if (!ok) break;
  }
}
void BM_Fecha_Validar(benchmark::State& state) { Carga_Fecha(state, false); }
void BM_Fecha_Cargar(benchmark::State& state) { Carga_Fecha(state, true); }

}  // namespace

int main(int argc, char** argv) {
  Registra_En_Rondas({{"BM_SQLite_Auto", BM_SQLite_Auto},
                      {"BM_Auto_Leer", BM_Auto_Leer},
                      {"BM_Auto_Grabar", BM_Auto_Grabar},
                      {"BM_Auto_Grabar_Mismas_Sentencias", BM_Auto_Grabar_Mismas_Sentencias},
                      {"BM_SQLite_Fecha", BM_SQLite_Fecha},
                      {"BM_Fecha_Validar", BM_Fecha_Validar},
                      {"BM_Fecha_Cargar", BM_Fecha_Cargar}});
  TReportero_Tasas reportero("lineas", {{"Auto_Leer", &g_auto_leer},
                                        {"Auto_Grabar/", &g_auto_grabar},
                                        {"SQLite_Auto", &g_auto_sqlite},
                                        {"Fecha_Validar", &g_fecha_validar},
                                        {"Fecha_Cargar", &g_fecha_cargar},
                                        {"SQLite_Fecha", &g_fecha_sqlite}});
  return Corre_Con_Tasas(argc, argv, reportero, Informa);
}
