#include "Transaccion.h"

#include "DM_Base_Datos.h"

TTransaccion::TTransaccion() {
  if (dmBaseDatos && !dmBaseDatos->En_Transaccion()) propia_ = dmBaseDatos->Inicia_Transaccion();
}

TTransaccion::~TTransaccion() {
  if (propia_ && !terminada_) Deshacer();
}

bool TTransaccion::Confirmar() {
  if (!propia_ || terminada_) return true;
  terminada_ = true;
  return dmBaseDatos->Confirma_Transaccion();
}

void TTransaccion::Deshacer() {
  if (!propia_ || terminada_) return;
  terminada_ = true;
  dmBaseDatos->Deshace_Transaccion();
}
