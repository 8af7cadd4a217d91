#include "Memoria_Prueba.h"

void TPruebaMemoria::SetUp() {
  TPruebaBaseDatos::SetUp();
  inversiones = std::make_unique<TdmComunInversiones>();
  dmComunInversiones = inversiones.get();
}

void TPruebaMemoria::TearDown() {
  dmComunInversiones = nullptr;
  inversiones.reset();
  TPruebaBaseDatos::TearDown();
}
