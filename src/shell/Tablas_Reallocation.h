#pragma once
// The holdings of each portfolio on a date after the moves of items between portfolios, built
// for the run key into the reallocation work tables and KX_TEMP_OMD_DET_RF. Every statement is
// set-based; only the items whose detail moved are followed row by row. Database errors are
// not caught: they reach the caller with the transaction it decides on.
#include <QString>

#include "Fecha.h"

// sFiltro: "1=1", or a condition on the detail rows b and one on the trace rows t separated by
// "|" (the callers pass fixed text, never user input). bIncluye_Compras restricts the items to
// purchases; sSolo_Compras not empty keeps "COMPRA" transactions alone.
void Genera_Tablas_Reallocation(const QString& sFiltro, bool bIncluye_Compras, const QString& sSolo_Compras,
                                TFecha dFecha, bool bIncluye_Pactos_RV, bool bIncluye_Pactos_Venta,
                                bool bIncluye_Vencidos);
// The condition that sale item v of operation a is already netted from a holding of the run key
// that arrived by a move on or before the date: a sale of the holding's item after that move and
// up to the date. Binds :Pid and :Fecha (the date of the build); for the readers of the holdings.
QString Venta_Descontada_Reallocation(const QString& v, const QString& a);
// Deletes the run key's rows of the ten work tables and those created before yesterday.
void Borra_Tablas_Reallocation(TFecha dFecha);
// The last item of the chain of moves of the item made after the date; iUltimo_Item keeps the
// caller's value when the item was not moved. A chain that comes back to an item already
// visited stops there.
void Item_Origen_Traza(double fFolio, const QString& sTransaccion, const QString& sEmpresa, int iItem, TFecha dFecha,
                       int& iUltimo_Item);

// The work tables in the order they are purged.
extern const char* const kTablas_Reallocation[10];
