#pragma once
// The date routines of the component library the system was built with, on the system's
// date-time numbers (days from 1899-12-30, the fraction being the time of day).

namespace Plataforma {

// Adds the years and months, lowers the day to the length of the resulting month, then adds
// the days; the time of day stays. Negative amounts move back.
double Incrementa_Fecha(double dFecha, int iDias, int iMeses, int iAnos);

}  // namespace Plataforma
