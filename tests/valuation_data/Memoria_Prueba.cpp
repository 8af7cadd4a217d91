#include "Memoria_Prueba.h"

void Descarga_Todas_Las_Tablas() {
  Reg_Carteras.Libera();
  Reg_Item_Direccion_Identidad.Libera();
  Reg_Division_Geografica.Libera();
  Reg_Tran_Implic.Libera();
  Reg_Equivalencia_2.Libera();
  Reg_Param_proceso.Libera();
  Reg_Feriados_2.Libera();
  Reg_Monedas_Periodo.Libera();
  Reg_Monedas_Pais.Libera();
  Reg_Redondeo_Monedas.Libera();
  Reg_Formula_Tasas.Libera();
  Reg_IPC.Libera();
  Reg_UF.Libera();
  Reg_Tipo_Cambio_Fijo.Libera();
  Reg_Flujos_Flot.Libera();
  Reg_Valuacion.Libera();
}

void TPruebaMemoria::SetUp() {
  TPruebaBaseDatos::SetUp();
  Descarga_Todas_Las_Tablas();
  memoria = std::make_unique<TDMFuncionesMemory>();
  DMFuncionesMemory = memoria.get();
  inversiones = std::make_unique<TdmComunInversiones>();
  dmComunInversiones = inversiones.get();
}

void TPruebaMemoria::TearDown() {
  Descarga_Todas_Las_Tablas();
  dmComunInversiones = nullptr;
  inversiones.reset();
  DMFuncionesMemory = nullptr;
  memoria.reset();
  TPruebaBaseDatos::TearDown();
}
