/*
 * Classifies a flow's payment from the columns read and builds the SQL test for a live settlement
 * link, joined to the flow by Mismo_Flujo.
 */
#include "Egring.h"

#include "Clave_Flujo.h"

TEstado_Pago Estado_Pago(const TPago_Egring& p) {
  // Tested first, or a row with nothing paid would come out as Con_Diferencia; a null date with
  // either amount paid still does.
  if (p.dFecha_Pago.Es_Nula() && p.fMonto_UM_Pagado == 0 && p.fMonto_MC_Pagado == 0) return TEstado_Pago::Impago;
  if (!p.dFecha_Pago.Es_Nula() && p.dFecha_Pago == p.dFecha_Mov && p.fMonto_UM_Pagado == p.fMonto_UM_Movimiento)
    return TEstado_Pago::Pagado_Al_Vencimiento;
  return TEstado_Pago::Con_Diferencia;
}

bool Vencimiento_Liquidado(const QString& sCodigo_Banco, const QString& sCuenta_Banco, bool bLiga_Vigente) {
  return !sCodigo_Banco.trimmed().isEmpty() || !sCuenta_Banco.trimmed().isEmpty() || bLiga_Vigente;
}

QString Condicion_Liga_Vigente(const QString& a) {
  return "EXISTS (SELECT 1 FROM KX_TES_EGRING_LIQUIDACION l WHERE l.TRANSACCION = 'LIQTES' AND " +
         Mismo_Flujo(a, QStringLiteral("l"), TLugar_Clave::Liga) +
         " AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = l.EMPRESA"
         " AND n.Transaccion = 'LIQTES' AND n.Folio = l.FOLIO_INTERNO))";
}
