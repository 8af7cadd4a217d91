#include <gtest/gtest.h>

#include "Actualiza_Folios_Vctos.h"
#include "Anulacion.h"
#include "Comparaciones_Folio.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Global_Var.h"
#include "Egring.h"
#include "Graba_Pagos.h"
#include "Liquidaciones.h"
#include "Pagos_Prueba.h"

namespace {

// Company "001", portfolio "CUI", counterparty CPARTE: coupons V1 and V2 of purchase 501 (a UF
// deposit, operation rate 37900) due 15/03/2025, coupon V3 paid as due by the maturity run, an
// outflow V5 of the same purchase, and the dividend pair D1 of ACC-A and ACC-B (CLP). UF is worth
// 38000 CLP on the 15th and 38050 on the 20th. Account BANCO1/CTA-CLP (CLP); "LIQTES" counter at 1.
class PruebaLiquidaciones : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    sClave_Ejecucion = kPid;
    Planta_Cuenta("BANCO1", "CTA-CLP", "CLP");
    Ejecuta({
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 15) + "', 'UF', 'BC', 'CLP', 38000, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 20) + "', 'UF', 'BC', 'CLP', 38050, NULL)",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'LIQTES', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)",
        "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion) VALUES "
        "('001', 'COMPRA', 501, 'CUI', 'CPARTE', 'CLP')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum, Tipo_Cambio) VALUES ('001', 'COMPRA', 501, 1, "
        "'CUI', 'DPF-B', 'D', 'EMI2', 'DPF', 'A', 'UF', 37900)",
        "INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda) VALUES ('001', "
        "'CUI', 'ACC-A', 'D1', 'CLP')",
        "INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda) VALUES ('001', "
        "'CUI', 'ACC-B', 'D1', 'CLP')",
        "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) VALUES "
        "('ACC-A', '" +
            F(2000, 1, 1) + "', 'EMI3', 'ACC')",
        "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) VALUES "
        "('ACC-B', '" +
            F(2000, 1, 1) + "', 'EMI4', 'ACC')",
    });
    for (int i : {1, 2}) Planta_Flujo(Cupon("V" + QString::number(i), i));
    TFlujo pagado = Cupon("V3", 3);
    pagado.sFecha_Pago = pagado.sFecha_Mov;
    pagado.fPagado_UM = 10;
    pagado.fPagado_MC = 380000;
    Planta_Flujo(pagado);
    TFlujo egreso = Cupon("V5", 5);
    egreso.sTipo = "E";
    Planta_Flujo(egreso);
    for (const char* s : {"ACC-A", "ACC-B"})
      Planta_Flujo({.sTransaccion = "DIVIDENDO",
                    .sFolio = "D1",
                    .fMonto_UM = 5000,
                    .fMonto_MC = 5000,
                    .sNemotecnico = QLatin1String(s)});
    filtros.sCartera = "CUI";
    filtros.bCompras_Ventas = true;  // the dividends come with the purchases and sales
    filtros.dDesde = TFecha::Desde(2025, 3, 1);
    filtros.dHasta = TFecha::Desde(2025, 3, 31);
  }

  static TFlujo Cupon(const QString& sFolio, int iCupon) {
    return {.sTransaccion = "VCTO",
            .sFolio = sFolio,
            .fMonto_UM = 10,
            .fMonto_MC = 380000,
            .sTransaccion_Omd = "COMPRA",
            .sFolio_Omd = "501",
            .iItem = 1,
            .iCupon = iCupon,
            .sNemotecnico = "DPF-B"};
  }

  std::vector<TFila_Liquidacion> Selecciona(bool bDetalladas = true) {
    TSeleccion_Liquidaciones s(kPid);
    EXPECT_TRUE(s.Selecciona(filtros, bDetalladas, dApertura));
    return s.Filas(bDetalladas);
  }
  // Index of the row of the flow (folio, and instrument code for dividends); -1 when absent.
  static int Indice(const std::vector<TFila_Liquidacion>& filas, const QString& sFolio, const QString& sNemo = {}) {
    for (size_t i = 0; i < filas.size(); ++i)
      if (filas[i].sFolio_Interno == sFolio && (sNemo.isEmpty() || filas[i].sNemotecnico == sNemo))
        return static_cast<int>(i);
    return -1;
  }
  static QList<int> Marcas(const std::vector<TFila_Liquidacion>& filas, const QStringList& flujos) {
    QList<int> m;
    for (const QString& x : flujos) {
      const QStringList p = x.split(QLatin1Char('/'));
      const int i = Indice(filas, p[0], p.value(1));
      if (i < 0) ADD_FAILURE() << "sin fila " << x.toStdString();
      if (i >= 0) m << i;
    }
    return m;
  }
  // A new settlement of the flows on the date into BANCO1/CTA-CLP, amounts recomputed; Aceptar's answer.
  bool Liquida(const QStringList& flujos, TFecha dFecha) {
    const std::vector<TFila_Liquidacion> filas = Selecciona(true);
    const QList<int> m = Marcas(filas, flujos);
    if (Abre_Liquidacion(filas, m, m.front()) != TApertura_Liquidacion::Nueva) return false;
    TLiquidacion_Det det(kPid, dApertura);
    det.Carga_Nueva(filas, m);
    det.sBanco = "BANCO1";
    det.sCuenta = "CTA-CLP";
    if (!det.Sale_Fecha(dFecha)) return false;
    return det.Acepta();
  }
  QString Liga(const QString& sFolio_Flujo, const QString& sNemo = {}) {
    return Valor(
        "SELECT group_concat(FOLIO_INTERNO, ',') FROM KX_TES_EGRING_LIQUIDACION WHERE FOLIO_INTERNO_EGRING = '" +
        sFolio_Flujo + "'" + (sNemo.isEmpty() ? QString() : " AND NEMOTECNICO_EGRING = '" + sNemo + "'"));
  }
  QString Pago(const QString& sFolio, const QString& sNemo = {}) {
    return Valor(
        "SELECT COALESCE(CODIGO_BANCO, '') || ':' || MONTO_MC_PAGADO || ':' || COALESCE(substr(FECHA_PAGO, 1, 10), '') "
        "FROM KX_TES_EGRING WHERE FOLIO_INTERNO = '" +
        sFolio + "'" + (sNemo.isEmpty() ? QString() : " AND NEMOTECNICO = '" + sNemo + "'"));
  }
  void Responde_Anulacion() {
    dialogos->Guion<TPedido_Motivo_Anulacion>([](TPedido_Motivo_Anulacion& p) {
      p.sCodigo_Motivo = "ERR";
      p.sObservacion = "DIGITACION";
      return mrOk;
    });
  }

  const QString kPid = QStringLiteral("4242");
  const TFecha dApertura = TFecha::Desde(2025, 3, 31);
  const TFecha d15 = TFecha::Desde(2025, 3, 15);
  const TFecha d20 = TFecha::Desde(2025, 3, 20);
  TFiltros_Pagos filtros;
};

// Opening a new settlement: each refusal with its text, in the order the checks run.
TEST_F(PruebaLiquidaciones, AperturaRechazaCadaCasoConSuTexto) {
  const std::vector<TFila_Liquidacion> filas = Selecciona();
  struct TCaso {
    QStringList flujos;
    bool bValorizando;
    const char* sTexto;
  } casos[] = {
      {{}, false, "Debe selecionar registros para liquidar."},
      {{"V1", "V5"}, false, "Registros con Tipos de Movimientos Diferentes"},
      {{"V1", "V3"}, false, "No se pueden liquidar registros que estan pagados"},
      {{"V1"},
       true,
       "¡Se está generando Stock\nNo se puede realizar este tipo de transacciones\nEspere a la "
       "finalizacion de la valorización"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.sTexto);
    if (c.bValorizando) Planta_Bandera("VALORIZANDO");
    const QList<int> m = Marcas(filas, c.flujos);
    const int iActual = m.isEmpty() ? Indice(filas, "V1") : m.front();
    EXPECT_EQ(Abre_Liquidacion(filas, m, iActual), TApertura_Liquidacion::Ninguna);
    EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8(c.sTexto)});
  }
}

// The settlement date: not before the due date of the last row taken, never inside a close.
TEST_F(PruebaLiquidaciones, FechaAnteriorOCerradaSeRechaza) {
  const std::vector<TFila_Liquidacion> filas = Selecciona();
  TLiquidacion_Det det(kPid, dApertura);
  det.Carga_Nueva(filas, Marcas(filas, {"V1", "V2"}));
  EXPECT_FALSE(det.Sale_Fecha(TFecha::Desde(2025, 3, 14)));
  EXPECT_EQ(Mensajes(), QStringList{"Fecha de Liquidacion debe ser mayor o igual a 15/03/2025"});
  EXPECT_TRUE(det.Sale_Fecha(d15));
  Ejecuta(
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, Estado) VALUES "
      "('001', ' ', 'TESORE', ' ', '" +
      F(2025, 3, 18) + "', 'VIGENTE')");
  EXPECT_FALSE(det.Sale_Fecha(d15));
  ASSERT_EQ(Mensajes().size(), 1);
  EXPECT_TRUE(det.dFecha.Es_Nula());
  // Aceptar without a date refuses too, and writes nothing.
  EXPECT_FALSE(det.Acepta());
  EXPECT_EQ(Mensajes(), QStringList{"Debe Ingresar Fecha de Liquidacion"});
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS WHERE MODIFICADO = 'S'"), "0");
}

// A row due on the settlement date whose operation is in the account's currency takes the
// operation's rate; on another date the "BC" conversion of that date.
TEST_F(PruebaLiquidaciones, TasaDeLaOperacionOParidadBC) {
  // The purchase flow of 501 itself, in UF.
  Planta_Flujo({.sTransaccion = "COMPRA",
                .sFolio = "501",
                .fMonto_UM = 10,
                .fMonto_MC = 380000,
                .sTransaccion_Omd = "COMPRA",
                .sFolio_Omd = "501",
                .sMoneda_Cartera = "UF"});
  const std::vector<TFila_Liquidacion> filas = Selecciona();
  for (auto [dFecha, fTasa] : {std::pair{d15, 37900.0}, std::pair{d20, 38050.0}}) {
    TLiquidacion_Det det(kPid, dApertura);
    ASSERT_GE(Indice(filas, "501"), 0);
    det.Carga_Nueva(filas, Marcas(filas, {"501"}));
    det.sBanco = "BANCO1";
    det.sCuenta = "CTA-CLP";
    ASSERT_TRUE(det.Sale_Fecha(dFecha));
    EXPECT_DOUBLE_EQ(det.Detalle[0].fTC_Pagado, fTasa);
    EXPECT_DOUBLE_EQ(det.Detalle[0].fMonto_Mc_Pagado, 10 * fTasa);
  }
}

// Two settlements of one run take N and N+1 above every folio of the work table (all runs);
// Aceptar writes the rows and one summary row with an empty counterparty; with nothing paid above
// 0 in MC it refuses.
TEST_F(PruebaLiquidaciones, DosLiquidacionesTomanNyNMasUno) {
  Ejecuta(
      "INSERT INTO KX_TES_EGRING_PAGOS (EMPRESA, FOLIO_INTERNO, FOLIO_LIQUIDACION, PID, FECHA_CREACION) VALUES "
      "('001', 'X', '7', '999', '" +
      dApertura.Texto_Almacen() + "')");
  ASSERT_TRUE(Liquida({"V1"}, d20));
  // The second selection purges the run: the first settlement's number is gone with it.
  const std::vector<TFila_Liquidacion> filas = Selecciona();
  const QList<int> m = Marcas(filas, {"V2", "D1/ACC-A"});
  TLiquidacion_Det det(kPid, dApertura);
  det.Carga_Nueva(filas, m);
  det.sBanco = "BANCO1";
  det.sCuenta = "CTA-CLP";
  ASSERT_TRUE(det.Sale_Fecha(d20));
  ASSERT_TRUE(det.Acepta());
  EXPECT_EQ(TLiquidacion_Det::Siguiente_Provisional(), 9);
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO || '=' || FOLIO_LIQUIDACION, ',') FROM (SELECT * FROM "
                  "KX_TES_EGRING_PAGOS WHERE PID = '4242' AND MODIFICADO = 'S' ORDER BY FOLIO_INTERNO, NEMOTECNICO)"),
            " =8,D1=8,V2=8");
  EXPECT_EQ(Valor("SELECT MONTO_MC_PAGADO || ':' || COALESCE(contraparte, 'NULL') || ':' || CODIGO_BANCO FROM "
                  "KX_TES_EGRING_PAGOS WHERE PID = '4242' AND FOLIO_INTERNO = ' '"),
            "385500.0::BANCO1");
  // Once every row is paid 0 in MC there is nothing to settle.
  TLiquidacion_Det vacio(kPid, dApertura);
  vacio.Carga_Nueva(filas, Marcas(filas, {"D1/ACC-B"}));
  vacio.sBanco = "BANCO1";
  vacio.sCuenta = "CTA-CLP";
  vacio.dFecha = d20;
  TDetalle_Liquidacion cero = vacio.Detalle[0];
  cero.fMonto_Mc_Pagado = 0;
  vacio.Fija_Pago(0, cero);
  EXPECT_FALSE(vacio.Acepta());
  EXPECT_EQ(Mensajes().size(), 1);
}

// An account typed rather than looked up, after the date: Aceptar proposes the amounts as the
// lookup would (a CLP flow into a CLP account at rate 1) instead of refusing the settlement.
TEST_F(PruebaLiquidaciones, AceptarProponeElMontoMCSinBusquedaDeCuenta) {
  const std::vector<TFila_Liquidacion> filas = Selecciona();
  TLiquidacion_Det det(kPid, dApertura);
  det.Carga_Nueva(filas, Marcas(filas, {"D1/ACC-B"}));
  ASSERT_TRUE(det.Sale_Fecha(d20));
  det.sBanco = "BANCO1";
  det.sCuenta = "CTA-CLP";
  ASSERT_TRUE(det.Acepta()) << Mensajes().join("|").toStdString();
  EXPECT_EQ(Valor("SELECT MONTO_UM_PAGADO || ':' || MONTO_MC_PAGADO || ':' || FOLIO_LIQUIDACION FROM "
                  "KX_TES_EGRING_PAGOS WHERE PID = '4242' AND FOLIO_INTERNO = 'D1' AND NEMOTECNICO = 'ACC-B'"),
            "5000.0:5000.0:1");
}

// A flow found twice in KX_TES_EGRING by the settlement's statement (a row duplicated since the
// selection) rolls the whole save back with its box: no flow paid, no link, no folio taken.
TEST_F(PruebaLiquidaciones, UnFlujoRepetidoRevierteLaGrabacion) {
  ASSERT_TRUE(Liquida({"V1", "D1/ACC-A"}, d20));
  Ejecuta("INSERT INTO KX_TES_EGRING SELECT * FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'D1' AND NEMOTECNICO = 'ACC-A'");
  const QString sPagos = "SELECT group_concat(FOLIO_INTERNO || ':' || MONTO_MC_PAGADO, ',') FROM KX_TES_EGRING";
  const QString antes = Valor(sPagos);
  Mensajes();
  const TResultado_Liquidaciones r = Graba_Liquidaciones(kPid, 4242, "Mantenedor de Liquidaciones", 1);
  EXPECT_FALSE(r.Completa());
  EXPECT_TRUE(r.bRevertida);
  const QStringList m = Mensajes();
  EXPECT_TRUE(m.contains(Texto_Flujo_Repetido(2))) << m.join(" / ").toStdString();
  EXPECT_FALSE(m.contains(QString::fromUtf8("Grabación Finalizada")));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_LIQUIDACION"), "0");
  EXPECT_EQ(Valor(sPagos), antes);
}

// The save: two provisional settlements with interleaved rows get consecutive folios, one link
// per flow (dividends by code), the flows paid, nine audit rows per saved row, and the
// selection then shows each settlement once as a summary row with its new folio.
TEST_F(PruebaLiquidaciones, GrabaFoliosConsecutivosLigasYAuditoria) {
  ASSERT_TRUE(Liquida({"V1", "D1/ACC-A"}, d20));
  // A second provisional settlement in the same run, built over the rows left.
  std::vector<TFila_Liquidacion> filas = TSeleccion_Liquidaciones(kPid).Filas(true);
  TLiquidacion_Det det(kPid, dApertura);
  det.Carga_Nueva(filas, Marcas(filas, {"V2", "D1/ACC-B"}));
  det.sBanco = "BANCO1";
  det.sCuenta = "CTA-CLP";
  ASSERT_TRUE(det.Sale_Fecha(d20));
  ASSERT_TRUE(det.Acepta());
  Mensajes();

  const TResultado_Liquidaciones r = Graba_Liquidaciones(kPid, 4242, "Mantenedor de Liquidaciones");
  EXPECT_TRUE(r.Completa());
  EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8("Grabación Finalizada")});
  EXPECT_EQ(Liga("V1"), "1");
  EXPECT_EQ(Liga("D1", "ACC-A"), "1");
  EXPECT_EQ(Liga("V2"), "2");
  EXPECT_EQ(Liga("D1", "ACC-B"), "2");
  EXPECT_EQ(Valor("SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET WHERE Codigo_Transaccion = 'LIQTES'"), "3");
  EXPECT_EQ(Pago("V1"), "BANCO1:380500.0:2025-03-20");
  EXPECT_EQ(Pago("D1", "ACC-B"), "BANCO1:5000.0:2025-03-20");
  // Four flows and two summary rows saved.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_LOG_DET"), "54");
  EXPECT_EQ(Valor("SELECT Proceso || ':' || Tipo FROM KX_SYS_LOG"), "Mantenedor de Liquidaciones:P");
  EXPECT_EQ(Valor("SELECT group_concat(Campo, ',') FROM (SELECT Campo FROM KX_SYS_LOG_DET ORDER BY Item LIMIT 9)"),
            "Fecha_Pago,Monto_um_Pagodo,Monto_mc_Pagodo,Codigo_banco,Cuenta_Banco,cartera,Transaccion_OMD,"
            "Folio_interno_OMD,tipo_movimiento");

  // Default view: one summary row per settlement with the totals of its rows; the flows hidden.
  const std::vector<TFila_Liquidacion> vista = Selecciona(false);
  QStringList resumenes;
  for (const TFila_Liquidacion& f : vista)
    if (f.Resumen())
      resumenes << f.sFolio_Liquidacion + "=" + QString::number(f.fMonto_MC_Pagado, 'f', 0) + ":" + f.sContraparte;
  resumenes.sort();
  EXPECT_EQ(resumenes, (QStringList{"1=385500:", "2=385500:"}));
  EXPECT_EQ(Indice(vista, "V1"), -1);
  TTotales_Moneda vcto, pagado;
  TSeleccion_Liquidaciones(kPid).Totales(vcto, pagado);
  // The two settlements once each, and V3 that the maturity run paid (in the flow's own pesos).
  ASSERT_EQ(pagado.Sumas().size(), 1u);
  EXPECT_DOUBLE_EQ(pagado.Suma_De("CLP"), 771000 + 380000);
  // Detailed: the flows show with their settlement folio.
  const std::vector<TFila_Liquidacion> detalle = Selecciona(true);
  ASSERT_GE(Indice(detalle, "V2"), 0);
  EXPECT_EQ(detalle[Indice(detalle, "V2")].sFolio_Liquidacion, "2");
}

// Viewing a saved settlement lists its flows and writes nothing.
TEST_F(PruebaLiquidaciones, VistaNoEscribe) {
  ASSERT_TRUE(Liquida({"V1", "D1/ACC-A"}, d20));
  Graba_Liquidaciones(kPid, 4242, "T");
  const std::vector<TFila_Liquidacion> filas = Selecciona(false);
  int iResumen = -1;
  for (size_t i = 0; i < filas.size(); ++i)
    if (filas[i].Resumen()) iResumen = static_cast<int>(i);
  ASSERT_GE(iResumen, 0);
  const QString sAntes = Valor("SELECT COUNT(*) || ':' || SUM(MONTO_MC_PAGADO) FROM KX_TES_EGRING_PAGOS");
  ASSERT_EQ(Abre_Liquidacion(filas, {}, iResumen), TApertura_Liquidacion::Vista);
  TLiquidacion_Det det(kPid, dApertura);
  det.Carga_Vista(filas[iResumen]);
  ASSERT_EQ(det.Detalle.size(), 2u);
  double fUM = 0;
  TTotales_Moneda mc;
  det.Suma_Totales(fUM, mc);
  ASSERT_EQ(mc.Sumas().size(), 1u);
  EXPECT_DOUBLE_EQ(mc.Suma_De("CLP"), 385500);
  EXPECT_EQ(det.sBanco, "BANCO1");
  EXPECT_EQ(Valor("SELECT COUNT(*) || ':' || SUM(MONTO_MC_PAGADO) FROM KX_TES_EGRING_PAGOS"), sAntes);
}

// A settlement inside a close is skipped without the completion box; a flow settled meanwhile by
// another run fails only its own settlement, leaving nothing of it; the others commit.
TEST_F(PruebaLiquidaciones, CierreYFlujoPagadoEntretantoFallanSoloSuLiquidacion) {
  ASSERT_TRUE(Liquida({"V1"}, d15));
  std::vector<TFila_Liquidacion> filas = TSeleccion_Liquidaciones(kPid).Filas(true);
  for (const QStringList& flujos : {QStringList{"V2"}, QStringList{"D1/ACC-A"}}) {
    TLiquidacion_Det det(kPid, dApertura);
    det.Carga_Nueva(filas, Marcas(filas, flujos));
    det.sBanco = "BANCO1";
    det.sCuenta = "CTA-CLP";
    ASSERT_TRUE(det.Sale_Fecha(d20));
    ASSERT_TRUE(det.Acepta());
  }
  Ejecuta(
      {"INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, Estado) VALUES "
       "('001', ' ', 'TESORE', ' ', '" +
           F(2025, 3, 16) + "', 'VIGENTE')",
       "UPDATE KX_TES_EGRING SET CODIGO_BANCO = 'OTRO' WHERE FOLIO_INTERNO = 'V2'"});
  Mensajes();
  const TResultado_Liquidaciones r = Graba_Liquidaciones(kPid, 4242, "T");
  EXPECT_FALSE(r.Completa());
  EXPECT_EQ(r.iGrabadas, 1);
  const QStringList m = Mensajes();
  EXPECT_FALSE(m.contains(QString::fromUtf8("Grabación Finalizada")));
  // The flow paid meanwhile reads as a race lost, not as a database fault.
  EXPECT_TRUE(
      m.contains(QString::fromUtf8("No se grabaron 2 de 3 liquidaciones\nMovimientos cambiados desde la "
                                   "selección o liquidados: 1. Seleccione nuevamente.")))
      << m.join("|").toStdString();
  EXPECT_EQ(Liga("V1"), "");
  EXPECT_EQ(Liga("V2"), "");
  EXPECT_EQ(Pago("V2"), "OTRO:0.0:");
  EXPECT_EQ(Liga("D1", "ACC-A"), "1");
  EXPECT_EQ(Valor("SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET WHERE Codigo_Transaccion = 'LIQTES'"), "2");
}

// Without a "LIQTES" folio the whole save rolls back: no update, folio or link. The counter's own
// box (a range passed) comes after the rollback, before the save's.
TEST_F(PruebaLiquidaciones, SinDefinicionDeFolioNoQuedaNada) {
  ASSERT_TRUE(Liquida({"V1", "D1/ACC-A"}, d20));
  const QString sin_folio =
      "No se encuentro definición vigente para folio\n001 - LIQTES\nFolio Actual es NULO\nAvise al administrador del "
      "sistema";
  const struct {
    const char* nombre;
    QString prepara;
    QStringList mensajes;
  } casos[] = {
      {"fuera de rango",
       "UPDATE KX_SYS_FOLIOS_DET SET Folio_Hasta = Folio_Actual - 1",
       {"No se encontró definición vigente para folio\nPara: 001 - LIQTES - I -  \nFolio supero rango "
        "definido\nAvise al administrador del sistema",
        sin_folio}},
      {"sin definición", "DELETE FROM KX_SYS_FOLIOS_DET", {sin_folio}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta(c.prepara);
    Mensajes();
    const TResultado_Liquidaciones r = Graba_Liquidaciones(kPid, 4242, "T");
    EXPECT_TRUE(r.bRevertida);
    EXPECT_EQ(Mensajes(), c.mensajes);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_LIQUIDACION"), "0");
    EXPECT_EQ(Pago("V1"), ":0.0:");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_LOG"), "0");
    // The provisional settlement stays to be saved again.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS WHERE MODIFICADO = 'S'"), "3");
  }
}

// Annulling from a detail row annuls the whole settlement: the maturity and the dividend of the
// folio are unpaid (payment date included) and selectable again; folio 1 of another company stays
// paid; a failing update leaves no register row.
TEST_F(PruebaLiquidaciones, AnulacionDesdeUnaFilaDeDetalle) {
  ASSERT_TRUE(Liquida({"V1", "D1/ACC-A"}, d20));
  Graba_Liquidaciones(kPid, 4242, "T");
  Ejecuta(
      {"INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
       "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, FECHA_PAGO, CODIGO_BANCO) "
       "VALUES ('002', 'VCTO', 'V1', 'I', 'CUI', '" +
           F(2025, 3, 15) + "', 10, 380000, 10, 380000, '" + F(2025, 3, 20) + "', 'B2')",
       "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
       "FOLIO_INTERNO_EGRING, TIPO_MOVIMIENTO) VALUES ('002', 'CUI', 'LIQTES', '1', 'VCTO', 'V1', 'I')"});
  std::vector<TFila_Liquidacion> filas = Selecciona(true);
  const int iDetalle = Indice(filas, "D1", "ACC-A");
  ASSERT_GE(iDetalle, 0);
  ASSERT_EQ(filas[iDetalle].sFolio_Liquidacion, "1");
  Mensajes();

  // A failing update: nothing annulled, no register row.
  Ejecuta("CREATE TRIGGER falla BEFORE UPDATE ON KX_TES_EGRING BEGIN SELECT RAISE(ABORT, 'falla'); END");
  Responde_Anulacion();
  EXPECT_FALSE(Anula_Liquidacion(filas[iDetalle], "T"));
  EXPECT_TRUE(Mensajes().contains("No se anuló el registro"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CTR_ANULACION"), "0");
  Ejecuta("DROP TRIGGER falla");

  EXPECT_TRUE(Anula_Liquidacion(filas[iDetalle], "T"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Valor("SELECT Empresa || Transaccion || Folio FROM KX_CTR_ANULACION"), "001LIQTES1");
  EXPECT_EQ(Pago("V1"), "" + QString(":0.0:"));
  EXPECT_EQ(Pago("D1", "ACC-A"), ":0.0:");
  EXPECT_EQ(Valor("SELECT CODIGO_BANCO || ':' || MONTO_MC_PAGADO FROM KX_TES_EGRING WHERE EMPRESA = '002'"),
            "B2:380000.0");
  // The annulled settlement shows no summary row and its flows are unsettled again.
  const std::vector<TFila_Liquidacion> vista = Selecciona(false);
  for (const TFila_Liquidacion& f : vista) EXPECT_FALSE(f.Resumen());
  ASSERT_GE(Indice(vista, "V1"), 0);
  EXPECT_FALSE(vista[Indice(vista, "V1")].Con_Folio());
  // The links stay.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_LIQUIDACION WHERE EMPRESA = '001'"), "2");
  // Annulled meanwhile from another screen: the row still on screen is refused with the cause.
  Mensajes();
  Responde_Anulacion();
  EXPECT_FALSE(Anula_Liquidacion(filas[iDetalle], "T"));
  EXPECT_EQ(Mensajes(),
            QStringList{QString::fromUtf8(
                "No se anuló el registro\nOtro usuario ya anuló la liquidación 1. Seleccione nuevamente.")});
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CTR_ANULACION"), "1");
}

// A settlement whose flows the XRT generation already sent: V1 and the dividend D1 of ACC-A,
// settled on the 20th, with what XRT holds of them planted by each test.
class PruebaLiquidacionXRT : public PruebaLiquidaciones {
 protected:
  // The detail row of D1 of the saved settlement 1.
  TFila_Liquidacion Liquidada() {
    EXPECT_TRUE(Liquida({"V1", "D1/ACC-A"}, d20));
    Graba_Liquidaciones(kPid, 4242, "T");
    const std::vector<TFila_Liquidacion> filas = Selecciona(true);
    const int i = Indice(filas, "D1", "ACC-A");
    EXPECT_GE(i, 0);
    EXPECT_EQ(filas[i].sFolio_Liquidacion, "1");
    Mensajes();
    dialogos->formularios.clear();
    return filas[i];
  }
  // A row of KX_XRT_MOVIMIENTOS, as the generation (origin "ZEV") or the load ("XRT") writes it.
  static QString Movimiento_XRT(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio,
                                const QString& sNumero, double fImporte, const QString& sOrigen = "ZEV") {
    return "INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Numero_Operacion, Importe, TRANSACCION_TES_ZEV, "
           "FOLIO_INTERNO_TES_ZEV, TRANSACCION_OMD_ZEV, FOLIO_INTERNO_OMD_ZEV, COMPONENTE) VALUES ('" +
           sEmpresa + "', '" + sOrigen + "', '" + sNumero + "', " + QString::number(fImporte, 'f', 2) + ", '" +
           sTransaccion + "', '" + sFolio + "', 'COMPRA', '501', 'CAPITAL')";
  }
  // The current-account movement the generation books for a flow; sPor NULL: not confirmed.
  static QString Movimiento_CtaCte(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio,
                                   const QString& sPor) {
    return "INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, MONTO_MOVIMIENTO, ORIGEN_MOVIMIENTO, "
           "TRANSACCION_TES, FOLIO_INTERNO_TES, TRANSACCION_OMD, FOLIO_INTERNO_OMD, COMPONENTE, CONFIRMADO_POR) "
           "VALUES ('" +
           sEmpresa + "', 'BANCO1', '123', 380000, 'OMD - ZEV', '" + sTransaccion + "', '" + sFolio +
           "', 'COMPRA', 501, 'CAPITAL', " + sPor + ")";
  }
  // Every row of both XRT tables, to see that an annulment leaves them as they were.
  QString Tablas_XRT() {
    return Valor(
               "SELECT group_concat(x, ';') FROM (SELECT Empresa || origen || Numero_Operacion || Importe || "
               "TRANSACCION_TES_ZEV || FOLIO_INTERNO_TES_ZEV AS x FROM KX_XRT_MOVIMIENTOS ORDER BY 1)") +
           "|" +
           Valor(
               "SELECT group_concat(x, ';') FROM (SELECT EMPRESA || TRANSACCION_TES || FOLIO_INTERNO_TES || "
               "COALESCE(CONFIRMADO_POR, 'NULL') AS x FROM KX_TES_CTACTE ORDER BY 1)");
  }
};

// Sent and not confirmed: the settlement is annulled, its flows unpaid, and a box after "Registro
// Anulado" names each flow sent once (the dividend's two components, the maturity's transfer sent
// again after a reversal); XRT's rows stay as they were.
TEST_F(PruebaLiquidacionXRT, EnviadaSinConfirmarSeAnulaYLoAvisa) {
  const TFila_Liquidacion fila = Liquidada();
  Ejecuta({Movimiento_XRT("001", "DIVIDENDO", "D1", "N-D1-INT", 1000),
           Movimiento_XRT("001", "DIVIDENDO", "D1", "N-D1-CAP", 4000),
           Movimiento_XRT("001", "VCTO", "V1", "N-V1", 380000), Movimiento_XRT("001", "VCTO", "V1", "N-V1", -380000),
           Movimiento_XRT("001", "VCTO", "V1", "N-V1", 385500), Movimiento_CtaCte("001", "VCTO", "V1", "NULL"),
           Movimiento_CtaCte("001", "DIVIDENDO", "D1", "NULL")});
  const QString antes = Tablas_XRT();
  Responde_Anulacion();
  EXPECT_TRUE(Anula_Liquidacion(fila, "T"));
  EXPECT_EQ(Mensajes(),
            (QStringList{"Registro Anulado",
                         QString::fromUtf8("Traspasos ya enviados a XRT, que la anulación de la liquidación "
                                           "no retira: DIVIDENDO-D1, VCTO-V1.\nAnúlelos en Genera Archivo "
                                           "XRT si corresponde.")}));
  EXPECT_EQ(Valor("SELECT Transaccion || Folio FROM KX_CTR_ANULACION"), "LIQTES1");
  EXPECT_EQ(Pago("V1"), ":0.0:");
  EXPECT_EQ(Pago("D1", "ACC-A"), ":0.0:");
  EXPECT_EQ(Tablas_XRT(), antes);
}

// Confirmed by XRT (or a user) on the current account: refused with its box before the reason is
// asked, and nothing changes.
TEST_F(PruebaLiquidacionXRT, ConfirmadaPorLaCuentaCorrienteSeRechaza) {
  const TFila_Liquidacion fila = Liquidada();
  const QString v1 = Pago("V1"), d1 = Pago("D1", "ACC-A");
  Ejecuta({Movimiento_XRT("001", "DIVIDENDO", "D1", "N-D1", 5000), Movimiento_XRT("001", "VCTO", "V1", "N-V1", 380000),
           Movimiento_CtaCte("001", "DIVIDENDO", "D1", "NULL"), Movimiento_CtaCte("001", "VCTO", "V1", "'XRT'")});
  const QString antes = Tablas_XRT();
  EXPECT_FALSE(Anula_Liquidacion(fila, "T"));
  EXPECT_EQ(Mensajes(),
            QStringList{QString::fromUtf8("No se anuló el registro\nSe detecto que la operación VCTO-V1 "
                                          "esta confirmada por XRT\nSe aborta anulación de la liquidación 1")});
  EXPECT_TRUE(dialogos->formularios.isEmpty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CTR_ANULACION"), "0");
  EXPECT_EQ(Pago("V1"), v1);
  EXPECT_EQ(Pago("D1", "ACC-A"), d1);
  EXPECT_EQ(Tablas_XRT(), antes);
}

// What is not a standing transfer of this settlement's flows tells nothing and refuses nothing: a
// transfer reversed to zero, another company's rows, a row XRT returned, another flow's transfer
// and confirmation, a confirmation by nobody (blank).
TEST_F(PruebaLiquidacionXRT, LoQueNoEsUnEnvioVigenteNoCuenta) {
  const TFila_Liquidacion fila = Liquidada();
  Ejecuta({Movimiento_XRT("001", "VCTO", "V1", "N-V1", 380000), Movimiento_XRT("001", "VCTO", "V1", "N-V1", -380000),
           Movimiento_XRT("002", "VCTO", "V1", "N-V1", 380000),
           Movimiento_XRT("001", "DIVIDENDO", "D1", "N-D1", 5000, "XRT"),
           Movimiento_XRT("001", "VCTO", "V2", "N-V2", 380000), Movimiento_CtaCte("001", "VCTO", "V2", "'XRT'"),
           Movimiento_CtaCte("002", "VCTO", "V1", "'XRT'"), Movimiento_CtaCte("001", "VCTO", "V1", "' '")});
  Responde_Anulacion();
  EXPECT_TRUE(Anula_Liquidacion(fila, "T"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Pago("V1"), ":0.0:");
}

// Any instrument, code, currency or counterparty filter removes the summary rows; the selection
// ticks "Liquidaciones Detalladas" itself for them; the options stored are the next opening's.
TEST_F(PruebaLiquidaciones, FiltrosQuitanResumenesYOpcionesPersisten) {
  ASSERT_TRUE(Liquida({"V1"}, d20));
  Graba_Liquidaciones(kPid, 4242, "T");
  auto resumenes = [this](const TFiltros_Pagos& f) {
    TSeleccion_Liquidaciones s(kPid);
    EXPECT_TRUE(s.Selecciona(f, false, dApertura));
    int n = 0;
    for (const TFila_Liquidacion& x : s.Filas(false)) n += x.Resumen();
    return n;
  };
  EXPECT_EQ(resumenes(filtros), 1);
  struct TCaso {
    const char* sNombre;
    void (*pon)(TFiltros_Pagos&);
  } casos[] = {
      {"instrumento", [](TFiltros_Pagos& f) { f.bInstrumento = true, f.sInstrumento = "%"; }},
      {"nemotecnico", [](TFiltros_Pagos& f) { f.bNemotecnico = true, f.sNemotecnico = "%"; }},
      {"moneda", [](TFiltros_Pagos& f) { f.bMoneda = true, f.sMoneda = "%"; }},
      {"contraparte", [](TFiltros_Pagos& f) { f.bContraparte = true, f.sContraparte = "%"; }},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.sNombre);
    TFiltros_Pagos f = filtros;
    c.pon(f);
    EXPECT_EQ(resumenes(f), 0);
    bool bDetalladas = false;
    TSeleccion_Liquidaciones::Ajusta_Filtros(f, bDetalladas);
    EXPECT_TRUE(bDetalladas);
  }
  TOpciones_Liquidacion o;
  o.bPendientes = o.bDetalladas = true;
  o.Graba();
  const TOpciones_Liquidacion l = TOpciones_Liquidacion::Lee();
  EXPECT_TRUE(l.bPendientes && l.bDetalladas);
  EXPECT_FALSE(l.bFechas_Pago || l.bCompras_Ventas);
}

// The amount dialog of one row: it proposes the amount due (converted at the row's rate when the
// account's currency differs), recomputes MC from UM and the rate rounded to the account's
// currency, UM from MC by the rate, and a zero rate gives 0, never Inf or NaN.
TEST_F(PruebaLiquidaciones, DialogoDeMontoDeUnaFila) {
  TLiquidacion_Det det(kPid, dApertura);
  det.sBanco = "BANCO1";
  det.sCuenta = "CTA-CLP";
  det.dFecha = d20;
  TDetalle_Liquidacion fila;
  fila.dFecha_Mov = d15;
  fila.sMoneda_Cartera = "UF";
  fila.fMonto_Um_Movimiento = 10;
  fila.fTC_Pagado = 38050.4;
  TPago_Liquidacion pago(fila, det);
  pago.Abre();
  EXPECT_DOUBLE_EQ(fila.fMonto_Um_Pagado, 10);
  EXPECT_DOUBLE_EQ(fila.fMonto_Mc_Pagado, 380504);
  pago.Sale_Monto_UM(2.5);
  EXPECT_DOUBLE_EQ(fila.fMonto_Mc_Pagado, 95126);  // 95126.0 rounded to CLP's 0 decimals
  pago.Sale_Tipo_Cambio(40000);
  EXPECT_DOUBLE_EQ(fila.fMonto_Mc_Pagado, 100000);
  pago.Sale_Monto_MC(80000);
  EXPECT_DOUBLE_EQ(fila.fMonto_Um_Pagado, 2);
  pago.Sale_Monto_UM(0);
  EXPECT_DOUBLE_EQ(fila.fMonto_Mc_Pagado, 0);
  // Without a rate, MC takes the "BC" rate of the settlement date rather than emptying UM.
  pago.Sale_Tipo_Cambio(0);
  pago.Sale_Monto_MC(761000);
  EXPECT_DOUBLE_EQ(fila.fTC_Pagado, 38050);
  EXPECT_DOUBLE_EQ(fila.fMonto_Um_Pagado, 20);
}

// A CLP flow into a CLP account: the dialog proposes rate 1, and typing MC gives the same UM.
TEST_F(PruebaLiquidaciones, DialogoDeMontoEnLaMismaMonedaTomaTasaUno) {
  TLiquidacion_Det det(kPid, dApertura);
  det.sBanco = "BANCO1";
  det.sCuenta = "CTA-CLP";
  det.dFecha = d20;
  TDetalle_Liquidacion fila;
  fila.dFecha_Mov = d15;
  fila.sMoneda_Cartera = "CLP";
  fila.fMonto_Um_Movimiento = 5000;
  fila.fMonto_Um_Pagado = 5000;  // as the new settlement's list proposes it
  TPago_Liquidacion pago(fila, det);
  pago.Abre();
  EXPECT_DOUBLE_EQ(fila.fTC_Pagado, 1);
  EXPECT_DOUBLE_EQ(fila.fMonto_Mc_Pagado, 5000);
  pago.Sale_Monto_MC(4000);
  EXPECT_DOUBLE_EQ(fila.fMonto_Um_Pagado, 4000);
}

// The amount dialog reopened on a typed amount and left field by field untouched gives back what
// it shows: the UM a typed MC gave (rounded to the UF's four decimals) does not make the MC again
// (3,804,567 would come back 3,804,568 and 999,999 as 1,000,000), nor does the rate; a typed UM or
// rate stays as typed.
TEST_F(PruebaLiquidaciones, DialogoDeMontoReabiertoSinCambiosDevuelveLoMostrado) {
  Ejecuta("INSERT INTO KX_SYS_MON_REDON VALUES ('UF', '" + F(2000, 1, 1) + "', 4, 'R')");
  Descarga_Todas_Las_Tablas();
  TLiquidacion_Det det(kPid, dApertura);
  det.sBanco = "BANCO1";
  det.sCuenta = "CTA-CLP";
  det.dFecha = d20;
  enum TCampo { UM, TC, MC };
  const struct {
    TCampo campo;
    double fTecleado;
  } casos[] = {{MC, 3804567}, {MC, 999999}, {UM, 32.4887}, {TC, 38123.4567}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.campo) + " " + std::to_string(c.fTecleado));
    TDetalle_Liquidacion fila;
    fila.dFecha_Mov = d15;
    fila.sMoneda_Cartera = "UF";
    fila.fMonto_Um_Movimiento = fila.fMonto_Um_Pagado = 100;
    fila.fTC_Pagado = 38000;
    fila.fMonto_Mc_Movimiento = fila.fMonto_Mc_Pagado = 3800000;
    {
      TPago_Liquidacion pago(fila, det);
      pago.Abre();
      if (c.campo == UM) pago.Sale_Monto_UM(c.fTecleado);
      if (c.campo == TC) pago.Sale_Tipo_Cambio(c.fTecleado);
      if (c.campo == MC) pago.Sale_Monto_MC(c.fTecleado);
    }
    const TDetalle_Liquidacion tecleada = fila;
    EXPECT_EQ(c.campo == UM   ? fila.fMonto_Um_Pagado
              : c.campo == TC ? fila.fTC_Pagado
                              : fila.fMonto_Mc_Pagado,
              c.fTecleado);
    TPago_Liquidacion reabierto(fila, det);
    reabierto.Abre();
    reabierto.Sale_Monto_UM(fila.fMonto_Um_Pagado);
    reabierto.Sale_Tipo_Cambio(fila.fTC_Pagado);
    reabierto.Sale_Monto_MC(fila.fMonto_Mc_Pagado);
    EXPECT_EQ(fila.fMonto_Um_Pagado, tecleada.fMonto_Um_Pagado);
    EXPECT_EQ(fila.fTC_Pagado, tecleada.fTC_Pagado);
    EXPECT_EQ(fila.fMonto_Mc_Pagado, tecleada.fMonto_Mc_Pagado);
  }
}

// "Pago" on the list: each missing piece refuses with its box, stock generation with its own.
TEST_F(PruebaLiquidaciones, PagoDeUnaFilaPideFechaBancoYCuenta) {
  TLiquidacion_Det det(kPid, dApertura);
  struct TCaso {
    TFecha dFecha;
    const char* sBanco;
    const char* sCuenta;
    const char* sTexto;
    const char* sFoco;
  } casos[] = {
      {Fecha_Nula, "BANCO1", "CTA-CLP", "Debe Ingresar Fecha de Liquidacion", "Ed_Fecha"},
      {TFecha::Desde(2025, 3, 20), "", "CTA-CLP", "Debe Ingresar Codigo Banco Válido", "Ed_Banco"},
      {TFecha::Desde(2025, 3, 20), "OTRO", "CTA-CLP", "Debe Ingresar Codigo Banco Válido", "Ed_Banco"},
      {TFecha::Desde(2025, 3, 20), "BANCO1", "", "Debe Ingresar Cuenta Banco Válida", "Ed_Cuenta"},
      {TFecha::Desde(2025, 3, 20), "BANCO1", "OTRA", "Debe Ingresar Cuenta Banco Válida", "Ed_Cuenta"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.sTexto);
    det.dFecha = c.dFecha;
    det.sBanco = QString::fromUtf8(c.sBanco);
    det.sCuenta = QString::fromUtf8(c.sCuenta);
    EXPECT_FALSE(det.Valida_Pago());
    EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8(c.sTexto)});
    EXPECT_EQ(det.sCampo_Foco, c.sFoco);
  }
  det.dFecha = d20;
  det.sBanco = "BANCO1";
  det.sCuenta = "CTA-CLP";
  EXPECT_TRUE(det.Valida_Pago());
  EXPECT_TRUE(Mensajes().isEmpty());
  Planta_Bandera("VALORIZANDO");
  EXPECT_FALSE(det.Valida_Pago());
  ASSERT_EQ(Mensajes().size(), 1);
}

// A forward maturity (without an instrument code) paid by a settlement is hidden from the default view (its settlement
// shows as the summary row) and, with detailed settlements, shows with a blank settlement folio (its origin joins no
// link).
TEST_F(PruebaLiquidaciones, VencimientoForwardLiquidado) {
  Ejecuta(
      "INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Origen, "
      "Moneda_Conversion) VALUES ('001', 'FWDC', 504, 'CUI', 'BCO1', 'USD', 'CLP')");
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "V4",
                .fMonto_UM = 1000,
                .fMonto_MC = 1000,
                .sTransaccion_Omd = "FWDC",
                .sFolio_Omd = "504",
                .iItem = 1,
                .iCupon = 1});
  ASSERT_TRUE(Liquida({"V4"}, d20));
  ASSERT_TRUE(Graba_Liquidaciones(kPid, 4242, "T").Completa());
  EXPECT_EQ(Liga("V4"), "1");
  const std::vector<TFila_Liquidacion> vista = Selecciona(false);
  EXPECT_EQ(Indice(vista, "V4"), -1);
  int iResumenes = 0;
  for (const TFila_Liquidacion& f : vista) iResumenes += f.Resumen() && f.sFolio_Liquidacion == "1";
  EXPECT_EQ(iResumenes, 1);
  const std::vector<TFila_Liquidacion> detalle = Selecciona(true);
  ASSERT_GE(Indice(detalle, "V4"), 0);
  EXPECT_EQ(detalle[Indice(detalle, "V4")].sFolio_Liquidacion, " ");
  EXPECT_EQ(detalle[Indice(detalle, "V4")].sInstrumento, "FW-USD-CLP");
}

// Flows that two origins can find, planted beside the fixture's: the purchase flow of a bond
// with a detail line and a code with its descriptor (origins of the operation's flows and of the
// purchases), the maturity of a repo with a detail line (by operation detail and as a repo), the
// two legs of a currency purchase (USD in, CLP out).
class PruebaLiquidacionesFlujos : public PruebaLiquidaciones {
 protected:
  void SetUp() override {
    PruebaLiquidaciones::SetUp();
    if (HasFatalFailure()) return;
    Ejecuta({
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 15) + "', 'USD', 'BC', 'CLP', 950, NULL)",
        "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion) VALUES "
        "('001', 'COMPRA', 601, 'CUI', 'CPARTE', 'CLP')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) VALUES ('001', 'COMPRA', 601, 1, 'CUI', 'LH-C', "
        "'S', 'EMI1', 'LH', 'A', 'UF')",
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie) VALUES "
        "('LH-C', 'EMI1', 'LH', 'A')",
        "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, UNIDAD_MON) VALUES "
        "('EMI1', 'LH', 'A', '" +
            F(2000, 1, 1) + "', 'UF')",
        "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion, "
        "Moneda_Pacto) VALUES ('001', 'CPACTO', 602, 'CUI', 'CPARTE', 'CLP', 'CLP')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) VALUES ('001', 'CPACTO', 602, 1, 'CUI', 'PAG-X', "
        "'D', 'EMI2', 'PAG', 'A', 'CLP')",
        "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion) VALUES "
        "('001', 'CDIVISA', 603, 'CUI', 'CPARTE', 'USD')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) VALUES ('001', 'CDIVISA', 603, 1, 'CUI', 'USD', "
        "'N', 'EMI4', 'USD', 'A', 'USD')",
    });
    Planta_Flujo({.sTransaccion = "COMPRA",
                  .sFolio = "601",
                  .sTransaccion_Omd = "COMPRA",
                  .sFolio_Omd = "601",
                  .iItem = 1,
                  .sNemotecnico = "LH-C",
                  .sTipo = "E"});
    Planta_Flujo({.sTransaccion = "VCTO",
                  .sFolio = "V602",
                  .fMonto_UM = 1000000,
                  .fMonto_MC = 1000000,
                  .sTransaccion_Omd = "CPACTO",
                  .sFolio_Omd = "602",
                  .iItem = 1,
                  .iCupon = 1});
    Planta_Flujo({.sTransaccion = "CDIVISA",
                  .sFolio = "603",
                  .fMonto_UM = 1000,
                  .fMonto_MC = 950000,
                  .sTransaccion_Omd = "CDIVISA",
                  .sFolio_Omd = "603",
                  .sMoneda_Cartera = "USD"});
    Planta_Flujo({.sTransaccion = "CDIVISA",
                  .sFolio = "603",
                  .fMonto_UM = 950000,
                  .fMonto_MC = 950000,
                  .sTransaccion_Omd = "CDIVISA",
                  .sFolio_Omd = "603",
                  .sTipo = "E"});
  }
  // A second currency purchase, 604: 500 EUR in (worth 1,000 CLP on the 15th), 500,000 CLP out.
  void Planta_Compra_Euros() {
    Ejecuta({
        "INSERT INTO KX_SYS_MONEDAS VALUES ('EUR', 'M', 'Euro', 'EUR', 'EU', 'DIA', 'D')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 15) + "', 'EUR', 'BC', 'CLP', 1000, NULL)",
        "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Operacion) VALUES "
        "('001', 'CDIVISA', 604, 'CUI', 'CPARTE', 'EUR')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) VALUES ('001', 'CDIVISA', 604, 1, 'CUI', 'EUR', "
        "'N', 'EMI4', 'EUR', 'A', 'EUR')",
    });
    Planta_Flujo({.sTransaccion = "CDIVISA",
                  .sFolio = "604",
                  .fMonto_UM = 500,
                  .fMonto_MC = 500000,
                  .sTransaccion_Omd = "CDIVISA",
                  .sFolio_Omd = "604",
                  .sMoneda_Cartera = "EUR"});
    Planta_Flujo({.sTransaccion = "CDIVISA",
                  .sFolio = "604",
                  .fMonto_UM = 500000,
                  .fMonto_MC = 500000,
                  .sTransaccion_Omd = "CDIVISA",
                  .sFolio_Omd = "604",
                  .sTipo = "E"});
  }

  // The work rows of a flow: folio, movement type and, for dividends, instrument code.
  static std::vector<int> Filas_De(const std::vector<TFila_Liquidacion>& filas, const QString& sFolio,
                                   const QString& sTipo, const QString& sNemo = {}) {
    std::vector<int> r;
    for (size_t i = 0; i < filas.size(); ++i)
      if (filas[i].sFolio_Interno == sFolio && filas[i].sTipo_Movimiento == sTipo &&
          (sNemo.isEmpty() || filas[i].sNemotecnico == sNemo))
        r.push_back(static_cast<int>(i));
    return r;
  }
  // A new settlement of one flow on the 15th into BANCO1/CTA-CLP, and the save; its result.
  TResultado_Liquidaciones Liquida_Y_Graba(const QString& sFolio, const QString& sTipo, const QString& sNemo = {}) {
    return Liquida_Varios_Y_Graba({sFolio}, sTipo, sNemo);
  }
  // The same for several flows of one movement type in one settlement.
  TResultado_Liquidaciones Liquida_Varios_Y_Graba(const QStringList& folios, const QString& sTipo,
                                                  const QString& sNemo = {}) {
    const std::vector<TFila_Liquidacion> filas = Selecciona(true);
    QList<int> m;
    for (const QString& sFolio : folios) {
      const std::vector<int> r = Filas_De(filas, sFolio, sTipo, sNemo);
      if (r.size() != 1) {
        ADD_FAILURE() << r.size() << " filas de " << sFolio.toStdString();
        return {};
      }
      m << r.front();
    }
    if (Abre_Liquidacion(filas, m, m.front()) != TApertura_Liquidacion::Nueva) return {};
    TLiquidacion_Det det(kPid, dApertura);
    det.Carga_Nueva(filas, m);
    det.sBanco = "BANCO1";
    det.sCuenta = "CTA-CLP";
    if (!det.Sale_Fecha(d15) || !det.Acepta()) return {};
    return Graba_Liquidaciones(kPid, 4242, "T");
  }
  QString Pago_Tipo(const QString& sFolio, const QString& sTipo) {
    return Valor(
        "SELECT COALESCE(CODIGO_BANCO, '') || ':' || MONTO_MC_PAGADO || ':' || COALESCE(substr(FECHA_PAGO, "
        "1, 10), '') FROM KX_TES_EGRING WHERE FOLIO_INTERNO = '" +
        sFolio + "' AND TIPO_MOVIMIENTO = '" + sTipo + "'");
  }
  QString Ligas_Tipo(const QString& sFolio, const QString& sTipo) {
    return Valor(
        "SELECT group_concat(FOLIO_INTERNO, ',') FROM KX_TES_EGRING_LIQUIDACION WHERE FOLIO_INTERNO_EGRING = '" +
        sFolio + "' AND TIPO_MOVIMIENTO = '" + sTipo + "'");
  }
};

// One flow gives one work row whatever the number of origins that find it, and the save of its
// settlement pays that flow (and only it) and links it once.
TEST_F(PruebaLiquidacionesFlujos, UnFlujoUnaFilaYLaLiquidacionLoPaga) {
  struct TCaso {
    const char* sNombre;
    QString sFolio, sTipo, sNemo;
    QString sPago;
  } casos[] = {
      {"compra con detalle y codigo", "601", "E", {}, "BANCO1:3800000.0:2025-03-15"},
      {"vencimiento de pacto con detalle", "V602", "I", {}, "BANCO1:1000000.0:2025-03-15"},
      {"egreso de un par de divisas", "603", "E", {}, "BANCO1:950000.0:2025-03-15"},
      {"ingreso de un par de divisas", "603", "I", {}, {}},
      {"dividendo", "D1", "I", "ACC-A", {}},
  };
  const std::vector<TFila_Liquidacion> filas = Selecciona(true);
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.sNombre);
    EXPECT_EQ(Filas_De(filas, c.sFolio, c.sTipo, c.sNemo).size(), 1u);
  }
  int iFolio = 0;
  for (const TCaso& c : casos) {
    if (c.sPago.isEmpty()) continue;
    SCOPED_TRACE(c.sNombre);
    const TResultado_Liquidaciones r = Liquida_Y_Graba(c.sFolio, c.sTipo, c.sNemo);
    EXPECT_TRUE(r.Completa()) << Mensajes().join("|").toStdString();
    EXPECT_EQ(Pago_Tipo(c.sFolio, c.sTipo), c.sPago);
    EXPECT_EQ(Ligas_Tipo(c.sFolio, c.sTipo), QString::number(++iFolio));
  }
  // The other leg of the pair is untouched.
  EXPECT_EQ(Pago_Tipo("603", "I"), ":0.0:");
  // A dividend's settlement writes the flow of its code only.
  EXPECT_TRUE(Liquida_Y_Graba("D1", "I", "ACC-A").Completa());
  EXPECT_EQ(Pago("D1", "ACC-A"), "BANCO1:5000.0:2025-03-15");
  EXPECT_EQ(Pago("D1", "ACC-B"), ":0.0:");
}

// The two legs of a currency purchase are settled apart: once the outflow is settled the inflow
// still shows unsettled and can be settled; annulling the first settlement unpays the outflow
// alone, the inflow stays paid by its own settlement.
TEST_F(PruebaLiquidacionesFlujos, CadaPiernaDeUnParDeDivisasSeLiquidaYAnulaAparte) {
  ASSERT_TRUE(Liquida_Y_Graba("603", "E").Completa());
  std::vector<TFila_Liquidacion> vista = Selecciona(false);
  const std::vector<int> ingreso = Filas_De(vista, "603", "I");
  ASSERT_EQ(ingreso.size(), 1u);
  EXPECT_FALSE(vista[ingreso.front()].Con_Folio());
  EXPECT_TRUE(Filas_De(vista, "603", "E").empty());

  ASSERT_TRUE(Liquida_Y_Graba("603", "I").Completa()) << Mensajes().join("|").toStdString();
  EXPECT_EQ(Ligas_Tipo("603", "I"), "2");
  const QString sIngreso = Pago_Tipo("603", "I");
  EXPECT_TRUE(sIngreso.startsWith("BANCO1:"));

  // The summary row of settlement 1 carries the outflow's movement type and currency.
  vista = Selecciona(false);
  int iResumen = -1;
  for (size_t i = 0; i < vista.size(); ++i)
    if (vista[i].Resumen() && vista[i].sFolio_Liquidacion == "1") iResumen = static_cast<int>(i);
  ASSERT_GE(iResumen, 0);
  EXPECT_EQ(vista[iResumen].sTipo_Movimiento, "E");
  EXPECT_DOUBLE_EQ(vista[iResumen].fMonto_MC_Pagado, 950000);
  Mensajes();
  Responde_Anulacion();
  ASSERT_TRUE(Anula_Liquidacion(vista[iResumen], "T"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Pago_Tipo("603", "E"), ":0.0:");
  EXPECT_EQ(Pago_Tipo("603", "I"), sIngreso);
}

// One settlement of the USD inflow of 603 and the EUR inflow of 604 is annulled from any of its
// rows (the summary, either currency's detail row): each link unpays its own flow and nothing
// else, and the two flows are settled again under the next folio.
TEST_F(PruebaLiquidacionesFlujos, LiquidacionDeDosMonedasSeAnulaDesdeCualquierFila) {
  Planta_Compra_Euros();
  struct TDesde {
    const char* sNombre;
    QString sFolio;  // the detail row's flow; empty: the summary row
  } const desde[] = {{"resumen", {}}, {"fila en USD", "603"}, {"fila en EUR", "604"}};
  int iFolio = 0;
  for (const TDesde& d : desde) {
    SCOPED_TRACE(d.sNombre);
    const TResultado_Liquidaciones r = Liquida_Varios_Y_Graba({"603", "604"}, "I");
    ASSERT_TRUE(r.Completa()) << Mensajes().join("|").toStdString();
    const QString sLiquidacion = QString::number(++iFolio);
    EXPECT_EQ(Ligas_Tipo("603", "I"), Ligas_Tipo("604", "I"));
    EXPECT_TRUE(Ligas_Tipo("603", "I").endsWith(sLiquidacion));
    EXPECT_TRUE(Pago_Tipo("603", "I").startsWith("BANCO1:"));
    EXPECT_TRUE(Pago_Tipo("604", "I").startsWith("BANCO1:"));
    const std::vector<TFila_Liquidacion> filas = Selecciona(!d.sFolio.isEmpty());
    int iFila = -1;
    for (size_t i = 0; i < filas.size(); ++i)
      if (filas[i].sFolio_Liquidacion.trimmed() == sLiquidacion &&
          (d.sFolio.isEmpty() ? filas[i].Resumen() : filas[i].sFolio_Interno == d.sFolio))
        iFila = static_cast<int>(i);
    ASSERT_GE(iFila, 0);
    Mensajes();
    Responde_Anulacion();
    EXPECT_TRUE(Anula_Liquidacion(filas[iFila], "T"));
    EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
    EXPECT_EQ(Pago_Tipo("603", "I"), ":0.0:");
    EXPECT_EQ(Pago_Tipo("604", "I"), ":0.0:");
    EXPECT_EQ(Pago_Tipo("603", "E"), ":0.0:");
    EXPECT_EQ(Pago_Tipo("604", "E"), ":0.0:");
  }
  // Settled once more, they stay paid under the next folio.
  ASSERT_TRUE(Liquida_Varios_Y_Graba({"603", "604"}, "I").Completa()) << Mensajes().join("|").toStdString();
  EXPECT_EQ(Ligas_Tipo("603", "I"), "1,2,3,4");
  EXPECT_EQ(Ligas_Tipo("604", "I"), "1,2,3,4");
  EXPECT_TRUE(Pago_Tipo("603", "I").startsWith("BANCO1:"));
  EXPECT_TRUE(Pago_Tipo("604", "I").startsWith("BANCO1:"));
}

// An annulment whose links do not each find exactly one flow unpays nothing and is refused: a
// link of another movement type than its flow's (it finds none), a link written before links named
// their flow whole that finds a second flow of its folio, and both at once. A link that names its
// flow whole unpays it alone, whatever other flow shares its folio.
TEST_F(PruebaLiquidacionesFlujos, AnulacionConUnaLigaSinSuFlujoSeRechaza) {
  ASSERT_TRUE(Liquida_Y_Graba("601", "E").Completa());
  std::vector<TFila_Liquidacion> filas = Selecciona(true);
  const std::vector<int> r = Filas_De(filas, "601", "E");
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(filas[r.front()].sFolio_Liquidacion, "1");
  const QString sLiga_Sin_Flujo =
      "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
      "FOLIO_INTERNO_EGRING, TIPO_MOVIMIENTO) VALUES ('001', 'CUI', 'LIQTES', '1', 'VCTO', 'V2', 'E')";
  const QString sOtro_Flujo =
      "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
      "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, MONEDA_CARTERA) VALUES ('001', "
      "'COMPRA', '601', 'E', 'CUI', '" +
      F(2025, 3, 15) + "', 10, 9500, 0, 0, 'USD')";
  const QString sLiga_Antigua =
      "UPDATE KX_TES_EGRING_LIQUIDACION SET FECHA_MOV_EGRING = NULL, MONEDA_CARTERA_EGRING = NULL WHERE "
      "FOLIO_INTERNO_EGRING = '601'";
  const QString sSin_Flujo = QString::fromUtf8(
      "Otro usuario cambió o anuló el flujo VCTO V2 de la cartera CUI, que pagó la liquidación 1: ya no está como "
      "la liquidación lo grabó. Seleccione nuevamente.");
  const QString sDos_Flujos = QString::fromUtf8(
      "La liquidación 1 se grabó con una versión anterior del sistema y nombra el flujo COMPRA 601 de la cartera "
      "CUI sin su vencimiento: hoy corresponde a 2 flujos y no se sabe cuál pagó. Avise al administrador del "
      "sistema para que indique en la liga (KX_TES_EGRING_LIQUIDACION) el vencimiento y la moneda del flujo "
      "pagado.");
  const struct {
    const char* sNombre;
    QStringList antes;
    QString sCausa;
  } casos[] = {
      {"liga sin flujo", {sLiga_Sin_Flujo}, sSin_Flujo},
      {"liga antigua con dos flujos", {sOtro_Flujo, sLiga_Antigua}, sDos_Flujos},
      {"las dos", {sLiga_Sin_Flujo, sOtro_Flujo}, sSin_Flujo},
  };
  const QString sLiga_Nueva = Valor(
      "SELECT FECHA_MOV_EGRING || '|' || MONEDA_CARTERA_EGRING FROM KX_TES_EGRING_LIQUIDACION WHERE "
      "FOLIO_INTERNO_EGRING = '601'");
  ASSERT_EQ(sLiga_Nueva, F(2025, 3, 15) + "|CLP");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sNombre);
    Ejecuta("UPDATE KX_TES_EGRING_LIQUIDACION SET FECHA_MOV_EGRING = '" + F(2025, 3, 15) +
            "', MONEDA_CARTERA_EGRING = 'CLP' WHERE FOLIO_INTERNO_EGRING = '601'");
    Ejecuta(c.antes);
    Mensajes();
    Responde_Anulacion();
    EXPECT_FALSE(Anula_Liquidacion(filas[r.front()], "T"));
    EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8("No se anuló el registro\n") + c.sCausa});
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CTR_ANULACION"), "0");
    EXPECT_EQ(Valor("SELECT group_concat(MONEDA_CARTERA || ':' || COALESCE(CODIGO_BANCO, '') || ':' || "
                    "MONTO_MC_PAGADO, ',') FROM (SELECT * FROM KX_TES_EGRING WHERE FOLIO_INTERNO = '601' ORDER BY "
                    "MONEDA_CARTERA)"),
              QString(c.antes.contains(sOtro_Flujo) ? "CLP:BANCO1:3800000.0,USD::0.0" : "CLP:BANCO1:3800000.0"));
    Ejecuta({"DELETE FROM KX_TES_EGRING_LIQUIDACION WHERE FOLIO_INTERNO_EGRING = 'V2'",
             "DELETE FROM KX_TES_EGRING WHERE FOLIO_INTERNO = '601' AND MONEDA_CARTERA = 'USD'"});
  }
  // Its link names its flow whole: another flow of the folio does not stop it, and stays as it was.
  Ejecuta("UPDATE KX_TES_EGRING_LIQUIDACION SET FECHA_MOV_EGRING = '" + F(2025, 3, 15) +
          "', MONEDA_CARTERA_EGRING = 'CLP' WHERE FOLIO_INTERNO_EGRING = '601'");
  Ejecuta(sOtro_Flujo);
  Ejecuta(
      "UPDATE KX_TES_EGRING SET CODIGO_BANCO = 'BANCO9', MONTO_MC_PAGADO = 9500 WHERE FOLIO_INTERNO = '601' AND "
      "MONEDA_CARTERA = 'USD'");
  Responde_Anulacion();
  EXPECT_TRUE(Anula_Liquidacion(filas[r.front()], "T"));
  EXPECT_EQ(Valor("SELECT COALESCE(CODIGO_BANCO, '') || ':' || MONTO_MC_PAGADO FROM KX_TES_EGRING WHERE "
                  "FOLIO_INTERNO = '601' AND MONEDA_CARTERA = 'CLP'"),
            ":0.0");
  EXPECT_EQ(Valor("SELECT COALESCE(CODIGO_BANCO, '') || ':' || MONTO_MC_PAGADO FROM KX_TES_EGRING WHERE "
                  "FOLIO_INTERNO = '601' AND MONEDA_CARTERA = 'USD'"),
            "BANCO9:9500.0");
}

// A settlement of coupons V1 and V2 whose V2 row was deleted: the renumbering marks V2's link
// and moves V1's to V1's new folio. The annulment counts only the links that can name a flow:
// it unpays V1, ends the marked link with the others, and V1 is settled again.
TEST_F(PruebaLiquidaciones, LiquidacionConLigaMarcadaPorLaRefoliacionSeAnula) {
  ASSERT_TRUE(Liquida({"V1", "V2"}, d20));
  ASSERT_TRUE(Graba_Liquidaciones(kPid, 4242, "T").Completa());
  Ejecuta({"DELETE FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V2'",
           "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'VCTO', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)"});
  dialogos->respuestas = {mrOk};
  ASSERT_EQ(TActualiza_Folios_Vctos().Procesar(), TResultado_Refoliacion::Actualizado);
  const QString sV1 = Valor(
      "SELECT FOLIO_INTERNO FROM KX_TES_EGRING WHERE TRANSACCION = 'VCTO' AND NRO_CUPON = 1 AND FECHA_PAGO "
      "IS NOT NULL");
  ASSERT_FALSE(sV1.isEmpty());
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO_EGRING, ',') FROM (SELECT FOLIO_INTERNO_EGRING FROM "
                  "KX_TES_EGRING_LIQUIDACION WHERE FOLIO_INTERNO = '1' ORDER BY 1)"),
            "#V2," + sV1);
  const QString sPagado = Pago(sV1);
  EXPECT_TRUE(sPagado.startsWith("BANCO1:")) << sPagado.toStdString();

  const std::vector<TFila_Liquidacion> vista = Selecciona(false);
  int iResumen = -1;
  for (size_t i = 0; i < vista.size(); ++i)
    if (vista[i].Resumen() && vista[i].sFolio_Liquidacion == "1") iResumen = static_cast<int>(i);
  ASSERT_GE(iResumen, 0);
  Mensajes();
  Responde_Anulacion();
  EXPECT_TRUE(Anula_Liquidacion(vista[iResumen], "T"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Pago(sV1), ":0.0:");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE " + Condicion_Liga_Vigente("KX_TES_EGRING")), "0");

  ASSERT_TRUE(Liquida({sV1}, d20));
  ASSERT_TRUE(Graba_Liquidaciones(kPid, 4242, "T").Completa()) << Mensajes().join("|").toStdString();
  EXPECT_EQ(Pago(sV1), sPagado);
  EXPECT_EQ(Liga(sV1), "1,2");
}

// Coupon V1 of a settlement of V1 and V2 was paid again by a remittance loaded after the save (an
// older load did not refuse it): annulled from either of the settlement's summary rows (its own
// date, or the remittance's), the settlement unpays V2 and leaves V1 with the remittance's payment,
// naming it in the box.
TEST_F(PruebaLiquidaciones, UnaRemesaPosteriorConservaSuPagoAlAnular) {
  const TFecha d25 = TFecha::Desde(2025, 3, 25);
  const struct {
    const char* sNombre;
    TFecha dFila;
  } casos[] = {{"resumen de la fecha de la liquidacion", d20}, {"resumen de la fecha de la remesa", d25}};
  int iFolio = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sNombre);
    ASSERT_TRUE(Liquida({"V1", "V2"}, d20));
    ASSERT_TRUE(Graba_Liquidaciones(kPid, 4242, "T").Completa()) << Mensajes().join("|").toStdString();
    const QString sFolio = QString::number(++iFolio);
    ASSERT_EQ(Liga("V1"), Liga("V2"));
    Ejecuta(
        {"INSERT INTO KX_TES_EGRING_REMESAS (EMPRESA, TRANSACCION, FOLIO_INTERNO, FECHA_HORA) VALUES ('001', "
         "'REMESA', '" +
             sFolio + "', '2099-01-01 00:00:00.000')",
         "INSERT INTO KX_TES_EGRING_REMESAS_DET (EMPRESA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_OMD, "
         "FOLIO_INTERNO_OMD, ITEM_OMD, NUMERO_CUPON, FECHA_PAGO, PAGA_DIVIDENDO) VALUES ('001', 'REMESA', '" +
             sFolio + "', 'COMPRA', 501, 1, 1, '" + F(2025, 3, 25) + "', 'S')",
         "UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 3, 25) +
             "', MONTO_UM_PAGADO = 10, MONTO_MC_PAGADO = 999 WHERE FOLIO_INTERNO = 'V1'"});
    const std::vector<TFila_Liquidacion> vista = Selecciona(false);
    int iFila = -1;
    for (size_t i = 0; i < vista.size(); ++i)
      if (vista[i].Resumen() && vista[i].sFolio_Liquidacion == sFolio && vista[i].dFecha_Pago == c.dFila)
        iFila = static_cast<int>(i);
    ASSERT_GE(iFila, 0);
    Mensajes();
    Responde_Anulacion();
    EXPECT_TRUE(Anula_Liquidacion(vista[iFila], "T"));
    EXPECT_EQ(Mensajes(), QStringList{QString::fromUtf8(
                              "Registro Anulado\nQuedan con su pago, que otro proceso cambió después de la "
                              "liquidación (una remesa, otro banco o cuenta): el flujo VCTO V1 cupón 1 de la cartera "
                              "CUI. Revíselos en Pagos de Tesorería.")});
    EXPECT_EQ(Pago("V2"), ":0.0:");
    EXPECT_EQ(Pago("V1"), "BANCO1:999.0:2025-03-25");
    // The next case starts from V1 unpaid again.
    Ejecuta(
        {"UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL, MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0, CODIGO_BANCO = "
         "'', CUENTA_BANCO = '' WHERE FOLIO_INTERNO = 'V1'",
         "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'REMESA', '" + sFolio +
             "', 'I')"});
  }
  // A remittance that is annulled, or loaded before the save, leaves the payment the settlement's.
  ASSERT_TRUE(Liquida({"V1"}, d20));
  ASSERT_TRUE(Graba_Liquidaciones(kPid, 4242, "T").Completa()) << Mensajes().join("|").toStdString();
  Ejecuta(
      "INSERT INTO KX_TES_EGRING_REMESAS_DET (EMPRESA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_OMD, "
      "FOLIO_INTERNO_OMD, ITEM_OMD, NUMERO_CUPON, FECHA_PAGO, PAGA_DIVIDENDO) SELECT EMPRESA, TRANSACCION, '9', "
      "TRANSACCION_OMD, "
      "FOLIO_INTERNO_OMD, ITEM_OMD, NUMERO_CUPON, FECHA_PAGO, PAGA_DIVIDENDO FROM KX_TES_EGRING_REMESAS_DET "
      "WHERE FOLIO_INTERNO = '1'");
  Ejecuta(
      "INSERT INTO KX_TES_EGRING_REMESAS (EMPRESA, TRANSACCION, FOLIO_INTERNO, FECHA_HORA) VALUES ('001', "
      "'REMESA', '9', '2000-01-01 00:00:00.000')");
  const std::vector<TFila_Liquidacion> vista = Selecciona(false);
  int iFila = -1;
  for (size_t i = 0; i < vista.size(); ++i)
    if (vista[i].Resumen() && vista[i].sFolio_Liquidacion == "3") iFila = static_cast<int>(i);
  ASSERT_GE(iFila, 0);
  Mensajes();
  Responde_Anulacion();
  EXPECT_TRUE(Anula_Liquidacion(vista[iFila], "T"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Pago("V1"), ":0.0:");
}

// A link written before links named their flow names the flow of its own portfolio: CUI's old
// settlement of dividend D1 of ACC-A leaves RT's D1 of ACC-A unsettled, RT settles it, and
// annulling the old settlement unpays CUI's flow alone.
TEST_F(PruebaLiquidaciones, UnaLigaAnteriorNoLiquidaElDividendoDeOtraCartera) {
  Ejecuta(
      {"INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('001', 'RT', "
       "'RESERVAS', 'CLP')",
       "INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda) VALUES ('001', "
       "'RT', 'ACC-A', 'D1', 'CLP')",
       "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
       "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, NEMOTECNICO, MONEDA_CARTERA, "
       "CODIGO_BANCO, CUENTA_BANCO) SELECT EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, 'RT', FECHA_MOV, "
       "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, 0, 0, NEMOTECNICO, MONEDA_CARTERA, '', '' FROM KX_TES_EGRING "
       "WHERE FOLIO_INTERNO = 'D1' AND NEMOTECNICO = 'ACC-A'",
       "UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 3, 20) +
           "', MONTO_UM_PAGADO = 5000, MONTO_MC_PAGADO = 5000, CODIGO_BANCO = 'BANCO1', CUENTA_BANCO = 'CTA-CLP' "
           "WHERE FOLIO_INTERNO = 'D1' AND NEMOTECNICO = 'ACC-A' AND CARTERA = 'CUI'",
       "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
       "FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA) VALUES ('001', 'CUI', 'LIQTES', "
       "'9', 'DIVIDENDO', 'D1', 'ACC-A', 'I', '" +
           F(2025, 3, 20) + "')"});
  const QString sVigente =
      "SELECT group_concat(CARTERA, ',') FROM KX_TES_EGRING WHERE " + Condicion_Liga_Vigente("KX_TES_EGRING");
  EXPECT_EQ(Valor(sVigente), "CUI");
  filtros.sCartera = "RT";
  {
    const std::vector<TFila_Liquidacion> filas = Selecciona(true);
    const int i = Indice(filas, "D1", "ACC-A");
    ASSERT_GE(i, 0);
    EXPECT_EQ(filas[i].sCartera, "RT");
    EXPECT_FALSE(filas[i].Con_Folio());
  }
  ASSERT_TRUE(Liquida({"D1/ACC-A"}, d20));
  ASSERT_TRUE(Graba_Liquidaciones(kPid, 4242, "T").Completa()) << Mensajes().join("|").toStdString();
  EXPECT_EQ(Valor("SELECT FOLIO_INTERNO FROM KX_TES_EGRING_LIQUIDACION WHERE CARTERA = 'RT'"), "1");
  EXPECT_EQ(Valor(sVigente + " ORDER BY CARTERA"), "CUI,RT");

  filtros.sCartera = "CUI";
  const std::vector<TFila_Liquidacion> vista = Selecciona(false);
  int iFila = -1;
  for (size_t i = 0; i < vista.size(); ++i)
    if (vista[i].Resumen() && vista[i].sFolio_Liquidacion == "9") iFila = static_cast<int>(i);
  ASSERT_GE(iFila, 0);
  Mensajes();
  Responde_Anulacion();
  EXPECT_TRUE(Anula_Liquidacion(vista[iFila], "T"));
  EXPECT_EQ(Mensajes(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Valor("SELECT group_concat(CARTERA || ':' || COALESCE(CODIGO_BANCO, '') || ':' || MONTO_MC_PAGADO, ',') "
                  "FROM (SELECT * FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'D1' AND NEMOTECNICO = 'ACC-A' ORDER BY "
                  "CARTERA)"),
            "CUI::0.0,RT:BANCO1:5000.0");
}

// The selection compares the operations' numeric folios with the flows' text folios only in the
// text form, under every option (SQL Server would fail on a folio such as "D10").
TEST_F(PruebaLiquidaciones, LaSeleccionNoMezclaFoliosDeTextoYNumero) {
  for (bool bDetalladas : {false, true})
    for (bool bCompras_Ventas : {false, true}) {
      TFiltros_Pagos f = filtros;
      f.bCompras_Ventas = bCompras_Ventas;
      EXPECT_EQ(Comparaciones_Folio_Mezcladas(
                    TSeleccion_Liquidaciones(kPid).Sentencia(f, bDetalladas, TBanderas_Seleccion{})),
                QStringList{});
    }
}

// A flow whose bank and account are a single blank has none: it is settled on SQLite too.
TEST_F(PruebaLiquidaciones, BancoYCuentaEnBlancoSeLiquidan) {
  TFlujo f = Cupon("V7", 7);
  f.sBanco = " ";
  f.sCuenta = " ";
  Planta_Flujo(f);
  ASSERT_TRUE(Liquida({"V7"}, d20));
  Mensajes();
  const TResultado_Liquidaciones r = Graba_Liquidaciones(kPid, 4242, "T");
  EXPECT_TRUE(r.Completa()) << Mensajes().join("|").toStdString();
  EXPECT_EQ(Pago("V7"), "BANCO1:380500.0:2025-03-20");
  EXPECT_EQ(Liga("V7"), "1");
}

// A settlement dated at a time of the closing day is inside the close: whole days compare.
TEST_F(PruebaLiquidaciones, CierreDelDiaCubreUnaHoraDeEseDia) {
  ASSERT_TRUE(Liquida({"V1"}, d20));
  Ejecuta({"UPDATE KX_TES_EGRING_PAGOS SET FECHA_PAGO = '2025-03-20 10:30:00.000' WHERE MODIFICADO = 'S'",
           "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, Estado) VALUES "
           "('001', ' ', 'TESORE', ' ', '" +
               F(2025, 3, 20) + "', 'VIGENTE')"});
  Mensajes();
  const TResultado_Liquidaciones r = Graba_Liquidaciones(kPid, 4242, "T");
  EXPECT_GT(r.iCierre, 0);
  EXPECT_EQ(r.iGrabadas, 0);
  EXPECT_EQ(Pago("V1"), ":0.0:");
  EXPECT_EQ(Liga("V1"), "");
}

// A provisional settlement shows its own rows from the work table, even when a saved settlement
// has the same number; a saved one shows from its links.
TEST_F(PruebaLiquidaciones, VistaDeUnaLiquidacionProvisionalLeeLaTablaDeTrabajo) {
  // Saved settlement 1 paid an April coupon, outside the selection.
  TFlujo abril = Cupon("V9", 9);
  abril.sFecha_Mov = F(2025, 4, 15);
  Planta_Flujo(abril);
  Ejecuta(
      "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
      "FOLIO_INTERNO_EGRING, TIPO_MOVIMIENTO) VALUES ('001', 'CUI', 'LIQTES', '1', 'VCTO', 'V9', 'I')");
  ASSERT_TRUE(Liquida({"V1"}, d20));
  const std::vector<TFila_Liquidacion> filas = TSeleccion_Liquidaciones(kPid).Filas(false);
  int iResumen = -1;
  for (size_t i = 0; i < filas.size(); ++i)
    if (filas[i].Resumen() && filas[i].Modificada()) iResumen = static_cast<int>(i);
  ASSERT_GE(iResumen, 0);
  ASSERT_EQ(filas[iResumen].sFolio_Liquidacion, "1");
  ASSERT_EQ(Abre_Liquidacion(filas, {}, iResumen), TApertura_Liquidacion::Vista);
  TLiquidacion_Det det(kPid, dApertura);
  det.Carga_Vista(filas[iResumen]);
  ASSERT_EQ(det.Detalle.size(), 1u);
  EXPECT_EQ(det.Detalle[0].sFolio_Interno, "V1");
  EXPECT_DOUBLE_EQ(det.Detalle[0].fMonto_Mc_Pagado, 380500);
  EXPECT_EQ(det.sBanco, "BANCO1");
  EXPECT_EQ(det.dFecha, d20);
}

}  // namespace

namespace {

// The demo database: the two October 2025 outflows of counterparty BCH settle together into its
// peso account under "LIQTES" 2, after settlement 1 of the June coupon.
class LiquidacionesDemo : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Abre_Base_Demo());
    dmAyuda_Custodios = &custodios;
    sempresa_usuario = "001";
    sClave_Ejecucion = "5151";
  }
  void TearDown() override {
    dmAyuda_Custodios = nullptr;
    TPruebaBaseDatos::TearDown();
  }
  TdmAyuda_Custodios custodios;
};

TEST_F(LiquidacionesDemo, LasDosComprasDeBchSeLiquidanJuntas) {
  TFiltros_Pagos f;
  f.sCartera = "CUI";
  f.bCompras_Ventas = true;
  f.dDesde = TFecha::Desde(2025, 10, 1);
  f.dHasta = TFecha::Desde(2025, 10, 31);
  const TFecha dApertura = TFecha::Desde(2025, 10, 31);
  TSeleccion_Liquidaciones s("5151");
  ASSERT_TRUE(s.Selecciona(f, true, dApertura));
  const std::vector<TFila_Liquidacion> filas = s.Filas(true);
  QList<int> marcas;
  for (size_t i = 0; i < filas.size(); ++i)
    if (filas[i].sContraparte == "BCH" && filas[i].sTransaccion == "COMPRA") marcas << static_cast<int>(i);
  ASSERT_EQ(marcas.size(), 2);
  ASSERT_EQ(Abre_Liquidacion(filas, marcas, marcas.front()), TApertura_Liquidacion::Nueva);
  TLiquidacion_Det det("5151", dApertura);
  det.Carga_Nueva(filas, marcas);
  det.sBanco = "BCH";
  det.sCuenta = "00-123-45678-01";
  ASSERT_TRUE(det.Sale_Fecha(TFecha::Desde(2025, 10, 31)));
  ASSERT_TRUE(det.Acepta()) << dialogos->Textos().join("|").toStdString();
  ASSERT_TRUE(Graba_Liquidaciones("5151", 5151, "T").Completa()) << dialogos->Textos().join("|").toStdString();
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO_EGRING, ',') FROM KX_TES_EGRING_LIQUIDACION WHERE FOLIO_INTERNO "
                  "= '2'"),
            "501,502");
}

}  // namespace
