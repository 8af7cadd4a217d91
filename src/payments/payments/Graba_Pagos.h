#pragma once
// The save of a payments run: the payment columns of every edited row of the list written back
// to KX_TES_EGRING in one transaction, each to its flow found by its identity. A statement that
// finds more than one flow rolls the whole save back with its box. Rows that a treasury close covers (whole days) are
// refused before the transaction, each with its box. A flow is written only while it holds the
// payment columns the selection read (date, paid UM and MC, bank, account) and no settlement
// pays it; the rows that find it changed are counted in the final box, which asks to select
// again. A row whose payment date and amounts are still those read writes only its bank and
// account (a paid row given its account keeps its date). A row whose update fails is reported after the transaction
// ends and left unsaved while the others are committed. No box is shown while the transaction is open.
#include <QString>

#include "Clave_Flujo.h"
#include "Consulta.h"
#include "Escritor_Pago.h"
#include "Filas_Pagos.h"

struct TResultado_Grabacion {
  bool bValorizando = false;  // refused as a whole: a stock generation is running
  int iEditadas = 0;          // rows with MODIFICADO = "S"
  int iGrabadas = 0;
  int iCierre = 0;     // refused by a close
  int iFallidas = 0;   // database error, or the flow changed
  int iCambiadas = 0;  // the flow no longer as read, or settled
  int iVencidas = 0;   // refused by the money rule: the paid MC not made for the row's date and account
  bool Completa() const { return !bValorizando && iGrabadas == iEditadas; }
};

// sTitulo captions the close and final boxes. Without edited rows "No hay pagos por grabar.";
// "Grabación Finalizada" only when every edited row was written; otherwise one box gives the
// number of rows not saved and of those whose flow changed. The written rows then keep what was
// written as their flow's columns as read.
TResultado_Grabacion Graba_Pagos(TFilas_Pagos& filas, const QString& sTitulo);

// The write of a work row's payment to its flow: its identity, the payment as the row holds it and
// the flow's columns as the selection read it (bCuenta_Manda: under "MOVTO_CAJA" or in a settlement).
TEscritura_Pago Escritura_Fila(const TFila_Pago& f, bool bCuenta_Manda, TAutor_Pago autor, TMonedas_Pago& monedas);
// The final box's line for the rows whose flow changed since the selection.
QString Texto_Cambiadas(int iCambiadas);
// The box of a save refused whole because one row's statement found iFilas flows.
QString Texto_Flujo_Repetido(int iFilas);

// The final box's line for the rows the money rule refused.
QString Texto_Vencidas(int iVencidas);
// The money rule of a row about to be written (bCuenta_Manda: under "MOVTO_CAJA" or in a
// settlement); true, after its box naming the flow, when the paid MC is not made for its date and
// account.
bool Rechaza_Pagado_Vencido(const TFila_Pago& f, bool bCuenta_Manda, TMonedas_Pago& monedas, const QString& sTitulo);

// The "VALORIZANDO" refusal shared by the payment of a row and the save; true when refused.
bool Rechaza_Valorizando();
// The close test of a row after its dialog or before its save: the payment date, or the due
// date when unpaid (whole days); true, after its box, when a "TESORE" close covers it.
bool Rechaza_Cierre_Fila(const TFila_Pago& f, const QString& sTitulo);
