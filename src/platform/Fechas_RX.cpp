#include "Fechas_RX.h"

#include <QDate>
#include <cmath>

namespace Plataforma {

namespace {
const QDate kOrigen(1899, 12, 30);
}

double Incrementa_Fecha(double dFecha, int iDias, int iMeses, int iAnos) {
  // Days before the origin keep their time of day as a positive fraction after the whole
  // (negative) day, as the system's date numbers do.
  const double entero = std::trunc(dFecha);
  const double hora = std::fabs(dFecha - entero);
  const QDate q = kOrigen.addDays(static_cast<qint64>(entero));
  int anio = q.year(), mes = q.month() + iMeses % 12;
  anio += iAnos + iMeses / 12;
  if (mes > 12) {
    mes -= 12;
    ++anio;
  } else if (mes < 1) {
    mes += 12;
    --anio;
  }
  const QDate primero(anio, mes, 1);
  const QDate r = primero.addDays(std::min(q.day(), primero.daysInMonth()) - 1).addDays(iDias);
  const double dias = static_cast<double>(kOrigen.daysTo(r));
  return dias < 0 ? dias - hora : dias + hora;
}

}  // namespace Plataforma
