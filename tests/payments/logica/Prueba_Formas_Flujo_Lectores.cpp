// Two more readers of the due flows, over the shapes they break: the payment dialog "Detalle
// Pago" on each leg of a currency purchase, and a saved settlement opened to view (and its slip)
// over each kind of maturity it can pay. Paid in full, a leg ends with its own MC; a saved
// settlement lists each flow it paid once.
#include <gtest/gtest.h>

#include "Consulta.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Editor_Pago.h"
#include "Liquidaciones.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

// UF 38,000 CLP and USD 950 CLP on the 31st; account BANCO1/CTA-CLP.
class PruebaFormasFlujoLectores : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    sClave_Ejecucion = kPid;
    Planta_Cambios_Y_Folios_Liquidacion();
    Planta_Cuenta("BANCO1", "CTA-CLP", "CLP");
    filtros.sCartera = "CUI";
    filtros.bCompras_Ventas = true;
    filtros.dDesde = TFecha::Desde(2025, 3, 1);
    filtros.dHasta = dHasta;
  }
  QString Pagado_MC(const QString& sTransaccion, const QString& sFolio, const QString& sTipo) {
    return Valor("SELECT printf('%.2f', MONTO_MC_PAGADO) FROM KX_TES_EGRING WHERE TRANSACCION = '" + sTransaccion +
                 "' AND FOLIO_INTERNO = '" + sFolio + "' AND TIPO_MOVIMIENTO = '" + sTipo + "'");
  }
  // Paid UM|paid MC of the flow.
  QString Pagado(const QString& sTransaccion, const QString& sFolio, const QString& sTipo) {
    return Valor(
        "SELECT printf('%.2f', MONTO_UM_PAGADO) || '|' || printf('%.2f', MONTO_MC_PAGADO) FROM "
        "KX_TES_EGRING WHERE TRANSACCION = '" +
        sTransaccion + "' AND FOLIO_INTERNO = '" + sFolio + "' AND TIPO_MOVIMIENTO = '" + sTipo + "'");
  }

  const QString kPid = QStringLiteral("5858");
  const TFecha dHasta = TFecha::Desde(2025, 3, 31);
  TFiltros_Pagos filtros;
};

// A currency purchase whose operation is in USD: its USD inflow and its CLP outflow, each in its
// own currency. "Detalle Pago" opened on each (company without "MOVTO_CAJA"), the payment date
// typed, saved: each leg is paid its own MC.
TEST_F(PruebaFormasFlujoLectores, DetallePagoPagaCadaPataDeDivisasEnSuMoneda) {
  Ejecuta(
      {"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion) "
       "VALUES ('001', 'CDIVISA', 611, 'CUI', 'CPARTE', 'USD')",
       "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
       "Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) VALUES ('001', 'CDIVISA', 611, 1, 'CUI', 'USD', "
       "'N', 'EMI4', 'USD', 'USD', 'USD')"});
  const struct {
    const char* sNombre;
    QString sTipo, sMoneda;
    double fMC;
  } patas[] = {{"pata en dolares", "I", "USD", 1000}, {"pata en pesos", "E", "CLP", 950000}};
  for (const auto& p : patas)
    Planta_Flujo({.sTransaccion = "CDIVISA",
                  .sFolio = "611",
                  .sFecha_Mov = F(2025, 3, 31),
                  .fMonto_UM = p.fMC,
                  .fMonto_MC = p.fMC,
                  .sTransaccion_Omd = "CDIVISA",
                  .sFolio_Omd = "611",
                  .sNemotecnico = "USD",
                  .sMoneda_Cartera = p.sMoneda,
                  .sTipo = p.sTipo});
  Descarga_Todas_Las_Tablas();
  TPagos_Tesoreria pagos{kPid};
  pagos.Filtros = filtros;
  pagos.dApertura = dHasta;
  ASSERT_TRUE(pagos.Seleccion());
  ASSERT_EQ(pagos.Filas.Filas(), 2);
  for (int i = 0; i < pagos.Filas.Filas(); ++i) {
    pagos.Filas.Actual(i);
    pagos.Pago(
        [this](TEditor_Pago& e) {
          e.Abre();
          e.Sale_Fecha(dHasta);
          return mrOk;
        },
        dHasta);
  }
  EXPECT_TRUE(pagos.Graba().Completa()) << Mensajes().join(" / ").toStdString();
  for (const auto& p : patas) {
    SCOPED_TRACE(p.sNombre);
    EXPECT_EQ(Pagado("CDIVISA", "611", p.sTipo), QString::number(p.fMC, 'f', 2) + "|" + QString::number(p.fMC, 'f', 2));
  }
  // Half of each leg's MC typed: its UM is the same amount, in the same currency.
  ASSERT_TRUE(pagos.Seleccion());
  for (int i = 0; i < pagos.Filas.Filas(); ++i) {
    pagos.Filas.Actual(i);
    pagos.Pago(
        [](TEditor_Pago& e) {
          e.Abre();
          e.Sale_Monto_MC(e.Fila.fMonto_MC_Movimiento / 2);
          return mrOk;
        },
        dHasta);
  }
  EXPECT_TRUE(pagos.Graba().Completa()) << Mensajes().join(" / ").toStdString();
  for (const auto& p : patas) {
    SCOPED_TRACE(p.sNombre);
    EXPECT_EQ(Pagado("CDIVISA", "611", p.sTipo),
              QString::number(p.fMC / 2, 'f', 2) + "|" + QString::number(p.fMC / 2, 'f', 2));
  }
}

// A deposit coupon, a repo maturity and a forward maturity, settled together: the saved
// settlement, opened to view and read for its slip, lists each once with what it paid.
TEST_F(PruebaFormasFlujoLectores, LiquidacionGuardadaMuestraCadaVencimientoQuePago) {
  Ejecuta(
      {"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion, "
       "Moneda_Pacto) VALUES ('001', 'COMPRA', 602, 'CUI', 'CPARTE', 'CLP', 'CLP')",
       "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
       "Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) VALUES ('001', 'COMPRA', 602, 1, 'CUI', 'DPF-D', "
       "'D', 'EMI2', 'DPF', 'DPF-D', 'CLP')",
       "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion, "
       "Moneda_Pacto) VALUES ('001', 'CPACTO', 609, 'CUI', 'CPARTE', 'CLP', 'CLP')",
       "INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Origen, "
       "Moneda_Conversion) VALUES ('001', 'FWDC', 607, 'CUI', 'BCO1', 'USD', 'CLP')"});
  const struct {
    const char* sNombre;
    QString sFolio, sTransaccion_Omd, sFolio_Omd;
    double fMC;
  } vencimientos[] = {{"cupon de deposito", "V602", "COMPRA", "602", 380000},
                      {"vencimiento de pacto", "V609", "CPACTO", "609", 1000000},
                      {"vencimiento de forward", "V607", "FWDC", "607", 1000000}};
  for (const auto& v : vencimientos)
    Planta_Flujo({.sTransaccion = "VCTO",
                  .sFolio = v.sFolio,
                  .fMonto_UM = v.fMC,
                  .fMonto_MC = v.fMC,
                  .sTransaccion_Omd = v.sTransaccion_Omd,
                  .sFolio_Omd = v.sFolio_Omd,
                  .iItem = 1,
                  .iCupon = 1,
                  .sNemotecnico = "N-" + v.sFolio});
  Descarga_Todas_Las_Tablas();
  {
    TSeleccion_Liquidaciones s(kPid);
    ASSERT_TRUE(s.Selecciona(filtros, true, dHasta));
    const std::vector<TFila_Liquidacion> filas = s.Filas(true);
    ASSERT_EQ(filas.size(), 3u);
    const QList<int> marcas{0, 1, 2};
    ASSERT_EQ(Abre_Liquidacion(filas, marcas, 0), TApertura_Liquidacion::Nueva);
    TLiquidacion_Det det(kPid, dHasta);
    det.Carga_Nueva(filas, marcas);
    det.sBanco = "BANCO1";
    det.sCuenta = "CTA-CLP";
    ASSERT_TRUE(det.Sale_Fecha(dHasta));
    ASSERT_TRUE(det.Acepta()) << Mensajes().join(" / ").toStdString();
    ASSERT_TRUE(Graba_Liquidaciones(kPid, 5858, QStringLiteral("T")).Completa())
        << Mensajes().join(" / ").toStdString();
  }
  for (const auto& v : vencimientos) ASSERT_EQ(Pagado_MC("VCTO", v.sFolio, "I"), QString::number(v.fMC, 'f', 2));

  TSeleccion_Liquidaciones s(kPid);
  ASSERT_TRUE(s.Selecciona(filtros, false, dHasta));
  const std::vector<TFila_Liquidacion> filas = s.Filas(false);
  ASSERT_EQ(filas.size(), 1u);
  ASSERT_TRUE(filas[0].Resumen());
  TLiquidacion_Det vista(kPid, dHasta);
  vista.Carga_Vista(filas[0]);
  TQuery papeleta;
  papeleta.SQL.Add(Sentencia_Liquidacion_Guardada(true));
  papeleta.ParamByName(QStringLiteral("Folio")).AsString(filas[0].sFolio_Liquidacion.trimmed());
  papeleta.ParamByName(QStringLiteral("Transaccion")).AsString(QStringLiteral("LIQTES"));
  papeleta.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  papeleta.ParamByName(QStringLiteral("Tipo_Movimiento")).AsString(QStringLiteral("I"));
  papeleta.Open();
  for (const auto& v : vencimientos) {
    SCOPED_TRACE(v.sNombre);
    int iVista = 0, iPapeleta = 0;
    for (const TDetalle_Liquidacion& d : vista.Detalle)
      if (d.sFolio_Interno.trimmed() == v.sFolio && d.fMonto_Mc_Pagado == v.fMC) ++iVista;
    for (papeleta.First(); !papeleta.Eof(); papeleta.Next())
      if (papeleta.FieldByName(QStringLiteral("Folio_Interno")).AsString().trimmed() == v.sFolio_Omd &&
          papeleta.FieldByName(QStringLiteral("Monto_MC_Pagado")).AsFloat() == v.fMC)
        ++iPapeleta;
    EXPECT_EQ(iVista, 1);
    EXPECT_EQ(iPapeleta, 1);
  }
}

}  // namespace
