// The screen "Mantenedor de Pagos de Tesorería ", headless, found by its component names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "DM_Global_Var.h"
#include "Frm_DetallePago.h"
#include "Frm_PagosTesoreria.h"
#include "Pagos_Prueba.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Visor_Reporte.h"

namespace {

// Takes the treasury payments screen through a whole session against a test database, and
// separately through its refusals. The fixture plants the data before the screen is built, since
// the screen and its lookups work on it. The tests find controls by object name, answer modal
// dialogs through dialogos->al_modal, and judge the outcome by messages, labels, the printed text
// and the tables. Mensajes() hands over what has arrived since it was last read, so each
// expectation on it covers just the steps in between.
class PantallaPagos : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    Planta_Origenes();
    Planta_Cuenta("BANCO1", "CTA-CLP", "CLP");
    // The UF value prices the row paid in the test: 100 x 38000 = 3,800,000, which lifts the total
    // from 3,800,000 to 7,600,000. The profile row grants the right that makes Chk_ComprasVentas
    // visible.
    Ejecuta({"INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'UF', 'BC', 'CLP', 38000, NULL)",
             "INSERT INTO KX_SYS_PERFIL_OPC (cod_perfil, nombre_programa, ejecuta_sn) VALUES ('SUP', "
             "'ZEV_TE_07_01', 'S')"});
    // The company name is looked for in the printed report.
    Ejecuta("INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA DEMO S.A.', 'DEMO', '')");
    fItem_Dir_Usuario = 1;
  }
  void TearDown() override {
    pantalla.reset();
    TPruebaPagos::TearDown();
  }
  TFrmPagosTesoreria* Abre() {
    Registra_Pantalla_Pagos_Tesoreria();
    QWidget* w = Fabrica_Pantalla("FrmPagosTesoreria")();
    Registra_Pantalla("FrmPagosTesoreria", {});
    auto* f = qobject_cast<TFrmPagosTesoreria*>(w);
    pantalla.reset(f);
    // The fixture's unique_ptr owns the screen, so closing must not delete it. This also lets the
    // test ask isVisible() after the exit.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    QApplication::processEvents();
    return f;
  }
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  static void Escribe(QLineEdit* e, const QString& texto) {
    e->setFocus();
    e->selectAll();
    e->del();
    QTest::keyClicks(e, texto);
    // The signal is sent by hand, so the field's check runs without a Return key, which in a
    // dialog could also press the default button.
    emit e->editingFinished();
  }
  static void Escribe(QWidget* f, const char* nombre, const QString& texto) {
    auto* combo = Hijo<QComboBox>(f, nombre);
    ASSERT_NE(combo, nullptr);
    Escribe(combo->lineEdit(), texto);
  }
  // The run's grid row of a flow; -1 when absent.
  static int Fila_Grilla(QTableView* g, const QString& sFolio) {
    for (int i = 0; i < g->model()->rowCount(); ++i)
      if (g->model()->index(i, 1).data().toString() == sFolio) return i;
    return -1;
  }

  std::unique_ptr<TFrmPagosTesoreria> pantalla;
};

// Select, pay one row in "Detalle Pago", print, and leave answering No to the exit question:
// the payment reaches KX_TES_EGRING and the run's work rows are gone.
TEST_F(PantallaPagos, SeleccionaPagaImprimeYSale) {
  TFrmPagosTesoreria* f = Abre();
  EXPECT_EQ(f->windowTitle(), "Mantenedor de Pagos de Tesorería ");
  EXPECT_FALSE(Hijo<QPushButton>(f, "BTN_Grabar")->isEnabled());
  EXPECT_FALSE(Hijo<QPushButton>(f, "BTN_Marca")->isEnabled());
  EXPECT_FALSE(Hijo<QCheckBox>(f, "Chk_ComprasVentas")->isHidden());  // the profile's right of ZEV_TE_07_01
  Escribe(f, "Cbo_Cartera", "CUI");
  Escribe(f, "Ed_fecha_Desde", "01/03/2025");
  Escribe(f, "Ed_fecha_Hasta", "31/03/2025");
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  auto* grilla = Hijo<QTableView>(f, "Grid_Detalle");
  // Fatal, because the steps below need the planted rows.
  ASSERT_EQ(grilla->model()->rowCount(), 7);
  EXPECT_EQ(grilla->model()->columnCount(), 24);
  EXPECT_EQ(grilla->model()->headerData(3, Qt::Horizontal).toString(), "Folio\nOMD");
  EXPECT_TRUE(Hijo<QPushButton>(f, "BTN_Marca")->isEnabled());
  EXPECT_EQ(Hijo<QLabel>(f, "Lbl_Total_Pagado")->text(), "3,800,000");
  EXPECT_EQ(Mensajes(), QStringList{});

  QStringList vistos;
  // The dialog opens inside the double click, so its handler must be in place beforehand. It plays
  // the user and returns the dialog's result; dialogs of another class are cancelled, and their
  // names stay in vistos for the check below.
  dialogos->al_modal = [&](QDialog* d) {
    vistos << d->objectName();
    if (!qobject_cast<TFrmDetallePago*>(d)) return int(mrCancel);
    d->show();
    EXPECT_EQ(d->windowTitle(), "Detalle Pago");
    EXPECT_EQ(Hijo<QLineEdit>(d, "wwDBEdit1")->text(), "100.0000");  // the amount due proposed
    Escribe(Hijo<QComboBox>(d, "DBDateEdit1")->lineEdit(), "20/03/2025");
    Escribe(Hijo<QLineEdit>(d, "EdBanco"), "BANCO1");
    Escribe(Hijo<QLineEdit>(d, "EdCuenta"), "CTA-CLP");
    Hijo<QPushButton>(d, "BTN_Grabar")->click();
    // The result is whatever the click on "BTN_Grabar" left in the dialog, so a refused save would
    // reach the screen as such.
    return d->result();
  };
  const int fila = Fila_Grilla(grilla, "V1");
  ASSERT_GE(fila, 0);
  emit grilla->doubleClicked(grilla->model()->index(fila, 1));
  EXPECT_EQ(vistos, QStringList{"FrmDetallePago"});
  EXPECT_TRUE(Hijo<QPushButton>(f, "BTN_Grabar")->isEnabled());
  EXPECT_EQ(Hijo<QLabel>(f, "Lbl_Total_Pagado")->text(), "7,600,000");
  EXPECT_EQ(Mensajes(), QStringList{});

  // The report shows the row as edited, before the save.
  QString texto;
  // Replaces the payment handler. The report is exported to the test's folder and read back
  // through pdftotext, which must be installed: without it the text stays empty and the content
  // checks fail.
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
    // Line breaks and runs of blanks become one blank, so phrases match however the page is laid
    // out.
    texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    return int(mrOk);
  };
  Hijo<QPushButton>(f, "BTN_Imprimir")->click();
  for (const char* s : {"INFORME PAGOS DE TESORERIA", "Cartera : CUI", "Fecha Inicial : 01/03/2025",
                        "Fecha Final : 31/03/2025", "Emisor : TODOS", "Instrumento : TODOS", "Pendiente Pago : NO",
                        "501/1", "20/03/2025", "TOTALES", "7,600,000.00", "EMPRESA DEMO S.A."})
    EXPECT_TRUE(texto.contains(QLatin1String(s))) << s << "\n" << texto.toStdString();

  // The question is whether to leave without saving, so No means save first; the second message
  // below confirms it. The answer is queued before the click because the question is asked inside
  // it.
  dialogos->respuestas = {mrNo};
  Hijo<QToolButton>(f, "btnCC")->click();
  EXPECT_EQ(Mensajes(), (QStringList{" Desea Salir Sin Grabar?", "Grabación Finalizada"}));
  // The date is cut to its first ten characters, which drops the time of day.
  EXPECT_EQ(Valor("SELECT substr(FECHA_PAGO, 1, 10) || '|' || MONTO_UM_PAGADO || '|' || CODIGO_BANCO || '|' || "
                  "CUENTA_BANCO FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V1'"),
            "2025-03-20|100.0|BANCO1|CTA-CLP");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS"), "0");
  EXPECT_FALSE(f->isVisible());
}

// The mandatory portfolio and a refused lookup code.
TEST_F(PantallaPagos, CarteraObligatoriaYCodigosRechazados) {
  TFrmPagosTesoreria* f = Abre();
  Hijo<QPushButton>(f, "BTN_Seleccion")->click();
  EXPECT_EQ(Mensajes(), QStringList{"Debe Ingresar Cartera"});
  Escribe(f, "Cbo_Cartera", "NOHAY");
  EXPECT_EQ(Mensajes(), QStringList{"¡Código Cartera Incorrecto!"});
  Escribe(f, "edMoneda", "XXX");
  EXPECT_EQ(Mensajes(), QStringList{"¡Código Moneda Incorrecto!"});
  // A refused code clears no tick: the box stays on after the message.
  EXPECT_TRUE(Hijo<QCheckBox>(f, "Chk_Moneda")->isChecked());
}

}  // namespace
