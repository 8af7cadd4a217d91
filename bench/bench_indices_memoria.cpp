// Lookups by key of the in-memory tables (implications, currencies, holidays, valuation methods,
// descriptors, exchange-variation exceptions by coupon and at the operation date), at 100,
// 1,000, 10,000 and 100,000 rows, beside a std::unordered_map holding the same rows and
// answering the same question. Each benchmark times its lookups through the module's routine
// and then the same lookups through the map in alternate passes, each pair of passes a round, and
// prints both times per lookup and their ratio ("razon" = routine / map, from each one's fastest
// pass, and the median of the rounds): the time per lookup stays flat as the table grows and
// within twice the map's (the goal, one line per routine and size, at the end).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DM_FuncionesMemory.h"
#include "Descriptores.h"
#include "Entorno_Memoria.h"
#include "Reportero_Tasas.h"
#include "Transaccion.h"

namespace {

constexpr int kTamanos[] = {100, 1000, 10000, 100000};
constexpr int kClaves = 4096;  // keys asked in turn, one in ten absent

QString Codigo(const char* prefijo, int i) { return QString::fromLatin1(prefijo) + QString::number(i); }

struct THash_Tupla {
  template <typename... T>
  size_t operator()(const std::tuple<T...>& t) const {
    return std::apply(
        [](const auto&... p) {
          size_t h = 0;
          ((h ^= std::hash<std::decay_t<decltype(p)>>{}(p) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)), ...);
          return h;
        },
        t);
  }
};

// The database of one size: every table of the benchmarks holds n rows.
struct TEntorno : TEntorno_Memoria {
  int filas = 0;

  TEntorno() : TEntorno_Memoria("indices.db") {}

  static void Ejecuta(const QString& sql) {
    TQuery q;
    q.SQL.Add(sql);
    q.ExecSQL();
  }

  // Implications: four per transaction. Currencies: one period. Holidays: a hundred per
  // division, one in three of every year. Methods, descriptors (with their instrument codes)
  // and exchange-variation exceptions (coupons 1 to 20, all of them "at the operation date"):
  // one per issuer, instrument and series.
  void Genera(int n) {
    if (filas == n) return;
    filas = n;
    TTransaccion t;
    for (const char* tabla :
         {"KX_SYS_TRAN_IMPLIC", "KX_SYS_MONEDAS", "KX_SYS_PERIODO", "KX_SYS_FERIADOS", "KX_FIN_MET_VALUAC",
          "KX_FIN_DESCRIPTOR", "KX_FIN_NEM_RFIJA", "KX_FIN_EXCP_VARCAM", "KX_SYS_TRATAM", "KX_FIN_TASA_BASE_VARIABLE"})
      Ejecuta(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla));
    Ejecuta("INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')");
    Ejecuta("INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Referencia) VALUES ('OPER', 'FECOPERAC')");
    Ejecuta(
        "INSERT INTO KX_FIN_TASA_BASE_VARIABLE (COD_TASA_BASE, FECHA_DESDE, TASA_DEPENDE_PERIODOS) VALUES ('TAB', "
        "'2000-01-01 00:00:00.000', 'N')");
    TQuery implic, moneda, feriado, metodo, descriptor, nemotecnico, excepcion;
    descriptor.SQL.Add(
        "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_VALOR_PAR, "
        "NRO_CUPONES, PERIODO_PAGO, TASA_FLOTANTE) VALUES (:E, :I, :S, '2020-01-01 00:00:00.000', 'TAB', 20, 6, 'N')");
    nemotecnico.SQL.Add(
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, "
        "Fecha_Vencimiento) VALUES (:N, :E, :I, :S, '2035-01-01 00:00:00.000')");
    excepcion.SQL.Add(
        "INSERT INTO KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie, Cupon_Desde, Cupon_Hasta, "
        "Fecha_Desde, COD_MONEDA_IND, Ptje_Aplica_Reajuste, COD_TRATAM_INICIO) VALUES (:E, :I, :S, 1, 20, "
        "'2020-01-01 00:00:00.000', 'UF', 100, 'OPER')");
    implic.SQL.Add("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES (:T, :I)");
    moneda.SQL.Add("INSERT INTO KX_SYS_MONEDAS VALUES (:M, 'M', :D, 'CLP', 'CL', 'DIA', 'D')");
    feriado.SQL.Add("INSERT INTO KX_SYS_FERIADOS VALUES (:Div, :Ano, :Mes, :Dia, NULL)");
    metodo.SQL.Add(
        "INSERT INTO KX_FIN_MET_VALUAC (Proceso, Emisor, Instrumento, Serie, Moneda_Instrum, Fecha_Desde, "
        "Tipo_Valuac, Formula_Pte, Base_Precio) VALUES ('VCTO', :E, :I, :S, 'CLP', :F, :T, 'TIR', 100)");
    for (int i = 0; i < n; ++i) {
      implic.ParamByName("T").AsString(Codigo("TR", i / 4));
      implic.ParamByName("I").AsString(Codigo("IM", i % 4));
      implic.ExecSQL();
      moneda.ParamByName("M").AsString(Codigo("M", i));
      moneda.ParamByName("D").AsString(Codigo("Moneda ", i));
      moneda.ExecSQL();
      const int k = i % 100;
      feriado.ParamByName("Div").AsString(Codigo("D", i / 100));
      feriado.ParamByName("Ano").AsInteger(k % 3 == 0 ? 0 : 2025);
      feriado.ParamByName("Mes").AsInteger(1 + k % 12);
      feriado.ParamByName("Dia").AsInteger(1 + (k / 12) * 3);
      feriado.ExecSQL();
      metodo.ParamByName("E").AsString(Codigo("E", i / 100));
      metodo.ParamByName("I").AsString(Codigo("I", i / 10 % 10));
      metodo.ParamByName("S").AsString(Codigo("S", i % 10));
      metodo.ParamByName("F").AsDateTime(TFecha::Desde(2020, 1, 1));
      metodo.ParamByName("T").AsString(Codigo("MET", i));
      metodo.ExecSQL();
      for (TQuery* q : {&descriptor, &nemotecnico, &excepcion}) {
        q->ParamByName("E").AsString(Codigo("E", i / 100));
        q->ParamByName("I").AsString(Codigo("I", i / 10 % 10));
        q->ParamByName("S").AsString(Codigo("S", i % 10));
      }
      nemotecnico.ParamByName("N").AsString(Codigo("N", i));
      for (TQuery* q : {&descriptor, &nemotecnico, &excepcion}) q->ExecSQL();
    }
    t.Confirmar();
    Libera_Memoria();
  }
};

TEntorno& Entorno() {
  static TEntorno e;
  return e;
}

// Row numbers asked in turn: nine in ten present, one in ten past the table.
std::vector<int> Filas_Pedidas(int n) {
  std::mt19937 azar(20261215);
  std::uniform_int_distribution<int> fila(0, n - 1);
  std::vector<int> v(kClaves);
  for (int i = 0; i < kClaves; ++i) v[i] = i % 10 == 9 ? n + i : fila(azar);
  return v;
}

// The times of one pass of fn over the keys.
template <typename Fn>
TTiempo_Ronda Pasada(int claves, Fn& fn) {
  const TCronometro reloj;
  for (int i = 0; i < claves; ++i) fn(i);
  return reloj.Toma();
}

// The rounds of each routine and size (the routine's pass and the map's of each pair), of the
// last run of its benchmark, printed as its goal when the program ends.
struct TComparacion {
  std::vector<TTiempo_Ronda> rutina, mapa;
  int claves = 1;
};
std::map<std::pair<std::string, int>, TComparacion> g_comparaciones;

void Informa(const TReportero_Tasas&) {
  for (const auto& [clave, c] : g_comparaciones)
    Informa_Objetivo(
        {Texto("memoria, %s con %d filas, contra std::unordered_map", clave.first.c_str(), clave.second), 2.0},
        Texto("rutina %.1f ns, mapa %.1f ns por consulta (medianas)", Mediana_Real(c.rutina) * 1e9 / c.claves,
              Mediana_Real(c.mapa) * 1e9 / c.claves),
        Razones(c.rutina, c.mapa));
}
const TAl_Terminar g_informe(Informa);

// Runs the routine in the benchmark's loop, then times routine and map in alternate passes (at
// least kPasadas each and a fifth of a second), each pair a round: the median of the rounds'
// ratios is the goal's figure, and each one's fastest pass gives the ratio shown beside it.
constexpr int kPasadas = 15;
template <typename Rutina, typename Mapa>
void Compara(benchmark::State& state, const char* nombre, int claves, Rutina&& rutina, Mapa&& mapa) {
  int i = 0;
  for (auto _ : state) {
    rutina(i);
    if (++i == claves) i = 0;
  }
  TComparacion& c = g_comparaciones[{nombre, static_cast<int>(state.range(0))}];
  c = {{}, {}, claves};
  double ns_rutina = std::numeric_limits<double>::infinity(), ns_mapa = ns_rutina;
  const TCronometro inicio;
  for (int p = 0; p < kPasadas || inicio.Toma().real < 0.2; ++p) {
    TTiempo_Ronda r, m;
    if (p % 2 == 0) {
      r = Pasada(claves, rutina);
      m = Pasada(claves, mapa);
    } else {
      m = Pasada(claves, mapa);
      r = Pasada(claves, rutina);
    }
    ns_rutina = std::min(ns_rutina, r.real * 1e9 / claves);
    ns_mapa = std::min(ns_mapa, m.real * 1e9 / claves);
    c.rutina.push_back(r);
    c.mapa.push_back(m);
  }
  std::vector<double> razones;
  for (const TCifra_Ronda& x : Razones(c.rutina, c.mapa)) razones.push_back(x.real);
  const double mediana = Mediana(razones);
  state.counters["ns_rutina"] = ns_rutina;
  state.counters["ns_mapa"] = ns_mapa;
  state.counters["razon"] = ns_rutina / ns_mapa;
  state.counters["razon_mediana"] = mediana;
  state.SetLabel("razon rutina/unordered_map " + std::to_string(ns_rutina / ns_mapa).substr(0, 4) + " (mediana " +
                 std::to_string(mediana).substr(0, 4) + ")");
}

void BM_Transaccion_Implica_Mem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Entorno().Genera(n);
  std::vector<std::pair<QString, QString>> claves;
  std::unordered_map<std::tuple<QString, QString>, bool, THash_Tupla> mapa;
  for (int f = 0; f < n; ++f) mapa.emplace(std::tuple(Codigo("TR", f / 4), Codigo("IM", f % 4)), true);
  for (int f : Filas_Pedidas(n)) claves.emplace_back(Codigo("TR", f / 4), Codigo("IM", f % 4));
  transaccion_implica_Mem(claves[0].first, claves[0].second);  // loads the table
  bool hay = false;
  Compara(
      state, "Transaccion_Implica_Mem", kClaves,
      [&](int i) {
        hay = transaccion_implica_Mem(claves[i].first, claves[i].second);
        benchmark::DoNotOptimize(hay);
      },
      [&](int i) {
        hay = mapa.find(std::tuple(claves[i].first, claves[i].second)) != mapa.end();
        benchmark::DoNotOptimize(hay);
      });
}

void BM_Periodo_Moneda_Mem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Entorno().Genera(n);
  struct TPeriodo {
    QString conversion, tipo, tipo_unidad, unidad, variacion;
  };
  std::unordered_map<QString, TPeriodo> mapa;
  for (int f = 0; f < n; ++f) mapa.emplace(Codigo("M", f), TPeriodo{"CLP", "M", "DIA", "D", "D"});
  std::vector<QString> claves;
  for (int f : Filas_Pedidas(n)) claves.push_back(Codigo("M", f));
  QString a, b, c, d, e;
  Periodo_Moneda_Mem(claves[0], a, b, c, d, e);  // loads the table
  Compara(
      state, "Periodo_Moneda_Mem", kClaves,
      [&](int i) {
        Periodo_Moneda_Mem(claves[i], a, b, c, d, e);
        benchmark::DoNotOptimize(a);
      },
      [&](int i) {
        const auto it = mapa.find(claves[i]);
        if (it != mapa.end()) {
          a = it->second.conversion;
          b = it->second.tipo;
          c = it->second.tipo_unidad;
          d = it->second.unidad;
          e = it->second.variacion;
        }
        benchmark::DoNotOptimize(a);
      });
}

void BM_Es_Feriado_Division_Mem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Entorno().Genera(n);
  std::unordered_set<std::tuple<QString, int, int, int>, THash_Tupla> mapa;
  for (int f = 0; f < n; ++f) {
    const int k = f % 100;
    mapa.emplace(Codigo("D", f / 100), k % 3 == 0 ? 0 : 2025, 1 + k % 12, 1 + (k / 12) * 3);
  }
  struct TPedido {
    QString division;
    TFecha fecha;
    int ano, mes, dia;
  };
  std::vector<TPedido> claves;
  for (int f : Filas_Pedidas(n)) {
    const int k = f % 100;
    const QDate d(2025, 1 + k % 12, 1 + (k / 12) * 3 + (f % 7 == 0 ? 1 : 0));
    claves.push_back({Codigo("D", f / 100), TFecha::Desde(d), d.year(), d.month(), d.day()});
  }
  Es_Feriado_Division_Mem(claves[0].division, claves[0].fecha);  // loads the table
  bool hay = false;
  Compara(
      state, "Es_Feriado_Division_Mem", kClaves,
      [&](int i) {
        hay = Es_Feriado_Division_Mem(claves[i].division, claves[i].fecha);
        benchmark::DoNotOptimize(hay);
      },
      [&](int i) {
        // The same question: the date split into its parts, the year or every year.
        const QDate d = claves[i].fecha.A_QDate();
        hay = mapa.count(std::tuple(claves[i].division, d.year(), d.month(), d.day())) > 0 ||
              mapa.count(std::tuple(claves[i].division, 0, d.month(), d.day())) > 0;
        benchmark::DoNotOptimize(hay);
      });
}

void BM_Busca_Metodo_Valuacion_Mem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Entorno().Genera(n);
  // The map holds each rule by its whole key, as the cascade asks for it: the request's
  // process, empty filters, currency, series, instrument, issuer and reason.
  using TClave = std::tuple<QString, QString, QString, QString, QString, QString, QString, QString, QString>;
  struct TMetodo {
    QString tipo, formula, mon_ind, origen, tasa_base, codigo_formula;
    double base = 0;
  };
  std::unordered_map<TClave, TMetodo, THash_Tupla> mapa;
  for (int f = 0; f < n; ++f)
    mapa.emplace(
        TClave("VCTO", "", "", "", "CLP", Codigo("S", f % 10), Codigo("I", f / 10 % 10), Codigo("E", f / 100), ""),
        TMetodo{Codigo("MET", f), "TIR", "", "", "", "", 100});
  std::vector<TRegistro_Valoriza_In> claves;
  for (int f : Filas_Pedidas(n)) {
    TRegistro_Valoriza_In p;
    p.Proceso_Valuacion = "VCTO";
    p.Cartera = "C1";
    p.Transaccion = "COMPRA";
    p.Pais_Titulo = "CL";
    p.sEmisor = Codigo("E", f / 100);
    p.sInstrumento = Codigo("I", f / 10 % 10);
    p.sSerie = Codigo("S", f % 10);
    p.Motivo_Operacion = "INV";
    p.sUnidadMonetaria = "CLP";
    p.dFechaCalculo = TFecha::Desde(2025, 6, 30);
    claves.push_back(p);
  }
  QString tipo, formula, mon, origen, tb, cf;
  double base = 0;
  bool f = false;
  Busca_Metodo_Valuacion_Mem(claves[0], tipo, formula, base, mon, origen, tb, cf, f);  // loads the table
  Compara(
      state, "Busca_Metodo_Valuacion_Mem", kClaves,
      [&](int i) {
        Busca_Metodo_Valuacion_Mem(claves[i], tipo, formula, base, mon, origen, tb, cf, f);
        benchmark::DoNotOptimize(f);
      },
      [&](int i) {
        // Levels a (with the reason) and b (without it) of the first pass, as the routine
        // reaches them for these rules.
        const TRegistro_Valoriza_In& p = claves[i];
        auto it = mapa.find(TClave(p.Proceso_Valuacion.trimmed(), "", "", "", p.sUnidadMonetaria.trimmed(),
                                   p.sSerie.trimmed(), p.sInstrumento.trimmed(), p.sEmisor.trimmed(),
                                   p.Motivo_Operacion.trimmed()));
        if (it == mapa.end())
          it = mapa.find(TClave(p.Proceso_Valuacion.trimmed(), "", "", "", p.sUnidadMonetaria.trimmed(),
                                p.sSerie.trimmed(), p.sInstrumento.trimmed(), p.sEmisor.trimmed(), ""));
        f = it != mapa.end();
        if (f) {
          tipo = it->second.tipo;
          formula = it->second.formula;
          base = it->second.base;
          mon = it->second.mon_ind;
          origen = it->second.origen;
          tb = it->second.tasa_base;
          cf = it->second.codigo_formula;
        }
        benchmark::DoNotOptimize(f);
      });
}

// The key of row f of the descriptors and exceptions: issuer, instrument, series.
struct TClave_Serie {
  QString emisor, instrumento, serie;
};
std::vector<TClave_Serie> Claves_Serie(int n) {
  std::vector<TClave_Serie> claves;
  for (int f : Filas_Pedidas(n))
    claves.push_back({Codigo("E", f / 100), Codigo("I", f / 10 % 10), Codigo("S", f % 10)});
  return claves;
}
using TTres = std::tuple<QString, QString, QString>;

void BM_Lectura_Descriptor_Mem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Entorno().Genera(n);
  Carga_Descriptores_Mem(TFecha::Desde(2025, 6, 30));
  Carga_Excepcion_Cambiaria_Mem();
  Carga_Tasa_Base_Variable_Mem();
  const std::vector<TClave_Serie> claves = Claves_Serie(n);
  // The map answers the same question: the descriptor's record copied, its exception looked
  // up, its base rate's periods rule looked up, a message for an absent series.
  std::unordered_map<TTres, TReg_descriptor, THash_Tupla> mapa;
  std::unordered_set<TTres, THash_Tupla> excepciones;
  const std::unordered_map<QString, QString> periodos{{"TAB", "N"}};
  for (int f = 0; f < n; ++f) {
    TReg_descriptor d;
    d.CODIGO_EMISOR = Codigo("E", f / 100);
    d.CODIGO_INSTRUMENTO = Codigo("I", f / 10 % 10);
    d.SERIE = Codigo("S", f % 10);
    d.TASA_VALOR_PAR = "TAB";
    d.NRO_CUPONES = 20;
    d.PERIODO_PAGO = 6;
    mapa.emplace(TTres(d.CODIGO_EMISOR, d.CODIGO_INSTRUMENTO, d.SERIE), d);
    excepciones.emplace(d.CODIGO_EMISOR, d.CODIGO_INSTRUMENTO, d.SERIE);
  }
  TReg_descriptor des;
  QString titulo, mensaje;
  bool ok = false;
  Lectura_Descriptor_Mem(claves[0].emisor, claves[0].instrumento, claves[0].serie, des, titulo, mensaje, ok);
  Compara(
      state, "Lectura_Descriptor_Mem", kClaves,
      [&](int i) {
        Lectura_Descriptor_Mem(claves[i].emisor, claves[i].instrumento, claves[i].serie, des, titulo, mensaje, ok);
        benchmark::DoNotOptimize(ok);
      },
      [&](int i) {
        const TClave_Serie& c = claves[i];
        const auto it = mapa.find(TTres(c.emisor, c.instrumento, c.serie));
        ok = it != mapa.end();
        if (!ok) {
          titulo = "Lectura de Descriptor";
          mensaje = QStringLiteral("No existe descriptor para: ") + c.emisor + " - " + c.instrumento + " - " + c.serie;
        } else {
          des = it->second;
          des.Variacion_Cambiaria = excepciones.count(TTres(c.emisor, c.instrumento, c.serie)) > 0;
          const auto p = periodos.find(des.TASA_VALOR_PAR);
          if (p != periodos.end() && p->second == QLatin1String("S")) des.TASA_EFECTIVA /= 2;
        }
        benchmark::DoNotOptimize(ok);
      });
}

void BM_Excepcion_Cambiaria_Cupon_Mem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Entorno().Genera(n);
  Carga_Excepcion_Cambiaria_Mem();
  const std::vector<TClave_Serie> claves = Claves_Serie(n);
  struct TFila {
    double desde, hasta;
    TFecha fecha_desde, fecha_hasta;
    TExcepcion_Cambiaria e;
  };
  std::unordered_map<TTres, std::vector<TFila>, THash_Tupla> mapa;
  for (int f = 0; f < n; ++f) {
    TFila fila{1, 20, TFecha::Desde(2020, 1, 1), TFecha{}, {}};
    fila.e.COD_MONEDA_IND = "UF";
    fila.e.Ptje_Aplica_Reajuste = 100;
    fila.e.PAGA_REAJUSTE_CAPITAL = fila.e.NO_CONSIDERA_EN_INTERES = fila.e.SOLO_APLICA_EN_VCTOS =
        fila.e.NO_CONSIDERA_NEGATIVOS = "NO";
    mapa[TTres(Codigo("E", f / 100), Codigo("I", f / 10 % 10), Codigo("S", f % 10))].push_back(fila);
  }
  const TFecha fecha = TFecha::Desde(2025, 6, 30);
  TExcepcion_Cambiaria e;
  bool hay = false;
  Compara(
      state, "Excepcion_Cambiaria_Cupon_Mem", kClaves,
      [&](int i) {
        hay = Excepcion_Cambiaria_Cupon_Mem(claves[i].emisor, claves[i].instrumento, claves[i].serie, 1 + i % 25, fecha,
                                            e);
        benchmark::DoNotOptimize(hay);
      },
      [&](int i) {
        // The coupon, then coupon 0 when it is not found.
        hay = false;
        const auto it = mapa.find(TTres(claves[i].emisor, claves[i].instrumento, claves[i].serie));
        if (it != mapa.end())
          for (const double cupon : {1.0 + i % 25, 0.0}) {
            for (const TFila& f : it->second)
              if (!(fecha < f.fecha_desde) && (f.fecha_hasta.Es_Nula() || !(f.fecha_hasta < fecha)) &&
                  f.desde <= cupon && f.hasta >= cupon) {
                e = f.e;
                hay = true;
                break;
              }
            if (hay) break;
          }
        benchmark::DoNotOptimize(hay);
      });
}

void BM_Excepcion_VarCam_Operacion_Mem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Entorno().Genera(n);
  Carga_VarCamb_Operacion_Mem();
  const std::vector<TClave_Serie> claves = Claves_Serie(n);
  std::unordered_set<TTres, THash_Tupla> mapa;
  for (int f = 0; f < n; ++f) mapa.emplace(Codigo("E", f / 100), Codigo("I", f / 10 % 10), Codigo("S", f % 10));
  bool hay = false;
  Compara(
      state, "Excepcion_VarCam_Operacion_Mem", kClaves,
      [&](int i) {
        hay = Excepcion_VarCam_Operacion_Mem(claves[i].emisor, claves[i].instrumento, claves[i].serie);
        benchmark::DoNotOptimize(hay);
      },
      [&](int i) {
        hay = mapa.count(TTres(claves[i].emisor, claves[i].instrumento, claves[i].serie)) > 0;
        benchmark::DoNotOptimize(hay);
      });
}

// The loads of the three tables above, their indexes included (milliseconds per load).
void BM_Carga_Descriptores_Excepciones(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Entorno().Genera(n);
  for (auto _ : state) {
    Carga_Descriptores_Mem(TFecha::Desde(2025, 6, 30));
    Carga_Excepcion_Cambiaria_Mem();
    Carga_VarCamb_Operacion_Mem();
  }
  state.SetItemsProcessed(state.iterations() * 3 * n);
}

// Size by size, so that each size's database is generated once.
const bool registrados = [] {
  for (const int n : kTamanos) {
    benchmark::RegisterBenchmark("BM_Transaccion_Implica_Mem", BM_Transaccion_Implica_Mem)->Arg(n);
    benchmark::RegisterBenchmark("BM_Periodo_Moneda_Mem", BM_Periodo_Moneda_Mem)->Arg(n);
    benchmark::RegisterBenchmark("BM_Es_Feriado_Division_Mem", BM_Es_Feriado_Division_Mem)->Arg(n);
    benchmark::RegisterBenchmark("BM_Busca_Metodo_Valuacion_Mem", BM_Busca_Metodo_Valuacion_Mem)->Arg(n);
    benchmark::RegisterBenchmark("BM_Lectura_Descriptor_Mem", BM_Lectura_Descriptor_Mem)->Arg(n);
    benchmark::RegisterBenchmark("BM_Excepcion_Cambiaria_Cupon_Mem", BM_Excepcion_Cambiaria_Cupon_Mem)->Arg(n);
    benchmark::RegisterBenchmark("BM_Excepcion_VarCam_Operacion_Mem", BM_Excepcion_VarCam_Operacion_Mem)->Arg(n);
    benchmark::RegisterBenchmark("BM_Carga_Descriptores_Excepciones", BM_Carga_Descriptores_Excepciones)
        ->Arg(n)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
