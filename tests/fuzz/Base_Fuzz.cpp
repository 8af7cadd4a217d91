// The uninstrumented program code the fuzz target links: naming the readers' entry points pulls
// them and everything they use out of the static libraries.
#include "Archivos_Dividendos.h"

extern "C" void* const aTes_Fuzz_Base[] = {
    reinterpret_cast<void*>(&Lee_Archivo_Dividendos),
    reinterpret_cast<void*>(&Lee_Archivo_Dividendos_Fecha),
};
