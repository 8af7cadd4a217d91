/*
 * Drives the treasury movement screen the way a user would and checks the outcome in three places:
 * the widgets, the messages recorded by dialogos, and the rows left in the KX_ tables. The fixture
 * adds its own rows to the base test data, opens screens and finds their controls by Qt object
 * name. Modal dialogs and questions are scripted through the shared dialogos object, so its
 * answers or handler must be set before the click that needs them. Messages pile up there until
 * cleared, which is why tests empty the list between steps.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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

#include "Anulacion.h"
#include "Busqueda.h"
#include "Formularios_Tesoreria.h"
#include "Frm_Calendario.h"
#include "Frm_Datos_Adicionales.h"
#include "Frm_Detalle_Cuentas.h"
#include "Menu_Tesoreria.h"
#include "Movimiento.h"
#include "Movimientos_Prueba.h"
#include "Registro_Pantallas.h"

namespace {

class Pantalla_Movimiento : public TPruebaMovimientos {
 protected:
  // A fatal assertion in the base SetUp only returns from that function, so the failure is tested
  // here before the inserts run against a database that may not be ready. The second option code,
  // ZEV_TE_01_03, is also the object name of the button that opens the account detail.
  void SetUp() override {
    TPruebaMovimientos::SetUp();
    if (HasFatalFailure()) return;
    Ejecuta({"INSERT INTO KX_SYS_PERFIL_OPC VALUES ('SUP', 'ZEV_TE_01_01', 'S', 'S', 'S', 'S')",
             "INSERT INTO KX_SYS_PERFIL_OPC VALUES ('SUP', 'ZEV_TE_01_03', 'S', 'S', 'S', 'S')",
             "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'CALCE')"});
    Instala_Formularios_Tesoreria();
  }
  // Screens go before the base teardown, since the loop still uses dialogos. An entry whose screen
  // was already destroyed by closing reads as null through its QPointer and is skipped, which
  // avoids a double delete. The Yes answer is set again for each screen, so a question raised
  // while it is destroyed finds a reply.
  void TearDown() override {
    for (QPointer<TfrmMovimiento>& p : pantallas)
      if (p) {
        dialogos->respuestas = {int(mrYes)};
        delete p.data();
      }
    TPruebaMovimientos::TearDown();
  }
  // The screen is added to pantallas for TearDown to delete, so a test must not delete the
  // returned pointer through another owner.
  TfrmMovimiento* Abre() {
    TfrmMovimiento* f = Abre_Movimiento("MOVTES");
    pantallas << f;
    return f;
  }
  // Searches the whole child tree by both type and name, so a control of another class counts as
  // missing. EXPECT_NE records the failure without stopping, and the null pointer still goes back
  // to the caller.
  template <class T>
  static T* Hijo(QObject* padre, const char* nombre) {
    T* w = padre->findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // A combo box of that name is tried first and typed into through its inner line edit; otherwise
  // a plain line edit is expected. Selecting everything makes the keys replace the old text, and
  // Return ends the entry as a user would. ASSERT_NE leaves this helper, not the calling test.
  static void Escribe(QWidget* f, const char* nombre, const QString& texto) {
    QLineEdit* e = nullptr;
    if (auto* combo = f->findChild<QComboBox*>(QLatin1String(nombre)))
      e = combo->lineEdit();
    else
      e = Hijo<QLineEdit>(f, nombre);
    ASSERT_NE(e, nullptr) << nombre;
    e->selectAll();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
  }
  // Handles tool buttons; push buttons are clicked through Hijo. Qt ignores click() on a disabled
  // button, so the action then simply does not happen.
  static void Clic(QWidget* f, const char* nombre) { Hijo<QToolButton>(f, nombre)->click(); }
  // Leaves a complete new movement on screen, not yet saved. Btn_Inserta comes first to start the
  // record being filled. The amount is typed with a thousands separator, and 1,500.5 reaches the
  // table as 1500.5.
  void Llena(TfrmMovimiento* f) {
    Clic(f, "Btn_Inserta");
    Escribe(f, "Edit_Fecha", "15/03/2024");
    Escribe(f, "Combo_Tipo", "I");
    Escribe(f, "Combo_Cartera", "CUI");
    Escribe(f, "Combo_Motivo", "APORTE");
    Escribe(f, "Combo_Moneda", "CLP");
    Escribe(f, "Edit_Monto", "1,500.5");
    Escribe(f, "Edit_Observacion", "aporte de caja");
  }
  QList<QPointer<TfrmMovimiento>> pantallas;
};

TEST_F(Pantalla_Movimiento, InsertaConfirmaYAnula) {
  TfrmMovimiento* f = Abre();
  EXPECT_EQ(f->windowTitle(), "Movimiento Tesorería");
  EXPECT_FALSE(Hijo<QToolButton>(f, "Btn_Datos_Adicionales")->isEnabled());
  EXPECT_TRUE(Hijo<QToolButton>(f, "Btn_Movimientos")->isEnabled());
  EXPECT_TRUE(Hijo<QGroupBox>(f, "RG_Calce")->isVisible());
  EXPECT_FALSE(Hijo<QWidget>(f, "Panel_Omd")->isVisible());

  Llena(f);
  EXPECT_EQ(f->windowTitle(), "Movimientos de Tesorería");
  EXPECT_EQ(Hijo<QLineEdit>(f, "Edit_Observacion")->text(), "APORTE DE CAJA");
  EXPECT_EQ(Hijo<QLabel>(f, "Label_Moneda_Cartera")->text(), "(CLP)");
  EXPECT_EQ(f->Movimiento.sEmpresa, "001");
  EXPECT_FALSE(Hijo<QToolButton>(f, "Btn_Movimientos")->isEnabled());
  Hijo<QRadioButton>(f, "Rb_No_En_Calce")->click();

  // Yes to the question confirms the movement: it gets folio 1, its fields lock, and a matching
  // row appears in KX_TES_EGRING. Annulment later removes that row.
  dialogos->respuestas = {int(mrYes)};
  Clic(f, "Btn_Confirma");
  EXPECT_EQ(dialogos->Textos(), QStringList{"¡Desea Confirmar la operación!"});
  EXPECT_EQ(Valor("SELECT empresa || '|' || folio_interno || '|' || fecha_movimiento || '|' || cartera || '|' || "
                  "monto_um_cartera || '|' || observacion || '|' || folio_preimpreso || '|' || En_Calce "
                  "FROM KX_TES_TRANSACC"),
            "001|1|" + F(2024, 3, 15) + "|CUI|1500.5|APORTE DE CAJA|5000|N");
  EXPECT_EQ(Filas("KX_TES_EGRING", "folio_interno = '1' AND monto_um_pagado = 1500.5"), 1);
  EXPECT_EQ(f->windowTitle(), "Movimiento Tesorería - 1 - Confirmado");
  EXPECT_EQ(Hijo<QLineEdit>(f, "Edit_Folio")->text(), "1");
  EXPECT_FALSE(Hijo<QComboBox>(f, "Combo_Cartera")->isEnabled());
  EXPECT_FALSE(Hijo<QGroupBox>(f, "RG_Calce")->isEnabled());
  EXPECT_TRUE(Hijo<QLineEdit>(f, "Edit_Monto")->isReadOnly());
  EXPECT_TRUE(Hijo<QToolButton>(f, "Btn_Movimientos")->isEnabled());
  EXPECT_TRUE(Hijo<QToolButton>(f, "ZEV_TE_01_03")->isEnabled());

  // The reply to the annulment dialog is prepared before the click, and the earlier confirmation
  // question is cleared so the next comparison sees just the new message.
  Responde_Anulacion(true);
  dialogos->mensajes.clear();
  Clic(f, "Btn_Anula");
  EXPECT_EQ(dialogos->Textos(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Filas("KX_CTR_ANULACION", "Folio = '1' AND Tipo_Folio = 'I'"), 1);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
  EXPECT_EQ(f->windowTitle(), "Movimiento Tesorería - 1 (ANULADO)");
  EXPECT_FALSE(Hijo<QToolButton>(f, "ZEV_TE_01_03")->isEnabled());
}

// A rejected code leaves the combo empty, so the bad text cannot stay behind and be saved.
TEST_F(Pantalla_Movimiento, CodigoIncorrectoSeBorraDelCampo) {
  TfrmMovimiento* f = Abre();
  Clic(f, "Btn_Inserta");
  Escribe(f, "Combo_Moneda", "XYZ");
  EXPECT_EQ(dialogos->Textos(), QStringList{"¡Código Moneda Movimiento Incorrecto!"});
  EXPECT_EQ(Hijo<QComboBox>(f, "Combo_Moneda")->currentText(), "");
}

TEST_F(Pantalla_Movimiento, DetalleCuentaBancoDistribuyeYSeGraba) {
  TfrmMovimiento* f = Abre();
  Llena(f);
  QStringList vistos;
  // One handler serves both dialogs. Pressing Btn_Inserta in the account detail opens the line
  // editor while the first call is still running, so the handler is re-entered and vistos records
  // the outer dialog first. An unexpected dialog is cancelled and shows up in vistos.
  dialogos->al_modal = [&](QDialog* d) {
    vistos << d->objectName();
    if (auto* detalle = qobject_cast<TFrmDetalleCuentas*>(d)) {
      d->show();
      EXPECT_EQ(d->windowTitle(), "Detalle Cuentas para Movimiento ");
      Hijo<QToolButton>(d, "Btn_Inserta")->click();
      // The editor assigned 500 of the 1,500.5 movement, leaving 1,000.5 to distribute. The same
      // remainder appears in the message checked after closing.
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
    return int(mrCancel);
  };
  Clic(f, "ZEV_TE_01_03");
  // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
  // another macro argument.
  EXPECT_EQ(vistos, (QStringList{"FrmDetalleCuentas", "FrmDetalleCtasDgl"}));
  EXPECT_EQ(dialogos->Textos(), QStringList{"Aun falta por distribuir un saldo de : \n1,000.5"});

  dialogos->mensajes.clear();
  // Answering No still saves the movement, unconfirmed, and the account line is stored with it
  // under folio 1.
  dialogos->respuestas = {int(mrNo)};
  Clic(f, "Btn_Confirma");
  EXPECT_EQ(Valor("SELECT Folio_Interno || '|' || Banco || '|' || Cta_Cte || '|' || Monto FROM KX_TES_TRAN_DET_CTA"),
            "1|BCH|00-1|500.0");
}

TEST_F(Pantalla_Movimiento, DatosAdicionalesPatrimonio) {
  TfrmMovimiento* f = Abre();
  // A movement that does not validate opens nothing.
  Clic(f, "Btn_Inserta");
  // Any dialog opened at this point fails the test; the empty movement must produce messages
  // instead.
  dialogos->al_modal = [&](QDialog* d) {
    ADD_FAILURE() << d->objectName().toStdString();
    return int(mrCancel);
  };
  Clic(f, "Btn_Datos_Adicionales");
  EXPECT_FALSE(dialogos->mensajes.isEmpty());
  Clic(f, "Btn_Cancela");

  Llena(f);
  dialogos->mensajes.clear();
  // Before inserting, the dialog shows PAT1 in a disabled field. Btn_Inserta unlocks it, and the
  // typed PAT2 is what must reach the table once the movement itself is saved.
  dialogos->al_modal = [&](QDialog* d) {
    EXPECT_NE(qobject_cast<TFrmDatosAdicionales*>(d), nullptr);
    d->show();
    EXPECT_EQ(Hijo<QLabel>(d, "Label_Informacion")->text(), "Sin Información");
    EXPECT_EQ(Hijo<QLineEdit>(d, "Edit_Por_Cuenta_De")->text(), "PAT1");
    EXPECT_FALSE(Hijo<QLineEdit>(d, "Edit_Por_Cuenta_De")->isEnabled());
    Hijo<QToolButton>(d, "Btn_Inserta")->click();
    EXPECT_TRUE(Hijo<QLineEdit>(d, "Edit_Por_Cuenta_De")->isEnabled());
    Hijo<QLineEdit>(d, "Edit_Por_Cuenta_De")->setText("PAT2");
    Hijo<QLineEdit>(d, "Edit_Valor_Cuota")->setText("12.5");
    Hijo<QLineEdit>(d, "Edit_Nro_Cuotas")->setText("4");
    Hijo<QToolButton>(d, "Btn_Confirma")->click();
    EXPECT_EQ(Hijo<QLabel>(d, "Label_Informacion")->text(), "");
    Hijo<QToolButton>(d, "Btn_Salir")->click();
    return d->result();
  };
  Clic(f, "Btn_Datos_Adicionales");
  EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join("; ").toStdString();
  dialogos->respuestas = {int(mrNo)};
  Clic(f, "Btn_Confirma");
  EXPECT_EQ(Valor("SELECT Folio_Interno || '|' || Por_Cuenta_De || '|' || Valor_Cuota || '|' || Nro_Cuotas "
                  "FROM KX_TES_TRAN_DATADI"),
            "1|PAT2|12.5|4.0");
}

TEST_F(Pantalla_Movimiento, BuscaUnMovimientoAnteriorYLoMuestra) {
  TfrmMovimiento* f = Abre();
  Llena(f);
  dialogos->respuestas = {int(mrNo)};
  Clic(f, "Btn_Confirma");
  // Starting and cancelling a new record empties the form, so the values checked after the search
  // must have been loaded again rather than left over.
  Clic(f, "Btn_Inserta");
  Clic(f, "Btn_Cancela");
  EXPECT_EQ(Hijo<QComboBox>(f, "Combo_Cartera")->currentText(), "");

  // Stands in for the user in the search dialog: it moves to the row whose key is folio 1 padded
  // to seven digits, then accepts.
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
  EXPECT_TRUE(Hijo<QRadioButton>(f, "Rb_Ambos")->isChecked());

  // An unconfirmed movement is modified and confirmed.
  Clic(f, "Btn_Modifica");
  Escribe(f, "Edit_Monto", "20");
  dialogos->respuestas = {int(mrYes)};
  Clic(f, "Btn_Confirma");
  EXPECT_EQ(Valor("SELECT monto_um_cartera || '|' || folio_preimpreso FROM KX_TES_TRANSACC"), "20.0|5000");
}

TEST_F(Pantalla_Movimiento, CerrarConCambiosPreguntaYDosPantallasSonIndependientes) {
  TfrmMovimiento* uno = Abre();
  TfrmMovimiento* dos = Abre();
  ASSERT_NE(uno, dos);
  Llena(uno);
  Clic(dos, "Btn_Inserta");
  Escribe(dos, "Combo_Cartera", "SINMON");
  EXPECT_EQ(uno->Movimiento.Texto("cartera"), "CUI");
  EXPECT_EQ(dos->Movimiento.Texto("cartera"), "SINMON");

  // No keeps the screen open with its unsaved data, while Yes discards it and lets the close go
  // ahead.
  dialogos->respuestas = {int(mrNo)};
  EXPECT_FALSE(uno->close());
  EXPECT_TRUE(dialogos->Ultimo().texto.startsWith("¡No se ha grabado el registro!\n"));
  EXPECT_TRUE(uno->isVisible());
  dialogos->respuestas = {int(mrYes)};
  // A QPointer turns null when its object dies, which a raw pointer could not show. No event loop
  // is running here, so the deferred deletion has to be delivered by hand before the check.
  QPointer<TfrmMovimiento> cerrado = uno;
  EXPECT_TRUE(uno->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(cerrado.isNull());
  EXPECT_EQ(dos->Movimiento.Estado(), TEstado_Registro::Inserta);
}

// Abre always asks for MOVTES, so this test opens the unknown transaction itself and adds the
// screen to pantallas. The error is reported, yet the screen still appears under its general
// title.
TEST_F(Pantalla_Movimiento, TransaccionSinDefinicion) {
  Registra_Abre_Movimiento({});
  TfrmMovimiento* f = Abre_Movimiento("NOEXISTE");
  pantallas << f;
  EXPECT_EQ(dialogos->Textos(), QStringList{"¡Error en definición para transacción:NOEXISTE!"});
  EXPECT_EQ(dialogos->Ultimo().titulo, "");
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle(), "Movimientos de Tesorería");
}

TEST_F(Pantalla_Movimiento, ElMenuAbreUnaPantallaNuevaCadaVez) {
  {
    TfrmTesoreria ventana(TfrmTesoreria::TSin_Inicio{});
    frmTesoreria = &ventana;
    ventana.Item_Menu("ZEV_TE_01_01")->trigger();
    // Enabled explicitly because click() would otherwise do nothing. The menu item and this button
    // must give two separate screens for the same transaction.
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
    // The name is given in capitals although the object is called frmMovimiento, so the lookup has
    // to ignore case.
    EXPECT_TRUE(ventana.ExisteMDIChild("FRMMOVIMIENTO"));
    // The global pointer refers to a local window, so it is cleared before the block ends and
    // destroys it. The message check sits after the block to catch anything raised during that
    // destruction too.
    frmTesoreria = nullptr;
  }
  EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join("; ").toStdString();
}

}  // namespace
