/*
 * Keeps one printer choice for the whole process and copies it from and to QPrinter objects.
 * Setting it fills either the name or the PDF file.
 */
#include "Impresora_Ejecucion.h"

#include <QPrinter>

namespace {
TImpresora_Elegida& Elegida() {
  static TImpresora_Elegida elegida;
  return elegida;
}
}  // namespace

void Fija_Impresora_Ejecucion(const QPrinter& impresora) {
  TImpresora_Elegida& e = Elegida();
  // The other part is cleared each time, because Prepara_Impresora looks at the file first and an
  // old one would win over a new printer.
  if (impresora.outputFormat() == QPrinter::PdfFormat) {
    e.sNombre.clear();
    e.sArchivo = impresora.outputFileName();
  } else {
    e.sNombre = impresora.printerName();
    e.sArchivo.clear();
  }
}

TImpresora_Elegida Impresora_Ejecucion() { return Elegida(); }

void Borra_Impresora_Ejecucion() { Elegida() = {}; }

void Prepara_Impresora(QPrinter& impresora) {
  const TImpresora_Elegida& e = Elegida();
  if (!e.sArchivo.isEmpty()) {
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(e.sArchivo);
  } else if (!e.sNombre.isEmpty()) {
    impresora.setOutputFormat(QPrinter::NativeFormat);
    impresora.setPrinterName(e.sNombre);
  }
}
