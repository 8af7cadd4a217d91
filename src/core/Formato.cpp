/*
 * Turns numbers, dates and variants into the text the program shows. Formatea_Valor picks by type
 * and hands over to Formatea_Fecha or Formatea_Numero, and the latter chooses between the picture
 * form and the "%" form. Both number forms drop the sign, let Redondea turn the absolute value
 * into decimal digits as text, and lay them out with Aplica_Seccion, except "%d", which builds its
 * own text. The digits are rounded before the minus is decided, since a value may round to zero.
 * The only state kept between calls is the pair of separators in Fijados.
 */
#include "Formato.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Empty means that no separators are fixed. As a local static it is built on first use, so a call
// during static initialisation also finds it ready.
std::optional<TSeparadores>& Fijados() {
  static std::optional<TSeparadores> sep;
  return sep;
}

// A non-negative value split into integer digits (no leading zeros, empty for zero) and exactly
// `decimales` decimal digits, rounded half away from zero on its 15 significant digits.
struct TDigitos {
  std::string entero;
  std::string fraccion;
  // Judges the rounded digits, not the value: 0.004 at two decimals is zero here.
  bool Es_Cero() const { return entero.empty() && fraccion.find_first_not_of('0') == std::string::npos; }
};

// Works on decimal text, not in binary: 2.675 is stored slightly low, yet "%.14e" prints
// 2.67500000000000e+00, so the first dropped digit is a 5 and the result is 2.68. Needs v finite
// and not negative.
TDigitos Redondea(double v, int decimales) {
  TDigitos r;
  std::string ent = "0", frac;
  if (v != 0.0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const std::string s(buf);
    const auto e = s.find('e');
    const int exp = std::atoi(s.c_str() + e + 1);
    // Skips the decimal mark by position, so it does not matter which single character snprintf
    // writes there.
    const std::string mant = s.substr(0, 1) + s.substr(2, e - 2);  // 15 digits
    // The exponent places the mark: 1234.5 has exponent 3, so four digits are integer; from 14 up
    // all 15 are, with zeros added behind; 0.05 has -2, so one zero goes before its digits.
    if (exp >= 0) {
      if (exp + 1 >= static_cast<int>(mant.size())) {
        ent = mant + std::string(exp + 1 - mant.size(), '0');
      } else {
        ent = mant.substr(0, exp + 1);
        frac = mant.substr(exp + 1);
      }
    } else {
      frac = std::string(-exp - 1, '0') + mant;
    }
  }
  bool sube = false;
  if (static_cast<int>(frac.size()) > decimales) {
    sube = frac[decimales] >= '5';
    frac.resize(decimales);
  } else {
    frac.append(decimales - frac.size(), '0');
  }
  // Joined so that a carry crosses the mark: 9.995 at two decimals is "999", turns to "000", gains
  // a "1" in front and splits again into "10" and "00".
  std::string todo = ent + frac;
  if (sube) {
    int i = static_cast<int>(todo.size()) - 1;
    for (; i >= 0; --i) {
      if (todo[i] == '9') {
        todo[i] = '0';
      } else {
        ++todo[i];
        break;
      }
    }
    if (i < 0) todo.insert(todo.begin(), '1');
  }
  r.fraccion = todo.substr(todo.size() - decimales);
  r.entero = todo.substr(0, todo.size() - decimales);
  const auto nz = r.entero.find_first_not_of('0');
  r.entero = nz == std::string::npos ? std::string() : r.entero.substr(nz);
  return r;
}

QString Agrupa_Miles(const QString& digitos, QChar sep) {
  QString r;
  const int n = digitos.size();
  r.reserve(n + n / 3);
  for (int i = 0; i < n; ++i) {
    // A separator goes where the digits left are a multiple of three: "1234567" gets one before
    // the 2 and one before the 5. The test on i keeps "123" from starting with one.
    if (i > 0 && (n - i) % 3 == 0) r.append(sep);
    r.append(digitos[i]);
  }
  return r;
}

// Splits at ";" outside quotes.
QStringList Secciones(const QString& mascara) {
  // The quotes stay in the sections, since Analiza needs them to tell text from placeholders. The
  // last section is added even when empty, so the list has at least one element and secs[0]
  // exists.
  QStringList r;
  QString actual;
  QChar comilla;
  for (const QChar c : mascara) {
    if (!comilla.isNull()) {
      if (c == comilla) comilla = QChar();
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      comilla = c;
    } else if (c == QLatin1Char(';')) {
      r << actual;
      actual.clear();
      continue;
    }
    actual.append(c);
  }
  r << actual;
  return r;
}

struct TSeccion {
  QString prefijo, sufijo;
  bool con_digitos = false;
  bool miles = false;
  int minimo_entero = 0;  // integer digits always shown
  int minimo_decimal = 0;
  int maximo_decimal = 0;
};

TSeccion Analiza(const QString& sec) {
  TSeccion s;
  QChar comilla;
  bool punto = false;
  bool cero_entero = false;
  int entero_desde_cero = 0;
  int pos_decimal = 0;
  QString literal;  // literal text since the last placeholder
  for (const QChar c : sec) {
    if (!comilla.isNull()) {
      if (c == comilla)
        comilla = QChar();
      else
        literal.append(c);
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      comilla = c;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (!s.con_digitos) s.prefijo = literal;
      literal.clear();
      s.con_digitos = true;
      if (!punto) {
        if (c == QLatin1Char('0')) cero_entero = true;
        // Each placeholder from the first "0" on is a compulsory digit: "#,##0" gives 1, "0,000"
        // gives 4 and "0##" gives 3.
        if (cero_entero) ++entero_desde_cero;
      } else {
        // The last "0" sets the minimum and the last placeholder the maximum: "0.0#" gives 1 and
        // 2.
        ++pos_decimal;
        s.maximo_decimal = pos_decimal;
        if (c == QLatin1Char('0')) s.minimo_decimal = pos_decimal;
      }
    } else if (c == QLatin1Char('.')) {
      if (!punto) {
        punto = true;
        if (!s.con_digitos) {
          s.prefijo = literal;
          literal.clear();
        }
      }
    } else if (c == QLatin1Char(',')) {
      if (!punto) s.miles = true;
    } else {
      literal.append(c);
    }
  }
  if (s.con_digitos)
    s.sufijo = literal;
  else
    s.prefijo = s.prefijo + literal;
  s.minimo_entero = entero_desde_cero;
  return s;
}

QString Aplica_Seccion(const TSeccion& s, const TDigitos& d, bool menos, const TSeparadores& sep) {
  // A section of text alone shows neither the number nor its sign.
  if (!s.con_digitos) return s.prefijo;
  QString entero = QString::fromLatin1(d.entero.data(), static_cast<int>(d.entero.size()));
  // Filled before grouping, so the added zeros are grouped too: 5 in "0,000" gives "0,005".
  if (entero.size() < s.minimo_entero) entero = QString(s.minimo_entero - entero.size(), QLatin1Char('0')) + entero;
  if (s.miles) entero = Agrupa_Miles(entero, sep.miles);
  // Optional decimals go only while they are trailing zeros: in "0.0#" 2 shows as "2.0", in "0.##"
  // it loses both and the mark with them.
  std::string frac = d.fraccion;
  while (static_cast<int>(frac.size()) > s.minimo_decimal && !frac.empty() && frac.back() == '0') frac.pop_back();
  QString r = s.prefijo;
  if (menos) r.append(QLatin1Char('-'));
  r.append(entero);
  if (!frac.empty()) {
    r.append(sep.decimal);
    r.append(QString::fromLatin1(frac.data(), static_cast<int>(frac.size())));
  }
  r.append(s.sufijo);
  return r;
}

QString Formatea_Picture(double valor, const QString& mascara, const TSeparadores& sep) {
  const QStringList secs = Secciones(mascara);
  const TSeccion positiva = Analiza(secs[0]);
  const bool negativo = valor < 0;
  const double absoluto = std::fabs(valor);
  // Zero is judged after rounding to the first section's decimals and before the sign: -0.4 with
  // "0;(0);-" shows "-", not "(0)".
  TDigitos d = Redondea(absoluto, positiva.maximo_decimal);
  if (d.Es_Cero() && secs.size() > 2 && !secs[2].isEmpty()) {
    const TSeccion cero = Analiza(secs[2]);
    return Aplica_Seccion(cero, Redondea(0, cero.maximo_decimal), false, sep);
  }
  if (negativo && secs.size() > 1 && !secs[1].isEmpty()) {
    const TSeccion neg = Analiza(secs[1]);
    // Rounded again because this section may have other decimals. No minus is passed, as the
    // section writes its own sign: -5 with "0;(0)" gives "(5)".
    return Aplica_Seccion(neg, Redondea(absoluto, neg.maximo_decimal), false, sep);
  }
  return Aplica_Seccion(positiva, d, negativo && !d.Es_Cero(), sep);
}

// "%[-][width][.prec]{n|f|d}" with optional literal text around it.
QString Formatea_Printf(double valor, const QString& formato, const TSeparadores& sep) {
  QString r;
  int i = 0;
  const int n = formato.size();
  while (i < n) {
    const QChar c = formato[i];
    if (c != QLatin1Char('%')) {
      r.append(c);
      ++i;
      continue;
    }
    if (i + 1 < n && formato[i + 1] == QLatin1Char('%')) {
      r.append(c);
      i += 2;
      continue;
    }
    ++i;
    bool izquierda = false;
    if (i < n && formato[i] == QLatin1Char('-')) {
      izquierda = true;
      ++i;
    }
    int ancho = 0;
    while (i < n && formato[i].isDigit()) ancho = ancho * 10 + formato[i++].digitValue();
    int precision = -1;
    if (i < n && formato[i] == QLatin1Char('.')) {
      ++i;
      precision = 0;
      while (i < n && formato[i].isDigit()) precision = precision * 10 + formato[i++].digitValue();
    }
    // A mask that ends before its type letter is read as "n".
    const QChar tipo = i < n ? formato[i++].toLower() : QLatin1Char('n');
    QString texto;
    const bool negativo = valor < 0;
    if (tipo == QLatin1Char('d')) {
      const TDigitos d = Redondea(std::fabs(valor), 0);
      QString ent = QString::fromLatin1(d.entero.data(), static_cast<int>(d.entero.size()));
      if (ent.isEmpty()) ent = QStringLiteral("0");
      // For "d" the precision is a minimum of digits, the sign not counted: -7 with "%.3d" gives
      // "-007".
      if (precision > ent.size()) ent = QString(precision - ent.size(), QLatin1Char('0')) + ent;
      texto = (negativo && !d.Es_Cero() ? QStringLiteral("-") : QString()) + ent;
    } else {
      // Builds by hand the section a picture would give: "%.2f" acts as "0.00" and "%n" as
      // "#,##0.00".
      TSeccion s;
      s.con_digitos = true;
      s.miles = tipo == QLatin1Char('n') || tipo == QLatin1Char('m');
      s.minimo_entero = 1;
      s.minimo_decimal = s.maximo_decimal = precision < 0 ? 2 : precision;
      const TDigitos d = Redondea(std::fabs(valor), s.maximo_decimal);
      texto = Aplica_Seccion(s, d, negativo && !d.Es_Cero(), sep);
    }
    if (texto.size() < ancho) {
      const QString relleno(ancho - texto.size(), QLatin1Char(' '));
      texto = izquierda ? texto + relleno : relleno + texto;
    }
    r.append(texto);
  }
  return r;
}

}  // namespace

TSeparadores Separadores_De_Locale(const QLocale& loc) {
  TSeparadores sep;
  const QString decimal = loc.decimalPoint();
  const QString miles = loc.groupSeparator();
  // A mark that is not exactly one character leaves the default in place. The two must end up
  // different, or Lee_Numero_Mascara could not tell them apart: with "," as decimal and no usable
  // group separator, thousands become ".".
  if (decimal.size() == 1) sep.decimal = decimal.front();
  if (miles.size() == 1 && miles.front() != sep.decimal) sep.miles = miles.front();
  if (sep.miles == sep.decimal) sep.miles = sep.decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
  return sep;
}

TSeparadores Separadores_Regionales() {
  if (Fijados()) return *Fijados();
  return Separadores_De_Locale(QLocale());
}

void Fija_Separadores_Regionales(const TSeparadores& sep) { Fijados() = sep; }
void Libera_Separadores_Regionales() { Fijados().reset(); }

void Fija_Numeros_C_Biblioteca() { std::setlocale(LC_NUMERIC, "C"); }

QString Formatea_Numero(double valor, const QString& mascara, const TSeparadores& sep) {
  // These must leave before Redondea: snprintf writes them without the exponent it looks for.
  if (std::isnan(valor)) return QStringLiteral("NAN");
  if (std::isinf(valor)) return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (mascara.isEmpty()) {
    // At most 15 significant digits and no trailing zeros, so 0.1 + 0.2 shows as "0.3"; from 1e15
    // up it turns to exponent form.
    QString r = QString::number(valor, 'g', 15);
    if (sep.decimal != QLatin1Char('.')) r.replace(QLatin1Char('.'), sep.decimal);
    return r;
  }
  if (mascara.contains(QLatin1Char('%'))) return Formatea_Printf(valor, mascara, sep);
  return Formatea_Picture(valor, mascara, sep);
}

bool Es_Mascara_Fecha(const QString& mascara) {
  for (const QChar c : mascara) {
    const QChar l = c.toLower();
    // A lowercase "m" does not decide, as it may be minutes: "hh:mm" returns false, while
    // "mm/yyyy" passes by its "y".
    if (l == QLatin1Char('d') || l == QLatin1Char('y') || c == QLatin1Char('M')) return true;
  }
  return false;
}

namespace {
QString Nombre_Mes(int mes) {
  static const char* const nombres[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                        "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
  return mes >= 1 && mes <= 12 ? QString::fromLatin1(nombres[mes - 1]) : QString();
}
}  // namespace

QString Formatea_Fecha(TFecha fecha, const QString& mascara_dada) {
  const QString mascara = mascara_dada.isEmpty() ? QStringLiteral("dd/MM/yyyy") : mascara_dada;
  const QDateTime dt = fecha.A_QDateTime_Sin_Zona();
  const QDate d = dt.date();
  const QTime t = dt.time();
  QString r;
  // Tells minutes from month for a lowercase "m": set by an hour token, cleared by a date token,
  // by the minutes themselves and by unquoted text other than ":" or blanks. So "hh:mm" ends in
  // minutes and "hh/mm" in the month.
  bool tras_hora = false;
  const int n = mascara.size();
  // Length of the run of one letter from i, ignoring case; it chooses between the short, padded
  // and long forms.
  auto corrida = [&](int i) {
    int k = i;
    while (k < n && mascara[k].toLower() == mascara[i].toLower()) ++k;
    return k - i;
  };
  auto dos = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  for (int i = 0; i < n;) {
    const QChar c = mascara[i];
    const QChar l = c.toLower();
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      int k = mascara.indexOf(c, i + 1);
      // An unclosed quote copies the rest of the mask, and i then passes n and ends the loop.
      if (k < 0) k = n;
      r += mascara.mid(i + 1, k - i - 1);
      i = k + 1;
      continue;
    }
    const int largo = corrida(i);
    if (l == QLatin1Char('y')) {
      r += largo >= 3 ? QString::number(d.year()) : dos(d.year() % 100);
      tras_hora = false;
    } else if (l == QLatin1Char('d')) {
      r += largo >= 2 ? dos(d.day()) : QString::number(d.day());
      tras_hora = false;
    } else if (l == QLatin1Char('m')) {
      const bool minutos = tras_hora && c == QLatin1Char('m');
      const int v = minutos ? t.minute() : d.month();
      // "mmmm" the month's full name, "mmm" its first three letters, in Spanish.
      if (!minutos && largo >= 3 && d.isValid())
        r += largo >= 4 ? Nombre_Mes(d.month()) : Nombre_Mes(d.month()).left(3);
      else
        r += largo >= 2 ? dos(v) : QString::number(v);
      tras_hora = false;
    } else if (l == QLatin1Char('h')) {
      r += largo >= 2 ? dos(t.hour()) : QString::number(t.hour());
      tras_hora = true;
    } else if (l == QLatin1Char('n')) {
      r += largo >= 2 ? dos(t.minute()) : QString::number(t.minute());
    } else if (l == QLatin1Char('s')) {
      r += largo >= 2 ? dos(t.second()) : QString::number(t.second());
    } else if (l == QLatin1Char('z')) {
      r += largo >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec());
    } else {
      r += mascara.mid(i, largo);
      if (c != QLatin1Char(':') && !c.isSpace()) tras_hora = false;
    }
    i += largo;
  }
  return r;
}

QString Formatea_Valor(const QVariant& valor, const QString& mascara, const TSeparadores& sep) {
  // Checked first, or a null number would show as 0.
  if (valor.isNull() || !valor.isValid()) return {};
  switch (valor.typeId()) {
    case QMetaType::QDate: return Formatea_Fecha(TFecha::Desde(valor.toDate()), mascara);
    case QMetaType::QDateTime: return Formatea_Fecha(TFecha::Desde(valor.toDateTime()), mascara);
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    // Integers go through double too, so those beyond 15 significant digits are rounded like any
    // other figure.
    case QMetaType::Long: return Formatea_Numero(valor.toDouble(), mascara, sep);
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return valor.toString();
  }
}
