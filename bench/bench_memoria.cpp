// In-memory parameter tables against their database forms, on a generated database of
// realistic size: ten years of daily currency and index values, a few hundred
// valuation-method rules, holidays, implications, portfolios and equivalences.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "Entorno_Memoria.h"
#include "Transaccion.h"

namespace {

// The lookups below reduce their index by these same sizes where every key must exist: i %
// kCarteras, for instance, stays within C0 to C99. Changing a size here therefore changes both the
// data and the keys asked for.
constexpr int kMetodos = 300;
constexpr int kMonedas = 40;
constexpr int kDivisiones = 20;
constexpr int kImplicancias = 200;
constexpr int kCarteras = 100;

// Day 0 is 2016-01-01. Ten years with three leap days make 3653 days, so the last valid index is
// 3652, which is 2025-12-31.
TFecha Dia(int i) { return TFecha::Desde(2016, 1, 1).Suma_Dias(i); }
// Two digits, padded with zero: M(7) gives "M07".
QString M(int i) { return QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')); }

struct TEntorno : TEntorno_Memoria {
  std::unique_ptr<TdmComunInversiones> inversiones;

  TEntorno() : TEntorno_Memoria("memoria.db") {
    // The global pointer only borrows the module, which inversiones owns, so it is valid as long
    // as this object lives. Genera comes last because the base class must already have opened the
    // database it fills.
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    Genera();
  }

  // Binds values by position to :p0, :p1 and so on, so the statement must name its parameters that
  // way. The text is replaced only when it differs from the one the query already holds.
  static void Ejecuta(TQuery& q, const QString& sql, const QVariantList& valores) {
    if (q.SQL.Text() != sql) {
      q.SQL.Clear();
      q.SQL.Add(sql);
    }
    for (int i = 0; i < valores.size(); ++i) {
      q.ParamByName(QStringLiteral("p%1").arg(i)).Value(valores[i]);
    }
    q.ExecSQL();
  }

  void Genera() {
    // One transaction spans all 9,108 inserts, so the generated rows are committed once at the end
    // and not row by row.
    TTransaccion t;
    TQuery q;
    q.SQL.Add("INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')");
    q.ExecSQL();
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO KX_SYS_PERIODO VALUES ('MES', 'M', 'M', 'Mensual')");
    q.ExecSQL();
    // Each code from P0 to P19 is shared by two currencies: M05 and M25 both get P5. They all
    // carry 'DIA', 'D', the pair of the daily period inserted above.
    for (int m = 0; m < kMonedas; ++m) {
      Ejecuta(q, "INSERT INTO KX_SYS_MONEDAS VALUES (:p0, 'M', :p1, 'CLP', :p2, 'DIA', 'D')",
              {M(m), "Moneda " + M(m), QStringLiteral("P%1").arg(m % kDivisiones)});
      // Three rules per currency, starting in 2016, 2020 and 2024, make the rounding lookup choose
      // the latest start not after its date. M04 gets 4, 0 and 1 decimals with types T, R and T.
      // The first start is day 0, so every generated date has a rule.
      for (int a = 0; a < 3; ++a) {
        // The query is shared with Ejecuta, which left the currency insert in it, so the text has
        // to be set again on each pass.
        q.SQL.Clear();
        q.SQL.Add("INSERT INTO KX_SYS_MON_REDON VALUES (:Cod, :Desde, :Dec, :Tipo)");
        q.ParamByName("Cod").AsString(M(m));
        q.ParamByName("Desde").AsDateTime(TFecha::Desde(2016 + 4 * a, 1, 1));
        q.ParamByName("Dec").AsInteger((m + a) % 5);
        q.ParamByName("Tipo").AsString(a % 2 ? "R" : "T");
        q.ExecSQL();
      }
    }
    // Ten years of daily values of two units and monthly IPC.
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (:Fecha, :Cod, 'BC', 'CLP', :Valor, NULL)");
    for (int i = 0; i < 3653; ++i) {
      for (const char* cod : {"UF", "USD"}) {
        q.ParamByName("Fecha").AsDateTime(Dia(i));
        q.ParamByName("Cod").AsString(cod);
        // The second letter tells UF from USD. UF climbs 3.5 a day, from 26000 to 38782 on the
        // last day; USD runs from 700 to 999 and starts over every 300 days.
        q.ParamByName("Valor").AsFloat(cod[0] == 'U' && cod[1] == 'F' ? 26000 + i * 3.5 : 700 + (i % 300));
        q.ExecSQL();
      }
      // Only the first day of a month gets an IPC row, 120 in all, which is why the IPC lookup
      // asks for day 1. The code parameter left at "IPC" is set again by the next pass of the
      // loop.
      if (Dia(i).A_QDate().day() == 1) {
        q.ParamByName("Fecha").AsDateTime(Dia(i));
        q.ParamByName("Cod").AsString("IPC");
        q.ParamByName("Valor").AsFloat(100 + i / 30.0);
        q.ExecSQL();
      }
    }
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO KX_SYS_FERIADOS VALUES (:Div, :Ano, :Mes, :Dia, NULL)");
    for (int d = 0; d < kDivisiones; ++d)
      for (int k = 0; k < 15; ++k) {
        q.ParamByName("Div").AsString(QStringLiteral("P%1").arg(d));
        // Year 0 stands for a holiday that repeats every year, as the holiday statement in
        // Consulta accepts either 0 or the year asked for.
        q.ParamByName("Ano").AsInteger(k < 10 ? 0 : 2016 + k);
        q.ParamByName("Mes").AsInteger(1 + k % 12);
        // The remainder of 28 keeps the day between 1 and 28, valid in any month. Division 3 with
        // k = 2 gets 18 March.
        q.ParamByName("Dia").AsInteger(1 + (k * 7 + d) % 28);
        q.ExecSQL();
      }
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES (:T, :I)");
    // Quotient and remainder give each pair once: TR0 to TR49, each with IM0 to IM3. Row 7 is TR1
    // with IM3.
    for (int i = 0; i < kImplicancias; ++i) {
      q.ParamByName("T").AsString(QStringLiteral("TR%1").arg(i / 4));
      q.ParamByName("I").AsString(QStringLiteral("IM%1").arg(i % 4));
      q.ExecSQL();
    }
    q.SQL.Clear();
    q.SQL.Add(
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Cod_Ent_Cli, Moneda_Cartera) "
        "VALUES ('001', :C, :D, 'E', 'CLP')");
    for (int i = 0; i < kCarteras; ++i) {
      q.ParamByName("C").AsString(QStringLiteral("C%1").arg(i));
      q.ParamByName("D").AsString(QStringLiteral("Cartera %1").arg(i));
      q.ExecSQL();
    }
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO KX_SYS_EQUIVALEN VALUES ('XRT', 'MONEDA', :S, :Desde, NULL, :E)");
    // Each currency has three open-ended equivalences, starting in 2016, 2019 and 2022. As none
    // has an end date, the start date alone decides which applies. The suffix shows which one was
    // found: M07 becomes M070, M071 or M072.
    for (int m = 0; m < kMonedas; ++m)
      for (int a = 0; a < 3; ++a) {
        q.ParamByName("S").AsString(M(m));
        q.ParamByName("Desde").AsDateTime(TFecha::Desde(2016 + 3 * a, 1, 1));
        q.ParamByName("E").AsString(M(m) + QString::number(a));
        q.ExecSQL();
      }
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO KX_FIN_DEF_DESFLOT VALUES (:E, 'BONO', :S, NULL, :D, :H, 'TAB', 'T', '+', 1, 0, 0)");
    // 25 issuers by 20 series, each pair once, with one of four ranges: 1 to 10, 11 to 20, 21 to
    // 30 or 31 to 40. Row 27 is E2, S1 with the range 31 to 40.
    for (int i = 0; i < 500; ++i) {
      q.ParamByName("E").AsString(QStringLiteral("E%1").arg(i % 25));
      q.ParamByName("S").AsString(QStringLiteral("S%1").arg(i / 25));
      q.ParamByName("D").AsInteger(1 + (i % 4) * 10);
      q.ParamByName("H").AsInteger(10 + (i % 4) * 10);
      q.ExecSQL();
    }
    // Valuation rules: specific ones per issuer and instrument, then generic ones.
    q.SQL.Clear();
    q.SQL.Add(
        "INSERT INTO KX_FIN_MET_VALUAC VALUES (:P, NULL, NULL, 'CL', :E, :I, :S, :Mo, :Mon, :Desde, NULL, "
        ":Tipo, 'F', 100, 'UF', 'ORI', NULL, NULL)");
    // The remainders decide which key fields a rule leaves as a null string, so specific and
    // generic rules come interleaved. Rule 31 names E6, I7, S3 and CLP from 2023; rule 30 names
    // only the instrument I6, from 2022. The type MET plus the index is unique, so a result
    // identifies its rule.
    for (int i = 0; i < kMetodos; ++i) {
      q.ParamByName("P").AsString(i % 3 ? "VCTO" : "CARTERA");
      q.ParamByName("E").AsString(i % 5 ? QStringLiteral("E%1").arg(i % 25) : QString());
      q.ParamByName("I").AsString(QStringLiteral("I%1").arg(i % 12));
      q.ParamByName("S").AsString(i % 2 ? QStringLiteral("S%1").arg(i % 7) : QString());
      q.ParamByName("Mo").AsString(i % 4 ? QString() : QStringLiteral("INV"));
      q.ParamByName("Mon").AsString(i % 6 ? QStringLiteral("CLP") : QString());
      q.ParamByName("Desde").AsDateTime(TFecha::Desde(2016 + i % 8, 1, 1));
      q.ParamByName("Tipo").AsString(QStringLiteral("MET%1").arg(i));
      q.ExecSQL();
    }
    // Must stay after the last insert, since it closes the transaction opened at the top.
    t.Confirmar();
  }
};

// Built on the first call and shared by the benchmarks, so the database is generated once. Each
// benchmark calls it before its timed loop to keep the generation out of the measurement.
TEntorno& Entorno() {
  static TEntorno e;
  return e;
}

// Uses the same remainders as the rules in Genera, so for i below kMetodos the key fields that
// rule i fills agree with request i. The date may still rule it out: request 14 is dated
// 2016-01-15, while rule 14 starts in 2022.
TRegistro_Valoriza_In Pedido(int i) {
  TRegistro_Valoriza_In p;
  p.Proceso_Valuacion = i % 3 ? "VCTO" : "CARTERA";
  p.Pais_Titulo = "CL";
  p.sEmisor = QStringLiteral("E%1").arg(i % 25);
  p.sInstrumento = QStringLiteral("I%1").arg(i % 12);
  p.sSerie = QStringLiteral("S%1").arg(i % 7);
  p.Motivo_Operacion = i % 4 ? "" : "INV";
  p.sUnidadMonetaria = "CLP";
  p.dFechaCalculo = Dia(i % 3653);
  return p;
}

// Releases the tables so that a benchmark starts without what an earlier one loaded. Three of them
// are released by name in addition to the general call.
void Descarga() {
  Libera_Memoria();
  Reg_Equivalencia_2.Libera();
  Reg_Param_proceso.Libera();
  Reg_Formula_Tasas.Libera();
}

// Every table of this module, loaded from scratch.
void BM_Carga_Tablas(benchmark::State& state) {
  Entorno();
  // 2024-03-19, later than every start date generated for rounding rules, equivalences and
  // valuation methods.
  const TFecha d = Dia(3000);
  for (auto _ : state) {
    // Inside the loop, so that each iteration loads again; the time of the release is therefore
    // measured too.
    Descarga();
    Carga_Carteras_Mem();
    Carga_Item_Direccion_Identidad_Mem(d);
    Carga_Division_Geografica_Mem();
    Carga_Tran_Implic_Mem();
    Carga_Equivalencias_Mem(d);
    Carga_Param_Proceso_Mem("CALC_TIR");
    Carga_Feriados_Mem();
    Carga_Monedas_Periodo_Mem();
    Carga_Monedas_Pais_Mem();
    Carga_Redondeo_Monedas_Mem(d);
    Carga_Formula_Tasas_Mem(d);
    Carga_IPC_Mem(d);
    Carga_UF_Mem(d);
    Carga_Flujos_Flotantes_Mem();
    Carga_Metodo_Valuacion_Mem();
  }
  // 15 is the number of Carga_ calls in the loop and has to follow any change to that list.
  state.SetItemsProcessed(state.iterations() * 15);
  state.SetLabel("cargas");
}
BENCHMARK(BM_Carga_Tablas)->Unit(benchmark::kMillisecond);

// One mixed lookup: holidays, implications, rounding, periods, countries, methods,
// equivalences, portfolios, IPC.
template <bool memoria>
void Consulta(int i) {
  // The index alone determines the lookup and its keys, so both forms answer the same questions in
  // the same order. Only the branch chosen by memoria is compiled into each version.
  const TFecha d = Dia(i % 3653);
  const QString mon = M(i % kMonedas);
  switch (i % 9) {
    case 0:
      if constexpr (memoria) {
        benchmark::DoNotOptimize(Es_Feriado_Division_Mem(QStringLiteral("P%1").arg(i % kDivisiones), d));
      } else {
        // Static, so the text is set on the first call and later calls only bind and open. Being
        // created after Entorno() has run, it is also destroyed before the environment at exit.
        static TQuery q;
        if (q.SQL.Vacio())
          q.SQL.Add(
              "SELECT Codigo_Division FROM KX_SYS_FERIADOS WHERE Codigo_Division = :Codigo_Division "
              "AND (Ano_Feriado = 0 OR Ano_Feriado = :Ano) AND Mes_Feriado = :Mes AND Dia_Feriado = :Dia");
        const QDate f = d.A_QDate();
        q.ParamByName("Codigo_Division").AsString(QStringLiteral("P%1").arg(i % kDivisiones));
        q.ParamByName("Ano").AsInteger(f.year());
        q.ParamByName("Mes").AsInteger(f.month());
        q.ParamByName("Dia").AsInteger(f.day());
        q.Open();
        benchmark::DoNotOptimize(q.Eof());
        q.Close();
      }
      break;
    case 1:
      if constexpr (memoria) {
        // Asks for TR0 to TR59 while only TR0 to TR49 exist, so some lookups find nothing.
        benchmark::DoNotOptimize(
            transaccion_implica_Mem(QStringLiteral("TR%1").arg(i % 60), QStringLiteral("IM%1").arg(i % 4)));
      } else {
        static TQuery q;
        if (q.SQL.Vacio())
          q.SQL.Add("SELECT COUNT(*) AS N FROM KX_SYS_TRAN_IMPLIC WHERE Codigo_Transaccion = :T AND Implicancia = :I");
        q.ParamByName("T").AsString(QStringLiteral("TR%1").arg(i % 60));
        q.ParamByName("I").AsString(QStringLiteral("IM%1").arg(i % 4));
        q.Open();
        // COUNT returns one row even without a match, so the field can be read without testing
        // Eof.
        benchmark::DoNotOptimize(q.FieldByName("N").AsInteger());
        q.Close();
      }
      break;
    case 2:
      if constexpr (memoria) {
        benchmark::DoNotOptimize(Redondea_Moneda_Mem(mon, 1234.5678, d));
      } else {
        static TQuery q;
        if (q.SQL.Vacio())
          q.SQL.Add(
              "SELECT Decimal_Ajuste, Tipo_Ajuste_Mon FROM KX_SYS_MON_REDON WHERE Cod_Moneda = :C AND "
              "Fecha_Desde_Ajuste = (SELECT MAX(Fecha_Desde_Ajuste) FROM KX_SYS_MON_REDON WHERE Cod_Moneda = :C "
              "AND Fecha_Desde_Ajuste <= :F)");
        q.ParamByName("C").AsString(mon);
        q.ParamByName("F").AsDateTime(d);
        q.Open();
        // This side ends at fetching the rule; the amount itself is not rounded here.
        benchmark::DoNotOptimize(q.FieldByName("Decimal_Ajuste").AsInteger());
        q.Close();
      }
      break;
    case 3:
    // Two of the nine remainders lead here, so the period lookup has twice the weight of each
    // other one.
    case 4: {
      if constexpr (memoria) {
        QString a, b, c, e, g;
        Periodo_Moneda_Mem(mon, a, b, c, e, g);
        benchmark::DoNotOptimize(g);
      } else {
        static TQuery q;
        if (q.SQL.Vacio())
          q.SQL.Add(
              "SELECT M.Unidad_Conversion, M.Tipo_Moneda, P.Tipo_Unidad, P.Unidad, P.Tipo_Variacion "
              "FROM KX_SYS_MONEDAS M INNER JOIN KX_SYS_PERIODO P ON M.Tipo_Uni_Variacion = P.Tipo_Unidad "
              "AND M.Unidad_Medida_Mon = P.Unidad WHERE M.Cod_Moneda = :C");
        q.ParamByName("C").AsString(mon);
        q.Open();
        benchmark::DoNotOptimize(q.FieldByName("Tipo_Variacion").AsString());
        q.Close();
      }
      break;
    }
    case 5: {
      // Both forms take the same output arguments, so the declarations serve either branch.
      QString a, b, c, e, g, h;
      double p = 0;
      bool f = false;
      if constexpr (memoria)
        Busca_Metodo_Valuacion_Mem(Pedido(i), a, b, p, c, e, g, h, f);
      else
        Busca_Metodo_Valuacion(Pedido(i), a, b, p, c, e, g, h, f);
      benchmark::DoNotOptimize(f);
      break;
    }
    case 6: {
      if constexpr (memoria) {
        QString e;
        bool r = false;
        // Asked at the fixed day 3000 and not at d, in both forms. That day, 2024-03-19, falls
        // under the equivalence starting in 2022, so M07 gives M072.
        Busca_Equivalencia_Mem("XRT", "MONEDA", mon, Dia(3000), e, r);
        benchmark::DoNotOptimize(r);
      } else {
        // A local query, unlike the static ones above: its text is built again on every call, and
        // that cost is part of the measured lookup. The portfolio and IPC cases do the same.
        TQuery q;
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(
            "SELECT Codigo_Equiv FROM KX_SYS_EQUIVALEN E WHERE Codigo_Proceso = 'XRT' AND Codigo_Objeto = "
            "'MONEDA' AND Codigo_Sistema = :S AND Fecha_Desde = (SELECT MAX(Fecha_Desde) FROM KX_SYS_EQUIVALEN "
            "WHERE Codigo_Proceso = 'XRT' AND Codigo_Objeto = 'MONEDA' AND Codigo_Sistema = :S AND "
            "Fecha_Desde <= :F AND (Fecha_Hasta >= :F OR Fecha_Hasta IS NULL))");
        q.ParamByName("S").AsString(mon);
        q.ParamByName("F").AsDateTime(Dia(3000));
        q.Open();
        benchmark::DoNotOptimize(q.Eof());
        q.Close();
      }
      break;
    }
    case 7: {
      if constexpr (memoria) {
        QString des, ent, mc;
        bool f = false;
        Leer_Cartera_Mem(QStringLiteral("C%1").arg(i % kCarteras), des, ent, mc, f);
        benchmark::DoNotOptimize(f);
      } else {
        TQuery q;
        q.Close();
        q.SQL.Clear();
        q.SQL.Add("SELECT Descripcion, Cod_Ent_Cli, Moneda_Cartera FROM KX_FIN_CARTERAS WHERE Cod_Cartera = :C");
        q.ParamByName("C").AsString(QStringLiteral("C%1").arg(i % kCarteras));
        q.Open();
        benchmark::DoNotOptimize(q.Eof());
        q.Close();
      }
      break;
    }
    default: {
      if constexpr (memoria) {
        double v = 0;
        bool f = false;
        // Year 2016 to 2025 and day 1 keep the date on a month for which Genera inserted a value.
        Valor_IPC_Mem(v, f, TFecha::Desde(2016 + i % 10, 1 + i % 12, 1));
        benchmark::DoNotOptimize(v);
      } else {
        TQuery q;
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(
            "SELECT Valor_Moneda FROM KX_SYS_VAL_CAMBIO WHERE Cod_Moneda = 'IPC' AND Tipo_De_Paridad = 'BC' "
            "AND Fecha_Paridad = :F");
        q.ParamByName("F").AsDateTime(TFecha::Desde(2016 + i % 10, 1 + i % 12, 1));
        q.Open();
        benchmark::DoNotOptimize(q.Eof());
        q.Close();
      }
    }
  }
}

void BM_Consultas_Memoria(benchmark::State& state) {
  Entorno();
  const int n = static_cast<int>(state.range(0));
  Descarga();
  // Loads IPC up to the last generated day before timing starts. No other loader is called here,
  // so any loading done by the other lookups counts in the timed run.
  Carga_IPC_Mem(Dia(3652));
  for (auto _ : state)
    for (int i = 0; i < n; ++i) Consulta<true>(i);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetLabel("consultas en memoria");
}
// A single iteration of a million lookups. The database form runs only 20,000, so compare the two
// by items per second and not by time.
BENCHMARK(BM_Consultas_Memoria)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same mix answered by one statement (the method lookup: its cascade) per lookup.
void BM_Consultas_Base(benchmark::State& state) {
  Entorno();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state)
    for (int i = 0; i < n; ++i) Consulta<false>(i);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetLabel("consultas en base");
}
// The 20,000 indexes are the first ones of the in-memory run, and they pass over the ten years of
// dates more than five times.
BENCHMARK(BM_Consultas_Base)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
