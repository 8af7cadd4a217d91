/*
 * Drives the treasury movement screen as a user would, by keys and button clicks, and checks the
 * window, the notices shown and the rows left in the database. A fixture opens and disposes of the
 * screens, and its helpers find widgets by object name. Modal dialogs are answered by a hook or
 * script that must be set before the click that opens them, since the click returns after the
 * dialog is done. Later tests repeat the entry under different regional separators and currency
 * decimals; those settings outlive a screen, so each such test releases the separators at its end.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "Anulacion.h"
#include "Busqueda.h"
#include "Campo_Numero.h"
#include "Casos_Numero.h"
#include "Dlg_Busqueda.h"
#include "Formularios_Tesoreria.h"
#include "Frm_Calendario.h"
#include "Frm_Compromiso_Ctas.h"
#include "Frm_Datos_Adicionales.h"
#include "Frm_Detalle_Cuentas.h"
#include "Frm_Mov_Interbancarios.h"
#include "Menu_Tesoreria.h"
#include "Movimiento.h"
#include "Movimientos_Prueba.h"
#include "Registro_Pantallas.h"

namespace {

// Fixture shared by the tests below. It keeps track of the screens opened through it, so that
// those still alive at the end are deleted while the scripted dialogs can still answer them.
class Pantalla_Movimiento : public TPruebaMovimientos {
 protected:
  // The base set-up comes first because the rows go into the database it prepares. A fatal failure
  // there only returns from the base method, so it has to be checked here before going on.
  void SetUp() override {
    TPruebaMovimientos::SetUp();
    if (HasFatalFailure()) return;
    // The SUP profile gets the movement option ZEV_TE_01_01 and the account detail option
    // ZEV_TE_01_03, whose button the tests press. With the CALCE row in place, the first test
    // expects the RG_Calce group to be visible.
    Ejecuta({"INSERT INTO KX_SYS_PERFIL_OPC VALUES ('SUP', 'ZEV_TE_01_01', 'S', 'S', 'S', 'S')",
             "INSERT INTO KX_SYS_PERFIL_OPC VALUES ('SUP', 'ZEV_TE_01_03', 'S', 'S', 'S', 'S')",
             "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'CALCE')"});
    Instala_Formularios_Tesoreria();
  }
  // Deletes the surviving screens before the base tear-down, because a screen with an unsaved
  // record asks its question through dialogos. Screens that closed themselves read as null in
  // their QPointer and are skipped.
  void TearDown() override {
    for (QPointer<TfrmMovimiento>& p : pantallas)
      if (p) {
        // Queued anew for each screen, replacing answers a test left unused. Yes is the answer
        // that lets a screen go with its changes unsaved.
        dialogos->respuestas = {int(mrYes)};
        delete p.data();
      }
    TPruebaMovimientos::TearDown();
  }
  // Opens the screen on the transaction MOVTES and registers it for TearDown. Each call gives a
  // new screen.
  TfrmMovimiento* Abre() {
    TfrmMovimiento* f = Abre_Movimiento("MOVTES");
    pantallas << f;
    return f;
  }
  // Finds a descendant by type and object name. The check is not fatal and a null pointer is still
  // returned, so a caller that uses the result directly depends on the name being right.
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // Enters a text as keystrokes, so the field's own key handling runs, which setText() would skip.
  // The old content is selected first so that the first key replaces it, and Return ends the
  // entry.
  static void Escribe(QWidget* f, const char* nombre, const QString& texto) {
    QLineEdit* e = nullptr;
    // A combo is looked up first and typed into through its line edit; if no combo has the name,
    // it must be a plain line edit.
    if (auto* combo = f->findChild<QComboBox*>(QLatin1String(nombre)))
      e = combo->lineEdit();
    else
      e = Hijo<QLineEdit>(f, nombre);
    ASSERT_NE(e, nullptr) << nombre;
    e->selectAll();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
  }
  // click() does nothing on a disabled button and does not move the focus, so the field being
  // edited keeps it.
  static void Clic(QWidget* f, const char* nombre) { Hijo<QToolButton>(f, nombre)->click(); }
  // Starts a new record and fills it with a movement that validates under the default settings:
  // 1500.5 CLP in portfolio CUI on 15/03/2024. It is left unsaved, and tests that need another
  // currency or amount type over it afterwards.
  void Llena(TfrmMovimiento* f) {
    Clic(f, "Btn_Inserta");
    Escribe(f, "Edit_Fecha", "15/03/2024");
    Escribe(f, "Combo_Tipo", "I");
    Escribe(f, "Combo_Cartera", "CUI");
    Escribe(f, "Combo_Motivo", "APORTE");
    Escribe(f, "Combo_Moneda", "CLP");
    Escribe(f, "Edit_Monto", "1500.5");
    Escribe(f, "Edit_Observacion", "aporte de caja");
  }
  // Guarded pointers, because a screen may be destroyed before the test ends, by closing or by an
  // explicit delete.
  QList<QPointer<TfrmMovimiento>> pantallas;
};

// Follows one movement from entry to confirmation and then to annulment, checking at each stage
// which controls are enabled, the window title and the stored rows.
TEST_F(Pantalla_Movimiento, InsertaConfirmaYAnula) {
  TfrmMovimiento* f = Abre();
  EXPECT_EQ(f->windowTitle(), "Movimiento Tesorería");
  EXPECT_FALSE(Hijo<QToolButton>(f, "Btn_Datos_Adicionales")->isEnabled());
  EXPECT_TRUE(Hijo<QToolButton>(f, "Btn_Movimientos")->isEnabled());
  EXPECT_TRUE(Hijo<QGroupBox>(f, "RG_Calce")->isVisible());
  EXPECT_FALSE(Hijo<QWidget>(f, "Panel_Omd")->isVisible());

  Llena(f);
  EXPECT_EQ(f->windowTitle(), "Movimientos de Tesorería");
  // The text was typed in lower case; the field turns it into capitals, and that is how it is
  // stored below.
  EXPECT_EQ(Hijo<QLineEdit>(f, "Edit_Observacion")->text(), "APORTE DE CAJA");
  EXPECT_EQ(Hijo<QLabel>(f, "Label_Moneda_Cartera")->text(), "(CLP)");
  // No field was typed for the company: it was set while the form was being filled.
  EXPECT_EQ(f->Movimiento.sEmpresa, "001");
  EXPECT_FALSE(Hijo<QToolButton>(f, "Btn_Movimientos")->isEnabled());
  // This choice is the N at the end of the row checked below.
  Hijo<QRadioButton>(f, "Rb_No_En_Calce")->click();

  dialogos->respuestas = {int(mrYes)};
  Clic(f, "Btn_Confirma");
  EXPECT_EQ(dialogos->Textos(), QStringList{"¡Desea Confirmar la operación!"});
  // The internal folio 1 and the pre-printed folio 5000 were typed nowhere; they are assigned on
  // saving. The columns are joined into one text so that a single comparison covers the row.
  EXPECT_EQ(Valor("SELECT empresa || '|' || folio_interno || '|' || fecha_movimiento || '|' || cartera || '|' || "
                  "monto_um_cartera || '|' || observacion || '|' || folio_preimpreso || '|' || En_Calce "
                  "FROM KX_TES_TRANSACC"),
            "001|1|" + F(2024, 3, 15) + "|CUI|1500.5|APORTE DE CAJA|5000|N");
  // Confirming also writes the movement to KX_TES_EGRING; the annulment further down takes that
  // row away again.
  EXPECT_EQ(Filas("KX_TES_EGRING", "folio_interno = '1' AND monto_um_pagado = 1500.5"), 1);
  EXPECT_EQ(f->windowTitle(), "Movimiento Tesorería - 1 - Confirmado");
  EXPECT_EQ(Hijo<QLineEdit>(f, "Edit_Folio")->text(), "1");
  // Once confirmed, the record can be read but not edited, while the search and the account detail
  // stay available.
  EXPECT_FALSE(Hijo<QComboBox>(f, "Combo_Cartera")->isEnabled());
  EXPECT_FALSE(Hijo<QGroupBox>(f, "RG_Calce")->isEnabled());
  EXPECT_TRUE(Hijo<QLineEdit>(f, "Edit_Monto")->isReadOnly());
  EXPECT_TRUE(Hijo<QToolButton>(f, "Btn_Movimientos")->isEnabled());
  EXPECT_TRUE(Hijo<QToolButton>(f, "ZEV_TE_01_03")->isEnabled());

  // The annulment's answer is set before the click, because its dialog runs inside it. Clearing
  // the messages leaves the confirmation question out of the next comparison.
  Responde_Anulacion(true);
  dialogos->mensajes.clear();
  Clic(f, "Btn_Anula");
  EXPECT_EQ(dialogos->Textos(), QStringList{"Registro Anulado"});
  // Annulling leaves a trace under folio 1 and type I, the type the movement was entered with.
  EXPECT_EQ(Filas("KX_CTR_ANULACION", "Folio = '1' AND Tipo_Folio = 'I'"), 1);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
  EXPECT_EQ(f->windowTitle(), "Movimiento Tesorería - 1 (ANULADO)");
  EXPECT_FALSE(Hijo<QToolButton>(f, "ZEV_TE_01_03")->isEnabled());
}

TEST_F(Pantalla_Movimiento, CodigoIncorrectoSeBorraDelCampo) {
  TfrmMovimiento* f = Abre();
  Clic(f, "Btn_Inserta");
  // The Return sent by Escribe makes the field check its code. An unknown one gives the notice and
  // empties the combo, so no invalid code stays on the screen.
  Escribe(f, "Combo_Moneda", "XYZ");
  EXPECT_EQ(dialogos->Textos(), QStringList{"¡Código Moneda Movimiento Incorrecto!"});
  EXPECT_EQ(Hijo<QComboBox>(f, "Combo_Moneda")->currentText(), "");
}

// Distributes part of a movement to a bank account before the movement is saved, then checks that
// the line is stored together with it.
TEST_F(Pantalla_Movimiento, DetalleCuentaBancoDistribuyeYSeGraba) {
  TfrmMovimiento* f = Abre();
  Llena(f);
  QStringList vistos;
  // The hook stands in for running each modal dialog and returns its result. It is re-entered: the
  // click on Btn_Inserta in the detail opens the line dialog, which passes through this same hook
  // before that click returns.
  dialogos->al_modal = [&](QDialog* d) {
    vistos << d->objectName();
    if (auto* detalle = qobject_cast<TFrmDetalleCuentas*>(d)) {
      d->show();
      EXPECT_EQ(d->windowTitle(), "Detalle Cuentas para Movimiento ");
      Hijo<QToolButton>(d, "Btn_Inserta")->click();
      // The line dialog has already been accepted with 500, so the balance is 1500.5 - 500 =
      // 1000.5, shown with its thousands separator.
      EXPECT_EQ(Hijo<QLineEdit>(d, "Edit_Saldo")->text(), "1,000.5");
      EXPECT_EQ(detalle->DBGrid1->model()->rowCount(), 1);
      Hijo<QToolButton>(d, "Btn_Salir")->click();
      return d->result();
    }
    if (qobject_cast<TFrmDetalleCtasDgl*>(d)) {
      EXPECT_EQ(Hijo<QLineEdit>(d, "Edit_Empresa")->text(), "001");
      Hijo<QLineEdit>(d, "Edit_Banco")->setText("BCH");
      Hijo<QLineEdit>(d, "Edit_Cta_Cte")->setText("00-1");
      Hijo<QLineEdit>(d, "Edit_Monto")->setText("500");
      Hijo<QPushButton>(d, "Btn_Aceptar")->click();
      return d->result();
    }
    // An unexpected dialog is cancelled so that the test goes on; its name is in vistos, and the
    // list comparison then fails.
    return int(mrCancel);
  };
  Clic(f, "ZEV_TE_01_03");
  EXPECT_EQ(vistos, (QStringList{"FrmDetalleCuentas", "FrmDetalleCtasDgl"}));
  // Leaving with a balance still to distribute gives this notice but does not discard the line,
  // which is saved below.
  EXPECT_EQ(dialogos->Textos(), QStringList{"Aun falta por distribuir un saldo de : \n1,000.5"});

  dialogos->mensajes.clear();
  // No does not drop the record: the movement is saved all the same, as not confirmed. Other tests
  // use this answer to save without confirming.
  dialogos->respuestas = {int(mrNo)};
  Clic(f, "Btn_Confirma");
  // The line was entered when the movement had no folio yet. It carries folio 1 because the number
  // is given on saving.
  EXPECT_EQ(Valor("SELECT Folio_Interno || '|' || Banco || '|' || Cta_Cte || '|' || Monto FROM KX_TES_TRAN_DET_CTA"),
            "1|BCH|00-1|500.0");
}

TEST_F(Pantalla_Movimiento, DatosAdicionalesPatrimonio) {
  TfrmMovimiento* f = Abre();
  // A movement that does not validate opens nothing.
  Clic(f, "Btn_Inserta");
  // For the invalid movement a dialog opening at all is the failure, so the hook records one and
  // cancels it.
  dialogos->al_modal = [&](QDialog* d) {
    ADD_FAILURE() << d->objectName().toStdString();
    return int(mrCancel);
  };
  Clic(f, "Btn_Datos_Adicionales");
  EXPECT_FALSE(dialogos->mensajes.isEmpty());
  // Ends the empty record, so that Llena can start a new one with Btn_Inserta.
  Clic(f, "Btn_Cancela");

  Llena(f);
  dialogos->mensajes.clear();
  dialogos->al_modal = [&](QDialog* d) {
    EXPECT_NE(qobject_cast<TFrmDatosAdicionales*>(d), nullptr);
    d->show();
    EXPECT_EQ(Hijo<QLabel>(d, "Label_Informacion")->text(), "Sin Información");
    // PAT1 is already in the field when the dialog opens, but cannot be edited until Btn_Inserta
    // is pressed.
    EXPECT_EQ(Hijo<QLineEdit>(d, "Edit_Por_Cuenta_De")->text(), "PAT1");
    EXPECT_FALSE(Hijo<QLineEdit>(d, "Edit_Por_Cuenta_De")->isEnabled());
    Hijo<QToolButton>(d, "Btn_Inserta")->click();
    EXPECT_TRUE(Hijo<QLineEdit>(d, "Edit_Por_Cuenta_De")->isEnabled());
    Hijo<QLineEdit>(d, "Edit_Por_Cuenta_De")->setText("PAT2");
    Hijo<QLineEdit>(d, "Edit_Valor_Cuota")->setText("12.5");
    Hijo<QLineEdit>(d, "Edit_Nro_Cuotas")->setText("4");
    Hijo<QToolButton>(d, "Btn_Confirma")->click();
    EXPECT_EQ(Hijo<QLabel>(d, "Label_Informacion")->text(), "");
    // Leaving the dialog stores nothing in the table yet; its data are written with the movement.
    Hijo<QToolButton>(d, "Btn_Salir")->click();
    return d->result();
  };
  Clic(f, "Btn_Datos_Adicionales");
  // The dialog opened this time and the movement passed its validation without a notice, unlike
  // the empty record above.
  EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join("; ").toStdString();
  dialogos->respuestas = {int(mrNo)};
  Clic(f, "Btn_Confirma");
  // PAT2 has replaced the proposed PAT1. The number of shares typed as 4 is held as a real number,
  // which the database turns into the text 4.0.
  EXPECT_EQ(Valor("SELECT Folio_Interno || '|' || Por_Cuenta_De || '|' || Valor_Cuota || '|' || Nro_Cuotas "
                  "FROM KX_TES_TRAN_DATADI"),
            "1|PAT2|12.5|4.0");
}

// Saves a movement without confirming it, brings it back through the search, then modifies and
// confirms it.
TEST_F(Pantalla_Movimiento, BuscaUnMovimientoAnteriorYLoMuestra) {
  TfrmMovimiento* f = Abre();
  Llena(f);
  dialogos->respuestas = {int(mrNo)};
  Clic(f, "Btn_Confirma");
  // A new record, cancelled at once, empties the screen, so the values checked after the search
  // can only come from the stored movement.
  Clic(f, "Btn_Inserta");
  Clic(f, "Btn_Cancela");
  EXPECT_EQ(Hijo<QComboBox>(f, "Combo_Cartera")->currentText(), "");

  // The script plays the user in the search: it moves to the row wanted and accepts. The key
  // column holds the folio padded to seven digits, so folio 1 is looked up as 0000001.
  dialogos->Guion<TBusqueda>([](TBusqueda& b) {
    b.Posiciona("Folio_Clave", "0000001");
    return int(mrOk);
  });
  Clic(f, "Btn_Movimientos");
  EXPECT_EQ(f->windowTitle(), "Movimiento Tesorería - 1 - No Confirmado");
  EXPECT_EQ(Hijo<QComboBox>(f, "Combo_Cartera")->currentText(), "CUI");
  EXPECT_EQ(Hijo<QLineEdit>(f, "Edit_Monto")->text(), "1,500.5");
  EXPECT_EQ(Hijo<TEditFecha>(f, "Edit_Fecha")->currentText(), "15/03/2024");
  EXPECT_EQ(Hijo<QLabel>(f, "Label_Moneda_Cartera")->text(), "(CLP)");
  // Llena presses none of the buttons in RG_Calce, and the movement comes back with Rb_Ambos
  // checked.
  EXPECT_TRUE(Hijo<QRadioButton>(f, "Rb_Ambos")->isChecked());

  // An unconfirmed movement is modified and confirmed.
  Clic(f, "Btn_Modifica");
  Escribe(f, "Edit_Monto", "20");
  dialogos->respuestas = {int(mrYes)};
  Clic(f, "Btn_Confirma");
  // The amount has changed but the pre-printed folio is still 5000: modifying a saved movement
  // takes no new number.
  EXPECT_EQ(Valor("SELECT monto_um_cartera || '|' || folio_preimpreso FROM KX_TES_TRANSACC"), "20.0|5000");
}

// Two screens open at once must not share their record, and closing one with unsaved changes must
// ask first.
TEST_F(Pantalla_Movimiento, CerrarConCambiosPreguntaYDosPantallasSonIndependientes) {
  TfrmMovimiento* uno = Abre();
  TfrmMovimiento* dos = Abre();
  ASSERT_NE(uno, dos);
  Llena(uno);
  Clic(dos, "Btn_Inserta");
  Escribe(dos, "Combo_Cartera", "SINMON");
  // The two screens were filled in turn, so a record shared between them would show SINMON in
  // both.
  EXPECT_EQ(uno->Movimiento.Texto("cartera"), "CUI");
  EXPECT_EQ(dos->Movimiento.Texto("cartera"), "SINMON");

  // With No the close is refused and the screen stays open with its data; with Yes the changes are
  // given up.
  dialogos->respuestas = {int(mrNo)};
  EXPECT_FALSE(uno->close());
  EXPECT_TRUE(dialogos->Ultimo().texto.startsWith("¡No se ha grabado el registro!\n"));
  EXPECT_TRUE(uno->isVisible());
  dialogos->respuestas = {int(mrYes)};
  // The screen is destroyed by closing, so the raw pointer cannot be used afterwards; the guarded
  // one tells whether it is gone.
  QPointer<TfrmMovimiento> cerrado = uno;
  EXPECT_TRUE(uno->close());
  // Deferred deletions wait for an event loop, and none is running in the test. Without sending
  // them by hand the closed screen would still exist at the next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(cerrado.isNull());
  // Closing the first screen leaves the second one still inserting its own record.
  EXPECT_EQ(dos->Movimiento.Estado(), TEstado_Registro::Inserta);
}

TEST_F(Pantalla_Movimiento, TransaccionSinDefinicion) {
  Registra_Abre_Movimiento({});
  TfrmMovimiento* f = Abre_Movimiento("NOEXISTE");
  // Registered by hand, because Abre always uses MOVTES and this screen needs a transaction with
  // no definition.
  pantallas << f;
  EXPECT_EQ(dialogos->Textos(), QStringList{"¡Error en definición para transacción:NOEXISTE!"});
  EXPECT_EQ(dialogos->Ultimo().titulo, "");
  // The missing definition is reported, but the screen is shown all the same, under a general
  // title.
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle(), "Movimientos de Tesorería");
}

// Opens the screen once from the menu and once from the button, and expects two separate windows
// instead of the first one brought forward.
TEST_F(Pantalla_Movimiento, ElMenuAbreUnaPantallaNuevaCadaVez) {
  {
    // The inner block ends the main window's life before the last check. The movement screens are
    // children of its MDI area and go with it, so they are not added to pantallas.
    TfrmTesoreria ventana(TfrmTesoreria::TSin_Inicio{});
    // The global pointer leads to a local object, so it is set before anything is opened and
    // cleared before the window is destroyed.
    frmTesoreria = &ventana;
    ventana.Item_Menu("ZEV_TE_01_01")->trigger();
    // Enabled by hand, since a click on a disabled button would open nothing.
    ventana.ZEV_TE_01_01b->setEnabled(true);
    ventana.ZEV_TE_01_01b->click();
    const QList<QMdiSubWindow*> hijos = ventana.MDIClient->subWindowList();
    ASSERT_EQ(hijos.size(), 2);
    for (QMdiSubWindow* sub : hijos) {
      auto* f = qobject_cast<TfrmMovimiento*>(sub->widget());
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->objectName(), "frmMovimiento");
      EXPECT_EQ(sub->pos(), QPoint(0, 0));
      EXPECT_EQ(sub->windowTitle(), "Movimiento Tesorería");
      EXPECT_EQ(f->Movimiento.sTransaccion, "MOVTES");
    }
    EXPECT_NE(hijos[0]->widget(), hijos[1]->widget());
    // The name is given in capitals while the object name is frmMovimiento, so the lookup must
    // ignore case.
    EXPECT_TRUE(ventana.ExisteMDIChild("FRMMOVIMIENTO"));
    frmTesoreria = nullptr;
  }
  // Checked after the window is gone, so it also covers questions asked while closing: screens
  // with no record begun must ask none.
  EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join("; ").toStdString();
}

// The portfolio picked from its list as the last field, and "Confirma" pressed at once (tool
// buttons take no focus, so the field is never left): the company comes from the portfolio.
// Amounts that cannot be read are refused with their box and the focus on the field.
TEST_F(Pantalla_Movimiento, CarteraElegidaAlFinalYMontosIlegibles) {
  TfrmMovimiento* f = Abre();
  Clic(f, "Btn_Inserta");
  Escribe(f, "Edit_Fecha", "15/03/2024");
  Escribe(f, "Combo_Tipo", "I");
  Escribe(f, "Combo_Motivo", "APORTE");
  Escribe(f, "Combo_Moneda", "CLP");
  Escribe(f, "Edit_Monto", "1000");
  auto* cartera = Hijo<QComboBox>(f, "Combo_Cartera");
  const int fila = cartera->findText("CUI");
  // findText() gives -1 when the text is not in the list.
  ASSERT_GE(fila, 0);
  // Setting the index from code does not emit activated(), which Qt keeps for a choice made by the
  // user, so the signal is sent by hand. No Return key follows, unlike in Escribe.
  cartera->setCurrentIndex(fila);
  emit cartera->activated(fila);
  EXPECT_EQ(f->Movimiento.sEmpresa, "001");
  EXPECT_EQ(Hijo<QLabel>(f, "Label_Moneda_Cartera")->text(), "(CLP)");

  // One account line, accepted in the line dialog.
  dialogos->al_modal = [&](QDialog* d) {
    if (qobject_cast<TFrmDetalleCuentas*>(d)) {
      d->show();
      Hijo<QToolButton>(d, "Btn_Inserta")->click();
      Hijo<QToolButton>(d, "Btn_Salir")->click();
      return d->result();
    }
    // Whatever dialog is not the account detail is taken to be the line dialog.
    Hijo<QLineEdit>(d, "Edit_Banco")->setText("BCH");
    Hijo<QLineEdit>(d, "Edit_Cta_Cte")->setText("00-1");
    Hijo<QLineEdit>(d, "Edit_Monto")->setText("600");
    Hijo<QPushButton>(d, "Btn_Aceptar")->click();
    return d->result();
  };
  Clic(f, "ZEV_TE_01_03");
  EXPECT_EQ(f->Movimiento.T_Det_Ctas.RecordCount(), 1);

  auto* monto = Hijo<TCampo_Numero>(f, "Edit_Monto");
  // Pasted texts: the field takes digits and separators, the reader refuses their places.
  for (const char* malo : {"1,5", "12abc", "123456789012345678901234567890"}) {
    SCOPED_TRACE(malo);
    // setText() leaves the comma as it is, whereas a typed comma would become the decimal mark. So
    // 1,5 arrives here as a thousands group of a single digit and is refused.
    monto->setText(malo);
    dialogos->mensajes.clear();
    // No answer is queued, because the amount has to be refused before the confirmation question
    // is reached.
    dialogos->respuestas.clear();
    // The focus is taken away first, so that finding it in the field afterwards shows that the
    // refusal put it there.
    monto->clearFocus();
    Clic(f, "Btn_Confirma");
    ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->Textos().join("; ").toStdString();
    EXPECT_TRUE(dialogos->Ultimo().texto.contains(QString::fromUtf8(malo)));
    // The field's one example: its edit form.
    EXPECT_TRUE(dialogos->Ultimo().texto.contains("en la forma 1500000") ||
                dialogos->Ultimo().texto.contains("dígitos enteros"))
        << dialogos->Ultimo().texto.toStdString();
    EXPECT_EQ(f->focusWidget(), monto);
    EXPECT_EQ(monto->text(), QString::fromUtf8(malo));  // left for the user to mend
    // The refusal leaves no row behind and the record is still being inserted, so the user can
    // correct the amount and confirm again.
    EXPECT_EQ(Filas("KX_TES_TRANSACC"), 0);
    EXPECT_EQ(f->Movimiento.Estado(), TEstado_Registro::Inserta);
  }

  // The same comma with three digits after it is a proper thousands group, and the amount is read
  // as 1000.
  monto->setText("1,000");
  dialogos->mensajes.clear();
  dialogos->respuestas = {int(mrNo)};
  Clic(f, "Btn_Confirma");
  EXPECT_EQ(dialogos->Textos(), QStringList{"¡Desea Confirmar la operación!"});
  EXPECT_EQ(Valor("SELECT empresa || '|' || folio_interno || '|' || monto_um_cartera FROM KX_TES_TRANSACC"),
            "001|1|1000.0");
  // The account line entered before the refused attempts has survived them and is stored with the
  // movement.
  EXPECT_EQ(Valor("SELECT Empresa || '|' || Folio_Interno || '|' || Banco || '|' || Monto FROM KX_TES_TRAN_DET_CTA"),
            "001|1|BCH|600.0");
}

// The same amount typed in each locale's own form is saved alike and shown back in that form.
TEST_F(Pantalla_Movimiento, MontosConLosSeparadoresRegionales) {
  struct TCaso {
    const char* nombre;
    TSeparadores sep;
    const char* tecleado;  // keys: either decimal key types the decimal separator
    const char* pegado;    // with thousands separators
    const char* mostrado;
  };
  const TCaso casos[] = {
      {"C", {QLatin1Char('.'), QLatin1Char(',')}, "1500000,5", "1,500,000.5", "1,500,000.5"},
      {"es_CL", {QLatin1Char(','), QLatin1Char('.')}, "1500000.5", "1.500.000,5", "1.500.000,5"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The separators are set before the screen is opened and stay in force until released, so the
    // call at the end of the test keeps them from reaching other tests.
    Fija_Separadores_Regionales(c.sep);
    for (bool pegar : {false, true}) {
      // Each round saves its own movement. Emptying the tables first means the query without a
      // condition below can only read that one.
      Ejecuta({"DELETE FROM KX_TES_TRANSACC", "DELETE FROM KX_TES_EGRING"});
      TfrmMovimiento* f = Abre();
      Llena(f);
      auto* monto = Hijo<TCampo_Numero>(f, "Edit_Monto");
      if (pegar) {
        monto->setText(c.pegado);
      } else {
        Escribe(f, "Edit_Monto", c.tecleado);
        // Under C the typed comma is the thousands character and must appear as the decimal one:
        // 1500000,5 becomes 1500000.5. Under es_CL it is the point that becomes a comma.
        EXPECT_EQ(monto->text(), QString(c.tecleado).replace(QLatin1Char(c.sep.miles.toLatin1()), c.sep.decimal));
      }
      dialogos->mensajes.clear();
      dialogos->respuestas = {int(mrNo)};
      Clic(f, "Btn_Confirma");
      EXPECT_EQ(dialogos->Textos(), QStringList{"¡Desea Confirmar la operación!"});
      // The stored amount is the same for both locales and both ways of entry: the separators
      // affect only the text on the screen.
      EXPECT_EQ(Valor("SELECT monto_um_cartera FROM KX_TES_TRANSACC"), "1500000.5");
      EXPECT_EQ(monto->text(), c.mostrado);
      Clic(f, "Btn_Cancela");
    }
  }
  Libera_Separadores_Regionales();
}

// The grids of the account detail and the movement search show amounts with the run's
// regional separators too.
TEST_F(Pantalla_Movimiento, GrillasConLosSeparadoresRegionales) {
  Fija_Separadores_Regionales({QLatin1Char(','), QLatin1Char('.')});
  TfrmMovimiento* f = Abre();
  Llena(f);
  // Replaces the 1500.5 from Llena with an amount large enough to have two thousands groups.
  Escribe(f, "Edit_Monto", "1234567,5");
  QString celda, saldo;
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* detalle = qobject_cast<TFrmDetalleCuentas*>(d)) {
      d->show();
      Hijo<QToolButton>(d, "Btn_Inserta")->click();
      QTableView* grilla = detalle->DBGrid1;
      const int monto = f->Movimiento.T_Det_Ctas.Indice_Campo("Monto");
      // Grid amounts are formatted by the column's delegate, not by the model, so the text is
      // asked of it. With no such delegate celda stays empty and the comparison fails.
      auto* delegado = dynamic_cast<TDelegado_Numero*>(grilla->itemDelegateForColumn(monto));
      if (delegado) celda = delegado->Texto(grilla->model()->index(0, monto));
      saldo = Hijo<QLineEdit>(d, "Edit_Saldo")->text();
      Hijo<QToolButton>(d, "Btn_Salir")->click();
      return d->result();
    }
    Hijo<QLineEdit>(d, "Edit_Banco")->setText("BCH");
    Hijo<QLineEdit>(d, "Edit_Cta_Cte")->setText("00-1");
    Hijo<QLineEdit>(d, "Edit_Monto")->setText("1.000.000,25");
    Hijo<QPushButton>(d, "Btn_Aceptar")->click();
    return d->result();
  };
  Clic(f, "ZEV_TE_01_03");
  EXPECT_EQ(celda, "1.000.000,25");
  // 1234567.5 - 1000000.25 = 234567.25, written with a decimal comma.
  EXPECT_EQ(saldo, "234.567,25");
  dialogos->respuestas = {int(mrNo)};
  Clic(f, "Btn_Confirma");
  EXPECT_EQ(Valor("SELECT Monto FROM KX_TES_TRAN_DET_CTA"), "1000000.25");

  QString listado;
  dialogos->Guion<TBusqueda>([&](TBusqueda& b) {
    // Takes the last row, where the movement just saved is expected. The list shows two decimals,
    // so 1234567.5 reads 1.234.567,50.
    listado = b.Valor(b.RecordCount() - 1, b.Indice_Campo("Monto_Um_Cartera")).toString();
    // Only the text was wanted, so the search is cancelled and no movement is loaded.
    return int(mrCancel);
  });
  Clic(f, "Btn_Movimientos");
  EXPECT_EQ(listado, "1.234.567,50");
  Libera_Separadores_Regionales();
}

// The account lines of a movement take its currency's decimals: a peso line no centavos, and the
// rows, the total and the balance show the same decimals.
TEST_F(Pantalla_Movimiento, DetalleCuentaConLosDecimalesDeLaMoneda) {
  // Gives CLP no decimals and USD two. Both rules start in 2000, before the movement's date of
  // 15/03/2024.
  Ejecuta(
      {"INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
       "VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
       "INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
       "VALUES ('USD', '2000-01-01 00:00:00.000', 2, 'R')"});
  Fija_Separadores_Regionales({QLatin1Char(','), QLatin1Char('.')});
  // Balances by hand: in CLP the half peso is refused and the line retyped, so 2000000 - 1000000 =
  // 1000000; in USD it is 2000000 - 1000000.5 = 999999.5, shown as 999.999,50.
  const struct {
    const char* moneda;
    const char* monto;
    const char* linea;
    bool linea_valida;
    const char* celda;
    const char* total;
    const char* saldo;
  } casos[] = {
      {"CLP", "2000000", "1000000,5", false, "1.000.000", "1.000.000", "1.000.000"},
      {"USD", "2000000", "1000000,5", true, "1.000.000,50", "1.000.000,50", "999.999,50"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.moneda);
    TfrmMovimiento* f = Abre();
    Llena(f);
    Escribe(f, "Combo_Moneda", c.moneda);
    // Typed after the currency, whose decimals decide how the text is read. It also replaces
    // Llena's 1500.5, which a peso amount cannot hold here.
    Escribe(f, "Edit_Monto", c.monto);
    QString celda, total, saldo;
    bool valida = false;
    dialogos->al_modal = [&](QDialog* d) {
      if (auto* detalle = qobject_cast<TFrmDetalleCuentas*>(d)) {
        d->show();
        Hijo<QToolButton>(d, "Btn_Inserta")->click();
        QTableView* grilla = detalle->DBGrid1;
        const int monto = f->Movimiento.T_Det_Ctas.Indice_Campo("Monto");
        auto* delegado = dynamic_cast<TDelegado_Numero*>(grilla->itemDelegateForColumn(monto));
        if (delegado) celda = delegado->Texto(grilla->model()->index(0, monto));
        total = Hijo<QLineEdit>(d, "Edit_Total")->text();
        saldo = Hijo<QLineEdit>(d, "Edit_Saldo")->text();
        Hijo<QToolButton>(d, "Btn_Salir")->click();
        return d->result();
      }
      Hijo<QLineEdit>(d, "Edit_Banco")->setText("BCH");
      Hijo<QLineEdit>(d, "Edit_Cta_Cte")->setText("00-1");
      auto* linea = Hijo<TCampo_Numero>(d, "Edit_Monto");
      QTest::keyClicks(linea, c.linea);
      // Asked before Aceptar is pressed: the field already knows from the typing that the text
      // does not fit the currency.
      valida = !linea->Invalido();
      if (!valida) {  // refused with its box: the line in whole pesos
        // The refused click leaves the dialog open, so the amount is corrected in the same dialog
        // and accepted by the click after this block.
        Hijo<QPushButton>(d, "Btn_Aceptar")->click();
        EXPECT_TRUE(dialogos->Ultimo().texto.startsWith("¡Valor Ingresado No es válido!\nMonto: "));
        linea->clear();
        QTest::keyClicks(linea, "1000000");
      }
      Hijo<QPushButton>(d, "Btn_Aceptar")->click();
      return d->result();
    };
    Clic(f, "ZEV_TE_01_03");
    EXPECT_EQ(valida, c.linea_valida);
    EXPECT_EQ(celda, c.celda);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(saldo, c.saldo);
  }
  Libera_Separadores_Regionales();
}

// An account line typed while the movement was in dollars (1.234,5) and the movement then put in
// pesos: its grid shows "1.235", the save refuses it in a box naming the account, and the line
// dialog reopened untouched refuses it too, the focus in the amount; typed in whole pesos the
// movement is saved with the amount its grid shows.
TEST_F(Pantalla_Movimiento, DetalleCuentaConDecimalesQueSuMonedaNoAdmiteSeRechaza) {
  Ejecuta(
      {"INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
       "VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
       "INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
       "VALUES ('USD', '2000-01-01 00:00:00.000', 2, 'R')"});
  Fija_Separadores_Regionales({QLatin1Char(','), QLatin1Char('.')});
  TfrmMovimiento* f = Abre();
  Llena(f);
  Escribe(f, "Combo_Moneda", "USD");
  Escribe(f, "Edit_Monto", "2000");
  // The line dialog's answer: the amount typed (empty: "&Aceptar" untouched), what it then said.
  QString tecleado, celda;
  QStringList cajas;
  bool foco_en_monto = false;
  // This one hook serves three visits to the detail. tecleado is changed between them, and celda,
  // cajas and foco_en_monto hold what the latest visit showed.
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* detalle = qobject_cast<TFrmDetalleCuentas*>(d)) {
      d->show();
      const int monto = f->Movimiento.T_Det_Ctas.Indice_Campo("Monto");
      // The first visit finds no lines and inserts one; the later visits modify that line.
      QToolButton* boton = Hijo<QToolButton>(d, f->Movimiento.T_Det_Ctas.IsEmpty() ? "Btn_Inserta" : "Btn_Modifica");
      if (auto* delegado = dynamic_cast<TDelegado_Numero*>(detalle->DBGrid1->itemDelegateForColumn(monto)))
        celda = delegado->Texto(detalle->DBGrid1->model()->index(0, monto));
      // celda was read before this click, so it shows the line as the previous visit left it, not
      // the result of this one.
      boton->click();
      Hijo<QToolButton>(d, "Btn_Salir")->click();
      return d->result();
    }
    d->show();
    // A widget takes the keyboard focus at once only in the active window, and the focus is
    // checked further down.
    QApplication::setActiveWindow(d);
    auto* linea = Hijo<TCampo_Numero>(d, "Edit_Monto");
    // The account is filled in only where the dialog lets it be typed. When the line is modified
    // it keeps BCH 00-1, as the saved row shows.
    if (Hijo<QLineEdit>(d, "Edit_Banco")->isEnabled()) {
      Hijo<QLineEdit>(d, "Edit_Banco")->setText("BCH");
      Hijo<QLineEdit>(d, "Edit_Cta_Cte")->setText("00-1");
    }
    if (!tecleado.isEmpty()) {
      linea->setFocus();
      linea->selectAll();
      QTest::keyClicks(linea, tecleado);
    }
    // Cleared just before the click, so that cajas holds only what Aceptar says.
    dialogos->mensajes.clear();
    Hijo<QPushButton>(d, "Btn_Aceptar")->click();
    cajas = dialogos->Textos();
    // Read before Cancelar is pressed, while the focus is still where the refusal left it.
    foco_en_monto = d->focusWidget() == linea;
    // A refused line keeps the dialog open, so it is cancelled to let the hook return. The line
    // then keeps its earlier amount.
    if (d->result() != QDialog::Accepted) Hijo<QPushButton>(d, "Btn_Cancelar")->click();
    return d->result();
  };
  tecleado = "1234,5";
  Clic(f, "ZEV_TE_01_03");
  EXPECT_EQ(cajas, QStringList());
  // Changing the currency does not touch the line, which still holds 1234.5, an amount pesos
  // cannot have.
  Escribe(f, "Combo_Moneda", "CLP");
  // Takes the messages given so far, so that the comparison below sees only those of the save.
  Mensajes();
  dialogos->respuestas = {int(mrYes)};
  Clic(f, "Btn_Confirma");
  EXPECT_EQ(Mensajes(), QStringList{"¡Valor Ingresado No es válido!\nCuenta BCH 00-1, Monto: \"1234,5\"\n"
                                    "El monto no admite decimales: 1500000\nLa moneda CLP admite 0 decimales."});
  // Neither count can be negative, so a sum of zero shows that both tables are empty: the movement
  // is not saved without its line.
  EXPECT_EQ(Filas("KX_TES_TRANSACC") + Filas("KX_TES_TRAN_DET_CTA"), 0);
  // Empty means the hook types nothing and presses Aceptar on the amount as it stands.
  tecleado.clear();
  Clic(f, "ZEV_TE_01_03");
  // With no decimals 1234.5 is rounded up and grouped, while the notice quotes the real amount.
  EXPECT_EQ(celda, "1.235");
  EXPECT_EQ(cajas, QStringList{"¡Valor Ingresado No es válido!\nMonto: \"1234,5\"\n"
                               "El monto no admite decimales: 1500000\nLa moneda CLP admite 0 decimales."});
  EXPECT_TRUE(foco_en_monto);
  tecleado = "1235";
  Clic(f, "ZEV_TE_01_03");
  EXPECT_EQ(cajas, QStringList());
  dialogos->respuestas = {int(mrYes)};
  Clic(f, "Btn_Confirma");
  EXPECT_EQ(Valor("SELECT Cta_Cte || '=' || Monto FROM KX_TES_TRAN_DET_CTA"), "00-1=1235.0");
  Libera_Separadores_Regionales();
}

// Every key typed stays in the number field; a text it cannot read is marked, never trimmed to a
// number.
TEST_F(Pantalla_Movimiento, ElCampoDeMontoGuardaLoTecleado) {
  struct TCaso {
    const char* teclas;
    const char* queda;
    bool valido;
  };
  // Separators here are a point for decimals and a comma for thousands. The over-long cases have
  // five decimals against four and 22 integer digits against 18, and both must stay in the field
  // entire.
  const TCaso casos[] = {
      {"12abc", "12abc", false},
      {"-1.5", "-1.5", true},
      {"1,5", "1.5", true},  // "," types the decimal separator
      {"1.2.3", "1.2.3", false},
      {"1.23456", "1.23456", false},                                // four decimals
      {"5-", "5-", false},                                          // a sign only in front
      {"1234567890123456789012", "1234567890123456789012", false},  // 18 integer digits
  };
  Fija_Separadores_Regionales({QLatin1Char('.'), QLatin1Char(',')});
  TfrmMovimiento* f = Abre();
  Clic(f, "Btn_Inserta");
  auto* monto = Hijo<TCampo_Numero>(f, "Edit_Monto");
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.teclas);
    monto->clear();
    QTest::keyClicks(monto, c.teclas);
    EXPECT_EQ(monto->text(), c.queda);
    // The field's mark, its reading and its tooltip must agree on whether the text is valid, so
    // all three are compared with the same flag.
    EXPECT_EQ(monto->Invalido(), !c.valido);
    EXPECT_EQ(monto->Lectura().bOk, c.valido);
    EXPECT_EQ(monto->toolTip().isEmpty(), c.valido);  // the mark stays while the text is wrong
  }
  // Thousands separators pasted where they belong are kept.
  monto->clear();
  // insert() puts the text in as a whole, as pasting does, so the commas are kept and not turned
  // into decimal marks one key at a time.
  monto->insert("1,234,567.5");
  EXPECT_EQ(monto->text(), "1,234,567.5");
  EXPECT_FALSE(monto->Invalido());
  Libera_Separadores_Regionales();
}

// The amounts a user types in either locale are the intended amount, or stay as typed with the
// notice of the expected form; never another number. The focused field shows its edit form, the
// field left shows it grouped.
TEST_F(Pantalla_Movimiento, MontoTecleadoDaElMontoOUnAviso) {
  // Notices are written here with the comma as decimal mark and converted for each locale. The
  // conversion changes every comma and point, so these sentences must contain no others.
  const QString kSin_Miles = "Ingrese el monto sin separador de miles: 1500000,50";
  const QString kDecimales = "Ingrese a lo más 4 decimales: 1500000,50";
  // A negative valor marks a refused text, so no case can expect a negative amount. Refused cases
  // have no agrupado, since the field does not regroup them.
  struct TCaso {
    const char* teclas;  // "·": the locale's thousands key
    const char* queda;   // "," the decimal mark, "." the thousands separator
    double valor;        // -1: not a number
    QString aviso;
    const char* agrupado;
  };
  const TCaso casos[] = {
      {"1.500.000,50", "1,500,000,50", -1, kSin_Miles, nullptr},
      {"1,500,000.50", "1,500,000,50", -1, kSin_Miles, nullptr},
      // The thousands key and three digits: a thousands group or one and a half? Neither is kept.
      {"1·500", "1,500", -1, kSin_Miles, nullptr},
      {"10·000", "10,000", -1, kSin_Miles, nullptr},
      // The same key before fewer or more digits is the decimal mark.
      {"1·5", "1,5", 1.5, {}, "1,5"},
      {"1·25", "1,25", 1.25, {}, "1,25"},
      {"1·2345", "1,2345", 1.2345, {}, "1,2345"},
      {"1500000,50", "1500000,50", 1500000.5, {}, "1.500.000,5"},
      {"12,34567", "12,34567", -1, kDecimales, nullptr},
  };
  const struct {
    const char* nombre;
    QLocale local;
  } locales[] = {{"es_CL.UTF-8", QLocale(QLocale::Spanish, QLocale::Chile)}, {"C.UTF-8", QLocale::c()}};
  for (const auto& l : locales) {
    SCOPED_TRACE(l.nombre);
    // Taken from the locale itself, so the test also covers how the separators are derived from
    // it.
    const TSeparadores sep = Separadores_De_Locale(l.local);
    Fija_Separadores_Regionales(sep);
    // The expected texts in this locale's characters.
    const auto en_local = [&](QString t) {
      // Both characters are swapped in a single pass. Two replacements in a row would undo each
      // other: for C, the comma would become a point and then a comma again.
      for (QChar& c : t) c = c == QLatin1Char(',') ? sep.decimal : c == QLatin1Char('.') ? sep.miles : c;
      return t;
    };
    TfrmMovimiento* f = Abre();
    Clic(f, "Btn_Inserta");
    auto* monto = Hijo<TCampo_Numero>(f, "Edit_Monto");
    // Focus events are sent straight to the field, so the change between edit form and grouped
    // form does not depend on the window really having the focus.
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    for (const TCaso& c : casos) {
      SCOPED_TRACE(c.teclas);
      monto->clear();
      QApplication::sendEvent(monto, &entra);
      // The user's keys one by one: "." and "," are both the decimal key.
      const QString teclas = QString::fromUtf8(c.teclas).replace(QChar(0xB7), sep.miles);
      for (const QChar tecla : teclas) QTest::keyClicks(monto, QString(tecla));
      EXPECT_EQ(monto->text(), en_local(QString::fromUtf8(c.queda)));
      EXPECT_EQ(monto->Aviso(), en_local(c.aviso));
      const TLectura_Numero lectura = monto->Lectura();
      if (c.valor < 0) {
        EXPECT_FALSE(lectura.bOk);
        // Leaving a field that cannot be read must not reformat it, so the user finds the text as
        // typed.
        QApplication::sendEvent(monto, &sale);
        EXPECT_EQ(monto->text(), en_local(QString::fromUtf8(c.queda)));  // left as typed
        continue;
      }
      ASSERT_TRUE(lectura.bOk) << lectura.sError.toStdString();
      EXPECT_DOUBLE_EQ(lectura.fValor, c.valor);
      QApplication::sendEvent(monto, &sale);
      // Typed as 1500000,50, the amount comes back grouped and without the final zero: 1.500.000,5
      // in Chile and 1,500,000.5 in C.
      EXPECT_EQ(monto->text(), en_local(QString::fromUtf8(c.agrupado)));
      // Back in the field: the edit form, which the field takes back as it is.
      QApplication::sendEvent(monto, &entra);
      // The edit form is the grouped text without its thousands marks, for instance 1500000,5. It
      // must read as the same value, or entering and leaving the field would change the amount.
      EXPECT_EQ(monto->text(), en_local(QString::fromUtf8(c.agrupado)).remove(sep.miles));
      EXPECT_DOUBLE_EQ(monto->Lectura().fValor, c.valor);
      QApplication::sendEvent(monto, &sale);
    }
  }
  Libera_Separadores_Regionales();
}

// A peso movement takes no centavos: the amount field has the decimals of the currency's rule, and
// a text with more stays as typed with its notice.
TEST_F(Pantalla_Movimiento, MontoConLosDecimalesDeLaMoneda) {
  Ejecuta(
      {"INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
       "VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
       "INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
       "VALUES ('USD', '2000-01-01 00:00:00.000', 2, 'R')"});
  Fija_Separadores_Regionales({QLatin1Char(','), QLatin1Char('.')});
  TfrmMovimiento* f = Abre();
  Llena(f);  // a CLP movement
  auto* monto = Hijo<TCampo_Numero>(f, "Edit_Monto");
  monto->clear();
  QTest::keyClicks(monto, "1500,5");
  EXPECT_EQ(monto->text(), "1500,5");
  // With the point as thousands separator and no decimals allowed, the notice gives an example
  // without a decimal part.
  EXPECT_EQ(monto->Aviso(), "El monto no admite decimales: 1500000");
  Escribe(f, "Combo_Moneda", "USD");
  // The text 1500,5 was not retyped: changing the currency makes the field judge it again, now
  // against two decimals.
  EXPECT_FALSE(monto->Invalido());  // a dollar amount takes the centavos
  monto->clear();
  QTest::keyClicks(monto, "10,125");
  EXPECT_EQ(monto->text(), "10,125");
  EXPECT_EQ(monto->Aviso(), "Ingrese a lo más 2 decimales: 1500000,50");
  Escribe(f, "Combo_Moneda", "CLP");
  monto->clear();
  QTest::keyClicks(monto, "1.500.000");  // without decimals "." is the thousands separator
  EXPECT_EQ(monto->text(), "1.500.000");
  EXPECT_DOUBLE_EQ(monto->Lectura().fValor, 1500000);
  Libera_Separadores_Regionales();
}

// Every number field of the movement screens, each at its own decimals: the movement's, the
// inter-bank line's, the commitment line's and the account line's "Monto" in a peso, a dollar
// and a UF field, and the fixed pictures of "Datos adicionales"; typed key by key or pasted, in
// either locale. What is kept is the number the text reads as, or nothing, with the box that
// names the field and the focus back in it: never a thousands group read as decimals (1.500 as
// one and a half), a million read as one and a half, nor the digits around a refused mark run
// together.
TEST_F(Pantalla_Movimiento, MontoSeGuardaComoSeLeeOSeRechazaALaVista) {
  Ejecuta(
      {"INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
       "VALUES ('CLP', '2000-01-01 00:00:00.000', 0, 'R')",
       "INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
       "VALUES ('USD', '2000-01-01 00:00:00.000', 2, 'R')",
       "INSERT INTO KX_SYS_MON_REDON (Cod_Moneda, Fecha_Desde_Ajuste, Decimal_Ajuste, Tipo_Ajuste_Mon) "
       "VALUES ('UF', '2000-01-01 00:00:00.000', 4, 'R')",
       // A movement in UF.
       "UPDATE KX_SYS_MONEDAS SET Tipo_Moneda = 'M' WHERE Cod_Moneda = 'UF'"});
  // The same day that Llena types, so the dialogs opened on their own look at the currency rules
  // on the same date as the movement screen.
  const TFecha fecha = TFecha::Desde(QDate(2024, 3, 15));
  // Deletes each screen as soon as its case is done, instead of keeping hundreds until TearDown.
  // Yes answers the question about a record left unsaved.
  const auto libera = [this](TfrmMovimiento* f) {
    dialogos->respuestas = {int(mrYes)};
    delete f;
  };

  // Each field's dialog with the case typed into the field and its accept run: what it kept, or
  // kRechazado (the focus then back in the field).
  const auto movimiento = [&](const QString& sMoneda, const TCaso_Numero& c) {
    // Whether a row exists decides if the case was accepted, so the tables must be empty before
    // each one.
    Ejecuta({"DELETE FROM KX_TES_TRANSACC", "DELETE FROM KX_TES_EGRING"});
    TfrmMovimiento* f = Abre();
    Llena(f);
    if (sMoneda != QLatin1String("CLP")) Escribe(f, "Combo_Moneda", sMoneda);
    auto* monto = Hijo<TCampo_Numero>(f, "Edit_Monto");
    Escribe_Caso(monto, c);
    dialogos->mensajes.clear();
    // Used only if the amount is accepted; a refused one never reaches the question.
    dialogos->respuestas = {int(mrNo)};
    Clic(f, "Btn_Confirma");
    const bool guardado = Filas("KX_TES_TRANSACC") == 1;
    const double valor = guardado ? Valor("SELECT monto_um_cartera FROM KX_TES_TRANSACC").toDouble() : kRechazado;
    if (!guardado) EXPECT_EQ(f->focusWidget(), monto);
    libera(f);
    return valor;
  };
  // This dialog needs no movement screen: it works on a request structure and writes its outcome
  // back into it. The request is declared before the dialog and so outlives it.
  const auto interbancario = [&](const QString& sMoneda, const TCaso_Numero& c) {
    TPedido_Mov_Interban p;
    p.dFecha = fecha;
    // Both amounts start at 0, and the rest of the line is filled in so that the amount is the one
    // thing left to judge.
    p.Linea = {"BCH", "CH-1", sMoneda, 0, "BST", "ST-1", sMoneda, 0, "RT", "C-15", "TRASPASO"};
    auto d = std::make_unique<TFrmMovInterbanDlg>(p);
    Escribe_Caso(d->Ed_Monto_Ori, c);
    dialogos->mensajes.clear();
    d->BTN_Aceptar->click();
    // The flag in the request and the dialog's own result must tell the same story.
    EXPECT_EQ(p.bResult, d->result() == QDialog::Accepted);
    if (!p.bResult) EXPECT_EQ(d->focusWidget(), d->Ed_Monto_Ori);
    return p.bResult ? p.Linea.fMonto_Origen : kRechazado;
  };
  const auto compromiso = [&](const QString& sMoneda, const TCaso_Numero& c) {
    TPedido_Compromiso p;
    p.dFecha = fecha;
    p.sMoneda = sMoneda;
    p.Linea = {0, "CUI", "BCH", "CH-1", "RT", "BST", "ST-1", "PAGO"};
    auto d = std::make_unique<TFrmCompromisoCtasPagarCobrarDlg>(p);
    Escribe_Caso(d->Ed_Monto_Ori, c);
    dialogos->mensajes.clear();
    d->BTN_Aceptar->click();
    if (!p.bResult) EXPECT_EQ(d->focusWidget(), d->Ed_Monto_Ori);
    return p.bResult ? p.Linea.fMonto : kRechazado;
  };
  // Tests the line dialog alone, with the request that the account detail would otherwise prepare.
  const auto linea_cuenta = [&](const QString& sMoneda, const TCaso_Numero& c) {
    TPedido_Detalle_Cuenta p;
    p.sEmpresa = "001";
    p.sTransaccion = "MOVTES";
    p.sFolio_Interno = "1";
    p.fSaldo = 1e12;
    p.sMoneda = sMoneda;
    p.dFecha = fecha;
    p.sMotivo = "APORTE";
    auto d = std::make_unique<TFrmDetalleCtasDgl>(p);
    d->Edit_Banco->setText("BCH");
    d->Edit_Cta_Cte->setText("00-1");
    Escribe_Caso(d->Edit_Monto, c);
    dialogos->mensajes.clear();
    d->Btn_Aceptar->click();
    if (!p.bResult) EXPECT_EQ(d->focusWidget(), d->Edit_Monto);
    return p.bResult ? p.fMonto : kRechazado;
  };
  // "Datos adicionales" of a peso movement, then the movement confirmed: what the row keeps.
  const auto datos_adicionales = [&](bool bValor_Cuota, const TCaso_Numero& c) {
    Ejecuta({"DELETE FROM KX_TES_TRANSACC", "DELETE FROM KX_TES_EGRING", "DELETE FROM KX_TES_TRAN_DATADI"});
    TfrmMovimiento* f = Abre();
    Llena(f);
    // Pesos have no decimals here, so Llena's 1500.5 would be refused as the movement's own amount
    // and hide the result of the field under test.
    Escribe(f, "Edit_Monto", "1500");  // pesos without centavos
    bool tomado = false;
    {
      // Built on the record of the open screen, so what it accepts is stored when that screen is
      // confirmed. It is destroyed before that happens.
      TFrmDatosAdicionales d(f->Movimiento);
      d.show();
      d.Btn_Inserta->click();
      d.Edit_Por_Cuenta_De->setText("PAT2");
      // Chooses the field under test; the other one gets a plain 4, so that it is not the cause of
      // a refusal.
      TCampo_Numero* campo = bValor_Cuota ? d.Edit_Valor_Cuota : d.Edit_Nro_Cuotas;
      (bValor_Cuota ? d.Edit_Nro_Cuotas : d.Edit_Valor_Cuota)->setText("4");
      Escribe_Caso(campo, c);
      dialogos->mensajes.clear();
      d.Btn_Confirma->click();
      // Accepting is silent, so a message of any kind counts as a refusal.
      tomado = dialogos->mensajes.isEmpty();
      if (!tomado) EXPECT_EQ(d.focusWidget(), campo);
    }
    double valor = kRechazado;
    if (tomado) {
      dialogos->respuestas = {int(mrNo)};
      Clic(f, "Btn_Confirma");
      valor = Valor(QStringLiteral("SELECT ") + (bValor_Cuota ? "Valor_Cuota" : "Nro_Cuotas") +
                    QStringLiteral(" FROM KX_TES_TRAN_DATADI"))
                  .toDouble();
    }
    libera(f);
    return valor;
  };

  // One number field under test. guarda enters a case and returns the number kept, or kRechazado;
  // it must leave the messages in dialogos for the main loop to examine.
  struct TCampo {
    std::string nombre;
    QString etiqueta;  // as the box names the field
    TForma_Campo forma;
    std::function<double(const TCaso_Numero&)> guarda;
  };
  std::vector<TCampo> campos;
  // Four fields for each of three currencies make 12 entries, and the two below bring them to 14.
  for (const auto& [moneda, decimales] :
       {std::pair{QStringLiteral("CLP"), 0}, std::pair{QStringLiteral("USD"), 2}, std::pair{QStringLiteral("UF"), 4}}) {
    const std::string m = moneda.toStdString();
    const TForma_Campo forma{decimales};
    // Binds a currency to one of the functions above. The currency is copied, because the loop
    // variable ends with its round; the function is held by reference, as it lives until the end
    // of the test.
    const auto con = [moneda](auto& abre) {
      return [&abre, moneda](const TCaso_Numero& c) { return abre(moneda, c); };
    };
    campos.push_back({"movimiento " + m, "Monto", forma, con(movimiento)});
    campos.push_back({"interbancario " + m, "Monto", forma, con(interbancario)});
    campos.push_back({"compromiso " + m, "Monto", forma, con(compromiso)});
    campos.push_back({"linea de cuenta " + m, "Monto", forma, con(linea_cuenta)});
  }
  // These two do not follow the currency, so they are added once, outside the loop.
  campos.push_back(
      {"valor cuota", "Valor Cuota", {4, 9}, [&](const TCaso_Numero& c) { return datos_adicionales(true, c); }});
  campos.push_back(
      {"nro. cuotas", "Nro. Cuotas", {4, 9}, [&](const TCaso_Numero& c) { return datos_adicionales(false, c); }});

  int vistos = 0;
  for (const TLocale_Numero& l : Locales_Numero()) {
    SCOPED_TRACE(l.nombre);
    Fija_Separadores_Regionales(Separadores_De_Locale(l.local));
    for (const TCampo& campo : campos) {
      SCOPED_TRACE(campo.nombre);
      for (const TCaso_Numero& c : Casos_Numero()) {
        SCOPED_TRACE(Nombre_Caso(c));
        // The expected result comes from the text, the locale and the field's form together, so
        // the same case may be a number in one field and a refusal in another.
        const double esperado = Esperado_Numero(c, l.chile, campo.forma);
        const double guardado = campo.guarda(c);
        ++vistos;
        if (esperado == kRechazado) {
          EXPECT_EQ(guardado, kRechazado);
          // Filtered, because the confirmation question may be among the messages too. A refusal
          // must give exactly one box, and it must begin with the field's label.
          const QStringList cajas = dialogos->Textos().filter(QStringLiteral("Valor Ingresado"));
          ASSERT_EQ(cajas.size(), 1) << dialogos->Textos().join("; ").toStdString();
          EXPECT_TRUE(cajas[0].startsWith("¡Valor Ingresado No es válido!\n" + campo.etiqueta + ": "))
              << cajas[0].toStdString();
        } else {
          EXPECT_DOUBLE_EQ(guardado, esperado);
          EXPECT_EQ(dialogos->Textos().filter(QStringLiteral("Valor Ingresado")), QStringList());
        }
      }
    }
  }
  // Two locales by 14 fields by 16 cases make 448 runs. The count fails if a list comes out short
  // or empty, and has to be changed when a field or a case is added.
  EXPECT_EQ(vistos, 2 * 14 * 16);
  Libera_Separadores_Regionales();
}

// The account-detail window opens with its six columns shown whole; the movement search list
// shows every title and value whole.
TEST_F(Pantalla_Movimiento, ColumnasCompletasEnDetalleYBusqueda) {
  TfrmMovimiento* f = Abre();
  Llena(f);
  // Checks that each visible column is at least as wide as its title and its contents. With
  // en_pantalla the column must also end inside the visible area, which is asked only of the
  // account detail.
  const auto completas = [](QTableView* grilla, bool en_pantalla) {
    QHeaderView* cabecera = grilla->horizontalHeader();
    for (int c = 0; c < grilla->model()->columnCount(); ++c) {
      SCOPED_TRACE(c);
      // A hidden column has no width, so the comparisons would fail on it without reason.
      if (grilla->isColumnHidden(c)) continue;
      const QString titulo = grilla->model()->headerData(c, Qt::Horizontal).toString();
      EXPECT_GE(grilla->columnWidth(c), cabecera->fontMetrics().horizontalAdvance(titulo)) << titulo.toStdString();
      // The cast is needed because QTableView declares sizeHintForColumn() protected, while it is
      // public in QAbstractItemView.
      EXPECT_GE(grilla->columnWidth(c), static_cast<QAbstractItemView*>(grilla)->sizeHintForColumn(c))
          << titulo.toStdString();
      if (en_pantalla) {
        // The column's left edge plus its width is its right edge; beyond the viewport's width it
        // would be cut off or need scrolling.
        EXPECT_LE(grilla->columnViewportPosition(c) + grilla->columnWidth(c), grilla->viewport()->width())
            << titulo.toStdString();
      }
    }
  };
  dialogos->al_modal = [&](QDialog* d) {
    if (qobject_cast<TFrmDetalleCuentas*>(d)) {
      d->show();
      Hijo<QToolButton>(d, "Btn_Inserta")->click();
      completas(Hijo<QTableView>(d, "DBGrid1"), true);
      Hijo<QToolButton>(d, "Btn_Salir")->click();
      return d->result();
    }
    Hijo<QLineEdit>(d, "Edit_Banco")->setText("BCH");
    // A longer account number than in the other tests, so that the cell contents put the column
    // width to the test.
    Hijo<QLineEdit>(d, "Edit_Cta_Cte")->setText("0000-1234567890");
    Hijo<QLineEdit>(d, "Edit_Monto")->setText("1500.5");
    Hijo<QPushButton>(d, "Btn_Aceptar")->click();
    return d->result();
  };
  Clic(f, "ZEV_TE_01_03");
  dialogos->respuestas = {int(mrNo)};
  Clic(f, "Btn_Confirma");

  bool visto = false;
  // Puts the real search dialog in place, because the widths can only be measured on its grid. The
  // other tests answer the search with a script instead.
  Instala_Dialogo_Busqueda();
  // Replaces the hook above, which would take the search for a line dialog and look for its
  // fields.
  dialogos->al_modal = [&](QDialog* d) {
    auto* busqueda = qobject_cast<TDlg_Busqueda*>(d);
    if (!busqueda) return int(mrCancel);
    // Without this flag the test would also pass if the search had never opened.
    visto = true;
    d->show();
    completas(busqueda->grdBusqueda, false);
    return int(mrCancel);
  };
  Clic(f, "Btn_Movimientos");
  // Empties the registration again, so that the real search dialog does not stay in place after
  // this test.
  Registra_Formulario<TBusqueda>({});
  EXPECT_TRUE(visto);
}

}  // namespace
