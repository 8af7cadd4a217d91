// The payments book over the valuation engine: the positions of the generated valuation book
// (10,000 unless BENCH_LIBRO_MOTOR_POSICIONES says otherwise) written as purchases "C" of their
// series paid on their purchase dates, and the book computed over the two years after the
// calculation date with the development tables the engine loads. Rows per second and the share
// of holdings whose table could not be built (listed as errors). The floating series read the
// rate "TAB" fixed up to the calculation date, the clock of the run on that date.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "Calculo_Libro_Pagos.h"
#include "Cartera_Valorizacion.h"
#include "Consulta.h"
#include "DM_Carteras.h"
#include "DM_Global_Var.h"
#include "Dialogos_Prueba.h"
#include "Transaccion.h"

namespace {

int Posiciones() {
  const int n = qEnvironmentVariableIntValue("BENCH_LIBRO_MOTOR_POSICIONES");
  return n > 0 ? n : 10000;
}

void BM_Libro_Pagos_Motor(benchmark::State& state) {
  TEntorno_Valorizacion entorno(Posiciones(), 2000);
  TdmCarteras carteras;
  dmCarteras = &carteras;
  sempresa_usuario = QStringLiteral("001");
  const TCartera_Valorizacion& c = entorno.Cartera();
  // The run's clock on the calculation date, as the program sets it at start-up: the floating
  // rates fixed up to it are known, later ones projected from the last known value.
  dFecha_Hora_Log = c.Fecha_Calculo;
  {
    TTransaccion t;
    // The floating rate's daily values up to the calculation date, for the coupons fixed by then.
    TQuery tasa;
    tasa.SQL.Add(
        "INSERT OR IGNORE INTO KX_SYS_VAL_CAMBIO (Fecha_Paridad, Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, "
        "Valor_Moneda) VALUES (:Fecha, 'TAB', 'BC', 'CLP', :Valor)");
    const TFecha inicio = TFecha::Desde(2000, 1, 1);
    for (TFecha f = inicio; f <= c.Fecha_Calculo; f = f.Suma_Dias(1)) {
      tasa.ParamByName("Fecha").AsDateTime(f);
      tasa.ParamByName("Valor").AsFloat(std::round((4 + std::sin((f.Dias() - inicio.Dias()) / 400)) * 100) / 100);
      tasa.ExecSQL();
    }
    TQuery omd, det;
    omd.SQL.Add(
        "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, "
        "Moneda_Operacion, Folio_Preimpreso, Fecha_De_Pago) VALUES ('001', 'C', :Folio, 'CUI', :Fecha, 'BCH', 'CLP', "
        ":Texto, :Fecha)");
    det.SQL.Add(
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Valor_Nominal, Emisor, Instrumento, Serie, Moneda_Instrum, Tipo_Nominales, Tipo_Instrum, Tasa_Mercado) "
        "VALUES ('001', 'C', :Folio, 1, 'CUI', :Nemotecnico, :Nominal, :Emisor, :Instrumento, :Serie, :Unidad, 'N', "
        "'S', :Tasa)");
    int folio = 900000;
    for (const TPosicion_Cartera& p : c.Posiciones) {
      const TSerie_Cartera& s = c.Series[static_cast<size_t>(p.Serie)];
      if (s.Tipo_Instrumento != QLatin1String("S")) continue;
      ++folio;
      omd.ParamByName("Folio").AsFloat(folio);
      omd.ParamByName("Texto").AsString(QString::number(folio));
      omd.ParamByName("Fecha").AsDateTime(p.Compra);
      omd.ExecSQL();
      det.ParamByName("Folio").AsFloat(folio);
      det.ParamByName("Nemotecnico").AsString(s.Nemotecnico);
      det.ParamByName("Nominal").AsFloat(p.Nominales);
      det.ParamByName("Emisor").AsString(s.Emisor);
      det.ParamByName("Instrumento").AsString(s.Instrumento);
      det.ParamByName("Serie").AsString(s.Serie);
      det.ParamByName("Unidad").AsString(s.Unidad);
      det.ParamByName("Tasa").AsFloat(p.Tasa_Mercado);
      det.ExecSQL();
    }
    t.Confirmar();
  }
  for (auto _ : state) {
    state.PauseTiming();
    TQuery borra;
    borra.SQL.Add("DELETE FROM KX_TES_PAGOS");
    borra.ExecSQL();
    TParametros_Libro p;
    p.dFecha_Inicial = c.Fecha_Calculo;
    p.dFecha_Final = c.Fecha_Calculo.Suma_Dias(730);
    p.sCartera = QStringLiteral("CUI");
    p.bVencimientos = true;
    TCalculo_Libro_Pagos calculo(p);
    TDialogosPrueba dialogos;
    state.ResumeTiming();
    calculo.Calcula_Pagos();
    state.PauseTiming();
    state.counters["tenencias"] = calculo.Filas_Leidas();
    state.counters["filas"] = calculo.Filas_Escritas();
    state.counters["filas_por_s"] = benchmark::Counter(calculo.Filas_Escritas(), benchmark::Counter::kIsRate);
    state.counters["errores"] = static_cast<double>(calculo.Errores().size());
    if (!calculo.Errores().empty())
      std::printf("primer error: %s\n", qPrintable(calculo.Errores().front().Modulo_Error));
    state.ResumeTiming();
  }
  dmCarteras = nullptr;
}

}  // namespace

BENCHMARK(BM_Libro_Pagos_Motor)->Iterations(1)->Unit(benchmark::kMillisecond);
