// Workbook export of a memory table (Genera_Excel_MemTable) beside libxlsxwriter alone writing
// the same cells with the same formats in constant-memory mode, in the same run: 100,000 rows of
// 10 columns (4 texts, 4 numbers, 2 dates). Both sides run in every iteration, in alternating
// order, each timed on its own; the counter "razon" is the export's time over the plain one
// (goal: within 1.2). Peak resident memory of each side is reported above what the process held
// before it (the dataset included); goal: less than 16 MB above. Each iteration is a round of both
// goals, printed at the end.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Abre_Archivo.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Datos_Exporta.h"
#include "Entorno_Memoria.h"
#include "Genera_Archivos.h"
#include "Genera_Excel.h"
#include "Reportero_Tasas.h"
#include "Tabla_Memoria.h"

namespace {

// Rows written by each side. The columns, the plain side's vectors and the item count are sized
// from it, but the two goal titles spell out 100000 and must be changed by hand with it.
constexpr int kFilas = 100000;

// Holds the export's global settings, the memory table and a second copy of its cells for the
// plain side. The global dmIdentidad_Direccion points at an object owned here, so this must
// outlive every export.
struct TEntorno : TEntorno_Memoria {
  TEntorno() : TEntorno_Memoria("exportes.db") {
    direcciones = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones.get();
    sDirExcel = carpeta.path() + QStringLiteral("/");
    sExtencion = QStringLiteral("XLSX");
    sDesplegar = QStringLiteral("SI");
    // The handler answers true without opening anything, so no viewer is started by a workbook to
    // be displayed.
    Plataforma::Establece_Abre_Archivo([](const QString&, bool) { return true; });
    const char* textos[4] = {"Nemotecnico", "Emisor", "Cartera", "Descripcion"};
    const char* numeros[4] = {"Nominal", "Tasa", "Valor_Par", "Valor_Presente"};
    for (const char* t : textos) tabla.Agrega_Campo(t, TTipoCampo::Texto);
    for (const char* n : numeros) tabla.Agrega_Campo(n, TTipoCampo::Flotante);
    tabla.Agrega_Campo("Fecha_Emision", TTipoCampo::Fecha);
    tabla.Agrega_Campo("Fecha_Vencimiento", TTipoCampo::Fecha);
    tabla.Reserva(kFilas);
    for (int i = 0; i < kFilas; ++i) {
      tabla.Append();
      // Codes repeat every 997 rows: row 1000 gives BCU0000003. Issuers and portfolios repeat too,
      // while the description carries the row number and is different in each row.
      tabla.Fields(0).AsString(QStringLiteral("BCU%1").arg(i % 997, 7, 10, QLatin1Char('0')));
      tabla.Fields(1).AsString(QStringLiteral("EMISOR %1").arg(i % 53));
      tabla.Fields(2).AsString(QStringLiteral("CARTERA-%1").arg(i % 11));
      tabla.Fields(3).AsString(QStringLiteral("Instrumento de renta fija número %1").arg(i));
      tabla.Fields(4).AsFloat(1000000.0 + i * 13.5);
      tabla.Fields(5).AsFloat(0.0325 + (i % 100) * 1e-4);
      tabla.Fields(6).AsFloat(99.5 + (i % 7) * 0.125);
      tabla.Fields(7).AsFloat(987654.321 + i);
      tabla.Fields(8).AsDateTime(TFecha(40000 + i % 3000));
      tabla.Fields(9).AsDateTime(TFecha(45000 + i % 9000));
    }
    // The plain side's cells, ready in the library's own forms.
    for (int c = 0; c < 4; ++c) {
      // Converting to UTF-8 here keeps that cost out of the plain side's time; the export still
      // reads its cells from the table.
      textos_utf8[c].reserve(kFilas);
      for (int f = 0; f < kFilas; ++f) textos_utf8[c].push_back(tabla.Valor(f, c).toString().toStdString());
    }
    for (int c = 0; c < 4; ++c)
      for (int f = 0; f < kFilas; ++f) numeros_[c].push_back(tabla.Valor(f, 4 + c).toDouble());
    // Fields 8 and 9 become plain day counts, since the plain side writes dates as numbers under a
    // date format.
    for (int c = 0; c < 2; ++c)
      for (int f = 0; f < kFilas; ++f) fechas_[c].push_back(TFecha::Desde(tabla.Valor(f, 8 + c).toDateTime()).Dias());
  }
  QTemporaryDir carpeta;
  std::unique_ptr<TdmIdentidad_Direccion> direcciones;
  TTablaMemoria tabla;
  std::vector<std::string> textos_utf8[4];
  std::vector<double> numeros_[4];
  std::vector<double> fechas_[2];
};

// Built on the first call and kept until the process ends, so the dataset is filled only once.
TEntorno& Entorno() {
  static TEntorno e;
  return e;
}

// Resident memory, in kB: the peak since the last reset, or the current one.
long Lee_Status(const char* clave) {
  std::ifstream f("/proc/self/status");
  std::string linea;
  const std::string k = clave;
  // The key must begin the line and include its colon; stol then skips the blanks and stops at the
  // unit, so "VmRSS:   51200 kB" gives 51200.
  while (std::getline(f, linea))
    if (linea.rfind(k, 0) == 0) return std::stol(linea.substr(k.size()));
  return 0;
}
void Reinicia_Pico() {
  std::ofstream f("/proc/self/clear_refs");
  // On Linux, writing 5 here lowers VmHWM to the current resident size. Without it, the second
  // side would inherit the peak of the first.
  f << "5";
}

// libxlsxwriter alone: the same cells and formats.
void Libro_Plano(const std::string& archivo) {
  TEntorno& e = Entorno();
  lxw_workbook_options opciones{};
  // In this mode a row is flushed once a later one is begun, so rows must be written in ascending
  // order: headings, title, column names, then data.
  opciones.constant_memory = LXW_TRUE;
  lxw_workbook* libro = workbook_new_opt(archivo.c_str(), &opciones);
  lxw_worksheet* hoja = workbook_add_worksheet(libro, "Cartera");
  lxw_format* encabezado = workbook_add_format(libro);
  format_set_align(encabezado, LXW_ALIGN_LEFT);
  format_set_bold(encabezado);
  format_set_font_color(encabezado, 0x000080);
  format_set_font_size(encabezado, 8);
  lxw_format* titulo = workbook_add_format(libro);
  format_set_border(titulo, LXW_BORDER_THIN);
  format_set_align(titulo, LXW_ALIGN_CENTER);
  format_set_pattern(titulo, LXW_PATTERN_SOLID);
  format_set_bg_color(titulo, 0xC0C0C0);
  format_set_bold(titulo);
  format_set_font_size(titulo, 8);
  lxw_format* numero = workbook_add_format(libro);
  format_set_border(numero, LXW_BORDER_THIN);
  format_set_num_format_index(numero, 4);
  format_set_font_size(numero, 8);
  lxw_format* fecha = workbook_add_format(libro);
  format_set_border(fecha, LXW_BORDER_THIN);
  format_set_num_format_index(fecha, 14);
  format_set_font_size(fecha, 8);
  worksheet_write_string(hoja, 0, 0, "", encabezado);
  worksheet_write_string(hoja, 2, 0, "", encabezado);
  worksheet_write_string(hoja, 4, 0, "", encabezado);
  worksheet_merge_range(hoja, 6, 0, 6, 9, "Cartera", titulo);
  for (int c = 0; c < 10; ++c)
    worksheet_write_string(hoja, 7, static_cast<lxw_col_t>(c), e.tabla.Campo(c).Nombre.toUtf8().constData(), titulo);
  for (int f = 0; f < kFilas; ++f) {
    // Data starts at zero-based row 8, below the title in row 6 and the column names in row 7; the
    // last of the 100,000 rows is 100007.
    const lxw_row_t fila = static_cast<lxw_row_t>(f + 8);
    for (int c = 0; c < 4; ++c)
      worksheet_write_string(hoja, fila, static_cast<lxw_col_t>(c), e.textos_utf8[c][f].c_str(), numero);
    for (int c = 0; c < 4; ++c)
      worksheet_write_number(hoja, fila, static_cast<lxw_col_t>(4 + c), e.numeros_[c][f], numero);
    for (int c = 0; c < 2; ++c)
      worksheet_write_number(hoja, fila, static_cast<lxw_col_t>(8 + c), e.fechas_[c][f], fecha);
  }
  // Widths may follow the cells even in constant-memory mode, because the library keeps them apart
  // from the rows until the book is closed.
  worksheet_set_column(hoja, 0, 0, 10, nullptr);
  for (int c = 1; c < 10; ++c)
    worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), 14, nullptr);
  // Closing assembles and compresses the file and frees the book with its formats, so much of the
  // plain side's work falls here, inside its time.
  workbook_close(libro);
}

// Each round's times of both sides and the export's peak above what the process held (MB).
std::vector<TTiempo_Ronda> g_exporta, g_plano;
std::vector<TCifra_Ronda> g_pico_exporta;
double g_pico_plano_mb = 0;

void BM_Libro_Excel_MemTable(benchmark::State& state) {
  // Fetching the environment before the loop builds the dataset untimed and leaves it in the
  // resident memory that each side subtracts.
  TEntorno& e = Entorno();
  const TDatos_Tabla_Memoria datos(e.tabla);
  const std::string plano = (e.carpeta.path() + "/plano.xlsx").toStdString();
  // The rounds live in globals for the final report; clearing them keeps a repeated run from
  // mixing its rounds with earlier ones.
  g_exporta.clear();
  g_plano.clear();
  g_pico_exporta.clear();
  long pico_plano = 0;
  bool primero_plano = true;
  for (auto _ : state) {
    for (int lado = 0; lado < 2; ++lado) {
      // With primero_plano true, side 0 is the plain book and side 1 the export; with it false,
      // side 0 is the export and side 1 the plain book.
      const bool es_plano = (lado == 0) == primero_plano;
      // Read before the reset and outside the clock. With 200000 kB held before and a peak of
      // 212288, the side is charged 12288 kB, or 12 MB.
      const long antes = Lee_Status("VmRSS:");
      Reinicia_Pico();
      const TCronometro reloj;
      if (es_plano) {
        Libro_Plano(plano);
      } else {
        const QString archivo = Genera_Excel_MemTable(datos, QStringLiteral("Cartera"));
        benchmark::DoNotOptimize(archivo);
        // Deleting the workbook falls within the export's measured time.
        QFile::remove(archivo);
      }
      const TTiempo_Ronda t = reloj.Toma();
      const long pico = Lee_Status("VmHWM:") - antes;
      if (es_plano) {
        g_plano.push_back(t);
        pico_plano = std::max(pico_plano, pico);
      } else {
        g_exporta.push_back(t);
        g_pico_exporta.push_back({pico / 1024.0, kSin_Valor, t.carga});
      }
    }
    primero_plano = !primero_plano;
  }
  g_pico_plano_mb = pico_plano / 1024.0;
  state.counters["libxlsxwriter_ms"] = Mediana_Real(g_plano) * 1e3;
  state.counters["Genera_Excel_MemTable_ms"] = Mediana_Real(g_exporta) * 1e3;
  // A ratio of the two medians, not the median of each round's ratio: 1.10 s over 1.00 s gives
  // 1.1.
  state.counters["razon"] = Mediana_Real(g_exporta) / Mediana_Real(g_plano);
  state.counters["pico_plano_MB"] = g_pico_plano_mb;
  // Counts the cells of both sides: 2,000,000 per iteration.
  state.SetItemsProcessed(state.iterations() * kFilas * 10 * 2);
}
// The fixed, even number of iterations lets each side go first three times.
BENCHMARK(BM_Libro_Excel_MemTable)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

void Informa(const TReportero_Tasas&) {
  // Both vectors gain one entry per iteration, so equal positions belong to the same round.
  Informa_Suelo("libro Excel de 100000 x 10 celdas contra libxlsxwriter", g_exporta, g_plano, 1.2,
                "libxlsxwriter solo");
  Informa_Objetivo(
      {"libro Excel de 100000 x 10 celdas, memoria pico sobre los datos", 16, "MB", TMedida_Objetivo::Valor, 1},
      Texto("libxlsxwriter solo %.1f MB (la mayor)", g_pico_plano_mb), g_pico_exporta);
}
// Hands Informa over during static initialisation; nothing else here refers to that function.
const TAl_Terminar g_informe(Informa);

}  // namespace
