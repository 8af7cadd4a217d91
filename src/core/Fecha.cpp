/*
 * Converts dates between calendar values, typed text, stored text and one double that counts days
 * from a fixed origin. Building and parsing both add the time fraction away from zero, so before
 * the origin a larger fraction still means later in the day; reading back truncates and takes the
 * absolute remainder. Parsing walks a cursor over the trimmed text and succeeds only if the whole
 * text is consumed. Output that shows a time first rounds to the millisecond, carrying into the
 * next day when needed. The clock and the stored-text writer keep small per-thread caches, so they
 * take no lock.
 */
#include "Fecha.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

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
  // For 1899-12-29 06:00, dias is -1 and the fraction 0.25, which gives -1.25, not -0.75.
  const double fraccion = fecha_hora.time().msecsSinceStartOfDay() / kMsDia;
  // Before the origin the fraction is added in absolute value, as the system counts.
  return TFecha(dias >= 0 ? dias + fraccion : dias - fraccion);
}

TFecha TFecha::Desde(int anio, int mes, int dia) { return Desde(QDate(anio, mes, dia)); }

// The local offset is looked up once a second: asking the time zone on every call costs a
// batch that stamps each of its rows.
TFecha TFecha::Ahora() {
  // The minimum value matches no real second, so the first call on each thread looks the offset
  // up.
  thread_local qint64 segundo = std::numeric_limits<qint64>::min();
  thread_local qint64 desfase_ms = 0;
  const qint64 ms = QDateTime::currentMSecsSinceEpoch();
  // Rounds down for times before 1970 too: -1 ms belongs to second -1, where plain division would
  // give 0 and merge two seconds.
  const qint64 s = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  if (s != segundo) {
    segundo = s;
    desfase_ms = qint64(QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc()) * 1000;
  }
  // The shifted instant read as UTC shows the local wall clock, so no further time-zone look-up is
  // needed.
  return Desde(QDateTime::fromMSecsSinceEpoch(ms + desfase_ms, Qt::UTC));
}

TFecha TFecha::Hoy() { return Desde(QDate::currentDate()); }

namespace {
// Fixed-format readers: plain digit arithmetic, no locale and no time-zone look-up.
struct TLector {
  // Both pointers point into the caller's string, which must outlive the reader and stay
  // unchanged.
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
    // Digits past max stay unread for the next check to reject. On failure, the digits already
    // read are not given back.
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
    // When milliseconds are not allowed the '.' stays unread, and the caller's end-of-text check
    // rejects it.
    if (milisegundos && l.Sigue('.')) {
      const QChar* inicio = l.p;
      z = l.Numero(1, 3);
      if (z < 0) return false;
      // Scales a short fraction to milliseconds: ".5" reads 5 with one digit, is multiplied by ten
      // twice and gives 500.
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

// Day and month may have one digit, but the year needs exactly four: "1/2/20255" leaves a 5 unread
// and fails. The calendar check comes last, in Compone, so 31/02 fails there.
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
  // Either separator commits to a time: once it is read, a missing or malformed time fails the
  // whole text.
  if ((l.Sigue(' ') || l.Sigue('T')) && !Lee_Hora(l, ms, true)) return Falla(ok);
  if (!l.Fin()) return Falla(ok);
  return Compone(anio, mes, dia, ms, ok);
}

// Truncates towards zero, so -1.25 gives -1, the same day its time belongs to; rounding down would
// give the day before.
int TFecha::Dia_Entero() const { return static_cast<int>(std::trunc(dias_)); }

TFecha TFecha::Solo_Fecha() const { return TFecha(std::trunc(dias_)); }

double TFecha::Fraccion_Hora() const { return std::fabs(dias_ - std::trunc(dias_)); }

QDate TFecha::A_QDate() const { return kOrigen.addDays(Dia_Entero()); }

namespace {
// The day and the milliseconds of the day, the time rounded to the millisecond.
void Separa(double dias, QDate& dia, qint64& ms) {
  const TFecha f(dias);
  ms = std::llround(f.Fraccion_Hora() * kMsDia);
  dia = f.A_QDate();
  // A time within half a millisecond of midnight rounds to 86400000, which is no valid time of
  // day, so it becomes 0 on the next day.
  if (ms >= static_cast<qint64>(kMsDia)) {
    ms -= static_cast<qint64>(kMsDia);
    dia = dia.addDays(1);
  }
}

// Writes n digits of v at p, zero-padded.
char* Digitos(char* p, int v, int n) {
  // Fills from the right; digits of v beyond the n lowest are dropped, so callers must keep v
  // within n digits.
  for (int i = n - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return p + n;
}

// "dd/MM/yyyy", with " HH:mm:ss" when asked for.
QString Texto_Dia(const QDate& dia, qint64 ms, bool con_hora) {
  int anio = 0, mes = 0, d = 0;
  dia.getDate(&anio, &mes, &d);
  if (anio < 0 || anio > 9999) {
    // Outside the four-digit years the fixed form does not apply.
    QString t = dia.toString(QStringLiteral("dd/MM/yyyy"));
    if (con_hora) t += QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)).toString(QStringLiteral(" HH:mm:ss"));
    return t;
  }
  // The longest text, date and time, takes 19 characters; no terminator is written, as the length
  // is passed on explicitly.
  char buf[20];
  char* p = Digitos(buf, d, 2);
  *p++ = '/';
  p = Digitos(p, mes, 2);
  *p++ = '/';
  p = Digitos(p, anio, 4);
  if (con_hora) {
    *p++ = ' ';
    p = Digitos(p, static_cast<int>(ms / 3600000), 2);
    *p++ = ':';
    p = Digitos(p, static_cast<int>(ms / 60000 % 60), 2);
    *p++ = ':';
    p = Digitos(p, static_cast<int>(ms / 1000 % 60), 2);
  }
  return QString::fromLatin1(buf, p - buf);
}
}  // namespace

QDateTime TFecha::A_QDateTime_Sin_Zona() const {
  QDate dia;
  qint64 ms = 0;
  Separa(dias_, dia, ms);
  return QDateTime(dia, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

// Uses the truncated day without the rounding carry, unlike the forms that show a time.
QString TFecha::Texto() const { return Texto_Dia(A_QDate(), 0, false); }

QString TFecha::Texto_Fecha_Hora() const {
  QDate dia;
  qint64 ms = 0;
  Separa(dias_, dia, ms);
  return Texto_Dia(dia, ms, ms != 0);
}

int TFecha::Escribe_Texto_Almacen(char* buf) const {
  // A batch writes the same few dates over and over: the last ones written are kept.
  struct TEscrita {
    double dias = 0;
    // Zero marks a slot not yet written, so the initial dias of 0 cannot match the zero date by
    // mistake.
    int largo = 0;
    char texto[kLargo_Texto_Almacen];
  };
  constexpr unsigned kEscritas = 4;
  thread_local TEscrita escritas[kEscritas];
  thread_local unsigned proxima = 0;
  for (const TEscrita& e : escritas)
    if (e.largo > 0 && std::memcmp(&e.dias, &dias_, sizeof dias_) == 0) {
      std::memcpy(buf, e.texto, static_cast<size_t>(e.largo));
      return e.largo;
    }
  // Slots are replaced in turn, the oldest written first; a hit does not renew its slot.
  TEscrita& e = escritas[proxima++ % kEscritas];
  e.largo = Escribe_Texto_Almacen_Nuevo(buf);
  e.dias = dias_;
  std::memcpy(e.texto, buf, static_cast<size_t>(e.largo));
  return e.largo;
}

// The usual form is 23 characters without a terminator, so callers must rely on the returned
// length.
int TFecha::Escribe_Texto_Almacen_Nuevo(char* buf) const {
  QDate dia;
  qint64 ms = 0;
  Separa(dias_, dia, ms);
  int anio = 0, mes = 0, d = 0;
  dia.getDate(&anio, &mes, &d);
  if (anio < 0 || anio > 9999) {
    const int n = std::snprintf(buf, kLargo_Texto_Almacen, "%04d-%02d-%02d %02d:%02d:%02d.%03d", anio, mes, d,
                                static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                                static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
    // snprintf returns the length it wanted to write, so the clamp keeps the result within what
    // buf really holds, and turns an error into 0.
    return std::clamp(n, 0, kLargo_Texto_Almacen - 1);
  }
  char* p = Digitos(buf, anio, 4);
  *p++ = '-';
  p = Digitos(p, mes, 2);
  *p++ = '-';
  p = Digitos(p, d, 2);
  *p++ = ' ';
  p = Digitos(p, static_cast<int>(ms / 3600000), 2);
  *p++ = ':';
  p = Digitos(p, static_cast<int>(ms / 60000 % 60), 2);
  *p++ = ':';
  p = Digitos(p, static_cast<int>(ms / 1000 % 60), 2);
  *p++ = '.';
  p = Digitos(p, static_cast<int>(ms % 1000), 3);
  return static_cast<int>(p - buf);
}

QString TFecha::Texto_Almacen() const {
  char buf[kLargo_Texto_Almacen];
  return QString::fromLatin1(buf, Escribe_Texto_Almacen(buf));
}
