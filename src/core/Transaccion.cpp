#include "Transaccion.h"

#include "DM_Base_Datos.h"
#include "Error_Base_Datos.h"
#include "Reintentos.h"

TTransaccion::TTransaccion() : base_(dmBaseDatos) {
  if (!base_) throw EErrorBaseDatos(QStringLiteral("No se pudo iniciar la transacción: no hay conexión"));
  if (base_->En_Transaccion()) {
    if (base_->Transaccion_Perdida())
      throw EErrorBaseDatos(QStringLiteral("La base de datos deshizo la transacción en curso"));
    return;
  }
  // A database another copy holds is waited for, as the folio counter waits; any other failure
  // ends the tries at once.
  QString error, sError;
  bool ocupada = false;
  Reintenta(
      [&] {
        propia_ = base_->Inicia_Transaccion(&error, &ocupada);
        return propia_ || !ocupada;
      },
      sError);
  if (propia_) return;
  if (!ocupada) throw EErrorBaseDatos(QStringLiteral("No se pudo iniciar la transacción: ") + error);
  throw Error_Base_Ocupada(qMax(1, iIntentos_Folio));
}

TTransaccion::~TTransaccion() {
  if (propia_ && !terminada_) Deshacer();
}

bool TTransaccion::Confirmar() {
  if (!propia_) return !base_->Transaccion_Perdida();
  if (terminada_) return true;
  terminada_ = true;
  return base_->Confirma_Transaccion();
}

bool TTransaccion::Deshacer() {
  if (!propia_) return !base_->Transaccion_Perdida();
  if (terminada_) return true;
  terminada_ = true;
  return base_->Deshace_Transaccion();
}

EErrorBaseDatos Error_Confirmacion_Fallida() {
  QString sCausa;
  if (dmBaseDatos) {
    // Inside a caller's transaction the helper commits nothing: it failed because the database
    // had undone that transaction.
    if (dmBaseDatos->En_Transaccion() && dmBaseDatos->Transaccion_Perdida())
      sCausa = QStringLiteral("La base de datos deshizo la transacción antes de confirmarla.");
    else
      sCausa = dmBaseDatos->Error_Confirmacion();
  }
  QString sTexto = QStringLiteral("No se pudo confirmar la transacción");
  if (!sCausa.isEmpty()) sTexto += QStringLiteral(": ") + sCausa;
  return EErrorBaseDatos(sTexto);
}
