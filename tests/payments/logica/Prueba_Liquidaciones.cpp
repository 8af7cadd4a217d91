#include <gtest/gtest.h>

#include "Anulacion.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Global_Var.h"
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
  EXPECT_FALSE(vacio.Acepta());
  EXPECT_EQ(Mensajes().size(), 1);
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
  double fVcto = 0, fPagado = 0;
  TSeleccion_Liquidaciones(kPid).Totales(fVcto, fPagado);
  // The two settlements once each, and V3 that the maturity run paid.
  EXPECT_DOUBLE_EQ(fPagado, 771000 + 380000);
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
  double fUM = 0, fMC = 0;
  det.Suma_Totales(fUM, fMC);
  EXPECT_DOUBLE_EQ(fMC, 385500);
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
  EXPECT_TRUE(m.contains("ERROR al Actualizar Registro en Tabla KX_TES_EGRING Folio OMD :501 Item :1 Nro.Cupón :2"))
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
  pago.Sale_Tipo_Cambio(0);
  pago.Sale_Monto_MC(1000);
  EXPECT_DOUBLE_EQ(fila.fMonto_Um_Pagado, 0);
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
