#pragma once
// The one transaction helper on the main connection. It starts a transaction only when none
// is open, and then ends what it started: Confirmar commits, leaving the scope without
// Confirmar rolls back. Inside a transaction a caller started, it only does the work: the
// caller ends the transaction, and a failure is reported to it by the exception or result.
class TTransaccion {
 public:
  TTransaccion();
  ~TTransaccion();
  TTransaccion(const TTransaccion&) = delete;
  TTransaccion& operator=(const TTransaccion&) = delete;

  // Whether this helper started the transaction (and so ends it).
  bool Propia() const { return propia_; }
  // Commits what it started; false when the commit fails. Does nothing inside a caller's transaction.
  bool Confirmar();
  // Rolls back what it started.
  void Deshacer();

 private:
  bool propia_ = false;
  bool terminada_ = false;
};
