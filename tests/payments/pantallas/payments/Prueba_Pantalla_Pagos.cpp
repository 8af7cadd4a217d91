// The screen "Mantenedor de Pagos de Tesorería ", headless, found by its component names.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "Abre_Archivo.h"
#include "DM_Global_Var.h"
#include "Exporta_Datos.h"
#include "Frm_DetallePago.h"
#include "Frm_PagosTesoreria.h"
#include "Muestra_Grilla.h"
#include "Pagos_Prueba.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Visor_Reporte.h"

namespace {

// Fixture that adds to the payments base the rows this screen reads and holds the screen itself. A
// test opens it with Abre, fills the filter with Escribe and presses the widgets found by Hijo.
// Where a modal dialog is expected, the test first sets dialogos->al_modal, whose return value is
// the dialog's answer.
class PantallaPagos : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    // An ASSERT that fails in the base SetUp only returns from that function, so without this
    // check the inserts below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    Planta_Origenes();
    Planta_Cuenta("BANCO1", "CTA-CLP", "CLP");
    // One UF is 38,000 CLP on 20/03/2025, the date the tests pay with: 100 UF are the 3,800,000
    // CLP seen in the totals. The profile row is what lets "Chk_ComprasVentas" show.
    Ejecuta({"INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'UF', 'BC', 'CLP', 38000, NULL)",
             "INSERT INTO KX_SYS_PERFIL_OPC (cod_perfil, nombre_programa, ejecuta_sn) VALUES ('SUP', "
             "'ZEV_TE_07_01', 'S')"});
    Ejecuta("INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA DEMO S.A.', 'DEMO', '')");
    fItem_Dir_Usuario = 1;
  }
  void TearDown() override {
    // The screen must go before the base TearDown. Left to the member's own destruction it would
    // outlive it, since the fixture object is destroyed after TearDown.
    pantalla.reset();
    TPruebaPagos::TearDown();
  }
  // Builds the screen through its registered factory, the way the program reaches it by name, and
  // then registers the name again with an empty entry. The pointer returned is borrowed: pantalla
  // keeps the ownership.
  TFrmPagosTesoreria* Abre() {
    Registra_Pantalla_Pagos_Tesoreria();
    QWidget* w = Fabrica_Pantalla("FrmPagosTesoreria")();
    Registra_Pantalla("FrmPagosTesoreria", {});
    auto* f = qobject_cast<TFrmPagosTesoreria*>(w);
    pantalla.reset(f);
    // pantalla owns the widget. With delete on close, the tests that close the screen would read a
    // destroyed object afterwards and the unique_ptr would delete it a second time.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    QApplication::processEvents();
    return f;
  }
  // Searches the whole tree below padre by object name and type. A missing child records a failure
  // but does not stop the test, because ASSERT cannot be used in a function that returns a value;
  // the caller then holds nullptr.
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // Types key by key, so that the field's validator and key handling see each character, which
  // setText would bypass. The signal is emitted by hand because the focus stays in the field and
  // nothing else would announce the end of the edit.
  static void Escribe(QLineEdit* e, const QString& texto) {
    e->setFocus();
    e->selectAll();
    e->del();
    QTest::keyClicks(e, texto);
    emit e->editingFinished();
  }
  // Same entry for an editable combo, through its inner line edit. The ASSERT leaves only this
  // helper; the calling test goes on.
  static void Escribe(QWidget* f, const char* nombre, const QString& texto) {
    auto* combo = Hijo<QComboBox>(f, nombre);
    ASSERT_NE(combo, nullptr);
    Escribe(combo->lineEdit(), texto);
  }
  // The run's grid row of a flow; -1 when absent.
  static int Fila_Grilla(QTableView* g, const QString& sFolio) {
    // Column 1 holds the flow's folio as shown; the first match wins. Rows are looked up by folio
    // so that the tests do not depend on the grid's order.
    for (int i = 0; i < g->model()->rowCount(); ++i)
      if (g->model()->index(i, 1).data().toString() == sFolio) return i;
    return -1;
  }

  // Null until Abre runs. A test may reset it early, since the reset in TearDown does nothing on
  // an empty pointer.
  std::unique_ptr<TFrmPagosTesoreria> pantalla;
};

// Select, pay one row in "Detalle Pago", print, and leave answering No to the exit question:
// the payment reaches KX_TES_EGRING and the run's work rows are gone.
TEST_F(PantallaPagos, SeleccionaPagaImprimeYSale) {
  TFrmPagosTesoreria* f = Abre();
  EXPECT_EQ(f->windowTitle(), "Mantenedor de Pagos de Tesorería ");
  // Nothing is selected or edited yet. "BTN_Marca" wakes with the selection below, "BTN_Grabar"
  // only once a row has been paid.
  EXPECT_FALSE(Hijo<QPushButton>(f, "BTN_Grabar")->isEnabled());
  EXPECT_FALSE(Hijo<QPushButton>(f, "BTN_Marca")->isEnabled());
  EXPECT_FALSE(Hijo<QCheckBox>(f, "Chk_ComprasVentas")->isHidden());  // the profile's right of ZEV_TE_07_01
  Escribe(f, "Cbo_Cartera", "CUI");
  Escribe(f, "Ed_fecha_Desde", "01/03/2025");
  Escribe(f, "Ed_fecha_Hasta", "31/03/2025");
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  auto* grilla = Hijo<QTableView>(f, "Grid_Detalle");
  // With purchases and sales left unticked the period gives V1 to V6 and purchase 503.
  ASSERT_EQ(grilla->model()->rowCount(), 7);
  EXPECT_EQ(grilla->model()->columnCount(), 24);
  EXPECT_EQ(grilla->model()->headerData(3, Qt::Horizontal).toString(), "Folio\nOMD");
  // Every amount on one line, whole in its column.
  QApplication::processEvents();
  EXPECT_FALSE(grilla->wordWrap());
  for (int c = 0; c < grilla->model()->columnCount(); ++c) {
    // A hidden column reports width 0 and would fail the comparison below.
    if (grilla->isColumnHidden(c)) continue;
    for (int r = 0; r < grilla->model()->rowCount(); ++r) {
      const QString texto = grilla->model()->index(r, c).data().toString();
      EXPECT_GT(grilla->columnWidth(c), grilla->fontMetrics().horizontalAdvance(texto)) << texto.toStdString();
    }
  }
  EXPECT_TRUE(Hijo<QPushButton>(f, "BTN_Marca")->isEnabled());
  // Only V2 is paid beforehand, so the total starts at its 3,800,000.
  EXPECT_EQ(Hijo<QLabel>(f, "Lbl_Total_Pagado")->text(), "3,800,000 CLP");
  // Mensajes hands over the messages gathered since its last call and empties the list, so each
  // check sees only what its own step produced.
  EXPECT_EQ(Mensajes(), QStringList{});

  QStringList vistos;
  // Runs inside the double click further down, while the dialog is modal. Each dialog's name is
  // noted and any other than the detail is cancelled, so an unexpected window shows up in vistos.
  dialogos->al_modal = [&](QDialog* d) {
    vistos << d->objectName();
    if (!qobject_cast<TFrmDetallePago*>(d)) return int(mrCancel);
    d->show();
    EXPECT_EQ(d->windowTitle(), "Detalle Pago");
    EXPECT_EQ(Hijo<QLineEdit>(d, "wwDBEdit1")->text(), "100.0000");  // the amount due proposed
    Escribe(Hijo<QComboBox>(d, "DBDateEdit1")->lineEdit(), "20/03/2025");
    Escribe(Hijo<QLineEdit>(d, "EdBanco"), "BANCO1");
    Escribe(Hijo<QLineEdit>(d, "EdCuenta"), "CTA-CLP");
    // An amount that cannot be read stays as typed and the save refuses it, naming the field.
    auto* um = Hijo<QLineEdit>(d, "wwDBEdit1");
    // Both commas turn into dots, which leaves three decimal marks in the text and no number to
    // read.
    Escribe(um, "1,500,000.50");  // "," types the decimal mark
    EXPECT_EQ(um->text(), "1.500.000.50");
    Hijo<QPushButton>(d, "BTN_Grabar")->click();
    EXPECT_TRUE(d->isVisible());
    // Kept in a variable because the call empties the list, and the size, the text and the failure
    // output all need it. The isEmpty test below protects front(), as a failed EXPECT does not
    // stop the lambda.
    const QStringList avisos = Mensajes();
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_TRUE(!avisos.isEmpty() && avisos.front().startsWith("¡Valor Ingresado No es válido!\nValor Pago UM: "))
        << avisos.join("; ").toStdString();
    // The refusal also puts the cursor back in the field at fault.
    EXPECT_EQ(d->focusWidget(), um);
    Escribe(um, "100");
    Hijo<QPushButton>(d, "BTN_Grabar")->click();
    // The second save is accepted and closes the dialog with its own result, which goes back to
    // the screen as if the user had answered.
    return d->result();
  };
  const int fila = Fila_Grilla(grilla, "V1");
  ASSERT_GE(fila, 0);
  // The signal is emitted directly, without mouse coordinates. The modal handler has finished by
  // the time it returns, so vistos can be checked at once.
  emit grilla->doubleClicked(grilla->model()->index(fila, 1));
  EXPECT_EQ(vistos, QStringList{"FrmDetallePago"});
  EXPECT_TRUE(Hijo<QPushButton>(f, "BTN_Grabar")->isEnabled());
  // V2's 3,800,000 plus V1's 100 x 38,000 = 3,800,000.
  EXPECT_EQ(Hijo<QLabel>(f, "Lbl_Total_Pagado")->text(), "7,600,000 CLP");
  EXPECT_EQ(Mensajes(), QStringList{});

  // The report shows the row as edited, before the save.
  QString texto;
  // Replaces the handler of the detail dialog. The report is exported from the preview's own copy,
  // so the text checked is that of the document the user sees.
  dialogos->al_modal = [&](QDialog* d) {
    auto* vista = qobject_cast<TFrmRPreview*>(d);
    if (!vista) return int(mrCancel);
    vista->show();
    QApplication::processEvents();
    const QString pdf = QDir(Carpeta()).filePath("pagos.pdf");
    vista->frxPreview1->Reporte().Exporta_PDF(pdf);
    vista->close();
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished(30000);
    // Line breaks and runs of spaces become single spaces, so a phrase is found even where the PDF
    // splits it.
    texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    return int(mrOk);
  };
  Hijo<QPushButton>(f, "BTN_Imprimir")->click();
  for (const char* s : {"INFORME PAGOS DE TESORERIA", "Cartera : CUI", "Fecha Inicial : 01/03/2025",
                        "Fecha Final : 31/03/2025", "Emisor : TODOS", "Instrumento : TODOS", "Pendiente Pago : NO",
                        "501/1", "20/03/2025", "TOTALES", "7,600,000.00", "EMPRESA DEMO S.A.", "Nemotécnico", "Cupón"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
  // No text of the report is UTF-8 read as Latin-1 ("NemotÃ©cnico").
  EXPECT_FALSE(texto.contains(QChar(0xC3)) || texto.contains(QChar(0xC2))) << texto.toStdString();

  // The question asks about leaving without saving, so No means save and then leave: the second
  // message and the row in KX_TES_EGRING follow from it.
  dialogos->respuestas = {mrNo};
  Hijo<QToolButton>(f, "btnCC")->click();
  EXPECT_EQ(Mensajes(), (QStringList{" Desea Salir Sin Grabar?", "Grabación Finalizada"}));
  // substr keeps the ten characters of the date and drops any time part.
  EXPECT_EQ(Valor("SELECT substr(FECHA_PAGO, 1, 10) || '|' || MONTO_UM_PAGADO || '|' || CODIGO_BANCO || '|' || "
                  "CUENTA_BANCO FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V1'"),
            "2025-03-20|100.0|BANCO1|CTA-CLP");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS"), "0");
  EXPECT_FALSE(f->isVisible());
}

// The report's data exported from its preview to a workbook of the user's choosing: an unpaid
// row's "FECHA_PAGO" is an empty cell of the date column, never a text "0"; the sheet takes the
// file's name without its extension.
TEST_F(PantallaPagos, ElLibroDelInformeDejaVaciaLaFechaDeUnaFilaImpaga) {
  TFrmPagosTesoreria* f = Abre();
  Escribe(f, "Cbo_Cartera", "CUI");
  Escribe(f, "Ed_fecha_Desde", "01/03/2025");
  Escribe(f, "Ed_fecha_Hasta", "31/03/2025");
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  // The export settings have to be in place before the preview's Excel button is pressed inside
  // the handler.
  sDirExcel = Carpeta() + "/";
  sExtencion = "XLSX";
  sDesplegar = "NO";
  bUsa_LibXL = true;
  TConfiguracion_Exporta configuracion;
  configuracion.bConsulta = false;
  Graba_Configuracion_Exporta(configuracion);
  // The name chosen ends in .XLS while the extension set is XLSX. The search for *.xlsx below
  // therefore also proves that the extension was replaced.
  dialogos->archivos << Carpeta() + "/INFORME_PAGOS_DE_TESORERIAS.XLS";
  // The export starts from the preview while it is still modal; any other dialog is cancelled.
  dialogos->al_modal = [](QDialog* d) {
    if (auto* vista = qobject_cast<TFrmRPreview*>(d)) {
      vista->show();
      if (auto* b = vista->findChild<QToolButton*>("Btn_Excel")) b->click();
    }
    return int(mrCancel);
  };
  Hijo<QPushButton>(f, "BTN_Imprimir")->click();
  const QStringList libros = QDir(Carpeta()).entryList({"*.xlsx"});
  // On failure the screen's messages are printed, since an export that was refused would have said
  // why there.
  ASSERT_EQ(libros.size(), 1) << Mensajes().join(" / ").toStdString();
  QProcess lector;
  lector.start("/usr/bin/python3", {TESORERIA_DIR_DB "/../tests/reporting/lee_libro.py", Carpeta() + "/" + libros[0]});
  lector.waitForFinished(60000);
  ASSERT_EQ(lector.exitCode(), 0) << lector.readAllStandardError().toStdString();
  // The script prints JSON: "hojas" lists the sheet names and "celdas" maps an address such as
  // "A9" to an object with the value "v" and the type "t".
  const QJsonObject libro = QJsonDocument::fromJson(lector.readAllStandardOutput()).object();
  EXPECT_EQ(libro["hojas"].toArray().at(0).toString(), "INFORME_PAGOS_DE_TESORERIAS");
  const QJsonObject celdas = libro["celdas"].toObject();
  QString columna;
  // The headings are in row 8 and the data starts in row 9. Only the columns of one letter, A to
  // Z, are searched.
  for (char c = 'A'; c <= 'Z' && columna.isEmpty(); ++c)
    if (celdas[QString(QLatin1Char(c)) + "8"].toObject()["v"].toString() == "FECHA_PAGO") columna = QLatin1Char(c);
  ASSERT_FALSE(columna.isEmpty());
  int impagas = 0;
  // The data ends at the first row without a cell in column A.
  for (int fila = 9; celdas.contains("A" + QString::number(fila)); ++fila) {
    const QJsonObject fecha = celdas[columna + QString::number(fila)].toObject();
    SCOPED_TRACE(fila);
    // Only an explicit null counts as empty. A cell missing from the JSON gives an undefined
    // value, which is not null, so it falls to the type check and fails there, as a text "0" does.
    if (fecha["v"].isNull()) {
      ++impagas;
    } else {
      EXPECT_EQ(fecha["t"].toString(), "d") << fecha["v"].toVariant().toString().toStdString();
    }
  }
  // Without an unpaid row the loop would pass having proved nothing about empty dates.
  EXPECT_GT(impagas, 0);
}

// A flow paid in dollars beside one paid in pesos: the screen's totals, the report's and its
// workbook keep each amount in its currency (never 3,801,000 "MC"); the workbook carries the
// currency of the paid MC in the column beside it.
TEST_F(PantallaPagos, LosTotalesYElLibroLlevanLaMonedaDelPagado) {
  // Written before the screen opens, so V4 arrives in the selection as already paid, in USD beside
  // V2's CLP.
  Ejecuta("UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 3, 20) +
          "', MONTO_UM_PAGADO = 100, MONTO_MC_PAGADO = 1000.5, MONEDA_MC_PAGADO = 'USD', ORIGEN_PAGO = 'P' WHERE "
          "FOLIO_INTERNO = 'V4'");
  TFrmPagosTesoreria* f = Abre();
  Escribe(f, "Cbo_Cartera", "CUI");
  Escribe(f, "Ed_fecha_Desde", "01/03/2025");
  Escribe(f, "Ed_fecha_Hasta", "31/03/2025");
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  // V2 gives the pesos and V4 the dollars; each currency keeps its own sum.
  EXPECT_EQ(Hijo<QLabel>(f, "Lbl_Total_Pagado")->text(), "3,800,000 CLP  1,000.5 USD");
  // V4 and V5 are due in the forward's dollars; V1, V2, V6 and purchase 503 in pesos, less V3.
  EXPECT_EQ(Hijo<QLabel>(f, "Lbl_Total_Vcto")->text(), "15,010,000 CLP  7,600,000 USD");

  sDirExcel = Carpeta() + "/";
  sExtencion = "XLSX";
  sDesplegar = "NO";
  bUsa_LibXL = true;
  TConfiguracion_Exporta configuracion;
  configuracion.bConsulta = false;
  Graba_Configuracion_Exporta(configuracion);
  dialogos->archivos << Carpeta() + "/INFORME_PAGOS_DE_TESORERIAS.XLS";
  QString texto;
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* vista = qobject_cast<TFrmRPreview*>(d)) {
      vista->show();
      QApplication::processEvents();
      const QString pdf = QDir(Carpeta()).filePath("pagos.pdf");
      vista->frxPreview1->Reporte().Exporta_PDF(pdf);
      QProcess p;
      // Here the page layout is kept and the spaces are not collapsed, because the patterns below
      // look for totals that stand side by side.
      p.start("pdftotext", {"-layout", pdf, "-"});
      p.waitForFinished(30000);
      texto = QString::fromUtf8(p.readAllStandardOutput());
      // The PDF and the workbook come from the same preview, so both show the same run.
      if (auto* b = vista->findChild<QToolButton*>("Btn_Excel")) b->click();
    }
    return int(mrCancel);
  };
  Hijo<QPushButton>(f, "BTN_Imprimir")->click();
  EXPECT_TRUE(texto.contains("1,000.50 USD")) << texto.toStdString();
  // "." does not match a line break, so the amount due and the amount paid in CLP must be on the
  // same line of the totals.
  EXPECT_TRUE(texto.contains(QRegularExpression("TOTALES\\s+15,010,000.00 CLP.*3,800,000.00 CLP")))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains(QRegularExpression("7,600,000.00 USD\\s+1,000.50 USD"))) << texto.toStdString();

  const QStringList libros = QDir(Carpeta()).entryList({"*.xlsx"});
  ASSERT_EQ(libros.size(), 1) << Mensajes().join(" / ").toStdString();
  QProcess lector;
  lector.start("/usr/bin/python3", {TESORERIA_DIR_DB "/../tests/reporting/lee_libro.py", Carpeta() + "/" + libros[0]});
  lector.waitForFinished(60000);
  ASSERT_EQ(lector.exitCode(), 0) << lector.readAllStandardError().toStdString();
  const QJsonObject celdas = QJsonDocument::fromJson(lector.readAllStandardOutput()).object()["celdas"].toObject();
  // Gives the letter of the column whose heading in row 8 is titulo, or a null QChar when there is
  // none.
  auto columna = [&celdas](const QString& titulo) {
    for (char c = 'A'; c <= 'Z'; ++c)
      if (celdas[QString(QLatin1Char(c)) + "8"].toObject()["v"].toString() == titulo) return QChar(QLatin1Char(c));
    return QChar();
  };
  const QChar pagado = columna("MONTO_MC_PAGADO"), moneda = columna("MONEDA_MC_PAGADO"),
              folio = columna("FOLIO_INTERNO");
  // moneda needs no check here: if it were null its code would be 0 and the comparison with the
  // letter after pagado would fail.
  ASSERT_FALSE(pagado.isNull() || folio.isNull());
  EXPECT_EQ(moneda.unicode(), pagado.unicode() + 1);
  QStringList filas;
  for (int fila = 9; celdas.contains("A" + QString::number(fila)); ++fila) {
    // Reads a cell of the current row as text, whether it holds a number or a string, so 1000.5
    // becomes "1000.5".
    auto v = [&](QChar c) { return celdas[QString(c) + QString::number(fila)].toObject()["v"].toVariant().toString(); };
    // Rows still unpaid carry 0 in the paid amount and are left out.
    if (v(pagado) != "0") filas << v(folio) + ":" + v(pagado) + " " + v(moneda);
  }
  // Sorted so that the check does not depend on the report's order.
  filas.sort();
  EXPECT_EQ(filas, (QStringList{"V2:3800000 CLP", "V4:1000.5 USD"}));
}

// Closed by its close box with a row paid and not saved, the screen asks before the payment is
// lost, as the commitment's close does: No keeps it open with the row as edited, Yes closes it
// and nothing is written.
TEST_F(PantallaPagos, CerrarConFilasSinGrabarPreguntaAntes) {
  TFrmPagosTesoreria* f = Abre();
  Escribe(f, "Cbo_Cartera", "CUI");
  Escribe(f, "Ed_fecha_Desde", "01/03/2025");
  Escribe(f, "Ed_fecha_Hasta", "31/03/2025");
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  auto* grilla = Hijo<QTableView>(f, "Grid_Detalle");
  // The stored payment before any edit, compared again at the end. COALESCE is needed because
  // joining a NULL date with || would make the whole text NULL.
  const QString antes = Valor(
      "SELECT COALESCE(FECHA_PAGO, '') || '|' || MONTO_UM_PAGADO FROM KX_TES_EGRING "
      "WHERE FOLIO_INTERNO = 'V1'");
  dialogos->al_modal = [&](QDialog* d) {
    if (!qobject_cast<TFrmDetallePago*>(d)) return int(mrCancel);
    d->show();
    Escribe(Hijo<QComboBox>(d, "DBDateEdit1")->lineEdit(), "20/03/2025");
    Escribe(Hijo<QLineEdit>(d, "EdBanco"), "BANCO1");
    Escribe(Hijo<QLineEdit>(d, "EdCuenta"), "CTA-CLP");
    Escribe(Hijo<QLineEdit>(d, "wwDBEdit1"), "100");
    Hijo<QPushButton>(d, "BTN_Grabar")->click();
    return d->result();
  };
  const int fila = Fila_Grilla(grilla, "V1");
  ASSERT_GE(fila, 0);
  emit grilla->doubleClicked(grilla->model()->index(fila, 1));
  // A pending payment is the premise of the rest, so the test stops here if the edit did not take.
  ASSERT_TRUE(Hijo<QPushButton>(f, "BTN_Grabar")->isEnabled());
  // Throws away what the payment may have reported, leaving only the close question for the check
  // below.
  Mensajes();

  dialogos->respuestas = {mrNo};
  // close() returns false when the widget refuses the close event. No means stay here, the reverse
  // of the question behind "btnCC", where No saves and leaves.
  EXPECT_FALSE(f->close());
  EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8("¡No se ha grabado la transaccion!\nMantenedor de Pagos de "
                                                      "Tesorería \n¿Desea Salir y perder los cambios?")});
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(Hijo<QPushButton>(f, "BTN_Grabar")->isEnabled());
  dialogos->respuestas = {mrYes};
  EXPECT_TRUE(f->close());
  // The second attempt asks once more: the earlier No did not settle the question for good.
  EXPECT_EQ(Mensajes().size(), 1);
  EXPECT_EQ(Valor("SELECT COALESCE(FECHA_PAGO, '') || '|' || MONTO_UM_PAGADO FROM KX_TES_EGRING "
                  "WHERE FOLIO_INTERNO = 'V1'"),
            antes);
}

// "Marca Todo Pagado" dates the marked rows with the to-date the screen shows, even when it was
// changed after the selection.
TEST_F(PantallaPagos, MarcaTodoPagadoConLaFechaHastaDeLaPantalla) {
  TFrmPagosTesoreria* f = Abre();
  Escribe(f, "Cbo_Cartera", "CUI");
  Escribe(f, "Ed_fecha_Desde", "01/03/2025");
  Escribe(f, "Ed_fecha_Hasta", "31/03/2025");
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  auto* grilla = Hijo<QTableView>(f, "Grid_Detalle");
  const int fila = Fila_Grilla(grilla, "V1");
  ASSERT_GE(fila, 0);
  // A selected row is a marked row. The Rows flag extends the single index to the whole line.
  grilla->selectionModel()->select(grilla->model()->index(fila, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // The run was selected up to 31/03 and is not selected again, so a date kept from the selection
  // would show up as 2025-03-31 below.
  Escribe(f, "Ed_fecha_Hasta", "25/03/2025");
  auto* pagado = Hijo<QCheckBox>(f, "Chk_Pagado");
  // click() does nothing on a disabled box, and the failure would then appear far from its cause.
  ASSERT_TRUE(pagado->isEnabled());
  pagado->click();
  EXPECT_EQ(Mensajes(), QStringList{"Marca Finalizada"});
  // The box works as a button: it goes back to unticked once the rows are marked.
  EXPECT_FALSE(pagado->isChecked());
  // Read from the run's work table: marking dates the row there and flags it with S, before any
  // save.
  EXPECT_EQ(Valor("SELECT substr(FECHA_PAGO, 1, 10) || '|' || MODIFICADO FROM KX_TES_EGRING_PAGOS WHERE "
                  "FOLIO_INTERNO = 'V1'"),
            "2025-03-25|S");
}

// The paid amounts' columns hold the amounts due from the start: paying a large flow widens
// neither of them, and its amounts show whole.
TEST_F(PantallaPagos, LasColumnasPagadasCabenSusMontosDesdeElInicio) {
  // Planted before the selection, which is when the widths are set, with amounts far longer than
  // the others of the run.
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "V7",
                .fMonto_UM = 123456789.1234,
                .fMonto_MC = 4691358000000,
                .sTransaccion_Omd = "COMPRA",
                .sFolio_Omd = "502",
                .iItem = 1,
                .iCupon = 2,
                .sNemotecnico = "DPF-B"});
  TFrmPagosTesoreria* f = Abre();
  Escribe(f, "Cbo_Cartera", "CUI");
  Escribe(f, "Ed_fecha_Desde", "01/03/2025");
  Escribe(f, "Ed_fecha_Hasta", "31/03/2025");
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  auto* grilla = Hijo<QTableView>(f, "Grid_Detalle");
  const int fila = Fila_Grilla(grilla, "V7");
  ASSERT_GE(fila, 0);
  const QStringList& columnas = TFilas_Pagos::Columnas_Grilla();
  const int um = int(columnas.indexOf("MONTO_UM_PAGADO")), mc = int(columnas.indexOf("MONTO_MC_PAGADO"));
  // Widths taken while V7 is still unpaid, to compare after the payment fills both columns.
  const int ancho_um = grilla->columnWidth(um), ancho_mc = grilla->columnWidth(mc);
  EXPECT_GE(ancho_um, grilla->columnWidth(int(columnas.indexOf("MONTO_UM_MOVIMIENTO"))));
  EXPECT_GE(ancho_mc, grilla->columnWidth(int(columnas.indexOf("MONTO_MC_MOVIMIENTO"))));
  grilla->selectionModel()->select(grilla->model()->index(fila, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Hijo<QCheckBox>(f, "Chk_Pagado")->click();
  EXPECT_EQ(Mensajes(), QStringList{"Marca Finalizada"});
  EXPECT_EQ(grilla->columnWidth(um), ancho_um);
  EXPECT_EQ(grilla->columnWidth(mc), ancho_mc);
  for (int c : {um, mc}) {
    const QString texto = grilla->model()->index(fila, c).data().toString();
    // Makes sure that the long amounts are really there; an empty or zero cell would pass the
    // width check below without proving anything.
    EXPECT_GT(texto.size(), 10) << texto.toStdString();
    EXPECT_GT(grilla->columnWidth(c), grilla->fontMetrics().horizontalAdvance(texto)) << texto.toStdString();
  }
}

// The mandatory portfolio and a refused lookup code.
TEST_F(PantallaPagos, CarteraObligatoriaYCodigosRechazados) {
  TFrmPagosTesoreria* f = Abre();
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  EXPECT_EQ(Mensajes(), QStringList{"Debe Ingresar Cartera"});
  // The code is looked up when the edit ends, so the refusal comes without pressing
  // "BTN_Seleccion".
  Escribe(f, "Cbo_Cartera", "NOHAY");
  EXPECT_EQ(Mensajes(), QStringList{"¡Código Cartera Incorrecto!"});
  Escribe(f, "edMoneda", "XXX");
  // The list holds the currency's message alone: moving on from the refused portfolio does not
  // repeat its warning.
  EXPECT_EQ(Mensajes(), QStringList{"¡Código Moneda Incorrecto!"});
  EXPECT_TRUE(Hijo<QCheckBox>(f, "Chk_Moneda")->isChecked());
}

// Closing with the focus in a field of the filter panel: the panel leaves before the lists it reads.
TEST_F(PantallaPagos, CerrarConElFocoEnElPanel) {
  TFrmPagosTesoreria* f = Abre();
  // A field only receives the keyboard focus in an active window, and the focus is what this test
  // is about.
  f->activateWindow();
  Escribe(f, "edMoneda", "CLP");
  Mensajes();
  // Destroys the screen with the field still in use, instead of waiting for TearDown. The events
  // left pending are then delivered, and reaching the end without a crash is the result.
  pantalla.reset();
  QApplication::processEvents();
  SUCCEED();
}

// The grid's marks, made in the order 2 then 0, go to "Banco - Cuenta" in that order; the dialog
// refuses an invalid account first; "Detalle Operacion" is enabled only on purchase or sale rows and
// shows the operation's lines in the grid window 807 wide.
TEST_F(PantallaPagos, MarcasBancoCuentaYDetalleOperacion) {
  // A second valid account, distinct from the one SetUp plants, so that the rows changed by the
  // dialog can be told apart by CTA-2.
  Planta_Cuenta("BANCO2", "CTA-2", "CLP");
  TFrmPagosTesoreria* f = Abre();
  Escribe(f, "Cbo_Cartera", "CUI");
  Escribe(f, "Ed_fecha_Desde", "01/03/2025");
  Escribe(f, "Ed_fecha_Hasta", "31/03/2025");
  // Brings the purchases and sales into the grid; sale 507 is needed further down.
  Hijo<QCheckBox>(f, "Chk_ComprasVentas")->setChecked(true);
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  auto* grilla = Hijo<QTableView>(f, "Grid_Detalle");
  ASSERT_GT(grilla->model()->rowCount(), 10);
  const int a = Fila_Grilla(grilla, "V4"), b = Fila_Grilla(grilla, "V1");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  auto* marcas = grilla->selectionModel();
  marcas->select(grilla->model()->index(a, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  marcas->select(grilla->model()->index(b, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // The marks keep the order of selection, V4 before V1, not the order of the rows.
  EXPECT_EQ(f->Pagos.Filas.Marcas(), (QList<int>{a, b}));
  EXPECT_TRUE(Hijo<QCheckBox>(f, "Chk_Pagado")->isEnabled());

  // Counts the openings of the dialog: the refusal must be handled inside it, not by opening it
  // again.
  int intentos = 0;
  dialogos->al_modal = [&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Banco - Cuenta");
    d->show();
    // setText does not emit editingFinished, so the invalid account is met only when "BitBtn1" is
    // pressed.
    Hijo<QLineEdit>(d, "EdBanco")->setText("BANCO2");
    Hijo<QLineEdit>(d, "EdCuenta")->setText("NO-EXISTE");
    Hijo<QPushButton>(d, "BitBtn1")->click();
    ++intentos;
    EXPECT_EQ(d->result(), 0);  // still open
    Hijo<QLineEdit>(d, "EdCuenta")->setText("CTA-2");
    Hijo<QPushButton>(d, "BitBtn1")->click();
    return d->result();
  };
  f->CuentaBanco1->trigger();
  EXPECT_EQ(intentos, 1);
  EXPECT_EQ(Mensajes(), QStringList{"Debe Ingresar Cuenta Banco Válida"});
  // The inner query sorts the folios, so this tells which rows received the account and not in
  // which order.
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO, ',') FROM (SELECT FOLIO_INTERNO FROM KX_TES_EGRING_PAGOS "
                  "WHERE CUENTA_BANCO = 'CTA-2' ORDER BY 1)"),
            "V1,V4");
  EXPECT_TRUE(Hijo<QPushButton>(f, "BTN_Grabar")->isEnabled());
  // Applying the account clears the marks, so the next action starts with none.
  EXPECT_TRUE(f->Pagos.Filas.Marcas().isEmpty());

  // NoUpdate moves the current row without selecting it. The action depends on the current row,
  // and V1 is neither a purchase nor a sale.
  grilla->selectionModel()->setCurrentIndex(grilla->model()->index(b, 0), QItemSelectionModel::NoUpdate);
  EXPECT_FALSE(f->DetalleOperacion1->isEnabled());
  const int venta = Fila_Grilla(grilla, "507");
  ASSERT_GE(venta, 0);
  grilla->selectionModel()->setCurrentIndex(grilla->model()->index(venta, 0), QItemSelectionModel::NoUpdate);
  EXPECT_TRUE(f->DetalleOperacion1->isEnabled());
  QString sTitulo;
  int iAncho = 0, iFilas = 0;
  dialogos->al_modal = [&](QDialog* d) {
    sTitulo = d->windowTitle();
    iAncho = d->width();
    // Read inside the handler, while the grid window is up. If there were no window the count
    // would stay at 0 and fail the check below.
    if (Frm_Muestra_Grilla) iFilas = Frm_Muestra_Grilla->T_General.RecordCount();
    return int(mrOk);
  };
  f->DetalleOperacion1->trigger();
  EXPECT_EQ(sTitulo, "Detalle Operacion VENTA 507");
  EXPECT_EQ(iAncho, 807);
  EXPECT_EQ(iFilas, 1);
}

}  // namespace
