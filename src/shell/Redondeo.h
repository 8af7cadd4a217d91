#pragma once
// Rounding and truncation, and the operator evaluator of the valuation formulas.
#include <QString>

double Calcula_Redondeo(int iDecimales, double fValor);
// Half away from zero on the scaled double.
double Redondea(int iDecimales, double fValor);
// Towards zero; only the fractional part is scaled.
double Trunca(int iDecimales, double fValor);
// "N" leaves the value, "R" rounds, any other type truncates.
double Ajusta_Decimales(const QString& sTipo, int iDecimales, double fValor);

// Combines two values by an operator ("+", "-", "*", "/", "%", ">", "<", "F*F"). An unknown
// operator leaves every result untouched. Shows nothing.
void Aplica_Operacion(const QString& sOperador, const QString& sTipo_Redondeo, double& fResultado, double fValor1,
                      double fValor2, double fBase, double fDecimales, QString& sTitulo, QString& sMensaje, bool& bOk);
