// The consolidated cash-balance screen, headless, by its component names, and its printed
// report read back as text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <memory>

#include "Ancho_Titulo.h"
#include "Carteras_Consolidado.h"
#include "DM_Identidad_Direccion.h"
#include "Frm_Calendario.h"
#include "Frm_InformeSaldoCaja.h"
#include "Frm_ReportSaldoCaja.h"
#include "Pantalla_Prueba.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Saldo_Consolidado_Prueba.h"
#include "Texto_Pdf_Prueba.h"

namespace {

// Runs the balance screen against the fixture's database and checks it through its widgets, its
// table of rows and the text of its printed PDF. Each test opens the screen with Abre, fills the
// portfolio, date or classification by component name, and then clicks a button or calls the row
// builder directly. Dialogs are answered by handlers placed in dialogos, which must be set before
// the click that opens them. Messages pile up in the same object, so a test clears them before
// checking that a later step is silent.
class PantallaSaldoConsolidado : public TPruebaPantalla<TFrmReportSaldoCaja, TPruebaSaldoConsolidado> {
 protected:
  void SetUp() override {
    TPruebaPantalla::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // inserts would run on a half-built fixture.
    if (HasFatalFailure()) return;
    Ejecuta(
        {"INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural, Razon_Social_Pat) VALUES ('001', "
         "'J', 'Inversiones del Sur')",
         "INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Descripcion) VALUES ('001', 1, 'Huerfanos 1160')"});
    // Matches the Item_Dir of the address row inserted above; the print test expects that address,
    // Huerfanos 1160, in the report.
    fItem_Dir_Usuario = 1;
  }
  TFrmReportSaldoCaja* Abre() {
    return TPruebaPantalla::Abre("FrmReportSaldoCaja", Registra_Pantalla_Report_Saldo_Caja);
  }
  // Keeps the table's row order, so the comparisons in the tests check the order of the codes as
  // well as their presence.
  static QStringList Codigos(const TTablaMemoria& t) {
    QStringList r;
    for (int f = 0; f < t.RecordCount(); ++f) r << t.Valor(f, 0).toString().trimmed();
    return r;
  }
  // The leading :: is needed because this member hides the free function of the same name.
  QString Texto_Pdf(TReporte& r) { return ::Texto_Pdf(r, Carpeta() + "/saldo.pdf"); }
};

TEST_F(PantallaSaldoConsolidado, ControlesListasYEleccionGuardada) {
  // Stored before the screen opens, because the saved classification is expected to be already
  // showing on opening.
  Ejecuta("INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('SALDOCAJA', 'TIPCLA', 'OTRA')");
  TFrmReportSaldoCaja* f = Abre();
  EXPECT_EQ(f->windowTitle(), "Informe Saldo de Caja Consolidado");
  EXPECT_GE(f->width(), Ancho_Titulo(f));  // the caption whole at the starting size
  EXPECT_EQ(Hijo<QCheckBox>("CheckBoxConsolida")->text(), "Carteras");
  EXPECT_EQ(Hijo<QPushButton>("Btn_Excel")->text(), "&Genera Excel");
  EXPECT_EQ(Hijo<QPushButton>("Btn_Imprimir")->text(), "&Imprimir");
  EXPECT_EQ(Hijo<QGroupBox>("GroupBox1")->title(), "Clasificación Instrumentos");
  // The user's company's portfolios; the classifications that classify instruments.
  EXPECT_EQ(Codigos(f->T_Carteras), (QStringList{"CUD", "CUI"}));
  EXPECT_EQ(f->T_Carteras.headerData(0, Qt::Horizontal).toString(), "Código Cartera");
  EXPECT_EQ(Codigos(f->T_Clasificacion), (QStringList{"DEP", "OTRA"}));
  EXPECT_EQ(Hijo<TEditFecha>("Ed_Fecha_Saldo")->Fecha(), Obtiene_Fecha_Servidor().A_QDate());
  EXPECT_EQ(Hijo<QComboBox>("Combo_Clasificacion")->currentText(), "OTRA");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());

  // Unknown codes are refused and cleared.
  QComboBox* cartera = Hijo<QComboBox>("Combo_Cartera");
  cartera->setEditText("XX");
  // setEditText does not emit editingFinished, so the signal is sent by hand to run the check made
  // when the user leaves the field.
  emit cartera->lineEdit()->editingFinished();
  ASSERT_EQ(dialogos->Textos(), QStringList{"¡Código Cartera Incorrecto!"});
  EXPECT_EQ(dialogos->Ultimo().titulo, "Cartera");
  EXPECT_EQ(cartera->currentText(), "");
  QComboBox* clasificacion = Hijo<QComboBox>("Combo_Clasificacion");
  clasificacion->setEditText("SOLA");
  emit clasificacion->lineEdit()->editingFinished();
  EXPECT_EQ(dialogos->Ultimo().texto, "¡Código Clasificacion Incorrecto!");
  EXPECT_EQ(dialogos->Ultimo().titulo, "Clasificacion");
  EXPECT_EQ(clasificacion->currentText(), "");
  dialogos->mensajes.clear();
  // Lower case is accepted although the list holds CUI.
  cartera->setEditText("cui");
  emit cartera->lineEdit()->editingFinished();
  EXPECT_TRUE(dialogos->mensajes.isEmpty());

  // The buttons check first: no portfolio.
  cartera->setEditText("");
  // The field was emptied without editingFinished, so the message can only come from the button's
  // own check.
  Hijo<QPushButton>("Btn_Imprimir")->click();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Debe Ingresar Cartera "});
  EXPECT_EQ(dialogos->Ultimo().titulo, "Informe Saldo de Caja Consolidado");
}

TEST_F(PantallaSaldoConsolidado, LaCasillaCarterasPideLaSeleccion) {
  TFrmReportSaldoCaja* f = Abre();
  QStringList perfiles;
  // Captured by reference: changing it later turns the same handler into a cancelled selection.
  int respuesta = mrOk;
  dialogos->Guion<TPedido_Consolida_Empresa>([&](TPedido_Consolida_Empresa& p) {
    perfiles << p.sPerfil;
    p.lSeleccionados = QStringList{"001 - CUI"};
    return respuesta;
  });
  QCheckBox* casilla = Hijo<QCheckBox>("CheckBoxConsolida");
  QComboBox* cartera = Hijo<QComboBox>("Combo_Cartera");
  casilla->click();
  EXPECT_EQ(perfiles, QStringList{" "});
  EXPECT_TRUE(casilla->isChecked());
  EXPECT_EQ(cartera->currentText(), "CARTERAS");
  EXPECT_FALSE(cartera->isEnabled());
  // GROUP_CONCAT joins this run's rows with commas, so a second portfolio left in the selection
  // would show up as something like CUD,CUI.
  EXPECT_EQ(
      Valor("SELECT GROUP_CONCAT(cartera) FROM KX_SYS_PARAM_EMPRESA WHERE pid = " + QString::number(iClave_Ejecucion)),
      "CUI");
  // Built from the selection just made.
  Hijo<TEditFecha>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 3));
  Hijo<QComboBox>("Combo_Clasificacion")->setEditText("DEP");
  EXPECT_TRUE(f->Saldos.Prepara(f->Campos()));
  EXPECT_EQ(f->Saldos.T_Saldo_Caja.RecordCount(), 13);
  // Unticked: cleared and enabled again.
  casilla->click();
  EXPECT_FALSE(casilla->isChecked());
  EXPECT_EQ(cartera->currentText(), "");
  EXPECT_TRUE(cartera->isEnabled());
  // A cancelled selection leaves the box unticked.
  respuesta = mrCancel;
  // The field is already empty after the untick, so a code is put in first; otherwise the empty
  // text below would not prove that cancelling clears it.
  cartera->setEditText("CUI");
  casilla->click();
  EXPECT_FALSE(casilla->isChecked());
  EXPECT_EQ(cartera->currentText(), "");
  EXPECT_TRUE(cartera->isEnabled());
}

TEST_F(PantallaSaldoConsolidado, ImprimirMuestraLosTotalesPorCarteraYMoneda) {
  TFrmReportSaldoCaja* f = Abre();
  Hijo<QComboBox>("Combo_Cartera")->setEditText("CARTERAS");
  Hijo<QCheckBox>("CheckBoxConsolida")->setChecked(true);
  Hijo<TEditFecha>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 3));
  Hijo<QComboBox>("Combo_Clasificacion")->setEditText("DEP");
  QStringList informes;
  QString texto;
  // The text has to be read inside this handler, while the preview is open, since the report form
  // is gone once the click returns.
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* v = qobject_cast<TFrmRPreview*>(d)) {
      informes << v->Nombre_Reporte();
      // The report form is the screen's while the preview shows it.
      auto* informe = f->findChild<TFrmInformeSaldoCaja*>("FrmInformeSaldoCaja");
      // EXPECT rather than ASSERT, because ASSERT does a bare return, which does not compile in a
      // lambda returning int.
      EXPECT_NE(informe, nullptr);
      // simplified() turns line breaks and runs of spaces into single spaces, so one expected
      // string can span several printed lines.
      if (informe) texto = Texto_Pdf(informe->frxReport1).simplified();
    }
    return int(mrOk);
  };
  Hijo<QPushButton>("Btn_Imprimir")->click();
  EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join(" | ").toStdString();
  ASSERT_EQ(informes, QStringList{"Informe Saldo de Caja Consolidado"});
  EXPECT_EQ(f->findChild<TFrmInformeSaldoCaja*>(), nullptr);
  ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
  // In the BCO1 row the opening 400.00 plus 2,002.00 gives the final 2,402.00; BCO2 has no
  // instrument, so its 50.00 is carried unchanged into the USD total.
  for (const char* t :
       {"Inversiones del Sur", "Huerfanos 1160", "INFORME SALDO CAJA CONSOLIDADO", "al 03 de marzo de 2025",
        "CUENTA BANCO", "SALDO DISPONIBLE", "FECHA VENCIMIENTO",
        // CUD's own CLP totals, then CUI's CLP and USD totals.
        "BCO1 CTA1 400.00 NEM20 10/01/2025 2,000.00 3.00 21/04/2025 2,002.00 2,402.00 Totales CLP 2,000.00 3.00 "
        "2,002.00 2,402.00 CUI",
        "BCO3 CTA3 70.00 70.00", "Totales CLP 9,000.00 5.22 9,061.00 10,131.00", "BCO2 USD1 50.00 50.00",
        "Totales USD 0.00 0.00 0.00 50.00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  // The report's name and its date line, apart from the preview.
  EXPECT_EQ(TFrmInformeSaldoCaja::Linea_Fecha(TFecha::Desde(2025, 12, 1)), "al 01 de diciembre de 2025");
}

TEST_F(PantallaSaldoConsolidado, CerrarMientrasSeArmanLasFilasEsperaAlFinal) {
  TFrmReportSaldoCaja* f = Abre();
  Hijo<QComboBox>("Combo_Cartera")->setEditText("CUI");
  Hijo<TEditFecha>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 3));
  Hijo<QComboBox>("Combo_Clasificacion")->setEditText("DEP");
  int previas = 0;
  dialogos->al_modal = [&](QDialog*) {
    ++previas;
    return int(mrOk);
  };
  // The window is closed, and the button clicked again, while the rows are being built.
  int filas = 0;
  // Called repeatedly during the build. Only the second call acts, so the close and the extra
  // click land midway and happen once.
  f->Saldos.Bombea = [&] {
    if (++filas != 2) return;
    f->close();
    Hijo<QPushButton>("Btn_Imprimir")->click();
  };
  Hijo<QPushButton>("Btn_Imprimir")->click();
  // The build ran to its end once; the window went afterwards, with no preview shown.
  EXPECT_EQ(filas, 6);
  // The same 13 rows as an undisturbed CUI build, so the close request did not cut the work short.
  EXPECT_EQ(f->Saldos.T_Saldo_Caja.RecordCount(), 13);
  EXPECT_TRUE(f->isVisible());
  // The postponed close is carried out only when pending events are processed, which is why the
  // window is still visible just before.
  QApplication::processEvents();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(previas, 0);
}

}  // namespace
