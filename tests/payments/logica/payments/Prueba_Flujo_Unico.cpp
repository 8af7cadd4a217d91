// One cash flow gives one work row of the payments screen, however many origins find it, and
// the save writes each flow once with its own amounts.
#include <gtest/gtest.h>

#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

// The flows of every origin plus a detail line in UF of the repo 506 in CLP (its maturity V6, of
// 1,000,000 CLP, is then also a maturity by operation detail) and the CLP leg of the currency
// purchase 509.
class PruebaFlujoUnico : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    Planta_Origenes();
    Ejecuta(
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) VALUES ('001', 'CPACTO', 506, 1, 'CUI', 'PDBC', "
        "'D', 'EMI7', 'PDBC', 'A', 'UF')");
    Ejecuta(
        "UPDATE KX_TES_EGRING SET MONTO_UM_MOVIMIENTO = 1000000, MONTO_MC_MOVIMIENTO = 1000000 WHERE FOLIO_INTERNO = "
        "'V6'");
    Ejecuta(
        "UPDATE KX_TES_EGRING SET MONTO_UM_MOVIMIENTO = 1000, MONTO_MC_MOVIMIENTO = 1000 WHERE FOLIO_INTERNO = "
        "'509'");
    Planta_Flujo({.sTransaccion = "CDIVISA",
                  .sFolio = "509",
                  .fMonto_UM = 950000,
                  .fMonto_MC = 950000,
                  .sTransaccion_Omd = "CDIVISA",
                  .sFolio_Omd = "509",
                  .sTipo = "E"});
    Ejecuta(
        "UPDATE KX_TES_EGRING SET MONTO_MC_MOVIMIENTO = 1250000, MONTO_UM_MOVIMIENTO = 1250000 WHERE "
        "FOLIO_INTERNO = 'D10'");
    pagos.Filtros.sCartera = "CUI";
    pagos.Filtros.dDesde = TFecha::Desde(2025, 3, 1);
    pagos.Filtros.dHasta = dHasta;
    pagos.Filtros.bCompras_Ventas = true;
    pagos.dApertura = TFecha::Desde(2025, 3, 31);
  }
  // The work rows of a flow: MONEDA_INSTRUM|MONTO_UM_MOVIMIENTO|MONTO_MC_MOVIMIENTO, in order.
  QStringList Filas_Flujo(const QString& sTransaccion, const QString& sFolio) {
    const QString t = Valor(
        "SELECT group_concat(x, ';') FROM (SELECT MONEDA_INSTRUM || '|' || MONTO_UM_MOVIMIENTO || '|' || "
        "MONTO_MC_MOVIMIENTO AS x FROM KX_TES_EGRING_PAGOS WHERE PID = '77' AND TRANSACCION = '" +
        sTransaccion + "' AND FOLIO_INTERNO = '" + sFolio + "' ORDER BY 1)");
    return t.isEmpty() ? QStringList{} : t.split(';');
  }
  // What KX_TES_EGRING holds for a flow: currency=date|paid UM|paid MC, in order.
  QStringList Pagado(const QString& sTransaccion, const QString& sFolio) {
    return Valor(
               "SELECT group_concat(x, ';') FROM (SELECT MONEDA_CARTERA || '=' || COALESCE(substr(FECHA_PAGO, 1, "
               "10), 'NULL') || '|' || MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO AS x FROM KX_TES_EGRING WHERE "
               "TRANSACCION = '" +
               sTransaccion + "' AND FOLIO_INTERNO = '" + sFolio + "' ORDER BY 1)")
        .split(';');
  }
  const TFecha dHasta = TFecha::Desde(2025, 3, 31);
  TPagos_Tesoreria pagos{"77"};
};

// Each shape of flow, with both groups selected and "Marca Todo Pagado" on every row: one work
// row in the flow's own currency (the repo's maturity in the repo's), the totals count it once,
// and the save writes its own amounts.
TEST_F(PruebaFlujoUnico, UnaFilaPorFlujoYLoQueGraba) {
  struct TCaso {
    const char* sNombre;
    QString sTransaccion, sFolio;
    QStringList filas;   // the flow's work rows
    QStringList pagado;  // KX_TES_EGRING after the save
  };
  const std::vector<TCaso> casos{
      {"compra con linea de detalle y codigo de renta fija (origenes 3 y 7)",
       "COMPRA",
       "503",
       {"UF|100.0|3800000.0"},
       {"CLP=2025-03-31|100.0|3800000.0"}},
      {"vencimiento de pacto con linea de detalle (origen 6, no el 2)",
       "VCTO",
       "V6",
       {"CLP|1000000.0|1000000.0"},
       {"CLP=2025-03-31|1000000.0|1000000.0"}},
      {"las dos monedas de una compra de divisas: una fila por pata",
       "CDIVISA",
       "509",
       {"CLP|950000.0|950000.0", "USD|1000.0|1000.0"},
       {"CLP=2025-03-31|950000.0|950000.0", "USD=2025-03-31|1000.0|1000.0"}},
      {"dividendo", "DIVIDENDO", "D10", {"CLP|1250000.0|1250000.0"}, {"CLP=2025-03-31|1250000.0|1250000.0"}},
  };
  ASSERT_TRUE(pagos.Seleccion());
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.sNombre);
    EXPECT_EQ(Filas_Flujo(c.sTransaccion, c.sFolio), c.filas);
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM (SELECT DISTINCT TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, NRO_CUPON "
                  "FROM KX_TES_EGRING_PAGOS)"),
            Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS"));
  // The amounts due once each, per the currency of their MC (a peso and a dollar leg never add).
  TTotales_Moneda vcto, pagado;
  pagos.Filas.Totales(vcto, pagado);
  QStringList sumas;
  for (const auto& [moneda, suma] : vcto.Sumas()) sumas << moneda + "=" + QString::number(suma, 'f', 2);
  EXPECT_EQ(sumas.join(" "), Valor("SELECT group_concat(x, ' ') FROM (SELECT MONEDA_CARTERA || '=' || printf('%.2f', "
                                   "SUM(MONTO_MC_MOVIMIENTO)) AS x FROM KX_TES_EGRING WHERE FECHA_MOV < '2025-04' AND "
                                   "FOLIO_INTERNO <> 'VANULADO' GROUP BY MONEDA_CARTERA ORDER BY MONEDA_CARTERA)"));

  pagos.Marca_Todo_Pagado(dHasta);
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_TRUE(r.Completa()) << Mensajes().join(" / ").toStdString();
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.sNombre);
    EXPECT_EQ(Pagado(c.sTransaccion, c.sFolio), c.pagado);
  }
}

// With "MOVTO_CAJA" the purchase flow is paid through a CLP account from its one row, in the
// instrument's unit: 100 UF at 38000 is 3,800,000 CLP, never the 100 of a second row that took
// the portfolio's currency as the instrument's.
TEST_F(PruebaFlujoUnico, CompraPagadaEnLaMonedaDeLaCuenta) {
  Planta_Bandera("MOVTO_CAJA");
  Planta_Cuenta("BANCO1", "CTA-CLP", "CLP");
  Ejecuta({"INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 31) + "', 'UF', 'BC', 'CLP', 38000, NULL)",
           "UPDATE KX_TRA_OMD SET Banco_Destino = 'BANCO1', Cta_Banco_Destino = 'CTA-CLP' WHERE Folio_Interno = 503"});
  Descarga_Todas_Las_Tablas();
  pagos.bMovto_Caja = true;
  ASSERT_TRUE(pagos.Seleccion());
  for (int i = 0; i < pagos.Filas.Filas(); ++i)
    if (pagos.Filas.Fila(i).sFolio_Interno == "503") pagos.Filas.Marca(i, true);
  ASSERT_EQ(pagos.Filas.Marcas().size(), 1);
  pagos.Marca_Todo_Pagado(dHasta);
  EXPECT_TRUE(pagos.Graba().Completa()) << Mensajes().join(" / ").toStdString();
  EXPECT_EQ(Valor("SELECT MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO || '|' || CUENTA_BANCO FROM KX_TES_EGRING WHERE "
                  "FOLIO_INTERNO = '503'"),
            "100.0|3800000.0|CTA-CLP");
}

}  // namespace
