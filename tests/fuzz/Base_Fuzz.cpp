// The uninstrumented program code the fuzz targets link: naming the readers' entry points pulls
// them and everything they use out of the static libraries.
#include "Archivo_Remesas.h"
#include "Archivos_Dividendos.h"
#include "Linea_XRT.h"

extern "C" void* const aTes_Fuzz_Base[] = {
    reinterpret_cast<void*>(&Lee_Archivo_Dividendos),  reinterpret_cast<void*>(&Lee_Archivo_Dividendos_Fecha),
    reinterpret_cast<void*>(&Lee_Linea_Remesa),        reinterpret_cast<void*>(&Fila_Error_Remesa),
    reinterpret_cast<void*>(&Bytes_Fila_Error_Remesa), reinterpret_cast<void*>(&Lee_Linea_XRT),
    reinterpret_cast<void*>(&Arma_Linea_XRT),
};
