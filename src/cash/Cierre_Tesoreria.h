#pragma once
// The treasury close test of the cash screens: a write dated on or before a valid "TESORE"
// close (or a later one of the chain) is refused with one message.
#include <QString>

#include "Fecha.h"

// True, after the close message (error icon, the screen's caption), when a close of the company
// (and portfolio, when given) covers the date; the zero date is tested as any other.
bool Cierre_Tesoreria_Bloquea(const QString& sEmpresa, const QString& sCartera, TFecha dFecha, const QString& sCaption);
