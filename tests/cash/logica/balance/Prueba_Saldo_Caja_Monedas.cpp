// The cash balance books every flow's amount in its account's currency, converted from the
// currency the amount is stored in: a paid MC from MONEDA_MC_PAGADO (or, where a row has none,
// the currency of the rule that wrote it) on its payment date, a pending one from the flow's MC
// currency on the day.
#include <gtest/gtest.h>

#include "Saldo_Caja_Prueba.h"

namespace {

class SaldoCajaMonedas : public TPruebaSaldoCaja {
 protected:
  void SetUp() override {
    TPruebaSaldoCaja::SetUp();
    if (HasFatalFailure()) return;
    // The dollar of the 3rd differs from the 2nd's, so that the day a conversion takes shows.
    Ejecuta("UPDATE KX_SYS_VAL_CAMBIO SET Valor_Moneda = 950 WHERE Fecha_Paridad = '" + F(2025, 3, 3) + "'");
  }
  // A "VCTO" flow of the operation COMPRA/folio, item 1, coupon cupon; paid on pago (empty: unpaid)
  // with moneda_pagado and origen as MONEDA_MC_PAGADO and ORIGEN_PAGO (empty: NULL); bank and account
  // empty: NULL.
  static QString Flujo_Pago(const QString& folio, int cupon, const QString& vcto, const QString& pago,
                            const QString& moneda_cartera, double um, double mc, const QString& moneda_pagado,
                            const QString& origen, const QString& banco, const QString& cuenta) {
    const auto texto = [](const QString& v) { return v.isEmpty() ? QStringLiteral("NULL") : "'" + v + "'"; };
    const bool pagado = !pago.isEmpty();
    return "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, TRANSACCION_OMD, "
           "Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, "
           "TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, CODIGO_BANCO, "
           "CUENTA_BANCO, MONEDA_MC_PAGADO, ORIGEN_PAGO) VALUES ('001', 'VCTO', " +
           folio + ", 1, " + QString::number(cupon) + ", 'COMPRA', '" + vcto + "', " + texto(pago) + ", " +
           QString::number(um, 'f', 2) + ", " + QString::number(pagado ? um : 0, 'f', 2) + ", 'F" + folio + "-" +
           QString::number(cupon) + "', 'I', 'CUI', '" + moneda_cartera + "', " + QString::number(mc, 'f', 2) + ", " +
           QString::number(pagado ? mc : 0, 'f', 2) + ", " + texto(banco) + ", " + texto(cuenta) + ", " +
           texto(moneda_pagado) + ", " + texto(origen) + ")";
  }
  // A stored balance of the 3rd: currency|balance|settled receivable of the account (bank compared
  // as the engine does), or nothing.
  QString Saldo(const QString& banco, int dia = 3) {
    return Valor(
        "SELECT group_concat(x, ' ; ') FROM (SELECT MONEDA || '|' || printf('%.2f', SALDO) || '|' || "
        "printf('%.2f', COALESCE(CUENTAS_POR_COBRAR_LIQ, 0)) || '|' || printf('%.2f', "
        "COALESCE(CUENTAS_POR_COBRAR, 0)) AS x FROM KX_RES_SALDO_CAJA WHERE BANCO = '" +
        banco + "' AND FECHA_SALDO = '" + F(2025, 3, dia) + "')");
  }
  QStringList Errores() const {
    QStringList e;
    for (const TError_Saldo_Caja& x : proceso.Errores()) e << x.Error;
    return e;
  }
};

// Into the peso account with an opening (first selection): a payment of 10 on the 2nd enters as
// pesos made from the currency it is stored in, at the dollar of the 2nd (900, not the 950 of the
// day computed); a row stored without its currency takes the one its writer's rule required.
TEST_F(SaldoCajaMonedas, UnPagoEntraEnLaMonedaDeSuCuentaDesdeLaQueGuarda) {
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  EXPECT_EQ(Saldo("BCO1"), "CLP|10600.00|0.00|300.00");
  const QString d2 = F(2025, 3, 2), d3 = F(2025, 3, 3);
  const QString liquidacion =
      "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
      "FOLIO_INTERNO_EGRING) VALUES ('001', 'LIQTES', '1', 'VCTO', 'F901-1')";
  const struct {
    const char* caso;
    QString moneda_cartera, moneda_pagado, origen;
    QStringList antes;  // undone by the case's own statements after it
    QString saldo;
    QString error;
  } casos[] = {
      {"pagado en dólares, flujo en dólares", "USD", "USD", "P", {}, "CLP|19600.00|0.00|300.00", ""},
      {"pagado en dólares, flujo en pesos", "CLP", "USD", "L", {}, "CLP|19600.00|0.00|300.00", ""},
      {"pagado en pesos, flujo en dólares", "USD", "CLP", "P", {}, "CLP|10610.00|0.00|300.00", ""},
      {"sin moneda: la del flujo", "USD", "", "", {}, "CLP|19600.00|0.00|300.00", ""},
      {"sin moneda ni la del flujo: la de su cartera",
       "",
       "",
       "",
       {"UPDATE KX_FIN_CARTERAS SET Moneda_Cartera = 'USD'"},
       "CLP|19600.00|0.00|300.00",
       ""},
      {"sin moneda, la cuenta manda (MOVTO_CAJA): la de la cuenta",
       "USD",
       "",
       "A",
       {"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'MOVTO_CAJA')"},
       "CLP|10610.00|0.00|300.00",
       ""},
      {"sin moneda, una liquidación lo paga: la de la cuenta",
       "USD",
       "",
       "",
       {liquidacion},
       "CLP|10610.00|0.00|300.00",
       ""},
      {"moneda desconocida",
       "USD",
       "",
       "?",
       {},
       "CLP|10600.00|0.00|300.00",
       "No se encontro moneda del monto pagado para Transaccion: COMPRA Folio: 901"},
      {"sin paridad el día del pago",
       "CLP",
       "USD",
       "P",
       {"DELETE FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = '" + d2 + "'"},
       "CLP|10600.00|0.00|300.00",
       "No se registra paridad BC de USD a CLP\ncon fecha: 02/03/2025"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Ejecuta(c.antes);
    Ejecuta(Flujo_Pago("901", 1, d2, d2, c.moneda_cartera, 1, 10, c.moneda_pagado, c.origen, "BCO1", "CTA1"));
    ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
    EXPECT_EQ(Saldo("BCO1"), c.saldo);
    if (c.error.isEmpty())
      EXPECT_TRUE(Errores().filter("BCO1").isEmpty() && Errores().filter("901").isEmpty() &&
                  Errores().filter("paridad").isEmpty())
          << Errores().join(" / ").toStdString();
    else
      EXPECT_TRUE(Errores().contains(c.error)) << Errores().join(" / ").toStdString();
    Ejecuta({"DELETE FROM KX_TES_EGRING WHERE FOLIO_INTERNO_OMD = 901", "DELETE FROM KX_TES_EGRING_LIQUIDACION",
             "DELETE FROM KX_SYS_TRAN_IMPLIC WHERE Implicancia = 'MOVTO_CAJA'",
             "UPDATE KX_FIN_CARTERAS SET Moneda_Cartera = NULL",
             "INSERT OR IGNORE INTO KX_SYS_VAL_CAMBIO VALUES ('" + d2 + "', 'USD', 'BC', 'CLP', 900, NULL)"});
  }
  // A pending dollar flow of the account is a receivable in pesos at the dollar of the day.
  Ejecuta(Flujo_Pago("902", 1, d3, "", "USD", 1, 10, "", "", "BCO1", "CTA1"));
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  EXPECT_EQ(Saldo("BCO1"), "CLP|10600.00|0.00|9800.00");
}

// Without an account (second selection), the flow takes its operation's account and enters in
// that account's currency: two instalments of 100 UF paid in pesos (one by a remittance, one
// stored paid on its due date by the maturity calculation) into a dollar account enter as dollars
// at the payment day's parity; without a parity that day they are reported and left out. A
// payment stored in dollars enters a peso account as pesos.
TEST_F(SaldoCajaMonedas, UnPagoSinCuentaEntraEnLaMonedaDeLaCuentaDeSuOperacion) {
  const QString d1 = F(2025, 3, 1), d2 = F(2025, 3, 2), d3 = F(2025, 3, 3);
  Ejecuta(
      {"INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
       "Moneda) VALUES ('001', 'BCO', 'BCOU', 'CTA-USD', '" +
           F(2000, 1, 1) + "', 'USD')",
       "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion, "
       "Banco_Destino, Cta_Banco_Destino) VALUES ('001', 'COMPRA', 951, 'CUI', '" +
           F(2025, 1, 10) + "', 'UF', 'BCOU', 'CTA-USD'), ('001', 'COMPRA', 952, 'CUI', '" + F(2025, 1, 10) +
           "', 'USD', 'BCO1', 'CTA1')",
       "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + d2 + "', 'CLP', 'BC', 'USD', " +
           QString::number(1 / 953.8, 'g', 17) + ", NULL), ('" + d3 + "', 'CLP', 'BC', 'USD', " +
           QString::number(1 / 900.0, 'g', 17) + ", NULL)",
       Flujo_Pago("951", 1, d1, d2, "CLP", 100, 3810005, "CLP", "R", "", ""),
       Flujo_Pago("951", 2, d2, d2, "CLP", 100, 3810005, "CLP", "V", "", ""),
       Flujo_Pago("952", 1, d2, d2, "USD", 10, 10, "USD", "R", "", "")});
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  EXPECT_EQ(Saldo("BCOU"), "USD|7989.11|0.00|0.00");
  EXPECT_EQ(Saldo("BCOU", 2), "USD|7989.11|7989.11|0.00");
  EXPECT_EQ(Saldo("BCO1"), "CLP|19600.00|0.00|300.00");
  EXPECT_TRUE(Errores().filter("paridad").isEmpty()) << Errores().join(" / ").toStdString();

  // No parity of the 2nd either way (the conversion would take the inverse of the dollar's).
  Ejecuta("DELETE FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = '" + d2 + "'");
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  EXPECT_EQ(Saldo("BCOU"), "");
  EXPECT_TRUE(Errores().contains("No se registra paridad BC de CLP a USD\ncon fecha: 02/03/2025"))
      << Errores().join(" / ").toStdString();
  EXPECT_EQ(Saldo("BCO1"), "CLP|10600.00|0.00|300.00");
  EXPECT_TRUE(Errores().contains("No se registra paridad BC de USD a CLP\ncon fecha: 02/03/2025"))
      << Errores().join(" / ").toStdString();
}

}  // namespace
