#pragma once
// The default bank account of a payments row and the automatic payment. The rule has two
// variants on purpose: the automatic one (used by "Marca Todo Pagado") looks at earlier flows of
// the same folio and decides the spot case by the operation's transaction; the dialog one (used
// when "Detalle Pago" opens) takes earlier flows of any folio, decides the spot case by the row's
// own transaction, and its forward table differs.
#include <QString>

#include "Filas_Pagos.h"

// The forward's account by its kind: sale or not, physical delivery ("ENTFIS") or not, and
// the movement type. True: the credit account (BANCO_ABONO); false: the charge account.
bool Forward_Abono_Automatico(bool bVenta, bool bEntrega_Fisica, const QString& sTipo_Movimiento);
bool Forward_Abono_Dialogo(bool bVenta, bool bEntrega_Fisica, const QString& sTipo_Movimiento);

// Automatic variant (dFecha: the screen's to-date). False, after the box "No se encontro Cuenta
// Banco para Transaccion: ...", when no bank and account is found; the outputs then are empty.
bool Cuenta_Defecto_Automatica(const TFila_Pago& f, TFecha dFecha, QString& sBanco, QString& sCuenta);
// Dialog variant: the bank and account found, empty when none (no message).
void Cuenta_Defecto_Dialogo(const TFila_Pago& f, TFecha dFecha, QString& sBanco, QString& sCuenta);

// Pays one row automatically on the to-date; true when the row changed. For a company with
// "MOVTO_CAJA" a missing account or a failed conversion leaves the row as it was after its box,
// and a paid row changes only when the default-account rule gives it another bank or account.
bool Pago_Automatico(TFila_Pago& f, TFecha dHasta, bool bMovto_Caja);

// Makes the row's paid MC from its paid UM for its payment date and account (the money rule's one
// conversion); false after the conversion's box, the row then as it was.
bool Calcula_MC_Fila(TFila_Pago& f, bool bMovto_Caja, TMonedas_Pago& monedas);
// Gives the row another bank and account; under "MOVTO_CAJA" amounts made for another currency are
// made again for the new account's. False after the conversion's box, the row then as it was.
bool Cambia_Cuenta_Fila(TFila_Pago& f, const QString& sBanco, const QString& sCuenta, bool bMovto_Caja,
                        TMonedas_Pago& monedas);
