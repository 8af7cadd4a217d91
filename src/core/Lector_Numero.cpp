/*
 * Reads what a user types in a number field and writes numbers back for it. Forma_Mascara turns
 * the picture into limits, which the reader, the example and the notice all share.
 * Lee_Numero_Mascara splits the text into groups and decimals, checks them against those limits
 * and only then converts. Aviso_Edicion judges a text still being typed and gives a notice, not a
 * number. The separators come in with each call and nothing is kept between calls.
 */
#include "Lector_Numero.h"

#include <QByteArray>
#include <QStringList>
#include <cmath>

namespace {
// ASCII digits only: QChar::isDigit also accepts those of other scripts, which toLatin1 could not
// carry later.
bool Es_Digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

TLectura_Numero Rechazo(const QString& sError) {
  TLectura_Numero r;
  r.sError = sError;
  return r;
}
}  // namespace

TForma_Numero Forma_Mascara(const QString& sMascara) {
  TForma_Numero f;
  if (sMascara.isEmpty()) return f;
  // The positive section only; quoted text is no placeholder.
  f = {0, 0, false};
  bool punto = false;
  QChar comilla;
  for (const QChar c : sMascara) {
    if (!comilla.isNull()) {
      if (c == comilla) comilla = QChar();
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      comilla = c;
    } else if (c == QLatin1Char(';')) {
      break;
    } else if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
      // "###,##0.00" gives 6 integer digits and 2 decimals.
      ++(punto ? f.iDecimales : f.iEnteros);
    } else if (c == QLatin1Char('.')) {
      punto = true;
    } else if (c == QLatin1Char(',') && !punto) {
      f.bMiles = true;
    }
  }
  return f;
}

TLectura_Numero Lee_Numero_Mascara(const QString& sTexto, const QString& sMascara, const TSeparadores& sep) {
  const QString t = sTexto.trimmed();
  if (t.isEmpty()) {
    TLectura_Numero r;
    r.bOk = true;
    return r;
  }
  const TForma_Numero forma = Forma_Mascara(sMascara);
  const QString ejemplo = Ejemplo_Edicion(sMascara, sep);
  const QString citado = QStringLiteral("\"") + t + QStringLiteral("\"");
  const auto ilegible = [&] {
    return Rechazo(citado + QStringLiteral(" no es un número válido.\nEscríbalo en la forma ") + ejemplo);
  };
  const auto mal_agrupado = [&] {
    return Rechazo(QStringLiteral("Los separadores de miles de ") + citado +
                   QStringLiteral(" no están en su lugar.\nEscriba el número en la forma ") + ejemplo);
  };

  qsizetype i = 0;
  const qsizetype n = t.size();
  bool negativo = false;
  if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
    negativo = t[0] == QLatin1Char('-');
    ++i;
  }
  // Integer part: digits in groups.
  QStringList grupos{QString()};
  // The decimal mark ends the loop: with "," as decimal, "1.500.000,5" gives the groups "1", "500"
  // and "000" and leaves the "5" for the decimals.
  for (; i < n && t[i] != sep.decimal; ++i) {
    const QChar c = t[i];
    if (Es_Digito(c))
      grupos.back().append(c);
    else if (c == sep.miles)
      grupos.append(QString());
    else
      return ilegible();
  }
  QString fraccion;
  if (i < n) {
    for (++i; i < n; ++i) {
      const QChar c = t[i];
      if (Es_Digito(c))
        fraccion.append(c);
      else if (c == sep.miles || c == sep.decimal)
        return mal_agrupado();
      else
        return ilegible();
    }
  }
  if (grupos.size() > 1) {
    if (!forma.bMiles) return ilegible();
    // One to three digits in the first group and exactly three in the others, so with "." for
    // thousands "1.50" is refused, not read as 150.
    if (grupos.front().isEmpty() || grupos.front().size() > 3) return mal_agrupado();
    for (qsizetype g = 1; g < grupos.size(); ++g)
      if (grupos[g].size() != 3) return mal_agrupado();
  }
  QString entero = grupos.join(QString());
  // A sign or a mark alone has no digit and is refused; ",5" and "5," pass.
  if (entero.isEmpty() && fraccion.isEmpty()) return ilegible();

  while (entero.size() > 1 && entero.front() == QLatin1Char('0')) entero.remove(0, 1);
  // A lone zero takes no integer place, so "0,5" fits a picture with none, such as ".##".
  const qsizetype significativos = entero == QLatin1String("0") ? 0 : entero.size();
  if (forma.iEnteros >= 0 && significativos > forma.iEnteros)
    return Rechazo(citado + QStringLiteral(" tiene más de ") + QString::number(forma.iEnteros) +
                   QStringLiteral(" dígitos enteros."));
  // Every decimal written counts, zeros too: "1,500" is no 1,5 in a field of two decimals.
  if (forma.iDecimales >= 0 && fraccion.size() > forma.iDecimales)
    return Rechazo(forma.iDecimales == 0 ? citado + QStringLiteral(" no admite decimales.")
                                         : citado + QStringLiteral(" tiene más de ") +
                                               QString::number(forma.iDecimales) + QStringLiteral(" decimales."));

  while (!fraccion.isEmpty() && fraccion.back() == QLatin1Char('0')) fraccion.chop(1);
  QByteArray normal = negativo ? QByteArrayLiteral("-") : QByteArray();
  normal += entero.isEmpty() ? QByteArrayLiteral("0") : entero.toLatin1();
  if (!fraccion.isEmpty()) normal += '.' + fraccion.toLatin1();
  bool ok = false;
  const double valor = normal.toDouble(&ok);
  // Where the picture sets no limit, a long enough row of digits exceeds the range of double.
  if (!ok || !std::isfinite(valor)) return ilegible();
  TLectura_Numero r;
  r.bOk = true;
  // "-0" becomes a plain 0, without its sign.
  r.fValor = valor == 0 ? 0.0 : valor;
  return r;
}

QString Muestra_Numero_Mascara(double fValor, const QString& sMascara, const TSeparadores& sep) {
  return Formatea_Numero(fValor, sMascara, sep).trimmed();
}

QChar Tecla_Numero(QChar cTecla, const TSeparadores& sep) {
  return cTecla == QLatin1Char('.') || cTecla == QLatin1Char(',') ? sep.decimal : cTecla;
}

QString Muestra_Numero_Edicion(double fValor, const QString& sMascara, const TSeparadores& sep) {
  // Keeps the first section from its mark on and puts one "0" before it: "###,##0.00" becomes
  // "0.00", which has no comma and so does not group.
  QString mascara = sMascara.section(QLatin1Char(';'), 0, 0);
  const qsizetype punto = mascara.indexOf(QLatin1Char('.'));
  mascara.remove(0, punto < 0 ? mascara.size() : punto);
  mascara.prepend(QLatin1Char('0'));
  // Without this, an empty mask would have become "0" and rounded the value to a whole number.
  if (sMascara.isEmpty()) mascara = QString();
  return Formatea_Numero(fValor, mascara, sep).trimmed();
}

QString Mascara_Con_Decimales(const QString& sMascara, int iDecimales) {
  QString mascara = sMascara.section(QLatin1Char(';'), 0, 0);
  const qsizetype punto = mascara.indexOf(QLatin1Char('.'));
  QChar lugar = QLatin1Char('#');
  if (punto >= 0) {
    // One "0" after the mark makes all the new places fixed: "0.0#" with 3 gives "0.000". A
    // picture without a mark gets "#".
    if (mascara.indexOf(QLatin1Char('0'), punto) > punto) lugar = QLatin1Char('0');
    mascara.truncate(punto);
  }
  if (iDecimales > 0) mascara += QLatin1Char('.') + QString(iDecimales, lugar);
  return mascara;
}

QString Ejemplo_Edicion(const QString& sMascara, const TSeparadores& sep) {
  const TForma_Numero f = Forma_Mascara(sMascara);
  QString s = QStringLiteral("1500000");
  if (f.iEnteros == 0)
    s = QStringLiteral("0");
  else if (f.iEnteros > 0 && f.iEnteros < s.size())
    s.truncate(f.iEnteros);
  // For four integer digits and one decimal, "1500000" is cut to "1500" and "50" to "5": "1500,5".
  if (f.iDecimales != 0) s += sep.decimal + QStringLiteral("50").left(f.iDecimales < 0 ? 2 : f.iDecimales);
  return s;
}

bool Parece_Grupo_De_Miles(const QString& sTexto, const TSeparadores& sep) {
  QString t = sTexto.trimmed();
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
  const qsizetype marca = t.indexOf(sep.decimal);
  // The first test also stops a text that is empty or has no mark (-1), so front() is reached only
  // when there are characters. "0,500" is a true decimal, hence the test for a leading zero.
  if (marca < 1 || marca > 3 || t.size() - marca - 1 != 3 || t.front() == QLatin1Char('0')) return false;
  for (qsizetype i = 0; i < t.size(); ++i)
    if (i != marca && !Es_Digito(t[i])) return false;
  return true;
}

QString Aviso_Edicion(const QString& sTexto, const QString& sMascara, const TSeparadores& sep, bool bMonto,
                      bool bMarca_Miles) {
  const TForma_Numero forma = Forma_Mascara(sMascara);
  const QString ejemplo = Ejemplo_Edicion(sMascara, sep);
  const QString el = bMonto ? QStringLiteral("el monto") : QStringLiteral("el valor");
  int marcas = 0, enteros = 0, decimales = 0;
  for (const QChar c : sTexto) {
    if (c == sep.decimal)
      ++marcas;
    else if (Es_Digito(c))
      ++(marcas ? decimales : enteros);
    else if (c != sep.miles && c != QLatin1Char('-') && c != QLatin1Char('+') && c != QLatin1Char(' '))
      return {};
  }
  const QString sin_miles = QStringLiteral("Ingrese ") + el + QStringLiteral(" sin separador de miles: ") + ejemplo;
  // The thousands notices come before the decimal checks, or "1,500" typed with the thousands key
  // in a field of two decimals would be told it has too many decimals.
  if (marcas > 1) return sin_miles;
  // The thousands key and three digits: the user wrote a thousands group.
  if (bMarca_Miles && Parece_Grupo_De_Miles(sTexto, sep)) return sin_miles;
  if (marcas > 0 && forma.iDecimales == 0) {
    QString s = el;
    s[0] = s[0].toUpper();
    return s + QStringLiteral(" no admite decimales: ") + ejemplo;
  }
  if (forma.iDecimales > 0 && decimales > forma.iDecimales)
    return QStringLiteral("Ingrese a lo más ") + QString::number(forma.iDecimales) +
           (forma.iDecimales == 1 ? QStringLiteral(" decimal: ") : QStringLiteral(" decimales: ")) + ejemplo;
  if (forma.iEnteros >= 0 && enteros > forma.iEnteros)
    return QStringLiteral("Ingrese a lo más ") + QString::number(forma.iEnteros) +
           QStringLiteral(" dígitos enteros: ") + ejemplo;
  return {};
}
