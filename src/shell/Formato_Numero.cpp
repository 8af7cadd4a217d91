/*
 * Converts between numbers and text under the regional separators. Reading copies the accepted
 * characters into a buffer that always uses a point, which QByteArray then converts in the C
 * locale; writing hands the value and a picture to Formatea_Numero. The reader without a separator
 * argument only supplies the regional one to the other.
 */
#include "Formato_Numero.h"

#include <QByteArray>
#include <cmath>

#include "Formato.h"
#include "Lector_Numero.h"

QChar Separador_Decimal() { return Separadores_Regionales().decimal; }

QChar fSepDecimal(QChar cTecla) { return Tecla_Numero(cTecla); }

bool Texto_A_Float(const QString& sTexto, double& fValor) { return Texto_A_Float(sTexto, Separador_Decimal(), fValor); }

bool Texto_A_Float(const QString& sTexto, QChar cSeparador, double& fValor) {
  const QString t = sTexto.trimmed();
  const qsizetype n = t.size();
  qsizetype i = 0;
  QByteArray normal;
  normal.reserve(n);
  const auto digito = [&] { return i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); };
  const auto signo = [&] {
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) normal += static_cast<char>(t[i++].unicode());
  };
  const auto digitos = [&] {
    int leidos = 0;
    for (; digito(); ++i, ++leidos) normal += static_cast<char>(t[i].unicode());
    return leidos;
  };
  signo();
  int mantisa = digitos();
  if (i < n && t[i] == cSeparador) {
    normal += '.';
    ++i;
    mantisa += digitos();
  }
  // The digits of both sides are added up, so with a comma separator "5," and ",5" pass while ","
  // or "-" alone is refused.
  if (mantisa == 0) return false;
  if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
    normal += 'e';
    ++i;
    signo();
    if (digitos() == 0) return false;
  }
  // A leftover character refuses the whole text: with a comma separator, "1.234,5" stops at the
  // point with i = 1 and n = 7.
  if (i != n) return false;
  bool ok = false;
  const double valor = normal.toDouble(&ok);
  if (!ok || !std::isfinite(valor)) return false;
  fValor = valor;
  return true;
}

QString Float_A_Texto(double fValor) { return Formatea_Numero(fValor, QString(), Separadores_Regionales()); }

QString Formato_Miles(double fValor) {
  return Formatea_Numero(fValor, QStringLiteral("#,##0.##"), Separadores_Regionales());
}

QString Linea_Memoria_Fisica(double fKilobytes) {
  return QStringLiteral("Memoria Fisica:        %1 K").arg(Formato_Miles(fKilobytes));
}
