// Floating-coupon rates for a book of 1000 floating-rate holdings of 20 quarterly coupons each,
// under each projection method: the coupons whose rate date has passed read their value (four
// years of daily values), the later ones are estimated. Reported as coupons per second.
#include <benchmark/benchmark.h>

#include <memory>

#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "Entorno_Memoria.h"
#include "Futuros_Implicitos.h"
#include "Tabla_Mem_Desarr.h"
#include "Tasas_Flotantes.h"
#include "Transaccion.h"

namespace {

constexpr int kTenencias = 1000;
constexpr int kCupones = 20;

// Day 0 is 1 January 2021; the daily values and the issue dates are both counted from it.
TFecha Dia(int i) { return TFecha::Desde(2021, 1, 1).Suma_Dias(i); }
const TFecha kCalculo = TFecha::Desde(2025, 6, 13);

// The unique_ptr members own the modules, while the globals hold plain pointers to them, so the
// globals are valid only as long as this object lives.
struct TEntorno : TEntorno_Memoria {
  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TDM_Leer_Valor_Cambio> valor_cambio;
  std::vector<TArray_Mem_Desarr> tablas;

  TEntorno() : TEntorno_Memoria("tasas_flotantes.db") {
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    valor_cambio = std::make_unique<TDM_Leer_Valor_Cambio>();
    DM_Leer_Valor_Cambio = valor_cambio.get();
    {
      // All the inserts share one transaction, confirmed at the end of the block. The block also
      // closes the query and the transaction before the load that follows it.
      TTransaccion t;
      TQuery q;
      for (const char* sql : {
               "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
               "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB', 'T', 'Tasa TAB', 'TAB', 'CL', 'DIA', 'D')",
               "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB180', 'T', 'Tasa 180', 'TAB180', 'CL', 'DIA', 'D')",
               "INSERT INTO KX_SYS_MONEDAS VALUES ('TPAR', 'T', 'Tasa par', 'TPAR', 'CL', 'DIA', 'D')",
               "INSERT INTO KX_SYS_MONEDAS VALUES ('CURVA', 'T', 'Curva', 'CURVA', 'CL', 'DIA', 'D')",
               "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB', 360, 'S', 0, 90, 0, 'EXACTOS')",
               "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB180', 360, 'S', 0, 180, 0, 'EXACTOS')",
               "INSERT INTO KX_FIN_TASA_BASE VALUES ('TPAR', 365, 'S', 0, 90, 0, 'EXACTOS')",
               "INSERT INTO KX_FIN_TASA_BASE VALUES ('CURVA', 360, 'C', 0, 1, 0, 'EXACTOS')",
               "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TAB', 'N', 3, 'V', 100, 'TAB180')",
               "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TAB180', 'N', 6, 'V', 100, NULL)",
               "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TPAR', 'N', 3, 'V', 100, NULL)",
               "INSERT INTO KX_FIN_TASA_CONVER VALUES ('CURVA', 'N', 3, 'V', 100, NULL)",
               "INSERT INTO KX_SYS_TRATAM VALUES ('INI', 0, 'DIA', 'N', 'D', 'FECINIPER', 'CL', 0, 'N', NULL)",
           }) {
        // The same query object runs every statement, so the previous text must be cleared or the
        // new one would be appended to it.
        q.SQL.Clear();
        q.SQL.Add(QString::fromLatin1(sql));
        q.ExecSQL();
      }
      q.SQL.Clear();
      // The text is set once and only the parameters change per row. Cod appears twice in it and
      // is set by a single assignment.
      q.SQL.Add("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (:Fecha, :Cod, 'BC', :Cod, :Valor, NULL)");
      // The calculation date is included: it is Dia(1624), so 1625 rows are written.
      for (int i = 0; Dia(i) <= kCalculo; ++i) {
        q.ParamByName("Fecha").AsDateTime(Dia(i));
        q.ParamByName("Cod").AsString("TAB");
        // The value climbs from 4 by 0.001 a day up to 4.899 and returns to 4 at day 900, so
        // neighbouring dates give different rates.
        q.ParamByName("Valor").AsFloat(4 + 0.001 * (i % 900));
        q.ExecSQL();
      }
      // TAB180 gets a single value, on the calculation date, reusing the statement of the daily
      // loop.
      q.ParamByName("Fecha").AsDateTime(kCalculo);
      q.ParamByName("Cod").AsString("TAB180");
      q.ParamByName("Valor").AsFloat(5.5);
      q.ExecSQL();
      q.SQL.Clear();
      q.SQL.Add("INSERT INTO KX_FIN_VALOR_TRAMO (Codigo, Fecha, Origen, Dias_Desde, Dias_Hasta, Valor)");
      q.SQL.Add(" VALUES ('CURVA', :Fecha, 'BC', :Desde, :Hasta, :Valor)");
      // Writes 21 adjoining bands of 100 days: k = 0 covers days 0 to 99 at 5, and k = 20 covers
      // days 2000 to 2099 at 7.
      for (int k = 0; k <= 20; ++k) {
        q.ParamByName("Fecha").AsDateTime(kCalculo);
        q.ParamByName("Desde").AsFloat(k * 100);
        q.ParamByName("Hasta").AsFloat(k * 100 + 99);
        q.ParamByName("Valor").AsFloat(5 + 0.1 * k);
        q.ExecSQL();
      }
      t.Confirmar();
    }
    dFecha_Hora_Log = TFecha::Desde(2025, 12, 31);
    Carga_Memoria_Calculo_Vencimientos(kCalculo);
    // Holdings issued on successive days: about half of their coupons have fixed.
    tablas.resize(kTenencias);
    // Start dates repeat every 730 holdings, so holding 730 starts on the same day as holding 0.
    for (int i = 0; i < kTenencias; ++i) {
      TArray_Mem_Desarr& a = tablas[static_cast<size_t>(i)];
      // One extra row lets the index equal the coupon number; row 0 carries no coupon.
      a.resize(kCupones + 1);
      TFecha anterior = Dia(i % 730);
      for (int k = 1; k <= kCupones; ++k) {
        a[k].Nro_Cupon = k;
        a[k].Tipo_Tasa = "TAB";
        a[k].Operacion = "+";
        a[k].Factor = 0.5;
        a[k].Fecha_Vcto_Anterior = anterior;
        // The assignment also moves anterior forward, so each coupon starts where the last one
        // ended. For holding 0, coupon 1 runs from 1 January to 2 April 2021 and coupon 2 starts
        // that day.
        a[k].Fecha_Vcto = anterior = anterior.Suma_Dias(91);
      }
    }
  }
};

// Built on the first call and shared by every method, so the database is filled once. Callers ask
// for it before their benchmark loop, which keeps the setup out of the times.
TEntorno& Entorno() {
  static TEntorno e;
  return e;
}

// The engine's loop over the coupons of every holding.
void Tasas_Cartera(benchmark::State& state, const char* metodo) {
  TEntorno& e = Entorno();
  const QString m = QString::fromLatin1(metodo);
  const QString T = Nombre_Tabla_Futuros_Implicitos();
  TReg_descriptor des;
  des.TASA_VALOR_PAR = "TPAR";
  des.TIPO_AJUSTE = "R";
  des.DECIMAL_AJUSTE = 4;
  des.NRO_CUPONES = kCupones;
  // This global is set to the same count as the descriptor's NRO_CUPONES before any rate is asked
  // for.
  iUltimo_Cupon = kCupones;
  int64_t cupones = 0;
  for (auto _ : state) {
    for (const TArray_Mem_Desarr& original : e.tablas) {
      // The loop writes rates into the table, so it works on a copy. Writing to the shared one
      // would hand already filled rows to the next iteration and the next method. The copy is part
      // of the measured time.
      TArray_Mem_Desarr a = original;
      TReg_Fechas d;
      d.Fecha_Calculo = kCalculo;
      d.Fecha_Emision = a[1].Fecha_Vcto_Anterior;
      // Coupons go in ascending order because each result is stored in the table that the next
      // call receives. d lasts for the whole holding, while f is new for each coupon.
      for (int r = 1; r <= kCupones; ++r) {
        TRegistro_TasFlot f;
        f.Nro_Cupon = r;
        f.Codigo_Tasa = a[r].Tipo_Tasa;
        f.Tratamiento = "INI";
        f.Operacion = a[r].Operacion;
        f.Factor = a[r].Factor;
        d.Fecha_Inicio_Periodo = a[r].Fecha_Vcto_Anterior;
        d.Fecha_Fin_Periodo = a[r].Fecha_Vcto;
        bool todos = false, ok = false;
        double tasa = 0;
        QString titulo, mensaje;
        Obtener_Valor_Tasa_Flujo(f, des, d, m, T, 365, "S", a, todos, tasa, titulo, mensaje, ok);
        if (!ok) {
          // Any failure ends the benchmark with the engine's message, before a rate of coupons per
          // second is reported.
          state.SkipWithError(mensaje.toStdString().c_str());
          return;
        }
        if (todos) break;
        a[r].Valor_Tasa = tasa;
        a[r].Tasa_Flujo = f.Tasa_Flujo;
        // Besides tasa, the results are read back from the records passed in: the rate date from
        // d, the flow rate and the real or estimated mark from f.
        a[r].Fecha_Tasa = d.Fecha_Valor_Tasa;
        a[r].Real_Estimado = f.Real_Estimada;
      }
      cupones += kCupones;
      benchmark::DoNotOptimize(a[kCupones].Valor_Tasa);
    }
  }
  state.SetItemsProcessed(cupones);
  // kIsRate makes the library divide the total by the time; each full iteration adds 1000 x 20 =
  // 20,000 coupons.
  state.counters["cupones/s"] = benchmark::Counter(static_cast<double>(cupones), benchmark::Counter::kIsRate);
}

}  // namespace

// The second argument only names the case in the report; the text after it is the method passed to
// the function.
BENCHMARK_CAPTURE(Tasas_Cartera, PROYSIMPLE, "PROYSIMPLE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tasas_Cartera, ULTIMOVCTO, "ULTIMOVCTO")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tasas_Cartera, CURVA_FIJA, "CURVA_FIJA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tasas_Cartera, CURVAS, "CURVAS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tasas_Cartera, FUTUROIMP, "FUTUROIMP")->Unit(benchmark::kMillisecond);
