/*
 * Walks one constant list of table entries, each pairing a label and a flag with a plain function
 * that releases that table. One entry point calls the function of the flagged entries, the other
 * calls it for the whole list, both in list order. The tables themselves are globals declared
 * elsewhere; nothing here owns rows or remembers what was released.
 */
#include "Registro_Caches.h"

#include "DMLeer_valor_Cambio.h"
#include "DM_FuncionesMemory.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Futuros_Implicitos.h"
#include "Nominales_Vendidos.h"
#include "Paridades.h"
#include "Tasas_Mercado.h"

namespace {

// One entry of the list. The tables have no common base type here, so the entry holds a function
// pointer instead of a table pointer.
struct TCache {
  const char* nombre;
  bool con_memoria;  // emptied by Libera_Memoria; otherwise kept until the end of the run
  void (*libera)();
};

// Turns a global table into a function without arguments, so that tables of different types fit
// the same pointer. The table is a template argument, so it must be an object with static storage;
// a local one does not compile.
template <auto& Reg>
void Libera() {
  Reg.Libera();
}

// Being constexpr, the list is built at compile time and can be used even before dynamic
// initialisation has run. The flag must be chosen per entry: true lets Libera_Caches_Memoria
// release the table as well, false leaves it to the full release.
constexpr TCache kCaches[] = {
    {"Reg_Carteras", true, &Libera<Reg_Carteras>},
    {"Reg_Item_Direccion_Identidad", true, &Libera<Reg_Item_Direccion_Identidad>},
    {"Reg_Division_Geografica", true, &Libera<Reg_Division_Geografica>},
    {"Reg_Tran_Implic", true, &Libera<Reg_Tran_Implic>},
    {"Reg_Equivalencia_2", false, &Libera<Reg_Equivalencia_2>},
    {"Reg_Param_proceso", false, &Libera<Reg_Param_proceso>},
    {"Reg_Feriados_2", true, &Libera<Reg_Feriados_2>},
    {"Reg_Monedas_Periodo", true, &Libera<Reg_Monedas_Periodo>},
    {"Reg_Monedas_Pais", true, &Libera<Reg_Monedas_Pais>},
    {"Reg_Redondeo_Monedas", true, &Libera<Reg_Redondeo_Monedas>},
    {"Reg_Formula_Tasas", false, &Libera<Reg_Formula_Tasas>},
    {"Reg_IPC", true, &Libera<Reg_IPC>},
    {"Reg_UF", true, &Libera<Reg_UF>},
    {"Reg_Tipo_Cambio_Fijo", false, &Libera<Reg_Tipo_Cambio_Fijo>},
    {"Reg_Flujos_Flot", true, &Libera<Reg_Flujos_Flot>},
    {"Reg_Valuacion", true, &Libera<Reg_Valuacion>},
    {"Reg_Proyeccion_Precios", true, &Libera<Reg_Proyeccion_Precios>},
    {"Reg_Base_Conversion", true, &Libera<Reg_Base_Conversion>},
    {"Reg_Tasa_Conver", true, &Libera<Reg_Tasa_Conver>},
    {"Reg_Base_Variable", false, &Libera<Reg_Base_Variable>},
    {"Reg_Tratam_Fechas", true, &Libera<Reg_Tratam_Fechas>},
    {"Reg_Dias_Efec_Pago", false, &Libera<Reg_Dias_Efec_Pago>},
    {"Reg_Desagio", true, &Libera<Reg_Desagio>},
    {"Reg_Emisor_Pagador_Ins", false, &Libera<Reg_Emisor_Pagador_Ins>},
    {"Reg_Spread_Emi_Inst", false, &Libera<Reg_Spread_Emi_Inst>},
    {"Reg_Emision_Implicita", true, &Libera<Reg_Emision_Implicita>},
    {"Reg_Nem_Fechas", true, &Libera<Reg_Nem_Fechas>},
    {"Reg_Instrumentos_Unicos", true, &Libera<Reg_Instrumentos_Unicos>},
    {"Reg_Nemotecnicos", true, &Libera<Reg_Nemotecnicos>},
    {"Reg_Duration_Fijo", true, &Libera<Reg_Duration_Fijo>},
    {"Reg_Monedas", true, &Libera<Reg_Monedas>},
    {"Reg_Descriptores", true, &Libera<Reg_Descriptores>},
    {"Reg_Excepcion_Cambiaria", true, &Libera<Reg_Excepcion_Cambiaria>},
    {"Reg_VarCamb_Operacion", false, &Libera<Reg_VarCamb_Operacion>},
    {"Reg_Formulas", true, &Libera<Reg_Formulas>},
    {"Reg_Metodo_Sin_Tasa_Referencia", true, &Libera<Reg_Metodo_Sin_Tasa_Referencia>},
    {"Reg_Metodo_Tasa_Basica", true, &Libera<Reg_Metodo_Tasa_Basica>},
    {"Reg_MET_PMARGEN", true, &Libera<Reg_MET_PMARGEN>},
    {"Reg_Met_PRangoCupon", false, &Libera<Reg_Met_PRangoCupon>},
    {"Reg_Tasas_Mercado", true, &Libera<Reg_Tasas_Mercado>},
    {"Reg_Tasas_Mercado_2", false, &Libera<Reg_Tasas_Mercado_2>},
    {"Reg_Valores_Tirmra", true, &Libera<Reg_Valores_Tirmra>},
    {"Reg_Valores_Tasas_Instrumento", true, &Libera<Reg_Valores_Tasas_Instrumento>},
    {"Reg_Rango_Tasas", true, &Libera<Reg_Rango_Tasas>},
    {"Reg_Monedas_Tramo", false, &Libera<Reg_Monedas_Tramo>},
    {"Reg_Monedas_Tramo_2", false, &Libera<Reg_Monedas_Tramo_2>},
    {"Reg_Nominales_Vendidos", true, &Libera<Reg_Nominales_Vendidos>},
    {"Reg_Nominales_Pactados", true, &Libera<Reg_Nominales_Pactados>},
    // The rate work tables published to local SQL.
    {"Tablas_Tasas", false, &Libera_Tablas_Tasas_Mem},
};

}  // namespace

void Libera_Caches_Memoria() {
  // Entries with the flag off, such as Reg_Param_proceso, are passed over and keep their contents.
  for (const TCache& c : kCaches)
    if (c.con_memoria) c.libera();
}

void Libera_Todas_Las_Caches() {
  // The flag is ignored here, so Tablas_Tasas, which has no table object of its own in the list,
  // is released too.
  for (const TCache& c : kCaches) c.libera();
}
