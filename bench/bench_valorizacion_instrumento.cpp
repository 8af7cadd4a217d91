// The valuation entry point over the generated book: every position valued as the maturity
// calculation asks for it (par and present value, conversion, rounding), parameter tables in
// memory and each series' descriptor and table preloaded in a result record reused by its
// positions (goal: under 2 s on one core for 100,000 positions, no statement while timed),
// beside a flat loop that prices the same flows and solves their yield by Newton's method in the
// same run; then the same positions with nothing preloaded, as the treasury report asks. Each
// iteration of the first is a round (BENCH_RONDAS) of its goal, decided in processor time as it is
// written, printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#include "Cartera_Valorizacion.h"
#include "Consulta.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Flujos_Planos.h"
#include "Reportero_Tasas.h"
#include "Tabla_Mem_Desarr.h"
#include "Transaccion.h"
#include "Valoriza_Instrumento.h"

namespace {

const char* Nombre_Clase(TClase_Serie c) {
  switch (c) {
    case TClase_Serie::Bullet: return "bullet";
    case TClase_Serie::Amortizable: return "amortizable";
    case TClase_Serie::Hipotecaria: return "hipotecaria";
    case TClase_Serie::Flotante: return "flotante";
    case TClase_Serie::Un_Flujo: return "un flujo";
    case TClase_Serie::CORA: return "CORA";
    case TClase_Serie::Reconocimiento: return "reconocimiento";
    case TClase_Serie::Pacto: return "pacto";
    case TClase_Serie::Forward: return "forward";
  }
  return "?";
}

// The code of a recognition bond: issued January 2001, maturing on its series' maturity.
QString Codigo_BR(const TSerie_Cartera& s) {
  const QDate v = s.Vencimiento.A_QDate();
  return QStringLiteral("AA1K%1%2%3")
      .arg(v.day(), 2, 10, QLatin1Char('0'))
      .arg(v.month(), 2, 10, QLatin1Char('0'))
      .arg(v.year() % 100, 2, 10, QLatin1Char('0'));
}

// The request of a position as the maturity calculation fills it: the series' formulas (floating
// series discounted by the margin formula), the market rate of the position.
TRegistro_Valoriza_In Pedido(const TCartera_Valorizacion& c, const TPosicion_Cartera& p) {
  const TSerie_Cartera& s = c.Series[static_cast<size_t>(p.Serie)];
  TRegistro_Valoriza_In in = Pedido_Posicion(c, p);
  in.sTipoNominales = QStringLiteral("V");
  in.Tasa_Compra = p.Tasa_Mercado;
  in.Considera_Devengamiento_Formula = QStringLiteral("NO");
  in.Emision_Implicita = QStringLiteral("N");
  in.LLamado_por = in.Proceso_Valuacion = QStringLiteral("INFORME");
  in.Descriptor_Cargado = QStringLiteral("NO");
  if (s.Clase == TClase_Serie::Reconocimiento) in.Nemotecnico = in.Nemotecnico_Original = Codigo_BR(s);
  if ((s.Con_Tabla && s.Clase != TClase_Serie::CORA) || s.Clase == TClase_Serie::Reconocimiento) {
    in.Forzar_Uso_Formula_PAR = in.Forzar_Uso_Formula_PTE = QStringLiteral("SI");
    in.Formula_PAR = QStringLiteral("PAR-BULLET");
    in.Formula_PTE = s.Clase == TClase_Serie::Flotante ? QStringLiteral("TIR-MARGEN") : QStringLiteral("TIR-365");
  }
  if (s.Clase == TClase_Serie::Pacto) in.Tasa_Base_Pacto = QStringLiteral("TE360");
  return in;
}

void Prepara_Resultado(TRegistro_Valoriza_Out& out, const TPosicion_Cartera& p) {
  out.Nominales = p.Nominales;
  out.TasaCalculo = p.Tasa_Mercado;
  out.PorcentajePar = out.ValorInvertidoUM = out.ValorInvertidoMC = 0;
  out.Valor_Par_UM = out.Valor_Par_MC = out.Valor_Par_UM_Sin_Reajuste = out.fValor_Final_UM = 0;
  out.Valor_Par_Base = out.Impuestos_Acc = 0;
  out.Result_Inst_Vencido = false;
}

// What the book's special series and floating flows read besides their tables: daily values of
// the floating rate and of the IPC up to the calculation date; the clock of the run on the
// calculation date, so that the rates fixed up to it are real.
void Completa_Libro(const TCartera_Valorizacion& c) {
  dFecha_Hora_Log = c.Fecha_Calculo;
  TTransaccion t;
  TQuery q;
  q.SQL.Add(
      "INSERT OR IGNORE INTO KX_SYS_VAL_CAMBIO (Fecha_Paridad, Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, "
      "Valor_Moneda) VALUES (:Fecha, :Codigo, 'BC', 'CLP', :Valor)");
  const TFecha inicio = TFecha::Desde(2000, 1, 1);
  for (TFecha f = inicio; f <= c.Fecha_Calculo; f = f.Suma_Dias(1)) {
    const double dias = f.Dias() - inicio.Dias();
    q.ParamByName("Fecha").AsDateTime(f);
    q.ParamByName("Codigo").AsString(QStringLiteral("TAB"));
    q.ParamByName("Valor").AsFloat(std::round((4 + std::sin(dias / 400)) * 100) / 100);
    q.ExecSQL();
    // The IPC of a month on each of its days (memory mode reads the month-end before a date,
    // database mode the date itself).
    const QDate d = f.A_QDate();
    q.ParamByName("Codigo").AsString(QStringLiteral("IPC"));
    q.ParamByName("Valor").AsFloat(60 + ((d.year() - 2000) * 12 + d.month()) * 0.25);
    q.ExecSQL();
  }
  // The descriptors of the recognition bonds.
  TQuery d;
  d.SQL.Add(
      "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, SERIE_BOLSA, "
      "FECHA_EMISION, TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON, PLAZO_EN_ANOS, "
      "TIPO_AMORTIZAC, NRO_CUPONES, PERIODO_PAGO, TIPO_VENCIMIENTO, DIA_VENCIMIENTO, DECIMAL_AJUSTE, TIPO_AJUSTE, "
      "BASE_ORIGINAL, BASE_CONVERSION, COD_CALC_PAR_D, COD_CALC_TIR_D, OPCION_PREPAGO, TASA_FLOTANTE, "
      "TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO, PERIODO_GRACIA) VALUES (:Emisor, 'BR', :Serie, :Emision, :Codigo, "
      ":Emision, :Tasa, :Tasa, 'TE360', 'TE360', 'UF', 1, 'BULLET', 1, 12, 'SD', 1, 4, 'R', 100, 100, 'PAR-BULLET', "
      "'TIR-365', 'N', 'N', 'N', 'N', 'CUPON', 0)");
  for (const TSerie_Cartera& s : c.Series) {
    if (s.Clase != TClase_Serie::Reconocimiento) continue;
    d.ParamByName("Emisor").AsString(s.Emisor);
    d.ParamByName("Serie").AsString(s.Serie);
    d.ParamByName("Emision").AsDateTime(s.Emision);
    d.ParamByName("Codigo").AsString(Codigo_BR(s));
    d.ParamByName("Tasa").AsFloat(s.Tasa);
    d.ExecSQL();
  }
  t.Confirmar();
}

struct TSuma {
  double total = 0;
  qint64 fallas = 0;
  std::map<QString, std::pair<qint64, QString>> por_clase;  // failures and a message
  std::map<QString, qint64> sentencias;                     // statements by class
  std::map<QString, std::pair<qint64, double>> tiempos;     // positions and us by class
  std::vector<double> valores;                              // value of each position, 0 on failure
};

// The book with its preloaded series: one request model and one result record per series,
// loaded by a first valuation of one of its positions with nothing loaded.
struct TLibro {
  TEntorno_Valorizacion entorno;
  std::vector<TRegistro_Valoriza_In> modelos;
  std::vector<TRegistro_Valoriza_Out> resultados;
  // The rows of each loaded table: the engine's count of the last table loaded is the
  // caller's to restore when it values on another record.
  std::vector<int> filas;
  TSuma diagnostico;  // the preloaded pass that case 2 compares with
  TLibro() {
    const TCartera_Valorizacion& c = entorno.Cartera();
    Completa_Libro(c);
    Carga_Memoria_Calculo_Vencimientos(c.Fecha_Calculo);
    modelos.resize(c.Series.size());
    resultados.resize(c.Series.size());
    filas.resize(c.Series.size());
    std::vector<bool> visto(c.Series.size());
    for (const TPosicion_Cartera& p : c.Posiciones) {
      const size_t k = static_cast<size_t>(p.Serie);
      if (visto[k]) continue;
      visto[k] = true;
      TRegistro_Valoriza_In in = Pedido(c, p);
      Prepara_Resultado(resultados[k], p);
      bool ok = false;
      QString titulo, mensaje;
      Valoriza_Instrumento(in, resultados[k], titulo, ok, mensaje);
      filas[k] = iUltimo_Cupon;
      TRegistro_Valoriza_In& m = modelos[k] = Pedido(c, p);
      m.Descriptor_Cargado = in.Descriptor_Cargado;
      m.Tabla_Desarr_Cargada = in.Tabla_Desarr_Cargada;
    }
  }
};

TLibro& Libro() {
  static TLibro l;
  return l;
}

// One pass over the book: each position on its series' preloaded record.
void Valoriza_Libro(TLibro& l, TSuma& s, bool bDiagnostico) {
  const TCartera_Valorizacion& c = l.entorno.Cartera();
  QString titulo, mensaje;
  for (const TPosicion_Cartera& p : c.Posiciones) {
    const size_t k = static_cast<size_t>(p.Serie);
    TRegistro_Valoriza_In in = l.modelos[k];
    in.dFechaCompra = p.Compra;
    in.Nominales_Compra = p.Nominales;
    TRegistro_Valoriza_Out& out = l.resultados[k];
    Prepara_Resultado(out, p);
    iUltimo_Cupon = l.filas[k];
    bool ok = false;
    const qint64 antes = bDiagnostico ? TQuery::Sentencias_Ejecutadas() : 0;
    const double t0 = bDiagnostico ? Us_CPU() : 0;
    Valoriza_Instrumento(in, out, titulo, ok, mensaje);
    if (ok)
      s.total += out.ValorInvertidoMC + out.Valor_Par_MC;
    else
      ++s.fallas;
    if (bDiagnostico) {
      const QString clase = QString::fromLatin1(Nombre_Clase(c.Series[k].Clase));
      auto& t = s.tiempos[clase];
      ++t.first;
      t.second += Us_CPU() - t0;
      s.valores.push_back(ok ? out.ValorInvertidoMC : 0);
      if (const qint64 n = TQuery::Sentencias_Ejecutadas() - antes) s.sentencias[clase] += n;
      if (!ok) {
        auto& f = s.por_clase[clase];
        if (f.first++ == 0) f.second = titulo + QStringLiteral(": ") + mensaje;
      }
    }
  }
}

// The future flows of each position's preloaded table (a single flow at maturity for the
// series without one), built outside the timing.
std::vector<TFlujos_Planos> Flujos_Planos(const TLibro& l) {
  const TCartera_Valorizacion& c = l.entorno.Cartera();
  std::vector<TFlujos_Planos> v(c.Posiciones.size());
  for (size_t i = 0; i < c.Posiciones.size(); ++i) {
    const TPosicion_Cartera& p = c.Posiciones[i];
    const TRegistro_Valoriza_Out& out = l.resultados[static_cast<size_t>(p.Serie)];
    const double escala = p.Nominales / 100;
    v[i].tasa = p.Tasa_Mercado;
    for (size_t k = 1; k < out.Array_Mem_Desarr.size(); ++k) {
      const TRegArrayMemDesarr& r = out.Array_Mem_Desarr[k];
      if (r.Fecha_Vcto < c.Fecha_Calculo || r.Valor_Cupon == 0) continue;
      v[i].t.push_back((r.Fecha_Vcto.Dias() - c.Fecha_Calculo.Dias()) / 365.0);
      v[i].flujo.push_back(r.Valor_Cupon * escala);
    }
    if (v[i].t.empty()) {
      const TSerie_Cartera& s = c.Series[static_cast<size_t>(p.Serie)];
      v[i].t.push_back(std::max(1.0, s.Vencimiento.Dias() - c.Fecha_Calculo.Dias()) / 365.0);
      v[i].flujo.push_back(p.Nominales);
    }
  }
  return v;
}

std::vector<TTiempo_Ronda> g_vueltas;
size_t g_posiciones = 0;

void Informa(const TReportero_Tasas&) {
  if (g_vueltas.empty()) return;
  Informa_Objetivo({"Valoriza_Instrumento, posiciones precargadas", 2, "s", TMedida_Objetivo::Procesador, 3},
                   Texto("%zu posiciones, en un núcleo", g_posiciones), Tiempos(g_vueltas));
}
const TAl_Terminar g_informe(Informa);

// Case 1: the book on preloaded records; counters: positions per second and the ratio of its
// time to the flat loop's, both measured in this run.
void BM_Valoriza_Instrumento_Cargado(benchmark::State& state) {
  TLibro& l = Libro();
  const size_t n = l.entorno.Cartera().Posiciones.size();
  const std::vector<TFlujos_Planos> planos = Flujos_Planos(l);
  // A first pass loads what the lookups load on first use and shows the failures by class.
  TSuma carga;
  Valoriza_Libro(l, carga, false);
  TSuma& diagnostico = l.diagnostico;
  Valoriza_Libro(l, diagnostico, true);
  for (const auto& [clase, t] : diagnostico.tiempos)
    std::printf("  %s: %lld posiciones, %.2f us cada una\n", qPrintable(clase), static_cast<long long>(t.first),
                t.second / std::max<qint64>(1, t.first));
  for (const auto& [clase, f] : diagnostico.por_clase)
    std::printf("  fallas %s: %lld (%s)\n", qPrintable(clase), static_cast<long long>(f.first), qPrintable(f.second));
  for (const auto& [clase, n] : diagnostico.sentencias)
    std::printf("  sentencias %s: %lld\n", qPrintable(clase), static_cast<long long>(n));
  double us = 0, us_planos = 0;
  qint64 vueltas = 0, fallas = 0, sentencias = 0;
  g_vueltas.clear();
  g_posiciones = n;
  for (auto _ : state) {
    TSuma s;
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    const TCronometro reloj;
    const double t0 = Us_CPU();
    Valoriza_Libro(l, s, false);
    us += Us_CPU() - t0;
    g_vueltas.push_back(reloj.Toma());
    sentencias += TQuery::Sentencias_Ejecutadas() - antes;
    benchmark::DoNotOptimize(s.total);
    fallas = s.fallas;
    state.PauseTiming();
    Limpia_AVX_Planos();
    const double t1 = Us_CPU();
    double total = 0;
    for (const TFlujos_Planos& f : planos) total += Precio_Y_Tir(f, f.tasa, 1e-10, true);
    benchmark::DoNotOptimize(total);
    us_planos += Us_CPU() - t1;
    state.ResumeTiming();
    ++vueltas;
  }
  if (sentencias != 0) {
    g_vueltas.clear();  // the goal holds no statement while timed: it was not met
    state.SkipWithError("Sentencias ejecutadas durante la valorización en memoria");
    return;
  }
  const double s_libro = us / vueltas / 1e6, s_planos = us_planos / vueltas / 1e6;
  state.counters["posiciones_s"] = static_cast<double>(n) / s_libro;
  state.counters["s_libro"] = s_libro;
  state.counters["s_planos"] = s_planos;
  state.counters["razon_planos"] = s_libro / s_planos;
  state.counters["fallas"] = static_cast<double>(fallas);
  std::printf(
      "Valoriza_Instrumento, %zu posiciones precargadas: %.3f s (promedio), %.0f posiciones/s; "
      "ciclo plano precio + TIR por Newton %.3f s, razón %.1f; %lld fallas\n",
      n, s_libro, static_cast<double>(n) / s_libro, s_planos, s_libro / s_planos, static_cast<long long>(fallas));
  std::printf(
      "  referencias en esta clase de máquina, 100.000 bonos precio + TIR: QuantLib 1.29 ~82-118 s, QuantLib 1.43 "
      "~6,6-7,9 s, ciclo plano con Newton 0,13-0,18 s\n");
}
BENCHMARK(BM_Valoriza_Instrumento_Cargado)->Unit(benchmark::kMillisecond)->Iterations(Rondas_Bench());

// Case 2, reported only: nothing preloaded and the parameters read from the database, as the
// treasury report asks (flags "NO", database mode), over every 20th position, scaled to the
// book.
void BM_Valoriza_Instrumento_Base(benchmark::State& state) {
  TLibro& l = Libro();
  const TCartera_Valorizacion& c = l.entorno.Cartera();
  constexpr size_t kPaso = 20;
  const QString memoria = sValoriza_Memoria;
  sValoriza_Memoria = QStringLiteral("NO");
  double us = 0;
  qint64 vueltas = 0, fallas = 0, sentencias = 0, posiciones = 0;
  std::map<QString, qint64> distintos;  // positions valued otherwise than on the preloaded records
  std::map<QString, std::pair<qint64, QString>> por_clase;
  QString titulo, mensaje;
  for (auto _ : state) {
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    const double t0 = Us_CPU();
    double total = 0;
    fallas = posiciones = 0;
    distintos.clear();
    por_clase.clear();
    for (size_t i = 0; i < c.Posiciones.size(); i += kPaso) {
      const TPosicion_Cartera& p = c.Posiciones[i];
      TRegistro_Valoriza_In in = Pedido(c, p);
      in.Tabla_Desarr_Cargada = in.Descriptor_Cargado = QStringLiteral("NO");
      TRegistro_Valoriza_Out out;
      Prepara_Resultado(out, p);
      bool ok = false;
      Valoriza_Instrumento(in, out, titulo, ok, mensaje);
      ok ? total += out.ValorInvertidoMC : ++fallas;
      ++posiciones;
      if (!ok) {
        auto& f = por_clase[QString::fromLatin1(Nombre_Clase(c.Series[static_cast<size_t>(p.Serie)].Clase))];
        if (f.first++ == 0) f.second = titulo + QStringLiteral(": ") + mensaje;
      }
      if (i < l.diagnostico.valores.size() &&
          std::fabs((ok ? out.ValorInvertidoMC : 0) - l.diagnostico.valores[i]) > 0.5)
        ++distintos[QString::fromLatin1(Nombre_Clase(c.Series[static_cast<size_t>(p.Serie)].Clase))];
    }
    us += Us_CPU() - t0;
    sentencias += TQuery::Sentencias_Ejecutadas() - antes;
    benchmark::DoNotOptimize(total);
    ++vueltas;
  }
  sValoriza_Memoria = memoria;
  const double s_muestra = us / vueltas / 1e6;
  const double s_libro = s_muestra * static_cast<double>(c.Posiciones.size()) / static_cast<double>(posiciones);
  state.counters["posiciones_s"] = static_cast<double>(posiciones) / s_muestra;
  state.counters["s_libro_escalado"] = s_libro;
  state.counters["sentencias_por_posicion"] = static_cast<double>(sentencias) / vueltas / posiciones;
  state.counters["fallas"] = static_cast<double>(fallas);
  std::printf(
      "Valoriza_Instrumento sin precarga, modo base de datos (informe de tesorería), %lld posiciones (1 de %zu): "
      "%.3f s, %.0f posiciones/s, %.1f sentencias por posición; escalado a %zu posiciones %.1f s; %lld fallas\n",
      static_cast<long long>(posiciones), kPaso, s_muestra, static_cast<double>(posiciones) / s_muestra,
      static_cast<double>(sentencias) / vueltas / posiciones, c.Posiciones.size(), s_libro,
      static_cast<long long>(fallas));
  for (const auto& [clase, f] : por_clase)
    std::printf("  fallas %s: %lld (%s)\n", qPrintable(clase), static_cast<long long>(f.first), qPrintable(f.second));
  // The IPC of the special routes is read by mode: in memory the month-end before the date, from
  // the database the date itself; their values differ by design.
  for (const auto& [clase, n] : distintos)
    std::printf("  %s: %lld posiciones con otro valor invertido que sobre los registros precargados\n",
                qPrintable(clase), static_cast<long long>(n));
}
BENCHMARK(BM_Valoriza_Instrumento_Base)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
