/*
 * Finds the bank account for a payment row and fills in the row's payment in the currency that
 * goes with it. Both account searches try the row's own account, then an earlier flow of the same
 * operation, then the accounts stored with the operation; the automatic one reports an error when
 * nothing turns up, while the dialog one may return empty texts. Pago_Automatico joins that search
 * to the amount calculation. Conversions are worked out on a copy and written back after success,
 * so a failed one leaves the row as it was.
 */
#include "Cuenta_Pago.h"

#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_FuncionesMemory.h"
#include "Dialecto_SQL.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"

namespace {

const QString kCuenta = QStringLiteral("BCO");

// The bank and account of the latest flow of the operation item on or before the date (with the
// work row's folio when given); empty when that flow has no account.
void Cuenta_Flujos_Anteriores(const TFila_Pago& f, TFecha dFecha, bool bMismo_Folio, QString& sBanco,
                              QString& sCuenta) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT a.CODIGO_BANCO  "));
  q.SQL.Add(QStringLiteral("      ,a.CUENTA_BANCO  "));
  q.SQL.Add(QStringLiteral("  FROM KX_TES_EGRING a "));
  q.SQL.Add(" WHERE " + Dialecto().Folio_Texto(QStringLiteral("a.FOLIO_INTERNO_OMD")) + " = :Folio_interno_omd");
  q.SQL.Add(QStringLiteral("   AND a.ITEM_OMD          = :Item_omd"));
  q.SQL.Add(QStringLiteral("   AND a.TRANSACCION_OMD   = :Transaccion_omd"));
  q.SQL.Add(QStringLiteral("   AND a.EMPRESA           = :Empresa"));
  // This test is on the outer row and not inside the MAX. With a flow on 1 March that has an
  // account and a single one on 5 March that has none, a search up to 10 March picks the 5th and
  // returns nothing; it does not fall back to the 1st.
  q.SQL.Add(QStringLiteral("   AND a.CUENTA_BANCO IS NOT NULL             "));
  q.SQL.Add(QStringLiteral(
      "   AND a.FECHA_MOV = (SELECT MAX(x.FECHA_MOV) FROM KX_TES_EGRING x WHERE x.FOLIO_INTERNO_OMD = "
      "a.FOLIO_INTERNO_OMD AND x.ITEM_OMD = a.ITEM_OMD AND x.TRANSACCION_OMD = a.TRANSACCION_OMD AND x.EMPRESA = "
      "a.EMPRESA AND x.FECHA_MOV <= :Fecha)"));
  // Narrows the outer row alone: the latest date is still taken over all folios of the operation
  // item, so that latest flow must itself belong to this folio.
  if (bMismo_Folio) q.SQL.Add(QStringLiteral("   AND a.FOLIO_INTERNO     = :Folio_interno   "));
  q.ParamByName(QStringLiteral("Folio_interno_omd")).AsString(f.sFolio_Interno_Omd);
  q.ParamByName(QStringLiteral("Item_omd")).AsInteger(f.iItem_Omd);
  q.ParamByName(QStringLiteral("Transaccion_omd")).AsString(f.sTransaccion_Omd);
  q.ParamByName(QStringLiteral("Empresa")).AsString(f.sEmpresa);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  // Bound under the same condition that added its placeholder.
  if (bMismo_Folio) q.ParamByName(QStringLiteral("Folio_interno")).AsString(f.sFolio_Interno);
  q.Open();
  // Leaves the output texts untouched when there is no account, so callers clear them beforehand.
  // An account made of blanks counts as none.
  if (q.IsEmpty() || q.FieldByName(QStringLiteral("CUENTA_BANCO")).AsString().trimmed().isEmpty()) return;
  sBanco = q.FieldByName(QStringLiteral("CODIGO_BANCO")).AsString();
  sCuenta = q.FieldByName(QStringLiteral("CUENTA_BANCO")).AsString();
}

// For a forward, the origin fields hold the credit (ABONO) account and the destination fields the
// charge (CARGO) account. If the operation is not found, the texts stay empty and bHay false.
struct TCuentas_Operacion {
  QString sBanco_Origen, sCuenta_Origen, sBanco_Destino, sCuenta_Destino, sMotivo;
  bool bHay = false;
};

// Reads by position, so each SELECT must list origin bank, destination bank, origin account and
// destination account in that order, with an optional reason fifth. It must also contain the three
// parameters bound here, which Clave_Operacion supplies.
TCuentas_Operacion Lee_Cuentas(const TFila_Pago& f, const QString& sSelect) {
  TQuery q;
  q.SQL.Add(sSelect);
  q.ParamByName(QStringLiteral("Folio_interno")).AsString(f.sFolio_Interno_Omd);
  q.ParamByName(QStringLiteral("Transaccion")).AsString(f.sTransaccion_Omd);
  q.ParamByName(QStringLiteral("Empresa")).AsString(f.sEmpresa);
  q.Open();
  TCuentas_Operacion c;
  if (q.IsEmpty()) return c;
  c.bHay = true;
  c.sBanco_Origen = q.Fields(0).AsString();
  c.sBanco_Destino = q.Fields(1).AsString();
  c.sCuenta_Origen = q.Fields(2).AsString();
  c.sCuenta_Destino = q.Fields(3).AsString();
  c.sMotivo = q.FieldCount() > 4 ? q.Fields(4).AsString() : QString();
  return c;
}

// The operation's folio is a number; the row's is text ("D10" for a dividend): compared as text.
QString Clave_Operacion() {
  return "  WHERE " + Dialecto().Folio_Texto(QStringLiteral("FOLIO_INTERNO")) +
         " = :Folio_interno     AND TRANSACCION   = :Transaccion       AND EMPRESA       = :Empresa       ";
}

// True when the reason has a RESULT-FWD parameter whose value is ENTFIS; a reason without one
// counts as not physical.
bool Entrega_Fisica(const QString& sMotivo) {
  QString sValor;
  bool bEncontrado = false;
  Leer_Parametro_Proceso(QStringLiteral("RESULT-FWD"), sMotivo, sValor, bEncontrado);
  return bEncontrado && sValor.trimmed() == QLatin1String("ENTFIS");
}

}  // namespace

// True selects the credit account, false the charge account. A sale takes credit just for physical
// delivery with type "I", and a purchase takes credit in every other case: a purchase with
// physical delivery and "I" gives charge, the same purchase with "E" gives credit.
bool Forward_Abono_Automatico(bool bVenta, bool bEntrega_Fisica, const QString& sTipo) {
  const bool bIngreso = sTipo.trimmed() == QLatin1String("I");
  if (bVenta) return bEntrega_Fisica && bIngreso;
  return !(bEntrega_Fisica && bIngreso);
}

// Same meaning of the result, different rule: for types "I" and "E" the answer is the opposite of
// Forward_Abono_Automatico. A sale with physical delivery and "I" gives charge here and credit
// there, so the two cannot replace each other.
bool Forward_Abono_Dialogo(bool bVenta, bool bEntrega_Fisica, const QString& sTipo) {
  const bool bEgreso = sTipo.trimmed() == QLatin1String("E");
  if (bVenta) return !bEntrega_Fisica || bEgreso;
  return bEntrega_Fisica && !bEgreso;
}

// Returns true with both texts filled, or false with both empty after showing an error. The
// sources are tried in order, and the operation's tables are read only if no earlier flow supplied
// an account.
bool Cuenta_Defecto_Automatica(const TFila_Pago& f, TFecha dFecha, QString& sBanco, QString& sCuenta) {
  sBanco = f.sCodigo_Banco;
  sCuenta = f.sCuenta_Banco;
  if (!sBanco.trimmed().isEmpty() && !sCuenta.trimmed().isEmpty()) return true;
  // A half-filled pair is dropped whole, so the row's bank is not combined with an account from
  // another source.
  sBanco.clear();
  sCuenta.clear();
  Cuenta_Flujos_Anteriores(f, dFecha, true, sBanco, sCuenta);
  if (sCuenta.trimmed().isEmpty()) {
    const bool bForward = transaccion_implica_Mem(f.sTransaccion_Omd, QStringLiteral("FORWARD"));
    const bool bSpot = transaccion_implica_Mem(f.sTransaccion_Omd, QStringLiteral("SPOT"));
    if (!bForward && !bSpot) {
      const TCuentas_Operacion c =
          Lee_Cuentas(f,
                      " SELECT BANCO_ORIGEN, BANCO_DESTINO, CTA_BANCO_ORIGEN, CTA_BANCO_DESTINO, CODIGO_BOLSA"
                      "   FROM KX_TRA_OMD " +
                          Clave_Operacion());
      // Sales take the origin side and everything else the destination. The test reads the row's
      // own transaction, while the spot and forward tests above read the operation's.
      const bool bOrigen = transaccion_implica_Mem(f.sTransaccion, QStringLiteral("VENTA"));
      sBanco = bOrigen ? c.sBanco_Origen : c.sBanco_Destino;
      sCuenta = bOrigen ? c.sCuenta_Origen : c.sCuenta_Destino;
    } else if (bSpot) {
      const TCuentas_Operacion c =
          Lee_Cuentas(f,
                      " SELECT BANCO_ORIGEN, BANCO_DESTINO, CTA_BANCO_ORIGEN, CTA_BANCO_DESTINO"
                      "   FROM KX_TRA_OMD " +
                          Clave_Operacion());
      // For a spot the movement type decides: "E" takes the destination, any other value, blank
      // included, the origin.
      const bool bOrigen = f.sTipo_Movimiento.trimmed() != QLatin1String("E");
      sBanco = bOrigen ? c.sBanco_Origen : c.sBanco_Destino;
      sCuenta = bOrigen ? c.sCuenta_Origen : c.sCuenta_Destino;
    } else {
      const TCuentas_Operacion c =
          Lee_Cuentas(f,
                      " SELECT BANCO_ABONO, BANCO_CARGO, CTA_BANCO_ABONO, CTA_BANCO_CARGO, MOTIVO_OMD"
                      "   FROM KX_TRA_FWD " +
                          Clave_Operacion());
      const bool bAbono = Forward_Abono_Automatico(transaccion_implica_Mem(f.sTransaccion_Omd, QStringLiteral("VENTA")),
                                                   Entrega_Fisica(c.sMotivo), f.sTipo_Movimiento);
      sBanco = bAbono ? c.sBanco_Origen : c.sBanco_Destino;
      sCuenta = bAbono ? c.sCuenta_Origen : c.sCuenta_Destino;
    }
  }
  // Covers every source above, including an earlier flow that had an account but a blank bank
  // code.
  if (sBanco.trimmed().isEmpty() || sCuenta.trimmed().isEmpty()) {
    Mensaje_Opciones(
        "No se encontro Cuenta Banco para Transaccion: " + f.sTransaccion_Omd + " Folio: " + f.sFolio_Interno_Omd,
        QStringLiteral("ERROR al Realizar el Pago Automatico"), TTipoDialogo::Error, {TBoton::Aceptar});
    sBanco.clear();
    sCuenta.clear();
    return false;
  }
  return true;
}

// The same order of sources as the automatic search, but earlier flows of any folio count, and an
// empty result is returned without a message.
void Cuenta_Defecto_Dialogo(const TFila_Pago& f, TFecha dFecha, QString& sBanco, QString& sCuenta) {
  sBanco = f.sCodigo_Banco;
  sCuenta = f.sCuenta_Banco;
  if (!sBanco.trimmed().isEmpty() && !sCuenta.trimmed().isEmpty()) return;
  sBanco.clear();
  sCuenta.clear();
  Cuenta_Flujos_Anteriores(f, dFecha, false, sBanco, sCuenta);
  if (!sCuenta.trimmed().isEmpty()) return;
  // Forwards put their credit account in the origin places and their charge account in the
  // destination places.
  const TCuentas_Operacion c =
      Lee_Cuentas(f,
                  " SELECT BANCO_ORIGEN      , BANCO_DESTINO, CTA_BANCO_ORIGEN, CTA_BANCO_DESTINO, MOTIVO as MOTIVO_OMD"
                  "   FROM KX_TRA_OMD        " +
                      Clave_Operacion() +
                      " UNION "
                      " SELECT BANCO_ABONO      , BANCO_CARGO, CTA_BANCO_ABONO, CTA_BANCO_CARGO, MOTIVO_OMD"
                      "   FROM KX_TRA_FWD        " +
                      Clave_Operacion());
  // The spot test comes first and wins if both would match. It reads the row's transaction,
  // whereas the forward test reads the operation's.
  bool bOrigen;
  if (transaccion_implica_Mem(f.sTransaccion, QStringLiteral("SPOT")))
    bOrigen = f.sTipo_Movimiento.trimmed() != QLatin1String("E");
  else if (transaccion_implica_Mem(f.sTransaccion_Omd, QStringLiteral("FORWARD")))
    bOrigen = Forward_Abono_Dialogo(transaccion_implica_Mem(f.sTransaccion_Omd, QStringLiteral("VENTA")),
                                    Entrega_Fisica(c.sMotivo), f.sTipo_Movimiento);
  else
    bOrigen = transaccion_implica_Mem(f.sTransaccion, QStringLiteral("VENTA"));
  sBanco = bOrigen ? c.sBanco_Origen : c.sBanco_Destino;
  sCuenta = bOrigen ? c.sCuenta_Origen : c.sCuenta_Destino;
}

bool Calcula_MC_Fila(TFila_Pago& f, bool bMovto_Caja, TMonedas_Pago& monedas) {
  TPago_Flujo p = f.Pago(bMovto_Caja, monedas);
  const QString sMoneda = Moneda_Pagado_Requerida(p, monedas);
  QString sTitulo, sMensaje;
  if (sMoneda.isEmpty()) {
    sTitulo = QStringLiteral("Pagos Tesoreria");
    sMensaje = "La cuenta " + f.sCodigo_Banco.trimmed() + "/" + f.sCuenta_Banco.trimmed() +
               " no tiene moneda vigente: no se calculó el pago de " + f.Texto_Flujo();
  }
  // With no currency the conversion is not attempted, and the message built above is shown;
  // otherwise Calcula_Pagado_MC supplies the title and text of its own failure.
  if (sMoneda.isEmpty() || !Calcula_Pagado_MC(p, sMoneda, sTitulo, sMensaje)) {
    Mensaje_Opciones(sMensaje, sTitulo, TTipoDialogo::Error, {TBoton::Aceptar});
    return false;
  }
  f.Toma_Pago(p);
  return true;
}

bool Cambia_Cuenta_Fila(TFila_Pago& f, const QString& sBanco, const QString& sCuenta, bool bMovto_Caja,
                        TMonedas_Pago& monedas) {
  // All changes go to a copy, so returning false leaves f with its former account and amounts.
  TFila_Pago g = f;
  g.sCodigo_Banco = sBanco;
  g.sCuenta_Banco = sCuenta;
  // Amounts made for another currency than the new account's are made again for it, on the row's
  // own payment date; without "MOVTO_CAJA" the account does not decide the currency.
  if (!bMovto_Caja || Pagado_Vigente(g.Pago(true, monedas), monedas) || g.dFecha_Pago.Es_Nula()) {
    // The account changes alone in three cases: it does not decide the currency, the paid amounts
    // already suit it, or the row has no payment date yet.
    f = g;
    return true;
  }
  const QString sMoneda = Moneda_Pagado_Requerida(g.Pago(true, monedas), monedas);
  // Refuses, for example, a row with UM 0 and MC 500. A row with both at zero goes on to the
  // calculation, and so does one without a currency, which Calcula_MC_Fila then reports.
  if (!sMoneda.isEmpty() && g.fMonto_UM_Pagado == 0 && g.fMonto_MC_Pagado != 0) {
    // Nothing to make the MC from: the row keeps what it has.
    Mensaje_Opciones("El pago de " + g.Texto_Flujo() + " no tiene monto UM del que calcular su monto MC en " + sMoneda +
                         ": ingrese su pago en \"Detalle Pago\".",
                     QStringLiteral("Pagos Tesoreria"), TTipoDialogo::Error, {TBoton::Aceptar});
    return false;
  }
  if (!Calcula_MC_Fila(g, true, monedas)) return false;
  f = g;
  return true;
}

// True means the row was changed and marked "S" in sModificado. False covers both a row that
// needed nothing and one that could not be paid.
bool Pago_Automatico(TFila_Pago& f, TFecha dHasta, bool bMovto_Caja) {
  TMonedas_Pago monedas;
  // Being paid takes both a date and a non-zero MC amount: a row with a date but MC 0 is processed
  // as unpaid.
  const bool bPagada = !f.dFecha_Pago.Es_Nula() && f.fMonto_MC_Pagado != 0;
  if (!bMovto_Caja) {
    if (bPagada) return false;
    f.dFecha_Pago = dHasta;
    f.fMonto_UM_Pagado = f.fMonto_UM_Movimiento;
    f.fMonto_MC_Pagado = f.fMonto_MC_Movimiento;
    // The flow's own amounts due, in its MC currency.
    TPago_Flujo p = f.Pago(false, monedas);
    // The payment is taken from the row after its date and amounts are set, so the seal goes on
    // the new figures before Toma_Pago brings them back.
    Sella_Pagado(p, TOrigen_Pagado::Propio, p.sMoneda_Flujo);
    f.Toma_Pago(p);
    f.sModificado = QStringLiteral("S");
    return true;
  }
  QString sBanco, sCuenta;
  if (!Cuenta_Defecto_Automatica(f, dHasta, sBanco, sCuenta)) return false;
  if (bPagada) {
    // A paid row changes only when the rule gave it another bank or account; only then is it
    // marked for the save, with its amounts in the new account's currency.
    if (sBanco == f.sCodigo_Banco && sCuenta == f.sCuenta_Banco) return false;
    if (!Cambia_Cuenta_Fila(f, sBanco, sCuenta, true, monedas)) return false;
    f.sModificado = QStringLiteral("S");
    return true;
  }
  TFila_Pago g = f;
  g.sCodigo_Banco = sBanco;
  g.sCuenta_Banco = sCuenta;
  g.dFecha_Pago = dHasta;
  // Just the UM amount is copied here. Unlike the branch without bMovto_Caja, the MC amount is not
  // taken from the flow but left to Calcula_MC_Fila, since the account may call for another
  // currency.
  g.fMonto_UM_Pagado = f.fMonto_UM_Movimiento;
  // A failed conversion pays nothing: the row keeps its state (a date without its MC amount
  // would count as paid).
  if (!Calcula_MC_Fila(g, true, monedas)) return false;
  g.sModificado = QStringLiteral("S");
  f = g;
  return true;
}
