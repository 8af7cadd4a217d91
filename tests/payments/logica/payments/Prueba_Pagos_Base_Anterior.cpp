// The payments screen's logic on a database the release before schema versions made (its
// schema and demo data), once the program has opened it.
#include <gtest/gtest.h>

#include <optional>

#include "Anulacion.h"
#include "DM_Global_Var.h"
#include "Egring.h"
#include "Liquidaciones.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

class PagosBaseAnterior : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    const QString base = Carpeta() + "/anterior.db";
    QString error;
    ASSERT_TRUE(Crea_Base_Anterior(base, true, {}, &error)) << error.toStdString();
    ASSERT_TRUE(dmBaseDatos->Abre_Local(base, &error)) << error.toStdString();
  }
};

TEST_F(PagosBaseAnterior, SeleccionaMarcaTodoYGraba) {
  TPagos_Tesoreria pagos{"99"};
  ASSERT_TRUE(pagos.Prepara());
  pagos.Filtros.sCartera = "CUI";
  pagos.Filtros.dDesde = TFecha::Desde(2024, 12, 1);
  pagos.Filtros.dHasta = TFecha::Desde(2024, 12, 31);
  pagos.Filtros.bCompras_Ventas = true;
  ASSERT_TRUE(pagos.Seleccion()) << Mensajes().join(" / ").toStdString();
  ASSERT_GE(pagos.Filas.Filas(), 5);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS WHERE PID = '99' AND LIQUIDADO = 'N'").toInt(),
            pagos.Filas.Filas());
  Mensajes();
  pagos.Marca_Todo_Pagado(pagos.Filtros.dHasta);
  EXPECT_EQ(Mensajes(), QStringList{"Marca Finalizada"});
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_TRUE(r.Completa()) << Mensajes().join(" / ").toStdString();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE EMPRESA = '001' AND CARTERA = 'CUI' AND FECHA_MOV "
                  "BETWEEN '2024-12-01' AND '2024-12-31 23:59' AND FECHA_PAGO IS NULL"),
            "0");
  EXPECT_TRUE(pagos.Sale());
}

// Its paid flows know the currency of their paid MC (or say that it cannot be told), and a
// maturity of December settled into the peso account is stored in pesos by the settlement.
TEST_F(PagosBaseAnterior, SusPagosTienenMonedaYSeLiquidaUnVencimiento) {
  const QString sPagados = "FROM KX_TES_EGRING WHERE (MONTO_MC_PAGADO <> 0 OR MONTO_UM_PAGADO <> 0)";
  EXPECT_NE(Valor("SELECT COUNT(*) " + sPagados + " AND MONEDA_MC_PAGADO IS NOT NULL"), "0");
  EXPECT_EQ(Valor("SELECT COUNT(*) " + sPagados + " AND MONEDA_MC_PAGADO IS NULL AND COALESCE(ORIGEN_PAGO, '') <> '?'"),
            "0");

  sClave_Ejecucion = "99";
  TFiltros_Pagos f;
  f.sCartera = "CUI";
  f.dDesde = TFecha::Desde(2024, 12, 1);
  f.dHasta = TFecha::Desde(2024, 12, 31);
  f.bCompras_Ventas = true;
  TSeleccion_Liquidaciones s("99");
  ASSERT_TRUE(s.Selecciona(f, true, f.dHasta)) << Mensajes().join(" / ").toStdString();
  const std::vector<TFila_Liquidacion> filas = s.Filas(true);
  std::optional<TFila_Liquidacion> liquidada;
  for (size_t i = 0; i < filas.size() && !liquidada; ++i) {
    const TFila_Liquidacion& x = filas[i];
    if (x.Con_Folio() || x.sTransaccion.trimmed() != "VCTO" || x.fMonto_UM_Pagado != 0) continue;
    const QList<int> m{static_cast<int>(i)};
    if (Abre_Liquidacion(filas, m, m.front()) != TApertura_Liquidacion::Nueva) continue;
    TLiquidacion_Det det("99", f.dHasta);
    det.Carga_Nueva(filas, m);
    det.sBanco = "BCH";
    det.sCuenta = "00-123-45678-01";
    if (det.Sale_Fecha(x.dFecha_Mov.Solo_Fecha()) && det.Acepta()) liquidada = x;
  }
  ASSERT_TRUE(liquidada) << Mensajes().join(" / ").toStdString();
  Mensajes();
  EXPECT_TRUE(Graba_Liquidaciones("99", 99, "T").Completa()) << Mensajes().join(" / ").toStdString();
  EXPECT_EQ(
      Valor("SELECT group_concat(CODIGO_BANCO || '|' || MONEDA_MC_PAGADO || '|' || ORIGEN_PAGO || '|' || "
            "(MONTO_MC_PAGADO > 0), ',') FROM KX_TES_EGRING WHERE EMPRESA = '001' AND CARTERA = 'CUI' AND "
            "TRANSACCION = 'VCTO' AND FOLIO_INTERNO = '" +
            liquidada->sFolio_Interno.trimmed() + "' AND TIPO_MOVIMIENTO = '" + liquidada->sTipo_Movimiento + "'"),
      "BCH|CLP|L|1");
}

// Settlements saved by that release name their flow by company, portfolio, transaction, folio,
// movement type and a dividend's instrument code. Dividend D700 of ACCION-X is held by CUI, paid
// by settlement 71, and by RT, paid without a settlement into another account; settlement 72 paid
// one of the two legs of C777 of one portfolio and movement type, both paid into the same account.
// Opened, the database gives link 71 its flow's identity and keeps link 72 as it was: 71 is
// annulled and unpays CUI's dividend alone, 72 is refused with its cause.
class LiquidacionesBaseAnterior : public TPruebaPagos {};

TEST_F(LiquidacionesBaseAnterior, UnaLigaDeUnDividendoDeDosCarterasSeAnula) {
  const QString sFlujo =
      "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
      "FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, NEMOTECNICO, FECHA_PAGO, MONTO_UM_PAGADO, "
      "MONTO_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO) VALUES ('001', '%1', '%2', '%3', '%4', '%5', "
      "'2024-12-20T00:00:00.000', 1000, 1000, %6, '2024-12-20T00:00:00.000', 1000, 1000, '%7', '%8')";
  const QString sLiga =
      "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
      "FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA) VALUES ('001', 'CUI', 'LIQTES', "
      "'%1', '%2', '%3', %4, '%5', '2024-12-20T10:00:00.000')";
  const QString sBch = "BCH", sCuenta_Bch = "00-123-45678-01";
  const QStringList extra{
      sFlujo.arg("DIVIDENDO", "D700", "I", "CUI", "CLP", "'ACCION-X'", sBch, sCuenta_Bch),
      sFlujo.arg("DIVIDENDO", "D700", "I", "RT", "CLP", "'ACCION-X'", "BST", "0-000-7654321-9"),
      sLiga.arg("71", "DIVIDENDO", "D700", "'ACCION-X'", "I"),
      sFlujo.arg("COMPRA", "C777", "E", "CUI", "CLP", "NULL", sBch, sCuenta_Bch),
      sFlujo.arg("COMPRA", "C777", "E", "CUI", "USD", "NULL", sBch, sCuenta_Bch),
      sLiga.arg("72", "COMPRA", "C777", "NULL", "E"),
      // A link whose flow is no longer paid (its payment undone by another process) finds no payment.
      "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
      "FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, NEMOTECNICO, MONTO_UM_PAGADO, MONTO_MC_PAGADO) VALUES "
      "('001', 'DIVIDENDO', 'D701', 'I', 'CUI', 'CLP', '2024-12-20T00:00:00.000', 1000, 1000, 'ACCION-X', 0, 0)",
      sLiga.arg("73", "DIVIDENDO", "D701", "'ACCION-X'", "I"),
  };
  const QString base = Carpeta() + "/anterior.db";
  QString error;
  ASSERT_TRUE(Crea_Base_Anterior(base, true, extra, &error)) << error.toStdString();
  ASSERT_TRUE(dmBaseDatos->Abre_Local(base, &error)) << error.toStdString();
  EXPECT_EQ(Valor("SELECT group_concat(x, ',') FROM (SELECT FOLIO_INTERNO || ':' || COALESCE(MONEDA_CARTERA_EGRING, "
                  "'-') || ':' || COALESCE(substr(FECHA_MOV_EGRING, 1, 10), '-') AS x FROM KX_TES_EGRING_LIQUIDACION "
                  "WHERE FOLIO_INTERNO IN ('71', '72', '73') ORDER BY FOLIO_INTERNO)"),
            "71:CLP:2024-12-20,72:-:-,73:-:-");
  // Only CUI's dividend is settled.
  EXPECT_EQ(Valor("SELECT group_concat(CARTERA, ',') FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'D700' AND " +
                  Condicion_Liga_Vigente("KX_TES_EGRING")),
            "CUI");

  auto fila = [&](const QString& sFolio) {
    TFila_Liquidacion f;
    f.sFolio_Liquidacion = sFolio;
    f.sCodigo_Banco = sBch;
    f.sCuenta_Banco = sCuenta_Bch;
    f.dFecha_Pago = f.dFecha_Mov = TFecha::Desde(2024, 12, 20);
    return f;
  };
  auto motivo = [this] {
    dialogos->Guion<TPedido_Motivo_Anulacion>([](TPedido_Motivo_Anulacion& p) {
      p.sCodigo_Motivo = "ERR";
      return mrOk;
    });
  };
  Mensajes();
  motivo();
  EXPECT_TRUE(Anula_Liquidacion(fila("71"), "T"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Valor("SELECT group_concat(CARTERA || ':' || COALESCE(CODIGO_BANCO, '') || ':' || MONTO_MC_PAGADO, ',') "
                  "FROM (SELECT * FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'D700' ORDER BY CARTERA)"),
            "CUI::0.0,RT:BST:1000.0");

  motivo();
  EXPECT_FALSE(Anula_Liquidacion(fila("72"), "T"));
  EXPECT_EQ(Mensajes(),
            QStringList{QString::fromUtf8(
                "No se anuló el registro\nLa liquidación 72 se grabó con una versión anterior del sistema y nombra el "
                "flujo COMPRA C777 de la cartera CUI sin su vencimiento: hoy corresponde a 2 flujos y no se sabe cuál "
                "pagó. Avise al administrador del sistema para que indique en la liga (KX_TES_EGRING_LIQUIDACION) el "
                "vencimiento y la moneda del flujo pagado.")});
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'C777' AND CODIGO_BANCO = 'BCH'"), "2");
  EXPECT_EQ(Valor("SELECT group_concat(Folio, ',') FROM KX_CTR_ANULACION WHERE Transaccion = 'LIQTES'"), "71");
}

}  // namespace
