/*
 * Collects the workstation's name, user and network addresses through the Plataforma calls and
 * trims them. Lee_Info_Equipo runs the four reads in a fixed order, because the IP lookup takes
 * the computer name already trimmed as its host.
 */
#include "Info_Equipo.h"

#include <exception>

#include "Estacion_Trabajo.h"

namespace {
bool Es_Relleno(QChar c) { return c.unicode() <= 0x20 || c.category() == QChar::Other_Control || c.isSpace(); }
}  // namespace

// Moves both ends inward and copies once. Blanks inside the text stay, and a text of nothing but
// padding ends with inicio equal to fin, which gives an empty string.
QString Limpia_Extremos(const QString& sTexto) {
  qsizetype inicio = 0;
  qsizetype fin = sTexto.size();
  while (inicio < fin && Es_Relleno(sTexto[inicio])) ++inicio;
  while (fin > inicio && Es_Relleno(sTexto[fin - 1])) --fin;
  return sTexto.mid(inicio, fin - inicio);
}

QString Lee_Nombre_Equipo() { return Plataforma::Nombre_Equipo(); }

QString Lee_Usuario_Windows() { return Plataforma::Usuario_Sistema_Operativo(); }

QString Lee_Direccion_IP(const QString& sHost) { return Plataforma::Direccion_IPv4(sHost); }

QString Lee_Mac_Address() { return Plataforma::Direccion_Mac(Plataforma::Adaptadores_Red()); }

bool Lee_Info_Equipo(QString& sNombre_Equipo, QString& sUsuario_Windows, QString& sDireccion_IP,
                     QString& sMac_Address) {
  sNombre_Equipo.clear();
  sUsuario_Windows.clear();
  sDireccion_IP.clear();
  sMac_Address.clear();
  try {
    sNombre_Equipo = Limpia_Extremos(Lee_Nombre_Equipo());
    sUsuario_Windows = Limpia_Extremos(Lee_Usuario_Windows());
    sDireccion_IP = Limpia_Extremos(Lee_Direccion_IP(sNombre_Equipo));
    sMac_Address = Limpia_Extremos(Lee_Mac_Address());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
