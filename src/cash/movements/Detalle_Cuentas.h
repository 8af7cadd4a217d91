#pragma once
// "Detalle Cuentas para Movimiento": the distribution of a treasury movement's amount over bank
// accounts, in the movement's in-memory table, one line at a time through the line dialog
// "Ingreso de Detalle de Cuentas". Nothing reaches the database until the movement is saved.
#include <QString>

#include "Dialogos.h"
#include "Fecha.h"

class TMovimiento_Tesoreria;

// The line dialog: one bank-account line of the movement. A bank given means the line is being
// modified. After an accepted OK, the bank, account and amount of the line.
struct TPedido_Detalle_Cuenta final : TPedido_Formulario {
  static constexpr const char* kTipo = "Detalle_Cuenta";
  QString Tipo() const override { return QLatin1String(kTipo); }
  QString sEmpresa;
  QString sTransaccion;
  QString sFolio_Interno;
  double fSaldo = 0;  // balance left to distribute
  QString sBanco;
  QString sCta_Cte;
  double fMonto = 0;  // the line's previous amount
  // The movement screen's currency, date and reason (searches and the zero test).
  QString sMoneda;
  TFecha dFecha;
  QString sMotivo;
  bool bResult = false;
};

// "validar_equiv_obj" and the duplicate test of the line dialog's "&Aceptar": the first failing
// check shows its box and the dialog stays open (false).
bool Valida_Detalle_Cuenta(const TPedido_Detalle_Cuenta& p, const QString& sBanco, const QString& sCta_Cte,
                           double fMonto);
// The box for a line's amount with more decimals than the movement currency's rule on the
// movement's date (typed under another currency, or reopened untouched), naming the field as
// sCampo; empty when the currency holds it or has no rule.
QString Motivo_Monto_Cuenta(const QString& sCampo, double fMonto, const QString& sMoneda, TFecha dFecha);
// The line dialog's bank and account searches; true with the chosen code in the text.
bool Busca_Banco_Detalle(const TPedido_Detalle_Cuenta& p, QString& sBanco);
bool Busca_Cuenta_Detalle(const TPedido_Detalle_Cuenta& p, const QString& sBanco, QString& sCta_Cte);

class TDetalle_Cuentas {
 public:
  explicit TDetalle_Cuentas(TMovimiento_Tesoreria& movimiento);

  QString sCaption;
  // Insert, delete and modify (buttons and pop-up items): only while the movement is in an
  // entry state.
  bool bBotones = true;
  double fTotal = 0;
  double fSaldo = 0;

  void Muestra();
  // Every activation: loads the stored rows when the table is empty, then recomputes.
  void Activa();
  void Recalcula();
  // The line of the current row (Ingresa_Detalle_Cuenta); true when accepted.
  bool Inserta();
  bool Modifica(int iFila);
  bool Elimina(int iFila);
  // Closing: warns while some of the amount is left to distribute.
  void Cierra();

 private:
  TMovimiento_Tesoreria& m_;
};

// Shows the line dialog with the values given; on OK writes the line into the current row of the
// movement's account table.
bool Ingresa_Detalle_Cuenta(TMovimiento_Tesoreria& movimiento, const QString& sEmpresa, const QString& sTransaccion,
                            const QString& sFolio_Interno, double fSaldo, const QString& sBanco,
                            const QString& sCta_Cte, double fMonto);
