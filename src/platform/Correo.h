#pragma once
// The desktop's mail program: the program has no mail server of its own, it hands a file to
// the mail program the desktop offers (xdg-email).
#include <QString>

namespace Plataforma {

// Whether the desktop has a mail program to hand files to.
bool Programa_Correo_Disponible();
// Opens a new message with the file attached; false when the mail program cannot start.
bool Envia_Correo_Con_Adjunto(const QString& archivo, const QString& asunto);

}  // namespace Plataforma
