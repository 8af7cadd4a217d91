#pragma once
// The one transaction helper on the main connection, the only code that begins, commits or
// rolls back. It starts a transaction only when none is open, and then ends what it started:
// Confirmar commits, leaving the scope without Confirmar rolls back. Inside a transaction a
// caller started, it only does the work: the caller ends the transaction, and a failure is
// reported to it by the exception or result.
//
// A begin that fails raises EErrorBaseDatos: the work never runs outside the transaction it
// asked for. A begin that finds the database held by another process waits and tries again as
// the folio counter does (Reintenta); held through every try, it raises "La base de datos está
// ocupada por otro proceso..." (Es_Base_Ocupada).
//
// When the database ends the transaction on its own (a statement error that rolls it back),
// the next statement inside it raises instead of running in autocommit, Confirmar answers false
// and so does Deshacer.
#include "Error_Base_Datos.h"

class TdmBaseDatos;

class TTransaccion {
 public:
  TTransaccion();
  ~TTransaccion();
  TTransaccion(const TTransaccion&) = delete;
  TTransaccion& operator=(const TTransaccion&) = delete;

  // Whether this helper started the transaction (and so ends it).
  bool Propia() const { return propia_; }
  // Commits what it started; false when the commit fails or the transaction is gone. Inside a
  // caller's transaction it commits nothing and answers whether that transaction still holds.
  bool Confirmar();
  // Rolls back what it started; false when the rollback fails or the database had already
  // rolled the transaction back. Inside a caller's transaction it undoes nothing.
  bool Deshacer();

 private:
  TdmBaseDatos* base_ = nullptr;
  bool propia_ = false;
  bool terminada_ = false;
};

// The failure of a commit that TTransaccion::Confirmar answered, as the exception its callers
// raise: "No se pudo confirmar la transacción" and the engine's cause (the cause of
// TdmBaseDatos::Error_Confirmacion, or that the database had already undone the transaction).
EErrorBaseDatos Error_Confirmacion_Fallida();
