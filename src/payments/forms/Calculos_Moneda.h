#pragma once
// Computed texts of the payments and settlement reports that show an amount with its currency:
// amounts of two currencies are never added.
#include <QString>

#include "Reporte.h"

// A computed text of a detail line: the amount of column sMonto with the mask, and the code in
// column sMoneda after it.
TCalculo Monto_Con_Moneda(const QString& sMonto, const QString& sMoneda, const QString& sMascara);
// A computed text of a summary: the sum of column sMonto over the report, one line per currency of
// column sMoneda (amounts of two currencies are never added).
TCalculo Total_Por_Moneda(const QString& sMonto, const QString& sMoneda, const QString& sMascara);
