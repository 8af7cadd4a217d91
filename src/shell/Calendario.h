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
// A date in the program's format "dd/MM/yyyy" (nothing more), other than the zero date.
bool Es_Fecha_Valida(const QString& sFecha);
TFecha Solo_Fecha(TFecha dFecha);
bool Es_Fin_De_Semana(TFecha dFecha);

// ---- Business days of a geographic division ----

// Days a walk may step without finding a business day before it gives up with a message.
inline constexpr int iMaximo_Dias_Sin_Habil = 3660;

// A holiday of the division or of any division above it (database).
bool Es_Feriado_Division(const QString& sDivision, TFecha dFecha);
// Holidays from memory when sValoriza_Memoria is "SI", else from the database.
TFecha Dia_Habil_Siguiente(const QString& sDivision, TFecha dFecha);
TFecha Dia_Habil_Anterior(const QString& sDivision, TFecha dFecha);
// Backwards when sDireccion is "-", forwards otherwise; the date itself when it is a business day.
TFecha Ajusta_Dia_Habil(const QString& sDivision, const QString& sDireccion, TFecha dFecha);
// The count-th business day after the date (database holidays, read a stretch of days per
// statement); a fraction counts as a whole day.
TFecha Suma_Dias_Habiles(const QString& sDivision, TFecha dFecha, double fDias);
// The count-th business day before the date (holidays in memory).
TFecha Resta_Dias_Habiles(const QString& sDivision, TFecha dFecha, double fDias);
// Business days after the start up to the end, both by their date (holidays in memory); 0 when
// the end is not after the start.
int Dias_Habiles_Entre(const QString& sDivision, TFecha dInicio, TFecha dFin);
