#pragma once
// Master-data routines of the common module: safe division, the national currency, the
// country of a currency, the parent address item of an identity and table-name qualification.
#include <QString>

// 0 when the divisor is 0.
double Divide(double fDividendo, double fDivisor);
// The currency of type "M" of the national country; "NO DISPONIBLE" after the "Moneda Nacional" box.
void moneda_nacional(QString& sMoneda);
void Pais_Moneda(const QString& sCodigo, QString& sPais, QString& sTitulo, QString& sMensaje, bool& bOk);
// Moves the address item to its parent node's item; false at the root (item unchanged) and,
// after the "Sistema" box, when the item or its parent node is missing.
void Nodo_Padre_Direccion(const QString& sIdentidad, double& fItem_Dir, bool& bOk);
// Table names are used unqualified.
void Califica_Tabla(QString& sTabla, bool& bOk);
