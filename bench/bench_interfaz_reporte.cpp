// The projection of the treasury report interface on a generated book: 5,000 holdings of series
// with 20 quarterly coupons inside the window (BENCH_INTERFAZ_SERIES) and 1,000 single-flow
// deposits (BENCH_INTERFAZ_NO_SERIES) maturing inside it, over the demo database. Reported:
// items per second, staged rows, and the shares of the held positions, the development-table
// loads and the valuations in the projection's time.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"
#include "Dialogos_Prueba.h"
#include "Interfaz_Reporte.h"
#include "Maneja_Excepcion.h"
#include "Tabla_Mem_Desarr_TFija.h"
#include "Transaccion.h"

namespace {

// Holding i takes series i % kSeries, so the default 5,000 holdings put 50 on each series and
// holdings 0, 100 and 200 share G000.
constexpr int kSeries = 100;  // distinct series the holdings spread over
constexpr int kCupones = 20;
// The projection starts here. The generated series are dated 2025-01-15 with three-month periods,
// so their first coupon, in April 2025, still lies ahead of this date.
const TFecha kDia = TFecha::Desde(2025, 3, 31);

// An unset or non-numeric variable reads as 0, and 0 or a negative number gives the default, so
// the book cannot be made empty through the environment.
int Cuenta(const char* variable, int defecto) {
  const int n = qEnvironmentVariableIntValue(variable);
  return n > 0 ? n : defecto;
}

// Owns the demo database and the data modules that the routines reach through global pointers.
// Members are destroyed in reverse order, so dir, declared first, outlives base and the database
// file is still there while base is destroyed.
struct TEntorno {
  QTemporaryDir dir;
  QString archivo;
  TdmBaseDatos base;
  std::unique_ptr<TdmPaises> paises;
  std::unique_ptr<TDMFuncionesMemory> memoria;
  std::unique_ptr<TDataModule_Comun> comun;
  std::unique_ptr<TdmIdentidad_Direccion> direcciones;
  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TDM_Leer_Valor_Cambio> valor_cambio;
  std::unique_ptr<TDM_Tabla_Mem_Desarr_TFija> tabla;
  std::unique_ptr<TdmManejaExcepcion> excepciones;
  TDialogosPrueba dialogos;

  // Each module is published in its global before the next one is built. Genera comes last because
  // it writes through the connection that Abre_Local opened.
  TEntorno(int iSeries, int iNo_Series) {
    archivo = dir.filePath(QStringLiteral("interfaz.db"));
    Crea_Base_Demo(archivo);
    dmBaseDatos = &base;
    base.Abre_Local(archivo);
    paises = std::make_unique<TdmPaises>();
    dmPaises = paises.get();
    memoria = std::make_unique<TDMFuncionesMemory>();
    DMFuncionesMemory = memoria.get();
    comun = std::make_unique<TDataModule_Comun>();
    DataModule_Comun = comun.get();
    direcciones = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones.get();
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    valor_cambio = std::make_unique<TDM_Leer_Valor_Cambio>();
    DM_Leer_Valor_Cambio = valor_cambio.get();
    tabla = std::make_unique<TDM_Tabla_Mem_Desarr_TFija>();
    DM_Tabla_Mem_Desarr_TFija = tabla.get();
    excepciones = std::make_unique<TdmManejaExcepcion>();
    dmManejaExcepcion = excepciones.get();
    sDriver = QStringLiteral("LOCAL");
    // The same company code as the Empresa column of every operation that Genera inserts.
    sempresa_usuario = QStringLiteral("001");
    sLogin_sistema = QStringLiteral("bench");
    sPais_Usuario = QStringLiteral("CL");
    Genera(iSeries, iNo_Series);
  }
  // Libera_Memoria runs while the modules and their globals are still in place. The globals are
  // then cleared before the modules are freed, so none is left dangling; base is a direct member
  // and goes only after this body.
  ~TEntorno() {
    Libera_Memoria();
    dmManejaExcepcion = nullptr;
    DM_Tabla_Mem_Desarr_TFija = nullptr;
    DM_Leer_Valor_Cambio = nullptr;
    dmComunInversiones = nullptr;
    dmIdentidad_Direccion = nullptr;
    DataModule_Comun = nullptr;
    DMFuncionesMemory = nullptr;
    dmPaises = nullptr;
    excepciones.reset();
    tabla.reset();
    valor_cambio.reset();
    inversiones.reset();
    comun.reset();
    direcciones.reset();
    memoria.reset();
    paises.reset();
    dmBaseDatos = nullptr;
  }

  // Writes the series, then the holdings that refer to them, under one transaction confirmed at
  // the end. A statement that fails ends the program through qFatal, so no measurement runs on a
  // partial book.
  void Genera(int iSeries, int iNo_Series) {
    TTransaccion t;
    QSqlQuery q(base.Conexion_BaseDatos());
    const auto ejecuta = [&](const QString& sql) {
      if (!q.exec(sql)) qFatal("%s", qPrintable(sql + " : " + q.lastError().text()));
    };
    // Only the generated book is held.
    ejecuta("UPDATE KX_TRA_OMD SET Folio_Preimpreso = ' '");
    for (int s = 0; s < kSeries; ++s) {
      // Three digits padded with zeros: 0 gives G000 and 99 gives G099. The holdings below build
      // the same text to find their series.
      const QString serie = QStringLiteral("G%1").arg(s, 3, 10, QChar('0'));
      // Clones the descriptor of series 0500126, replacing its names, dates and coupon terms with
      // 20 coupons three months apart. Without that row the SELECT yields nothing and the INSERT
      // adds no row, with no error.
      ejecuta("INSERT INTO KX_FIN_DESCRIPTOR SELECT CODIGO_EMISOR, CODIGO_INSTRUMENTO, '" + serie +
              "', '2025-01-15 00:00:00.000', 'BTP" + serie +
              "', '2025-01-15 00:00:00.000', TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON, "
              "5, TIPO_AMORTIZAC, 20, 3, TIPO_VENCIMIENTO, DIA_VENCIMIENTO, DECIMAL_AJUSTE, TIPO_AJUSTE, "
              "BASE_ORIGINAL, BASE_CONVERSION, COD_CALC_PAR_D, COD_CALC_TIR_D, OPCION_PREPAGO, FECHA_PREPAGO, "
              "PRECIO_PREPAGO, TASA_FLOTANTE, TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO, PERIODO_GRACIA FROM "
              "KX_FIN_DESCRIPTOR WHERE SERIE = '0500126'");
      ejecuta(
          "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, "
          "Fecha_Emision, FECHA_VENCIMIENTO, TASA_ORIGINAL, CUPONES_CORTADOS, Emision_Implicita) VALUES ('BTP" +
          serie + "', 'TGR', 'BTP', '" + serie + "', '2025-01-15 00:00:00.000', '2030-01-15 00:00:00.000', 5, 0, 'N')");
      // The last two values change only at the final coupon: coupons 1 to 19 get 0 and 100, coupon
      // 20 gets 100 and 0. The 1.25 is a quarter of the yearly 5 used in the series' other rows.
      for (int c = 1; c <= kCupones; ++c)
        ejecuta(QStringLiteral("INSERT INTO KX_FIN_DESARR VALUES ('TGR', 'BTP', '%1', '2025-01-15 00:00:00.000', %2, "
                               "1.25, %3, %4)")
                    .arg(serie)
                    .arg(c)
                    .arg(c == kCupones ? 100 : 0)
                    .arg(c == kCupones ? 0 : 100));
    }
    // Inserts the header row of an operation. The folio also fills Folio_Preimpreso, which was
    // blanked on the demo's own operations, and that sets the generated ones apart as held.
    const auto operacion = [&](int folio) {
      ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, "
                             "Moneda_Operacion, Folio_Preimpreso) VALUES ('001', 'COMPRA', %1, 'CUI', "
                             "'2025-01-15 00:00:00.000', 'CLP', '%1')")
                  .arg(folio));
    };
    for (int i = 0; i < iSeries; ++i) {
      // Series holdings number from 100000 and deposits from 200000, so the folios stay distinct
      // while there are at most 100,000 series holdings.
      const int folio = 100000 + i;
      const QString serie = QStringLiteral("G%1").arg(i % kSeries, 3, 10, QChar('0'));
      operacion(folio);
      ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                             "Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, "
                             "Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Fecha_Emision, Fecha_Vencimiento) VALUES "
                             "('001', 'COMPRA', %1, 1, 'CUI', 'BTP%2', 1000000, 'S', 'TGR', 'BTP', '%2', 5, 'CLP', "
                             "'V', 6, '2025-01-15 00:00:00.000', '2030-01-15 00:00:00.000')")
                  .arg(folio)
                  .arg(serie));
    }
    // Maturities run from 30 to 329 days after kDia, that is 2025-04-30 to 2026-02-23, and repeat
    // every 300 deposits.
    for (int i = 0; i < iNo_Series; ++i) {
      const int folio = 200000 + i;
      operacion(folio);
      ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                             "Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, "
                             "Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Fecha_Emision, Fecha_Vencimiento, "
                             "Valor_Invertido_UM) VALUES ('001', 'COMPRA', %1, 1, 'CUI', 'BONO-A', 1000000, 'U', "
                             "'001', 'BONO', 'A', 5, 'CLP', 'V', 5.5, '2025-01-15 00:00:00.000', '%2', 1000000)")
                  .arg(folio)
                  .arg(kDia.Suma_Dias(30 + i % 300).Texto_Almacen()));
    }
    t.Confirmar();
  }
};

void BM_Proyeccion_Interfaz(benchmark::State& state) {
  const int iSeries = Cuenta("BENCH_INTERFAZ_SERIES", 5000);
  const int iNo_Series = Cuenta("BENCH_INTERFAZ_NO_SERIES", 1000);
  // Static, so the book is generated on the first call only, outside the timed loop; later calls
  // reuse it.
  static TEntorno* entorno = new TEntorno(iSeries, iNo_Series);
  TInterfaz_Reporte_Tesoreria interfaz;
  TParametros_Interfaz p;
  p.dFecha = kDia;
  p.sMoneda = QStringLiteral("CLP");
  p.bProyeccion = true;
  // 1,900 days from 2025-03-31 reach June 2030, past the last coupon of 2030-01-15, so all 20
  // coupons of each series fall inside the window.
  p.iDias = 1900;
  TInterfaz_Reporte_Tesoreria::TTiempos_Proyeccion suma;
  for (auto _ : state) {
    if (interfaz.Verifica(p) != TCampo_Interfaz::Ninguno) state.SkipWithError("chequeos");
    if (interfaz.Ejecuta(p) != TResultado_Interfaz::Exitoso) {
      state.SkipWithError(qPrintable(interfaz.Errores().value(0)));
      break;
    }
    const auto& t = interfaz.Tiempos;
    suma.iTotal += t.iTotal;
    suma.iPosiciones += t.iPosiciones;
    suma.iTablas += t.iTablas;
    suma.iValorizacion += t.iValorizacion;
    // Times are added up over the passes, but items and rows are overwritten: each pass projects
    // the same book, so the last count stands for one pass.
    suma.iItems = t.iItems;
    suma.iFilas = t.iFilas;
  }
  (void)entorno;
  // With no time recorded, as after a failed run, the divisor becomes 1 and the shares come out as
  // 0 instead of dividing by zero.
  const double total = suma.iTotal > 0 ? double(suma.iTotal) : 1.0;
  state.counters["items"] = suma.iItems;
  state.counters["filas"] = suma.iFilas;
  // kIsRate divides by the elapsed seconds, so the items of one pass are first multiplied by the
  // passes: 6,000 items in one 3-second pass give 2,000 per second.
  state.counters["items_s"] = benchmark::Counter(double(suma.iItems) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pct_posiciones"] = 100.0 * suma.iPosiciones / total;
  state.counters["pct_tablas"] = 100.0 * suma.iTablas / total;
  state.counters["pct_valorizacion"] = 100.0 * suma.iValorizacion / total;
}
// One fixed pass, in place of the library's own repetition until enough time has been measured.
BENCHMARK(BM_Proyeccion_Interfaz)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
