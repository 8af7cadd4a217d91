/*
 * Reads a QVariant of whatever type as text, number, date or truth value. Each reader settles null
 * first and then chooses by the stored type, leaving date work to TFecha. Valor_Entero and
 * Valor_Booleano fall back on Valor_Numero for types they do not treat themselves, so a change
 * there reaches them too.
 */
#include "Valores.h"

#include <QDateTime>
#include <cmath>

namespace {
bool Es_Nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }
}  // namespace

bool Es_Texto_Fecha_Almacen(const QString& s) {
  bool ok = false;
  // The length test must come first, since it makes reading positions 4 and 7 valid. Short texts
  // such as "001" leave here without being parsed.
  if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')) return false;
  TFecha::Desde_Texto_Almacen(s, &ok);
  return ok;
}

QString Valor_Texto(const QVariant& v) {
  if (Es_Nulo(v)) return {};
  switch (v.typeId()) {
    case QMetaType::Double:
    // Fifteen digits hide binary rounding: 0.1 + 0.2 reads "0.3".
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDateTime: return TFecha::Desde(v.toDateTime()).Texto_Fecha_Hora();
    case QMetaType::QDate: return TFecha::Desde(v.toDate()).Texto();
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
  }
}

double Valor_Numero(const QVariant& v) {
  if (Es_Nulo(v)) return 0;
  switch (v.typeId()) {
    case QMetaType::QDateTime: return TFecha::Desde(v.toDateTime()).Dias();
    case QMetaType::QDate: return TFecha::Desde(v.toDate()).Dias();
    case QMetaType::QString: {
      bool ok = false;
      // The parse uses the C locale, so "12.5" is a number and "12,5" reads as 0.
      const double d = v.toString().trimmed().toDouble(&ok);
      return ok ? d : 0.0;
    }
    default: return v.toDouble();
  }
}

qint64 Valor_Entero(const QVariant& v) {
  if (Es_Nulo(v)) return 0;
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return v.toLongLong();
    case QMetaType::QString: {
      bool ok = false;
      const QString t = v.toString().trimmed();
      // Whole text is read directly because a double holds only 53 bits: "9007199254740993" would
      // come back ending in 2. Text such as "-12.7" fails here and is truncated to -12 below.
      const qint64 n = t.toLongLong(&ok);
      if (ok) return n;
      return static_cast<qint64>(std::trunc(Valor_Numero(v)));
    }
    default: return static_cast<qint64>(std::trunc(Valor_Numero(v)));
  }
}

TFecha Valor_Fecha(const QVariant& v, bool* ok) {
  if (ok) *ok = !Es_Nulo(v);
  if (Es_Nulo(v)) return {};
  switch (v.typeId()) {
    case QMetaType::QDateTime: return TFecha::Desde(v.toDateTime());
    case QMetaType::QDate: return TFecha::Desde(v.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return TFecha(v.toDouble());
    default: break;
  }
  const QString texto = v.toString();
  bool leida = false;
  // The stored form is tried before the typed one, and `ok`, set above for values that are not
  // null, is corrected by the outcome.
  TFecha f = TFecha::Desde_Texto_Almacen(texto, &leida);
  if (!leida) f = TFecha::Desde_Texto(texto, &leida);
  if (ok) *ok = leida;
  return leida ? f : TFecha{};
}

bool Valor_Booleano(const QVariant& v) {
  if (Es_Nulo(v)) return false;
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: {
      const QString t = v.toString().trimmed().toUpper();
      if (t == QLatin1String("S") || t == QLatin1String("SI") || t == QLatin1String("T") || t == QLatin1String("TRUE"))
        return true;
      bool ok = false;
      const double d = t.toDouble(&ok);
      // Other words are false, as is "0", while "2" is true.
      return ok && d != 0.0;
    }
    default: return Valor_Numero(v) != 0.0;
  }
}
