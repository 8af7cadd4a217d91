#pragma once
// Opening a file the program wrote, as the user's desktop opens it.
#include <QString>
#include <functional>

namespace Plataforma {

// Opens the file with the desktop's default program; with bHoja_Calculo, with the spreadsheet
// program (LibreOffice Calc when it is installed, else the default). Nothing is reported when no
// program starts: the answer only tells whether one was started.
bool Abre_Archivo(const QString& sArchivo, bool bHoja_Calculo = false);

// Replaces the opening (tests record the calls); an empty function puts the desktop's back.
using TAbre_Archivo = std::function<bool(const QString& sArchivo, bool bHoja_Calculo)>;
void Establece_Abre_Archivo(TAbre_Archivo abre);

}  // namespace Plataforma
