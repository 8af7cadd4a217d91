#pragma once
// Stand-ins for the workstation services the program asks the operating system for.
#include <QString>

namespace Plataforma {

// Folder that plays the Windows directory (home of the Windows profile file WIN.INI).
// Defaults to a per-user configuration folder; tests and sites may point it elsewhere.
QString Directorio_Windows();
void Establece_Directorio_Windows(const QString& carpeta);

// The user's temporary folder, with its trailing separator.
QString Directorio_Temporal();

// Whether a file can be created at a path that starts with the prefix (a folder with its
// trailing separator, or a folder and the start of a name). It creates and removes a file
// of its own unique name, so no file of the user is touched.
bool Admite_Escritura(const QString& prefijo);

// Blanks one argument of the process's own command line in place, so that the process
// listing (/proc/<pid>/cmdline) no longer shows it. Read the arguments before.
void Oculta_Argumento(int argc, char** argv, int indice);

// Values of the user's locale, keyed by the Windows locale item numbers.
enum ItemLocale : int {
  LOCALE_SDECIMAL = 0x0E,
  LOCALE_STHOUSAND = 0x0F,
  LOCALE_SDATE = 0x1D,
  LOCALE_STIME = 0x1E,
  LOCALE_SSHORTDATE = 0x1F,
  LOCALE_SLONGDATE = 0x20,
  LOCALE_SCURRENCY = 0x14,
};
// Empty when the item is not known.
QString Info_Regional(int item);

QString Nombre_Computador();
QString Nombre_Usuario_Sistema();
// Total physical memory of the workstation in bytes; 0 when unknown.
quint64 Memoria_Fisica_Total();

}  // namespace Plataforma

namespace Plataforma {
// A file's last-modified time in seconds since 1970 UTC (0 for an earlier one); -1 when the
// file does not exist.
qint64 Sello_Fecha_Archivo(const QString& sArchivo);
}  // namespace Plataforma
