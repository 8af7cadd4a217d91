#pragma once
// The business-day walks as they were read before: one holiday test per day, each test one
// statement per level of the hierarchy. The answer the stretch-at-a-time walks must match.
#include "Calendario.h"

inline TFecha Suma_Dia_A_Dia(const QString& division, TFecha fecha, int dias) {
  TFecha dia = fecha;
  while (dias > 0) {
    dia = dia.Suma_Dias(1);
    if (!Es_Fin_De_Semana(dia) && !Es_Feriado_Division(division, dia)) --dias;
  }
  return dia;
}

// The first business day from fecha on, a day at a time in the direction of paso (1 or -1).
inline TFecha Camina_Dia_A_Dia(const QString& division, TFecha fecha, int paso) {
  TFecha dia = fecha;
  while (Es_Fin_De_Semana(dia) || Es_Feriado_Division(division, dia)) dia = dia.Suma_Dias(paso);
  return dia;
}
