// The remittance line reader under libFuzzer: any bytes, read as a remittance file, give each
// non-blank line its field errors, and the error-file row of a line reads back with the same
// errors (so a corrected error file loads again).
#include <cstddef>
#include <cstdint>

#include "Archivo_Remesas.h"
#include "Archivos_Dividendos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
  for (const QString& linea : Lineas_Archivo_Dividendos(bytes)) {
    if (Es_Linea_Blanca(linea)) continue;
    const TLectura_Remesa r = Lee_Linea_Remesa(linea);
    if (r.errores.size() > iCampos_Remesa - 1) __builtin_trap();
    const TLectura_Remesa otra = Lee_Linea_Remesa(Fila_Error_Remesa(r.linea));
    if (otra.errores != r.errores) __builtin_trap();
    (void)Bytes_Fila_Error_Remesa(r.linea);
  }
  return 0;
}
