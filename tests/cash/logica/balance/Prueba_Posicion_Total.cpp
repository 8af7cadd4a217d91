// The total position of the cash-balance screen: cash of the day, classified deposits and
// certificates through the purchase flow's account in force, the report rows; the payment
// summary's picture and the classification codes.
#include <gtest/gtest.h>

#include "Parametros_Proceso.h"
#include "Posicion_Total.h"
#include "Saldo_Caja_Prueba.h"

namespace {

class PosicionTotal : public TPruebaSaldoCaja {
 protected:
  void SetUp() override {
    TPruebaSaldoCaja::SetUp();
    if (HasFatalFailure()) return;
    const QString dia = F(2025, 3, 3);
    Ejecuta({
        // Cash of the day: two peso accounts of CUI, one in dollars; another company and another
        // day stay out.
        Saldo("001", "CUI", dia, "CLP", "BCO1", "CTA1", 1000, 10, 4),
        Saldo("001", "CUI", dia, "CLP", "BCO3", "CTA3", 500, 1, 2),
        Saldo("001", "CUI", dia, "USD", "BCO2", "USD1", 50, 0, 0),
        Saldo("002", "CUI", dia, "CLP", "BCO1", "CTA1", 9999, 0, 0),
        Saldo("001", "CUI", F(2025, 3, 2), "CLP", "BCO1", "CTA1", 7777, 0, 0),
        "INSERT INTO KX_SYS_CLASIFICA VALUES ('DEP', 'Depositos a plazo'), ('CERT', 'Certificados'), "
        "('OTRA', 'Sin instrumentos')",
        "INSERT INTO KX_SYS_CLASIF_OBJ (OBJETO, CODIGO_CLASIF, ELEMENTO) VALUES ('INSTRUM', 'DEP', 'DPF'), "
        "('INSTRUM', 'CERT', 'CDP'), ('INSTRUM', 'DEP', 'DPR'), ('EMISOR', 'OTRA', 'DPF')",
        // An account that ended before the day, and one whose version in force starts after it.
        "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
        "Fecha_Hasta, Moneda) VALUES ('001', 'BCO', 'BCO4', 'CTA4', '" +
            F(2000, 1, 1) + "', '" + F(2025, 3, 2) + "', 'CLP'), ('001', 'BCO', 'BCO5', 'CTA5', '" + F(2025, 3, 4) +
            "', NULL, 'CLP')",
    });
    // Deposits of 2000 and 150 into account 1, a certificate of 300 into the dollar account.
    Inversion(601, "DPF", 2000, "BCO1", "CTA1");
    Inversion(602, "DPR", 150, "BCO1", "CTA1");
    Inversion(603, "CDP", 300, "BCO2", "USD1");
    // Deposits whose flow has no account in force on the day.
    Inversion(604, "DPF", 40000, "BCO4", "CTA4");
    Inversion(605, "DPF", 50000, "BCO5", "CTA5");
    Inversion(606, "DPF", 60000, "BCO9", "CTA9");
    // A deposit of another day.
    Inversion(607, "DPF", 70000, "BCO1", "CTA1", F(2025, 3, 2));
  }
  static QString Saldo(const QString& empresa, const QString& cartera, const QString& fecha, const QString& moneda,
                       const QString& banco, const QString& cuenta, double saldo, double cxc, double cxp) {
    return "INSERT INTO KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, MONEDA, BANCO, CTA_CTE, SALDO, "
           "CUENTAS_POR_COBRAR, CUENTAS_POR_PAGAR) VALUES ('" +
           empresa + "', '" + cartera + "', '" + fecha + "', '" + moneda + "', '" + banco + "', '" + cuenta + "', " +
           QString::number(saldo) + ", " + QString::number(cxc) + ", " + QString::number(cxp) + ")";
  }
  void Inversion(int folio, const QString& instrumento, double invertido, const QString& banco, const QString& cuenta,
                 const QString& fecha = F(2025, 3, 3)) {
    const QString f = QString::number(folio);
    Ejecuta({
        "INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, "
        "fecha_cierre) VALUES ('001', 'CUI', 'COMPRA', " +
            f + ", 1, '" + instrumento + "', '" + fecha + "')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Valor_Invertido_UM) "
        "VALUES ('001', 'COMPRA', " +
            f + ", 1, 'CUI', " + QString::number(invertido) + ")",
        "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, "
        "MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, "
        "CODIGO_BANCO, CUENTA_BANCO) VALUES ('001', 'COMPRA', '" +
            F(2025, 2, 1) + "', '" + F(2025, 2, 1) + "', 1, 1, '" + f + "', 'E', 'CUI', 1, 1, '" + banco + "', '" +
            cuenta + "')",
    });
  }
  // The report rows as "CARTERA MONEDA: SALDO DEPOSITO CERTIFICADO CxC CxP".
  static QStringList Filas(TPosicion_Total& t) {
    QStringList l;
    TQuery& q = t.Qry_Reporte;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList montos;
      for (const char* c : {"SALDO", "DEPOSITO", "CERTIFICADO_DEPOSITO", "CUENTAS_POR_COBRAR", "CUENTAS_POR_PAGAR"})
        montos << QString::number(q.FieldByName(QLatin1String(c)).AsFloat());
      l << q.FieldByName("CARTERA").AsString().trimmed() + " " + q.FieldByName("MONEDA").AsString().trimmed() + ": " +
               montos.join(' ');
    }
    return l;
  }
};

TEST_F(PosicionTotal, CajaDepositosYCertificadosDelDia) {
  TPosicion_Total t;
  t.sTipo_Clasificacion1 = "DEP";
  t.sTipo_Clasificacion2 = "CERT";
  t.Calcula(p.dFecha_Hasta);
  // Two peso accounts in one row; deposits only through accounts in force; the certificate in
  // the dollar account's currency and its own column.
  EXPECT_EQ(Filas(t), (QStringList{"CUI CLP: 1500 2150 0 11 6", "CUI USD: 50 0 300 0 0"}));
  EXPECT_EQ(t.Fecha_Reporte(), TFecha::Desde(2025, 3, 3));
  // The position rows keep the accounts apart: three cash rows, the deposits of account 1, the
  // certificate.
  EXPECT_EQ(t.Posicion.RecordCount(), 5);
  // The codes swapped: the certificate is counted as a deposit and the deposits as certificates.
  t.sTipo_Clasificacion1 = "CERT";
  t.sTipo_Clasificacion2 = "DEP";
  t.Calcula(p.dFecha_Hasta);
  EXPECT_EQ(Filas(t), (QStringList{"CUI CLP: 1500 0 2150 11 6", "CUI USD: 50 300 0 0 0"}));
}

TEST_F(PosicionTotal, CodigosVaciosDejanEnCeroDepositosYCertificados) {
  TPosicion_Total t;
  t.Calcula(p.dFecha_Hasta);
  EXPECT_EQ(Filas(t), (QStringList{"CUI CLP: 1500 0 0 11 6", "CUI USD: 50 0 0 0 0"}));
  // A day without balances nor holdings: no rows, the empty date.
  t.Calcula(TFecha::Desde(2025, 3, 10));
  EXPECT_TRUE(Filas(t).isEmpty());
  EXPECT_TRUE(t.Fecha_Reporte().Es_Nula());
}

TEST_F(PosicionTotal, SoloCarterasSeleccionadas) {
  // A second portfolio of the company, not selected, with cash and a deposit of the day.
  Ejecuta(Saldo("001", "OTRA", F(2025, 3, 3), "CLP", "BCO1", "CTA1", 12345, 0, 0));
  Ejecuta("UPDATE KX_RES_MERCADO SET cartera = 'OTRA' WHERE folio_interno = 602");
  TPosicion_Total t;
  t.sTipo_Clasificacion1 = "DEP";
  t.Calcula(p.dFecha_Hasta);
  EXPECT_EQ(Filas(t), (QStringList{"CUI CLP: 1500 2000 0 11 6", "CUI USD: 50 0 0 0 0"}));
}

TEST_F(PosicionTotal, MascaraDelResumenDePagos) {
  EXPECT_EQ(Mascara_Resumen_Pagos(), "###,###,###,###.####");
  const struct {
    const char* valor;
    const char* mascara;
  } casos[] = {
      {"0", "###,###,###,##0."},       {"2", "###,###,###,##0.00"},     {" 3 ", "###,###,###,##0.000"},
      {"-1", "###,###,###,##0."},      {"dos", "###,###,###,##0.0000"}, {"", "###,###,###,##0.0000"},
      {"2.5", "###,###,###,##0.0000"},
  };
  for (const auto& c : casos) {
    Graba_Parametro_Proceso("SALDOCAJA", "DECIMALES", c.valor);
    EXPECT_EQ(Mascara_Resumen_Pagos(), c.mascara) << c.valor;
  }
}

TEST_F(PosicionTotal, ClasificacionesOfrecidasYGuardadas) {
  TTablaMemoria T;
  Llena_Clasificaciones(T);
  // Only the codes some instrument uses, by code.
  ASSERT_EQ(T.RecordCount(), 2);
  EXPECT_EQ(T.Celda(0, 0).AsString(), "CERT");
  EXPECT_EQ(T.Celda(1, 0).AsString(), "DEP");
  EXPECT_EQ(T.Celda(1, 1).AsString(), "Depositos a plazo");

  Graba_Tipos_Clasificacion("DEP", "CERT");
  Graba_Tipos_Clasificacion("DEP", "OTRA");
  QString s1, s2;
  Lee_Tipos_Clasificacion(s1, s2);
  EXPECT_EQ(s1, "DEP");
  EXPECT_EQ(s2, "OTRA");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'SALDOCAJA'"), "2");

  // The dialog gets the stored codes; leaving it without "&Aceptar" keeps the previous choice.
  TPosicion_Total t;
  QStringList recibidos;
  dialogos->Guion<TPedido_Tipo_Clasificacion>([&](TPedido_Tipo_Clasificacion& p) {
    recibidos << p.sTipo_Clasificacion1 + "/" + p.sTipo_Clasificacion2;
    p.sTipo_Clasificacion1 = "CERT";
    p.sTipo_Clasificacion2 = "DEP";
    p.bAceptado = true;
    return int(mrOk);
  });
  t.Elige_Clasificaciones();
  EXPECT_EQ(t.sTipo_Clasificacion1, "CERT");
  EXPECT_EQ(t.sTipo_Clasificacion2, "DEP");
  dialogos->Guion<TPedido_Tipo_Clasificacion>([&](TPedido_Tipo_Clasificacion& p) {
    p.sTipo_Clasificacion1 = "XX";
    return int(mrCancel);
  });
  t.Elige_Clasificaciones();
  EXPECT_EQ(t.sTipo_Clasificacion1, "CERT");
  EXPECT_EQ(recibidos, QStringList{"DEP/OTRA"});
}

}  // namespace
