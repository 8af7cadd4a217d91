#pragma once
// The program's number format: the user's decimal and thousands separators.
#include <QChar>
#include <QString>

// The program's decimal separator: the regional one of the start of the run.
QChar Separador_Decimal();
// The character a typed key gives in a number field: "." and "," both type the program's
// decimal separator; every other character passes unchanged.
QChar fSepDecimal(QChar cTecla);
// Reads a number written in the program's number format. False when the text is not one.
bool Texto_A_Float(const QString& sTexto, double& fValor);
// The same with the decimal separator given: an optional sign, digits with at most one decimal
// separator, an optional exponent, blanks around. Thousands separators, "nan", "inf" and values
// out of range are no numbers. fValor is left untouched when the text is refused.
bool Texto_A_Float(const QString& sTexto, QChar cSeparador, double& fValor);
// A number in the program's number format without thousands separators (what a number field shows).
QString Float_A_Texto(double fValor);
// The format ",0.##": thousands separators, at most two decimals.
QString Formato_Miles(double fValor);
// "Memoria Fisica:        %s K" with the workstation's memory in kilobytes.
QString Linea_Memoria_Fisica(double fKilobytes);
