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

// sTitulo captions the close and final boxes. "Grabación Finalizada" only when every edited row
// was written; otherwise one box gives the number of rows not saved and of those whose flow
// changed. The written rows then keep what was written as their flow's columns as read.
TResultado_Grabacion Graba_Pagos(TFilas_Pagos& filas, const QString& sTitulo);

// The guard of both saves (payments and settlements): the flow of KX_TES_EGRING aliased a still
// holds the payment columns the row read (date, paid UM and MC, bank, account) and no live
// settlement link names it. Its text depends on Forma_Como_Leido; TParametros_Como_Leido binds it.
QString Condicion_Como_Leido(const QString& a, const TFila_Pago& f);
int Forma_Como_Leido(const TFila_Pago& f);
// The guard's parameters of one statement, found by name once, for a statement run row after row
// (its text as it was when they were found). A text without the read amounts is refused.
class TParametros_Como_Leido {
 public:
  explicit TParametros_Como_Leido(TQuery& q);
  void Liga(const TFila_Pago& f) const;

 private:
  TParametro *desde_ = nullptr, *hasta_ = nullptr, *nula_ = nullptr, *um_ = nullptr, *mc_ = nullptr, *banco_ = nullptr,
             *cuenta_ = nullptr;
};

// The update of both saves for one form of its text: the payment columns (the date only where the
// text sets it, the amounts only where it writes them, bank and account always) of the flow
// found by its key while the guard holds. Its parameters are found once; each row binds its own.
class TActualizacion_Pago {
 public:
  explicit TActualizacion_Pago(const QString& sTexto);
  void Liga(const TFila_Pago& f, const TClave_Flujo& clave);
  int Ejecuta() { return texto_.q.ExecSQL(); }

 private:
  struct TTexto {
    explicit TTexto(const QString& sTexto) { q.SQL.Add(sTexto); }
    TQuery q;
  } texto_;  // first: the parameters below are found in its text
  TParametros_Clave_Flujo clave_;
  TParametros_Como_Leido leido_;
  TParametro *fecha_ = nullptr, *um_ = nullptr, *mc_ = nullptr, *banco_ = nullptr, *cuenta_ = nullptr;
};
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
