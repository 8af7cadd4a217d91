#pragma once
// The cash-flow table KX_TES_EGRING: the payment states of a row and when a maturity row
// counts as settled. A row is paid as due when it was paid on its due date for the amount
// due; differing otherwise (paid on another date or amount, or not paid); unpaid when it has
// no payment date and both paid amounts are 0. An unpaid row is also differing.
#include <QString>

#include "Fecha.h"

enum class TEstado_Pago { Pagado_Al_Vencimiento, Con_Diferencia, Impago };

// The payment columns of a row, as read (a NULL payment date reads as the zero date).
struct TPago_Egring {
  TFecha dFecha_Mov;
  TFecha dFecha_Pago;
  double fMonto_UM_Movimiento = 0;
  double fMonto_UM_Pagado = 0;
  double fMonto_MC_Pagado = 0;
};

TEstado_Pago Estado_Pago(const TPago_Egring& pago);
inline bool Pagado_Al_Vencimiento(const TPago_Egring& pago) {
  return Estado_Pago(pago) == TEstado_Pago::Pagado_Al_Vencimiento;
}
inline bool Con_Diferencia(const TPago_Egring& pago) { return !Pagado_Al_Vencimiento(pago); }

// A "VCTO" row is settled when it carries a bank or an account, or when a settlement of its
// company that is not annulled links it (bLiga_Vigente).
bool Vencimiento_Liquidado(const QString& sCodigo_Banco, const QString& sCuenta_Banco, bool bLiga_Vigente);

// The condition, on a KX_TES_EGRING row aliased as given, that a settlement link names it (its
// identity, Clave_Flujo.h) under a "LIQTES" folio not in KX_CTR_ANULACION.
QString Condicion_Liga_Vigente(const QString& sAlias);
