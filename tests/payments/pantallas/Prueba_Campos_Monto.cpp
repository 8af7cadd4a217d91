// The amount fields of the payment dialogs ("Detalle Pago", "Detalle Pago Liquidacion", "Detalle
// Pago (BR)"), typed key by key and left for "&Grabar" with the mouse: what the dialog keeps is
// the number the text reads as in the field's currency, or nothing, with the box that names the
// field and the dialog still open; a focused amount shows its edit form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "Campo_Numero.h"
#include "Casos_Numero.h"
#include "Editor_Pago.h"
#include "Formato.h"
#include "Frm_DetallePago.h"
#include "Frm_LiquidacionPorContraparteDet.h"
#include "Frm_PagosBRTesoreria.h"
#include "Liquidaciones.h"
#include "Pagos_BR.h"
#include "Pagos_Prueba.h"

namespace {

constexpr double R = -1;  // refused: nothing kept, the dialog stays open

class CamposMonto : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    Ejecuta({"INSERT INTO KX_SYS_MON_REDON VALUES ('USD', '" + F(2000, 1, 1) + "', 2, 'R')",
             "INSERT INTO KX_SYS_MON_REDON VALUES ('UF', '" + F(2000, 1, 1) + "', 4, 'R')"});
    Planta_Cuenta("BANCO1", "CTA-CLP", "CLP");
    Fija_Separadores_Regionales({QLatin1Char(','), QLatin1Char('.')});
  }
  void TearDown() override {
    Libera_Separadores_Regionales();
    TPruebaPagos::TearDown();
  }

  // What one dialog did with the text typed into one of its amounts.
  struct TResultado {
    bool aceptado = false;
    double valor = 0;
    bool foco_en_campo = false;
  };
  // The dialog shown and active, the text typed key by key into the field (or pasted), then
  // "&Grabar" clicked with the mouse (the focus leaves the field for the button).
  static void Teclea_Y_Graba(QDialog& d, QLineEdit* campo, QPushButton* grabar, const TCaso_Numero& c) {
    d.show();
    Escribe_Caso(campo, c);
    QTest::mouseClick(grabar, Qt::LeftButton);
    QApplication::processEvents();
  }

  // "Detalle Pago" of a flow of a portfolio in pesos, already paid 20/03/2025, for a company with
  // "MOVTO_CAJA"; bCuenta: paid into the peso account, else into none.
  TFila_Pago Fila_Pago(const QString& sMoneda_Instrum, bool bCuenta) {
    TFila_Pago f;
    f.sEmpresa = QStringLiteral("001");
    f.sCartera = QStringLiteral("CUI");
    f.sTransaccion = QStringLiteral("VCTO");
    f.sFolio_Interno = QStringLiteral("V1");
    f.dFecha_Mov = TFecha::Desde(2025, 3, 15);
    f.dFecha_Pago = TFecha::Desde(2025, 3, 20);
    f.sMoneda_Instrum = sMoneda_Instrum;
    f.fMonto_UM_Movimiento = f.fMonto_UM_Pagado = 100;
    f.fMonto_MC_Movimiento = f.fMonto_MC_Pagado = 3800000;
    if (bCuenta) {
      f.sCodigo_Banco = QStringLiteral("BANCO1");
      f.sCuenta_Banco = QStringLiteral("CTA-CLP");
    }
    Como_Leida(f);
    return f;
  }
  TResultado Detalle_Pago(const QString& sMoneda_Instrum, bool bCuenta, bool bMC, const TCaso_Numero& c) {
    TEditor_Pago editor(Fila_Pago(sMoneda_Instrum, bCuenta), true, TFecha::Desde(2025, 3, 31));
    TFrmDetallePago d(editor);
    QLineEdit* campo = bMC ? d.wwDBEdit2 : d.wwDBEdit1;
    Teclea_Y_Graba(d, campo, d.BTN_Grabar, c);
    return {d.result() == mrOk, bMC ? editor.Fila.fMonto_MC_Pagado : editor.Fila.fMonto_UM_Pagado,
            d.focusWidget() == campo};
  }

  // A settlement into the peso account on 20/03/2025, and a UF row of it (its UM in UF) paid at
  // 38000.
  static TLiquidacion_Det Liquidacion() {
    TLiquidacion_Det det(QStringLiteral("1"), TFecha::Desde(2025, 3, 20));
    det.dFecha = TFecha::Desde(2025, 3, 20);
    det.sBanco = QStringLiteral("BANCO1");
    det.sCuenta = QStringLiteral("CTA-CLP");
    return det;
  }
  static TDetalle_Liquidacion Fila_Liquidacion() {
    TDetalle_Liquidacion fila;
    fila.sCartera = QStringLiteral("CUI");
    fila.dFecha_Mov = TFecha::Desde(2025, 3, 15);
    fila.sMoneda_Cartera = QStringLiteral("UF");
    fila.fMonto_Um_Movimiento = fila.fMonto_Um_Pagado = 100;
    fila.fTC_Pagado = 38000;
    fila.fMonto_Mc_Movimiento = fila.fMonto_Mc_Pagado = 3800000;
    return fila;
  }
  // "Detalle Pago Liquidacion" of that row: its UM amount, its rate or its MC amount.
  enum class TCampo_Liquidacion { UM, TC, MC };
  TResultado Detalle_Liquidacion(TCampo_Liquidacion cual, const TCaso_Numero& c) {
    const TLiquidacion_Det det = Liquidacion();
    TDetalle_Liquidacion fila = Fila_Liquidacion();
    TFrmDetallePagoLiquidacion d(fila, det);
    QLineEdit* campo = cual == TCampo_Liquidacion::MC   ? d.Ed_Monto_MC
                       : cual == TCampo_Liquidacion::TC ? d.Ed_Tipo_Cambio
                                                        : d.Ed_Monto_UM;
    Teclea_Y_Graba(d, campo, d.Btn_Grabar, c);
    const double valor = cual == TCampo_Liquidacion::MC   ? fila.fMonto_Mc_Pagado
                         : cual == TCampo_Liquidacion::TC ? fila.fTC_Pagado
                                                          : fila.fMonto_Um_Pagado;
    return {d.result() == QDialog::Accepted, valor, d.focusWidget() == campo};
  }

  // "Detalle Pago (BR)" of a bond already collected on 05/01/2030.
  TResultado Detalle_BR(const TCaso_Numero& c) {
    TPagos_BR pagos;
    TTablaMemoria& t = pagos.T_TmpBR_Pagos;
    t.Append();
    const auto asigna = [&t](const char* c, const QVariant& v) { t.Asigna(0, t.Indice_Campo(QLatin1String(c)), v); };
    asigna("Empresa", QStringLiteral("001"));
    asigna("Fecha_Vencimiento", TFecha::Desde(2030, 1, 1).A_QDateTime_Sin_Zona());
    asigna("Fecha_Cobro", TFecha::Desde(2030, 1, 5).A_QDateTime_Sin_Zona());
    asigna("Valor_cobrado", 1000.0);
    asigna("Moneda_instrum", QStringLiteral("UF"));
    asigna("Estado", QStringLiteral("PA"));
    asigna("Modificado", QStringLiteral("N"));
    TPedido_Detalle_BR_Pago p;
    p.Pagos = &pagos;
    p.iFila = 0;
    TFrmDetalleBRPago d(p);
    Teclea_Y_Graba(d, d.edValor_cobrado, d.BTN_Grabar, c);
    return {d.result() == QDialog::Accepted, t.Celda(0, t.Indice_Campo(QStringLiteral("Valor_cobrado"))).AsFloat(),
            d.focusWidget() == d.edValor_cobrado};
  }
};

// "," is the decimal mark and "." the thousands separator. A peso amount takes no centavos, a
// dollar amount two decimals; an unreadable text is refused on "&Grabar" with the box naming the
// field, never saved with the amount the dialog held before.
TEST_F(CamposMonto, MontoSeGuardaComoSeLeeOSeRechazaAlGrabar) {
  struct TCaso {
    const char* dialogo;
    const char* etiqueta;  // as the box names the field
    std::function<TResultado(const QString&)> abre;
    const char* texto;
    double esperado;  // R: refused
  };
  // The text typed key by key.
  const auto tecleado = [](const QString& s) {
    static QByteArray texto;
    texto = s.toUtf8();
    return TCaso_Numero{texto.constData(), false, {}, {}};
  };
  const auto pago_mc_pesos = [&](const QString& s) { return Detalle_Pago("UF", true, true, tecleado(s)); };
  const auto pago_um_dolar = [&](const QString& s) { return Detalle_Pago("USD", false, false, tecleado(s)); };
  const auto liq_mc_pesos = [&](const QString& s) { return Detalle_Liquidacion(TCampo_Liquidacion::MC, tecleado(s)); };
  const auto liq_um = [&](const QString& s) { return Detalle_Liquidacion(TCampo_Liquidacion::UM, tecleado(s)); };
  const auto br = [&](const QString& s) { return Detalle_BR(tecleado(s)); };
  const TCaso casos[] = {
      {"Detalle Pago", "Valor Pago MC", pago_mc_pesos, "1500000", 1500000},
      {"Detalle Pago", "Valor Pago MC", pago_mc_pesos, "1500,5", R},  // pesos: no centavos
      {"Detalle Pago", "Valor Pago UM", pago_um_dolar, "100,12", 100.12},
      {"Detalle Pago", "Valor Pago UM", pago_um_dolar, "100,125", R},  // dollars: two decimals
      {"Detalle Pago Liquidacion", "Valor Pago MC", liq_mc_pesos, "1500000", 1500000},
      {"Detalle Pago Liquidacion", "Valor Pago MC", liq_mc_pesos, "1500,5", R},
      {"Detalle Pago Liquidacion", "Valor Pago UM", liq_um, "1.500,5,5", R},
      {"Detalle Pago (BR)", "Valor Cobrado", br, "1500", 1500},
      {"Detalle Pago (BR)", "Valor Cobrado", br, "15,00,0", R},
  };
  const QString kRechazo = QStringLiteral("¡Valor Ingresado No es válido!\n");
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.dialogo) + " / " + c.etiqueta + " / " + c.texto);
    Mensajes();
    const TResultado r = c.abre(QString::fromUtf8(c.texto));
    const QStringList cajas = Mensajes();
    if (c.esperado == R) {
      EXPECT_FALSE(r.aceptado) << "kept " << r.valor;
      EXPECT_EQ(cajas.size(), 1) << cajas.join("; ").toStdString();
      EXPECT_TRUE(!cajas.isEmpty() &&
                  cajas[0].startsWith(kRechazo + QString::fromUtf8(c.etiqueta) + QStringLiteral(": ")))
          << cajas.join("; ").toStdString();
      EXPECT_TRUE(r.foco_en_campo);
    } else {
      EXPECT_TRUE(r.aceptado);
      EXPECT_DOUBLE_EQ(r.valor, c.esperado);
      EXPECT_EQ(cajas, QStringList{});
    }
  }
}

// Every number field of the payment dialogs, each at its own decimals ("Valor Pago UM" of a UF
// and of a dollar flow, "Valor Pago MC" in pesos; the settlement row's UM in UF, its rate and its
// MC in pesos; the bond's collected value), typed key by key or pasted, in either locale: the
// dialog keeps the number the text reads as, or nothing, with the box naming the field and the
// focus back in it. A thousands group is never taken as decimals (1.500 UF as one and a half).
TEST_F(CamposMonto, MontoSeGuardaComoSeLeeOSeRechazaALaVista) {
  // The UF of the payment date, for the peso amount a UF amount gives.
  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'UF', 'BC', 'CLP', 38000, NULL)");
  struct TCampo {
    const char* nombre;
    const char* etiqueta;  // as the box names the field
    TForma_Campo forma;
    std::function<TResultado(const TCaso_Numero&)> abre;
  };
  const TCampo campos[] = {
      {"Detalle Pago UF",
       "Valor Pago UM",
       {4},
       [this](const TCaso_Numero& c) { return Detalle_Pago("UF", true, false, c); }},
      {"Detalle Pago USD",
       "Valor Pago UM",
       {2},
       [this](const TCaso_Numero& c) { return Detalle_Pago("USD", false, false, c); }},
      {"Detalle Pago MC",
       "Valor Pago MC",
       {0},
       [this](const TCaso_Numero& c) { return Detalle_Pago("UF", true, true, c); }},
      {"Liquidacion UM",
       "Valor Pago UM",
       {4},
       [this](const TCaso_Numero& c) { return Detalle_Liquidacion(TCampo_Liquidacion::UM, c); }},
      {"Liquidacion TC",
       "Tipo Cambio",
       {10},
       [this](const TCaso_Numero& c) { return Detalle_Liquidacion(TCampo_Liquidacion::TC, c); }},
      {"Liquidacion MC",
       "Valor Pago MC",
       {0},
       [this](const TCaso_Numero& c) { return Detalle_Liquidacion(TCampo_Liquidacion::MC, c); }},
      {"Pago BR", "Valor Cobrado", {2, 12}, [this](const TCaso_Numero& c) { return Detalle_BR(c); }},
  };
  const QString kRechazo = QStringLiteral("¡Valor Ingresado No es válido!\n");
  int vistos = 0;
  for (const TLocale_Numero& l : Locales_Numero()) {
    SCOPED_TRACE(l.nombre);
    Fija_Separadores_Regionales(Separadores_De_Locale(l.local));
    for (const TCampo& campo : campos) {
      SCOPED_TRACE(campo.nombre);
      for (const TCaso_Numero& c : Casos_Numero()) {
        SCOPED_TRACE(Nombre_Caso(c));
        const double esperado = Esperado_Numero(c, l.chile, campo.forma);
        Mensajes();
        const TResultado r = campo.abre(c);
        const QStringList cajas = Mensajes();
        ++vistos;
        if (esperado == kRechazado) {
          EXPECT_FALSE(r.aceptado) << "kept " << r.valor;
          ASSERT_EQ(cajas.size(), 1) << cajas.join("; ").toStdString();
          EXPECT_TRUE(cajas[0].startsWith(kRechazo + QString::fromUtf8(campo.etiqueta) + QStringLiteral(": ")))
              << cajas[0].toStdString();
          EXPECT_TRUE(r.foco_en_campo);
        } else {
          EXPECT_TRUE(r.aceptado) << cajas.join("; ").toStdString();
          EXPECT_DOUBLE_EQ(r.valor, esperado);
          EXPECT_EQ(cajas, QStringList{});
        }
      }
    }
  }
  EXPECT_EQ(vistos, 2 * 7 * 16);
}

// While an amount has the focus it shows its edit form, without thousands separators.
TEST_F(CamposMonto, MontoEnfocadoSinSeparadorDeMiles) {
  TEditor_Pago editor(Fila_Pago("UF", true), true, TFecha::Desde(2025, 3, 31));
  TFrmDetallePago pago(editor);
  const TLiquidacion_Det det = Liquidacion();
  TDetalle_Liquidacion fila = Fila_Liquidacion();
  TFrmDetallePagoLiquidacion liquidacion(fila, det);
  const struct {
    const char* nombre;
    QDialog* dialogo;
    QLineEdit* campo;
  } campos[] = {{"Detalle Pago / Valor Pago MC", &pago, pago.wwDBEdit2},
                {"Detalle Pago Liquidacion / Valor Pago MC", &liquidacion, liquidacion.Ed_Monto_MC}};
  for (const auto& c : campos) {
    SCOPED_TRACE(c.nombre);
    c.dialogo->show();
    QApplication::setActiveWindow(c.dialogo);
    c.campo->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(c.campo->hasFocus());
    EXPECT_FALSE(c.campo->text().contains(QLatin1Char('.'))) << c.campo->text().toStdString();
  }
}

// "Detalle Pago Liquidacion" reopened on a typed MC and accepted untouched, the focus where it
// opens (the UM field): by Enter, by the mouse on "&Grabar", or after tabbing through every field.
// It gives back the figures it shows, never an MC made again from the UM rounded to the UF's
// four decimals (3,804,567 back as 3,804,568).
TEST_F(CamposMonto, DetalleLiquidacionReabiertoSinCambiosGuardaLoMostrado) {
  const TLiquidacion_Det det = Liquidacion();
  TDetalle_Liquidacion tecleada = Fila_Liquidacion();
  {
    TFrmDetallePagoLiquidacion d(tecleada, det);
    Teclea_Y_Graba(d, d.Ed_Monto_MC, d.Btn_Grabar, {"3804567", false, {}, {}});
    ASSERT_EQ(d.result(), QDialog::Accepted);
  }
  ASSERT_EQ(tecleada.fMonto_Mc_Pagado, 3804567);
  EXPECT_DOUBLE_EQ(tecleada.fMonto_Um_Pagado, 100.1202);
  enum class TSalida { Enter, Raton, Tabulando };
  for (TSalida salida : {TSalida::Enter, TSalida::Raton, TSalida::Tabulando}) {
    SCOPED_TRACE(static_cast<int>(salida));
    TDetalle_Liquidacion fila = tecleada;
    TFrmDetallePagoLiquidacion d(fila, det);
    d.show();
    QApplication::setActiveWindow(&d);
    d.Ed_Monto_UM->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(d.Ed_Monto_UM->hasFocus());
    if (salida == TSalida::Enter) {
      QTest::keyClick(d.Ed_Monto_UM, Qt::Key_Return);
    } else {
      if (salida == TSalida::Tabulando)
        for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::mouseClick(d.Btn_Grabar, Qt::LeftButton);
    }
    QApplication::processEvents();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(fila.fMonto_Um_Pagado, tecleada.fMonto_Um_Pagado);
    EXPECT_EQ(fila.fTC_Pagado, tecleada.fTC_Pagado);
    EXPECT_EQ(fila.fMonto_Mc_Pagado, tecleada.fMonto_Mc_Pagado);
    EXPECT_EQ(Mensajes(), QStringList{});
  }
}

// "Detalle Pago" reopened on a typed MC (3,804,567 pesos for a UF flow on a day of UF 38,000) and
// tabbed through untouched to "&Grabar", with and without "MOVTO_CAJA": it gives back the figures
// it shows, never an MC made again from the UM at the day's UF (3,800,000, or 3,804,568 from the
// UM rounded to the UF's four decimals).
TEST_F(CamposMonto, DetallePagoReabiertoSinCambiosGuardaLoMostrado) {
  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'UF', 'BC', 'CLP', 38000, NULL)");
  for (bool bMovto_Caja : {true, false}) {
    SCOPED_TRACE(bMovto_Caja ? "MOVTO_CAJA" : "sin MOVTO_CAJA");
    TEditor_Pago editor(Fila_Pago("UF", true), bMovto_Caja, TFecha::Desde(2025, 3, 31));
    {
      TFrmDetallePago d(editor);
      Teclea_Y_Graba(d, d.wwDBEdit2, d.BTN_Grabar, {"3804567", false, {}, {}});
      ASSERT_EQ(d.result(), mrOk) << Mensajes().join("; ").toStdString();
    }
    const TFila_Pago tecleada = editor.Fila;
    ASSERT_EQ(tecleada.fMonto_MC_Pagado, 3804567);
    EXPECT_EQ(tecleada.fMonto_UM_Pagado, bMovto_Caja ? 100 : 100.1202);
    TEditor_Pago reabierto(tecleada, bMovto_Caja, TFecha::Desde(2025, 3, 31));
    TFrmDetallePago d(reabierto);
    d.show();
    QApplication::setActiveWindow(&d);
    d.EdBanco->setFocus();
    QApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(d.EdCuenta), static_cast<QWidget*>(d.DBDateEdit1->lineEdit()),
                       static_cast<QWidget*>(d.wwDBEdit1), static_cast<QWidget*>(d.wwDBEdit2)}) {
      w->setFocus();
      QApplication::processEvents();
    }
    QTest::mouseClick(d.BTN_Grabar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(reabierto.Fila.fMonto_UM_Pagado, tecleada.fMonto_UM_Pagado);
    EXPECT_EQ(reabierto.Fila.fMonto_MC_Pagado, tecleada.fMonto_MC_Pagado);
    EXPECT_EQ(reabierto.Fila.dFecha_Pago, tecleada.dFecha_Pago);
    EXPECT_EQ(Mensajes(), QStringList{});
  }
}

// "Detalle Pago" of a dollar flow paid into the peso account, under "MOVTO_CAJA": an account
// search that finds nothing keeps the row's account and its pesos, so after the next field's exit
// "Valor Pago MC" still takes no centavos and "3974,71" is refused on "&Grabar", naming the field;
// the dialog keeps the MC it had.
TEST_F(CamposMonto, BusquedaDeCuentaSinResultadoNoDaCentavosALaCuentaEnPesos) {
  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'USD', 'BC', 'CLP', 950, NULL)");
  TFila_Pago f = Fila_Pago("USD", true);
  f.sMoneda_Cartera = "USD";
  f.fMonto_MC_Movimiento = f.fMonto_MC_Pagado = 95000;
  Como_Leida(f);
  TEditor_Pago editor(f, true, TFecha::Desde(2025, 3, 31));
  TFrmDetallePago d(editor);
  d.show();
  QApplication::setActiveWindow(&d);
  QApplication::processEvents();
  Mensajes();
  d.EdCuentaBtn->click();  // the search is cancelled: no account chosen
  Escribe_Caso(d.wwDBEdit1, {"100", false, {}, {}});
  Escribe_Caso(d.wwDBEdit2, {"3974,71", false, {}, {}});
  QTest::mouseClick(d.BTN_Grabar, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_NE(d.result(), mrOk);
  const QStringList cajas = Mensajes();
  ASSERT_EQ(cajas.size(), 1) << cajas.join("; ").toStdString();
  EXPECT_TRUE(cajas[0].startsWith("¡Valor Ingresado No es válido!\nValor Pago MC: ")) << cajas[0].toStdString();
  EXPECT_EQ(editor.Fila.sCuenta_Banco, "CTA-CLP");
  EXPECT_EQ(editor.Fila.fMonto_MC_Pagado, 95000);
}

// "Tipo Cambio" shows a rate with its significant digits and a leading zero, in the regional form
// ("0,0010373", never ",001"), focused or not, and takes one typed so.
TEST_F(CamposMonto, TipoCambioMuestraSusDigitosSignificativos) {
  const TLiquidacion_Det det = Liquidacion();
  const struct {
    double fTasa;
    const char* sVista;
  } casos[] = {{0.0010373, "0,0010373"}, {38000, "38.000"}, {0.5, "0,5"}, {1052.25, "1.052,25"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sVista);
    TDetalle_Liquidacion fila = Fila_Liquidacion();
    fila.fTC_Pagado = c.fTasa;
    TFrmDetallePagoLiquidacion d(fila, det);
    d.show();
    QApplication::setActiveWindow(&d);
    d.Ed_Monto_UM->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.Ed_Tipo_Cambio->text(), QString::fromUtf8(c.sVista));
    d.Ed_Tipo_Cambio->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.Ed_Tipo_Cambio->text(), QString::fromUtf8(c.sVista).remove(QLatin1Char('.')));
  }
  TDetalle_Liquidacion fila = Fila_Liquidacion();
  TFrmDetallePagoLiquidacion d(fila, det);
  Teclea_Y_Graba(d, d.Ed_Tipo_Cambio, d.Btn_Grabar, {"0,0010373", false, {}, {}});
  EXPECT_EQ(d.result(), QDialog::Accepted) << Mensajes().join("; ").toStdString();
  EXPECT_DOUBLE_EQ(fila.fTC_Pagado, 0.0010373);
}

// "Detalle Pago" of a UF flow paid 3.800.000 pesos into the peso account, under "MOVTO_CAJA": the
// dollar account typed while the UF has no dollar rate on the payment date is refused after the
// conversion's box, and the dialog shows the row as it stays (its peso account, its pesos in the
// peso picture), which "&Grabar" then takes. With a dollar rate the same account is taken at once,
// its dollars in the dollar picture.
TEST_F(CamposMonto, CuentaRechazadaMuestraLoQueLaFilaGuarda) {
  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'UF', 'BC', 'CLP', 38000, NULL)");
  Planta_Cuenta("BANCO1", "CTA-USD", "USD");
  TEditor_Pago editor(Fila_Pago("UF", true), true, TFecha::Desde(2025, 3, 31));
  TFrmDetallePago d(editor);
  d.show();
  QApplication::setActiveWindow(&d);
  QApplication::processEvents();
  const auto sale_cuenta = [&] {
    d.EdCuenta->setFocus();
    d.EdCuenta->setText(QStringLiteral("CTA-USD"));
    d.wwDBEdit1->setFocus();
    QApplication::processEvents();
  };
  Mensajes();
  sale_cuenta();
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_TRUE(dialogos->Ultimo().titulo.startsWith("Conversión de Unidad Monetaria"));
  Mensajes();
  EXPECT_EQ(d.EdCuenta->text(), "CTA-CLP");
  EXPECT_EQ(editor.Fila.sCuenta_Banco, "CTA-CLP");
  d.wwDBEdit2->setFocus();  // the UM left untouched
  d.EdBanco->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(d.wwDBEdit2->text(), "3.800.000");
  QTest::mouseClick(d.BTN_Grabar, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(d.result(), mrOk) << Mensajes().join("; ").toStdString();
  EXPECT_EQ(editor.Fila.fMonto_MC_Pagado, 3800000);

  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'USD', 'BC', 'CLP', 950, NULL)");
  TEditor_Pago otro(Fila_Pago("UF", true), true, TFecha::Desde(2025, 3, 31));
  TFrmDetallePago e(otro);
  e.show();
  QApplication::setActiveWindow(&e);
  QApplication::processEvents();
  e.EdCuenta->setFocus();
  e.EdCuenta->setText(QStringLiteral("CTA-USD"));
  e.EdBanco->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Mensajes(), QStringList{});
  EXPECT_EQ(e.EdCuenta->text(), "CTA-USD");
  EXPECT_EQ(e.wwDBEdit2->text(), "4.000,00");
}

}  // namespace
