// The cash-balance screen's balances picture, payment summary and total position, headless, by
// component names; the position report read back as text (pdftotext).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "Campo_Numero.h"
#include "DM_Identidad_Direccion.h"
#include "Frm_Calendario.h"
#include "Frm_InformePosicionTotal.h"
#include "Frm_ResumenPagos.h"
#include "Frm_SaldoCaja.h"
#include "Frm_TipoClasificacion.h"
#include "Pantalla_Prueba.h"
#include "Parametros_Proceso.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Saldo_Caja_Prueba.h"
#include "Texto_Pdf_Prueba.h"
#include "Visor_Reporte.h"

namespace {

// Exercises what the cash-balance screen does with balances already stored: it formats them in the
// grid, sums a row's payments and builds the total position. The fixture writes the balances of 3
// March and two classified investments directly, so no test has to run the process, and
// Abre_Y_Selecciona loads them through the selection button. SetUp registers the two dialogs, and
// al_modal, where a test sets it, answers them and collects what they showed. Two tests need no
// screen: one builds the payments dialog itself, the other calls the function behind the total.
class PantallaPosicionTotal : public TPruebaPantalla<TFrmSaldoCaja, TPruebaSaldoCaja> {
 protected:
  void SetUp() override {
    TPruebaPantalla::SetUp();
    // A failed ASSERT in the base only returns from that function, so without this check the
    // inserts would go on over an incomplete fixture.
    if (HasFatalFailure()) return;
    // The program asks for both dialogs through these registrations; TearDown replaces them with
    // empty ones.
    Registra_Resumen_Pagos();
    Registra_Tipo_Clasificacion();
    const QString dia = F(2025, 3, 3);
    Ejecuta({
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CDOS', 'CARTERA DOS')",
        "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (" + QString::number(iClave_Ejecucion) + ", '001', 'CDOS')",
        // Balances of the day: CUI in two peso accounts and one in dollars, CDOS in pesos.
        Saldo("CUI", "CLP", "BCO1", "CTA1", 1234.5678, {11, 12, 13, 14, 15, 16}),
        Saldo("CUI", "CLP", "BCO3", "CTA3", 500, {1, 2, 3, 4, 5, 6}),
        Saldo("CUI", "USD", "BCO2", "USD1", 50, {0, 0, 0, 0, 0, 0}),
        Saldo("CDOS", "CLP", "BCO3", "CTA3", 100, {7, 30, 0, 0, 0, 0}),
        "INSERT INTO KX_SYS_CLASIFICA VALUES ('DEP', 'Depositos'), ('CERT', 'Certificados')",
        "INSERT INTO KX_SYS_CLASIF_OBJ (OBJETO, CODIGO_CLASIF, ELEMENTO) VALUES ('INSTRUM', 'DEP', 'DPF'), "
        "('INSTRUM', 'CERT', 'CDP')",
    });
    // With the codes DEP and CERT chosen, DPF gives 2000 of deposits and CDP 300 of certificates,
    // both in portfolio CUI.
    Inversion(601, "DPF", 2000, "BCO1", "CTA1");
    Inversion(602, "CDP", 300, "BCO1", "CTA1");
  }
  void TearDown() override {
    // The screen goes first, while the registrations and what the base has set up still exist.
    pantalla.reset();
    Registra_Formulario<TPedido_Resumen_Pagos>({});
    Registra_Formulario<TPedido_Tipo_Clasificacion>({});
    TPruebaPantalla::TearDown();
  }
  // Only builds the statement; the caller runs it. The values of pagos follow the column list:
  // receivable and payable, then the same pair for LIQ and for PEN. The balance is written with
  // four fixed decimals, since the default six significant digits would turn 1234.5678 into
  // 1234.57 and spoil the decimals test.
  QString Saldo(const QString& cartera, const QString& moneda, const QString& banco, const QString& cuenta,
                double saldo, const std::array<double, 6>& pagos) {
    QStringList v;
    for (double x : pagos) v << QString::number(x);
    return "INSERT INTO KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, MONEDA, BANCO, CTA_CTE, SALDO, "
           "CUENTAS_POR_COBRAR, CUENTAS_POR_PAGAR, CUENTAS_POR_COBRAR_LIQ, CUENTAS_POR_PAGAR_LIQ, "
           "CUENTAS_POR_COBRAR_PEN, CUENTAS_POR_PAGAR_PEN) VALUES ('001', '" +
           cartera + "', '" + F(2025, 3, 3) + "', '" + moneda + "', '" + banco + "', '" + cuenta + "', " +
           QString::number(saldo, 'f', 4) + ", " + v.join(", ") + ")";
  }
  // Describes one investment by three rows that share the folio: the holding at the close of 3
  // March with its instrument, the detail with the invested value, and the treasury movement that
  // names the bank account. The position takes its amount from the detail: the movement carries 1,
  // and 2000 is still what the report must show.
  void Inversion(int folio, const QString& instrumento, double invertido, const QString& banco, const QString& cuenta) {
    const QString f = QString::number(folio);
    Ejecuta({
        "INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, "
        "fecha_cierre) VALUES ('001', 'CUI', 'COMPRA', " +
            f + ", 1, '" + instrumento + "', '" + F(2025, 3, 3) + "')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Valor_Invertido_UM) "
        "VALUES ('001', 'COMPRA', " +
            f + ", 1, 'CUI', " + QString::number(invertido) + ")",
        "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, Fecha_Mov, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, "
        "FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO) "
        "VALUES ('001', 'COMPRA', '" +
            F(2025, 2, 1) + "', 1, 1, '" + f + "', 'E', 'CUI', 1, 1, '" + banco + "', '" + cuenta + "')",
    });
  }
  // The screen shown, with the range of the fixture and "Cartera" ticked, after "&Selección".
  TFrmSaldoCaja* Abre_Y_Selecciona() {
    Abre("FrmSaldoCaja", Registra_Pantalla_Saldo_Caja);
    Hijo<TEditFecha>("Ed_Fecha_Desde")->Fecha(QDate(2025, 3, 1));
    Hijo<TEditFecha>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 3));
    Hijo<QCheckBox>("CheckBoxConsolida")->setChecked(true);
    // Selection is enough here; pressing "&Proceso" is not needed for balances that the fixture
    // has stored.
    Hijo<QPushButton>("BTN_Seleccion")->click();
    return pantalla.get();
  }
};

TEST_F(PantallaPosicionTotal, SaldoDeLaGrillaConLosDecimalesDelParametro) {
  // The order counts: the case without a parameter comes first, because each later one leaves its
  // value stored. A text that is no number falls back to four decimals, as if nothing were stored,
  // and a negative number acts as zero, hence 1,235.
  const struct {
    const char* decimales;  // nullptr: no parameter
    const char* saldo;
  } casos[] = {
      // A picture without decimal places shows no decimal mark.
      {nullptr, "1,234.5678"}, {"2", "1,234.57"}, {"0", "1,235"}, {"cuatro", "1,234.5678"}, {"-3", "1,235"},
  };
  for (const auto& c : casos) {
    if (c.decimales) Graba_Parametro_Proceso("SALDOCAJA", "DECIMALES", c.decimales);
    Abre_Y_Selecciona();
    QAbstractItemModel* m = Hijo<QTableView>("Grid_Detalle")->model();
    // Four stored balances give three rows, because CUI and CDOS share BCO3/CTA3 and are added
    // together.
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(0, 2).data().toString().trimmed(), "CTA1");
    EXPECT_EQ(m->index(0, 3).data().toString(), QString(c.saldo)) << (c.decimales ? c.decimales : "(sin parametro)");
  }
}

TEST_F(PantallaPosicionTotal, DobleClicMuestraElResumenDePagosDeLaFila) {
  Graba_Parametro_Proceso("SALDOCAJA", "DECIMALES", "2");
  QStringList titulos;
  QList<QStringList> vistos;
  dialogos->al_modal = [&](QDialog* d) {
    titulos << d->windowTitle();
    auto* f = qobject_cast<TFrmResumenPagos*>(d);
    if (!f) return int(mrCancel);
    d->show();
    QStringList l;
    for (TCampo_Numero* c : f->Campos) {
      EXPECT_TRUE(c->isReadOnly());
      l << c->text();
    }
    vistos << l;
    // Pressing the dialog's own button lets result() return the answer the dialog gave, not one
    // made up by the test.
    f->Btn_Aceptar->click();
    return d->result();
  };
  TFrmSaldoCaja* f = Abre_Y_Selecciona();
  QTableView* grilla = Hijo<QTableView>("Grid_Detalle");
  // Rows by currency, bank and account: BCO3/CTA3 pesos (both portfolios) is the second.
  const QModelIndex fila = grilla->model()->index(1, 0);
  // Set before both routes, so that the double click and the menu action refer to the same row and
  // must show the same figures.
  grilla->setCurrentIndex(fila);
  emit grilla->doubleClicked(fila);
  f->ReumendePagos1->trigger();
  ASSERT_EQ(vistos.size(), 2);
  EXPECT_EQ(titulos.first(), "Resumen de Pagos ");
  // Receivable 1 + 7 = 8 and payable 2 + 30 = 32 over both portfolios; the other four are CUI's
  // own, since CDOS has zeros there.
  EXPECT_EQ(vistos[0], (QStringList{"8.00", "32.00", "3.00", "4.00", "5.00", "6.00"}));
  EXPECT_EQ(vistos[1], vistos[0]);
  EXPECT_EQ(dialogos->formularios, (QStringList{"Resumen_Pagos", "Resumen_Pagos"}));
}

// Totals past the picture's twelve integer digits are shown, never marked as a wrong entry: the
// fields are read-only and the texts are the program's own.
TEST_F(PantallaPosicionTotal, ResumenDePagosNoMarcaSusTotales) {
  TPedido_Resumen_Pagos p;
  // 1e12 already has thirteen integer digits, one more than the picture holds; the 0 and the 5 are
  // there as values that fit.
  p.Montos = {1e12, 2.5e13, -1e14, 0, 1234567890123.25, 5};
  TFrmResumenPagos d(p);
  d.show();
  QApplication::processEvents();
  for (TCampo_Numero* c : d.Campos) {
    SCOPED_TRACE(c->objectName().toStdString());
    EXPECT_FALSE(c->Invalido()) << c->text().toStdString();
    EXPECT_EQ(c->toolTip(), QString());
    EXPECT_NE(c->palette().color(QPalette::Text), QColor(Qt::red));
  }
  // A field that may be typed into: the value it was given is no wrong entry, and reads as
  // itself; a text typed past the digits is marked.
  TCampo_Numero campo(QStringLiteral("###,###.##"), {QLatin1Char('.'), QLatin1Char(',')});
  // The picture has six integer digits and the value eight. Given through Muestra it is accepted
  // and read back whole; the same digits set as text count as typed and are marked. The route
  // decides, not the size.
  campo.Muestra(12345678.5);
  EXPECT_FALSE(campo.Invalido());
  EXPECT_DOUBLE_EQ(campo.Lectura().fValor, 12345678.5);
  campo.setText(QStringLiteral("12345678.5"));
  EXPECT_TRUE(campo.Invalido());
}

TEST_F(PantallaPosicionTotal, PosicionTotalPorLaInterfazDeDialogos) {
  // Stored before the screen opens, to be found in the dialog as "OTRA/": the first code and an
  // empty second one.
  Graba_Tipos_Clasificacion("OTRA", "");
  QStringList informes, entrada;
  QString texto;
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* c = qobject_cast<TFrmTipoClasificacion*>(d)) {
      d->show();
      EXPECT_EQ(d->windowTitle(), "Tipo Clasificación");
      // Read before anything is typed, while the boxes still hold the stored codes.
      entrada << c->Cmb_Tipo_Clasificacion1->currentText() + "/" + c->Cmb_Tipo_Clasificacion2->currentText();
      // The look-ups offer the classified codes; typed text goes to upper case.
      EXPECT_EQ(c->Cmb_Tipo_Clasificacion1->count(), 2);
      for (QComboBox* cmb : {c->Cmb_Tipo_Clasificacion1, c->Cmb_Tipo_Clasificacion2})
        EXPECT_EQ(cmb->lineEdit()->maxLength(), 10);
      c->Cmb_Tipo_Clasificacion1->lineEdit()->setText("dep");
      // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to reach the
      // upper-case step; "dep" has to arrive as DEP.
      emit c->Cmb_Tipo_Clasificacion1->lineEdit()->textEdited("dep");
      c->Cmb_Tipo_Clasificacion2->setEditText("CERT");
      c->Btn_Aceptar->click();
      return d->result();
    }
    if (auto* v = qobject_cast<TFrmRPreview*>(d)) {
      informes << v->Nombre_Reporte();
      // The export takes the report rows.
      EXPECT_EQ(v->Table_Qry, 2);
      // One row per portfolio and currency: CDOS in pesos (100 - 30 + 7 = 77), CUI in pesos and
      // CUI in dollars.
      EXPECT_EQ(v->Registros_Fuente(), 3);
      // Printed inside the hook, while the preview that holds the report is still open.
      texto = Texto_Pdf(v->frxPreview1->Reporte(), Carpeta() + "/posicion.pdf").simplified();
    }
    return int(mrOk);
  };
  TFrmSaldoCaja* f = Abre_Y_Selecciona();
  ASSERT_TRUE(Hijo<QPushButton>("Btn_Posicion")->isEnabled());
  Hijo<QPushButton>("Btn_Posicion")->click();
  EXPECT_EQ(dialogos->formularios, QStringList{"Tipo_Clasificacion"});
  EXPECT_EQ(entrada, QStringList{"OTRA/"});
  EXPECT_EQ(f->Posicion.sTipo_Clasificacion1, "DEP");
  EXPECT_EQ(f->Posicion.sTipo_Clasificacion2, "CERT");
  // Accepting also writes the codes to the parameter table, not just to the screen's own fields.
  EXPECT_EQ(Valor("SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Parametro = 'TIPCLA2'"), "CERT");
  EXPECT_EQ(informes, QStringList{"INFORME POSICION TOTAL 03-03-2025"});
  // Stops here when no text could be read, since the searches below would all fail without telling
  // why.
  ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
  // CDOS first; CUI pesos: cash 1734.57, deposit 2000, certificate 300 apart from the total
  // 1734.5678 + 2000 - 14 + 12 = 3732.5678.
  for (const char* t :
       {"POSICION TOTAL 03-03-2025", "Cartera : CDOS", "Cartera : CUI", "Moneda Cash Depositos",
        "Certificado de Depositos Cuentas por Pagar Cuentas por Cobrar Total", "CLP 100.00 0.00 0.00 30.00 7.00 77.00",
        "CLP 1,734.57 2,000.00 300.00 14.00 12.00 3,732.57", "USD 50.00 0.00 0.00 0.00 0.00 50.00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  EXPECT_LT(texto.indexOf("Cartera : CDOS"), texto.indexOf("Cartera : CUI"));

  // Again, leaving the dialog without "&Aceptar": the accepted codes stay.
  dialogos->formularios.clear();
  informes.clear();
  dialogos->al_modal = [&](QDialog* d) {
    // Cancelling does not stop the report: it is made with the codes kept from the first time, so
    // one more preview arrives.
    if (qobject_cast<TFrmTipoClasificacion*>(d)) return int(mrCancel);
    if (auto* v = qobject_cast<TFrmRPreview*>(d)) informes << v->Nombre_Reporte();
    return int(mrOk);
  };
  Hijo<QPushButton>("Btn_Posicion")->click();
  EXPECT_EQ(f->Posicion.sTipo_Clasificacion1, "DEP");
  EXPECT_EQ(informes.size(), 1);
}

TEST_F(PantallaPosicionTotal, ErrorDeBaseDatosSinInformeYConElCursorDeAntes) {
  QStringList formas;
  dialogos->al_modal = [&](QDialog* d) {
    // The class names tell the dialogs apart; a TFrmRPreview in the list would mean a report shown
    // in spite of the error.
    formas << d->metaObject()->className();
    return int(mrCancel);
  };
  Abre_Y_Selecciona();
  // Dropped only after the selection, so that the screen and its grid load as usual and the
  // failure falls in the position.
  Ejecuta("DROP TABLE KX_TRA_OMD_DET_RF");
  dialogos->mensajes.clear();
  Hijo<QPushButton>("Btn_Posicion")->click();
  // Only the classification dialog; the error box, and no wait cursor left behind.
  EXPECT_EQ(formas, QStringList{"TFrmTipoClasificacion"});
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().tipo, TTipoDialogo::Error);
  // Qt keeps override cursors on a stack, so a null pointer means that each one set was also
  // restored on the error path.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(TotalPosicion, CertificadosFueraDelTotal) {
  // 100 + 20 - 5 + 3 = 118: cash, deposits, payables taken off, receivables added. Certificates
  // have no argument at all, and the total may go below zero, as the next call shows.
  EXPECT_DOUBLE_EQ(Total_Posicion(100, 20, 5, 3), 118);
  EXPECT_DOUBLE_EQ(Total_Posicion(0, 0, 10, 0), -10);
}

}  // namespace
