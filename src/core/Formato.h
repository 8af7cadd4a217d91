#pragma once
// Number and date formats of the program, shared by reports, grids and exports.
//
// Number masks follow the picture rules the program uses everywhere:
//   "0" digit or zero, "#" digit or nothing, the first "." places the decimal mark,
//   any "," left of it groups thousands, text in quotes is copied, ";" separates the
//   sections positive;negative;zero (an empty section falls back to the first).
// A mask starting with "%" is the printf-like form: "%2.2n" (width 2, 2 decimals, thousands
// grouped), "%.4f" (no grouping), "%d" (whole number).
// Rounding: the value is taken to 15 significant digits and then rounded half away from zero,
// so 2.675 shows as "2.68". A value that rounds to zero never shows a minus sign.
#include <QChar>
#include <QString>
#include <QVariant>

#include "Fecha.h"

// Decimal mark and thousands separator. Built empty it is "." and ",", the characters of the
// files whose layout fixes them (interfaces, text exports); what the program shows uses the
// regional ones.
struct TSeparadores {
  QChar decimal{QLatin1Char('.')};
  QChar miles{QLatin1Char(',')};
};
class QLocale;

// The decimal and thousands separators of the user's regional settings as the run started: the
// default of every figure the program shows. The program fixes them at start; until then (tests)
// they follow the default QLocale.
TSeparadores Separadores_Regionales();
void Fija_Separadores_Regionales(const TSeparadores& sep);
// Back to following the default QLocale.
void Libera_Separadores_Regionales();
// The separators of a locale ("," and "." for Chile, "." and "," for the C locale).
TSeparadores Separadores_De_Locale(const QLocale& loc);

// The C library formats numbers with "." whatever the user's locale (libxlsxwriter writes its
// XML through it): called right after the application object is created.
void Fija_Numeros_C_Biblioteca();

// Number with a picture mask ("###,###,##0.00") or a "%" form ("%2.2n").
QString Formatea_Numero(double valor, const QString& mascara, const TSeparadores& sep = Separadores_Regionales());

// Date-time with a date mask: dd, d, MM/mm, M/m, mmmm (month name), mmm (its first three letters), yyyy, yy, hh/HH, h,
// nn, ss, zzz, quoted text; "mm" right after an hour token is minutes. An empty mask is "dd/MM/yyyy".
QString Formatea_Fecha(TFecha fecha, const QString& mascara = {});

// Any value as a report or export shows it: null is empty; dates with the date mask (default
// "dd/MM/yyyy"); numbers with the number mask when given, else in plain form ("1234.5", with the
// given decimal mark);
// texts unchanged.
QString Formatea_Valor(const QVariant& valor, const QString& mascara = {},
                       const TSeparadores& sep = Separadores_Regionales());

// Whether a mask is a date mask (holds a day, month or year token) rather than a number mask.
bool Es_Mascara_Fecha(const QString& mascara);
