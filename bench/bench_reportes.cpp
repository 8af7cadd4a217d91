// A grouped report of 10,000 detail rows (issuer and folio groups with sums) prepared into
// pages and written to PDF. Reports pages per second and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "Reporte.h"
#include "Tabla_Memoria.h"

namespace {

constexpr int kFilas = 10000;

void Llena(TTablaMemoria& t) {
  t.Agrega_Campo("Emisor", TTipoCampo::Texto, 10);
  t.Agrega_Campo("Folio", TTipoCampo::Texto, 15);
  t.Agrega_Campo("Nemotecnico", TTipoCampo::Texto, 30);
  t.Agrega_Campo("Nro_Cupon", TTipoCampo::Entero);
  t.Agrega_Campo("Fecha_Mov", TTipoCampo::Fecha);
  t.Agrega_Campo("Monto_UM", TTipoCampo::Flotante);
  t.Agrega_Campo("Monto_MC", TTipoCampo::Flotante);
  t.Reserva(kFilas);
  for (int i = 0; i < kFilas; ++i) {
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

BENCHMARK(BM_Reporte_Prepara)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reporte_Prepara_Y_PDF)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
