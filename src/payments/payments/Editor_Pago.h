#pragma once
// The payment of one row as the dialog "Detalle Pago" edits it, without a window: the values it
// proposes when it opens and what each field does when the user leaves it. The editor works on
// a copy of the row; the caller posts the copy to the list when the dialog is confirmed and
// drops it when it is cancelled. Every box goes through the dialog seam.
#include <QString>

#include "Filas_Pagos.h"

class TEditor_Pago {
 public:
  // bMovto_Caja: the company's switch; dHasta: the screen's to-date (the default account's date).
  TEditor_Pago(const TFila_Pago& fila, bool bMovto_Caja, TFecha dHasta);

  TFila_Pago Fila;
  QString sMoneda_Operacion;
  QString sMoneda_Cuenta;
  // Set by every field exit that marks the row (it enables the screen's "&Grabar").
  bool bMarcada = false;

  // The proposals of the opening.
  void Abre();
  // Field exits. The payment date comes as read (bLegible false: it could not be read). A false
  // answer leaves the focus in the field. A date or amount left as the row holds it, while the
  // row's amounts hold for its date and account, makes nothing again. A bank or account whose
  // currency the paid UM cannot be converted into on the payment date is refused after the
  // conversion's box: the row keeps the bank and account it had.
  bool Sale_Fecha(TFecha dFecha, bool bLegible = true);
  bool Sale_Monto_UM(double fMonto);
  bool Sale_Monto_MC(double fMonto);
  bool Sale_Banco(const QString& sBanco);
  bool Sale_Cuenta(const QString& sCuenta);
  // The search buttons; true when a choice filled the field (an account refused as above did not).
  bool Busca_Banco();
  bool Busca_Cuenta();
  // The currency of the paid UM (the row's) and of the paid MC (under "MOVTO_CAJA" the account's
  // once known, the UM's without an account, else the flow's MC currency), whose decimals their
  // fields take; the day their rules are read for.
  QString Moneda_UM() const { return Fila.sMoneda_Instrum; }
  QString Moneda_MC() const;
  TFecha Fecha_Monedas() const { return Fila.dFecha_Pago.Es_Nula() ? Fila.dFecha_Mov : Fila.dFecha_Pago; }
  // "&Grabar": a non-blank bank or account that is not valid on the row's due date refuses,
  // after its box, naming the field to focus ("EdBanco" or "EdCuenta"); so does a paid MC not made
  // for the payment's date and account ("DBDateEdit1").
  bool Valida_Grabar(QString& sCampo);
  // The row's paid MC holds for its date, account and amounts.
  bool Vigente(QString* sMotivo = nullptr) const;

 private:
  void Marca();
  // The row is a leg of a currency purchase or sale.
  bool Es_Pata_Divisa() const;
  // The flow's MC currency (MONEDA_CARTERA; its portfolio's when the row has none).
  QString Moneda_Flujo_MC() const;
  // The currency the paid MC must be in: under "MOVTO_CAJA" the account's (the UM's without an
  // account), otherwise the flow's MC currency.
  QString Moneda_Destino_MC() const;
  TPago_Flujo Pago() const;
  // Makes the paid MC from the paid UM for the row's date and account; false after the
  // conversion's box (the row is left as it was, and stale).
  bool Calcula_MC();
  // The paid MC as it stands is made (or typed) for the row's date and account.
  void Sella(TOrigen_Pagado origen);
  // The bank or account changed: the amounts follow the account's currency. False, after the
  // conversion's box, when they cannot: the row then has the bank and account given back.
  bool Cambia_Cuenta(const QString& sBanco_Anterior, const QString& sCuenta_Anterior);

  bool bMovto_Caja_;
  TFecha dHasta_;
  mutable TMonedas_Pago monedas_;
};

// The dialog "Banco - Cuenta" without a window: the bank and account given to the marked rows
// (or to the current one), with their searches on the current row's due date.
class TBanco_Cuenta_Pago {
 public:
  explicit TBanco_Cuenta_Pago(const TFila_Pago& actual);

  QString sBanco;
  QString sCuenta;
  QString sMoneda_Operacion;

  bool Busca_Banco();
  bool Busca_Cuenta();
  // "&Grabar": refuses, after its box, a non-blank bank or account not valid on the due date.
  bool Valida_Grabar(QString& sCampo);

 private:
  TFila_Pago actual_;
};

// The operation's currency (Moneda_Operacion of KX_TRA_OMD); empty when there is no operation.
QString Moneda_Operacion(const TFila_Pago& f);
// "Debe Ingresar Codigo Banco Válido" / "Debe Ingresar Cuenta Banco Válida" unless the bank
// (account) is blank or valid for sempresa_usuario on the date.
bool Banco_Valido(const QString& sBanco, TFecha dFecha);
bool Cuenta_Valida(const QString& sBanco, const QString& sCuenta, TFecha dFecha);
