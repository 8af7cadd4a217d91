// A grouped report of 10,000 detail rows (issuer and folio groups with sums, "Página x de N")
// prepared into pages and written to PDF: from the pages a preview holds, and straight from the
// report as it is laid out. Reports pages per second and the peak resident memory.
//
// BM_Memoria_PDF runs the PDF output in child processes of this program at 10,000 and 200,000
// rows and compares their peak resident memory (goal: 200,000 rows within 1.5x of 10,000). The
// rows come from a source that computes them, so what grows is the output's alone; the same
// runs over a memory table show what the rows themselves add.
//
// BM_Memoria_Vista_Cerrada opens and closes a preview of 200,000 rows in a child process and
// reports its resident memory before, open, closed and once the memory is given back; with the
// program's heap policy, what stays of the memory the open preview added, once given back, is a
// goal (at most a tenth of it).
//
// The goals' runs repeat in rounds (BENCH_RONDAS), each round a line's figure, printed at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "Formato.h"
#include "Memoria_Proceso.h"
#include "Reporte.h"
#include "Reportero_Tasas.h"
#include "Tabla_Memoria.h"
#include "Visor_Reporte.h"

namespace {

constexpr int kFilas = 10000;

// The rows of Llena, computed when they are read.
class TFilas_Generadas final : public TFuente_Datos {
 public:
  explicit TFilas_Generadas(int filas) : filas_(filas) {}
  int Filas() const override { return filas_; }
  int Indice_Campo(const QString& n) const override {
    static const QStringList campos{"Emisor", "Folio", "Nemotecnico", "Nro_Cupon", "Fecha_Mov", "Monto_UM", "Monto_MC"};
    for (int i = 0; i < campos.size(); ++i)
      if (campos[i].compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  QVariant Valor(int i, int c) const override {
    switch (c) {
      case 0: return QStringLiteral("EMI%1").arg(i / 1000, 3, 10, QLatin1Char('0'));
      case 1: return QString::number(100000 + i / 25);
      case 2: return QStringLiteral("MUTUO-%1").arg(i / 25);
      case 3: return i % 25 + 1;
      case 4: return TFecha::Desde(2024, 1, 1).Suma_Dias(i % 365).A_QDateTime_Sin_Zona();
      case 5: return 12.3456 + i % 97;
      case 6: return 456789.12 + 31.7 * (i % 113);
    }
    return {};
  }
  QString Texto(int i, int c) const override {
    if (c == 4) return TFecha::Desde(Valor(i, c).toDateTime()).Texto_Fecha_Hora();
    return Formatea_Valor(Valor(i, c));
  }

 private:
  int filas_;
};

void Llena(TTablaMemoria& t, int filas = kFilas) {
  t.Agrega_Campo("Emisor", TTipoCampo::Texto, 10);
  t.Agrega_Campo("Folio", TTipoCampo::Texto, 15);
  t.Agrega_Campo("Nemotecnico", TTipoCampo::Texto, 30);
  t.Agrega_Campo("Nro_Cupon", TTipoCampo::Entero);
  t.Agrega_Campo("Fecha_Mov", TTipoCampo::Fecha);
  t.Agrega_Campo("Monto_UM", TTipoCampo::Flotante);
  t.Agrega_Campo("Monto_MC", TTipoCampo::Flotante);
  t.Reserva(filas);
  for (int i = 0; i < filas; ++i) {
    t.Append();
    t.FieldByName("Emisor").AsString(QStringLiteral("EMI%1").arg(i / 1000, 3, 10, QLatin1Char('0')));
    t.FieldByName("Folio").AsString(QString::number(100000 + i / 25));
    t.FieldByName("Nemotecnico").AsString(QStringLiteral("MUTUO-%1").arg(i / 25));
    t.FieldByName("Nro_Cupon").AsInteger(i % 25 + 1);
    t.FieldByName("Fecha_Mov").AsDateTime(TFecha::Desde(2024, 1, 1).Suma_Dias(i % 365));
    t.FieldByName("Monto_UM").AsFloat(12.3456 + i % 97);
    t.FieldByName("Monto_MC").AsFloat(456789.12 + 31.7 * (i % 113));
  }
}

void Define(TReporte& r) {
  const TFuente f{"Arial", 7};
  const TFuente n{"Arial", 8, true};
  r.Nombre = "INFORME DIVIDENDOS IMPAGOS";
  r.Orientacion = TOrientacion::Horizontal;
  r.Encabezado_Pagina.Alto = 30;
  r.Encabezado_Pagina.Texto(0, 0, 100, 5, "RAZON SOCIAL", f).Nombre = "Label_Razon_Social";
  r.Encabezado_Pagina.Texto(40, 15, 180, 8, "DIVIDENDOS IMPAGOS", TFuente{"Arial", 12, true, true}, Qt::AlignCenter);
  r.Encabezado_Pagina.Texto(210, 0, 49, 5, "Página : [Page#] de [TotalPages#]", f);
  r.Encabezado_Pagina.Texto(210, 5, 49, 5, "Fecha : [Date]", f);
  r.Encabezado_Pagina.Texto(210, 10, 49, 5, "Hora : [Time]", f);
  r.Encabezado_Columnas.Alto = 7;
  for (const char* t : {"Emisor", "Folio", "Nemotécnico", "Cupón", "Vencimiento", "Monto UM", "Monto MC"})
    r.Encabezado_Columnas.Texto(0 + 36.0 * r.Encabezado_Columnas.Elementos.size(), 1, 34, 5, t, n);
  r.Encabezado_Columnas.Linea(0, 6.5, 259);
  TGrupo emisor;
  emisor.Campo = "Emisor";
  emisor.Encabezado.Alto = 6;
  emisor.Encabezado.Texto(0, 0, 100, 6, "Emisor : [Emisor]", n);
  emisor.Pie.Alto = 6;
  emisor.Pie.Texto(72, 0, 60, 6, "TOTAL EMISOR ([COUNT()])", n);
  emisor.Pie.Texto(180, 0, 34, 6, "[SUM(Monto_UM)]", n, Qt::AlignRight | Qt::AlignVCenter).Mascara = "###,###,##0.00";
  emisor.Pie.Texto(216, 0, 40, 6, "[SUM(Monto_MC)]", n, Qt::AlignRight | Qt::AlignVCenter).Mascara = "###,###,##0.00";
  TGrupo folio = emisor;
  folio.Campo = "Folio";
  folio.Encabezado = {};
  folio.Pie.Elementos[0].Cadena = "TOTAL OMD [Folio]";
  r.Grupos = {emisor, folio};
  TBanda& d = r.Detalle;
  d.Alto = 4.5;
  int i = 0;
  for (const char* t : {"[Emisor]", "[Folio]", "[Nemotecnico]", "[Nro_Cupon]", "[Fecha_Mov]"})
    d.Texto(36.0 * i++, 0, 34, 4.5, t, f);
  d.Texto(180, 0, 34, 4.5, "[Monto_UM]", f, Qt::AlignRight | Qt::AlignVCenter).Mascara = "%2.2n";
  d.Texto(216, 0, 40, 4.5, "[Monto_MC]", f, Qt::AlignRight | Qt::AlignVCenter).Mascara = "%2.2n";
  r.Resumen.Alto = 8;
  r.Resumen.Texto(72, 1, 60, 6, "TOTAL General ([COUNT()])", n);
  r.Resumen.Texto(216, 1, 40, 6, "[SUM(Monto_MC)]", n, Qt::AlignRight | Qt::AlignVCenter).Mascara = "###,###,##0.00";
  r.Pie_Pagina.Alto = 6;
  r.Pie_Pagina.Texto(0, 1, 259, 5, "Tesorería ZEV-i", f, Qt::AlignCenter);
}

double Memoria_Pico_MB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

void BM_Reporte_Prepara(benchmark::State& state) {
  TTablaMemoria t;
  Llena(t);
  TReporte r;
  Define(r);
  r.Datos(t);
  int paginas = 0;
  for (auto _ : state) {
    const TReportePreparado p = r.Prepara();
    paginas = p.PageCount();
    benchmark::DoNotOptimize(paginas);
  }
  state.counters["paginas"] = paginas;
  state.counters["paginas/s"] = benchmark::Counter(double(paginas) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["filas/s"] = benchmark::Counter(double(kFilas) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pico_MB"] = Memoria_Pico_MB();
}

void BM_Reporte_Prepara_Y_PDF(benchmark::State& state) {
  TTablaMemoria t;
  Llena(t);
  TReporte r;
  Define(r);
  r.Datos(t);
  QTemporaryDir dir;
  int paginas = 0;
  for (auto _ : state) {
    const TReportePreparado p = r.Prepara();
    if (!p.Exporta_PDF(dir.filePath("reporte.pdf"))) state.SkipWithError("no se escribió el PDF");
    paginas = p.PageCount();
  }
  state.counters["paginas"] = paginas;
  state.counters["paginas/s"] = benchmark::Counter(double(paginas) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pico_MB"] = Memoria_Pico_MB();
}

// Straight from the report to the file, one page at a time.
void BM_Reporte_PDF_Directo(benchmark::State& state) {
  TTablaMemoria t;
  Llena(t);
  TReporte r;
  Define(r);
  r.Datos(t);
  QTemporaryDir dir;
  for (auto _ : state)
    if (!r.Exporta_PDF(dir.filePath("reporte.pdf"))) state.SkipWithError("no se escribió el PDF");
  state.counters["paginas"] = r.Prepara().PageCount();
  state.counters["pico_MB"] = Memoria_Pico_MB();
}

// ---- Peak memory by rows, each size in a process of its own ----

double Memoria_Actual_MB() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> campos = f.readAll().split(' ');
  return campos.size() > 1 ? campos[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The process's own peak (VmHWM): unlike getrusage's, it does not carry the parent's peak over
// the fork and exec of a child.
double Memoria_Pico_Proceso_MB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& linea : f.readAll().split('\n'))
    if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// The child: one PDF of `filas` rows; prints its peak and the memory before the output.
int Hijo(int filas, const QString& fuente, const QString& modo) {
  TTablaMemoria t;
  TReporte r;
  Define(r);
  if (fuente == QLatin1String("tabla")) {
    Llena(t, filas);
    r.Datos(t);
  } else {
    r.Datos(std::make_shared<TFilas_Generadas>(filas));
  }
  QTemporaryDir dir;
  const double antes = Memoria_Actual_MB();
  bool ok = false;
  if (modo == QLatin1String("vista")) {
    // As the preview window does: its control prepares the report and keeps the pages.
    TVisor_Reporte visor;
    visor.Enlaza(&r);
    visor.Prepara_De_Nuevo();
    ok = visor.Reporte().Exporta_PDF(dir.filePath("r.pdf"));
  } else {
    ok = r.Exporta_PDF(dir.filePath("r.pdf"));
  }
  std::printf("pico=%.1f antes=%.1f\n", Memoria_Pico_Proceso_MB(), antes);
  return ok ? 0 : 1;
}

struct TMedida {
  double pico = 0, antes = 0;
};

TMedida Mide(int filas, const char* fuente, const char* modo) {
  QProcess p;
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--pdf_hijo"), QString::number(filas),
                                                    QString::fromLatin1(fuente), QString::fromLatin1(modo)});
  if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  TMedida m;
  for (const QByteArray& parte : p.readAllStandardOutput().trimmed().split(' ')) {
    if (parte.startsWith("pico=")) m.pico = parte.mid(5).toDouble();
    if (parte.startsWith("antes=")) m.antes = parte.mid(6).toDouble();
  }
  return m;
}

std::map<std::string, std::string> g_lineas;  // printed when the run ends
// The rounds of the goals: the PDF's peak at 200,000 rows over its peak at 10,000 (computed rows,
// straight), and the share of the open preview's memory that stays once given back (heap policy).
std::vector<TCifra_Ronda> g_pdf, g_vista;

// range(0): 0 = computed rows, 1 = a memory table; range(1): 0 = straight, 1 = from the pages a
// preview control holds.
void BM_Memoria_PDF(benchmark::State& state) {
  const char* fuente = state.range(0) ? "tabla" : "generada";
  const char* modo = state.range(1) ? "vista" : "directo";
  const bool objetivo = state.range(0) == 0 && state.range(1) == 0;
  if (objetivo) g_pdf.clear();
  TMedida chica, grande;
  for (auto _ : state) {
    chica = Mide(10000, fuente, modo);
    grande = Mide(200000, fuente, modo);
    if (chica.pico <= 0 || grande.pico <= 0) break;
    if (objetivo) g_pdf.push_back({grande.pico / chica.pico, kSin_Valor, Carga_Maquina()});
  }
  if (chica.pico <= 0 || grande.pico <= 0) {
    if (objetivo) g_pdf.clear();
    return state.SkipWithError("un proceso hijo falló");
  }
  const double razon = grande.pico / chica.pico;
  state.counters["pico_10k_MB"] = chica.pico;
  state.counters["pico_200k_MB"] = grande.pico;
  state.counters["razon"] = razon;
  // What the output itself adds over the rows already in memory.
  state.counters["salida_10k_MB"] = chica.pico - chica.antes;
  state.counters["salida_200k_MB"] = grande.pico - grande.antes;
  char linea[200];
  std::snprintf(linea, sizeof linea,
                "memoria pico PDF %s, filas %s: 200.000 / 10.000 = %.2f (%.0f / %.0f MB; salida %.0f / %.0f MB)%s",
                modo, fuente, razon, grande.pico, chica.pico, grande.pico - grande.antes, chica.pico - chica.antes,
                objetivo ? " (la última ronda)" : "");
  g_lineas[std::to_string(state.range(1)) + std::to_string(state.range(0))] = linea;
}

// ---- Resident memory after a preview closes ----

// The child: a preview of `filas` rows over a memory table, prepared and freed, as the report
// screens do; prints the resident memory before it, while it is open, once it and its data are
// freed, and once the memory is given back. With
// `politica`, the heap policy the program sets at its start (Fija_Politica_Memoria).
int Hijo_Vista(int filas, bool politica) {
  if (politica) Fija_Politica_Memoria();
  const double base = Memoria_Actual_MB();
  double abierta = 0;
  {
    TTablaMemoria t;
    Llena(t, filas);
    TReporte r;
    Define(r);
    r.Datos(t);
    // As the preview window does: its control prepares the report and keeps the pages.
    TVisor_Reporte visor;
    visor.Enlaza(&r);
    visor.Prepara_De_Nuevo();
    abierta = Memoria_Actual_MB();
  }
  const double cerrada = Memoria_Actual_MB();
  // As the program's event dispatch does when the event that showed the preview ends.
  Pide_Devolver_Memoria();
  Devuelve_Memoria_Pedida();
  std::printf("base=%.1f abierta=%.1f cerrada=%.1f devuelta=%.1f\n", base, abierta, cerrada, Memoria_Actual_MB());
  return 0;
}

// range(0): the heap policy set (1) or glibc's own (0). Rows: 200,000.
void BM_Memoria_Vista_Cerrada(benchmark::State& state) {
  const bool politica = state.range(0) != 0;
  if (politica) g_vista.clear();
  std::map<std::string, double> m;
  for (auto _ : state) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--vista_hijo"), QStringLiteral("200000"), QString::number(politica ? 1 : 0)});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      return state.SkipWithError("el proceso hijo falló");
    for (const QByteArray& parte : p.readAllStandardOutput().trimmed().split(' ')) {
      const QList<QByteArray> kv = parte.split('=');
      if (kv.size() == 2) m[kv[0].toStdString()] = kv[1].toDouble();
    }
    if (politica && m["abierta"] > m["base"])
      g_vista.push_back({(m["devuelta"] - m["base"]) / (m["abierta"] - m["base"]), kSin_Valor, Carga_Maquina()});
  }
  for (const auto& [k, v] : m) state.counters[k + "_MB"] = v;
  char linea[200];
  std::snprintf(linea, sizeof linea,
                "memoria residente, vista previa de 200.000 filas%s: antes %.0f MB, abierta %.0f, cerrada %.0f, "
                "devuelta %.0f",
                politica ? " (con la política de montón)" : "", m["base"], m["abierta"], m["cerrada"], m["devuelta"]);
  g_lineas[std::string("v") + std::to_string(state.range(0))] = linea;
}

BENCHMARK(BM_Reporte_Prepara)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reporte_Prepara_Y_PDF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reporte_PDF_Directo)->Unit(benchmark::kMillisecond);
// The goal's run in rounds; the others, told only, once.
BENCHMARK(BM_Memoria_PDF)
    ->Args({0, 0})
    ->ArgNames({"tabla", "vista"})
    ->Iterations(Rondas_Bench())
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Memoria_PDF)
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"tabla", "vista"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Memoria_Vista_Cerrada)
    ->Arg(0)
    ->ArgName("politica")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Memoria_Vista_Cerrada)
    ->Arg(1)
    ->ArgName("politica")
    ->Iterations(Rondas_Bench())
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void Informa() {
  for (const auto& [clave, linea] : g_lineas) std::printf("%s\n", linea.c_str());
  Informa_Objetivo({"memoria pico del PDF directo, 200.000 filas sobre 10.000", 1.5, "veces", TMedida_Objetivo::Valor},
                   "filas calculadas al leerlas", g_pdf);
  Informa_Objetivo({"vista previa de 200.000 filas, fracción de la memoria que sumó abierta que queda tras cerrarla y "
                    "devolverla",
                    0.1, "", TMedida_Objetivo::Valor},
                   "con la política de montón del programa", g_vista);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--vista_hijo") == 0) return Hijo_Vista(std::atoi(argv[2]), argv[3][0] == '1');
  // The rest as the program's start sets the heap.
  Fija_Politica_Memoria();
  if (argc == 5 && std::strcmp(argv[1], "--pdf_hijo") == 0)
    return Hijo(std::atoi(argv[2]), QString::fromLatin1(argv[3]), QString::fromLatin1(argv[4]));
  benchmark::Initialize(&argc, argv);
  const size_t corridos = benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Informa();
  return corridos > 0 ? 0 : 1;
}
