#pragma once
// The program's own character substitution for the credentials that the launcher passes.
// It is its own inverse: the same routine scrambles and unscrambles.
#include <QString>

void Invierte_Caracteres(const QString& sTexto, QString& sResultado);
QString Invierte_Caracteres(const QString& sTexto);

// Position of the scrambled password among the program's arguments.
inline constexpr int iArgumento_Clave = 2;
// Blanks the password in the process's own command line (read the arguments before), so no
// other local user sees it in the process listing.
void Oculta_Clave_Linea_Comando(int argc, char** argv);
// Overwrites the text's characters before emptying it.
void Borra_Clave(QString& sTexto);
