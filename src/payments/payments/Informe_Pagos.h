#pragma once
// The data of the payments report: every row of the run's list as edited on screen (saved or
// not), each MC amount with its currency beside it, the difference against the reference amount
// and the flow's folio.
#include "Filas_Pagos.h"
#include "Tabla_Memoria.h"

// Defines the 29 columns of the work table, MONEDA_CARTERA (the currency of the MC due) after
// MONTO_MC_MOVIMIENTO and MONEDA_MC_PAGADO (the currency of the paid MC, empty when it is not
// known) after MONTO_MC_PAGADO, plus Diferencia_MC and FOLIO_MOV.
void Define_Informe_Pagos(TTablaMemoria& t);
// Fills the table from the list. Diferencia_MC: when the amount due was converted into the
// currency of the paid MC, MONTO_MC_PAGADO less that amount (both in that currency); otherwise
// MONTO_UM_PAGADO less the amount due in the instrument's unit (or the paid UM when the row has no
// unit).
void Llena_Informe_Pagos(const TFilas_Pagos& filas, TTablaMemoria& t);
