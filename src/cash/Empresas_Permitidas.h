#pragma once
// The companies whose portfolios and movements a treasury screen may show.
#include <QString>
#include <QStringList>

class TQuery;

// The user's company alone, or, when it has the implication "ING_HOLDIN", the companies its
// profile consolidates.
QStringList Empresas_Permitidas();

// "( :Empresa0, :Empresa1 )" for a list of companies bound one by one with Liga_Empresas; a
// condition that selects nothing ("1 = 0") stands for an empty list.
QString Condicion_Empresas(const QString& sColumna, int iEmpresas);
void Liga_Empresas(TQuery& q, const QStringList& empresas);
