// The XRT line reader under arbitrary bytes. Built with -fsanitize=fuzzer (TESORERIA_LIBFUZZER)
// it is a libFuzzer target; otherwise its own main feeds it a bounded run of mutated lines, so the
// suite runs it on any compiler. Every line read as valid must write back to 148 characters and
// read again to the same fields.
#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "Linea_XRT.h"

namespace {

void Falla(const char* sQue, const QString& sLinea) {
  std::fprintf(stderr, "%s: [%s]\n", sQue, sLinea.toLocal8Bit().constData());
  std::abort();
}

void Revisa_Linea(const QString& sLinea) {
  const TLectura_XRT r = Lee_Linea_XRT(sLinea);
  if (!r.Ok()) {
    if (r.sError.isEmpty()) Falla("falla sin texto", sLinea);
    return;
  }
  const TLinea_XRT& l = r.linea;
  if (l.sCod_Flujo.isEmpty() || l.sNumero_Operacion.isEmpty() || l.sCuenta == QLatin1String("0"))
    Falla("campo obligatorio vacío aceptado", sLinea);
  if (!(l.fMonto >= 0)) Falla("monto negativo o no numérico", sLinea);
  // Beyond 10^13 a double no longer holds every cent exactly.
  if (l.fMonto >= 1e13) return;
  TLinea_XRT copia = l;
  if (copia.sSigno != QLatin1String("-")) copia.sSigno = QStringLiteral("+");
  QString sOtra, sError;
  if (!Arma_Linea_XRT(copia, sOtra, sError)) Falla("no se vuelve a escribir", sLinea);
  if (sOtra.size() != iLargo_Linea_XRT) Falla("largo distinto de 148", sLinea);
  const TLectura_XRT r2 = Lee_Linea_XRT(sOtra);
  if (!r2.Ok()) Falla("la línea escrita no se lee", sOtra);
  const TLinea_XRT& m = r2.linea;
  if (m.sCod_Flujo != l.sCod_Flujo || m.sCuenta != l.sCuenta || m.sCod_Presup != l.sCod_Presup ||
      m.dFecha_Operacion != l.dFecha_Operacion || m.dFecha_Valor != l.dFecha_Valor ||
      std::fabs(m.fMonto - l.fMonto) > 0.005 || m.sNumero_Operacion != l.sNumero_Operacion || m.sTexto != l.sTexto ||
      m.sContraparte != l.sContraparte || m.sConcepto != l.sConcepto || m.iAMY != l.iAMY)
    Falla("campos distintos al leer de nuevo", sLinea + QStringLiteral("] -> [") + sOtra);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
  const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
  for (const QString& s : Lineas_Archivo_XRT(bytes)) Revisa_Linea(s);
  return 0;
}

#ifndef TESORERIA_LIBFUZZER
// A valid line mutated at random positions with characters a file may hold.
int main(int argc, char** argv) {
  const long iVueltas = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
  const QByteArray base =
      "F01       000000012345678P10004/03/202404/03/202400000000000100000050-CP10      BCU0500911                    "
      "PE\xD1"
      "ALOL\xC9N Compra renta fija XRT   2029";
  const char kAlfabeto[] = "0123456789 /-+.AZaz\xD1\t\r\n\x01";
  std::mt19937 azar(20241216);
  for (long i = 0; i < iVueltas; ++i) {
    QByteArray b = base;
    const int cambios = 1 + static_cast<int>(azar() % 6);
    for (int c = 0; c < cambios; ++c) {
      const int pos = static_cast<int>(azar() % (b.size() + 1));
      switch (azar() % 4) {
        case 0: b.insert(pos, kAlfabeto[azar() % (sizeof(kAlfabeto) - 1)]); break;
        case 1:
          if (pos < b.size()) b.remove(pos, 1);
          break;
        default:
          if (pos < b.size()) b[pos] = kAlfabeto[azar() % (sizeof(kAlfabeto) - 1)];
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size()));
  }
  std::printf("%ld líneas revisadas\n", iVueltas);
  return 0;
}
#endif
