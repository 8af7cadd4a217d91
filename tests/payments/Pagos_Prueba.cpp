/*
 * Plants the rows that payment tests start from and reads back what the code under test leaves in
 * the work table and the dialogs. SetUp must run first, as it connects the global modules and
 * inserts the currencies, the portfolio and the transaction implications the other rows refer to.
 * Planta_Origenes then builds a set of flows through Planta_Flujo, each tied to its origin by
 * transaction, folio and item or by its own folio, while the smaller methods add accounts, rates,
 * flags and work rows as a test needs them. The last two methods prepare a payment row in memory
 * and don't touch the database.
 */
#include "Pagos_Prueba.h"

#include "DM_Ayuda_Custodios.h"
#include "DM_Carteras.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"

// Completed here rather than in the class, so it has to stay above SetUp, where make_shared needs
// the full type.
struct TPruebaPagos::TModulos {
  TdmAyuda_Custodios custodios;
  TdmCarteras carteras;
  TdmIdentidad_Direccion identidad;
};

void TPruebaPagos::TearDown() {
  // The globals let go of the modules before reset destroys them; the database fixture underneath
  // is taken down last.
  dmAyuda_Custodios = nullptr;
  dmCarteras = nullptr;
  dmIdentidad_Direccion = nullptr;
  modulos_.reset();
  TPruebaBaseDatos::TearDown();
}

void TPruebaPagos::SetUp() {
  TPruebaBaseDatos::SetUp();
  // After a fatal failure in the base the modules are never created; TearDown still works, since
  // resetting an empty pointer does nothing.
  if (HasFatalFailure()) return;
  modulos_ = std::make_shared<TModulos>();
  dmAyuda_Custodios = &modulos_->custodios;
  dmCarteras = &modulos_->carteras;
  dmIdentidad_Direccion = &modulos_->identidad;
  sempresa_usuario = QStringLiteral("001");
  Ejecuta({
      "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
      "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
      "INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', 'US', 'DIA', 'D')",
      "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
      "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '" + F(2000, 1, 1) + "', 0, 'R')",
      "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('001', 'CUI', "
      "'CARTERA UNO', 'CLP')",
  });
  // Pairs of transaction and implication, split at the colon. A transaction with two implications
  // appears twice: FWDV is both FORWARD and VENTA, CPACTO both PACTO and COMPRA. VCTO has none, so
  // a maturity flow gets its nature from the operation it points to.
  const QStringList implicancias{"COMPRA:COMPRA", "VENTA:VENTA",   "FWDC:FORWARD",   "FWDV:FORWARD",   "FWDV:VENTA",
                                 "CPACTO:PACTO",  "CPACTO:COMPRA", "CDIVISA:DIVISA", "CDIVISA:COMPRA", "SPOT:SPOT"};
  for (const QString& i : implicancias) {
    const QStringList p = i.split(QLatin1Char(':'));
    Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('" + p[0] + "', '" + p[1] + "')");
  }
}

// The row is always a VCTO of company 001; the process id and creation date are free, so a test
// can plant rows of another process or of an older day.
void TPruebaPagos::Planta_Trabajo(const QString& sPid, const QString& sFolio, TFecha dCreacion) {
  Ejecuta(QStringLiteral("INSERT INTO KX_TES_EGRING_PAGOS (EMPRESA, FOLIO_INTERNO, TRANSACCION, PID, FECHA_CREACION) "
                         "VALUES ('001', '%1', 'VCTO', '%2', '%3')")
              .arg(sFolio, sPid, dCreacion.Texto_Almacen()));
}

// Folios come back in text order, so V10 stands before V2, and a folio planted twice is listed
// twice. No rows give an empty list rather than a list with one empty string.
QStringList TPruebaPagos::Folios_Trabajo(const QString& sPid) {
  const QString t = Valor(
      "SELECT group_concat(FOLIO_INTERNO, ',') FROM (SELECT FOLIO_INTERNO FROM KX_TES_EGRING_PAGOS WHERE PID = '" +
      sPid + "' ORDER BY FOLIO_INTERNO)");
  return t.isEmpty() ? QStringList{} : t.split(QLatin1Char(','));
}

// Tells apart equal folios of different transactions. The order is that of the joined text:
// COMPRA:503 comes before VCTO:V1.
QStringList TPruebaPagos::Filas_Trabajo(const QString& sPid) {
  const QString t = Valor(
      "SELECT group_concat(x, ',') FROM (SELECT TRANSACCION || ':' || FOLIO_INTERNO AS x FROM KX_TES_EGRING_PAGOS "
      "WHERE PID = '" +
      sPid + "' ORDER BY 1)");
  return t.isEmpty() ? QStringList{} : t.split(QLatin1Char(','));
}

void TPruebaPagos::Planta_Flujo(const TFlujo& f) {
  // An empty field is stored as NULL, not as an empty string, so a flow without a payment date has
  // none in the database either.
  auto txt = [](const QString& s) { return s.isEmpty() ? QStringLiteral("NULL") : "'" + s + "'"; };
  // The values go in by two calls because one takes at most nine strings: the first fills %1 to
  // %9, the second %10 to %17. The second call scans the text again, so no value of the first may
  // contain a percent sign followed by a digit. The operation folio stands without quotes and must
  // be a number or NULL. Four fixed decimals keep 1234.5678 whole and write 3800000 without an
  // exponent.
  Ejecuta(QStringLiteral(
              "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
              "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, FECHA_PAGO, "
              "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO, MONEDA_CARTERA, CODIGO_BANCO, "
              "CUENTA_BANCO) VALUES ('001', '%1', '%2', '%3', 'CUI', '%4', %5, %6, %7, %8, %9, %10, %11, %12, %13, "
              "%14, '%15', %16, %17)")
              .arg(f.sTransaccion, f.sFolio, f.sTipo, f.sFecha_Mov, QString::number(f.fMonto_UM, 'f', 4),
                   QString::number(f.fMonto_MC, 'f', 4), QString::number(f.fPagado_UM, 'f', 4),
                   QString::number(f.fPagado_MC, 'f', 4), txt(f.sFecha_Pago))
              .arg(txt(f.sTransaccion_Omd), f.sFolio_Omd, QString::number(f.iItem), QString::number(f.iCupon),
                   txt(f.sNemotecnico), f.sMoneda_Cartera, txt(f.sBanco), txt(f.sCuenta)));
}

// Thirteen numbered cases make fourteen flows, because case 1 has two, and two more follow that a
// selection should leave out. Tests may depend on the full set, so a flow added here can change
// their expected lists. The amounts agree with a UF of 38000: 100 is 3800000, and the sale of -50
// is -1900000.
void TPruebaPagos::Planta_Origenes() {
  auto omd = [this](const QString& t, int folio, const QString& moneda = QStringLiteral("CLP")) {
    Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, "
                           "Moneda_Operacion, Moneda_Pacto) VALUES ('001', '%1', %2, 'CUI', 'CPARTE', '%3', 'CLP')")
                .arg(t)
                .arg(folio)
                .arg(moneda));
  };
  // The item is always 1, which is what the flows with an item refer to. The arguments fill the
  // placeholders in the order mnemonic, type, issuer, instrument, not in the order of the
  // parameters.
  auto detalle = [this](const QString& t, int folio, const QString& tipo, const QString& emisor,
                        const QString& instrumento, const QString& nemo) {
    Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                           "Nemotecnico, Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) VALUES ('001', "
                           "'%1', %2, 1, 'CUI', '%3', '%4', '%5', '%6', 'A', 'UF')")
                .arg(t)
                .arg(folio)
                .arg(nemo, tipo, emisor, instrumento));
  };
  // 1: serial bond coupon (and a negative one); 2: deposit; 3: the purchase flow of a bond.
  omd("COMPRA", 501);
  detalle("COMPRA", 501, "S", "EMI1", "BONO", "BONO-A");
  // Of the operations planted here, 501 alone gets a debtor name, so it should show up with the
  // flows of that purchase and nowhere else.
  Ejecuta(
      "INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, NOMBRE_DEUDOR) VALUES ('001', "
      "'COMPRA', 501, 1, 'DEUDOR UNO')");
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "V1",
                .sTransaccion_Omd = "COMPRA",
                .sFolio_Omd = "501",
                .iItem = 1,
                .iCupon = 3,
                .sNemotecnico = "BONO-A"});
  // Same operation and item as V1: the coupon number, 4 instead of 3, and the sign separate the
  // two.
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "V3",
                .fMonto_UM = -5,
                .fMonto_MC = -190000,
                .sTransaccion_Omd = "COMPRA",
                .sFolio_Omd = "501",
                .iItem = 1,
                .iCupon = 4,
                .sNemotecnico = "BONO-A"});
  omd("COMPRA", 502);
  detalle("COMPRA", 502, "D", "EMI2", "DPF", "DPF-B");
  // The one maturity flow planted as already paid, with both amounts and a payment date in March.
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "V2",
                .sTransaccion_Omd = "COMPRA",
                .sFolio_Omd = "502",
                .iItem = 1,
                .iCupon = 1,
                .sNemotecnico = "DPF-B",
                .sFecha_Pago = F(2025, 3, 20),
                .fPagado_UM = 100,
                .fPagado_MC = 3800000});
  omd("COMPRA", 503);
  detalle("COMPRA", 503, "S", "EMI1", "LH", "LH-C");
  // LH-C is the one fixed-income paper given a master row here; BONO-A and DPF-B have just their
  // operation details.
  Ejecuta(
      "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento) VALUES ('LH-C', "
      "'EMI1', 'LH')");
  // The flow belongs to the purchase itself, so its own transaction and folio are equal to those
  // of its origin.
  Planta_Flujo({.sTransaccion = "COMPRA",
                .sFolio = "503",
                .sTransaccion_Omd = "COMPRA",
                .sFolio_Omd = "503",
                .iItem = 1,
                .sNemotecnico = "LH-C",
                .sTipo = "E"});
  // 4: forward; 5: forward on a curve; 6: repo maturity.
  Ejecuta(
      "INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Origen, "
      "Moneda_Conversion) VALUES ('001', 'FWDC', 504, 'CUI', 'BCO1', 'USD', 'CLP')");
  // Forwards have no row in KX_TRA_OMD. V4 and V5 both point to FWDC and differ by the table that
  // holds the folio, 504 in KX_TRA_FWD and 505 in KX_TRA_FWD_CURVA; the counterparties BCO1 and
  // EMI5 show which one was found.
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "V4",
                .sTransaccion_Omd = "FWDC",
                .sFolio_Omd = "504",
                .iItem = 1,
                .iCupon = 1,
                .sMoneda_Cartera = "USD"});
  Ejecuta(
      "INSERT INTO KX_TRA_FWD_CURVA (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, Moneda_Origen, "
      "Moneda_Conversion) VALUES ('001', 'FWDC', 505, 'CUI', 'EMI5', 'USD', 'CLP')");
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "V5",
                .sTransaccion_Omd = "FWDC",
                .sFolio_Omd = "505",
                .iItem = 1,
                .iCupon = 1,
                .sMoneda_Cartera = "USD"});
  // The header has no detail row although the flow names item 1, so a query that demands a detail
  // would lose it.
  omd("CPACTO", 506);
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "V6",
                .sTransaccion_Omd = "CPACTO",
                .sFolio_Omd = "506",
                .iItem = 1,
                .iCupon = 1});
  // 7: a sale (negative amount, paid in March); 8: repo purchase; 9: currency purchase.
  omd("VENTA", 507);
  detalle("VENTA", 507, "S", "EMI1", "BONO", "BONO-A");
  // Movement and paid amounts are both negative, so what is left to pay is -50 - (-50) = 0.
  Planta_Flujo({.sTransaccion = "VENTA",
                .sFolio = "507",
                .fMonto_UM = -50,
                .fMonto_MC = -1900000,
                .sTransaccion_Omd = "VENTA",
                .sFolio_Omd = "507",
                .sFecha_Pago = F(2025, 3, 25),
                .fPagado_UM = -50,
                .fPagado_MC = -1900000});
  omd("CPACTO", 508);
  Planta_Flujo({.sTransaccion = "CPACTO", .sFolio = "508", .sTransaccion_Omd = "CPACTO", .sFolio_Omd = "508"});
  // The operation itself is in USD, unlike the other headers, which keep the default CLP.
  omd("CDIVISA", 509, "USD");
  detalle("CDIVISA", 509, "N", "EMI4", "USD", "USD");
  Planta_Flujo({.sTransaccion = "CDIVISA",
                .sFolio = "509",
                .sTransaccion_Omd = "CDIVISA",
                .sFolio_Omd = "509",
                .sMoneda_Cartera = "USD"});
  // 10: dividend; 11: commitment (paid MC with four decimals); 12: spot; 13: fund distribution.
  Ejecuta(
      {"INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda) VALUES ('001', "
       "'CUI', 'ACC-A', 'D10', 'CLP')",
       "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) "
       "VALUES ('ACC-A', '" +
           F(2000, 1, 1) + "', 'EMI3', 'ACC')",
       "INSERT INTO KX_RES_DISTRIBUCION_NAV (Empresa, Cartera, Transaccion, Folio_Interno, Nemotecnico, Moneda) "
       "VALUES ('001', 'CUI', 'MOVNAV', 'N13', 'FONDO-A', 'CLP')",
       "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) "
       "VALUES ('FONDO-A', '" +
           F(2000, 1, 1) + "', 'EMI6', 'CFI')"});
  // A dividend has no operation: its folio D10 is the dividend number, and the issuer EMI3 is
  // reached through the mnemonic.
  Planta_Flujo({.sTransaccion = "DIVIDENDO", .sFolio = "D10", .sNemotecnico = "ACC-A"});
  // Nothing else is planted for this folio, so the flow has no origin to be found by.
  Planta_Flujo({.sTransaccion = "COMP", .sFolio = "C11", .fPagado_MC = 1234.5678});
  omd("SPOT", 512);
  Planta_Flujo({.sTransaccion = "SPOT", .sFolio = "512", .sTransaccion_Omd = "SPOT", .sFolio_Omd = "512"});
  // Tied to its distribution by the folio N13, and through FONDO-A to the issuer EMI6.
  Planta_Flujo({.sTransaccion = "MOVNAV", .sFolio = "N13", .sNemotecnico = "FONDO-A"});
  // Out of the selection: another month, an annulled operation, another portfolio.
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "VABRIL",
                .sFecha_Mov = F(2025, 4, 15),
                .sTransaccion_Omd = "COMPRA",
                .sFolio_Omd = "501",
                .iItem = 1,
                .iCupon = 5});
  omd("COMPRA", 520);
  detalle("COMPRA", 520, "S", "EMI1", "BONO", "BONO-A");
  // Operation 520 is built like 501 and the annulment row makes the difference. The folio is given
  // there as text, while the operation has it as a number.
  Ejecuta(
      "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'COMPRA', '520', "
      "'I')");
  Planta_Flujo({.sTransaccion = "VCTO",
                .sFolio = "VANULADO",
                .sTransaccion_Omd = "COMPRA",
                .sFolio_Omd = "520",
                .iItem = 1,
                .iCupon = 1});
}

// The account is filed under company 001, with the bank as its counterpart. The bank's identity is
// inserted with OR IGNORE so that several accounts, for example one in CLP and one in USD, can be
// planted at one bank.
void TPruebaPagos::Planta_Cuenta(const QString& sBanco, const QString& sCuenta, const QString& sMoneda) {
  // The holder is an identity: the account searches join it.
  Ejecuta(QStringLiteral("INSERT OR IGNORE INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural, "
                         "Razon_Social_Pat) VALUES ('%1', 'J', '%2')")
              .arg(sBanco, "BANCO " + sBanco));
  Ejecuta(QStringLiteral("INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, "
                         "Fecha_Desde, Moneda) VALUES ('001', 'BCO', '%1', '%2', '%3', '%4')")
              .arg(sBanco, sCuenta, F(2000, 1, 1), sMoneda));
}

// The rates exist for 31 March 2025 alone; a test that converts on another day needs its own rows.
// On that day 100 UF come to 3800000 CLP and 100 USD to 95000.
void TPruebaPagos::Planta_Cambios_Y_Folios_Liquidacion() {
  Ejecuta({
      "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 31) + "', 'UF', 'BC', 'CLP', 38000, NULL)",
      "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 31) + "', 'USD', 'BC', 'CLP', 950, NULL)",
      "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'LIQTES', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)",
  });
}

// Flags share the table of implications: the company code stands where a transaction would, and
// the flag where its implication would.
void TPruebaPagos::Planta_Bandera(const QString& sBandera) {
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', '" + sBandera + "')");
}

// Reading empties the list, so each call returns the messages since the previous one, and a second
// call in a row returns none.
QStringList TPruebaPagos::Mensajes() {
  QStringList t = dialogos->Textos();
  dialogos->mensajes.clear();
  return t;
}

// Leaves the row as if its paid amount had been typed in. Pago must come first because it fills
// the currencies that decide which one the seal requires; the seal is put on the separate payment,
// so it reaches the row through Toma_Pago.
void TPruebaPagos::Sella_Tecleado(TFila_Pago& f, bool bMovto_Caja) {
  TMonedas_Pago monedas;
  TPago_Flujo p = f.Pago(bMovto_Caja, monedas);
  Sella_Pagado(p, TOrigen_Pagado::Tecleado, Moneda_Pagado_Requerida(p, monedas));
  f.Toma_Pago(p);
}

// Takes the row's present values as those read from storage. Call it once the payment fields are
// set: whatever changes afterwards differs from this base. Bank and account are trimmed in the
// base, while the row keeps its own text.
void TPruebaPagos::Como_Leida(TFila_Pago& f) {
  f.Base_MC = {};
  f.Base_MC.origen = TOrigen_Pagado::Leido;
  f.Base_MC.dFecha = f.dFecha_Pago;
  f.Base_MC.sBanco = f.sCodigo_Banco.trimmed();
  f.Base_MC.sCuenta = f.sCuenta_Banco.trimmed();
  f.Base_MC.fUM = f.fMonto_UM_Pagado;
  f.Base_MC.fMC = f.fMonto_MC_Pagado;
}
