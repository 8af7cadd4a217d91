#pragma once
// For the tests that run the maturity calculation's preload: the in-memory tables it loads that
// the shared reset of the test fixtures does not clear. Only for programs linking the valuation
// data library.
#include "DM_FuncionesMemory.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Futuros_Implicitos.h"

inline void Libera_Precarga_Vencimientos() {
  Libera_Tablas_Tasas_Mem();
  Libera_Memoria();
  Reg_Descriptores.Libera();
  Reg_Excepcion_Cambiaria.Libera();
  Reg_VarCamb_Operacion.Libera();
  Libera_Instrumentos_Mem();
  Reg_Metodo_Sin_Tasa_Referencia.Libera();
  Reg_Metodo_Tasa_Basica.Libera();
}
