// The screen "Cálculo Vencimientos de Tesorería", headless, found by its component names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "DM_Global_Var.h"
#include "Frm_CalculoVctosTesoreria.h"
#include "Frm_Calendario.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Vencimientos_Prueba.h"
#include "Visor_Reporte.h"

namespace {

// Drives the treasury maturities screen as a user would: it types into the combos, presses the
// buttons, and checks the messages, the stored maturities and the text of the error report. SetUp
// installs a modal hook that turns each report preview into text in informes, so a test learns
// both whether a report opened and what it said. Abre must come first, since it builds the screen
// and gives it the fixture's coupon loader. Tests then fill fields with Escribe, empty the message
// list with Mensajes, and click BTN_Proceso.
class PantallaCalculo : public TPruebaCalculo {
 protected:
  void SetUp() override {
    TPruebaCalculo::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    // The company name in this row is what the error report is later expected to print.
    Ejecuta("INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA DEMO S.A.', 'DEMO', '')");
    sempresa_usuario = "001";
    fItem_Dir_Usuario = 1;
    // The error report, when it opens: its pages as text.
    dialogos->al_modal = [this](QDialog* d) {
      auto* frm = qobject_cast<TFrmRPreview*>(d);
      // Any other dialog is cancelled and adds nothing to informes, so its size counts report
      // previews alone.
      if (!frm) return int(mrCancel);
      frm->show();
      QApplication::processEvents();
      const QString pdf = QDir(Carpeta()).filePath("errores.pdf");
      frm->frxPreview1->Reporte().Exporta_PDF(pdf);
      frm->close();
      QProcess p;
      // The "-" sends the text to standard output. If pdftotext cannot run, an empty string is
      // still appended: checks on the size of informes pass and those on its contents fail.
      p.start("pdftotext", {pdf, "-"});
      p.waitForFinished(30000);
      informes << QString::fromUtf8(p.readAllStandardOutput());
      return int(mrOk);
    };
  }
  TFrmCalculoVctosTesoreria* Abre() {
    Registra_Pantalla_Calculo_Vencimientos();
    QWidget* w = Fabrica_Pantalla("FrmCalculoVctosTesoreria")();
    Registra_Pantalla("FrmCalculoVctosTesoreria", {});
    auto* f = qobject_cast<TFrmCalculoVctosTesoreria*>(w);
    pantalla.reset(f);
    // pantalla owns the screen; deletion on close would leave it with a dangling pointer to free
    // again.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    // Replaces the screen's coupon loader with the fixture's, and must be done before BTN_Proceso
    // is clicked.
    f->Calculo.Carga_Cupones = calculo.Carga_Cupones;
    f->show();
    QApplication::processEvents();
    return f;
  }
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    // An ASSERT cannot be used in a function that returns a value, so a missing component is
    // recorded as a failure and null is returned.
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  static void Escribe(QWidget* f, const char* nombre, const QString& texto) {
    auto* combo = Hijo<QComboBox>(f, nombre);
    ASSERT_NE(combo, nullptr);
    // Clearing first makes the text replace what was there; an empty texto therefore leaves the
    // field empty.
    combo->lineEdit()->selectAll();
    combo->lineEdit()->del();
    QTest::keyClicks(combo->lineEdit(), texto);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  }
  void TearDown() override {
    // The screen goes before the base fixture is torn down; as a member it would otherwise live
    // until after TearDown.
    pantalla.reset();
    TPruebaCalculo::TearDown();
  }

  std::unique_ptr<TFrmCalculoVctosTesoreria> pantalla;
  QStringList informes;
};

TEST_F(PantallaCalculo, ComponentesYValoresIniciales) {
  TFrmCalculoVctosTesoreria* f = Abre();
  EXPECT_EQ(f->windowTitle(), "Cálculo Vencimientos de Tesorería");
  EXPECT_EQ(f->objectName(), "FrmCalculoVctosTesoreria");
  // The returned pointer is ignored because Hijo itself fails the test when a name is not found.
  for (const char* n : {"Cbo_Cartera", "Ed_FechaCierre", "Ed_fecha_Desde", "Ed_fecha_Hasta", "Cbo_Emisor",
                        "Cbo_Instrumento", "edNemotecnico"})
    Hijo<QComboBox>(f, n);
  for (const char* n : {"CheckBoxConsolida", "Chk_Instrumentos", "Chk_Emisor", "Chk_Instrumento", "edNemotecnicoCHK"})
    Hijo<QCheckBox>(f, n);
  EXPECT_EQ(Hijo<QPushButton>(f, "BTN_Proceso")->text(), "&Proceso");
  EXPECT_EQ(Hijo<QPushButton>(f, "BTN_Abortar")->text(), "&Abortar");
  EXPECT_EQ(Hijo<QPushButton>(f, "BtnErrores")->text(), "&Errores");
  Hijo<QPushButton>(f, "BTN_Salir");
  Hijo<QProgressBar>(f, "ProgressBar1");
  EXPECT_EQ(Hijo<QLabel>(f, "Lbl_Mensaje")->text(), "...");
  const QString hoy = TFecha::Hoy().Texto();
  EXPECT_EQ(f->Ed_fecha_Desde->currentText(), hoy);
  EXPECT_EQ(f->Ed_fecha_Hasta->currentText(), hoy);
  EXPECT_EQ(f->Ed_FechaCierre->currentText(), "");
  EXPECT_EQ(f->Listas.Lista_Carteras.RecordCount(), 1);
  // A portfolio outside the list is refused and cleared; typing an issuer ticks its box.
  Escribe(f, "Cbo_Cartera", "xyz");
  EXPECT_EQ(Mensajes(), QStringList{"¡Código Cartera Incorrecto!"});
  EXPECT_EQ(f->Cbo_Cartera->currentText(), "");
  Escribe(f, "Cbo_Emisor", "emi1");
  EXPECT_TRUE(f->Chk_Emisor->isChecked());
  // Typed as "emi1", the issuer ends up in upper case.
  EXPECT_EQ(f->Cbo_Emisor->currentText(), "EMI1");
}

TEST_F(PantallaCalculo, LasCincoVerificaciones) {
  TFrmCalculoVctosTesoreria* f = Abre();
  struct Caso {
    const char *cartera, *cierre, *desde, *hasta, *mensaje;
  };
  // Each row is expected to stop at one check, such as a final date of 13/02 against an initial
  // date of 14/02.
  const Caso casos[] = {
      {"", "31/01/2025", "14/02/2025", "15/04/2025", "Debe Ingresar Cartera"},
      {"CUI", "31/01/2025", "30/01/2025", "15/04/2025", "Fecha de Pago Inicial no puede ser Menor a Fecha de Cierre"},
      // An empty first date is before any closing date: the third check needs no closing date.
      {"CUI", "", "", "15/04/2025", "Debe Ingresar Fecha de Pago Inicial"},
      {"CUI", "31/01/2025", "14/02/2025", "", "Debe Ingresar Fecha de Pago Final"},
      {"CUI", "31/01/2025", "14/02/2025", "13/02/2025",
       "Fecha de Pago Final no puede ser Menor a Fecha de Pago Inicial"},
  };
  for (const Caso& c : casos) {
    Escribe(f, "Cbo_Cartera", c.cartera);
    Escribe(f, "Ed_FechaCierre", c.cierre);
    Escribe(f, "Ed_fecha_Desde", c.desde);
    Escribe(f, "Ed_fecha_Hasta", c.hasta);
    // Drops whatever typing raised, so the comparison below sees only the click's message.
    Mensajes();
    Hijo<QPushButton>(f, "BTN_Proceso")->click();
    EXPECT_EQ(Mensajes(), QStringList{c.mensaje});
  }
  // None of the refused runs stored a maturity.
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
}

TEST_F(PantallaCalculo, CorridaConCierreRechazadoYInformeDeErrores) {
  Planta({"15"});
  // This holding has no coupon table, so it supplies the report's error while holding 15 still
  // calculates.
  Planta({"16", "SIN-TABLA", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  TFrmCalculoVctosTesoreria* f = Abre();
  // Mid-run the close box is refused and the controls are disabled.
  bool cierre_probado = false;
  // The wrapper keeps its own copy of the loader; calling the member from inside would call the
  // wrapper again.
  const TCarga_Cupones carga = f->Calculo.Carga_Cupones;
  f->Calculo.Carga_Cupones = [&, carga](const TTenencia& t, TFecha c, TFecha d, TReg_descriptor& r,
                                        TArray_Mem_Desarr& a, int& u, QString& ti, QString& m) {
    // Only the first load is inspected, which is the one for BONO-A.
    if (!cierre_probado) {
      cierre_probado = true;
      EXPECT_FALSE(f->close());
      EXPECT_TRUE(f->isVisible());
      EXPECT_FALSE(f->BTN_Proceso->isEnabled());
      EXPECT_FALSE(f->Cbo_Cartera->isEnabled());
      EXPECT_TRUE(f->BTN_Abortar->isEnabled());
      EXPECT_EQ(f->Lbl_Mensaje->text(), " Emisor : EMI1 -  Instrumento : BONO -  Serie : A -  Nemotecnico : BONO-A");
    }
    return carga(t, c, d, r, a, u, ti, m);
  };
  Escribe(f, "Cbo_Cartera", "CUI");
  Escribe(f, "Ed_FechaCierre", "31/01/2025");
  Escribe(f, "Ed_fecha_Desde", "14/02/2025");
  Escribe(f, "Ed_fecha_Hasta", "15/04/2025");
  Mensajes();
  Hijo<QPushButton>(f, "BTN_Proceso")->click();
  // Without this, a loader that was never called would skip the checks above and the test would
  // still pass.
  EXPECT_TRUE(cierre_probado);
  EXPECT_EQ(Mensajes(), QStringList{"Proceso Finalizado"});
  // Coupons on 14/02 and 15/04 show that both ends of the range are included. Dividing the last
  // figure by 110 gives 38,000, 38,100 and 38,200, so the factor changes with the payment date.
  EXPECT_EQ(Vencimientos(), QStringList({"15:2:2025-02-14:110.0:4180000.0", "15:3:2025-03-14:110.0:4191000.0",
                                         "15:4:2025-04-15:110.0:4202000.0"}));
  EXPECT_TRUE(f->BTN_Proceso->isEnabled());
  EXPECT_EQ(f->Lbl_Mensaje->text(), "...");
  EXPECT_EQ(f->ProgressBar1->value(), 0);
  // The error report opened by itself.
  ASSERT_EQ(informes.size(), 1);
  for (const char* s :
       {"ERRORES EN GENERACION DE VENCIMIENTOS", "EMPRESA DEMO S.A.", "Sin tabla para SIN-TABLA", "SIN-TABLA"})
    EXPECT_TRUE(informes[0].contains(QString::fromUtf8(s))) << s << "\n" << informes[0].toStdString();
  // Once the run is over the screen closes.
  EXPECT_TRUE(f->close());
}

// Runs that end early: the controls come back, and a run that selects nothing opens no report
// of the run before it.
TEST_F(PantallaCalculo, CorridasQueTerminanAntes) {
  // The only holding fails, yet the run still finishes and opens a report.
  Planta({"16", "SIN-TABLA"});
  TFrmCalculoVctosTesoreria* f = Abre();
  const auto corre = [&](const char* cierre) {
    Escribe(f, "Cbo_Cartera", "CUI");
    Escribe(f, "Ed_FechaCierre", cierre);
    Escribe(f, "Ed_fecha_Desde", "14/02/2025");
    Escribe(f, "Ed_fecha_Hasta", "15/04/2025");
    Mensajes();
    Hijo<QPushButton>(f, "BTN_Proceso")->click();
  };
  corre("31/01/2025");
  EXPECT_EQ(Mensajes(), QStringList{"Proceso Finalizado"});
  EXPECT_EQ(informes.size(), 1);
  corre("31/12/2024");
  EXPECT_EQ(Mensajes(), QStringList{"No Existe Valorización Para Datos Ingresados"});
  // Still the first run's report: no second one was opened.
  EXPECT_EQ(informes.size(), 1);
  EXPECT_TRUE(f->BTN_Proceso->isEnabled());
  // A database error in the preload.
  Ejecuta("DROP TABLE KX_SYS_FERIADOS");
  // The failure must reach the user as one message instead of escaping as an exception; only the
  // count is checked, not the wording.
  EXPECT_NO_THROW(corre("31/01/2025"));
  EXPECT_EQ(Mensajes().size(), 1);
  EXPECT_EQ(informes.size(), 1);
  for (QWidget* w : {static_cast<QWidget*>(f->BTN_Proceso), static_cast<QWidget*>(f->Cbo_Cartera),
                     static_cast<QWidget*>(f->Ed_FechaCierre), static_cast<QWidget*>(f->BtnErrores),
                     static_cast<QWidget*>(f->Chk_Instrumentos), static_cast<QWidget*>(f->CheckBoxConsolida)})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(f->Lbl_Mensaje->text(), "...");
  EXPECT_TRUE(f->close());
}

}  // namespace
