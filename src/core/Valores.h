#pragma once
// The one set of rules by which a stored value is read, whatever holds it: a query's row, a
// memory table or an in-memory cache. A null reads as empty text, 0, the zero date or false.
// Text is never turned into a number on the way in: "001" stays "001".
#include <QString>
#include <QVariant>

#include "Fecha.h"

// Text of a value: numbers without exponent where they fit 15 digits, dates as "dd/MM/yyyy"
// (with the time when it is not midnight).
QString Valor_Texto(const QVariant& v);
// Number of a value; text that is not a number reads as 0, a date as its days.
double Valor_Numero(const QVariant& v);
// Whole number of a value: numbers truncated towards zero.
qint64 Valor_Entero(const QVariant& v);
// Date of a value: date types, day counts, the stored text form or "dd/MM/yyyy". `ok` tells
// whether the value was a date (false for null and for text of no date form).
TFecha Valor_Fecha(const QVariant& v, bool* ok = nullptr);
// Truth of a value: a number other than 0, or the texts "S", "SI", "T", "TRUE" (any case,
// trimmed) and a numeric text other than 0.
bool Valor_Booleano(const QVariant& v);
// Whether the text is the stored date form ("yyyy-MM-dd", with an optional time).
bool Es_Texto_Fecha_Almacen(const QString& s);
