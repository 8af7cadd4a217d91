// The export question dialog driven headless by object names, and the live-spreadsheet mode.
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ConsultaGeneracionExcel.h"
#include "Consulta_Genera_Excel.h"
#include "Exporta_Datos.h"
#include "Exporta_Prueba.h"
#include "RPreview.h"
#include "Reporte.h"
#include "Visor_Reporte.h"

namespace {

// Registers the real question dialog for each test and replaces it with an empty registration
// before the base TearDown, so that the form does not stay registered for later tests.
class PruebaConsultaGeneraExcel : public TPruebaExporta {
 protected:
  void SetUp() override {
    TPruebaExporta::SetUp();
    Registra_Consulta_Genera_Excel();
  }
  void TearDown() override {
    Registra_Formulario<TPedido_Genera_Excel>({});
    TPruebaExporta::TearDown();
  }
};

// Runs each way of answering with its expected outcome. Esc and Enter both decline the direct
// transfer without cancelling; only closing the window sets the cancelled flag, and the return
// value is false in all three. Only the Excel button returns true.
TEST_F(PruebaConsultaGeneraExcel, RespuestasPorTeclaBotonYCierre) {
  enum class TAccion { Esc, Enter, Boton_Excel, Cierre };
  struct TCaso {
    const char* nombre;
    TAccion accion;
    bool marcar;
    bool resultado;
    bool cancelado;
  } casos[] = {
      {"Esc", TAccion::Esc, true, false, false},
      {"Enter", TAccion::Enter, false, false, false},
      {"Excel marcado", TAccion::Boton_Excel, true, true, false},
      {"Excel desmarcado", TAccion::Boton_Excel, false, true, false},
      {"cierre marcado", TAccion::Cierre, true, false, true},
      {"cierre desmarcado", TAccion::Cierre, false, false, true},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QStringList memo;
    // The hook receives the dialog when it would run modally, and the value returned here becomes
    // its result. It captures this turn's locals by reference, so it is set again in every turn.
    dialogos->al_modal = [&](QDialog* d) {
      d->show();
      // The text is copied here because the dialog is only at hand inside the hook; the comparison
      // comes after the call.
      memo = d->findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
      EXPECT_EQ(d->windowTitle(), "Genera Excel");
      EXPECT_EQ(d->size(), QSize(317, 247));
      EXPECT_EQ(d->findChild<QPushButton*>("BitBtn1")->text(), "Traspaso directo a  Excel          ");
      EXPECT_EQ(d->findChild<QPushButton*>("BitBtn2")->text(), "Generación de archivo de texto");
      auto* check = d->findChild<QCheckBox*>("CheckBox1");
      EXPECT_TRUE(check->isVisible());
      // The box starts ticked, so the unticked cases prove that the user's change is what gets
      // reported.
      EXPECT_TRUE(check->isChecked());
      check->setChecked(c.marcar);
      switch (c.accion) {
        case TAccion::Esc: QTest::keyClick(d, Qt::Key_Escape); break;
        // Return goes to the widget that has the focus, as a real key press would, and to the
        // dialog itself if none has it. The expected answer is that of the text file, not of the
        // direct transfer.
        case TAccion::Enter: QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return); break;
        case TAccion::Boton_Excel: d->findChild<QPushButton*>("BitBtn1")->click(); break;
        case TAccion::Cierre: d->close(); break;
      }
      EXPECT_FALSE(d->isVisible());
      return d->result();
    };
    // Both outputs start as the opposite of what is expected, so a call that leaves one untouched
    // fails.
    bool consultar = !c.marcar;
    bool cancelado = !c.cancelado;
    EXPECT_EQ(Consulta_Genera_Excel(200, consultar, cancelado), c.resultado);
    EXPECT_EQ(cancelado, c.cancelado);
    // The box's state comes back whatever the answer, even when the window is closed.
    EXPECT_EQ(consultar, c.marcar);
    EXPECT_EQ(memo, QStringList({"El archivo a generar tiene mas de 200 registros.", "",
                                 "El proceso de traspaso a Excel podria tomar mucho tiempo",
                                 "por lo cual es recomendable generar un archivo de texto",
                                 "que puede ser importado posteriormente a Excel.", "",
                                 "¿Desea de todas formas realizar el traspaso directo?"}));
  }
}

TEST_F(PruebaConsultaGeneraExcel, EmpresaConImplicanciaExcelOcultaLaCasilla) {
  // The row links the company code "EMP" of the fixture to the implication "EXCEL", and that hides
  // the box.
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('EMP', 'EXCEL')");
  // Starts as true so that the check below fails if the hook never runs.
  bool visible = true;
  dialogos->al_modal = [&](QDialog* d) {
    d->show();
    visible = d->findChild<QCheckBox*>("CheckBox1")->isVisible();
    d->findChild<QPushButton*>("BitBtn2")->click();
    return d->result();
  };
  bool consultar = false;
  bool cancelado = true;
  EXPECT_FALSE(Consulta_Genera_Excel(200, consultar, cancelado));
  EXPECT_FALSE(visible);
  // A hidden box still reports true, the ticked state it starts with.
  EXPECT_TRUE(consultar);
  EXPECT_FALSE(cancelado);
}

TEST_F(PruebaConsultaGeneraExcel, ModoHojaEnVivoEscribeElLibroYAvanzaLaBarra) {
  TQuery q;
  Abre_Muestra(q);
  QProgressBar barra;
  barra.setObjectName("ProgressBar1");
  std::vector<int> posiciones;
  TFuente_Exporta fuente;
  fuente.Table_Qry = 22;
  fuente.Qry_excel = &q;
  fuente.Columnas_Qry = Columnas_Muestra();
  fuente.sNombre_Reporte = "Cartera";
  // The export reports progress through two callbacks rather than a widget, so the test can feed a
  // real bar and also record each position.
  fuente.ProgressBar1.Rango = [&](int maximo) { barra.setRange(0, maximo); };
  fuente.ProgressBar1.Posicion = [&](int p) {
    barra.setValue(p);
    posiciones.push_back(p);
  };
  Btn_ExcelClick(fuente);
  EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join("|").toStdString();
  // The sample has three rows, so the range ends at 3 and the first position reported is 1.
  EXPECT_EQ(barra.maximum(), 3);
  EXPECT_EQ(barra.value(), 3);
  EXPECT_EQ(posiciones.front(), 1);
  ASSERT_EQ(aperturas.size(), 1u);
  EXPECT_FALSE(aperturas[0].hoja_calculo);
  const QString archivo = aperturas[0].archivo;
  // The workbook is created in the folder that SetUp placed in TMPDIR, under a name that begins
  // with the report's.
  EXPECT_TRUE(archivo.startsWith(dir_temporal + "Cartera--")) << archivo.toStdString();
  EXPECT_TRUE(archivo.endsWith(".xlsx"));

  const QJsonObject l = Lee_Libro(archivo);
  const QJsonObject c = l["celdas"].toObject();
  // A cell absent from the JSON gives an empty object, so its text reads as "" and the comparison
  // fails without a crash.
  const auto celda = [&c](const char* n) { return c[n].toObject(); };
  // Sheet layout: company lines in rows 1 to 3, the title in row 5, labels in row 6 and data in
  // rows 7 to 9.
  EXPECT_EQ(l["hojas"].toArray().at(0).toString(), "Cartera");
  EXPECT_EQ(celda("A1")["v"].toString(), "Compañía de Inversión");
  EXPECT_EQ(celda("A2")["v"].toString(), "Av. Providencia 1234");
  EXPECT_EQ(celda("A3")["v"].toString(), "Las Condes - Santiago");
  EXPECT_EQ(celda("A5")["v"].toString(), "Cartera");
  for (const char* n : {"A1", "A5", "A6", "E6"}) {
    EXPECT_TRUE(celda(n)["b"].toBool()) << n;
    EXPECT_EQ(celda(n)["c"].toString(), "FF0000FF") << n;
  }
  EXPECT_EQ(celda("E6")["v"].toString(), "Oculto") << "every field, visible or not";
  EXPECT_EQ(celda("A7")["v"].toString(), " Acción ");
  EXPECT_EQ(celda("A7")["f"].toString(), "@");
  // The workbook keeps the Folio as written, where the HTML writers turn it into 12,345.
  EXPECT_EQ(celda("B7")["v"].toString(), "12345");
  EXPECT_EQ(celda("C7")["v"].toDouble(), 0);
  EXPECT_EQ(celda("C7")["f"].toString(), "#,##0.00000000");
  EXPECT_EQ(celda("C9")["v"].toDouble(), -1234567.891);
  EXPECT_EQ(celda("D7")["v"].toString(), "2024-03-15T00:00:00");
  EXPECT_EQ(celda("D9")["v"].toString(), "2024-03-15T12:00:00");
  EXPECT_TRUE(celda("D8")["v"].isNull()) << "the zero date is empty";
  // Six rows above the data plus three of data make 9, so nothing may follow the last record.
  EXPECT_EQ(l["max_fila"].toInt(), 9);
}

}  // namespace

// The preview window's own button runs the export on the window's source and progress bar.
TEST_F(PruebaConsultaGeneraExcel, BotonDeLaVistaPreviaExportaSuFuente) {
  TQuery q;
  Abre_Muestra(q);
  TReporte reporte;
  reporte.Nombre = "Cartera";
  reporte.Detalle.Alto = 6;
  reporte.Detalle.Texto(0, 0, 50, 6, "fila");
  // The report previews an empty table while the export reads the query, so the three steps of the
  // bar can only come from Qry_excel.
  TTablaMemoria vacia;
  reporte.Datos(vacia);
  TFrmRPreview frm;
  frm.Table_Qry = 22;
  frm.Qry_excel = &q;
  frm.Columnas_Qry = Columnas_Muestra();
  // The report must be linked before the preview is prepared. It is declared before the window and
  // so is destroyed after it.
  frm.frxPreview1->Enlaza(&reporte);
  frm.frxPreview1->Prepara_De_Nuevo();
  frm.show();
  QApplication::processEvents();
  // The progress bar shows only while the export it follows runs.
  EXPECT_FALSE(frm.ProgressBar1->isVisible());
  // By the time click() returns, the export has ended and the bar is hidden again, so its
  // visibility has to be sampled on each change of value.
  bool visto = false;
  QObject::connect(frm.ProgressBar1, &QProgressBar::valueChanged, &frm,
                   [&](int) { visto = visto || frm.ProgressBar1->isVisible(); });
  frm.findChild<QToolButton*>("Btn_Excel")->click();
  EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join("|").toStdString();
  // Hiding the bar does not reset it; the last position remains.
  EXPECT_EQ(frm.ProgressBar1->value(), 3);
  EXPECT_TRUE(visto);
  EXPECT_FALSE(frm.ProgressBar1->isVisible());
  ASSERT_EQ(aperturas.size(), 1u);
  EXPECT_TRUE(aperturas[0].archivo.startsWith(dir_temporal + "Cartera--")) << aperturas[0].archivo.toStdString();
  EXPECT_EQ(Lee_Libro(aperturas[0].archivo)["celdas"].toObject()["B7"].toObject()["v"].toString(), "12345");
}
