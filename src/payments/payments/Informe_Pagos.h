#pragma once
// The data of the payments report: every row of the run's list as edited on screen (saved or
// not), with the difference against the reference amount and the flow's folio.
#include "Filas_Pagos.h"
#include "Tabla_Memoria.h"

// Defines the 29 columns of the work table plus Diferencia_MC and FOLIO_MOV.
void Define_Informe_Pagos(TTablaMemoria& t);
// Fills the table from the list. Diferencia_MC: when the amount due was converted into the
// account's currency, MONTO_MC_PAGADO less that amount (both in the account's currency);
// otherwise MONTO_UM_PAGADO less the amount due in the instrument's unit (or the paid UM when the
// row has no unit).
void Llena_Informe_Pagos(const TFilas_Pagos& filas, TTablaMemoria& t);
