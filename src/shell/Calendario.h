#pragma once
// Business-day calendar and date arithmetic.
#include <QString>

#include "Fecha.h"

TFecha Suma_Dias(TFecha dFecha, double fDias);
TFecha Resta_Dias(TFecha dFecha, double fDias);
// 30/360 days; 0 when the end is not after the start.
int Dias_360(bool bEuropeo, TFecha dInicio, TFecha dFin);
int Dias_Del_Mes(int iMes, int iAno);
TFecha Primer_Dia_Mes(TFecha dFecha);
TFecha Ultimo_Dia_Mes(TFecha dFecha);
// Years, months and days between two dates, in either order. Signed: a short month can leave
// the days negative (31 January to 1 March is one month less two days) but nothing wraps.
void Diferencia_Fechas(TFecha dFecha1, TFecha dFecha2, int& iDias, int& iMeses, int& iAnos);
// Months between two dates with a quarter fraction for the leftover days.
double Meses_Fraccion(TFecha dFecha1, TFecha dFecha2);
// A date in the program's format, other than the zero date.
bool Es_Fecha_Valida(const QString& sFecha);
TFecha Solo_Fecha(TFecha dFecha);
bool Es_Fin_De_Semana(TFecha dFecha);
