// The closes screen driven headless: list, add, refuse, annul, cancel and accept.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Busqueda.h"
#include "Carteras_Consolidado.h"
#include "Cierres.h"
#include "DM_Global_Var.h"
#include "Dlg_1_Date.h"
#include "Frm_Calendario.h"
#include "Frm_Cierre_Contable.h"

namespace {

// Drives the accounting closes screen without a user, against a test database, and checks the
// grid, the messages and the stored rows. The fixture seeds closes and rights before a test opens
// the screen, since the screen reads them on opening. Clicks that open a modal dialog come back
// through a hook that takes the next scripted answer from a queue, so answers must be queued
// before the click, in dialog order. Added and annulled closes stay in the screen's pending work
// until the accept button writes them, so tests compare grid and table separately. Portfolio
// values are passed as ready SQL literals, quotes included, which lets NULL, blank and empty be
// seeded.
QString Cierre(const char* cartera, const char* fecha, const char* estado = "VIGENTE") {
  return QString(
             "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) "
             "VALUES ('001', %1, 'TESORE', '%2 00:00:00.000', '%3')")
      .arg(cartera, fecha, estado);
}

class PruebaFrmCierre : public TPruebaBaseDatos {
 protected:
  // The base fixture must come first because it provides the database that Ejecuta fills. The
  // seeded closes cover three spellings of "no portfolio" (NULL, one space, empty) plus one of C1,
  // so the tests can show that the first three count alike as closes of the company.
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    sNombre_Programa = "ZEV_TE_10_01";
    Ejecuta({"INSERT INTO KX_SYS_PERFIL_OPC VALUES ('SUP', 'ZEV_TE_10_01', 'S', 'S', 'S', 'S')",
             "INSERT INTO KX_SYS_COD_DET VALUES ('PROCON', 'TESORE', 'TESORERIA')",
             "INSERT INTO KX_SYS_COD_DET VALUES ('PROCON', 'PARAME', 'PARAMETROS')",
             "INSERT INTO KX_SYS_COD_DET VALUES ('MOTANULA', 'ERR', 'ERROR DE DIGITACION')",
             "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('001', 'C1')",
             "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('001', 'C2')",
             Cierre("NULL", "2026-10-01"), Cierre("' '", "2026-10-03"), Cierre("''", "2026-10-05"),
             Cierre("'C1'", "2026-10-04")});
    // Modal dialogs raised by the screen are routed to Responde instead of waiting for a person; a
    // test may replace this hook with its own.
    dialogos->al_modal = [this](QDialog* d) { return Responde(d); };
  }
  // A test may end with work still pending, and closing the screen then asks for confirmation; the
  // queued mrYes answers it. The screen is destroyed before the base fixture is torn down, so it
  // does not outlive what that fixture provides. A test that never called Abre has no screen to
  // close.
  void TearDown() override {
    if (pantalla) {
      dialogos->respuestas = {mrYes};
      pantalla->close();
    }
    pantalla.reset();
    TPruebaBaseDatos::TearDown();
  }
  // Opens the screen as the menu option does.
  void Abre() {
    pantalla = std::make_unique<TfrmCierreContable>();
    // The unique_ptr owns the screen. With delete-on-close left on, close() would schedule a
    // second deletion of the same object.
    pantalla->setAttribute(Qt::WA_DeleteOnClose, false);
    pantalla->setWindowTitle("Cierre Tesoreria");
    pantalla->Combo_Proceso->setCurrentText("TESORE");
    pantalla->show();
    QCoreApplication::processEvents();
  }
  // Each modal dialog takes its answer in turn: a date for the add dialog, reason and remark
  // for the annul dialog; "" cancels.
  int Responde(QDialog* d) {
    // An exhausted queue gives an empty string, which both dialogs treat as a cancel, so an
    // unplanned dialog ends instead of hanging the test.
    const QString respuesta = respuestas_modal.isEmpty() ? QString() : respuestas_modal.takeFirst();
    // The cast picks the dialog by its type; a dialog of neither known type fails the test and is
    // cancelled.
    if (auto* det = qobject_cast<TfrmCierre_Contable_Det*>(d)) {
      if (respuesta.isEmpty()) {
        det->BTN_Cancelar->click();
        return det->result();
      }
      det->EditFecha->setEditText(respuesta);
      det->BTN_Aceptar->click();
      if (det->result() != mrOk) det->BTN_Cancelar->click();  // refused: the dialog would stay open
      return det->result();
    }
    if (auto* anul = qobject_cast<TfrmCierre_Contable_Anul*>(d)) {
      // The title is recorded before the answer is looked at, so cancelled and refused annulments
      // leave theirs too.
      titulos_anulacion << anul->windowTitle();
      if (respuesta.isEmpty()) {
        anul->BTN_Cancelar->click();
        return anul->result();
      }
      // The answer is "reason|remark": "ERROR DE DIGITACION|POR ERROR" fills both fields, while
      // "|SIN MOTIVO" leaves the reason blank and is still not a cancel, because the whole string
      // is not empty.
      anul->Combo_Motivo->setEditText(respuesta.section('|', 0, 0));
      anul->edObservacion->setText(respuesta.section('|', 1));
      anul->BTN_Aceptar->click();
      if (anul->result() != mrOk) anul->BTN_Cancelar->click();
      return anul->result();
    }
    ADD_FAILURE() << "modal inesperado " << d->objectName().toStdString();
    return mrCancel;
  }
  // "date state [portfolio]" of each row of the grid.
  QStringList Grilla() const {
    QStringList filas;
    QTableWidget* g = pantalla->GrillaDet;
    for (int i = 0; i < g->rowCount(); ++i) {
      // Column 0 holds the portfolio, 1 the date and 2 the state. The portfolio goes last and only
      // when present, so a company close reads "05/10/2026 VIGENTE" and one of C1 reads
      // "04/10/2026 VIGENTE C1".
      QString t = g->item(i, 1)->text() + " " + g->item(i, 2)->text();
      if (!g->item(i, 0)->text().isEmpty()) t += " " + g->item(i, 0)->text();
      filas << t;
    }
    return filas;
  }
  // Reads the table, not the screen, as one string ordered by date and portfolio. Characters 9 and
  // 10 of the stored date are the day, so C1's close of 2026-10-04 becomes "04C1:VIGENTE". TRIM
  // and COALESCE turn the NULL, blank and empty portfolios into the same empty text.
  QString Estados() {
    return Valor(
        "SELECT GROUP_CONCAT(d, ',') FROM (SELECT substr(Fecha_Cierre, 9, 2) || COALESCE(TRIM(Cartera), '') "
        "|| ':' || Estado AS d FROM KX_CON_CIERRE ORDER BY Fecha_Cierre, Cartera)");
  }

  // Empty until Abre runs; reset in TearDown, ahead of the base fixture's own cleanup.
  std::unique_ptr<TfrmCierreContable> pantalla;
  // Consumed from the front, one entry per modal dialog handled by Responde.
  QStringList respuestas_modal;
  QStringList titulos_anulacion;
};

TEST_F(PruebaFrmCierre, Abre_Con_Los_Cierres_De_Empresa_Del_Proceso) {
  Abre();
  EXPECT_FALSE(pantalla->Combo_Proceso->isEnabled());
  EXPECT_FALSE(pantalla->fldEmpresa->isEnabled());
  EXPECT_EQ(pantalla->fldEmpresa->text(), "001");
  EXPECT_TRUE(pantalla->BTN_Agregar->isEnabled());
  EXPECT_TRUE(pantalla->BTN_Anular->isEnabled());
  // Newest date first. C1's close of 4 October is left out because the portfolio box is not
  // ticked.
  EXPECT_EQ(Grilla(), (QStringList{"05/10/2026 VIGENTE", "03/10/2026 VIGENTE", "01/10/2026 VIGENTE"}));
}

TEST_F(PruebaFrmCierre, Sin_Derechos_No_Agrega_Ni_Anula) {
  // The rights have to change before Abre, as the screen is expected to open with its buttons
  // already disabled.
  Ejecuta("UPDATE KX_SYS_PERFIL_OPC SET INSERTA_SN = 'N', ELIMINA_SN = 'N'");
  Abre();
  // The list goes through QObject, which has no isEnabled(), so the state is read as the "enabled"
  // property.
  for (QObject* o : std::initializer_list<QObject*>{pantalla->BTN_Agregar, pantalla->BTN_Anular, pantalla->BTN_Insertar,
                                                    pantalla->Agregar1, pantalla->Anular1})
    EXPECT_FALSE(o->property("enabled").toBool()) << o->objectName().toStdString();
}

TEST_F(PruebaFrmCierre, Agrega_Rechaza_Duplicado_Y_Aceptar_Graba_En_Una_Transaccion) {
  Abre();
  // The first date matches the seeded close whose portfolio is the empty string, so it is refused
  // and Responde cancels that dialog; the second click takes 31 October.
  respuestas_modal = {"05/10/2026", "31/10/2026"};
  pantalla->BTN_Agregar->click();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Ya existe Cierre Contable al 05/10/2026, no se grabo registro."});
  pantalla->BTN_Agregar->click();
  EXPECT_EQ(Grilla().front(), "31/10/2026 VIGENTE");
  // Still the four seeded rows: the new close is in the grid but not yet in the table.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CON_CIERRE"), "4");

  // While pending, the close test of any copy does not see it.
  TFecha fecha = TFecha::Desde(2026, 10, 20);
  // The question is asked for 20 October. The seeded company closes end on the 5th, so the answer
  // is no until the close of the 31st is written; then it is yes, and fecha comes back changed to
  // the 31st.
  QString sufijo;
  EXPECT_FALSE(Existe_Cierre("TESORE", "001", "", "", fecha, sufijo));

  pantalla->Btn_Ok->click();
  EXPECT_FALSE(pantalla->Trabajo().Pendiente());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CON_CIERRE WHERE Fecha_Cierre LIKE '2026-10-31%'"), "1");
  // The event's name is its first item's field; the event text is written empty.
  EXPECT_EQ(Valor("SELECT Evento FROM KX_SYS_LOG"), "");
  EXPECT_EQ(Valor("SELECT Campo FROM KX_SYS_LOG_DET WHERE Item = 1"), "Ingreso Cierre");
  EXPECT_TRUE(Existe_Cierre("TESORE", "001", "", "", fecha, sufijo));
  EXPECT_EQ(fecha, TFecha::Desde(2026, 10, 31));
  EXPECT_EQ(dialogos->mensajes.size(), 1);  // no question: nothing was left pending
}

TEST_F(PruebaFrmCierre, Agrega_Por_Carteras_Seleccionadas) {
  Abre();
  // Stands in for the portfolio selection: it moves the whole available list to the selected one
  // and accepts, which gives C1 and C2.
  dialogos->Guion<TPedido_Consolida_Empresa>([](TPedido_Consolida_Empresa& p) {
    p.lSeleccionados = p.lDisponibles;
    return int(mrOk);
  });
  pantalla->Chk_Carteras->click();
  ASSERT_TRUE(pantalla->Chk_Carteras->isChecked());
  EXPECT_EQ(pantalla->Trabajo().lCarteras, (QStringList{"C1", "C2"}));
  // C2 has no close yet, so only C1's row appears.
  EXPECT_EQ(Grilla(), QStringList{"04/10/2026 VIGENTE C1"});
  respuestas_modal = {"06/10/2026"};
  pantalla->BTN_Agregar->click();
  // One date typed once yields one close for each selected portfolio.
  EXPECT_EQ(Grilla(), (QStringList{"06/10/2026 VIGENTE C1", "06/10/2026 VIGENTE C2", "04/10/2026 VIGENTE C1"}));
  pantalla->Btn_Ok->click();
  EXPECT_EQ(Estados(), "01:VIGENTE,03:VIGENTE,04C1:VIGENTE,05:VIGENTE,06C1:VIGENTE,06C2:VIGENTE");

  // A cancelled selection unticks the box and goes back to the company's closes.
  pantalla->Chk_Carteras->click();
  dialogos->Guion<TPedido_Consolida_Empresa>([](TPedido_Consolida_Empresa&) { return int(mrCancel); });
  pantalla->Chk_Carteras->click();
  EXPECT_FALSE(pantalla->Chk_Carteras->isChecked());
  EXPECT_EQ(Grilla().size(), 3);
}

TEST_F(PruebaFrmCierre, Carteras_Con_Proceso_Parame_Advierte) {
  Abre();
  pantalla->Combo_Proceso->setEnabled(true);
  pantalla->Combo_Proceso->setCurrentText("PARAME");
  EXPECT_FALSE(pantalla->Chk_Carteras->isEnabled());
  // Ticked anyway (as by a search that enabled it): the warning, and the box unticked.
  pantalla->Chk_Carteras->setEnabled(true);
  pantalla->Chk_Carteras->click();
  EXPECT_FALSE(pantalla->Chk_Carteras->isChecked());
  EXPECT_EQ(dialogos->Textos(),
            QStringList{"Con Proceso CONTAB/PARAME no se puede asociar a Cartera, este cierre es por Empresa"});
  // The selection form was not opened: the process is checked before it.
  EXPECT_TRUE(dialogos->formularios.isEmpty());
}

TEST_F(PruebaFrmCierre, Anula_El_Cierre_Y_Los_Posteriores) {
  Abre();
  pantalla->GrillaDet->setCurrentCell(1, 0);  // 3 October
  // Each answer fails a different check, in the order they are made: no reason, an unknown reason,
  // no remark. Responde cancels after each refusal, so nothing is left pending.
  respuestas_modal = {"|SIN MOTIVO", "NO EXISTE|X", "ERROR DE DIGITACION|"};
  for (int i = 0; i < 3; ++i) pantalla->BTN_Anular->click();
  EXPECT_EQ(dialogos->Textos(),
            (QStringList{"Debe ingresar Motivo", "¡Código Motivo Incorrecto!", "Debe ingresar Observacion"}));
  EXPECT_EQ(titulos_anulacion.front(), "Cierre Tesoreria (ANULACION)");
  EXPECT_FALSE(pantalla->Trabajo().Pendiente());

  respuestas_modal = {"ERROR DE DIGITACION|POR ERROR"};
  pantalla->GrillaDet->setCurrentCell(1, 0);
  pantalla->BTN_Anular->click();
  // Annulling the 3rd also annuls the later close of the 5th and leaves the earlier one of the
  // 1st.
  EXPECT_EQ(Grilla(), (QStringList{"05/10/2026 NULO", "03/10/2026 NULO", "01/10/2026 VIGENTE"}));
  // An annulled row is refused before the dialog.
  dialogos->mensajes.clear();
  pantalla->GrillaDet->setCurrentCell(0, 0);
  pantalla->BTN_Anular->click();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Registro Ya Esta NULO..."});

  pantalla->Btn_Ok->click();
  // C1's close of the 4th falls after the annulled date but stays in force, because the annulment
  // covered company closes only.
  EXPECT_EQ(Estados(), "01:VIGENTE,03:NULO,04C1:VIGENTE,05:NULO");
  // The close of the 5th, reached only by being later, carries the reason too, stored as the code
  // ERR and not as the description typed.
  EXPECT_EQ(Valor("SELECT Motivo FROM KX_CON_CIERRE WHERE Fecha_Cierre LIKE '2026-10-05%'"), "ERR");
}

TEST_F(PruebaFrmCierre, Cancelar_Pregunta_Y_No_Mantiene_Lo_Pendiente) {
  Abre();
  respuestas_modal = {"31/10/2026"};
  pantalla->BTN_Agregar->click();
  dialogos->respuestas = {mrNo};
  // The handler is called directly to read its result: false means the user chose to keep the
  // pending work.
  EXPECT_FALSE(pantalla->Btn_CancelClick());
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().texto,
            "¡No se ha grabado la transacción!\nCierre Tesoreria\n¿Desea cancelar de todas maneras?");
  EXPECT_EQ(dialogos->Ultimo().titulo, "Cierre Tesoreria");
  EXPECT_EQ(dialogos->Ultimo().defecto, TBoton::No);
  EXPECT_EQ(Grilla().front(), "31/10/2026 VIGENTE");

  // Closing the screen asks too; No keeps it open with its work.
  dialogos->respuestas = {mrNo};
  EXPECT_FALSE(pantalla->close());
  EXPECT_TRUE(dialogos->Ultimo().texto.endsWith("¿Desea salir de todas maneras?"));
  EXPECT_TRUE(pantalla->Trabajo().Pendiente());

  dialogos->respuestas = {mrYes};
  pantalla->Btn_Cancel->click();
  EXPECT_FALSE(pantalla->Trabajo().Pendiente());
  EXPECT_EQ(Grilla().front(), "05/10/2026 VIGENTE");
  // Only the pending addition was dropped; the four seeded rows were not touched.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CON_CIERRE"), "4");
}

TEST_F(PruebaFrmCierre, Busqueda_Restringe_A_La_Cartera_Del_Cierre_Elegido) {
  // An annulled close of C2 separates the two searches: the one for closes in force lists 4 rows,
  // the one that includes annulled closes lists 5.
  Ejecuta(Cierre("'C2'", "2026-09-30", "NULO"));
  Abre();
  QString caption;
  int filas = 0;
  dialogos->Guion<TBusqueda>([&](TBusqueda& b) {
    caption = b.Caption;
    filas = b.RecordCount();
    // Places the search on C1's row before accepting; the screen then narrows its portfolio list
    // to that one.
    b.Posiciona("CARTERA", "C1");
    return int(mrOk);
  });
  pantalla->BTN_Buscar_Vig->click();
  EXPECT_EQ(caption, "Buscar Cierre Contable Vigentes");
  EXPECT_EQ(filas, 4);
  EXPECT_EQ(pantalla->Trabajo().lCarteras, QStringList{"C1"});
  EXPECT_EQ(pantalla->Trabajo().sCartera, "C1");
  EXPECT_FALSE(pantalla->Combo_Proceso->isEnabled());
  EXPECT_TRUE(pantalla->Chk_Carteras->isEnabled());
  EXPECT_EQ(Grilla(), QStringList{"04/10/2026 VIGENTE C1"});

  dialogos->Guion<TBusqueda>([&](TBusqueda& b) {
    caption = b.Caption;
    filas = b.RecordCount();
    // Choosing a row without portfolio clears the list and brings back the three company closes.
    b.Posiciona("CARTERA", "");
    return int(mrOk);
  });
  pantalla->BTN_Buscar->click();
  EXPECT_EQ(caption, "Buscar Cierre Contable Vigentes y Nulos");
  EXPECT_EQ(filas, 5);
  EXPECT_TRUE(pantalla->Trabajo().lCarteras.isEmpty());
  EXPECT_EQ(Grilla().size(), 3);
}

// Whether a date field shows its whole text (a clipped field scrolls its first digit away).
void Fecha_Entera(const QComboBox* campo) {
  const QLineEdit* texto = campo->lineEdit();
  // Without this an empty field would pass the width check below. The assertion leaves only this
  // helper; the calling test goes on.
  ASSERT_FALSE(texto->text().isEmpty()) << campo->objectName().toStdString();
  // The line edit keeps a margin of 2 pixels on each side of its text.
  EXPECT_GE(texto->contentsRect().width() - 4, texto->fontMetrics().horizontalAdvance(texto->text()))
      << campo->objectName().toStdString() << " " << texto->text().toStdString();
}

// As the menu opens it: in the main window's area, at the size the screen asks for. Every
// column of the list shows, each date field its whole date, and in the print dialog each
// label stands beside its date.
TEST_F(PruebaFrmCierre, Abre_Con_Las_Seis_Columnas_Y_Las_Fechas_Enteras) {
  QMdiArea area;
  area.resize(1024, 600);
  // This test leaves pantalla empty, so TearDown has no screen to close; the form belongs to the
  // subwindow that the area creates for it.
  auto* forma = new TfrmCierreContable;
  forma->setWindowTitle("Cierre Tesoreria");
  forma->Combo_Proceso->setCurrentText("TESORE");
  QMdiSubWindow* sub = area.addSubWindow(forma);
  area.show();
  sub->show();
  QCoreApplication::processEvents();
  const QTableWidget* g = forma->GrillaDet;
  ASSERT_EQ(g->columnCount(), 6);
  for (int c = 0; c < g->columnCount(); ++c) {
    // The right edge of each column must fall inside the viewport, and its width must fit its own
    // heading.
    EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width()) << c;
    EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << c;
  }

  QStringList etiquetas;
  dialogos->al_modal = [&](QDialog* d) {
    // The dialogs are really shown and their events processed, because the geometry compared below
    // is settled by the layout only then.
    d->show();
    QCoreApplication::processEvents();
    if (auto* det = qobject_cast<TfrmCierre_Contable_Det*>(d)) {
      det->EditFecha->setEditText("30/12/2026");
      Fecha_Entera(det->EditFecha);
    } else if (auto* fechas = qobject_cast<TFrmDlg1Date*>(d)) {
      etiquetas << fechas->Label_Titulo_2->text() << fechas->Label_Titulo_3->text();
      EXPECT_FALSE(fechas->Label_Titulo_1->isVisible());
      // Each label on the row of its field.
      EXPECT_EQ(fechas->Label_Titulo_2->geometry().center().y(), fechas->EditFecha1->geometry().center().y());
      EXPECT_EQ(fechas->Label_Titulo_3->geometry().center().y(), fechas->EditFecha2->geometry().center().y());
      Fecha_Entera(fechas->EditFecha1);
      Fecha_Entera(fechas->EditFecha2);
    } else {
      ADD_FAILURE() << "modal inesperado " << d->objectName().toStdString();
    }
    // Cancelling keeps the add dialog from leaving pending work, which would raise a question
    // later.
    return int(mrCancel);
  };
  forma->BTN_Agregar->click();
  forma->BTN_Imprimir->click();
  EXPECT_EQ(etiquetas, (QStringList{"Fecha Desde :", "Fecha Hasta :"}));
}

TEST_F(PruebaFrmCierre, Dialogo_De_Agregar_Cancelado_Descarta_Solo_Lo_Suyo) {
  Ejecuta(QString("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (%1, '001', 'C1')").arg(iClave_Ejecucion));
  Abre();
  respuestas_modal = {"20/10/2026"};
  pantalla->BTN_Agregar->click();
  // Per portfolio, the second portfolio refused: the first portfolio's close of that dialog goes.
  Ejecuta({QString("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (%1, '001', 'C2')").arg(iClave_Ejecucion),
           Cierre("'C2'", "2026-10-21")});
  // Switches to portfolio mode by hand. setChecked does not emit clicked, so the box changes
  // without a simulated click.
  pantalla->Trabajo().bCarteras = true;
  pantalla->Chk_Carteras->setChecked(true);
  respuestas_modal = {"21/10/2026"};
  pantalla->BTN_Agregar->click();
  // C1's close of the 21st was prepared before C2's was refused as a duplicate, and went with the
  // dialog. What remains is the company close of the 20th, accepted in an earlier dialog.
  EXPECT_EQ(pantalla->Trabajo().Cambios().size(), 1u);
  EXPECT_EQ(pantalla->Trabajo().Cambios().front().Fila.Fecha_Cierre, TFecha::Desde(2026, 10, 20));
}

}  // namespace
