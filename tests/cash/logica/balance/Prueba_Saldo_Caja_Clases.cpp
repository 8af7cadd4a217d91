// Each kind of cash flow of an opened account, pending or settled, lands in its own column of the
// run's detail with its own sign: one flow per kind, told apart by its amount.
#include <gtest/gtest.h>

#include "Saldo_Caja_Prueba.h"

namespace {

struct TCaso_Flujo {
  const char* transaccion;
  const char* transaccion_omd;  // nullptr: none
  const char* tipo;
  enum { Pendiente, Liquidado, Compromiso_Sin_Pago } estado;
  // The detail lines of the flow: receivable | payable | receivable settled | payable settled,
  // each as a multiple of the flow's amount; empty when the flow gives none.
  std::vector<const char*> lineas;
};

class SaldoCajaClases : public TPruebaSaldoCaja {
 protected:
  QString Inserta(int i, const TCaso_Flujo& c) {
    const int monto = 1000 + i;
    const QString vcto = c.estado == TCaso_Flujo::Liquidado ? F(2025, 3, 2) : F(2025, 3, 3);
    const QString pago = c.estado == TCaso_Flujo::Pendiente ? QString("NULL") : "'" + F(2025, 3, 3) + "'";
    const QString pagado_mc = QString::number(c.estado == TCaso_Flujo::Liquidado ? monto : 0);
    return "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, TRANSACCION_OMD, "
           "Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
           "MONEDA_CARTERA, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, NEMOTECNICO, CODIGO_BANCO, CUENTA_BANCO) VALUES "
           "('001', '" +
           QString(c.transaccion) + "', " + QString::number(700 + i) + ", 1, 1, " +
           (c.transaccion_omd ? "'" + QString(c.transaccion_omd) + "'" : QString("NULL")) + ", '" + vcto + "', " +
           pago + ", 1, 1, 'K" + QString::number(i) + "', '" + c.tipo + "', 'CUI', 'CLP', " + QString::number(monto) +
           ", " + pagado_mc + ", 'NEMO" + QString::number(i) + "', 'BCO1', 'CTA1')";
  }
  // The flow's detail lines, as multiples of its amount.
  QStringList Lineas(int i) {
    const int m = 1000 + i;
    const QString cols[] = {"CUENTAS_POR_COBRAR", "CUENTAS_POR_PAGAR", "CUENTAS_POR_COBRAR_LIQ",
                            "CUENTAS_POR_PAGAR_LIQ"};
    QStringList sel, donde;
    for (const QString& c : cols) {
      sel << "CAST(" + c + " / " + QString::number(m) + " AS INTEGER)";
      donde << "ABS(" + c + ") = " + QString::number(m);
    }
    const QString v = Valor("SELECT group_concat(x, ' ; ') FROM (SELECT " + sel.join(" || '|' || ") +
                            " AS x FROM KX_RES_SALDO_CAJA_DET WHERE " + donde.join(" OR ") + " ORDER BY x)");
    return v.isEmpty() ? QStringList{} : v.split(" ; ");
  }
};

TEST_F(SaldoCajaClases, CadaClaseEnSuColumnaYConSuSigno) {
  using C = TCaso_Flujo;
  const std::vector<TCaso_Flujo> casos = {
      {"VCTO", "COMPRA", "I", C::Pendiente, {"1|0|0|0"}},
      {"VCTO", "COMPRA", "E", C::Pendiente, {"0|1|0|0"}},
      {"VTA", nullptr, "I", C::Pendiente, {"1|0|0|0"}},
      {"VTA", nullptr, "E", C::Pendiente, {"-1|0|0|0"}},
      {"DIVIDENDO", nullptr, "I", C::Pendiente, {"1|0|0|0"}},
      {"MOVNAV", nullptr, "E", C::Pendiente, {"1|0|0|0"}},
      // A purchase's inflow (what a currency purchase receives) counts against the payable.
      {"CPA", nullptr, "E", C::Pendiente, {"0|1|0|0"}},
      {"CPA", nullptr, "I", C::Pendiente, {"0|-1|0|0"}},
      {"SPT", nullptr, "I", C::Pendiente, {"1|0|0|0"}},
      {"SPT", nullptr, "E", C::Pendiente, {"0|1|0|0"}},
      {"COMP", nullptr, "I", C::Pendiente, {"1|0|0|0"}},
      {"COMP", nullptr, "E", C::Pendiente, {"0|1|0|0"}},
      // Written with its payment date and nothing paid: still pending.
      {"COMP", nullptr, "I", C::Compromiso_Sin_Pago, {"1|0|0|0"}},
      {"COMP", nullptr, "E", C::Compromiso_Sin_Pago, {"0|1|0|0"}},
      // Settled on the last day and due before it: once, as settled.
      {"VCTO", "COMPRA", "I", C::Liquidado, {"0|0|1|0"}},
      {"VCTO", "COMPRA", "E", C::Liquidado, {"0|0|0|1"}},
      {"VCTO", "FWD", "I", C::Liquidado, {"0|0|1|0"}},
      {"VCTO", "FWD", "E", C::Liquidado, {"0|0|0|1"}},
      // No originating transaction: it implies no "FORWARD".
      {"VCTO", nullptr, "I", C::Liquidado, {"0|0|1|0"}},
      {"VTA", nullptr, "I", C::Liquidado, {"0|0|1|0"}},
      {"VTA", nullptr, "E", C::Liquidado, {"0|0|-1|0"}},
      {"DIVIDENDO", nullptr, "E", C::Liquidado, {"0|0|1|0"}},
      {"CPA", nullptr, "I", C::Liquidado, {"0|0|0|-1"}},
      {"SPT", nullptr, "I", C::Liquidado, {"0|0|1|0"}},
      {"SPT", nullptr, "E", C::Liquidado, {"0|0|0|1"}},
      {"COMP", nullptr, "I", C::Liquidado, {"0|0|1|0"}},
      {"COMP", nullptr, "E", C::Liquidado, {"0|0|0|1"}},
      // A sale that is also a spot: the same line of both kinds once, different lines each.
      {"VSP", nullptr, "I", C::Pendiente, {"1|0|0|0"}},
      {"VSP", nullptr, "E", C::Liquidado, {"0|0|-1|0", "0|0|0|1"}},
      // Of no kind.
      {"OTRO", nullptr, "I", C::Pendiente, {}},
      {"OTRO", nullptr, "E", C::Liquidado, {}},
  };
  QStringList sql = {
      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VTA', 'VENTA'), ('CPA', 'COMPRA'), ('SPT', 'SPOT'), "
      "('VSP', 'VENTA'), ('VSP', 'SPOT'), ('FWD', 'FORWARD')"};
  for (size_t i = 0; i < casos.size(); ++i) sql << Inserta(static_cast<int>(i), casos[i]);
  Ejecuta(sql);
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado) << dialogos->Textos().join(" / ").toStdString();
  for (size_t i = 0; i < casos.size(); ++i) {
    QStringList esperadas;
    for (const char* l : casos[i].lineas) esperadas << l;
    EXPECT_EQ(Lineas(static_cast<int>(i)), esperadas)
        << "caso " << i << ": " << casos[i].transaccion << " " << casos[i].tipo << " " << casos[i].estado;
  }
  // Maturities are labelled as such, with the originating operation's folio.
  EXPECT_EQ(Valor("SELECT MOVIMIENTO_DET FROM KX_RES_SALDO_CAJA_DET WHERE CUENTAS_POR_COBRAR_LIQ = 1014"),
            "VENCIMIENTO (COMPRA, CUI, 714-1)");
  EXPECT_EQ(Valor("SELECT MOVIMIENTO FROM KX_RES_SALDO_CAJA_DET WHERE CUENTAS_POR_COBRAR = 1004"),
            " (DIVIDENDO, Nemotecnico: NEMO4 CUI)");
}

// A transaction of two kinds: where both kinds give the same line it is written once; where
// they give different columns or signs, each is written.
TEST_F(SaldoCajaClases, DosClasesUnaLineaPorFilaDistinta) {
  using C = TCaso_Flujo;
  const std::vector<TCaso_Flujo> casos = {
      {"VC", nullptr, "I", C::Pendiente, {"0|-1|0|0", "1|0|0|0"}},
      {"VC", nullptr, "E", C::Pendiente, {"-1|0|0|0", "0|1|0|0"}},
      {"VC", nullptr, "I", C::Liquidado, {"0|0|0|-1", "0|0|1|0"}},
      {"VC", nullptr, "E", C::Liquidado, {"0|0|-1|0", "0|0|0|1"}},
      {"VS", nullptr, "I", C::Pendiente, {"1|0|0|0"}},
      {"VS", nullptr, "E", C::Pendiente, {"-1|0|0|0", "0|1|0|0"}},
      {"VS", nullptr, "I", C::Liquidado, {"0|0|1|0"}},
      {"VS", nullptr, "E", C::Liquidado, {"0|0|-1|0", "0|0|0|1"}},
      {"CS", nullptr, "I", C::Pendiente, {"0|-1|0|0", "1|0|0|0"}},
      {"CS", nullptr, "E", C::Pendiente, {"0|1|0|0"}},
      {"CS", nullptr, "I", C::Liquidado, {"0|0|0|-1", "0|0|1|0"}},
      {"CS", nullptr, "E", C::Liquidado, {"0|0|0|1"}},
  };
  QStringList sql = {
      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VC', 'VENTA'), ('VC', 'COMPRA'), ('VS', 'VENTA'), ('VS', 'SPOT'), "
      "('CS', 'COMPRA'), ('CS', 'SPOT')"};
  for (size_t i = 0; i < casos.size(); ++i) sql << Inserta(static_cast<int>(i), casos[i]);
  Ejecuta(sql);
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado) << dialogos->Textos().join(" / ").toStdString();
  for (size_t i = 0; i < casos.size(); ++i) {
    QStringList esperadas;
    for (const char* l : casos[i].lineas) esperadas << l;
    EXPECT_EQ(Lineas(static_cast<int>(i)), esperadas)
        << "caso " << i << ": " << casos[i].transaccion << " " << casos[i].tipo << " " << casos[i].estado;
  }
  // The day's settled columns and balance count each distinct line once.
  const double cobrado = 1002 - 1003 + 1006 - 1007 + 1010;
  const double pagado = -1002 + 1003 + 1007 - 1010 + 1011;
  EXPECT_EQ(Valor("SELECT CUENTAS_POR_COBRAR_LIQ || '|' || CUENTAS_POR_PAGAR_LIQ FROM KX_RES_SALDO_CAJA WHERE "
                  "BANCO = 'BCO1' AND FECHA_SALDO = '" +
                  F(2025, 3, 3) + "'"),
            QString::number(cobrado, 'f', 1) + "|" + QString::number(pagado, 'f', 1));
  // Account 1 on day 3 without them: 1000 + 200 - 100 + 9000 (USD 10 at 900).
  EXPECT_EQ(Valor("SELECT SALDO FROM KX_RES_SALDO_CAJA WHERE BANCO = 'BCO1' AND FECHA_SALDO = '" + F(2025, 3, 3) + "'")
                .toDouble(),
            1000 + 200 - 100 + 9000 + cobrado - pagado);
}

// Flows with no bank: the account comes from the originating operation; spot and commitment flows
// are not looked for; a pending purchase without one stays under "NOEXISTE". A settled flow with
// neither, whatever the sign of its amount (a purchase's inflow, a sale's outflow), is an error
// and enters no balance.
TEST_F(SaldoCajaClases, SinBancoLaCuentaDeLaOperacion) {
  const auto flujo = [](const QString& tran, const QString& tran_omd, const QString& folio_omd, const QString& folio,
                        const char* tipo, bool liquidado, int monto) {
    return "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, TRANSACCION_OMD, "
           "Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
           "MONEDA_CARTERA, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, NEMOTECNICO) VALUES ('001', '" +
           tran + "', " + folio_omd + ", 1, 1, " + tran_omd + ", '" + F(2025, 3, 2) + "', " +
           (liquidado ? "'" + F(2025, 3, 3) + "'" : QString("NULL")) + ", 1, 1, '" + folio + "', '" + tipo +
           "', 'CUI', 'CLP', " + QString::number(monto) + ", " + QString::number(liquidado ? monto : 0) + ", 'NEMO')";
  };
  const auto operacion = [](const QString& tran, int folio, const QString& columnas) {
    return "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion, " +
           columnas + ") VALUES ('001', '" + tran + "', " + QString::number(folio) + ", 'CUI', '" + F(2025, 1, 10) +
           "', 'CLP', 'BCO1', 'CTA1')";
  };
  const QString destino = "Banco_Destino, Cta_Banco_Destino", origen = "Banco_Origen, Cta_Banco_Origen";
  Ejecuta({"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VTA', 'VENTA'), ('CPA', 'COMPRA'), ('SPT', 'SPOT')",
           flujo("VCTO", "'COMPRA'", "901", "X1", "I", false, 2001), operacion("COMPRA", 901, destino),
           flujo("VCTO", "'COMPRA'", "902", "X2", "I", true, 2002), operacion("COMPRA", 902, destino),
           flujo("VTA", "NULL", "NULL", "903", "I", true, 2003), operacion("VTA", 903, origen),
           flujo("CPA", "NULL", "NULL", "904", "E", false, 2004),
           flujo("DIVIDENDO", "NULL", "NULL", "905", "I", true, 2005),
           flujo("SPT", "NULL", "NULL", "906", "I", false, 2006), operacion("SPT", 906, destino),
           flujo("COMP", "NULL", "NULL", "907", "E", true, 2007), operacion("COMP", 907, destino),
           flujo("CPA", "NULL", "NULL", "908", "I", true, 2008), flujo("VTA", "NULL", "NULL", "909", "E", true, 2009)});
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado) << dialogos->Textos().join(" / ").toStdString();
  const auto linea = [&](int monto) {
    const QString m = QString::number(monto);
    return Valor(
        "SELECT group_concat(x, ' ; ') FROM (SELECT TRIM(BANCO) || '/' || TRIM(CTA_CTE) || ': ' || "
        "CUENTAS_POR_COBRAR || '|' || CUENTAS_POR_PAGAR || '|' || CUENTAS_POR_COBRAR_LIQ || '|' || "
        "CUENTAS_POR_PAGAR_LIQ AS x FROM KX_RES_SALDO_CAJA_DET WHERE " +
        m + " IN (CUENTAS_POR_COBRAR, CUENTAS_POR_PAGAR, CUENTAS_POR_COBRAR_LIQ, CUENTAS_POR_PAGAR_LIQ))");
  };
  EXPECT_EQ(linea(2001), "BCO1/CTA1: 2001.0|0.0|0.0|0.0");
  EXPECT_EQ(linea(2002), "BCO1/CTA1: 0.0|0.0|2002.0|0.0");
  EXPECT_EQ(linea(2003), "BCO1/CTA1: 0.0|0.0|2003.0|0.0");
  EXPECT_EQ(linea(2004), "NOEXISTE/NOEXISTE  NOEXISTE  NOEXISTE: 0.0|2004.0|0.0|0.0");
  EXPECT_EQ(linea(2005), "");
  EXPECT_EQ(linea(2006), "");
  EXPECT_EQ(linea(2007), "");
  EXPECT_EQ(linea(2008), "");
  EXPECT_EQ(linea(2009), "");
  QStringList errores;
  for (const TError_Saldo_Caja& e : proceso.Errores())
    if (e.Error.startsWith("No se encontro Cuenta Banco")) errores << e.Error;
  errores.sort();
  EXPECT_EQ(errores, (QStringList{"No se encontro Cuenta Banco para Transaccion: CPA Folio: 908",
                                  "No se encontro Cuenta Banco para Transaccion: DIVIDENDO Nemotecnico: NEMO Fecha: " +
                                      TFecha::Desde(2025, 3, 3).Texto(),
                                  "No se encontro Cuenta Banco para Transaccion: VTA Folio: 909"}))
      << errores.join(" / ").toStdString();
  // Pending on day 2, the dividend and the sale's outflow enter under an empty bank, 2005 - 2009;
  // settled on day 3, they enter no balance.
  const QString sin_banco =
      "SELECT group_concat(SALDO || '|' || CUENTAS_POR_COBRAR, ' ; ') FROM KX_RES_SALDO_CAJA WHERE "
      "LENGTH(TRIM(COALESCE(BANCO, ''))) = 0 AND FECHA_SALDO = '";
  EXPECT_EQ(Valor(sin_banco + F(2025, 3, 2) + "'"), "0.0|-4.0");
  EXPECT_EQ(Valor(sin_banco + F(2025, 3, 3) + "'"), "");
  // Account 1 on day 3: 1000 - 100 + 9000 (USD 10 at 900) + 200, and the two settled flows that
  // found it through their operation, 2002 + 2003.
  EXPECT_EQ(Valor("SELECT SALDO FROM KX_RES_SALDO_CAJA WHERE BANCO = 'BCO1' AND FECHA_SALDO = '" + F(2025, 3, 3) + "'")
                .toDouble(),
            14105);
}

}  // namespace
