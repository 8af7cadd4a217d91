// One million conversions between CLP, USD and UF on dates spread over ten years of daily
// values, answered from the database on every call and from the run cache of memory mode.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "Entorno_Memoria.h"
#include "Transaccion.h"

namespace {

constexpr int kDias = 3653;  // ten years of daily values
constexpr int kConversiones = 1000000;

TFecha Dia(int i) { return TFecha::Desde(2016, 1, 1).Suma_Dias(i); }

struct TEntorno : TEntorno_Memoria {
  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TDM_Leer_Valor_Cambio> valor_cambio;

  TEntorno() : TEntorno_Memoria("conversion.db") {
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    valor_cambio = std::make_unique<TDM_Leer_Valor_Cambio>();
    DM_Leer_Valor_Cambio = valor_cambio.get();
    TTransaccion t;
    TQuery q;
    for (const char* sql : {"INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
                            "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
                            "INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', 'US', 'DIA', 'D')",
                            "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'UF', 'CLP', 'CL', 'DIA', 'D')"}) {
      q.SQL.Clear();
      q.SQL.Add(QString::fromLatin1(sql));
      q.ExecSQL();
    }
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (:Fecha, :Cod, 'BC', 'CLP', :Valor, NULL)");
    for (int i = 0; i < kDias; ++i) {
      q.ParamByName("Fecha").AsDateTime(Dia(i));
      q.ParamByName("Cod").AsString("UF");
      q.ParamByName("Valor").AsFloat(26000 + 4.5 * i);
      q.ExecSQL();
      q.ParamByName("Cod").AsString("USD");
      q.ParamByName("Valor").AsFloat(650 + 0.1 * (i % 3000));
      q.ExecSQL();
    }
    t.Confirmar();
  }
};

TEntorno& Entorno() {
  static TEntorno e;
  return e;
}

// The pairs in turn; CLP to USD reads the inverse of the stored pair.
constexpr std::array<std::array<const char*, 2>, 6> kPares{
    {{"CLP", "USD"}, {"USD", "CLP"}, {"UF", "CLP"}, {"CLP", "UF"}, {"USD", "UF"}, {"UF", "USD"}}};

void Convierte(benchmark::State& state, bool memoria, int por_iteracion) {
  Entorno();
  Libera_Memoria();
  sValoriza_Memoria = memoria ? QStringLiteral("SI") : QStringLiteral("NO");
  double suma = 0;
  int n = 0;
  for (auto _ : state) {
    for (int i = 0; i < por_iteracion; ++i, ++n) {
      const auto& par = kPares[static_cast<size_t>(n % 6)];
      double r = 0;
      QString titulo, mensaje;
      // The step through the days in 64 bits: n * 7919 passes the range of int long before the
      // millionth conversion, and a signed overflow lets the optimiser drop the loop's end.
      const int dia = static_cast<int>(static_cast<long long>(n) * 7919 % kDias);
      if (!conversion_unidad_mon(par[0], par[1], "BC", Dia(dia), 1000 + n % 97, r, titulo, mensaje))
        state.SkipWithError("conversión fallida");
      suma += r;
    }
  }
  benchmark::DoNotOptimize(suma);
  state.SetItemsProcessed(state.iterations() * por_iteracion);
  state.counters["conversiones_por_segundo"] =
      benchmark::Counter(static_cast<double>(state.iterations() * por_iteracion), benchmark::Counter::kIsRate);
  sValoriza_Memoria = QStringLiteral("NO");
  Libera_Memoria();
}

// The database form: every conversion reads its exchange values.
void BM_Conversion_Base_Datos(benchmark::State& state) { Convierte(state, false, kConversiones / 100); }
BENCHMARK(BM_Conversion_Base_Datos)->Iterations(100)->Unit(benchmark::kMillisecond);

// Memory mode: the first reads fill the run cache, the rest answer from it.
void BM_Conversion_Memoria(benchmark::State& state) { Convierte(state, true, kConversiones); }
BENCHMARK(BM_Conversion_Memoria)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
