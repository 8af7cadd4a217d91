// Fuzz target of the dividend file readers: the first byte picks the reader, the second the
// separator or the position to remove; the rest is the file. Every non-blank line must give a
// row or a message carrying its number, and every amount read must be finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Archivos_Dividendos.h"

namespace {

// abort raises a signal that libFuzzer reports as a crash, and unlike assert it still fires in
// builds that define NDEBUG.
void Exige(bool bCondicion) {
  if (!bCondicion) std::abort();
}

// Leaves out the blank lines that the splitter returns, while iLeidos in Automatica must include
// them.
int Lineas_No_Blancas(const QByteArray& bytes) {
  int n = 0;
  for (const QString& linea : Lineas_Archivo_Dividendos(bytes))
    if (!Es_Linea_Blanca(linea)) ++n;
  return n;
}

void Automatica(const QByteArray& archivo, TCarga_Por carga, QChar cSeparador) {
  const TArchivo_Dividendos r = Lee_Archivo_Dividendos(archivo, carga, cSeparador);
  Exige(r.iLeidos == Lineas_Archivo_Dividendos(archivo).size());
  Exige(r.lineas.size() == Lineas_No_Blancas(archivo));
  for (int i = 0; i < r.lineas.size(); ++i) {
    const TLinea_Leida& l = r.lineas[i];
    // The number counts rows, not physical lines, so a blank line before a row does not raise it.
    Exige(l.iLinea == i + 1);
    if (l.lectura.Ok()) {
      Exige(std::isfinite(l.lectura.linea.fMonto_Pagado) && std::isfinite(l.lectura.linea.fNumero_Cupon));
      // The finite check alone would let a zero or negative coupon number through.
      Exige(l.lectura.linea.fNumero_Cupon > 0);
    } else {
      Exige(l.lectura.sError.endsWith(QStringLiteral(" : ") + QString::number(l.iLinea)));
    }
  }
}

void Con_Fecha(const QByteArray& archivo, TTipo_Archivo_Fecha tipo, qint64 iPosicion) {
  const TArchivo_Dividendos_Fecha r = Lee_Archivo_Dividendos_Fecha(archivo, tipo, iPosicion);
  Exige(r.lineas.size() == Lineas_No_Blancas(archivo));
  for (int i = 0; i < r.lineas.size(); ++i) {
    const TLectura_Dividendo_Fecha& l = r.lineas[i];
    if (!l.Ok()) {
      // The expected number comes from the row's index, so blank lines do not count in it either.
      Exige(l.sError.endsWith(QString::number(i + 1)));
      continue;
    }
    const TLinea_Dividendo_Fecha& d = l.linea;
    for (double f : {d.fMonto_Credito, d.fMonto_Segundo, d.fInteres, d.fAmortizacion, d.fValor_Cupon_UM,
                     d.fValor_Cupon_Pesos, d.fComision})
      Exige(std::isfinite(f));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t iTamano) {
  // Both selector bytes must exist before they are read; an input of exactly two bytes goes on as
  // an empty file.
  if (iTamano < 2) return 0;
  // The remainder spreads all byte values over the five cases: a first byte of 7 gives 2, the
  // reader by Folio_Item.
  const int modo = pDatos[0] % 5;
  const uint8_t opcion = pDatos[1];
  const QByteArray archivo(reinterpret_cast<const char*>(pDatos + 2), static_cast<qsizetype>(iTamano - 2));
  switch (modo) {
    case 0: Automatica(archivo, TCarga_Por::Nemotecnico, QChar(';')); break;
    case 1: Automatica(archivo, TCarga_Por::Codigo_Externo, QChar(';')); break;
    case 2: Automatica(archivo, TCarga_Por::Folio_Item, QChar(opcion % 2 ? '|' : ';')); break;
    // Keeps the position between 0 and 7: a second byte of 10 gives 2.
    case 3: Con_Fecha(archivo, TTipo_Archivo_Fecha::Plano, opcion % 8); break;
    default: Con_Fecha(archivo, TTipo_Archivo_Fecha::CSV, opcion % 8); break;
  }
  return 0;
}
