#pragma once
// An amount of a line of the cash screens held against its currency's rule: a line typed before
// its currency (or under another one), or reopened untouched, may hold more decimals than the
// currency takes, and is refused in sight rather than stored as what its field does not show.
#include <QString>

#include "Fecha.h"

// The box for an amount with more decimals than the currency's rule on the date, naming the
// field as sCampo ("Línea 1, Monto") with the amount in its edit form under sMascara, and the
// currency's decimals; empty when the currency holds it or has no rule.
QString Motivo_Monto_Moneda(const QString& sCampo, double fMonto, const QString& sMascara, const QString& sMoneda,
                            TFecha dFecha);
