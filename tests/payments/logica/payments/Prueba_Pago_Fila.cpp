#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "Busqueda.h"
#include "Comparaciones_Folio.h"
#include "Consulta.h"
#include "Cuenta_Pago.h"
#include "DM_Global_Var.h"
#include "Editor_Pago.h"
#include "Informe_Pagos.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

QStringList* g_sentencias = nullptr;
void Anota_Sentencia(const QString& sql) {
  if (g_sentencias) *g_sentencias << sql;
  Revisa_Comparaciones_Folio(sql);
}

// The numeric folio columns that a statement compares straight with a bound parameter: SQL
// Server turns the bound text into a number and fails on a folio such as "D10".
QStringList Folios_Numericos_Con_Parametro(const QString& sql) {
  static const QSet<QString> numericas{"KX_TRA_OMD.FOLIO_INTERNO", "KX_TRA_OMD_DET_RF.FOLIO_INTERNO",
                                       "KX_TRA_FWD.FOLIO_INTERNO", "KX_TES_EGRING.FOLIO_INTERNO_OMD"};
  static const QRegularExpression tabla(QStringLiteral("\\b(?:FROM|JOIN|UPDATE)\\s+(\\w+)(?:\\s+(\\w+))?"));
  static const QRegularExpression comparacion(
      QStringLiteral("(?<![\\w.])(?:(\\w+)\\.)?(FOLIO_INTERNO(?:_OMD)?)\\s*=\\s*:"));
  const QString s = sql.toUpper();
  QHash<QString, QString> alias;
  QStringList tablas;
  for (auto m = tabla.globalMatch(s); m.hasNext();) {
    const auto r = m.next();
    tablas << r.captured(1);
    alias[r.captured(1)] = r.captured(1);
    if (!r.captured(2).isEmpty()) alias[r.captured(2)] = r.captured(1);
  }
  QStringList halladas;
  for (auto m = comparacion.globalMatch(s); m.hasNext();) {
    const auto r = m.next();
    const QStringList candidatas = r.captured(1).isEmpty() ? tablas : QStringList{alias.value(r.captured(1))};
    for (const QString& t : candidatas)
      if (numericas.contains(t + "." + r.captured(2))) halladas << t + "." + r.captured(2);
  }
  return halladas;
}

// Rows of the dialog and automatic-payment tests: a UF coupon of purchase 501 (paid in CLP) due
// 15/03/2025, UF worth 38000 CLP that day, 38050 on the 20th and 38100 on the to-date 31/03/2025; bank accounts
// BANCO1/CTA-CLP (CLP) and BANCO1/CTA-USD (USD, for which UF has no parity).
class PruebaPagoFila : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    Planta_Cuenta("BANCO1", "CTA-CLP", "CLP");
    Planta_Cuenta("BANCO1", "CTA-USD", "USD");
    Planta_Cuenta("BANCO2", "CTA-2", "CLP");
    Ejecuta({"INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 15) + "', 'UF', 'BC', 'CLP', 38000, NULL)",
             "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'UF', 'BC', 'CLP', 38050, NULL)",
             "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 31) + "', 'UF', 'BC', 'CLP', 38100, NULL)",
             "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Moneda_Operacion, Banco_Origen, "
             "Cta_Banco_Origen, Banco_Destino, Cta_Banco_Destino) VALUES ('001', 'COMPRA', 501, 'CUI', 'CLP', "
             "'BANCO2', 'CTA-2', 'BANCO1', 'CTA-CLP')"});
  }
  static TFila_Pago Cupon(const QString& sFolio = QStringLiteral("V1")) {
    TFila_Pago f;
    f.sEmpresa = "001";
    f.sCartera = "CUI";
    f.sFolio_Interno = sFolio;
    f.sTransaccion = "VCTO";
    f.sTipo_Movimiento = "I";
    f.dFecha_Mov = TFecha::Desde(2025, 3, 15);
    f.sTransaccion_Omd = "COMPRA";
    f.sFolio_Interno_Omd = "501";
    f.iItem_Omd = 1;
    f.iNro_Cupon = 3;
    f.fMonto_UM_Movimiento = 10;
    f.fMonto_MC_Movimiento = 380000;
    f.sMoneda_Instrum = "UF";
    f.sPid = "77";
    return f;
  }
  const TFecha dHasta = TFecha::Desde(2025, 3, 31);
};

// The two forward tables, each case by sale, physical delivery and movement type: true is the
// credit account. They differ on purpose.
TEST(PruebaTablasForward, DoceCasos) {
  struct TCaso {
    bool bVenta, bEntfis;
    const char* sTipo;
    bool bAbono_Automatico, bAbono_Dialogo;
  };
  const TCaso casos[] = {
      {true, false, "I", false, true}, {true, false, "E", false, true},  {true, true, "E", false, true},
      {true, true, "I", true, false},  {false, false, "I", true, false}, {false, false, "E", true, false},
      {false, true, "E", true, false}, {false, true, "I", false, true},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.bVenta ? "venta " : "compra ") + (c.bEntfis ? "ENTFIS " : "diferencia ") + c.sTipo);
    EXPECT_EQ(Forward_Abono_Automatico(c.bVenta, c.bEntfis, c.sTipo), c.bAbono_Automatico);
    EXPECT_EQ(Forward_Abono_Dialogo(c.bVenta, c.bEntfis, c.sTipo), c.bAbono_Dialogo);
  }
}

// A forward sale settled by difference: the automatic payment takes the charge account, the
// dialog the credit account; delivered physically, an inflow swaps both.
TEST_F(PruebaPagoFila, ForwardVentaPorDiferenciaYEntregaFisica) {
  Ejecuta(QStringLiteral(
      "INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Banco_Abono, Cta_Banco_Abono, "
      "Banco_Cargo, Cta_Banco_Cargo, Motivo_Omd) VALUES ('001', 'FWDV', 504, 'CUI', 'BANCO1', 'CTA-CLP', "
      "'BANCO2', 'CTA-2', 'MOTFIS')"));
  TFila_Pago f = Cupon();
  f.sTransaccion_Omd = "FWDV";
  f.sFolio_Interno_Omd = "504";
  QString sBanco, sCuenta;
  ASSERT_TRUE(Cuenta_Defecto_Automatica(f, dHasta, sBanco, sCuenta));
  EXPECT_EQ(sCuenta, "CTA-2");
  Cuenta_Defecto_Dialogo(f, dHasta, sBanco, sCuenta);
  EXPECT_EQ(sCuenta, "CTA-CLP");
  Ejecuta("INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('RESULT-FWD', 'MOTFIS', 'ENTFIS')");
  ASSERT_TRUE(Cuenta_Defecto_Automatica(f, dHasta, sBanco, sCuenta));
  EXPECT_EQ(sCuenta, "CTA-CLP");
  Cuenta_Defecto_Dialogo(f, dHasta, sBanco, sCuenta);
  EXPECT_EQ(sCuenta, "CTA-2");
  EXPECT_EQ(Mensajes(), QStringList{});
}

// Earlier flows of the item: the automatic variant takes the latest one only when it is the
// row's own folio; the dialog variant whatever its folio.
TEST_F(PruebaPagoFila, FlujosAnterioresDelItem) {
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "V0",
                .sFecha_Mov = F(2025, 2, 15),
                .sTransaccion_Omd = "COMPRA",
                .sFolio_Omd = "501",
                .iItem = 1,
                .iCupon = 2,
                .sBanco = "BANCO1",
                .sCuenta = "CTA-USD"});
  QString sBanco, sCuenta;
  Cuenta_Defecto_Dialogo(Cupon(), dHasta, sBanco, sCuenta);
  EXPECT_EQ(sCuenta, "CTA-USD");
  ASSERT_TRUE(Cuenta_Defecto_Automatica(Cupon(), dHasta, sBanco, sCuenta));
  EXPECT_EQ(sCuenta, "CTA-CLP");  // the operation's destination: V0 is another folio
  ASSERT_TRUE(Cuenta_Defecto_Automatica(Cupon("V0"), dHasta, sBanco, sCuenta));
  EXPECT_EQ(sCuenta, "CTA-USD");
}

// Opening "Detalle Pago" on an unpaid row: without "MOVTO_CAJA" the amounts due are copied and
// nothing else; with it the default account, the due date and the MC amount in the account's
// currency are proposed, and the row is marked.
// A dividend row carries its own text folio as the operation's: the automatic payment, the
// dialog, the operation detail and the report compare it with the numeric folio columns through
// the dialect's text form, never as a bound text against a number.
TEST_F(PruebaPagoFila, FolioDeTextoContraFoliosNumericos) {
  Ejecuta(
      "INSERT INTO KX_TES_EGRING_PAGOS (EMPRESA, CARTERA, FOLIO_INTERNO, TRANSACCION, TIPO_MOVIMIENTO, FECHA_MOV, "
      "TRANSACCION_OMD, FOLIO_INTERNO_OMD, NRO_CUPON, ITEM_OMD, NEMOTECNICO, MONTO_UM_MOVIMIENTO, "
      "MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, MONEDA_INSTRUM, MODIFICADO, PID) VALUES ('001', "
      "'CUI', 'D10', 'DIVIDENDO', 'I', '" +
      F(2025, 3, 15) + "', 'DIVIDENDO', 'D10', 0, 0, 'ACC-A', 100, 100, 0, 0, 'CLP', 'N', '55')");
  TPagos_Tesoreria pagos{"55"};
  pagos.Filas.Carga("55");
  ASSERT_EQ(pagos.Filas.Filas(), 1);
  QStringList sentencias;
  g_sentencias = &sentencias;
  TQuery::Observa_Sentencias(Anota_Sentencia);
  TFila_Pago f = pagos.Filas.Fila(0);
  Pago_Automatico(f, dHasta, true);
  TEditor_Pago editor(pagos.Filas.Fila(0), true, dHasta);
  editor.Abre();
  TQuery detalle;
  pagos.Lee_Detalle_Operacion(detalle);
  TTablaMemoria informe;
  Llena_Informe_Pagos(pagos.Filas, informe);
  TQuery::Observa_Sentencias(Revisa_Comparaciones_Folio);
  g_sentencias = nullptr;
  EXPECT_GE(sentencias.size(), 5);
  for (const QString& sql : sentencias)
    EXPECT_EQ(Folios_Numericos_Con_Parametro(sql), QStringList{}) << sql.toStdString();
  Mensajes();
}

TEST_F(PruebaPagoFila, PropuestasAlAbrir) {
  TEditor_Pago sin_caja(Cupon(), false, dHasta);
  sin_caja.Abre();
  EXPECT_EQ(sin_caja.Fila.fMonto_UM_Pagado, 10);
  EXPECT_EQ(sin_caja.Fila.fMonto_MC_Pagado, 380000);
  EXPECT_TRUE(sin_caja.Fila.dFecha_Pago.Es_Nula());
  EXPECT_FALSE(sin_caja.bMarcada);
  EXPECT_EQ(sin_caja.Fila.sModificado, "N");
  EXPECT_EQ(sin_caja.sMoneda_Cuenta, "CLP");  // the operation's currency

  TEditor_Pago con_caja(Cupon(), true, dHasta);
  con_caja.Abre();
  EXPECT_EQ(con_caja.Fila.sCodigo_Banco, "BANCO1");
  EXPECT_EQ(con_caja.Fila.sCuenta_Banco, "CTA-CLP");
  EXPECT_EQ(con_caja.Fila.dFecha_Pago, TFecha::Desde(2025, 3, 15));
  EXPECT_EQ(con_caja.Fila.fMonto_UM_Pagado, 10);
  EXPECT_EQ(con_caja.Fila.fMonto_MC_Pagado, 380000);
  EXPECT_TRUE(con_caja.bMarcada);
  EXPECT_EQ(con_caja.sMoneda_Cuenta, "CLP");
  EXPECT_EQ(Mensajes(), QStringList{});
}

// Each field exit's refusal, and what an accepted exit computes.
TEST_F(PruebaPagoFila, SalidasDeLosCampos) {
  struct TCaso {
    const char* sNombre;
    std::function<bool(TEditor_Pago&)> salida;
    bool bFoco_Queda;  // the exit answers false
    QString sMensaje;
    bool bMarca;
  };
  const std::vector<TCaso> casos{
      {"fecha anterior al vencimiento", [](TEditor_Pago& e) { return e.Sale_Fecha(TFecha::Desde(2025, 3, 14)); }, true,
       "Fecha de Pago no debe ser Menor a Fecha de Mov./Vcto.", false},
      {"fecha ilegible: montos a cero",
       [](TEditor_Pago& e) { return e.Sale_Fecha(TFecha::Desde(2025, 3, 20), false); },
       false,
       {},
       true},
      {"UM sin fecha", [](TEditor_Pago& e) { return e.Sale_Monto_UM(5); }, false, "Debe Ingresar Fecha de Pago Válida",
       false},
      {"MC sin fecha", [](TEditor_Pago& e) { return e.Sale_Monto_MC(5); }, false, "Debe Ingresar Fecha de Pago Válida",
       false},
      {"banco sin cuentas", [](TEditor_Pago& e) { return e.Sale_Banco("BANCO9"); }, true,
       "Debe Ingresar Codigo Banco Válido", false},
      {"banco en blanco", [](TEditor_Pago& e) { return e.Sale_Banco(""); }, false, {}, true},
      {"cuenta de otro banco",
       [](TEditor_Pago& e) {
         e.Fila.sCodigo_Banco = "BANCO2";
         return e.Sale_Cuenta("CTA-CLP");
       },
       true, "Debe Ingresar Cuenta Banco Válida", false},
      {"cuenta valida",
       [](TEditor_Pago& e) {
         e.Fila.sCodigo_Banco = "BANCO1";
         return e.Sale_Cuenta("CTA-CLP");
       },
       false,
       {},
       true},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.sNombre);
    TEditor_Pago e(Cupon(), false, dHasta);
    EXPECT_EQ(c.salida(e), !c.bFoco_Queda);
    EXPECT_EQ(Mensajes(), c.sMensaje.isEmpty() ? QStringList{} : QStringList{c.sMensaje});
    EXPECT_EQ(e.bMarcada, c.bMarca);
  }
  // A payment date with an account currency converts the paid UM into it.
  TEditor_Pago e(Cupon(), true, dHasta);
  e.Abre();
  EXPECT_TRUE(e.Sale_Fecha(dHasta));
  EXPECT_EQ(e.Fila.fMonto_MC_Pagado, 381000);
  EXPECT_TRUE(e.Sale_Monto_UM(0));
  EXPECT_TRUE(e.Fila.dFecha_Pago.Es_Nula());
  EXPECT_EQ(e.Fila.fMonto_MC_Pagado, 0);
}

// "&Grabar" of both dialogs refuses an invalid account and names the field; blank passes.
TEST_F(PruebaPagoFila, GrabarRechazaCuentaInvalida) {
  TEditor_Pago e(Cupon(), false, dHasta);
  QString sCampo;
  EXPECT_TRUE(e.Valida_Grabar(sCampo));
  e.Fila.sCodigo_Banco = "BANCO1";
  e.Fila.sCuenta_Banco = "NO-EXISTE";
  EXPECT_FALSE(e.Valida_Grabar(sCampo));
  EXPECT_EQ(sCampo, "EdCuenta");
  TBanco_Cuenta_Pago b(Cupon());
  b.sBanco = "BANCO9";
  EXPECT_FALSE(b.Valida_Grabar(sCampo));
  EXPECT_EQ(sCampo, "EdBanco");
  EXPECT_EQ(Mensajes(), (QStringList{"Debe Ingresar Cuenta Banco Válida", "Debe Ingresar Codigo Banco Válido"}));
}

// The automatic payment: without "MOVTO_CAJA" paid rows stay and the others take the to-date;
// with it a failed conversion leaves the row as it was after the conversion's box, and a paid
// row without an account only gets the account.
TEST_F(PruebaPagoFila, PagoAutomatico) {
  TFila_Pago pagada = Cupon();
  pagada.dFecha_Pago = TFecha::Desde(2025, 3, 15);
  pagada.fMonto_MC_Pagado = 1;
  Como_Leida(pagada);
  TFila_Pago f = pagada;
  EXPECT_FALSE(Pago_Automatico(f, dHasta, false));
  f = Cupon();
  ASSERT_TRUE(Pago_Automatico(f, dHasta, false));
  EXPECT_EQ(f.dFecha_Pago, dHasta);
  EXPECT_EQ(f.fMonto_MC_Pagado, 380000);
  EXPECT_EQ(f.sModificado, "S");

  f = Cupon();
  f.sCodigo_Banco = "BANCO1";
  f.sCuenta_Banco = "CTA-USD";
  const TFila_Pago antes = f;
  EXPECT_FALSE(Pago_Automatico(f, dHasta, true));
  EXPECT_EQ(f.Valor("FECHA_PAGO"), antes.Valor("FECHA_PAGO"));
  EXPECT_EQ(f.fMonto_UM_Pagado, 0);
  EXPECT_EQ(f.sModificado, "N");
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_TRUE(dialogos->Ultimo().titulo.startsWith("Conversión de Unidad Monetaria"));
  Mensajes();

  f = Cupon();
  ASSERT_TRUE(Pago_Automatico(f, dHasta, true));
  EXPECT_EQ(f.sCuenta_Banco, "CTA-CLP");
  EXPECT_EQ(f.fMonto_MC_Pagado, 381000);
  // A paid row without a UM has nothing to make its MC from in the account's currency: it keeps
  // its state, after the box that says so.
  f = pagada;
  Mensajes();
  EXPECT_FALSE(Pago_Automatico(f, dHasta, true));
  EXPECT_EQ(f.sCuenta_Banco, "");
  EXPECT_EQ(f.fMonto_MC_Pagado, 1);
  EXPECT_EQ(f.sModificado, "N");
  ASSERT_EQ(Mensajes().size(), 1);
  // With its UM, the row takes the account and its MC is made again in the account's currency on
  // its own payment date.
  f = pagada;
  f.fMonto_UM_Pagado = 100;
  Como_Leida(f);
  ASSERT_TRUE(Pago_Automatico(f, dHasta, true)) << Mensajes().join(" / ").toStdString();
  EXPECT_EQ(f.sCuenta_Banco, "CTA-CLP");
  EXPECT_EQ(f.dFecha_Pago, TFecha::Desde(2025, 3, 15));
  EXPECT_NE(f.fMonto_MC_Pagado, 1);
  EXPECT_EQ(f.sModificado, "S");
  // Paid with its own bank and account: the rule keeps them, so the row stays as it is.
  pagada.sCodigo_Banco = "BANCO2";
  pagada.sCuenta_Banco = "CTA-2";
  f = pagada;
  EXPECT_FALSE(Pago_Automatico(f, dHasta, true));
  EXPECT_EQ(f.sModificado, "N");
  EXPECT_EQ(f.sCuenta_Banco, "CTA-2");
}

// The screen's actions on a run of three coupons: the marks decide the order in which the
// automatic payment reports missing accounts, the bank and account go to the marked rows, and
// the payment of one row keeps nothing of a dialog that a close covers.
class PruebaAccionesPagos : public PruebaPagoFila {
 protected:
  void SetUp() override {
    PruebaPagoFila::SetUp();
    if (HasFatalFailure()) return;
    for (const char* folio : {"V1", "V2", "V3"}) {
      Planta_Flujo({.sTransaccion = "VCTO",
                    .sFolio = folio,
                    .fMonto_UM = 10,
                    .fMonto_MC = 380000,
                    .sTransaccion_Omd = "COMPRA",
                    .sFolio_Omd = folio == QLatin1String("V2") ? "502" : "501",
                    .iItem = 1,
                    .iCupon = folio[1] - '0',
                    .sNemotecnico = "BONO-A"});
    }
    Ejecuta(
        {"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera) VALUES ('001', 'COMPRA', 502, "
         "'CUI')",
         "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Tipo_Instrum, "
         "Moneda_Instrum) VALUES ('001', 'COMPRA', 501, 1, 'S', 'UF')",
         "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Tipo_Instrum, "
         "Moneda_Instrum) VALUES ('001', 'COMPRA', 502, 1, 'S', 'UF')"});
    pagos.Filtros.sCartera = "CUI";
    pagos.Filtros.dDesde = TFecha::Desde(2025, 3, 1);
    pagos.Filtros.dHasta = dHasta;
    pagos.dApertura = TFecha::Desde(2025, 3, 31);
    ASSERT_TRUE(pagos.Seleccion());
    ASSERT_EQ(pagos.Filas.Filas(), 3);
  }
  TPagos_Tesoreria pagos{"77"};
};

TEST_F(PruebaAccionesPagos, MarcasEnSuOrden) {
  Ejecuta("UPDATE KX_TRA_OMD SET Banco_Destino = NULL WHERE Folio_Interno = 501");
  pagos.bMovto_Caja = true;
  pagos.Filas.Marca(2, true);
  pagos.Filas.Marca(1, true);
  pagos.Marca_Todo_Pagado(dHasta);
  // Rows in the list's order: V1 (501, coupon 1), V3 (501, coupon 3), V2 (502); marked V2, V3.
  EXPECT_EQ(Mensajes(),
            (QStringList{"No se encontro Cuenta Banco para Transaccion: COMPRA Folio: 502",
                         "No se encontro Cuenta Banco para Transaccion: COMPRA Folio: 501", "Marca Finalizada"}));
  pagos.Filas.Marca(2, true);
  pagos.Filas.Marca(0, true);
  pagos.Cuenta_Banco([](TBanco_Cuenta_Pago& b) {
    b.sBanco = "BANCO2";
    b.sCuenta = "CTA-2";
    return int(mrOk);
  });
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO || '=' || COALESCE(CUENTA_BANCO, '') || MODIFICADO, ',') FROM "
                  "(SELECT * FROM KX_TES_EGRING_PAGOS ORDER BY FOLIO_INTERNO)"),
            "V1=CTA-2S,V2=CTA-2S,V3=N");
  EXPECT_TRUE(pagos.bGrabar);
  EXPECT_TRUE(pagos.Filas.Marcas().isEmpty());
}

// "Cuenta Banco" to the dollar account, for which UF has no parity, on a coupon paid into the peso
// account, marked and unmarked, under "MOVTO_CAJA": the conversion's box, and the screen as it
// was (the row, its marks, "&Grabar" off). A save then has nothing to write and never says
// "Grabación Finalizada"; so does "Marca Todo Pagado" when every row is refused.
TEST_F(PruebaAccionesPagos, CuentaBancoRechazadaDejaLaPantallaComoEstaba) {
  Ejecuta("UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 3, 15) +
          "', MONTO_UM_PAGADO = 10, MONTO_MC_PAGADO = 380000, CODIGO_BANCO = 'BANCO1', CUENTA_BANCO = 'CTA-CLP' "
          "WHERE FOLIO_INTERNO = 'V1'");
  ASSERT_TRUE(pagos.Seleccion());
  ASSERT_EQ(pagos.Filas.Fila(0).sFolio_Interno, "V1");
  pagos.bMovto_Caja = true;
  const auto a_dolares = [](TBanco_Cuenta_Pago& b) {
    b.sBanco = "BANCO1";
    b.sCuenta = "CTA-USD";
    return int(mrOk);
  };
  for (bool bMarcada : {true, false}) {
    SCOPED_TRACE(bMarcada ? "marcada" : "actual");
    pagos.Filas.Actual(0);
    if (bMarcada) pagos.Filas.Marca(0, true);
    Mensajes();
    EXPECT_FALSE(pagos.Cuenta_Banco(a_dolares));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->Ultimo().titulo.startsWith("Conversión de Unidad Monetaria"));
    Mensajes();
    EXPECT_FALSE(pagos.bGrabar);
    EXPECT_EQ(pagos.Filas.Marcas(), bMarcada ? QList<int>{0} : QList<int>{});
    EXPECT_EQ(pagos.Filas.Fila(0).sCuenta_Banco, "CTA-CLP");
    EXPECT_EQ(pagos.Filas.Fila(0).sModificado, "N");
    pagos.Filas.Desmarca_Todo();
  }
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_EQ(r.iGrabadas, 0);
  EXPECT_EQ(Mensajes(), QStringList{"No hay pagos por grabar."});

  // Every row of the run refused by the automatic payment: nothing to save either.
  Ejecuta("UPDATE KX_TRA_OMD SET Banco_Destino = NULL");
  pagos.Filas.Marca(1, true);
  pagos.Marca_Todo_Pagado(dHasta);
  EXPECT_FALSE(pagos.bGrabar);
  EXPECT_EQ(Mensajes(),
            (QStringList{"No se encontro Cuenta Banco para Transaccion: COMPRA Folio: 501", "Marca Finalizada"}));
}

// "Marca Todo Pagado" with "MOVTO_CAJA" on a run holding a paid coupon (1,234.56 CLP through
// its own account): the coupon's row keeps its unrounded amount and is not marked, so the save
// leaves the flow alone; the rows are dated with the to-date given, not the selection's.
TEST_F(PruebaAccionesPagos, MarcaTodoPagadoDejaLoPagado) {
  Ejecuta("UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 3, 15) +
          "', MONTO_UM_PAGADO = 10, MONTO_MC_PAGADO = 1234.56, CODIGO_BANCO = 'BANCO2', CUENTA_BANCO = 'CTA-2' WHERE "
          "FOLIO_INTERNO = 'V1'");
  Ejecuta("UPDATE KX_TRA_OMD SET Banco_Destino = 'BANCO1', Cta_Banco_Destino = 'CTA-CLP' WHERE Folio_Interno = 502");
  ASSERT_TRUE(pagos.Seleccion());
  ASSERT_EQ(pagos.Filas.Fila(0).sFolio_Interno, "V1");
  EXPECT_EQ(pagos.Filas.Fila(0).fMonto_MC_Pagado, 1234.56);
  EXPECT_EQ(pagos.Filas.data(pagos.Filas.index(0, 14)).toString(), "1,235");
  pagos.bMovto_Caja = true;
  pagos.Marca_Todo_Pagado(TFecha::Desde(2025, 3, 20));
  EXPECT_EQ(Mensajes(), QStringList{"Marca Finalizada"});
  EXPECT_EQ(pagos.Filas.Fila(0).sModificado, "N");
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO || '=' || COALESCE(substr(FECHA_PAGO, 1, 10), '') || '|' || "
                  "MONTO_MC_PAGADO || '|' || MODIFICADO, ',') FROM (SELECT * FROM KX_TES_EGRING_PAGOS ORDER BY "
                  "FOLIO_INTERNO)"),
            "V1=2025-03-15|1234.56|N,V2=2025-03-20|380500.0|S,V3=2025-03-20|380500.0|S");
  EXPECT_EQ(pagos.Graba().iEditadas, 2);
  EXPECT_EQ(Valor("SELECT MONTO_MC_PAGADO || '|' || CUENTA_BANCO FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V1'"),
            "1234.56|CTA-2");
}

// "Marca Todo Pagado" with "MOVTO_CAJA" on a coupon paid on the 20th with a paid UM of 0 and no
// account: its MC cannot be made in the operation's account's currency (there is no UM to make
// it from), so the coupon keeps its state, in whatever text form its date is stored, after the
// box that names it; the save has nothing to write.
TEST_F(PruebaAccionesPagos, CuentaDeUnaFilaPagadaConservaSuFecha) {
  for (const QString& sFecha : {F(2025, 3, 20), QString("2025-03-20T10:30:00"), QString("2025-03-20")}) {
    SCOPED_TRACE(sFecha.toStdString());
    Ejecuta("UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + sFecha +
            "', MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 380000, CODIGO_BANCO = NULL, CUENTA_BANCO = NULL WHERE "
            "FOLIO_INTERNO = 'V1'");
    ASSERT_TRUE(pagos.Seleccion());
    ASSERT_EQ(pagos.Filas.Fila(0).sFolio_Interno, "V1");
    pagos.bMovto_Caja = true;
    Mensajes();
    pagos.Marca_Todo_Pagado(dHasta);
    EXPECT_EQ(pagos.Filas.Fila(0).sCuenta_Banco, "");
    const QStringList m = Mensajes();
    EXPECT_TRUE(m.join(" ").contains("no tiene monto UM del que calcular su monto MC en CLP"))
        << m.join(" / ").toStdString();
    const TResultado_Grabacion r = pagos.Graba();
    EXPECT_EQ(r.iCambiadas, 0);
    EXPECT_EQ(Valor("SELECT FECHA_PAGO || '|' || MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO || '|' || "
                    "COALESCE(CODIGO_BANCO, '') || '|' || COALESCE(CUENTA_BANCO, '') FROM KX_TES_EGRING WHERE "
                    "FOLIO_INTERNO = 'V1'"),
              sFecha + "|0.0|380000.0||");
  }
}

// A dollar flow paid into the peso account BANCO2/CTA-CLP, under "MOVTO_CAJA": an account search
// that finds nothing leaves the paid MC in the account's pesos (the MC field keeps their 0
// decimals), and an MC typed with cents for that account is refused by the save in a box naming
// the row; the flow keeps its payment and nothing is stored with cents.
TEST_F(PruebaAccionesPagos, BusquedaDeCuentaSinResultadoYMontoConCentavosEnPesos) {
  Planta_Cuenta("BANCO2", "CTA-CLP", "CLP");
  Planta_Bandera("MOVTO_CAJA");
  Ejecuta({"INSERT INTO KX_SYS_MON_REDON VALUES ('USD', '" + F(2000, 1, 1) + "', 2, 'R')",
           "UPDATE KX_TES_EGRING SET MONEDA_CARTERA = 'USD', FECHA_PAGO = '" + F(2025, 3, 20) +
               "', MONTO_UM_PAGADO = 10, MONTO_MC_PAGADO = 380500, CODIGO_BANCO = 'BANCO2', CUENTA_BANCO = "
               "'CTA-CLP' WHERE FOLIO_INTERNO = 'V1'"});
  Descarga_Todas_Las_Tablas();
  pagos.bMovto_Caja = true;
  ASSERT_TRUE(pagos.Seleccion());
  ASSERT_EQ(pagos.Filas.Fila(0).sFolio_Interno, "V1");
  const QString kPago = QStringLiteral(
      "SELECT substr(FECHA_PAGO, 1, 10) || '|' || MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO || '|' || CUENTA_BANCO "
      "FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V1'");
  ASSERT_EQ(Valor(kPago), "2025-03-20|10.0|380500.0|CTA-CLP");
  QStringList monedas;
  pagos.Filas.Actual(0);
  pagos.Pago(
      [&](TEditor_Pago& e) {
        e.Abre();
        monedas << e.Moneda_MC();
        EXPECT_FALSE(e.Busca_Cuenta());  // the search is cancelled: no account chosen
        monedas << e.Moneda_MC();
        e.Sale_Monto_MC(3974.71);
        QString sCampo;
        return e.Valida_Grabar(sCampo) ? int(mrOk) : int(mrCancel);
      },
      dHasta);
  EXPECT_EQ(monedas, (QStringList{"CLP", "CLP"}));
  Mensajes();
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_EQ(r.iVencidas, 1);
  EXPECT_EQ(r.iGrabadas, 0);
  const QStringList m = Mensajes();
  ASSERT_FALSE(m.isEmpty());
  EXPECT_TRUE(
      m[0].startsWith("No se grabó el pago de VCTO V1 (Folio OMD 501 Item 1 Cupón 1, vencimiento "
                      "15/03/2025): el monto MC 3974.71 tiene más decimales que los de su moneda (CLP)"))
      << m.join(" / ").toStdString();
  EXPECT_FALSE(m.contains("Grabación Finalizada"));
  EXPECT_EQ(Valor(kPago), "2025-03-20|10.0|380500.0|CTA-CLP");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE MONTO_MC_PAGADO <> ROUND(MONTO_MC_PAGADO)"), "0");
}

// Under "MOVTO_CAJA" the account search chooses as a typed account does (a UF flow paid on 20/03,
// UF 38,050). Choosing again the account an MC was typed for keeps it. A bank typed without
// leaving its field, then a dollar account (no dollar rate that day): the choice is refused and
// the row's amounts are made for the bank and account it keeps, so it saves; so they are when the
// search is closed without a choice. A row without an account keeps its typed MC then.
TEST_F(PruebaAccionesPagos, BusquedaDeCuentaEligeComoUnaCuentaTecleada) {
  Planta_Cuenta("BANCO2", "CTA-CLP", "CLP");
  Planta_Cuenta("BANCO2", "CTA-USD", "USD");
  Planta_Bandera("MOVTO_CAJA");
  Ejecuta("INSERT INTO KX_SYS_MON_REDON VALUES ('USD', '" + F(2000, 1, 1) + "', 2, 'R')");
  Descarga_Todas_Las_Tablas();
  pagos.bMovto_Caja = true;
  ASSERT_TRUE(pagos.Seleccion());
  QString sBuscada;
  dialogos->Guion<TBusqueda>(
      [&sBuscada](TBusqueda& b) { return b.Posiciona("Nro_Cuenta", sBuscada) ? int(mrOk) : int(mrCancel); });
  struct TCaso {
    int iFila;
    TFecha dPago;
    QString sBanco, sCuenta, sMC_Tecleado;  // the row's account and the MC typed for it
    QString sBanco_Tecleado, sBuscada;      // a bank typed without leaving its field, the account chosen
    bool bElegida;
    QString sFila;  // bank/account|MC after the search
  };
  const TCaso casos[] = {
      {0, TFecha::Desde(2025, 3, 20), "BANCO2", "CTA-CLP", "9123", "", "CTA-CLP", true, "BANCO2/CTA-CLP|9123"},
      {0, TFecha::Desde(2025, 3, 20), "BANCO1", "CTA-CLP", "12", "BANCO2", "CTA-USD", false, "BANCO2/CTA-CLP|380500"},
      // The search closed without a choice, as leaving the typed bank.
      {0, TFecha::Desde(2025, 3, 20), "BANCO1", "CTA-CLP", "12", "BANCO2", "CTA-NINGUNA", false,
       "BANCO2/CTA-CLP|380500"},
      // Without an account the MC is in the UM's unit whatever the bank: the figure stays.
      {0, TFecha::Desde(2025, 3, 20), "BANCO1", "", "12", "BANCO2", "CTA-NINGUNA", false, "BANCO2/|12"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.sFila.toStdString());
    pagos.Filas.Actual(c.iFila);
    QString sFila;
    bool bElegida = false, bGraba = false;
    pagos.Pago(
        [&](TEditor_Pago& e) {
          e.Abre();
          e.Sale_Banco(c.sBanco);
          e.Sale_Cuenta(c.sCuenta);
          e.Sale_Fecha(c.dPago);
          e.Sale_Monto_UM(10);
          e.Sale_Monto_MC(c.sMC_Tecleado.toDouble());
          if (!c.sBanco_Tecleado.isEmpty()) e.Fila.sCodigo_Banco = c.sBanco_Tecleado;
          sBuscada = c.sBuscada;
          bElegida = e.Busca_Cuenta();
          sFila = e.Fila.sCodigo_Banco.trimmed() + "/" + e.Fila.sCuenta_Banco.trimmed() + "|" +
                  QString::number(e.Fila.fMonto_MC_Pagado);
          QString sCampo;
          bGraba = e.Valida_Grabar(sCampo);
          return int(mrCancel);
        },
        dHasta);
    EXPECT_EQ(bElegida, c.bElegida);
    EXPECT_EQ(sFila, c.sFila) << Mensajes().join(" / ").toStdString();
    EXPECT_TRUE(bGraba) << Mensajes().join(" / ").toStdString();
  }
}

// Under "MOVTO_CAJA" the MC field is in the currency the MC is stored in: the account's (the row
// is paid through BANCO1/CTA-CLP), the UM's unit once the account is cleared (UF, 4 decimals, not
// the flow's pesos), the account's again once it has one.
TEST_F(PruebaAccionesPagos, MontoMCEnLaMonedaEnQueSeGuarda) {
  Planta_Cuenta("BANCO2", "CTA-CLP", "CLP");
  Planta_Bandera("MOVTO_CAJA");
  Descarga_Todas_Las_Tablas();
  pagos.bMovto_Caja = true;
  ASSERT_TRUE(pagos.Seleccion());
  QStringList monedas;
  pagos.Filas.Actual(0);
  pagos.Pago(
      [&](TEditor_Pago& e) {
        e.Abre();
        monedas << e.Moneda_MC();
        e.Sale_Cuenta("");
        monedas << e.Moneda_MC();
        e.Sale_Banco("BANCO2");
        e.Sale_Cuenta("CTA-CLP");
        monedas << e.Moneda_MC();
        return int(mrCancel);
      },
      dHasta);
  EXPECT_EQ(monedas, (QStringList{"CLP", "UF", "CLP"}));
}

// Without "MOVTO_CAJA" an MC typed in "Detalle Pago" gives the UM at the day's UF rounded by the
// UF's rule: 3,804,567 pesos on 15/03/2025 (UF 38,000) store 100.1202 UF, never
// 100.12018421052632, with the MC as typed in the flow's pesos.
TEST_F(PruebaAccionesPagos, MontoMCTecleadoDaElUMRedondeadoASuMoneda) {
  Ejecuta("INSERT INTO KX_SYS_MON_REDON VALUES ('UF', '" + F(2000, 1, 1) + "', 4, 'R')");
  Descarga_Todas_Las_Tablas();
  pagos.Filas.Actual(0);
  pagos.Pago(
      [](TEditor_Pago& e) {
        e.Abre();
        e.Sale_Fecha(TFecha::Desde(2025, 3, 15));
        e.Sale_Monto_MC(3804567);
        QString sCampo;
        return e.Valida_Grabar(sCampo) ? int(mrOk) : int(mrCancel);
      },
      dHasta);
  EXPECT_EQ(pagos.Filas.Fila(0).fMonto_UM_Pagado, 100.1202);
  EXPECT_EQ(pagos.Graba().iGrabadas, 1) << Mensajes().join(" / ").toStdString();
  EXPECT_EQ(Valor("SELECT MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO || '|' || MONEDA_MC_PAGADO || '|' || "
                  "ORIGEN_PAGO FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V1'"),
            "100.1202|3804567.0|CLP|P");
}

// A post that the work table refuses shows the "Error SQL" box and then the post's own message.
TEST_F(PruebaAccionesPagos, ErrorAlGrabarLaFilaDeTrabajo) {
  Ejecuta(
      QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON KX_TES_EGRING_PAGOS BEGIN SELECT RAISE(ABORT, "
                     "'fila de trabajo bloqueada'); END"));
  pagos.Filas.Actual(0);
  pagos.Pago(
      [](TEditor_Pago& e) {
        e.Abre();
        e.Sale_Fecha(TFecha::Desde(2025, 3, 20));
        return int(mrOk);
      },
      dHasta);
  ASSERT_FALSE(dialogos->mensajes.empty());
  EXPECT_EQ(dialogos->Ultimo().titulo, "Actualización de Base de Datos");
  const QStringList m = Mensajes();
  ASSERT_EQ(m.size(), 2);
  EXPECT_TRUE(m[0].contains("fila de trabajo bloqueada"));
  EXPECT_EQ(m[1], "ERROR al grabar en Tabla KX_TES_EGRING_PAGOS (POST)");
}

TEST_F(PruebaAccionesPagos, PagoDeUnaFilaConCierreYValorizando) {
  auto paga = [](TEditor_Pago& e) {
    e.Abre();
    e.Sale_Fecha(TFecha::Desde(2025, 3, 20));
    return int(mrOk);
  };
  pagos.Filas.Actual(0);
  pagos.Pago(paga, dHasta);
  EXPECT_EQ(Valor("SELECT substr(FECHA_PAGO, 1, 10) || '|' || MONTO_MC_PAGADO || '|' || MODIFICADO FROM "
                  "KX_TES_EGRING_PAGOS WHERE FOLIO_INTERNO = 'V1'"),
            "2025-03-20|380500.0|S");
  TTotales_Moneda vcto, pagado;
  pagos.Filas.Totales(vcto, pagado);
  EXPECT_EQ(pagado.Texto("#0"), "380500 CLP");

  Ejecuta("INSERT INTO KX_CON_CIERRE (Empresa, Proceso, Fecha_Cierre, Estado) VALUES ('001', 'TESORE', '" +
          F(2025, 3, 25) + "', 'VIGENTE')");
  pagos.Filas.Actual(1);
  pagos.Pago(paga, dHasta);
  EXPECT_EQ(pagos.Filas.Fila(1).sModificado, "N");
  EXPECT_TRUE(pagos.Filas.Fila(1).dFecha_Pago.Es_Nula());
  EXPECT_EQ(Mensajes(), QStringList{"No se puede grabar este movimiento se encuentran con Cierre de Tesoreria al "
                                    "25/03/2025\nNro. Cupón 3 Folio 501\n"});

  Planta_Bandera("VALORIZANDO");
  bool bAbierto = false;
  pagos.Pago(
      [&bAbierto](TEditor_Pago&) {
        bAbierto = true;
        return int(mrOk);
      },
      dHasta);
  EXPECT_FALSE(bAbierto);
  EXPECT_EQ(Mensajes().size(), 1);
}

}  // namespace

namespace {

// Sorting asks before dropping the marks and re-selects in the new order; the sort field is
// written in its fixed spelling.
TEST_F(PruebaAccionesPagos, OrdenPreguntaPorLasMarcas) {
  EXPECT_EQ(TFilas_Pagos::Campo_Orden("FOLIO_INTERNO_OMD"), "Folio_Interno_omd");
  EXPECT_EQ(TFilas_Pagos::Orden_Para("Folio_Interno_omd"), "Folio_Interno_omd;ITEM_OMD;NRO_CUPON;FOLIO_INTERNO");
  EXPECT_EQ(TFilas_Pagos::Orden_Para("NRO_CUPON"), "NRO_CUPON;FOLIO_INTERNO_OMD;ITEM_OMD;FOLIO_INTERNO");
  pagos.Filas.Marca(0, true);
  pagos.Filas.Marca(1, true);
  dialogos->respuestas = {mrCancel};
  pagos.Ordena("NRO_CUPON");
  EXPECT_EQ(Mensajes(), QStringList{"¡Existen 2 seleccionados!\nSi realiza ordenamiento se perderan los registros "
                                    "marcados"});
  EXPECT_EQ(pagos.Filas.Fila(1).sFolio_Interno, "V3");
  EXPECT_EQ(pagos.Filas.Marcas().size(), 2);
  dialogos->respuestas = {mrOk};
  pagos.Ordena("NRO_CUPON");
  EXPECT_EQ(pagos.Filas.Fila(1).sFolio_Interno, "V2");
  EXPECT_TRUE(pagos.Filas.Marcas().isEmpty());
}

// "Marca Todo Impago" with "NOBORRATODO" touches only rows paid on their due date; a second
// selection answered No keeps the list and its edits; a row removed with Ctrl+Delete leaves the
// work table and is never saved.
TEST_F(PruebaAccionesPagos, ImpagoSeleccionSinGrabarYEliminada) {
  Planta_Bandera("NOBORRATODO");
  Descarga_Todas_Las_Tablas();  // the switches are read from the in-memory implications
  for (int i : {0, 1}) {
    TFila_Pago f = pagos.Filas.Fila(i);
    f.dFecha_Pago = i == 0 ? f.dFecha_Mov : f.dFecha_Mov.Suma_Dias(2);
    f.fMonto_UM_Pagado = 10;
    f.fMonto_MC_Pagado = 380000;
    pagos.Filas.Asigna(i, f);
  }
  dialogos->respuestas = {mrYes};
  pagos.Marca_Todo_Impago();
  EXPECT_TRUE(pagos.Filas.Fila(0).dFecha_Pago.Es_Nula());
  EXPECT_EQ(pagos.Filas.Fila(0).sModificado, "S");
  EXPECT_EQ(pagos.Filas.Fila(1).fMonto_MC_Pagado, 380000);
  EXPECT_EQ(pagos.Filas.Fila(1).sModificado, "N");
  EXPECT_EQ(Mensajes().last(), "Marca Finalizada");

  dialogos->respuestas = {mrNo};
  EXPECT_FALSE(pagos.Seleccion());
  EXPECT_EQ(Mensajes(), QStringList{" Desea Seleccionar Sin Grabar?"});
  EXPECT_TRUE(pagos.bGrabar);
  EXPECT_EQ(pagos.Filas.Fila(0).sModificado, "S");

  pagos.Filas.Elimina(0);
  ASSERT_TRUE(pagos.Filas.Aplica());
  EXPECT_EQ(Folios_Trabajo("77"), (QStringList{"V2", "V3"}));
  EXPECT_EQ(pagos.Graba().iEditadas, 0);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE FECHA_PAGO IS NOT NULL"), "0");
}

}  // namespace
