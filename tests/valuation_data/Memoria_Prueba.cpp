/*
 * Creates both modules once the test database is up and takes them down in reverse, clearing each
 * raw pointer before its object dies.
 */
#include "Memoria_Prueba.h"

void TPruebaMemoria::SetUp() {
  TPruebaBaseDatos::SetUp();
  inversiones = std::make_unique<TdmComunInversiones>();
  dmComunInversiones = inversiones.get();
  direcciones = std::make_unique<TdmIdentidad_Direccion>();
  dmIdentidad_Direccion = direcciones.get();
}

void TPruebaMemoria::TearDown() {
  dmIdentidad_Direccion = nullptr;
  direcciones.reset();
  dmComunInversiones = nullptr;
  inversiones.reset();
  TPruebaBaseDatos::TearDown();
}
