#include "Fecha.h"

#include <cmath>
#include <cstdio>

namespace {
// Constant-initialised, so dates built during static initialisation of other units are right.
constexpr QDate kOrigen = QDate::fromJulianDay(2415019);  // 1899-12-30
constexpr double kMsDia = 86400000.0;
}  // namespace

TFecha TFecha::Desde(const QDate& fecha) {
  if (!fecha.isValid()) return {};
  return TFecha(static_cast<double>(kOrigen.daysTo(fecha)));
}

TFecha TFecha::Desde(const QDateTime& fecha_hora) {
  if (!fecha_hora.isValid()) return {};
  const double dias = static_cast<double>(kOrigen.daysTo(fecha_hora.date()));
  const double fraccion = fecha_hora.time().msecsSinceStartOfDay() / kMsDia;
  // Before the origin the fraction is added in absolute value, as the system counts.
  return TFecha(dias >= 0 ? dias + fraccion : dias - fraccion);
}

TFecha TFecha::Desde(int anio, int mes, int dia) { return Desde(QDate(anio, mes, dia)); }

TFecha TFecha::Ahora() { return Desde(QDateTime::currentDateTime()); }

TFecha TFecha::Hoy() { return Desde(QDate::currentDate()); }

namespace {
// Fixed-format readers: plain digit arithmetic, no locale and no time-zone look-up.
struct TLector {
  const QChar* p;
  const QChar* fin;
  bool Fin() const { return p == fin; }
  bool Sigue(char c) {
    if (p != fin && *p == QLatin1Char(c)) {
      ++p;
      return true;
    }
    return false;
  }
  // Between min and max digits; -1 when there are fewer than min.
  int Numero(int min, int max) {
    int n = 0, leidos = 0;
    while (p != fin && leidos < max && p->unicode() >= '0' && p->unicode() <= '9') {
      n = n * 10 + (p->unicode() - '0');
      ++p;
      ++leidos;
    }
    return leidos < min ? -1 : n;
  }
};

// "HH:mm[:ss[.zzz]]" at the reader; false when what follows is not a time of day.
bool Lee_Hora(TLector& l, qint64& ms, bool milisegundos) {
  const int h = l.Numero(2, 2);
  if (h < 0 || !l.Sigue(':')) return false;
  const int m = l.Numero(2, 2);
  if (m < 0) return false;
  int s = 0, z = 0;
  if (l.Sigue(':')) {
    s = l.Numero(2, 2);
    if (s < 0) return false;
    if (milisegundos && l.Sigue('.')) {
      const QChar* inicio = l.p;
      z = l.Numero(1, 3);
      if (z < 0) return false;
      for (auto d = l.p - inicio; d < 3; ++d) z *= 10;
    }
  }
  if (h > 23 || m > 59 || s > 59) return false;
  ms = ((h * 60LL + m) * 60 + s) * 1000 + z;
  return true;
}

TFecha Compone(int anio, int mes, int dia, qint64 ms, bool* ok) {
  if (!QDate::isValid(anio, mes, dia)) {
    if (ok) *ok = false;
    return {};
  }
  if (ok) *ok = true;
  const double dias = static_cast<double>(QDate(anio, mes, dia).toJulianDay() - kOrigen.toJulianDay());
  const double fraccion = ms / kMsDia;
  return TFecha(dias >= 0 ? dias + fraccion : dias - fraccion);
}

TFecha Falla(bool* ok) {
  if (ok) *ok = false;
  return {};
}
}  // namespace

TFecha TFecha::Desde_Texto(const QString& texto, bool* ok) {
  const QString t = texto.trimmed();
  TLector l{t.constData(), t.constData() + t.size()};
  const int dia = l.Numero(1, 2);
  if (dia < 0 || !l.Sigue('/')) return Falla(ok);
  const int mes = l.Numero(1, 2);
  if (mes < 0 || !l.Sigue('/')) return Falla(ok);
  const int anio = l.Numero(4, 4);
  if (anio < 0) return Falla(ok);
  qint64 ms = 0;
  if (l.Sigue(' ') && !Lee_Hora(l, ms, false)) return Falla(ok);
  if (!l.Fin()) return Falla(ok);
  return Compone(anio, mes, dia, ms, ok);
}

TFecha TFecha::Desde_Texto_Almacen(const QString& texto, bool* ok) {
  const QString t = texto.trimmed();
  TLector l{t.constData(), t.constData() + t.size()};
  const int anio = l.Numero(4, 4);
  if (anio < 0 || !l.Sigue('-')) return Falla(ok);
  const int mes = l.Numero(2, 2);
  if (mes < 0 || !l.Sigue('-')) return Falla(ok);
  const int dia = l.Numero(2, 2);
  if (dia < 0) return Falla(ok);
  qint64 ms = 0;
  if ((l.Sigue(' ') || l.Sigue('T')) && !Lee_Hora(l, ms, true)) return Falla(ok);
  if (!l.Fin()) return Falla(ok);
  return Compone(anio, mes, dia, ms, ok);
}

int TFecha::Dia_Entero() const { return static_cast<int>(std::trunc(dias_)); }

TFecha TFecha::Solo_Fecha() const { return TFecha(std::trunc(dias_)); }

double TFecha::Fraccion_Hora() const { return std::fabs(dias_ - std::trunc(dias_)); }

QDate TFecha::A_QDate() const { return kOrigen.addDays(Dia_Entero()); }

QDateTime TFecha::A_QDateTime() const {
  qint64 ms = std::llround(Fraccion_Hora() * kMsDia);
  QDate dia = A_QDate();
  if (ms >= static_cast<qint64>(kMsDia)) {
    ms -= static_cast<qint64>(kMsDia);
    dia = dia.addDays(1);
  }
  return QDateTime(dia, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString TFecha::Texto() const { return A_QDate().toString(QStringLiteral("dd/MM/yyyy")); }

QString TFecha::Texto_Fecha_Hora() const {
  const QDateTime dt = A_QDateTime();
  if (dt.time() == QTime(0, 0)) return Texto();
  return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString TFecha::Texto_Almacen() const {
  qint64 ms = std::llround(Fraccion_Hora() * kMsDia);
  QDate dia = A_QDate();
  if (ms >= static_cast<qint64>(kMsDia)) {
    ms -= static_cast<qint64>(kMsDia);
    dia = dia.addDays(1);
  }
  int anio = 0, mes = 0, d = 0;
  dia.getDate(&anio, &mes, &d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", anio, mes, d, static_cast<int>(ms / 3600000),
                static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
  return QString::fromLatin1(buf);
}
