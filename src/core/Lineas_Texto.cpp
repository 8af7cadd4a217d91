/*
 * Cuts a text into its lines in one pass.
 */
#include "Lineas_Texto.h"

QStringList Divide_Lineas(const QString& sTexto) {
  QStringList lineas;
  const qsizetype n = sTexto.size();
  qsizetype inicio = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sTexto[i];
    if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
    lineas << sTexto.mid(inicio, i - inicio);
    // Steps over the LF of a CR LF pair, or it would end a second, empty line.
    if (c == QLatin1Char('\r') && i + 1 < n && sTexto[i + 1] == QLatin1Char('\n')) ++i;
    inicio = i + 1;
  }
  if (inicio < n) lineas << sTexto.mid(inicio);
  return lineas;
}
