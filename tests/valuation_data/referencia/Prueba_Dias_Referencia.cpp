// The day counts against outside references: QuantLib's day counters where the conventions
// match, and the spreadsheet function DAYS360 (OpenFormula, US and European methods). The
// differences that the system keeps on purpose are listed and checked as differences.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <ql/time/daycounters/actual36525.hpp>
#include <ql/time/daycounters/actual365fixed.hpp>
#include <ql/time/daycounters/actualactual.hpp>
#include <ql/time/daycounters/thirty360.hpp>
#include <vector>

#include "DM_ComunInversiones.h"
#include "Redondeo.h"

namespace {

QuantLib::Date Q(const QDate& d) { return QuantLib::Date(d.day(), static_cast<QuantLib::Month>(d.month()), d.year()); }

double Dias(const char* codigo, const QDate& a, const QDate& b, double* fraccion = nullptr) {
  double dias = 0, anos = 0, fr = 0, meses = 0;
  Calcula_Dias_Base(codigo, QStringLiteral("CL"), dias, TFecha::Desde(a), TFecha::Desde(b), anos, fr, meses);
  if (fraccion) *fraccion = fr;
  return dias;
}

// DAYS360 of the spreadsheet formula standard.
int Days360(const QDate& a, const QDate& b, bool europeo) {
  int d1 = a.day(), d2 = b.day();
  if (europeo) {
    if (d1 == 31) d1 = 30;
    if (d2 == 31) d2 = 30;
  } else {
    if (d1 == 31)
      d1 = 30;
    else if (a.month() == 2 && d1 == a.daysInMonth())
      d1 = 30;
    if (d2 == 31 && d1 == 30) d2 = 30;
  }
  return 360 * (b.year() - a.year()) + 30 * (b.month() - a.month()) + (d2 - d1);
}

bool Fin_Febrero(const QDate& d) { return d.month() == 2 && d.day() == d.daysInMonth(); }

// Month ends, February in common and leap years, the 30th, the first and a mid-month day, over
// 2023 to 2025 and the century years 2000 and 2100.
std::vector<QDate> Fechas() {
  std::vector<QDate> v;
  for (int anio : {2023, 2024, 2025})
    for (int mes = 1; mes <= 12; ++mes) {
      const QDate primero(anio, mes, 1);
      v.push_back(primero);
      v.push_back(QDate(anio, mes, 15));
      if (primero.daysInMonth() >= 30) v.push_back(QDate(anio, mes, 30));
      v.push_back(QDate(anio, mes, primero.daysInMonth()));
      if (mes == 2) v.push_back(QDate(anio, 2, 28));
    }
  for (const QDate& d : {QDate(2000, 2, 28), QDate(2000, 2, 29), QDate(2000, 3, 1), QDate(2100, 2, 28),
                         QDate(2100, 3, 1), QDate(1999, 12, 31)})
    v.push_back(d);
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// Every ordered pair with the end after the start (the system counts 0 otherwise, where the
// references count negative days).
template <typename Fn>
void Para_Cada_Par(Fn&& fn) {
  const std::vector<QDate> v = Fechas();
  for (const QDate& a : v)
    for (const QDate& b : v)
      if (b > a) fn(a, b);
}

std::string Par(const QDate& a, const QDate& b) {
  return (a.toString(Qt::ISODate) + " " + b.toString(Qt::ISODate)).toStdString();
}

TEST(DiasReferencia, ExactosComoActualActualYActual365) {
  const QuantLib::Actual365Fixed a365;
  const QuantLib::ActualActual isda(QuantLib::ActualActual::ISDA);
  const QuantLib::Actual36525 a36525;
  int pares = 0;
  Para_Cada_Par([&](const QDate& a, const QDate& b) {
    double fraccion = 0;
    const double dias = Dias("EXACTOS", a, b, &fraccion);
    EXPECT_EQ(dias, a365.dayCount(Q(a), Q(b))) << Par(a, b);
    EXPECT_EQ(dias, isda.dayCount(Q(a), Q(b))) << Par(a, b);
    // The fraction of years: actual days over 365.25, two decimals.
    EXPECT_DOUBLE_EQ(fraccion, Calcula_Redondeo(2, a36525.yearFraction(Q(a), Q(b)))) << Par(a, b);
    ++pares;
  });
  EXPECT_GT(pares, 5000);
}

TEST(DiasReferencia, Treinta360) {
  const QuantLib::Thirty360 bond(QuantLib::Thirty360::BondBasis);
  const QuantLib::Thirty360 europeo(QuantLib::Thirty360::European);
  const QuantLib::Thirty360 usa(QuantLib::Thirty360::USA);
  int diferencias_usa = 0;
  Para_Cada_Par([&](const QDate& a, const QDate& b) {
    // "360 HP" is the 30/360 bond basis: an end on the 31st counts as the 30th only after a 30th or 31st.
    EXPECT_EQ(Dias("360 HP", a, b), bond.dayCount(Q(a), Q(b))) << Par(a, b);
    EXPECT_EQ(Dias("360 E", a, b), europeo.dayCount(Q(a), Q(b))) << Par(a, b);
    EXPECT_EQ(Dias("360 E", a, b), Days360(a, b, true)) << Par(a, b);
    EXPECT_EQ(Dias("360 US", a, b), Days360(a, b, false)) << Par(a, b);
    // Where QuantLib's USA rule differs on purpose from the system (and the spreadsheet): a start
    // on the last day of February counts as the 30th in both, but QuantLib then also moves an end
    // on the last day of February to the 30th, and leaves an end on the 31st where it is.
    const int sistema = static_cast<int>(Dias("360 US", a, b));
    if (Fin_Febrero(a) && Fin_Febrero(b)) {
      EXPECT_EQ(sistema + 30 - b.day(), usa.dayCount(Q(a), Q(b))) << Par(a, b);
      ++diferencias_usa;
    } else if (Fin_Febrero(a) && b.day() == 31) {
      EXPECT_EQ(sistema + 1, usa.dayCount(Q(a), Q(b))) << Par(a, b);
      ++diferencias_usa;
    } else {
      EXPECT_EQ(sistema, usa.dayCount(Q(a), Q(b))) << Par(a, b);
    }
  });
  EXPECT_GT(diferencias_usa, 0);
}

TEST(DiasReferencia, Dias365ComoActual365SinBisiesto) {
  const QuantLib::Actual365Fixed sin_bisiesto(QuantLib::Actual365Fixed::NoLeap);
  int diferencias = 0;
  Para_Cada_Par([&](const QDate& a, const QDate& b) {
    const double dias = Dias("DIAS 365", a, b);
    // The system counts 29 February as 1 March; QuantLib's "no leap" as 28 February.
    const int ajuste = (b.month() == 2 && b.day() == 29 ? 1 : 0) - (a.month() == 2 && a.day() == 29 ? 1 : 0);
    EXPECT_EQ(dias, sin_bisiesto.dayCount(Q(a), Q(b)) + ajuste) << Par(a, b);
    if (ajuste != 0) ++diferencias;
  });
  EXPECT_GT(diferencias, 0);
}

}  // namespace
