// The settlement screen, headless, driven by its component names: select, mark, settle, save,
// annul.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "Anulacion.h"
#include "Busqueda.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Formato.h"
#include "Frm_Calendario.h"
#include "Frm_InformeLiquidacion.h"
#include "Frm_LiquidacionPorContraparte.h"
#include "Frm_LiquidacionPorContraparteDet.h"
#include "Frm_Papeleta_Liquidacion.h"
#include "Pagos_Prueba.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Reporte_Preparado.h"
#include "Visor_Reporte.h"

namespace {

// The texts of a prepared report whose drawn extents overlap or touch on a page (closer than
// half a millimetre side by side), measured as the renderer draws them.
QStringList Textos_Que_Chocan(const TReportePreparado& reporte) {
  // At 1200 dpi a millimetre is 1200 / 25.4, about 47 pixels, so half a millimetre is some 24
  // pixels and rounding in the font metrics is small beside the tolerances used below.
  constexpr double kDpi = 1200;
  constexpr double kPx_Por_mm = kDpi / 25.4;
  // Nothing is painted on this image. It only lends its resolution to the font metrics, so both
  // densities have to be set before the first QFontMetricsF is built; 1200 / 0.0254 is cut to
  // 47244 dots per metre.
  QImage lienzo(1, 1, QImage::Format_RGB32);
  lienzo.setDotsPerMeterX(int(kDpi / 0.0254));
  lienzo.setDotsPerMeterY(int(kDpi / 0.0254));
  QStringList choques;
  for (int p = 0; p < reporte.PageCount(); ++p) {
    struct TTexto {
      QRectF caja;
      QString cadena;
    };
    std::vector<TTexto> textos;
    for (const TPrimitiva& x : reporte.Paginas[p].Primitivas) {
      // Blank texts are skipped because they put no ink on the page and could only give false
      // collisions.
      if (x.Tipo != TPrimitiva::Texto || x.Cadena.trimmed().isEmpty()) continue;
      const QFontMetricsF fm(Crea_Fuente(x.Fuente), &lienzo);
      const QRectF caja(x.Caja.topLeft() * kPx_Por_mm, x.Caja.size() * kPx_Por_mm);
      // The rectangle is that of the drawn text, not of the box it was given: alignment moves it
      // inside the box, wrapping may make it taller, and a text too long for its box sticks out.
      // That excess is what can run into a neighbour.
      const QRectF r = fm.boundingRect(caja, x.Alineacion | (x.Ajuste ? int(Qt::TextWordWrap) : 0), x.Cadena);
      // Back to millimetres, so the margins in the comparison below are millimetres too.
      textos.push_back({QRectF(r.topLeft() / kPx_Por_mm, r.size() / kPx_Por_mm), x.Cadena});
    }
    // The list is new for each page and j starts after i, so a pair is compared once and only with
    // texts of its own page.
    for (size_t i = 0; i < textos.size(); ++i)
      for (size_t j = i + 1; j < textos.size(); ++j) {
        // Both boxes lose 0.3 mm above and below, so stacked lines may overlap by up to 0.6 mm
        // without counting. Only b is widened, by 0.5 mm a side, which sets the smallest gap: if a
        // ends at 20.0 and b begins at 20.4, b is taken from 19.9 and the two collide.
        const QRectF a = textos[i].caja.adjusted(0, 0.3, 0, -0.3), b = textos[j].caja.adjusted(-0.5, 0.3, 0.5, -0.3);
        if (a.intersects(b))
          choques << QStringLiteral("%1: \"%2\" / \"%3\"").arg(p + 1).arg(textos[i].cadena, textos[j].cadena);
      }
  }
  return choques;
}

// A modal hook that exports the preview it is shown to a PDF in sCarpeta, checks that no two
// texts collide, and appends the PDF's text (pdftotext -layout) to pdfs.
std::function<int(QDialog*)> Lector_Pdf(const QString& sCarpeta, QStringList& pdfs) {
  // The folder path is copied, but pdfs is held by reference, so the caller's list has to outlive
  // every use of the hook.
  return [sCarpeta, &pdfs](QDialog* d) {
    auto* frm = qobject_cast<TFrmRPreview*>(d);
    // Any other dialog leaves pdfs as it was, so the tests' checks of its size notice when no
    // preview came up.
    if (!frm) return -1;
    frm->show();
    QApplication::processEvents();
    // Each call writes the same file name. That works because the text is read into pdfs before
    // the hook returns, ahead of the next export.
    const QString pdf = QDir(sCarpeta).filePath("informe.pdf");
    frm->frxPreview1->Reporte().Exporta_PDF(pdf);
    const QStringList choques = Textos_Que_Chocan(frm->frxPreview1->Reporte());
    // A fatal ASSERT needs a function returning void and this lambda returns int. With EXPECT a
    // collision is reported and the text is still read.
    EXPECT_TRUE(choques.isEmpty()) << choques.join("\n").toStdString();
    frm->close();
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    // If pdftotext cannot be started the output is empty, yet an entry is still appended, so the
    // failure shows in the tests' text checks and not in the count.
    p.waitForFinished(30000);
    pdfs << QString::fromUtf8(p.readAllStandardOutput());
    return int(mrOk);
  };
}

// Plants, before each test, a bank account in CLP, the profile's permissions, one UF rate, a folio
// counter and a purchase with two flows due. The tests' figures follow from these rows: each flow
// is recorded at 380,000 CLP, but its 10 UM at the rate of 38050 are worth 380,500, so every
// settled flow carries a difference of 500.
class PantallaLiquidaciones : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    // A fatal failure inside the base SetUp returns only from that function. Without this check
    // the inserts would go on against a half-prepared database.
    if (HasFatalFailure()) return;
    sperfil_usuario = "SUP";
    Planta_Cuenta("BANCO1", "CTA-CLP", "CLP");
    // The profile row has to carry the same code as sperfil_usuario. The 5 in the LIQTES row is
    // the folio that the tests expect on the first saved settlement, and the UF rate is dated
    // 20/03/2025, the settlement date they type in the dialog.
    Ejecuta({
        "INSERT INTO KX_SYS_PERFIL_OPC (COD_PERFIL, NOMBRE_PROGRAMA, EJECUTA_SN, INSERTA_SN, ELIMINA_SN, MODIFICA_SN) "
        "VALUES ('SUP', 'ZEV_TE_07_01', 'S', 'S', 'S', 'S')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'UF', 'BC', 'CLP', 38050, NULL)",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'LIQTES', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 5, NULL)",
        "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion) VALUES "
        "('001', 'COMPRA', 501, 'CUI', 'CPARTE', 'CLP')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Tipo_Instrum, Moneda_Instrum) VALUES ('001', 'COMPRA', 501, 1, 'CUI', 'DPF-B', 'D', 'UF')",
    });
    // V1 and V2 differ only in folio and coupon. Both point to item 1 of purchase 501, planted
    // above.
    for (int i : {1, 2})
      Planta_Flujo({.sTransaccion = "VCTO",
                    .sFolio = "V" + QString::number(i),
                    .fMonto_UM = 10,
                    .fMonto_MC = 380000,
                    .sTransaccion_Omd = "COMPRA",
                    .sFolio_Omd = "501",
                    .iItem = 1,
                    .iCupon = i,
                    .sNemotecnico = "DPF-B"});
  }
};

// The full round trip on one screen: both flows are settled in the dialog, saved under a folio and
// annulled, with the database read after the save and after the annulment.
TEST_F(PantallaLiquidaciones, LiquidaGrabaYAnula) {
  Registra_Pantalla_Liquidacion_Por_Contraparte();
  std::unique_ptr<QWidget> w(Fabrica_Pantalla("FrmLiquidacionPorContraparte")());
  // The unique_ptr owns the screen. If closing it also deleted it, the pointer would free it a
  // second time.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  QApplication::processEvents();
  EXPECT_EQ(w->windowTitle(), "Mantenedor de Liquidaciones");
  EXPECT_EQ(w->findChild<QPushButton*>("BTN_Salir")->text(), "Salir");
  w->findChild<QComboBox*>("Cbo_Cartera")->setCurrentText("CUI");
  // The selection reads these filters when its button is clicked, so they are set first. March
  // holds the flows' due date, 15/03/2025.
  w->findChild<TEditFecha*>("Ed_fecha_Desde")->Fecha(QDate(2025, 3, 1));
  w->findChild<TEditFecha*>("Ed_fecha_Hasta")->Fecha(QDate(2025, 3, 31));
  auto* grabar = w->findChild<QPushButton*>("BTN_Grabar");
  w->findChild<QPushButton*>("BTN_Seleccion")->click();
  auto* grilla = w->findChild<QTableView*>("DBGrid1");
  // The rows are addressed by number from here on, so the test stops if there are not two.
  ASSERT_EQ(grilla->model()->rowCount(), 2);
  grilla->selectRow(0);
  // The second call adds to the first: both rows end up marked, as the title test checks through
  // Marcas().
  grilla->selectRow(1);

  // The hook plays the user while the action's trigger() is still running, so it has to be in
  // place before the trigger. What it returns serves as the dialog's modal result.
  dialogos->al_modal = [](QDialog* d) {
    // The new settlement opens with all its columns in sight.
    d->show();
    // Pending layout and resize events run first, otherwise the widths read below could be those
    // from before the dialog was laid out.
    QApplication::processEvents();
    auto* detalle = d->findChild<QTableView*>("DBGrid1");
    const int ultima = detalle->model()->columnCount() - 1;
    EXPECT_EQ(ultima, 11);
    // (on a screen too narrow for them, as wide as the screen allows)
    const int ancho_pantalla = d->screen()->availableGeometry().width() - 40;
    // The right edge of the last column has to fall inside the viewport: a column starting at 900
    // and 80 wide needs at least 980 pixels.
    EXPECT_TRUE(detalle->columnViewportPosition(ultima) + detalle->columnWidth(ultima) <=
                    detalle->viewport()->width() ||
                d->width() >= ancho_pantalla)
        << d->width() << " " << ancho_pantalla;
    // A negative position would mean the grid is scrolled sideways, and then the last column could
    // be in sight with the first ones hidden.
    EXPECT_GE(detalle->columnViewportPosition(0), 0);
    d->findChild<QLineEdit*>("Ed_Banco")->setText("BANCO1");
    d->findChild<QLineEdit*>("Ed_Cuenta")->setText("CTA-CLP");
    auto* fecha = d->findChild<TEditFecha*>("Ed_Fecha");
    fecha->Fecha(QDate(2025, 3, 20));
    // QLineEdit sends editingFinished on Return or on losing the focus, not when code changes the
    // value, so the test sends it to stand for the user leaving the field.
    emit fecha->lineEdit()->editingFinished();
    d->findChild<QPushButton*>("Btn_Aceptar")->click();
    // The dialog's real result is passed on, so a refusal by Btn_Aceptar does not count as a
    // settlement and shows up in the checks that follow.
    return d->result() == QDialog::Accepted ? mrOk : mrCancel;
  };
  w->findChild<QAction*>("Liquidacion1")->trigger();
  EXPECT_TRUE(dialogos->Textos().isEmpty()) << dialogos->Textos().join("|").toStdString();
  // At this point the settlement is still unsaved. The button's state tells so: enabled until the
  // save, disabled after it.
  EXPECT_TRUE(grabar->isEnabled());
  grabar->click();
  EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8("Grabación Finalizada")});
  EXPECT_FALSE(grabar->isEnabled());
  // The settlement shows as its summary row under its new folio.
  ASSERT_EQ(grilla->model()->rowCount(), 1);
  // The column is looked up by name, so the check survives a change in column order. A missing
  // name gives -1, an invalid index and an empty text, which fails the comparison.
  const int iFolio = TModelo_Liquidaciones::Columnas().indexOf("FOLIO_LIQUIDACION");
  EXPECT_EQ(grilla->model()->index(0, iFolio).data().toString(), "5");
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO_EGRING, ',') FROM KX_TES_EGRING_LIQUIDACION WHERE "
                  "FOLIO_INTERNO = '5'"),
            "V1,V2");

  grilla->setCurrentIndex(grilla->model()->index(0, 0));
  // Answers the request for the annulment's reason, which comes up during the trigger below, and
  // therefore has to be registered before it.
  dialogos->Guion<TPedido_Motivo_Anulacion>([](TPedido_Motivo_Anulacion& p) {
    p.sCodigo_Motivo = "ERR";
    p.sObservacion = "PRUEBA";
    return mrOk;
  });
  w->findChild<QAction*>("AnulaLiquidacion1")->trigger();
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  // Both flows unsettled again.
  EXPECT_EQ(grilla->model()->rowCount(), 2);
  // The sum covers both planted flows, so zero means that neither keeps any of the 761,000 paid.
  EXPECT_EQ(Valor("SELECT SUM(MONTO_MC_PAGADO) FROM KX_TES_EGRING"), "0");
}

// The screen shows MC amounts with the national currency's decimals (none for CLP) and UM
// amounts with four; the dialog's paid columns hold the amounts the account's currency brings
// from the start, so filling them widens nothing.
TEST_F(PantallaLiquidaciones, MontosConSusDecimalesYColumnasDePagoAnchasDesdeElInicio) {
  // With these separators the period groups thousands and the comma marks decimals. They stay in
  // force beyond this screen until they are released at the end of the test.
  Fija_Separadores_Regionales(Separadores_De_Locale(QLocale(QLocale::Spanish, QLocale::Chile)));
  Registra_Pantalla_Liquidacion_Por_Contraparte();
  std::unique_ptr<QWidget> w(Fabrica_Pantalla("FrmLiquidacionPorContraparte")());
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  QApplication::processEvents();
  w->findChild<QComboBox*>("Cbo_Cartera")->setCurrentText("CUI");
  w->findChild<TEditFecha*>("Ed_fecha_Desde")->Fecha(QDate(2025, 3, 1));
  w->findChild<TEditFecha*>("Ed_fecha_Hasta")->Fecha(QDate(2025, 3, 31));
  w->findChild<QPushButton*>("BTN_Seleccion")->click();
  auto* grilla = w->findChild<QTableView*>("DBGrid1");
  ASSERT_EQ(grilla->model()->rowCount(), 2);
  const QStringList& columnas = TModelo_Liquidaciones::Columnas();
  const auto celda = [&](const char* c) {
    return grilla->model()->index(0, int(columnas.indexOf(c))).data().toString();
  };
  // The period is a thousands separator here: this is 380000 pesos without decimals, not 380 with
  // three.
  EXPECT_EQ(celda("MONTO_MC_MOVIMIENTO"), "380.000");
  EXPECT_EQ(celda("MONTO_MC_PAGADO"), "0");
  EXPECT_EQ(celda("MONTO_UM_MOVIMIENTO"), "10,0000");
  EXPECT_EQ(celda("MONTO_UM_PAGADO"), "0,0000");
  grilla->selectRow(0);
  grilla->selectRow(1);

  // The checks live inside the hook. Without this flag a dialog that never opened would let the
  // test pass with none of them run.
  bool visto = false;
  dialogos->al_modal = [&visto](QDialog* d) {
    d->show();
    QApplication::processEvents();
    auto* detalle = d->findChild<QTableView*>("DBGrid1");
    // Valor Movimiento UM / MC (6, 7) and Monto Pagado UM / MC (9, 10).
    const int um = detalle->columnWidth(9), mc = detalle->columnWidth(10);
    EXPECT_GE(um, detalle->columnWidth(6));
    EXPECT_GE(mc, detalle->columnWidth(7));
    // The date after bank and account: the paid amounts come in the account's currency.
    d->findChild<QLineEdit*>("Ed_Banco")->setText("BANCO1");
    d->findChild<QLineEdit*>("Ed_Cuenta")->setText("CTA-CLP");
    auto* fecha = d->findChild<TEditFecha*>("Ed_Fecha");
    fecha->Fecha(QDate(2025, 3, 20));
    emit fecha->lineEdit()->editingFinished();
    QApplication::processEvents();
    // 10 UM at 38050 give 380500. The dialog writes it with four decimals, unlike the screen's
    // grid, and so needs more width.
    EXPECT_EQ(detalle->model()->index(0, 10).data().toString(), "380.500,0000");
    EXPECT_EQ(detalle->columnWidth(9), um);
    EXPECT_EQ(detalle->columnWidth(10), mc);
    // QTableView redeclares sizeHintForColumn as protected, while it is public in
    // QAbstractItemView. The cast reaches the public declaration, and the virtual call still runs
    // the table's own version.
    EXPECT_GE(mc, static_cast<QAbstractItemView*>(detalle)->sizeHintForColumn(10));
    visto = true;
    return int(mrCancel);
  };
  w->findChild<QAction*>("Liquidacion1")->trigger();
  EXPECT_TRUE(visto);
  // Tests further down expect a decimal point, as in 0.0000, so the Chilean separators must not
  // stay behind.
  Libera_Separadores_Regionales();
}

// The maximized screen's grid: every column at least as wide as its title and its texts, on one
// line, as this platform's fonts draw them.
TEST_F(PantallaLiquidaciones, LaGrillaMaximizadaMuestraSusColumnasEnteras) {
  Registra_Pantalla_Liquidacion_Por_Contraparte();
  std::unique_ptr<QWidget> w(Fabrica_Pantalla("FrmLiquidacionPorContraparte")());
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->showMaximized();
  QApplication::processEvents();
  w->findChild<QComboBox*>("Cbo_Cartera")->setCurrentText("CUI");
  w->findChild<TEditFecha*>("Ed_fecha_Desde")->Fecha(QDate(2025, 3, 1));
  w->findChild<TEditFecha*>("Ed_fecha_Hasta")->Fecha(QDate(2025, 3, 31));
  w->findChild<QPushButton*>("BTN_Seleccion")->click();
  QApplication::processEvents();
  auto* grilla = w->findChild<QTableView*>("DBGrid1");
  ASSERT_EQ(grilla->model()->rowCount(), 2);
  // With wrapping off each cell is a single line, which makes the full advance of its text the
  // right measure below.
  EXPECT_FALSE(grilla->wordWrap());
  QHeaderView* titulos = grilla->horizontalHeader();
  const QFontMetricsF letras(grilla->font());
  // The titles have their own font, which need not match that of the cells.
  const QFontMetricsF letras_titulo(titulos->font());
  for (int c = 0; c < grilla->model()->columnCount(); ++c) {
    // A hidden column reports a width of 0 and would fail every check.
    if (grilla->isColumnHidden(c)) continue;
    const QString sTitulo = grilla->model()->headerData(c, Qt::Horizontal).toString();
    SCOPED_TRACE(sTitulo.toStdString());
    const int iAncho = grilla->columnWidth(c);
    EXPECT_GE(iAncho, titulos->sectionSizeHint(c));
    // A title may hold line breaks, so its lines are measured one by one: the column has to fit
    // the longest, not their sum. The comparison is strict, so a text exactly as wide as the
    // column fails.
    for (const QString& sLinea : sTitulo.split(QLatin1Char('\n')))
      EXPECT_GT(iAncho, letras_titulo.horizontalAdvance(sLinea)) << sLinea.toStdString();
    for (int f = 0; f < grilla->model()->rowCount(); ++f) {
      const QString sTexto = grilla->model()->index(f, c).data().toString();
      EXPECT_GT(iAncho, letras.horizontalAdvance(sTexto)) << sTexto.toStdString();
    }
  }
}

// A column title with rows marked asks first (Cancel, the default, keeps the marks), then selects
// again; Ctrl+Delete in the dialog leaves a row out of the settlement.
TEST_F(PantallaLiquidaciones, TituloPreguntaYFilaFueraDelDialogo) {
  Registra_Pantalla_Liquidacion_Por_Contraparte();
  std::unique_ptr<QWidget> w(Fabrica_Pantalla("FrmLiquidacionPorContraparte")());
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  QApplication::processEvents();
  w->findChild<QComboBox*>("Cbo_Cartera")->setCurrentText("CUI");
  w->findChild<TEditFecha*>("Ed_fecha_Desde")->Fecha(QDate(2025, 3, 1));
  w->findChild<TEditFecha*>("Ed_fecha_Hasta")->Fecha(QDate(2025, 3, 31));
  w->findChild<QPushButton*>("BTN_Seleccion")->click();
  auto* f = qobject_cast<TFrmLiquidacionPorContraparte*>(w.get());
  auto* grilla = w->findChild<QTableView*>("DBGrid1");
  grilla->selectRow(0);
  grilla->selectRow(1);
  ASSERT_EQ(f->Marcas().size(), 2);
  // Reading the messages also empties them. This call drops what came before, so the next check
  // sees only the question raised by the title.
  Mensajes();
  emit grilla->horizontalHeader()->sectionClicked(3);
  EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8(
                            "¡Existen 2 seleccionados!\nSi realiza ordenamiento se perderan los registros marcados")});
  EXPECT_EQ(f->Marcas().size(), 2);
  // The answer is queued before the click that asks. The same click without one, just above, left
  // the marks in place.
  dialogos->respuestas = {mrOk};
  emit grilla->horizontalHeader()->sectionClicked(3);
  EXPECT_TRUE(f->Marcas().isEmpty());

  // Selecting again dropped the marks, so both rows are marked anew for the dialog.
  grilla->selectRow(0);
  grilla->selectRow(1);
  dialogos->al_modal = [](QDialog* d) {
    auto* det = d->findChild<QTableView*>("DBGrid1");
    // Row 0 is V1, so removing it leaves V2 as the only flow to settle.
    det->setCurrentIndex(det->model()->index(0, 0));
    d->findChild<QAction*>("Elimina_Fila")->trigger();
    EXPECT_EQ(det->model()->rowCount(), 1);
    d->findChild<QLineEdit*>("Ed_Banco")->setText("BANCO1");
    d->findChild<QLineEdit*>("Ed_Cuenta")->setText("CTA-CLP");
    auto* fecha = d->findChild<TEditFecha*>("Ed_Fecha");
    fecha->Fecha(QDate(2025, 3, 20));
    emit fecha->lineEdit()->editingFinished();
    d->findChild<QPushButton*>("Btn_Aceptar")->click();
    return d->result() == QDialog::Accepted ? mrOk : mrCancel;
  };
  w->findChild<QAction*>("Liquidacion1")->trigger();
  // Rows whose folio is a single space are left out. V1 was removed in the dialog and must not
  // appear among the modified ones.
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO, ',') FROM KX_TES_EGRING_PAGOS WHERE MODIFICADO = 'S' AND "
                  "FOLIO_INTERNO <> ' '"),
            "V2");
  // Ctrl+Delete on the screen's grid: after the confirmation the work row goes, the flow stays.
  const int iFilas = grilla->model()->rowCount();
  grilla->setCurrentIndex(grilla->model()->index(0, 0));
  dialogos->respuestas = {mrOk};
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
  // sendEvent delivers at once and takes no ownership, so the event can live on the stack and the
  // grid has already changed when it is read on the next line.
  QApplication::sendEvent(grilla, &tecla);
  EXPECT_EQ(grilla->model()->rowCount(), iFilas - 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING"), "2");
}

// A settlement date before the rows' due date (15/03/2025), chosen without leaving the field:
// leaving the bank and the account then checks and makes nothing (no rate box from that date), and "Pago" and
// the account's look-up refuse the date first, with its box and the focus in it, without opening
// the amount dialog or the look-up; the paid MC stays as it was.
TEST_F(PantallaLiquidaciones, FechaAnteriorSeRechazaAntesDeCalcular) {
  Registra_Pantalla_Liquidacion_Por_Contraparte();
  std::unique_ptr<QWidget> w(Fabrica_Pantalla("FrmLiquidacionPorContraparte")());
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  QApplication::processEvents();
  w->findChild<QComboBox*>("Cbo_Cartera")->setCurrentText("CUI");
  w->findChild<TEditFecha*>("Ed_fecha_Desde")->Fecha(QDate(2025, 3, 1));
  w->findChild<TEditFecha*>("Ed_fecha_Hasta")->Fecha(QDate(2025, 3, 31));
  w->findChild<QPushButton*>("BTN_Seleccion")->click();
  auto* grilla = w->findChild<QTableView*>("DBGrid1");
  ASSERT_EQ(grilla->model()->rowCount(), 2);
  grilla->selectRow(0);
  const QString kFecha = QStringLiteral("Fecha de Liquidacion debe ser mayor o igual a 15/03/2025");
  // Gathers each opening of the look-up or of the amount dialog. It has to be empty at the end.
  QStringList abiertos;
  dialogos->Guion<TBusqueda>([&abiertos](TBusqueda&) {
    abiertos << QStringLiteral("busqueda");
    return int(mrCancel);
  });
  bool visto = false;
  dialogos->al_modal = [&](QDialog* d) {
    // The amount dialog would reach this same hook, nested inside the settlement dialog, so it is
    // told apart first. Otherwise the steps below would look in it for fields of the other dialog.
    if (qobject_cast<TFrmDetallePagoLiquidacion*>(d)) {
      abiertos << d->objectName();
      return int(mrCancel);
    }
    visto = true;
    d->show();
    // Focus events are delivered only in the active window. Without this, moving the focus away
    // from the bank field would not count as leaving it.
    QApplication::setActiveWindow(d);
    auto* detalle = d->findChild<QTableView*>("DBGrid1");
    auto* fecha = d->findChild<TEditFecha*>("Ed_Fecha");
    auto* banco = d->findChild<QLineEdit*>("Ed_Banco");
    banco->setFocus();
    banco->setText("BANCO1");
    d->findChild<QLineEdit*>("Ed_Cuenta")->setText("CTA-CLP");
    // Five days before the due date. No editingFinished is sent, which leaves the date chosen but
    // the field not yet left.
    fecha->Fecha(QDate(2025, 3, 10));
    Mensajes();
    emit d->findChild<QLineEdit*>("Ed_Cuenta")->editingFinished();
    // The bank field had the focus, so moving it to the button makes that field send its own
    // editingFinished; the account's was sent by hand on the line above.
    d->findChild<QPushButton*>("Btn_Banco")->setFocus();
    EXPECT_EQ(Mensajes(), QStringList{});
    EXPECT_EQ(detalle->model()->index(0, 10).data().toString(), "0.0000");
    d->findChild<QAction*>("Pago1")->trigger();
    EXPECT_EQ(Mensajes(), QStringList{kFecha});
    // The focus may rest on the date box itself or on the line edit inside it, and both are
    // accepted.
    EXPECT_TRUE(d->focusWidget() == fecha || fecha->isAncestorOf(d->focusWidget()));
    d->findChild<QPushButton*>("Btn_Cuenta")->click();
    // The previous check emptied the messages, so this one text belongs to the look-up's own
    // refusal.
    EXPECT_EQ(Mensajes(), QStringList{kFecha});
    EXPECT_EQ(abiertos, QStringList{});
    EXPECT_EQ(detalle->model()->index(0, 10).data().toString(), "0.0000");
    d->findChild<QPushButton*>("Btn_Cancelar")->click();
    return int(mrCancel);
  };
  w->findChild<QAction*>("Liquidacion1")->trigger();
  EXPECT_TRUE(visto);
}

// The slip's operator: a natural person by names and both surnames; otherwise (a legal person, or
// no identity) the user's name of the run settings.
TEST_F(PantallaLiquidaciones, OperadorDeLaPapeleta) {
  // Blanks surround some of the stored names on purpose: the expected text has single spaces, so
  // it also checks the trimming. The surnames are stored before the given names and come out after
  // them.
  Ejecuta({"INSERT INTO KX_SYS_IDENTIDAD VALUES ('U1', 'N', '1-9', ' PEREZ ', 'SOTO', ' JUAN ')",
           "INSERT INTO KX_SYS_IDENTIDAD VALUES ('U2', 'J', '2-7', 'EMPRESA', 'EMP', '')"});
  TdmIdentidad_Direccion identidad;
  dmIdentidad_Direccion = &identidad;
  snombre_usuario = "OPERADOR DE TURNO";
  // One case for each path: a natural person, a legal person, and a code with no identity row.
  const std::pair<const char*, const char*> casos[] = {
      {"U1", "JUAN PEREZ SOTO"}, {"U2", "OPERADOR DE TURNO"}, {"NADIE", "OPERADOR DE TURNO"}};
  for (const auto& [sIdentidad, sNombre] : casos) {
    sidentidad_usuario = QLatin1String(sIdentidad);
    EXPECT_EQ(Nombre_Operador(), QLatin1String(sNombre)) << sIdentidad;
  }
  // The global points to a local object, so it is cleared before that object goes out of scope.
  // The loop uses EXPECT, so a failed case still gets here.
  dmIdentidad_Direccion = nullptr;
  sidentidad_usuario.clear();
  snombre_usuario.clear();
}

// The slip and the report through the preview, printed to PDF and read back as text; the report
// of an empty grid prints its headers and zero totals.
TEST_F(PantallaLiquidaciones, PapeletaEInformeEnPdf) {
  Ejecuta("INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA DEMO S.A.', 'DEMO', '')");
  fItem_Dir_Usuario = 1;
  TdmIdentidad_Direccion identidad;
  dmIdentidad_Direccion = &identidad;
  // Clears the global pointer however the test ends, including the early return of a failed
  // ASSERT. It is declared after identidad and is therefore destroyed first, so the pointer does
  // not outlive its object.
  struct TSuelta {
    ~TSuelta() { dmIdentidad_Direccion = nullptr; }
  } suelta;
  Registra_Pantalla_Liquidacion_Por_Contraparte();
  std::unique_ptr<QWidget> w(Fabrica_Pantalla("FrmLiquidacionPorContraparte")());
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  QApplication::processEvents();
  QTemporaryDir carpeta;
  QStringList pdfs;
  const auto lee_pdf = Lector_Pdf(carpeta.path(), pdfs);
  dialogos->al_modal = lee_pdf;
  // Nothing has been selected yet, so this is the report of the empty grid.
  w->findChild<QPushButton*>("BTN_Informe")->click();
  ASSERT_EQ(pdfs.size(), 1);
  EXPECT_TRUE(pdfs[0].contains("INFORME LIQUIDACION DE TESORERIA"));
  EXPECT_TRUE(pdfs[0].contains("Nemotécnico"));
  EXPECT_TRUE(pdfs[0].contains("TOTALES"));
  EXPECT_TRUE(pdfs[0].contains("0.00")) << pdfs[0].toStdString();

  w->findChild<QComboBox*>("Cbo_Cartera")->setCurrentText("CUI");
  w->findChild<TEditFecha*>("Ed_fecha_Desde")->Fecha(QDate(2025, 3, 1));
  w->findChild<TEditFecha*>("Ed_fecha_Hasta")->Fecha(QDate(2025, 3, 31));
  w->findChild<QPushButton*>("BTN_Seleccion")->click();
  auto* grilla = w->findChild<QTableView*>("DBGrid1");
  grilla->selectRow(0);
  grilla->selectRow(1);
  // Takes the place of the PDF reader while the settlement dialog is open. The reader is put back
  // before the slip is printed.
  dialogos->al_modal = [](QDialog* d) {
    d->findChild<QLineEdit*>("Ed_Banco")->setText("BANCO1");
    d->findChild<QLineEdit*>("Ed_Cuenta")->setText("CTA-CLP");
    auto* fecha = d->findChild<TEditFecha*>("Ed_Fecha");
    fecha->Fecha(QDate(2025, 3, 20));
    emit fecha->lineEdit()->editingFinished();
    d->findChild<QPushButton*>("Btn_Aceptar")->click();
    return d->result() == QDialog::Accepted ? mrOk : mrCancel;
  };
  w->findChild<QAction*>("Liquidacion1")->trigger();
  // Unsaved: the slip is refused.
  grilla->setCurrentIndex(grilla->model()->index(0, 0));
  Mensajes();
  w->findChild<QAction*>("PapeletaLiquidacion1")->trigger();
  EXPECT_EQ(Mensajes(),
            QStringList{"Debe guardar los cambios realizados antes de imprimir la papeleta de liquidacion."});
  w->findChild<QPushButton*>("BTN_Grabar")->click();
  Mensajes();
  grilla->setCurrentIndex(grilla->model()->index(0, 0));
  dialogos->al_modal = lee_pdf;
  w->findChild<QAction*>("PapeletaLiquidacion1")->trigger();
  ASSERT_EQ(pdfs.size(), 2);
  const QString& p = pdfs[1];
  // 761,000.00 is the total of both flows: 2 x 10 UM x 38050.
  for (const char* t : {"PAPELETA DE LIQUIDACIONES", "Folio Liquidacion : 5", "Fecha Liquidacion : 20/03/2025",
                        "Banco : BANCO1", "Cuenta : CTA-CLP", "FIRMA OPERADOR :", "APODERADO A", "761,000.00"})
    EXPECT_TRUE(p.contains(QString::fromUtf8(t))) << t << "\n" << p.toStdString();
  EXPECT_EQ(p.count("VCTO"), 2);
  w->findChild<QPushButton*>("BTN_Informe")->click();
  ASSERT_EQ(pdfs.size(), 3);
  EXPECT_TRUE(pdfs[2].contains("761,000.00 CLP")) << pdfs[2].toStdString();
  // The difference is 761,000 paid less 760,000 recorded. The blank demanded before the 1 matters,
  // because "761,000.00 CLP" also contains "1,000.00 CLP".
  EXPECT_TRUE(pdfs[2].contains(QRegularExpression("\\s1,000\\.00 CLP"))) << pdfs[2].toStdString();
}

// Rows paid in pesos, in dollars (with the day's rate) and in euros (without one), all due in
// pesos: the report shows each amount with its currency, totals per currency and the difference of
// the dollar row with the dollars converted first.
TEST_F(PantallaLiquidaciones, ElInformeVaPorMonedaYConvierteLoPagadoAntesDeRestar) {
  // At 950 the 400 dollars of V2 are exactly 380,000 pesos, the amount due. No rate is planted for
  // the euro, so V3 cannot be converted.
  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'USD', 'BC', 'CLP', 950, NULL)");
  std::vector<TFila_Liquidacion> filas;
  struct TCaso {
    const char* sFolio;
    double fPagado;
    const char* sMoneda;
  };
  // The rows are built in memory and handed straight to the report, without going through the
  // screen. All three are due 380,000 CLP, hence the 1,140,000.00 looked for below; only the paid
  // amount and its currency change.
  for (const TCaso& c : {TCaso{"V1", 380000, "CLP"}, TCaso{"V2", 400, "USD"}, TCaso{"V3", 10, "EUR"}}) {
    TFila_Liquidacion f;
    f.sEmpresa = "001";
    f.sCartera = "CUI";
    f.sTransaccion = "VCTO";
    f.sFolio_Interno = c.sFolio;
    f.sFolio_Liquidacion = " ";
    f.sMoneda_Cartera = "CLP";
    f.sMoneda_Instrum = "UF";
    f.dFecha_Mov = TFecha::Desde(2025, 3, 20);
    f.dFecha_Pago = TFecha::Desde(2025, 3, 20);
    f.fMonto_UM_Movimiento = f.fMonto_UM_Pagado = 10;
    f.fMonto_MC_Movimiento = 380000;
    f.fMonto_MC_Pagado = c.fPagado;
    f.Base_MC.origen = TOrigen_Pagado::Leido;
    // This is the currency of the paid amount, while sMoneda_Cartera above stays in CLP for the
    // three rows.
    f.Base_MC.sMoneda = c.sMoneda;
    f.Base_MC.fUM = 10;
    f.Base_MC.fMC = c.fPagado;
    filas.push_back(f);
  }
  QTemporaryDir carpeta;
  QStringList pdfs;
  dialogos->al_modal = Lector_Pdf(carpeta.path(), pdfs);
  TFrmInformeLiquidacion informe;
  informe.Muestra(filas, {}, nullptr);
  ASSERT_EQ(pdfs.size(), 1);
  const QString& p = pdfs[0];
  for (const char* t : {"380,000.00 CLP", "400.00 USD", "10.00 EUR", "1,140,000.00 CLP", "sin conversión"})
    EXPECT_TRUE(p.contains(QString::fromUtf8(t))) << t << "\n" << p.toStdString();
  // The dollars are 380,000 pesos: no difference; never dollars less pesos.
  auto linea = [&p](const QString& sCon) {
    for (const QString& l : p.split('\n'))
      if (l.contains(sCon)) return l;
    return QString();
  };
  // The blank before the 0 is needed because "380,000.00 CLP", in the same row, also ends in "0.00
  // CLP".
  EXPECT_TRUE(linea("400.00 USD").contains(QRegularExpression("\\s0\\.00 CLP"))) << p.toStdString();
  EXPECT_TRUE(linea("10.00 EUR").contains(QString::fromUtf8("sin conversión"))) << p.toStdString();
  // 379,600 would be 380,000 less 400, pesos and dollars subtracted as if alike.
  EXPECT_FALSE(p.contains("379,600")) << p.toStdString();
  // 380,410 would be 380,000 + 400 + 10, the three currencies added into one total.
  EXPECT_FALSE(p.contains("380,410")) << p.toStdString();
}

}  // namespace
