#pragma once
// The report "CIERRES CONTABLES" (Informe Cierre Contable): the closes of the company between
// two dates, grouped by company, with the company's name, address and location on top.
#include <QString>
#include <vector>

#include "Fecha.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"

class TQuery;

// What the report lists: the company's closes dated dDesde..dHasta (both included), of the
// accounting type and process when given.
struct TDatos_Informe_Cierres {
  QString sEmpresa;
  QString sTipo_Contabilidad;
  QString sProceso;
  TFecha dDesde;
  TFecha dHasta;
};

// Opens the report's rows: every column of KX_CON_CIERRE and the description of its reason
// ("MOTANULA"), by company, process, close date (newest first) and state.
void Abre_Datos_Cierres(TQuery& q, const TDatos_Informe_Cierres& datos);
// The kinds of those rows for an export: the three dates are dates, the rest text.
std::vector<TDefCampo> Columnas_Datos_Cierres();
// The layout: letter paper, 10 mm margins, the header texts Label_Razon_Social,
// Label_Direccion and Label_Ubicacion, a group per company kept on one page where it fits.
void Define_Reporte_Cierre_Ctble(TReporte& r);
// The report over the rows opened in q (kept alive by the caller while the report is used),
// with the company header of the run's user.
void Arma_Informe_Cierres(TReporte& r, TQuery& q, const TDatos_Informe_Cierres& datos);
// Opens the rows, reads the company header of the run's user and prepares the pages.
TReportePreparado Prepara_Informe_Cierres(const TDatos_Informe_Cierres& datos);
