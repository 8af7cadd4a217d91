#pragma once
// Workstation information for the audit rows: computer name, operating-system user, IP and
// MAC address, each with its own fallback.
#include <QString>

QString Lee_Nombre_Equipo();
QString Lee_Usuario_Windows();
// "0.0.0.0" when the host name does not resolve.
QString Lee_Direccion_IP(const QString& sHost);
// "000000000000" when no adapter has an address.
QString Lee_Mac_Address();

// Clears the four texts, then fills them in order (the IP is that of the computer name read
// first), each without surrounding blanks or control characters. False when a step failed:
// the texts read before it stay filled, the rest stay empty.
bool Lee_Info_Equipo(QString& sNombre_Equipo, QString& sUsuario_Windows, QString& sDireccion_IP, QString& sMac_Address);

// The text without the blanks and control characters at either end.
QString Limpia_Extremos(const QString& sTexto);
