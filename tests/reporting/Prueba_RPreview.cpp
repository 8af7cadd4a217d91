// The preview window, driven headless by the object names of its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>

#include "Base_Datos_Prueba.h"
#include "Carpeta_Llena.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Descargas.h"
#include "Memoria_Proceso.h"
#include "RPreview.h"
#include "Visor_Reporte.h"

namespace {

// Points PATH at a folder of the test's own (no mail program unless the test puts one there).
class TRuta_Propia {
 public:
  // The body runs after both members are built, so the old PATH is already saved in anterior_ when
  // it is replaced. While the object lives, a program looked up through PATH is found in dir_ or
  // not at all.
  TRuta_Propia() : anterior_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toUtf8()); }
  // PATH goes back before dir_ is destroyed and its folder removed, so PATH does not name a folder
  // that is gone.
  ~TRuta_Propia() { qputenv("PATH", anterior_); }
  QString Carpeta() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QByteArray anterior_;
};

// Shared setup of the window tests: a table of 100 numbered rows, a report bound to it and a PATH
// without programs. The members are built before SetUp runs, so PATH is already replaced when the
// base class prepares its database. Members are destroyed in reverse order, so the report goes
// before the table it reads.
class VistaPrevia : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // The download state outlasts a window, and these reports share one name. Resetting it here
    // and in TearDown keeps a title recorded by one test from changing what the next one records.
    Restablece_Descargas();
    tabla.Agrega_Campo("Linea", TTipoCampo::Entero);
    for (int i = 0; i < 100; ++i) {
      tabla.Append();
      // The rows are numbered from 1, so the text "Linea 90" belongs to the ninetieth row. The
      // searches and the group limits of the tests count on this.
      tabla.FieldByName("Linea").AsInteger(i + 1);
    }
    Arma(reporte);
  }
  void TearDown() override {
    Restablece_Descargas();
    TPruebaBaseDatos::TearDown();
  }
  // Events of the download audit: event and detail value.
  QStringList Descargas() {
    // The inner join pairs each log row with its details by process and time, so a log row without
    // a detail does not appear. Ordering by time gives the tests a fixed list to compare.
    QSqlQuery q(
        "SELECT l.Evento, d.Valor FROM KX_SYS_LOG l JOIN KX_SYS_LOG_DET d ON d.Pid = l.Pid AND "
        "d.Fecha_hora = l.Fecha_hora ORDER BY l.Fecha_hora",
        dmBaseDatos->Conexion_BaseDatos());
    // A row becomes one string such as "LIBRO_DE_PRUEBA | Registros Descargados: 0", so a test can
    // check event and value with a single list comparison.
    QStringList filas;
    while (q.next()) filas << q.value(0).toString() + " | " + q.value(1).toString();
    return filas;
  }

  // Three pages of numbered lines.
  void Arma(TReporte& r) {
    r.Nombre = "LIBRO DE PRUEBA";
    r.Encabezado_Pagina.Alto = 10;
    // Both marks are filled in when the report is prepared: on the last of three pages this text
    // reads "Pagina : 3 de 3", which the printing test looks for.
    r.Encabezado_Pagina.Texto(0, 0, 100, 5, "Pagina : [Page#] de [TotalPages#]");
    // Each row takes 6 mm, so the 100 rows need 600 mm and spread over several pages. Changing
    // this height changes the page counts the tests expect.
    r.Detalle.Alto = 6;
    r.Detalle.Texto(0, 0, 50, 6, "Linea [Linea]");
    r.Datos(tabla);
  }

  // A window over the report, shown.
  std::unique_ptr<TFrmRPreview> Abre(int iTable_Qry, TReporte& r) {
    // The window works on the caller's report through the pointer given to Enlaza: a later change
    // of its options is seen by Activa. The report must therefore outlive the returned window.
    // Mode, report and pages are set before show, because showing applies the buttons and records
    // the download.
    auto frm = std::make_unique<TFrmRPreview>();
    frm->Table_Qry = iTable_Qry;
    frm->frxPreview1->Enlaza(&r);
    frm->frxPreview1->Prepara_De_Nuevo();
    frm->show();
    // Delivers the events that showing has queued, so the caller finds the window laid out and its
    // controls up to date.
    QApplication::processEvents();
    return frm;
  }
  // Gives null when no tool button has that object name. The callers use the result directly, so
  // the names here must match those the window gives its controls.
  static QToolButton* B(TFrmRPreview& f, const char* n) { return f.findChild<QToolButton*>(n); }
  // Whether the tool bar shows the control (a control that does not fit goes to the bar's
  // overflow menu, still shown).
  static bool Visible(TFrmRPreview& f, const QString& n) {
    auto* barra = f.findChild<QToolBar*>("ToolBar1");
    // The answer comes from the action and not from the widget, since a widget moved to the
    // overflow menu reports itself as hidden though its action is still visible.
    for (QAction* a : barra->actions())
      if (QWidget* w = barra->widgetForAction(a); w && w->objectName() == n) return a->isVisible();
    // Without this failure a misspelt name would return false and pass as a button that is
    // correctly hidden.
    ADD_FAILURE() << "sin control " << n.toStdString();
    return false;
  }
  template <class T>
  static T* C(TFrmRPreview& f, const char* n) {
    return f.findChild<T*>(n);
  }

  TRuta_Propia ruta;  // no mail program
  TTablaMemoria tabla;
  TReporte reporte;
};

// The window of a preview and its pages go back to the system when the event that showed it ends,
// with the data its caller frees after it.
TEST_F(VistaPrevia, LaMemoriaVuelveAlTerminarElEventoQueLaMostro) {
  // Sets the global module pointer for the length of the test. The destructor body clears it
  // before modulo is destroyed, so the pointer does not dangle, and being declared first it
  // outlives the button and its slot.
  struct TIdentidad {
    TdmIdentidad_Direccion modulo;
    TIdentidad() { dmIdentidad_Direccion = &modulo; }
    ~TIdentidad() { dmIdentidad_Direccion = nullptr; }
  } identidad;
  QPushButton boton(QStringLiteral("Informe"));
  // durante starts at -1 so that a click that does not reach the slot cannot be taken for a slot
  // that saw zero returns.
  int vistas = 0, durante = -1;
  // This hook answers a modal dialog in place of a user. It adds 1 for a preview window and 0 for
  // another dialog, then reports mrOk so that the call that showed the dialog can go on.
  dialogos->al_modal = [&](QDialog* f) {
    vistas += qobject_cast<TFrmRPreview*>(f) != nullptr;
    return int(mrOk);
  };
  // The slot counts the returns made while it is still running. The expected value is 0, because
  // at that point the caller still holds the data it will free after the preview.
  QObject::connect(&boton, &QPushButton::clicked, [&] {
    const int antes = Devoluciones_Memoria();
    Muestra_Vista_Previa(reporte, QStringLiteral("LIBRO DE PRUEBA"));
    durante = Devoluciones_Memoria() - antes;
  });
  boton.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boton));
  const int antes = Devoluciones_Memoria();
  // mouseClick delivers the click before it returns, so the checks below see the state after the
  // whole event: one preview, no return inside the slot and one return at its end.
  QTest::mouseClick(&boton, Qt::LeftButton);
  EXPECT_EQ(vistas, 1);
  EXPECT_EQ(durante, 0);
  EXPECT_EQ(Devoluciones_Memoria() - antes, 1);
}

TEST_F(VistaPrevia, BotonesSegunLasOpcionesYElModoDeExportacion) {
  // The names are listed in the order the test collects them. The expected lists must keep this
  // order, since the comparison is between lists and not sets.
  const QStringList botones{"PrintB", "openB",      "saveB",     "PdfB",          "Btn_Excel", "EmailB",
                            "findB",  "ZoomMinusB", "ZoomPlusB", "FullScreenBtn", "OutLineB",  "PageSettingsB",
                            "FirstB", "PriorB",     "nextB",     "LastB",         "CancelB"};
  struct Caso {
    TBotones_Vista opciones;
    int modo;
    QStringList visibles;
  };
  // With the default options the bar shows everything but Btn_Excel, which depends on the mode,
  // and EmailB, which is absent because the test's PATH holds no mail program.
  const QStringList todos_menos_datos{"PrintB",     "openB",     "saveB",         "PdfB",     "findB",
                                      "ZoomMinusB", "ZoomPlusB", "FullScreenBtn", "OutLineB", "PageSettingsB",
                                      "FirstB",     "PriorB",    "nextB",         "LastB",    "CancelB"};
  QStringList con_datos = todos_menos_datos;
  // Position 4 is just after PdfB, the fourth name of the list, which is where botones has
  // Btn_Excel.
  con_datos.insert(4, "Btn_Excel");
  // pbNoFullScreen and pbNoClose take buttons away while the other flags add them, so this set
  // leaves out FullScreenBtn and CancelB as well as search, outline and file buttons.
  const TBotones_Vista pocas = pbPrint | pbZoom | pbNoFullScreen | pbNavigator | pbNoClose;
  const QStringList de_pocas{"PrintB", "ZoomMinusB", "ZoomPlusB", "FirstB", "PriorB", "nextB", "LastB"};
  QStringList de_pocas_datos = de_pocas;
  de_pocas_datos.insert(1, "Btn_Excel");
  // Modes 1 and 2 add the data button to whatever the options show; modes 0 and 7 do not. Mode 7
  // covers a value outside the small range of the other cases.
  const Caso casos[] = {
      {kBotones_Vista_Defecto, 0, todos_menos_datos},
      {kBotones_Vista_Defecto, 1, con_datos},
      {kBotones_Vista_Defecto, 2, con_datos},
      {kBotones_Vista_Defecto, 7, todos_menos_datos},
      {pocas, 0, de_pocas},
      {pocas, 1, de_pocas_datos},
      {pocas, 2, de_pocas_datos},
  };
  for (const Caso& c : casos) {
    // The options go into the report before the window is opened, since opening reads them. A new
    // window per case keeps the buttons of one case out of the next.
    reporte.Vista_Previa.Botones = c.opciones;
    auto frm = Abre(c.modo, reporte);
    QStringList visibles;
    for (const QString& b : botones) {
      if (Visible(*frm, b)) visibles << b;
    }
    EXPECT_EQ(visibles, c.visibles) << "opciones " << c.opciones << " modo " << c.modo;
    // The separator follows the zoom group, so it must vanish with it and leave no loose line in
    // the bar.
    EXPECT_EQ(Visible(*frm, "Sep3"), (c.opciones & pbZoom) != 0);
  }
}

TEST_F(VistaPrevia, ZoomPaginasYTeclas) {
  bool cerrada = false;
  // Hides the close button. The end of the test shows that Esc still closes the window with this
  // option set.
  reporte.Vista_Previa.Botones |= pbNoClose;
  // The handler receives a plain QObject. The cast makes cerrada true only when the object is the
  // preview window itself, so a null or another sender would fail the test.
  reporte.Al_Cerrar_Vista_Previa = [&](QObject* v) { cerrada = qobject_cast<TFrmRPreview*>(v) != nullptr; };
  auto frm = Abre(0, reporte);
  EXPECT_EQ(frm->windowTitle(), "LIBRO DE PRUEBA");
  EXPECT_TRUE(bExporta_Todos_Campos);
  ASSERT_EQ(frm->PageCount(), 3);
  auto* zoom = C<QComboBox>(*frm, "ZoomCB");
  const QStringList items{"25%", "50%", "75%", "100%", "150%", "200%", "Ancho de página", "Página entera"};
  for (int i = 0; i < items.size(); ++i) EXPECT_EQ(zoom->itemText(i), items[i]);

  struct Caso {
    const char* escrito;
    double zoom;
    const char* mostrado;
  };
  // A space before the sign and a comma as decimal mark are accepted: "75,5%" gives 0.755 and is
  // shown rounded as 76%. "80.5" gives 0.805 and shows 81%. Blank text changes nothing, so the
  // last case keeps the zoom of the one before it and the order of the cases matters.
  const Caso casos[] = {{"150 %", 1.5, "150%"}, {"75,5%", 0.755, "76%"}, {"80.5", 0.805, "81%"}, {"  ", 0.805, "81%"}};
  for (const Caso& c : casos) {
    zoom->setEditText(c.escrito);
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(frm->frxPreview1->Zoom(), c.zoom) << c.escrito;
    QApplication::processEvents();  // the queued refresh of the text
    EXPECT_EQ(zoom->currentText(), c.mostrado) << c.escrito;
  }
  // Setting the index from code does not emit activated, so the signal is sent by hand. Index 6 is
  // "Ancho de página" in the list above.
  emit zoom->activated(6);
  EXPECT_EQ(frm->frxPreview1->Modo_Zoom(), TModo_Zoom::Ancho_Pagina);
  QApplication::processEvents();
  // The factor that fits the width depends on the window's size, so the expected text is worked
  // out from the current zoom: 1.234 would show as "123%".
  EXPECT_EQ(zoom->currentText(), QString::number(std::lround(frm->frxPreview1->Zoom() * 100)) + "%");
  // A zoom step starts from the fitted size and goes back to a fixed factor, so later resizing no
  // longer sets the zoom.
  B(*frm, "ZoomPlusB")->click();
  EXPECT_EQ(frm->frxPreview1->Modo_Zoom(), TModo_Zoom::Factor);

  B(*frm, "LastB")->click();
  EXPECT_EQ(C<QLineEdit>(*frm, "PageE")->text(), "3");
  EXPECT_EQ(C<QLabel>(*frm, "OfNL")->text(), "De 3");
  auto* pagina = C<QLineEdit>(*frm, "PageE");
  // Typing the number and pressing Return moves the view from page 3 to page 2, and PriorB then
  // moves on to 1. That shows the typed page became the current one and was not just displayed.
  pagina->setText("2");
  QTest::keyClick(pagina, Qt::Key_Return);
  EXPECT_EQ(frm->frxPreview1->Pagina(), 2);
  B(*frm, "PriorB")->click();
  EXPECT_EQ(pagina->text(), "1");

  auto* barra = C<QToolBar>(*frm, "ToolBar1");
  // The key goes to the page view and not to the window, as it would with the focus on the pages.
  // F11 and a double click both switch full screen, and the tool bar follows.
  QTest::keyClick(frm->frxPreview1, Qt::Key_F11);
  EXPECT_TRUE(frm->Pantalla_Completa());
  EXPECT_FALSE(barra->isVisible());
  QTest::mouseDClick(frm->frxPreview1, Qt::LeftButton);
  EXPECT_FALSE(frm->Pantalla_Completa());
  EXPECT_TRUE(barra->isVisible());
  // Esc in full screen leaves it and keeps the window.
  QTest::keyClick(frm->frxPreview1, Qt::Key_F11);
  ASSERT_TRUE(frm->Pantalla_Completa());
  QTest::keyClick(frm->frxPreview1, Qt::Key_Escape);
  EXPECT_FALSE(frm->Pantalla_Completa());
  EXPECT_TRUE(barra->isVisible());
  EXPECT_TRUE(frm->isVisible());
  EXPECT_FALSE(cerrada);

  EXPECT_FALSE(Visible(*frm, "CancelB"));
  // Outside full screen the same key closes the window as a rejection and calls the closing
  // handler. cerrada was still false after the first Esc, so the two uses of the key are kept
  // apart.
  QTest::keyClick(frm->frxPreview1, Qt::Key_Escape);
  EXPECT_FALSE(frm->isVisible());
  EXPECT_EQ(frm->result(), QDialog::Rejected);
  EXPECT_TRUE(cerrada);
}

TEST_F(VistaPrevia, MenusDeExportacionYContextual) {
  int exportes = 0;
  auto frm = Abre(1, reporte);
  // Counts a call only if the window passes itself, so the check below covers both the number of
  // calls and their argument.
  frm->Al_Exportar_Datos = [&](TFrmRPreview& f) { exportes += &f == frm.get(); };
  auto* popup = C<QMenu>(*frm, "ExportPopup");
  QStringList textos;
  for (QAction* a : popup->actions()) textos << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(textos, QStringList({"", "-", "Archivo PDF..."}));
  QStringList menu;
  for (QAction* a : C<QMenu>(*frm, "RightMenu")->actions()) menu << (a->isSeparator() ? "-" : a->text());
  // The texts are compared exactly, including the space at the end of "Abrir Reporte ".
  EXPECT_EQ(menu, QStringList({"Imprimir", "Abrir Reporte ", "Grabar Reporte", "-", "Exportar a PDF",
                               "Exportar Data del reporte"}));
  B(*frm, "Btn_Excel")->click();
  EXPECT_EQ(exportes, 1);

  // Save and open a prepared report; the PDF filter asks for its file.
  QTemporaryDir dir;
  // One answer per file dialog, taken in order: the save, the open and the PDF export. The clicks
  // below must keep this order, or a dialog would get another one's path.
  dialogos->archivos = {dir.filePath("r.trp"), dir.filePath("r.trp"), dir.filePath("r.pdf")};
  B(*frm, "saveB")->click();
  // The name is copied now because the next steps replace the prepared report that holds it.
  const QString nombre = frm->frxPreview1->Reporte().Nombre;
  ASSERT_FALSE(nombre.isEmpty());
  // An empty report and another caption remove the old state, so the three pages and the title
  // checked after opening must come from the saved file.
  frm->frxPreview1->Reporte(TReportePreparado());
  frm->setWindowTitle("otro");
  B(*frm, "openB")->click();
  EXPECT_EQ(frm->PageCount(), 3);
  EXPECT_EQ(frm->windowTitle(), nombre);  // the caption is the opened report's name
  // The PDF choice starts in the folder of the program's exports, under the report's name.
  sDirExcel = dir.filePath("excel") + "/";
  // Forgets the folders of the save and open dialogs, so the list holds just the one the PDF
  // dialog starts with.
  dialogos->carpetas_archivo.clear();
  B(*frm, "PdfB")->click();
  EXPECT_TRUE(QFile::exists(dir.filePath("r.pdf")));
  ASSERT_EQ(dialogos->carpetas_archivo.size(), 1);
  const QFileInfo inicial(dialogos->carpetas_archivo[0]);
  // QFileInfo::path drops the final slash while sDirExcel has one, so it is put back for the
  // comparison. The folder checked is the one suggested, not the one of the file chosen.
  EXPECT_EQ(inicial.path() + "/", sDirExcel);
  EXPECT_EQ(inicial.suffix(), "pdf");
  EXPECT_FALSE(inicial.completeBaseName().isEmpty());
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Each showing records the download audit of the report's name and the source's rows, once
// for a run of equal titles.
TEST_F(VistaPrevia, RegistraLaDescargaUnaVezPorTitulo) {
  {
    auto frm = Abre(0, reporte);  // the window's own empty table
    // Showing the window has already recorded the title. These two activations repeat it and must
    // add no record, so this block accounts for a single line in the log.
    frm->Activa();
    frm->Activa();
  }
  TTablaMemoria errores;
  errores.Agrega_Campo("Error", TTipoCampo::Texto, 10);
  // Two rows in the table given as Table_Excel, and the audit must record 2 although the report
  // itself runs over 100 rows.
  errores.Append();
  errores.Append();
  TReporte blanco;
  Arma(blanco);
  blanco.Nombre = " ";
  auto frm = std::make_unique<TFrmRPreview>();
  // The table is handed over before show because the audit counts its rows when the window opens.
  frm->Table_Excel = &errores;
  frm->Table_Qry = 1;
  frm->frxPreview1->Enlaza(&blanco);
  frm->frxPreview1->Prepara_De_Nuevo();
  frm->show();
  QApplication::processEvents();
  EXPECT_EQ(frm->windowTitle(), " ");
  // Spaces of the title become underscores in the event: "LIBRO DE PRUEBA" is stored as
  // "LIBRO_DE_PRUEBA" and a single space as "_".
  EXPECT_EQ(Descargas(), QStringList({"LIBRO_DE_PRUEBA | Registros Descargados: 0", "_ | Registros Descargados: 2"}));
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  // The window never frees what it was given.
  frm.reset();
  EXPECT_EQ(errores.RecordCount(), 2);
}

// Search, page setup and outline through the seam's dialogs.
TEST_F(VistaPrevia, BuscaPaginaYEsquema) {
  QString buscado = "Linea 90";
  // The hook tells the dialogs apart by type and answers each one. It reads buscado by reference,
  // so changing the variable later changes what the next search types.
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* pedido = qobject_cast<QInputDialog*>(d)) {
      pedido->setTextValue(buscado);
      return int(mrOk);
    }
    if (auto* pagina = qobject_cast<QPageSetupDialog*>(d)) {
      // The dialog's printer carries the choice back: the window reads the orientation from it
      // once the dialog is accepted.
      pagina->printer()->setPageOrientation(QPageLayout::Landscape);
      return int(mrOk);
    }
    return int(mrCancel);
  };
  TGrupo grupo;
  // Integer division groups the rows by fifties: rows 1 to 50 give key 0 and rows 51 to 100 give
  // key 1. The header is filled in with the first row of its group, hence "Bloque 51" for the
  // second one.
  grupo.Clave = [](const TContexto_Reporte& c) { return QVariant((c.Campo("Linea").toInt() - 1) / 50); };
  grupo.Encabezado.Alto = 6;
  grupo.Encabezado.Texto(0, 0, 80, 6, "Bloque [Linea]");
  reporte.Grupos = {grupo};
  auto frm = Abre(0, reporte);
  const int paginas = frm->PageCount();
  B(*frm, "findB")->click();
  EXPECT_EQ(frm->frxPreview1->Pagina(), paginas);
  EXPECT_EQ(C<QLineEdit>(*frm, "PageE")->text(), QString::number(paginas));
  buscado = "no esta";
  B(*frm, "findB")->click();
  // A search without a match tells the user in one message, and the first search, which did match,
  // left none.
  ASSERT_EQ(dialogos->mensajes.size(), 1);

  B(*frm, "PageSettingsB")->click();
  // The new orientation must reach both the caller's report and the prepared pages, which proves
  // that the pages were laid out again and not just drawn differently.
  EXPECT_EQ(reporte.Orientacion, TOrientacion::Horizontal);
  EXPECT_EQ(frm->frxPreview1->Reporte().Orientacion, TOrientacion::Horizontal);
  EXPECT_GT(frm->PageCount(), paginas);  // shorter pages
  EXPECT_EQ(C<QLabel>(*frm, "OfNL")->text(), "De " + QString::number(frm->PageCount()));

  B(*frm, "OutLineB")->click();
  auto* esquema = C<QTreeWidget>(*frm, "Outline");
  ASSERT_TRUE(esquema->isVisible());
  ASSERT_EQ(esquema->topLevelItemCount(), 2);
  EXPECT_EQ(esquema->topLevelItem(1)->text(0), "Bloque 51");
  // The tree item keeps its page number under UserRole in column 0, which is what a click uses to
  // move the view.
  const int pagina = esquema->topLevelItem(1)->data(0, Qt::UserRole).toInt();
  EXPECT_GT(pagina, 1);
  emit esquema->itemClicked(esquema->topLevelItem(1), 0);
  EXPECT_EQ(frm->frxPreview1->Pagina(), pagina);
}

// Printing goes through the print dialog of the seam, on the printer it leaves set up.
TEST_F(VistaPrevia, ImprimeConElDialogo) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("impreso.pdf");
  QStringList vistos;
  dialogos->al_modal = [&](QDialog* d) {
    // Each dialog's name is noted, so the list compared after the click also shows that printing
    // opened one dialog and no other.
    vistos << d->objectName();
    auto* pd = qobject_cast<QPrintDialog*>(d);
    if (!pd) return int(mrCancel);
    // Sending the printer's output to a PDF file lets the test print without a printer and read
    // the result.
    pd->printer()->setOutputFormat(QPrinter::PdfFormat);
    pd->printer()->setOutputFileName(pdf);
    return int(mrOk);
  };
  auto frm = Abre(0, reporte);
  B(*frm, "PrintB")->click();
  EXPECT_EQ(vistos, QStringList({"PrintDialog1"}));
  QProcess p;
  // The folders are given explicitly because the fixture has replaced PATH, where pdftotext would
  // not be found. The "-" sends the text to standard output.
  p.start(QStandardPaths::findExecutable("pdftotext", {"/usr/bin", "/usr/local/bin", "/bin"}), {pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texto.contains("Pagina : 3 de 3")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Linea 100"));
}

// A printer whose output is a PDF file on a full disk: the print fails with a box naming the file
// and the cause, and the old file keeps its bytes; once there is room the same print writes it.
TEST_F(VistaPrevia, ImprimirEnUnArchivoDeUnDiscoLlenoFallaYConservaElArchivo) {
  QTemporaryDir dir;
  TCarpeta_Llena lleno(dir.filePath("lleno"));
  QString motivo;
  // Without the small file system there is nothing to test, so the test is skipped with the reason
  // instead of failing.
  if (!lleno.Monta(&motivo)) GTEST_SKIP() << motivo.toStdString();
  const QString pdf = lleno.Ruta() + "/impreso.pdf";
  // An unreadable file gives an empty array. The %%EOF check on the first print rules that out, so
  // the later comparison cannot match two empty results.
  const auto lee = [&pdf] {
    QFile f(pdf);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  dialogos->al_modal = [&](QDialog* d) {
    auto* pd = qobject_cast<QPrintDialog*>(d);
    if (!pd) return int(mrCancel);
    pd->printer()->setOutputFormat(QPrinter::PdfFormat);
    pd->printer()->setOutputFileName(pdf);
    return int(mrOk);
  };
  // Five rows make a short report beside the fixture's one of several pages, so the failure is
  // tried with little and with much output.
  TTablaMemoria pocas;
  pocas.Agrega_Campo("Linea", TTipoCampo::Entero);
  for (int i = 0; i < 5; ++i) {
    pocas.Append();
    pocas.FieldByName("Linea").AsInteger(i + 1);
  }
  TReporte una;
  Arma(una);
  una.Datos(pocas);
  for (TReporte* r : {&una, &reporte}) {
    auto frm = Abre(0, *r);
    SCOPED_TRACE(frm->PageCount());
    B(*frm, "PrintB")->click();
    ASSERT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join('\n').toStdString();
    const QByteArray antes = lee();
    // A complete PDF ends with this mark, so the bytes kept for comparison are those of a whole
    // document.
    ASSERT_TRUE(antes.trimmed().endsWith("%%EOF"));
    lleno.Llena();
    B(*frm, "PrintB")->click();
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->Ultimo().texto,
              "No se pudo escribir el archivo " + pdf + ": " + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(lee(), antes);
    // No partial or temporary file, hidden ones included, may stay beside the old PDF and relleno.
    EXPECT_EQ(QDir(lleno.Ruta()).entryList(QDir::Files | QDir::Hidden), (QStringList{"impreso.pdf", "relleno"}));
    // Makes room again, so the next report's first print can replace the file. The messages are
    // cleared too, because each round expects none before the disk is filled and one after.
    lleno.Vacia();
    dialogos->mensajes.clear();
  }
}

// The e-mail filter is there only when the desktop has a mail program; it hands the PDF over.
TEST_F(VistaPrevia, CorreoPorElProgramaDelEscritorio) {
  {
    // This window is opened before the program exists in PATH, and it is closed with the block
    // before the program is created.
    auto frm = Abre(0, reporte);
    EXPECT_FALSE(Visible(*frm, "EmailB"));
  }
  const QString registro = QDir(ruta.Carpeta()).filePath("llamada.txt");
  QFile stub(QDir(ruta.Carpeta()).filePath("xdg-email"));
  ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
  // The script writes its arguments one per line to a temporary name and then renames it. The file
  // the test waits for therefore appears complete, and the test cannot read half of the arguments.
  stub.write(("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + registro + ".tmp'\nmv '" + registro + ".tmp' '" +
              registro + "'\n")
                 .toUtf8());
  stub.close();
  stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
  // The test's folder stays first, so its xdg-email is found before an installed one. The system
  // folders are added because the script needs mv.
  qputenv("PATH", (ruta.Carpeta() + ":/usr/bin:/bin").toUtf8());

  TReporte con_correo;
  Arma(con_correo);
  auto frm = Abre(0, con_correo);
  ASSERT_TRUE(Visible(*frm, "EmailB"));
  // Changing the report's options does nothing to the window until Activa reads them again, so
  // each change is followed by that call.
  con_correo.Vista_Previa.Botones |= pbNoEmail;
  frm->Activa();
  EXPECT_FALSE(Visible(*frm, "EmailB"));
  con_correo.Vista_Previa.Botones &= ~TBotones_Vista(pbNoEmail);
  frm->Activa();
  B(*frm, "EmailB")->click();
  // The mail program runs as a process of its own, so the test keeps handling events for up to ten
  // seconds until its file appears.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(registro), 10000);
  QFile f(registro);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList args = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  // The path of the PDF is the argument right after this one, so the test also checks that
  // something follows it.
  const int i = args.indexOf("--attach");
  ASSERT_GE(i, 0) << args.join(' ').toStdString();
  ASSERT_LT(i + 1, args.size());
  EXPECT_TRUE(args[i + 1].endsWith("LIBRO_DE_PRUEBA.pdf")) << args[i + 1].toStdString();
  EXPECT_TRUE(QFile::exists(args[i + 1]));
  // Not in the save button's menu.
  for (QAction* a : C<QMenu>(*frm, "ExportPopup")->actions()) EXPECT_FALSE(a->text().contains("Correo"));
  // The PDF is still there after the hand-over, as checked above, so the test removes it itself.
  QFile::remove(args[i + 1]);
}

// The audit's error box activates the window again: the audit is tried once per opening.
TEST_F(VistaPrevia, LaDescargaFallidaSeIntentaUnaVezPorApertura) {
  // Without the detail table the audit cannot be written, so opening the window shows an error
  // box.
  Ejecuta("DROP TABLE KX_SYS_LOG_DET");
  auto frm = Abre(0, reporte);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  frm->Activa();
  frm->Activa();
  EXPECT_EQ(dialogos->mensajes.size(), 1);
  // Closing and showing the same window counts as a new opening, while the two activations above
  // belonged to the first one and added no message.
  frm->reject();
  frm->show();
  QApplication::processEvents();
  EXPECT_EQ(dialogos->mensajes.size(), 2);  // a new opening tries again
}

// Full screen, on and off, inside the modal loop: the window stays open until it is closed.
TEST_F(VistaPrevia, PantallaCompletaDentroDelBucleModal) {
  // The window is not opened through Abre, because exec has to show it and run the modal loop
  // itself.
  auto frm = std::make_unique<TFrmRPreview>();
  frm->frxPreview1->Enlaza(&reporte);
  frm->frxPreview1->Prepara_De_Nuevo();
  TFrmRPreview* w = frm.get();
  bool visible = false, completa = false, barra_oculta = false, cerrada_por_prueba = false;
  // The first timer fires once exec is running. The pauses of 20 ms let the window system apply
  // each change of state before it is checked. The variables are captured by reference, which
  // holds because exec does not return before the last timer calls accept.
  QTimer::singleShot(0, w, [&] {
    B(*w, "FullScreenBtn")->click();
    QTimer::singleShot(20, w, [&] {
      visible = w->isVisible();
      completa = w->Pantalla_Completa() && w->windowState().testFlag(Qt::WindowFullScreen);
      barra_oculta = !C<QToolBar>(*w, "ToolBar1")->isVisible();
      QTest::keyClick(w->frxPreview1, Qt::Key_F11);
      QTimer::singleShot(20, w, [&] {
        visible = visible && w->isVisible();
        cerrada_por_prueba = true;
        w->accept();
      });
    });
  });
  // Accepted can come only from the accept in the innermost timer. Had switching full screen ended
  // the loop, the result or cerrada_por_prueba would differ.
  EXPECT_EQ(w->exec(), QDialog::Accepted);
  EXPECT_TRUE(cerrada_por_prueba);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(completa);
  EXPECT_TRUE(barra_oculta);
  EXPECT_FALSE(w->Pantalla_Completa());
  EXPECT_FALSE(w->windowState().testFlag(Qt::WindowFullScreen));
}

// No button shows its component name; the outline button has its own caption.
TEST_F(VistaPrevia, LosBotonesMuestranTextosDelUsuario) {
  auto frm = Abre(0, reporte);
  for (QToolButton* b : C<QToolBar>(*frm, "ToolBar1")->findChildren<QToolButton*>()) {
    // Qt adds buttons of its own to a tool bar, such as the one for the overflow menu, with no
    // name or one that starts with qt_. They are not the window's controls.
    if (b->objectName().isEmpty() || b->objectName().startsWith("qt_")) continue;
    EXPECT_NE(b->text(), b->objectName());
    EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
  }
  EXPECT_EQ(B(*frm, "OutLineB")->text(), "Esquema");
  EXPECT_TRUE(B(*frm, "OutLineB")->toolTip().isEmpty());
}

// The search marks the text it found on its page; a search that finds nothing removes the mark.
TEST_F(VistaPrevia, LaBusquedaMarcaElTextoEncontrado) {
  QString buscado = "Linea 57";
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* pedido = qobject_cast<QInputDialog*>(d)) {
      pedido->setTextValue(buscado);
      return int(mrOk);
    }
    return int(mrCancel);
  };
  auto frm = Abre(0, reporte);
  TVisor_Reporte* visor = frm->frxPreview1;
  // The prepared report is searched directly first, which gives the page and box that the window's
  // search must arrive at.
  const auto hallado = visor->Reporte().Busca(buscado);
  ASSERT_TRUE(hallado.has_value());
  // The view moves to the page of the match before the first picture, so that the two pictures
  // differ by the mark and not by the page.
  visor->Pagina(hallado->Pagina);
  const QImage sin_marca = visor->grab().toImage();
  B(*frm, "findB")->click();
  EXPECT_EQ(visor->Pagina(), hallado->Pagina);
  EXPECT_EQ(visor->Pagina_Marcada(), hallado->Pagina);
  EXPECT_EQ(visor->Caja_Marcada(), hallado->Caja);
  const QImage con_marca = visor->grab().toImage();
  EXPECT_NE(con_marca, sin_marca);
  // The mark is inside the text's box (plus its outline), nowhere else.
  const QRect caja = QRectF(hallado->Caja.topLeft() * visor->Escala(), hallado->Caja.size() * visor->Escala())
                         .toAlignedRect()
                         .adjusted(-3, -3, 3, 3);
  int fuera = 0;
  for (int y = 0; y < con_marca.height(); ++y)
    for (int x = 0; x < con_marca.width(); ++x)
      if (!caja.contains(x, y) && con_marca.pixel(x, y) != sin_marca.pixel(x, y)) ++fuera;
  EXPECT_EQ(fuera, 0);
  // Another page does not show it.
  visor->Pagina(hallado->Pagina == 1 ? 2 : 1);
  EXPECT_EQ(visor->Pagina_Marcada(), hallado->Pagina);
  buscado = "no esta";
  B(*frm, "findB")->click();
  // Page 0 stands for no mark, as pages are counted from 1.
  EXPECT_EQ(visor->Pagina_Marcada(), 0);
}

// A saved report whose last outline level was changed to 2^31-1: the preview refuses it with
// the reason and keeps the pages and outline it showed.
TEST_F(VistaPrevia, AbrirUnReporteDanadoLoRechaza) {
  TGrupo grupo;
  grupo.Clave = [](const TContexto_Reporte& c) { return QVariant((c.Campo("Linea").toInt() - 1) / 50); };
  grupo.Encabezado.Alto = 6;
  grupo.Encabezado.Texto(0, 0, 80, 6, "Bloque [Linea]");
  reporte.Grupos = {grupo};
  auto frm = Abre(0, reporte);
  const int paginas = frm->PageCount();
  QTemporaryDir dir;
  const QString archivo = dir.filePath("r.trp");
  // The same path answers the save and then the open, so the file opened is the one changed in
  // between.
  dialogos->archivos = {archivo, archivo};
  B(*frm, "saveB")->click();
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // The file ends with the level of the last outline entry, a 32-bit integer with the high byte
  // first. Overwriting the last four bytes with 7F FF FF FF turns it into 2147483647 and leaves
  // the rest valid.
  ASSERT_TRUE(f.seek(f.size() - 4));
  f.write(QByteArray("\x7F\xFF\xFF\xFF", 4));
  f.close();
  B(*frm, "openB")->click();
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().texto,
            QString::fromUtf8("Reporte preparado dañado: nivel 2147483647 del esquema no válido"));
  EXPECT_EQ(frm->PageCount(), paginas);
  B(*frm, "OutLineB")->click();
  // The outline of the report on view still has its two groups, rows 1 to 50 and 51 to 100.
  EXPECT_EQ(C<QTreeWidget>(*frm, "Outline")->topLevelItemCount(), 2);
}

}  // namespace
