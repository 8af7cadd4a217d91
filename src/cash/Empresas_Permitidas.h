#pragma once
// The companies whose portfolios and movements a treasury screen may show.
#include <QString>
#include <QStringList>

class TQuery;

// The companies the profile consolidates, by the CONSOLIDA level of its KX_SYS_PERFIL row: no
// row or "EMPRESA", the company when it has portfolios; "HOLDING", the companies of its holding
// that have portfolios; "MULTIEMP", every company with portfolios. An undefined level, or a
// "HOLDING" company outside every holding, shows its box (caption " Informe Consolidado") and
// gives none. When no company qualifies otherwise, the company alone.
QStringList Empresas_Consolidado(const QString& sEmpresa, const QString& sPerfil, bool& bOk);

// The user's company alone, or, when it has the implication "ING_HOLDIN", the companies its
// profile consolidates.
QStringList Empresas_Permitidas();

// "( :Empresa0, :Empresa1 )" for a list of companies bound one by one with Liga_Empresas; a
// condition that selects nothing ("1 = 0") stands for an empty list.
QString Condicion_Empresas(const QString& sColumna, int iEmpresas);
void Liga_Empresas(TQuery& q, const QStringList& empresas);
