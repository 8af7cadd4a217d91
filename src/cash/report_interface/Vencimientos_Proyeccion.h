#pragma once
// The held position items of a treasury report projection: the items of the run's holdings
// (KX_TEMP_OMD_DET_RF) with their instrument data, the nominals sold (not those the holdings
// already took off after a move, Venta_Descontada_Reallocation) and the current coupon code
// of implicit issues, one row per item in KX_TEMP_VENCIMIENTOS_RES2, and the purge of the six
// work tables. Database errors are not caught; nothing is shown.
#include <QString>

#include "Fecha.h"

// The dates of the run that the build reads.
struct TFechas_Proyeccion {
  TFecha dFecha_Calculo;    // the transfer date
  TFecha dFecha_Desde_edo;  // the transfer date + 1
  TFecha dFecha_Inicial;    // the transfer date
};

// Builds the tables for the run key; returns the reference date-time, the creation stamp of
// its rows. The run key's earlier rows are deleted first.
TFecha Genera_Vencimientos_Proyeccion(const QString& sEmpresa, const TFechas_Proyeccion& fechas);
// The run key's rows of the six tables and those older than two days before the reference.
void Borra_Tablas_Vencimientos(TFecha dReferencia);

extern const char* const kTablas_Vencimientos[6];
