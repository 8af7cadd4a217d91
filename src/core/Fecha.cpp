#include "Fecha.h"

#include <cmath>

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
// The date of the first format that reads the text; the zero date when none does.
TFecha Lee_Con_Formatos(const QString& texto, std::initializer_list<const char*> formatos, bool* ok) {
  const QString t = texto.trimmed();
  for (const char* formato : formatos) {
    const QDateTime dt = QDateTime::fromString(t, QLatin1String(formato));
    if (dt.isValid()) {
      if (ok) *ok = true;
      return TFecha::Desde(dt);
    }
  }
  if (ok) *ok = false;
  return {};
}
}  // namespace

TFecha TFecha::Desde_Texto(const QString& texto, bool* ok) {
  return Lee_Con_Formatos(texto, {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy"}, ok);
}

TFecha TFecha::Desde_Texto_Almacen(const QString& texto, bool* ok) {
  return Lee_Con_Formatos(texto,
                          {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                           "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"},
                          ok);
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
  return A_QDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
