// The screen "Interfaz Reporte Tesoreria", headless, found by its component names: the last
// run's parameters come back, a currency outside the list is refused, a missing report
// database warns and closes the screen, a failed run opens its error report and enables
// "&Errores".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "Campo_Numero.h"
#include "Casos_Numero.h"
#include "Frm_Calendario.h"
#include "Interfaz_Prueba.h"
#include "Interfaz_Reporte_Tesoreria.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Visor_Reporte.h"

namespace {

// Works the screen as a user would, by keys and clicks, and then judges each run by the boxes
// recorded in dialogos, the rows left in KX_SYS_PARAM_PROCESO and the state of the widgets. SetUp
// installs the handler that answers modal dialogs and turns an error report into text. Abre then
// builds the screen through the registry and hands it to pantalla, Llena gives it a date and a
// currency, and the test presses BTN_Calculo. Rows that the screen reads on opening must be
// inserted before Abre, and TearDown destroys the screen before the base fixture goes.
class PantallaInterfaz : public TPruebaInterfaz {
 protected:
  void SetUp() override {
    TPruebaInterfaz::SetUp();
    // A fatal failure inside the base SetUp returns only from that function, so without this check
    // the lines below would go on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    fItem_Dir_Usuario = 1;
    // The error report, when it opens: its name and its pages as text.
    dialogos->al_modal = [this](QDialog* d) {
      // The cast gives null for a dialog of another class, which is answered as cancelled without
      // being shown.
      auto* frm = qobject_cast<TFrmRPreview*>(d);
      if (!frm) return int(mrCancel);
      frm->show();
      QApplication::processEvents();
      nombres << frm->frxPreview1->Reporte().Nombre;
      const QString pdf = QDir(Carpeta()).filePath("errores.pdf");
      frm->frxPreview1->Reporte().Exporta_PDF(pdf);
      frm->close();
      QProcess p;
      p.start("pdftotext", {pdf, "-"});
      // Waits up to 30 seconds for the converter to end, since reading earlier could give only
      // part of the text. The "-" argument sends that text to standard output, where p collects
      // it.
      p.waitForFinished(30000);
      informes << QString::fromUtf8(p.readAllStandardOutput());
      return int(mrOk);
    };
  }
  void TearDown() override {
    pantalla.reset();
    TPruebaInterfaz::TearDown();
  }
  TFrmInterfazReporteTesoreria* Abre() {
    Registra_Pantalla_Interfaz_Reporte_Tesoreria();
    QWidget* w = Fabrica_Pantalla("FrmInterfazReporteTesoreria")();
    Registra_Pantalla("FrmInterfazReporteTesoreria", {});
    auto* f = qobject_cast<TFrmInterfazReporteTesoreria*>(w);
    // The previous screen is destroyed here, so a test that calls Abre in a loop must not use the
    // pointer from an earlier pass.
    pantalla.reset(f);
    // pantalla owns the widget. If closing also deleted it, the later reset would delete it twice,
    // and the tests that ask isVisible after a close would read freed memory.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    QApplication::processEvents();
    return f;
  }
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    // EXPECT and not ASSERT, because the fatal form can only be used in a function that returns
    // void.
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // Replaces the text key by key and ends with Return, so the field's own key and edit handling
  // runs. The old text is deleted first, otherwise "ZZZ" typed over "USD" would read "USDZZZ".
  static void Escribe(QComboBox* combo, const QString& texto) {
    combo->lineEdit()->selectAll();
    combo->lineEdit()->del();
    QTest::keyClicks(combo->lineEdit(), texto);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  }
  void Llena(TFrmInterfazReporteTesoreria* f) {
    Escribe(Hijo<QComboBox>(f, "Ed_Fecha"), "03/03/2025");
    Escribe(Hijo<QComboBox>(f, "Moneda_Presentacion"), "CLP");
  }

  std::unique_ptr<TFrmInterfazReporteTesoreria> pantalla;
  // Filled together by the modal handler: the same index in both lists is the same report.
  QStringList informes, nombres;
};

TEST_F(PantallaInterfaz, UltimosParametrosYCasillaDeProyeccion) {
  Ejecuta({"INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('REPTES', 'FECCIERRE', '03/03/2025')",
           "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('REPTES', 'MONEDA', 'USD')",
           "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('REPTES', 'INCPROY', 'S')",
           "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('REPTES', 'DIASPROY', '15')"});
  TFrmInterfazReporteTesoreria* f = Abre();
  EXPECT_EQ(f->windowTitle(), "Interfaz Reporte Tesoreria");
  EXPECT_EQ(Hijo<QComboBox>(f, "Ed_Fecha")->currentText(), "03/03/2025");
  EXPECT_EQ(Hijo<QComboBox>(f, "Moneda_Presentacion")->currentText(), "USD");
  EXPECT_TRUE(Hijo<QCheckBox>(f, "Chk_Proyeccion")->isChecked());
  EXPECT_EQ(Hijo<QLineEdit>(f, "Ed_Dias_Proyeccion")->text(), "15");
  EXPECT_TRUE(Hijo<QLabel>(f, "Label4")->isEnabled());
  EXPECT_FALSE(Hijo<QPushButton>(f, "BtnErrores")->isEnabled());
  EXPECT_EQ(Hijo<QPushButton>(f, "BTN_Calculo")->text(), "&Proceso");
  EXPECT_EQ(Hijo<QLabel>(f, "Lb_Mensaje")->text(), "...");
  // Clearing the box disables the days and sets them to 0.
  Hijo<QCheckBox>(f, "Chk_Proyeccion")->click();
  EXPECT_FALSE(f->Ed_Dias_Proyeccion->isEnabled());
  EXPECT_FALSE(f->Label4->isEnabled());
  EXPECT_EQ(f->Ed_Dias_Proyeccion->text(), "0");
  // A currency outside the list is refused and cleared.
  Escribe(f->Moneda_Presentacion, "ZZZ");
  // Comparing the whole list also proves that neither opening the screen nor clearing the box
  // raised a message.
  EXPECT_EQ(dialogos->Textos(), QStringList{"¡Código Moneda Presentacion Incorrecto!"});
  EXPECT_EQ(dialogos->Ultimo().titulo, "Moneda Presentacion");
  EXPECT_EQ(f->Moneda_Presentacion->currentText(), "");
}

// Projection days that do not read as a number stop the run with a box, focus back in the field.
TEST_F(PantallaInterfaz, DiasIlegiblesSeRechazan) {
  TFrmInterfazReporteTesoreria* f = Abre();
  Llena(f);
  // A click toggles the box, so it is pressed only when clear; otherwise the days field would end
  // up disabled.
  if (!f->Chk_Proyeccion->isChecked()) f->Chk_Proyeccion->click();
  f->Ed_Dias_Proyeccion->clear();
  QTest::keyClicks(f->Ed_Dias_Proyeccion, "1x5");
  dialogos->mensajes.clear();
  f->BTN_Calculo->click();
  QApplication::processEvents();
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  // The box names the field.
  EXPECT_TRUE(dialogos->Textos()[0].startsWith(QString::fromUtf8("¡Valor Ingresado No es válido!\nDías Proyección")))
      << dialogos->Textos()[0].toStdString();
  // No row at all shows that the refusal comes before any of the run's parameters is stored.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'REPTES'"), "0");
  EXPECT_TRUE(f->isVisible());
}

// "Días Proyección", five digits of days without decimals, typed key by key or pasted, in either
// locale: "&Proceso" runs with the days the text reads as, or refuses it with the box naming the
// field, the focus back in it and nothing stored.
TEST_F(PantallaInterfaz, MontoSeGuardaComoSeLeeOSeRechazaALaVista) {
  int vistos = 0;
  for (const TLocale_Numero& l : Locales_Numero()) {
    SCOPED_TRACE(l.nombre);
    // Set before Abre, so that each screen is built under the separators it is tested with.
    Fija_Separadores_Regionales(Separadores_De_Locale(l.local));
    TFrmInterfazReporteTesoreria* f = Abre();
    Llena(f);
    if (!f->Chk_Proyeccion->isChecked()) f->Chk_Proyeccion->click();
    for (const TCaso_Numero& c : Casos_Numero()) {
      SCOPED_TRACE(Nombre_Caso(c));
      // An accepted case leaves its parameters stored. Without this delete, the count of 0
      // expected after a later refusal would find them.
      Ejecuta("DELETE FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'REPTES'");
      Escribe_Caso(f->Ed_Dias_Proyeccion, c);
      dialogos->mensajes.clear();
      f->BTN_Calculo->click();
      QApplication::processEvents();
      ++vistos;
      // Keeps only the boxes about unreadable numbers, so other messages from the run do not
      // affect the check.
      const QStringList cajas = dialogos->Textos().filter(QStringLiteral("Valor Ingresado"));
      const double esperado = Esperado_Numero(c, l.chile, {0, 5});
      if (esperado == kRechazado) {
        ASSERT_EQ(cajas.size(), 1) << dialogos->Textos().join("; ").toStdString();
        EXPECT_TRUE(cajas[0].startsWith(QString::fromUtf8("¡Valor Ingresado No es válido!\nDías Proyección: ")))
            << cajas[0].toStdString();
        EXPECT_EQ(f->focusWidget(), f->Ed_Dias_Proyeccion);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'REPTES'"), "0");
      } else {
        EXPECT_EQ(cajas, QStringList());
        // Compared as a number, so the way the days are written in the table, such as leading
        // zeros, does not matter.
        EXPECT_EQ(Valor("SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'REPTES' AND Parametro = 'DIASPROY'")
                      .toDouble(),
                  esperado);
      }
    }
  }
  // The separators are shared by the whole process and must be released for the tests that follow.
  Libera_Separadores_Regionales();
  // Two locales by 16 cases make 32 runs. The count fails if a list comes back empty, and it must
  // change when a case is added.
  EXPECT_EQ(vistos, 2 * 16);
}

TEST_F(PantallaInterfaz, SinBaseDeReportesAvisaYCierra) {
  // Takes away the definition that the run looks up, before the screen is opened.
  Ejecuta("DELETE FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'INTERTESO'");
  TFrmInterfazReporteTesoreria* f = Abre();
  Llena(f);
  dialogos->mensajes.clear();
  Hijo<QPushButton>(f, "BTN_Calculo")->click();
  QApplication::processEvents();
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().tipo, TTipoDialogo::Advertencia);
  EXPECT_TRUE(dialogos->Textos()[0].startsWith("No se encontró definicion Base de datos Interfaz Tesoreria"));
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'REPTES'"), "0");
}

TEST_F(PantallaInterfaz, CorridaFallidaMuestraSuInformeDeErrores) {
  // The item and the flow are joined by the same three values: CPA, 150 and 1. Its instrument,
  // SINCLAS, has no 'CLAREPTES' classification, and that is the error the report must list.
  Item("CPA", 150, 1, "SINCLAS");
  Flujo("VCTO", "901", "2025-03-03", 10, "CLP", "123", "BCH", "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD",
        "'CPA', 150, 1");
  TFrmInterfazReporteTesoreria* f = Abre();
  Llena(f);
  dialogos->mensajes.clear();
  // Mid-run the screen refuses to close and "&Proceso" is disabled.
  bool probado = false;
  f->Al_Estado = [&](const QString&) {
    // The run reports its state through this callback, and the flag limits the probes to the first
    // notice. It is raised before close is tried, and afterwards it proves that the callback was
    // reached.
    if (probado) return;
    probado = true;
    EXPECT_FALSE(f->close());
    EXPECT_FALSE(f->BTN_Calculo->isEnabled());
  };
  Hijo<QPushButton>(f, "BTN_Calculo")->click();
  // The callback holds a reference to the local flag, so it is removed once the run is over.
  f->Al_Estado = {};
  EXPECT_TRUE(probado);
  EXPECT_EQ(dialogos->Textos(), QStringList{"El Proceso ha Terminado con Errores"});
  EXPECT_TRUE(f->BtnErrores->isEnabled());
  EXPECT_TRUE(f->BTN_Calculo->isEnabled());
  EXPECT_EQ(f->Lb_Mensaje->text(), "...");
  ASSERT_EQ(informes.size(), 1);
  EXPECT_EQ(nombres[0], "ERRORES EN GENERACION INTERFACE REPORTE TESORERIA");
  // The PDF text may break a phrase across two lines; with spaces in place of the breaks it can
  // still be found whole.
  const QString texto = QString(informes[0]).replace('\n', ' ');
  for (const char* s :
       {"ERRORES EN GENERACION INTERFACE REPORTE TESORERIA AL 03/03/2025", "COMPAÑIA DE SEGUROS DE VIDA DEMO S.A.",
        "No se encontro Clasificacion 'CLAREPTES' para", "SINCLAS"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << informes[0].toStdString();
  // The report opens again from its button.
  f->BtnErrores->click();
  EXPECT_EQ(informes.size(), 2);
  EXPECT_TRUE(f->close());
}

}  // namespace
