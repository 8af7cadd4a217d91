#include "Calendario.h"

#include <cmath>

namespace {
struct TDMA {
  int d, m, a;
};
TDMA Partes(TFecha f) {
  const QDate q = f.A_QDate();
  return {q.day(), q.month(), q.year()};
}

TFecha Mueve_Dias(TFecha dFecha, double fDias, int iPaso) {
  // Whole steps: a fractional count is rounded up, zero or less changes nothing.
  const double pasos = fDias > 0 ? std::ceil(fDias) : 0;
  return TFecha(dFecha.Dias() + iPaso * pasos);
}
}  // namespace

TFecha Suma_Dias(TFecha dFecha, double fDias) { return Mueve_Dias(dFecha, fDias, 1); }
TFecha Resta_Dias(TFecha dFecha, double fDias) { return Mueve_Dias(dFecha, fDias, -1); }

int Dias_Del_Mes(int iMes, int iAno) { return QDate(iAno, iMes, 1).daysInMonth(); }

int Dias_360(bool bEuropeo, TFecha dInicio, TFecha dFin) {
  if (dFin.Solo_Fecha() <= dInicio.Solo_Fecha()) return 0;
  auto [d1, m1, a1] = Partes(dInicio);
  auto [d2, m2, a2] = Partes(dFin);
  if (bEuropeo) {
    if (d1 == 31) d1 = 30;
    if (d2 == 31) d2 = 30;
  } else {
    if (d1 == Dias_Del_Mes(m1, a1)) d1 = 30;
    if (d2 == 31) {
      if (d1 >= 30) {
        d2 = 30;
      } else {
        d2 = 1;
        if (++m2 > 12) {
          m2 = 1;
          ++a2;
        }
      }
    }
  }
  return 360 * (a2 - a1) + 30 * (m2 - m1) + (d2 - d1);
}

TFecha Primer_Dia_Mes(TFecha dFecha) {
  const QDate q = dFecha.A_QDate();
  return TFecha::Desde(QDate(q.year(), q.month(), 1));
}

TFecha Ultimo_Dia_Mes(TFecha dFecha) {
  const QDate q = dFecha.A_QDate();
  return TFecha::Desde(QDate(q.year(), q.month(), q.daysInMonth()));
}

void Diferencia_Fechas(TFecha dFecha1, TFecha dFecha2, int& iDias, int& iMeses, int& iAnos) {
  if (dFecha2 < dFecha1) std::swap(dFecha1, dFecha2);
  auto [d1, m1, a1] = Partes(dFecha1);
  auto [d2, m2, a2] = Partes(dFecha2);
  if (d2 < d1) {
    if (--m2 < 1) {
      m2 = 12;
      --a2;
    }
    d2 += Dias_Del_Mes(m2, a2);
  }
  iDias = d2 - d1;
  if (m2 < m1) {
    m2 += 12;
    --a2;
  }
  iMeses = m2 - m1;
  iAnos = a2 - a1;
}

double Meses_Fraccion(TFecha dFecha1, TFecha dFecha2) {
  int dias = 0, meses = 0, anos = 0;
  Diferencia_Fechas(dFecha1, dFecha2, dias, meses, anos);
  double fraccion = 0;
  if (dias >= 21) fraccion = 1;
  else if (dias >= 15) fraccion = 0.75;
  else if (dias >= 7) fraccion = 0.5;
  else if (dias >= 2) fraccion = 0.25;
  return 12.0 * anos + meses + fraccion;
}

bool Es_Fecha_Valida(const QString& sFecha) {
  bool ok = false;
  const TFecha f = TFecha::Desde_Texto(sFecha, &ok);
  return ok && !f.Es_Nula();
}

TFecha Solo_Fecha(TFecha dFecha) { return dFecha.Solo_Fecha(); }

bool Es_Fin_De_Semana(TFecha dFecha) { return dFecha.A_QDate().dayOfWeek() >= 6; }
