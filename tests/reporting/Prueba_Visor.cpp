/*
 * Exercises the report viewer and the print path with small reports built in memory. The viewer is
 * checked for page limits, change signals, zoom and preparing again; the print tests write a PDF
 * and read its text back with pdftotext, which must be on the path. One helper supplies the
 * two-page report that the navigation and print tests share.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "Impresora_Ejecucion.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"
#include "Visor_Reporte.h"

namespace {

// The table and the report die on return, so the prepared result must hold all it needs. Sixty
// rows of height 6 take 360 units, more than one page holds.
TReportePreparado Dos_Paginas() {
  TTablaMemoria t;
  t.Agrega_Campo("Linea", TTipoCampo::Entero);
  for (int i = 0; i < 60; ++i) {
    t.Append();
    t.FieldByName("Linea").AsInteger(i + 1);
  }
  TReporte r;
  r.Nombre = "CIERRES CONTABLES";
  r.Encabezado_Pagina.Alto = 10;
  r.Encabezado_Pagina.Texto(0, 0, 100, 5, "Pagina : [Page#] de [TotalPages#]");
  r.Detalle.Alto = 6;
  r.Detalle.Texto(0, 0, 50, 6, "Linea [Linea]");
  r.Datos(t);
  return r.Prepara();
}

TEST(VisorReporte, NavegaYDibujaLaPagina) {
  TVisor_Reporte visor;
  QSignalSpy cambios(&visor, &TVisor_Reporte::Pagina_Cambiada);
  visor.Reporte(Dos_Paginas());
  ASSERT_EQ(visor.PageCount(), 2);
  // Out-of-range pages are clamped: 5 becomes 2 and 0 becomes 1. With the load, that makes the
  // three signals expected below.
  visor.Pagina(5);
  EXPECT_EQ(visor.Pagina(), 2);
  visor.Pagina(0);
  EXPECT_EQ(visor.Pagina(), 1);
  EXPECT_EQ(cambios.count(), 3);
  visor.Zoom(0.5);
  const QSize media = visor.sizeHint();
  visor.Zoom(1.0);
  // Sizes are whole pixels, so doubling the half-size width doubles its rounding error too.
  EXPECT_NEAR(visor.sizeHint().width(), 2 * media.width(), 2);
  const QImage img = visor.grab().toImage();
  EXPECT_FALSE(img.isNull());
  EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::white));
}

TEST(VisorReporte, ImprimeEnImpresora) {
  QTemporaryDir dir;
  QPrinter impresora(QPrinter::HighResolution);
  impresora.setOutputFormat(QPrinter::PdfFormat);
  impresora.setOutputFileName(dir.filePath("impreso.pdf"));
  const TReportePreparado r = Dos_Paginas();
  ASSERT_TRUE(Imprime_Reporte(r, impresora, 2, 2));
  QProcess p;
  p.start("pdftotext", {impresora.outputFileName(), "-"});
  // A missing pdftotext also ends here, since waitForFinished returns false when the process never
  // started.
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texto.contains("Pagina : 2 de 2")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("Pagina : 1 de 2"));
}

// A print with no printer of its own goes to the run's printer.
TEST(VisorReporte, ImprimeEnLaImpresoraDeLaEjecucion) {
  QTemporaryDir dir;
  QPrinter elegida;
  elegida.setOutputFileName(dir.filePath("elegida.pdf"));
  Fija_Impresora_Ejecucion(elegida);
  const bool impreso = Imprime_Reporte(Dos_Paginas(), 2, 2);
  // Cleared before the assertion, which returns on failure and would leave this printer set for
  // later tests.
  Borra_Impresora_Ejecucion();
  ASSERT_TRUE(impreso);
  QProcess p;
  p.start("pdftotext", {elegida.outputFileName(), "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texto.contains("Pagina : 2 de 2")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("Pagina : 1 de 2"));
}

}  // namespace

// Page width and whole page fit the area the viewer is shown in; a page setup prepares the
// bound report again on its new paper.
TEST(VisorReporte, ModosDeZoomYPreparacionNueva) {
  TTablaMemoria t;
  t.Agrega_Campo("Linea", TTipoCampo::Entero);
  t.Append();
  t.FieldByName("Linea").AsInteger(1);
  TReporte r;
  r.Detalle.Alto = 6;
  r.Detalle.Texto(0, 0, 50, 6, "Linea [Linea]");
  r.Datos(t);
  QWidget area;
  area.resize(808, 400);
  // Declared after its parent so that it is destroyed first; the other order would have the parent
  // delete a stack object.
  TVisor_Reporte visor(&area);
  visor.Reporte(r.Prepara());
  // Millimetres to pixels at zoom 1: a 210 mm width at 96 dpi gives about 793.7, so fitting 800
  // needs about 1.008. The expected fits leave 8 pixels of the area unused each way.
  const double ancho_100 = r.Tamano_Pagina().width() * visor.logicalDpiX() / 25.4;
  const double alto_100 = r.Tamano_Pagina().height() * visor.logicalDpiX() / 25.4;
  visor.Modo_Zoom(TModo_Zoom::Ancho_Pagina);
  EXPECT_EQ(visor.Modo_Zoom(), TModo_Zoom::Ancho_Pagina);
  EXPECT_NEAR(visor.Zoom(), 800 / ancho_100, 1e-9);
  visor.Modo_Zoom(TModo_Zoom::Pagina_Entera);
  EXPECT_NEAR(visor.Zoom(), 392 / alto_100, 1e-9);
  visor.Zoom(1.5);
  EXPECT_EQ(visor.Modo_Zoom(), TModo_Zoom::Factor);

  EXPECT_FALSE(visor.Prepara_De_Nuevo());
  // The viewer is given the address, so the orientation set afterwards is what the next
  // preparation uses.
  visor.Enlaza(&r);
  r.Orientacion = TOrientacion::Horizontal;
  ASSERT_TRUE(visor.Prepara_De_Nuevo());
  EXPECT_EQ(visor.Reporte().Orientacion, TOrientacion::Horizontal);
}
