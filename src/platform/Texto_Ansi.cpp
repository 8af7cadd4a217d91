#include "Texto_Ansi.h"

#include <QStringDecoder>

namespace {
// Code points of bytes 0x80..0x9F in Windows-1252; 0 where the byte is unassigned.
constexpr char16_t kTabla80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a character outside Latin-1's printable ranges: its code point in the 0x80..0x9F
// block, the byte that stands for it there, or '?'.
char Byte_Ansi(char16_t u) {
  // The five bytes the code page leaves unassigned read as U+0081... and go back as they came.
  if (u >= 0x80 && u < 0xA0 && kTabla80[u - 0x80] == 0) return static_cast<char>(u);
  for (int i = 0; i < 32; ++i)
    if (kTabla80[i] != 0 && kTabla80[i] == u) return static_cast<char>(0x80 + i);
  return '?';
}
}  // namespace

void Agrega_Texto_Ansi(const QString& texto, QByteArray& salida) {
  const qsizetype inicio = salida.size();
  const qsizetype n = texto.size();
  salida.resize(inicio + n);
  char* d = salida.data() + inicio;
  const char16_t* s = reinterpret_cast<const char16_t*>(texto.utf16());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = s[i];
    d[i] = u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? static_cast<char>(u) : Byte_Ansi(u);
  }
}

QByteArray A_Texto_Ansi(const QString& texto) {
  QByteArray salida;
  Agrega_Texto_Ansi(texto, salida);
  return salida;
}

QString Desde_Texto_Ansi(const QByteArray& bytes) {
  QString salida(bytes.size(), Qt::Uninitialized);
  char16_t* d = reinterpret_cast<char16_t*>(salida.data());
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    *d++ = b >= 0x80 && b < 0xA0 && kTabla80[b - 0x80] ? kTabla80[b - 0x80] : char16_t(b);
  }
  return salida;
}

QString Decodifica_Texto(const QByteArray& bytes, bool* es_utf8) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString texto = utf8.decode(bytes);
  const bool valido = !utf8.hasError();
  if (es_utf8) *es_utf8 = valido;
  if (valido) {
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    return texto;
  }
  return Desde_Texto_Ansi(bytes);
}
