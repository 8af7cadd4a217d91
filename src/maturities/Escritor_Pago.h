#pragma once
// The one writer of a flow's payment in KX_TES_EGRING: FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO,
// the currency the paid MC is in (MONEDA_MC_PAGADO), CODIGO_BANCO, CUENTA_BANCO and who wrote it
// (ORIGEN_PAGO: also whoever gives a paid flow its bank and account). Every path that pays or
// unpays a flow writes through it: the payments and settlement saves and the settlement annulment,
// the remittance load and annulment, both dividend loads; the maturity rewrite and the flows a
// movement inserts take their payment columns from it.
//
// Before its UPDATE it asserts the money rule (Revisa_Escritura): a paid MC in the currency its
// account (or the rule without one) requires, with at most that currency's decimals, made at the
// payment day's rate or typed for that account and day. A row that does not hold it is refused, with
// the reason, and never written. The UPDATE finds the flow by its identity, while it still holds what
// the caller read of it (the fields of TPago_Guardado it gives) and while no live settlement names
// it: a settlement's own save writes before its link, and its annulment annuls the link first. It
// reports the rows it changed; the caller requires one.
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "Clave_Flujo.h"
#include "Fecha.h"
#include "Pago_Flujo.h"

class TQuery;
class TSentencia_Lote;

// ORIGEN_PAGO: who wrote the flow's payment.
enum class TAutor_Pago : char {
  Pagos = 'P',            // the payments screen
  Liquidacion = 'L',      // a settlement
  Remesa = 'R',           // a remittance load
  Dividendo = 'D',        // the automatic dividend load
  Dividendo_Fecha = 'F',  // the dividend load with payment date
  Vencimiento = 'V',      // the maturity calculation (paid as due)
  Movimiento = 'M',       // a treasury movement's flow
  Anterior = 'A'          // paid before flows recorded the currency (the upgrade's rule)
};
QString Codigo_Autor(TAutor_Pago autor);

// What the caller read of the flow's payment and requires it still holds; a field left empty is
// not asked. A blank bank or account is blank or null.
struct TPago_Guardado {
  std::optional<TFecha> dFecha_Pago;  // the zero date: no payment date
  std::optional<double> fUM, fMC;
  std::optional<QString> sBanco, sCuenta;
  // The currency its MC amount is in (blank: none recorded).
  std::optional<QString> sMoneda;
  // The payment's writer is one of these codes (ORIGEN_PAGO); empty: any.
  QString sAutores;
  // The whole payment as read.
  static TPago_Guardado Completo(TFecha dFecha_Pago, double fUM, double fMC, const QString& sBanco,
                                 const QString& sCuenta);
};

struct TEscritura_Pago {
  TClave_Flujo clave;
  TAutor_Pago autor = TAutor_Pago::Pagos;
  // What to store: no date and nothing paid unpays the flow. Its base says what the MC is.
  TPago_Flujo pago;
  // The date and amounts stay the flow's (they are those read): only bank and account are written.
  bool bSolo_Cuenta = false;
  // Bank and account are written (a load that pays keeps the flow's own).
  bool bCuenta = true;
  TPago_Guardado leido;
  // A condition of the caller's on the row aliased KX_TES_EGRING (" AND ..."), fixed in its text, with
  // the binding of its parameters.
  QString sCondicion;
  void (*liga_condicion)(TSentencia_Lote&, const void*) = nullptr;
  const void* dato_condicion = nullptr;

  bool Paga() const { return pago.fUM != 0 || pago.fMC != 0; }
};

// The money rule of a write; empty when it holds, else why not (for the row's box or error line).
// A flow unpaid holds it; a write of bank and account alone holds it where the account does not
// decide the currency, or where the amounts were made for that account.
QString Revisa_Escritura(const TEscritura_Pago& e, TMonedas_Pago& monedas);

// The currency a stored payment's MC is in: its MONEDA_MC_PAGADO, or, for a row that has none
// (nothing paid, or paid before flows recorded it), empty.
inline QString Moneda_Guardada(const QString& sMoneda_MC_Pagado) { return sMoneda_MC_Pagado.trimmed(); }

// The text that marks the writer's statements: the suite's statement check takes every other
// statement that sets a payment column of KX_TES_EGRING as a fault.
QString Marca_Escritor_Pago();

// The payment columns of an INSERT of a flow already paid (a movement's, a maturity's), in the order
// of Valores_Insercion_Pago, and their parameters.
QString Columnas_Insercion_Pago();
QString Valores_Insercion_Pago();
void Liga_Insercion_Pago(TQuery& q, const TPago_Flujo& p, TAutor_Pago autor);

class TEscritor_Pago {
 public:
  TEscritor_Pago();
  ~TEscritor_Pago();
  TEscritor_Pago(const TEscritor_Pago&) = delete;
  TEscritor_Pago& operator=(const TEscritor_Pago&) = delete;

  // Refused by the money rule: the reason, and nothing written. Otherwise the rows the UPDATE
  // changed (0: the flow no longer holds what was read, or a live settlement pays it).
  struct TResultado {
    QString sRechazo;
    int iFilas = 0;
    bool Escrita() const { return sRechazo.isEmpty() && iFilas == 1; }
  };
  TResultado Escribe(const TEscritura_Pago& e);
  TMonedas_Pago& Monedas() { return monedas_; }

 private:
  struct TForma;
  TForma& Forma(const TEscritura_Pago& e);
  std::map<std::pair<int, QString>, std::unique_ptr<TForma>> formas_;
  TMonedas_Pago monedas_;
};
