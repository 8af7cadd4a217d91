#pragma once
// The movements of one current account in a work copy (Tmp_CtaCte, newest first) with running
// balances of the booked and the confirmed amounts, and the manual movements the user adds,
// changes and deletes there. The write-back replaces only the account's "MANUAL" rows and the
// balances, in one transaction, so that what the XRT screens wrote since the load survives.
#include <QString>
#include <functional>

#include "Dialogos.h"
#include "Fecha.h"
#include "Tabla_Memoria.h"

inline const QString kCaption_Movimientos_Cta = QStringLiteral("Movimientos Cuenta");
inline const QString kOrigen_Manual = QStringLiteral("MANUAL");

// The dialog "Ingreso de movimientos": the movement date is shown, not changed; the amounts and
// the confirmation date come back (0 and the zero date when left empty).
struct TPedido_Ingreso_Movimientos : TPedido_Formulario {
  static constexpr const char* kTipo = "Ingreso_Movimientos_Ctacte";
  QString Tipo() const override { return QLatin1String(kTipo); }
  TFecha dFecha_Movimiento;
  double fMonto_Movimiento = 0;
  TFecha dFecha_Confirmacion;
  double fMonto_Confirmacion = 0;
  QString sMoneda;  // the account's currency, whose decimals the amounts take
};

// The statement that writes the balances of a generated movement of the account (:Saldo,
// :Saldo_Conf, :Identidad, :Cuenta and the parameters of Clave_CtaCte_XRT).
QString Sentencia_Saldos_CtaCte();

class TMovimientos_CtaCte {
 public:
  TMovimientos_CtaCte();

  TTablaMemoria Tmp_CtaCte;             // the columns of KX_TES_CTACTE
  QString sIdentidad_Cta, sNro_Cuenta;  // the account shown
  bool bPendiente = false;

  // Called after the balances change (grid and chart).
  std::function<void()> Refresca;

  // Shows another account: the pending changes of the one left are written first. False when
  // the pair is the one shown (nothing happens).
  bool Cambia_Cuenta(const QString& sIdentidad, const QString& sNro_Cuenta);
  // Writes back, empties the account fields and the work copy.
  void Limpia_Cuenta();

  void carga_cta();
  void Recalcula_Saldos();
  // The commands on the selected row (-1: none). They answer whether the work copy changed.
  bool Inserta(int iFila);
  bool Modifica(int iFila);
  bool Elimina(int iFila);
  // Writes back the pending changes; false when it failed (they stay pending).
  bool Graba_CtaCte();

 private:
  bool Dialogo(int iFila);
  bool Manual(int iFila);
};
