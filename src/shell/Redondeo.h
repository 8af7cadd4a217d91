#pragma once
// Rounding and truncation, and the operator evaluator of the valuation formulas.
#include <QString>

#include "Fecha.h"

double Calcula_Redondeo(int iDecimales, double fValor);
// Half away from zero on the scaled double.
double Redondea(int iDecimales, double fValor);
// Towards zero, on the value taken to 15 significant digits: a value that already has the
// decimals asked for is returned unchanged.
double Trunca(int iDecimales, double fValor);
// "N" leaves the value, "R" rounds, any other type truncates.
double Ajusta_Decimales(const QString& sTipo, int iDecimales, double fValor);

// Combines two values by an operator ("+", "-", "*", "/", "%", ">", "<", "F*F"). An unknown
// operator leaves every result untouched. Shows nothing.
void Aplica_Operacion(const QString& sOperador, const QString& sTipo_Redondeo, double& fResultado, double fValor1,
                      double fValor2, double fBase, double fDecimales, QString& sTitulo, QString& sMensaje, bool& bOk);

// ---- Currency rounding rules (the row with the latest start on or before the date) ----

// The amount by the currency's rule in force on the date; unchanged without a rule. Served by
// the in-memory rule table when it is loaded.
double Redondea_Moneda(const QString& sMoneda, TFecha dFecha, double fMonto);
// Empty type and 0 decimals when the currency has no rule in force.
void Regla_Redondeo_Moneda(const QString& sMoneda, QString& sTipo, int& iDecimales, TFecha dFecha);
// Decimals in force for the currency; for a blank currency, the most among all currencies.
int decimales_moneda(const QString& sMoneda, TFecha dFecha);
// The decimals an amount field of the currency takes on the date: those of its rule in force;
// -1 for a blank currency or one without a rule (the field keeps its own picture).
int Decimales_Campo_Moneda(const QString& sMoneda, TFecha dFecha);
