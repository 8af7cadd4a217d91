#pragma once
// The program's own character substitution for the credentials that the launcher passes.
// It is its own inverse: the same routine scrambles and unscrambles.
#include <QString>

void Invierte_Caracteres(const QString& sTexto, QString& sResultado);
QString Invierte_Caracteres(const QString& sTexto);
