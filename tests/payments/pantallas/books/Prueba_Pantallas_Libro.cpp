// The recognition-bond, default-account and financing-letter screens on the demo data, headless,
// found by their component names; the previews they open are read back as text (pdftotext).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "Abre_Archivo.h"
#include "Base_Datos_Prueba.h"
#include "Busqueda.h"
#include "Carta_Financiamiento.h"
#include "Controles_Libro.h"
#include "Cuenta_Banco_Default.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Carteras.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "FrmLibroPagos.h"
#include "FrmLibroTesoreria.h"
#include "Frm_Observacion.h"
#include "Frm_PagosBRTesoreria.h"
#include "Libro_calculo_Pagos.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Visor_Reporte.h"

namespace {

// Works the treasury book screens as a user would, on the demo database, and checks what they
// show, print and store. SetUp creates the data modules, publishes them through their global
// pointers and installs one handler for modal dialogs; previews are turned into text there, and
// other dialogs go to the function a test puts in dialogo. A test opens a screen with Abre, fills
// fields with Texto, presses buttons with Pulsa, and then reads controls, informes and tables.
// TearDown destroys the screen before the modules it may use.
class PantallasLibro : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    if (HasFatalFailure()) return;
    Abre_Base_Demo();
    // Opening the demo data can fail as well, so the check is repeated before the modules are
    // created.
    if (HasFatalFailure()) return;
    identidad_ = std::make_unique<TdmIdentidad_Direccion>();
    carteras_ = std::make_unique<TdmCarteras>();
    inversiones_ = std::make_unique<TdmComunInversiones>();
    // The globals borrow these objects; ownership stays with the fixture, which clears the
    // pointers before freeing them.
    dmIdentidad_Direccion = identidad_.get();
    dmCarteras = carteras_.get();
    dmComunInversiones = inversiones_.get();
    sempresa_usuario = "001";
    fItem_Dir_Usuario = 1;
    sperfil_usuario = "TESORERO";
    // Previews: their pages as text and the report's name; other dialogs go to `dialogo`.
    dialogos->al_modal = [this](QDialog* d) {
      if (auto* frm = qobject_cast<TFrmRPreview*>(d)) {
        frm->show();
        QApplication::processEvents();
        const QString pdf = QDir(Carpeta()).filePath("informe.pdf");
        frm->frxPreview1->Reporte().Exporta_PDF(pdf);
        // Name and text are added once per preview, so nombres and informes share their index.
        nombres << frm->frxPreview1->Reporte().Nombre;
        frm->close();
        QProcess p;
        // "-layout" keeps the figures of a printed line together in reading order, which the
        // checks on amounts rely on.
        p.start("pdftotext", {"-layout", pdf, "-"});
        p.waitForFinished(30000);
        // Blanks and line breaks of the layout collapsed to one blank.
        informes << QString::fromUtf8(p.readAllStandardOutput()).simplified();
        return int(mrOk);
      }
      // Without a handler the dialog counts as cancelled, so an unexpected one does not hang the
      // test.
      return dialogo ? dialogo(d) : int(mrCancel);
    };
  }
  void TearDown() override {
    // The interval is static and outlives the test. The book tests set it to 0, 10 or an hour, so
    // it is put back here.
    TFrmLibrocalculoPagos::iIntervalo_Timer = 1000;
    pantalla_.reset();
    dmIdentidad_Direccion = nullptr;
    dmCarteras = nullptr;
    dmComunInversiones = nullptr;
    identidad_.reset();
    carteras_.reset();
    inversiones_.reset();
    TPruebaBaseDatos::TearDown();
  }
  // Gives null when the screen created is not an F, while the fixture still owns it as a QWidget.
  // Opening a second screen destroys the first, and pointers into the first are then invalid.
  template <class F>
  F* Abre(void (*registra)(), const char* componente) {
    registra();
    QWidget* w = Fabrica_Pantalla(componente)();
    Registra_Pantalla(componente, {});
    pantalla_.reset(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QApplication::processEvents();
    return qobject_cast<F*>(w);
  }
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // Tries an editable combo first and a line edit second. Setting the text by code does not emit
  // editingFinished, so the signal is sent by hand; the fields' checks hang on it. Only the second
  // lookup goes through Hijo, since not finding a combo is normal here.
  static void Texto(QObject* f, const char* nombre, const QString& texto) {
    if (auto* c = f->findChild<QComboBox*>(QLatin1String(nombre))) {
      c->setEditText(texto);
      if (c->lineEdit()) emit c->lineEdit()->editingFinished();
      return;
    }
    auto* e = Hijo<QLineEdit>(f, nombre);
    ASSERT_NE(e, nullptr);
    e->setText(texto);
    emit e->editingFinished();
  }
  // The grid's column titles as it shows them.
  static QStringList Titulos(QTableView* grid) {
    QStringList t;
    for (int c = 0; c < grid->model()->columnCount(); ++c) t << grid->model()->headerData(c, Qt::Horizontal).toString();
    return t;
  }
  static void Pulsa(QObject* f, const char* nombre) {
    if (auto* b = f->findChild<QAbstractButton*>(QLatin1String(nombre))) {
      // click() does nothing on a disabled button, so without this check a test could go on as if
      // the action had run.
      ASSERT_TRUE(b->isEnabled()) << nombre;
      b->click();
      // Lets work queued by the click run before the test looks at the result.
      QApplication::processEvents();
      return;
    }
    ADD_FAILURE() << nombre;
  }

  // Stands in for the user in dialogs that are not previews. It runs inside the call that opens
  // the dialog, so it must be set before that action, and it returns the dialog's result code.
  std::function<int(QDialog*)> dialogo;
  QStringList informes, nombres;

 private:
  // Members are destroyed in reverse order, which would free the modules before the screen;
  // TearDown therefore resets the screen explicitly first.
  std::unique_ptr<QWidget> pantalla_;
  std::unique_ptr<TdmIdentidad_Direccion> identidad_;
  std::unique_ptr<TdmCarteras> carteras_;
  std::unique_ptr<TdmComunInversiones> inversiones_;
};

// Follows one bond from selection to report: the dialog edits the row, "BTN_Grabar" stores it, and
// the report must show the stored amount.
TEST_F(PantallasLibro, BonoDeReconocimientoSeleccionDobleClicDialogoGrabarEInforme) {
  auto* f = Abre<TFrmPagosBRTesoreria>(Registra_Pantalla_Pagos_BR, "FrmPagosBRTesoreria");
  ASSERT_NE(f, nullptr);
  Texto(f, "Cbo_Cartera", "CUI");
  Texto(f, "Ed_Fecha_Desde", "01/01/2030");
  Texto(f, "Ed_Fecha_Hasta", "31/01/2030");
  Pulsa(f, "BTN_Seleccion");
  auto* grid = Hijo<QTableView>(f, "Grid_Detalle");
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(Hijo<QLineEdit>(f, "Ed_Nombre_Deudor")->text(), "JUAN PEREZ SOTO");
  // "~" in a title is its line break.
  const QStringList titulos = Titulos(grid);
  // Joining the titles lets one search cover them all.
  EXPECT_FALSE(titulos.join('|').contains('~')) << titulos.join('|').toStdString();
  for (const char* t : {"Fecha\nOperación", "Folio\nInterno", "Valor\ncobrado", "Fecha\nCobro"})
    EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t;
  // With no row edited there is nothing to save, so the button starts disabled.
  EXPECT_FALSE(Hijo<QPushButton>(f, "BTN_Grabar")->isEnabled());
  EXPECT_TRUE(Hijo<QPushButton>(f, "BTN_Marca")->isEnabled());

  QString titulo;
  // Captures titulo by reference, so the title can be checked once the dialog is gone.
  dialogo = [&titulo](QDialog* d) {
    titulo = d->windowTitle();
    Texto(d, "DBDateEdit1", "05/01/2030");
    Texto(d, "edEstado", "PA");
    Texto(d, "edValor_cobrado", "1500");
    Pulsa(d, "BTN_Grabar");
    return d->result();
  };
  emit grid->doubleClicked(grid->model()->index(0, 0));
  QApplication::processEvents();
  EXPECT_EQ(titulo, "Detalle Pago (BR)");
  Pulsa(f, "BTN_Grabar");
  EXPECT_EQ(dialogos->Ultimo().texto, "Grabación Finalizada");
  EXPECT_EQ(Valor("SELECT substr(Fecha_Cobro, 1, 10) || '|' || Estado || '|' || Valor_Cobrado FROM "
                  "KX_TRA_OMD_DAT_ADI WHERE Folio_Interno = 504"),
            "2030-01-05|PA|1500.0");
  // Saving leaves nothing pending and the button closes again. That gives the cancelled edit below
  // a clear sign: a button still disabled means that the typed 0 was dropped.
  EXPECT_FALSE(Hijo<QPushButton>(f, "BTN_Grabar")->isEnabled());

  // A cancelled dialog leaves the row as it was.
  dialogo = [](QDialog* d) {
    Texto(d, "edValor_cobrado", "0");
    Pulsa(d, "BTN_Cancelar");
    return d->result();
  };
  emit grid->doubleClicked(grid->model()->index(0, 0));
  EXPECT_FALSE(Hijo<QPushButton>(f, "BTN_Grabar")->isEnabled());

  Pulsa(f, "BTN_Imprimir");
  // Fatal, because informes[0] is read next.
  ASSERT_EQ(informes.size(), 1);
  EXPECT_EQ(nombres.value(0), " ");
  const QString& t = informes[0];
  for (const char* texto : {"INFORME PAGOS (BR) DE TESORERIA", "COMPAÑIA DE SEGUROS DE VIDA DEMO S.A.", "Cartera : CUI",
                            "Instrumento : TODOS", "Pendiente Pago : NO", "AAA0010130", "TOTALES", "Monto Cobrado"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(texto))) << texto << "\n" << t.toStdString();
  // The nominal ("#,###") and the amount collected ("#.###"), each on its line and in the totals.
  EXPECT_EQ(t.count("1,500"), 2) << t.toStdString();
  EXPECT_EQ(t.count(" 1500"), 2) << t.toStdString();
}

// The instrument-code search fills the field and ticks its box; the search panel is hidden
// after the selection; a collection date before maturity warns once, also when "&Grabar" is
// pressed right after typing it.
TEST_F(PantallasLibro, BonoDeReconocimientoBuscaElNemotecnicoYAvisaLaFechaUnaVez) {
  // The search module is a local that ends before TearDown destroys the screen, which is why the
  // global is cleared as the last step of the test.
  TdmAyuda_Nemotecnicos ayuda;
  dmAyuda_Nemotecnicos = &ayuda;
  auto* f = Abre<TFrmPagosBRTesoreria>(Registra_Pantalla_Pagos_BR, "FrmPagosBRTesoreria");
  ASSERT_NE(f, nullptr);
  // Plays the search window: moves to the wanted code and accepts.
  dialogos->Guion<TBusqueda>([](TBusqueda& b) {
    b.Posiciona("Codigo_Nemotecnico", "AAA0010130");
    return mrOk;
  });
  // Opening the list is what starts the search, and the scripted answer has been applied by the
  // time the call returns.
  Hijo<TCombo_Busqueda_Libro>(f, "edNemotecnico")->showPopup();
  EXPECT_EQ(f->edNemotecnico->currentText(), "AAA0010130");
  EXPECT_TRUE(f->edNemotecnicoCHK->isChecked());
  Texto(f, "Cbo_Cartera", "CUI");
  Texto(f, "Ed_Fecha_Desde", "01/01/2030");
  Texto(f, "Ed_Fecha_Hasta", "31/01/2030");
  Pulsa(f, "BTN_Seleccion");
  auto* grid = Hijo<QTableView>(f, "Grid_Detalle");
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_FALSE(Hijo<QLabel>(f, "Panel_Busqueda")->isVisible());

  // Drops earlier messages so that the comparison below sees just those of the dialog.
  dialogos->mensajes.clear();
  dialogo = [](QDialog* d) {
    // Texto triggers the field's own check, and the button press follows at once. A list with
    // exactly one text proves that the two together warn a single time.
    Texto(d, "DBDateEdit1", "02/01/2020");
    Pulsa(d, "BTN_Grabar");
    return d->result();
  };
  emit grid->doubleClicked(grid->model()->index(0, 0));
  QApplication::processEvents();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Fecha de Cobro no debe ser Menor a Fecha de Vencimiento"});
  // The field checks run while the screen lives.
  grid->setFocus();
  QApplication::processEvents();
  dmAyuda_Nemotecnicos = nullptr;
}

TEST_F(PantallasLibro, CuentaPorDefectoNuevaGrabarBuscarModificarYEliminar) {
  // Planted before the screen opens, so that the profile's rights are there when it is built.
  Ejecuta("INSERT INTO KX_SYS_PERFIL_OPC VALUES ('TESORERO', 'ZEV_TE_08_01', 'S', 'S', 'S', 'S')");
  auto* f = Abre<TfrmCuentaBancoDefault>(Registra_Pantalla_Cuenta_Banco_Default, "frmCuentaBancoDefault");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(Hijo<QComboBox>(f, "Ed_Banco")->isEnabled());
  Pulsa(f, "BTN_Insertar");
  EXPECT_TRUE(Hijo<QComboBox>(f, "Ed_Cartera")->isEnabled());
  // Searching is closed while a new rule is being entered.
  EXPECT_FALSE(Hijo<QPushButton>(f, "BTN_Busca_TipoFlujo")->isEnabled());
  Texto(f, "Ed_Empresa", "001");
  Texto(f, "Ed_Tipo_Movimiento", "E");
  Texto(f, "Ed_fecha_Desde", "01/03/2025");
  Texto(f, "Ed_Banco", "BCH");
  Texto(f, "Ed_Cuenta", "00-123-45678-01");
  Pulsa(f, "BTN_Confirmar");
  // Joining with || yields NULL as soon as one part is NULL, so COALESCE turns it into the text
  // NULL. The portfolio is never filled in here, and the result reads "E|NULL|BCH|...". The start
  // date picks out the new rule, and the same query serves again after the change.
  const QString sRegla =
      "SELECT COALESCE(TIPO_MOVIMIENTO, 'NULL') || '|' || COALESCE(CARTERA, 'NULL') || '|' || CODIGO_BANCO || '|' || "
      "CUENTA_BANCO FROM KX_SYS_CUENTA_DEFAULT WHERE FECHA_DESDE LIKE '2025-03-01%'";
  EXPECT_EQ(Valor(sRegla), "E|NULL|BCH|00-123-45678-01");
  EXPECT_FALSE(Hijo<QComboBox>(f, "Ed_Banco")->isEnabled());

  // Find the new rule among those of the holding.
  dialogos->Guion<TBusqueda>([](TBusqueda& b) {
    for (int r = 0; r < b.RecordCount(); ++r)
      if (b.Valor(r, b.Indice_Campo("FECHA_DESDE")).toString().startsWith("2025-03-01")) {
        b.Fila_Actual(r);
        return int(mrOk);
      }
    return int(mrCancel);
  });
  Pulsa(f, "BTN_Busca_TipoFlujo");
  EXPECT_EQ(Hijo<QComboBox>(f, "Ed_fecha_Desde")->currentText(), "01/03/2025");
  EXPECT_EQ(Hijo<QComboBox>(f, "Ed_Tipo_Movimiento")->currentText(), "E");

  Pulsa(f, "BTN_Modificar");
  // A change leaves the portfolio closed and opens the bank.
  EXPECT_FALSE(Hijo<QComboBox>(f, "Ed_Cartera")->isEnabled());
  EXPECT_TRUE(Hijo<QComboBox>(f, "Ed_Banco")->isEnabled());
  // The bank has to come before the account: in the other order the account would be wiped by the
  // change of bank.
  Texto(f, "Ed_Banco", "BST");
  EXPECT_EQ(Hijo<QComboBox>(f, "Ed_Cuenta")->currentText(), "");  // a new bank clears the account
  Texto(f, "Ed_Cuenta", "0-000-7654321-9");
  Pulsa(f, "BTN_Confirmar");
  EXPECT_EQ(Valor(sRegla), "E|NULL|BST|0-000-7654321-9");

  // Answers the prompt of the deletion, which comes up inside the click.
  dialogos->respuestas = {mrOk};
  Pulsa(f, "BTN_Eliminar");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_CUENTA_DEFAULT WHERE FECHA_DESDE LIKE '2025-03-01%'"), "0");
  // Two rules remain, so the deletion took the new one and left the others.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_CUENTA_DEFAULT"), "2");
}

TEST_F(PantallasLibro, CartasDeUnPactoConFinanciamiento) {
  // Opens a fresh screen on each call and destroys the one before, so f must be taken again from
  // the result and the old pointer not used.
  const auto selecciona = [this] {
    auto* f = Abre<TfrmCartaFinanciamiento>(Registra_Pantalla_Carta_Financiamiento, "frmCartaFinanciamiento");
    Texto(f, "Cbo_Cartera", "CUI");
    Texto(f, "Ed_Fecha_Desde", "01/03/2024");
    Texto(f, "Ed_Fecha_Hasta", "31/03/2024");
    // Must be set before the selection runs, like the dates.
    Hijo<QRadioButton>(f, "Rb_Operacion")->setChecked(true);
    Pulsa(f, "BTN_Seleccionar");
    auto* grid = Hijo<QTableView>(f, "wwDBGrid1");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    // "~" in a title is its line break.
    const QStringList titulos = Titulos(grid);
    EXPECT_FALSE(titulos.join('|').contains('~')) << titulos.join('|').toStdString();
    // The blanks next to the line break belong to the titles, and the comparison is exact.
    for (const char* t : {"Fecha \nOperación", "Fecha\n Vencimiento"})
      EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t;
    return f;
  };
  // Nothing ticked: the screen closes without printing.
  auto* f = selecciona();
  Pulsa(f, "BTN_Marca");
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(informes.isEmpty());

  f = selecciona();
  // Ticks the box that puts the single row into the printing. The one operation gives two letters:
  // the first, dated 5 March, hands the instruments over, and the second, dated 5 April, asks for
  // them back.
  Pulsa(f, "CheckBox1");
  Pulsa(f, "BTN_Marca");
  // Fatal, because both texts are read by index below.
  ASSERT_EQ(informes.size(), 2);
  EXPECT_EQ(nombres, QStringList({"", ""}));
  EXPECT_FALSE(f->isVisible());
  const QString& a = informes[0];
  for (const char* texto : {"REGION METROPOLITANA, 5 de marzo de 2024", "Señores", "BANCO DE CHILE", "Presente",
                            "El dia de hoy 05/03/2024, producto de un financiamiento en CLP con BANCO DE CHILE",
                            "les trasferimos los siguientes instrumentos :", "BCHIF0621", "FNBCH-0925", "LHST-A1",
                            "Por favor contactarse con PEDRO ROJAS al telefono +56 2 2400 5000.", "Gracias de antemano",
                            "pp. COMPAÑIA DE SEGUROS DE VIDA DEMO S.A."})
    EXPECT_TRUE(a.contains(QString::fromUtf8(texto))) << texto << "\n" << a.toStdString();
  EXPECT_TRUE(informes[1].contains("5 de abril de 2024")) << informes[1].toStdString();
  EXPECT_TRUE(informes[1].contains("por favor traspasar los siguientes instrumentos :"));
}

// Follows the book from calculation to workbook: run it with one exchange value missing, read the
// error report, annotate a line in the viewer, and export.
TEST_F(PantallasLibro, LibroProcesaCalculaMuestraErroresYAnotaUnaLinea) {
  // With 0 the run starts as soon as events are processed, instead of after a wait.
  TFrmLibrocalculoPagos::iIntervalo_Timer = 0;
  // No UF value on the coupon's date: the coupon stays at zero in pesos and is listed.
  Ejecuta("DELETE FROM KX_SYS_VAL_CAMBIO WHERE Cod_Moneda = 'UF' AND Fecha_Paridad LIKE '2025-06-01%'");
  auto* f = Abre<TFrm_LibroTesoreria>(Registra_Pantalla_Libro_Tesoreria, "Frm_LibroTesoreria");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Informe de Pagos.");
  Texto(f, "Combo_Cartera", "CUI");
  Texto(f, "edFecha_Desde", "01/01/2025");
  // Up to the coupon's day: the flows of the days after it belong to other demo data.
  Texto(f, "edFecha_Hasta", "01/06/2025");
  for (const char* c : {"CheckBox1", "CheckBox2", "CheckBox3"}) Hijo<QCheckBox>(f, c)->setChecked(true);
  Pulsa(f, "BitBtn1");
  ASSERT_FALSE(f->Calculo.isNull());
  TFrmLibrocalculoPagos* calculo = f->Calculo;
  EXPECT_EQ(calculo->windowTitle(), "Calcula Pagos");
  QElapsedTimer reloj;
  reloj.start();
  // The run needs the event loop, so the test keeps feeding it until the button's caption changes
  // to "&Salir". The limit of 60 seconds ends the loop, and the assertion after it tells a
  // finished run from a timeout.
  while (Hijo<QPushButton>(calculo, "BTN_Cancelar")->text() != "&Salir" && reloj.elapsed() < 60000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(Hijo<QPushButton>(calculo, "BTN_Cancelar")->text(), "&Salir");
  EXPECT_TRUE(dialogos->Textos().contains("Proceso de Vencimientos Finalizado"))
      << dialogos->Textos().join(" / ").toStdString();
  // After its box the bar shows the end of the run, and the status texts are whole.
  auto* barra = Hijo<QProgressBar>(calculo, "ProgressBar1");
  EXPECT_EQ(barra->value(), barra->maximum());
  for (const char* n : {"Lbl_Status", "StatusBar1_0", "StatusBar1_1"}) {
    auto* l = Hijo<QLabel>(calculo, n);
    const int ancho = l->fontMetrics().horizontalAdvance(l->text());
    // A text counts as whole if it fits on one line, or if it wraps and the label is tall enough
    // for its wrapped height.
    EXPECT_TRUE(ancho <= l->contentsRect().width() || (l->wordWrap() && l->height() >= l->heightForWidth(l->width())))
        << n << ": " << l->text().toStdString();
  }
  // The purchase of January, the sale of February and the coupon of June of the purchase "C".
  EXPECT_EQ(Valor("SELECT group_concat(x, ',') FROM (SELECT Tipo_Transaccion || '/' || Transaccion || '/' || "
                  "Folio_Interno AS x FROM KX_TES_PAGOS ORDER BY Fecha_pago, Tipo_Transaccion)"),
            "CPA/C/505,VTA/VENTA/601,VCTO/C/505");
  // Zero in valor_mc beside a positive valor_um shows that the coupon itself was valued and just
  // the conversion is lacking.
  EXPECT_EQ(Valor("SELECT valor_mc FROM KX_TES_PAGOS WHERE Tipo_Transaccion = 'VCTO'").toDouble(), 0.0);
  EXPECT_GT(Valor("SELECT valor_um FROM KX_TES_PAGOS WHERE Tipo_Transaccion = 'VCTO'").toDouble(), 0.0);
  ASSERT_TRUE(Hijo<QPushButton>(calculo, "BTN_Errores")->isEnabled());
  Pulsa(calculo, "BTN_Errores");
  ASSERT_EQ(informes.size(), 1);
  EXPECT_EQ(nombres.value(0), "Errores en Libro de Vencimientos");
  EXPECT_TRUE(informes[0].contains("ERRORES EN LIBRO DE VENCIMIENTOS")) << informes[0].toStdString();
  EXPECT_TRUE(informes[0].contains("No se encontro conversión de UF a CLP con fecha: 01/06/2025"))
      << informes[0].toStdString();
  Pulsa(calculo, "BTN_Cancelar");
  EXPECT_FALSE(calculo->isVisible());

  Pulsa(f, "BTN_Gestion");
  // Visor is checked before use, since the viewer is created by the click.
  ASSERT_FALSE(f->Visor.isNull());
  TFrm_LibroPagos* visor = f->Visor;
  EXPECT_EQ(visor->windowTitle(), "Reportes de Pagos  (desde : 01/01/2025 hasta : 01/06/2025)");
  Texto(visor, "Cbo_Cartera", "CUI");
  Pulsa(visor, "BTN_Seleccion");
  auto* grid = Hijo<QTableView>(visor, "Grid_Detalle");
  ASSERT_EQ(grid->model()->rowCount(), 3);
  // "~" in a title is its line break.
  EXPECT_EQ(grid->model()->headerData(visor->Libro.T_Tmp_Pagos.Indice_Campo("FECHA_PAGO"), Qt::Horizontal).toString(),
            "Fecha\nPago");
  // The coupon line (folio "0") gets a mark and a remark.
  int fila = -1;
  // Searches the viewer's own copy of the rows. fila stays at -1 when no line has that folio, and
  // the assertion below stops the test before it is used as a row.
  for (int r = 0; r < 3; ++r)
    if (visor->Libro.T_Tmp_Pagos.Celda(r, visor->Libro.T_Tmp_Pagos.Indice_Campo("FOLIO_INTERNO")).AsString() == "0")
      fila = r;
  ASSERT_GE(fila, 0);
  dialogo = [](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Observacion.");
    Hijo<QCheckBox>(d, "CheckBox1")->setChecked(true);
    auto* e = Hijo<QLineEdit>(d, "TxObservacion");
    // Typed in lower case; the table must hold it in capitals.
    e->setText("cobrar al banco");
    Pulsa(d, "BTN_Acepta");
    return d->result();
  };
  emit grid->doubleClicked(grid->model()->index(fila, 0));
  EXPECT_EQ(Valor("SELECT Folio_Interno || '|' || Nemotecnico || '|' || Observacion FROM KX_TES_PAGOS_OBS"),
            "0|BCHIF0621|COBRAR AL BANCO");
  EXPECT_EQ(visor->Libro.T_Tmp_Pagos.Celda(fila, visor->Libro.T_Tmp_Pagos.Indice_Campo("MARCA")).AsString(), "S");

  // The workbook's column titles on one line: a blank where the grid breaks the line.
  sDirExcel = Carpeta() + "/";
  sExtencion = "XLSX";
  sDesplegar = "SI";
  bUsa_LibXL = true;
  QStringList abiertos;
  // Takes the place of the system's file opener: it notes the path and reports success, so no
  // spreadsheet program starts.
  Plataforma::Establece_Abre_Archivo([&abiertos](const QString& archivo, bool) {
    abiertos << archivo;
    return true;
  });
  Pulsa(visor, "BTN_Imprimir");
  // The replacement refers to the local abiertos, so it must not stay installed beyond this test.
  Plataforma::Establece_Abre_Archivo({});
  ASSERT_EQ(abiertos.size(), 1);
  QProcess lector;
  // The script prints the workbook as JSON, with the cells under "celdas" by name and each value
  // under "v". TESORERIA_DIR_DB has to be a string literal for the path to be joined at compile
  // time.
  lector.start("/usr/bin/python3", {TESORERIA_DIR_DB "/../tests/reporting/lee_libro.py", abiertos[0]});
  lector.waitForFinished(60000);
  ASSERT_EQ(lector.exitCode(), 0) << lector.readAllStandardError().toStdString();
  const QJsonObject celdas = QJsonDocument::fromJson(lector.readAllStandardOutput()).object()["celdas"].toObject();
  QStringList columnas;
  // Reads A8 to Z8, the row of titles, and skips cells without text. The count must equal the
  // number of fields, so a table with more than 26 would fail here until the range grows.
  for (char c = 'A'; c <= 'Z'; ++c) {
    const QJsonValue v = celdas[QString(QLatin1Char(c)) + QStringLiteral("8")].toObject()["v"];
    if (v.isString()) columnas << v.toString();
  }
  EXPECT_EQ(columnas.size(), visor->Libro.T_Tmp_Pagos.FieldCount()) << columnas.join('|').toStdString();
  EXPECT_FALSE(columnas.join('|').contains('~')) << columnas.join('|').toStdString();
  for (const char* t : {"Fecha Pago", "Contraparte Emisor", "Tipo Operacion", "Valor UM", "Observacion OMD"})
    EXPECT_TRUE(columnas.contains(t)) << t << ": " << columnas.join('|').toStdString();
  // "&Informe" again brings the same viewer forward.
  Pulsa(f, "BTN_Gestion");
  // The same pointer as before proves that no second viewer was made.
  EXPECT_EQ(f->Visor.data(), visor);
  visor->close();
}

// The elapsed time has room for its widest text from the moment the window opens (the window is
// sized then), and a long status beside it takes none of it.
TEST_F(PantallasLibro, ElTiempoTranscurridoCabeDesdeQueSeAbre) {
  TFrmLibrocalculoPagos::iIntervalo_Timer = 3600 * 1000;  // the run does not start here
  TFrmLibrocalculoPagos calculo(TParametros_Libro{});
  calculo.show();
  QApplication::processEvents();
  auto* tiempo = Hijo<QLabel>(&calculo, "StatusBar1_1");
  auto* estado = Hijo<QLabel>(&calculo, "StatusBar1_0");
  // Measured before the long status is set, so the loop can tell whether that status takes width
  // away.
  const int ancho = tiempo->contentsRect().width();
  estado->setText("Status: Valorizados: 123456 de 123456 " + QString(40, QLatin1Char('x')));
  // Digits can differ in width, so each one is tried in all six places, from 00:00:00 to 99:99:99.
  // The text must fit the width measured at the start, and the label must still have that width.
  for (char d = '0'; d <= '9'; ++d) {
    const QString dd(2, QLatin1Char(d));
    tiempo->setText("Tiempo Transcurrido: " + dd + ":" + dd + ":" + dd);
    QApplication::processEvents();
    EXPECT_GE(ancho, tiempo->fontMetrics().horizontalAdvance(tiempo->text())) << tiempo->text().toStdString();
    EXPECT_EQ(tiempo->contentsRect().width(), ancho) << tiempo->text().toStdString();
  }
}

// Tries to close the window and then aborts, both from within the running calculation, and checks
// that the run ends without its final message and without rows.
TEST_F(PantallasLibro, AbortarDuranteElCalculoNoDejaCerrarYTerminaSinCajaFinal) {
  // A short wait instead of 0: Pulsa processes events, so with 0 the run could begin before the
  // handler below is connected.
  TFrmLibrocalculoPagos::iIntervalo_Timer = 10;
  auto* f = Abre<TFrm_LibroTesoreria>(Registra_Pantalla_Libro_Tesoreria, "Frm_LibroTesoreria");
  ASSERT_NE(f, nullptr);
  Texto(f, "Combo_Cartera", "CUI");
  Texto(f, "edFecha_Desde", "01/01/2025");
  Texto(f, "edFecha_Hasta", "30/06/2025");
  Hijo<QCheckBox>(f, "CheckBox3")->setChecked(true);
  Pulsa(f, "BitBtn1");
  ASSERT_FALSE(f->Calculo.isNull());
  TFrmLibrocalculoPagos* calculo = f->Calculo;
  // While the run lets the message loop run: a close is refused and "&Abortar" stops it.
  bool visible_tras_cerrar = false;
  QString estado;
  bool hecho = false;
  QObject::connect(calculo, &TFrmLibrocalculoPagos::Avance, calculo, [&] {
    // Acts on the first signal alone. The flag is set before close() and click(), so a further
    // signal raised by them finds it already set.
    if (hecho) return;
    hecho = true;
    calculo->close();
    visible_tras_cerrar = calculo->isVisible();
    Hijo<QPushButton>(calculo, "BTN_Cancelar")->click();
    // Read at once, because the status can change again when the run ends.
    estado = Hijo<QLabel>(calculo, "StatusBar1_0")->text();
  });
  QElapsedTimer reloj;
  reloj.start();
  while (Hijo<QPushButton>(calculo, "BTN_Cancelar")->text() != "&Salir" && reloj.elapsed() < 60000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  // The caption may change before the run has wound up, so the test also waits for En_Proceso() to
  // turn false before it counts rows. Both loops share one clock and its 60 seconds.
  while (calculo->Calculo.En_Proceso() && reloj.elapsed() < 60000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(visible_tras_cerrar);
  EXPECT_EQ(estado, "Status: Abortando ...");
  EXPECT_EQ(Hijo<QPushButton>(calculo, "BTN_Cancelar")->text(), "&Salir");
  EXPECT_FALSE(dialogos->Textos().contains("Proceso de Vencimientos Finalizado"));
  // An aborted run must leave the table empty, with no partial result.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_PAGOS"), "0");
  Pulsa(calculo, "BTN_Cancelar");
  EXPECT_FALSE(calculo->isVisible());
}

}  // namespace
