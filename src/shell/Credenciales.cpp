/*
 * Scrambles credentials by swapping each character with its mirror in one of two fixed alphabets,
 * and wipes them from memory and from the command line.
 */
#include "Credenciales.h"

#include "Plataforma.h"

namespace {
// 64 characters; the second alphabet shares none of them.
const QString kAlfabeto1 = QStringLiteral("Q7wE3rTy9UiOp1AsDf5GhJk0LzXc8VbNm2MqWe4RtYu6IoPaSdFgHjKlZxCvBn-_");
// 30 characters.
const QString kAlfabeto2 = QStringLiteral("!#$%&()*+,./:;<=>?@[]^{|}~'\"`\\");

// Position i pairs with size - 1 - i, so in the first alphabet 'Q' (0) and '_' (63) replace each
// other.
QChar Espejo(const QString& alfabeto, qsizetype i) { return alfabeto[alfabeto.size() - 1 - i]; }
}  // namespace

void Invierte_Caracteres(const QString& sTexto, QString& sResultado) {
  QString resultado;
  resultado.reserve(sTexto.size());
  for (QChar c : sTexto) {
    qsizetype i = kAlfabeto1.indexOf(c);
    if (i >= 0) {
      resultado += Espejo(kAlfabeto1, i);
      continue;
    }
    i = kAlfabeto2.indexOf(c);
    // A character outside both alphabets, such as a blank, becomes the last one of the second;
    // only characters of the alphabets can be restored.
    resultado += i >= 0 ? Espejo(kAlfabeto2, i) : kAlfabeto2.back();
  }
  sResultado = resultado;
}

QString Invierte_Caracteres(const QString& sTexto) {
  QString r;
  Invierte_Caracteres(sTexto, r);
  return r;
}

void Oculta_Clave_Linea_Comando(int argc, char** argv) { Plataforma::Oculta_Argumento(argc, argv, iArgumento_Clave); }

void Borra_Clave(QString& sTexto) {
  if (!sTexto.isEmpty()) {
    // volatile keeps the compiler from dropping writes to a text that is emptied right after.
    volatile char16_t* c = reinterpret_cast<char16_t*>(sTexto.data());
    for (qsizetype i = 0; i < sTexto.size(); ++i) c[i] = u'\0';
  }
  sTexto.clear();
}
