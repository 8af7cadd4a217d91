#pragma once
// Taxes of an instrument's flow by the tax definition of its geographic division, the value
// type of a company's transaction, and the whole-number test of the instrument-code decoder.
#include <QString>

#include "Fecha.h"

// The tax code of the instrument being valued, set by the valuation engine; empty: no tax.
extern QString sCod_Impuesto;

// The tax of sCod_Impuesto in the division, or the nearest division above it with a
// definition. fMonto1 to fMonto4 are the amounts the tax may apply to ("1" takes the second,
// "2" the first). Without a tax code the amount is 0 and ok is untouched.
void Impuestos_Por_Instrumento(const QString& sTexto, const QString& sDivision, double fMonto1, double fMonto2,
                               double fMonto3, double fMonto4, double fMonto5, TFecha dFecha, double& fImpuesto,
                               QString& sTitulo, QString& sMensaje, bool& bOk);
// The value type in force (Fecha_Hasta after the date, or open); empty when none.
void Obtener_Tipo_Valor(const QString& sEmpresa, const QString& sTransaccion, QString& sTipo_Valor, TFecha dFecha);
// Whether the whole text is a 32-bit whole number.
bool Es_Numero_Entero(const QString& sTexto);
