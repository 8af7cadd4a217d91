#pragma once
// The texts of the main window's status bar, refreshed by the first timer on every tick.
#include <QDateTime>
#include <QString>

// The five panels: the fixed text, user, date, time and build; before the first tick they show
// the texts of Textos_Iniciales.
inline constexpr int kPaneles_Estado = 5;
struct TTextos_Estado {
  QString Panel[kPaneles_Estado];
};
TTextos_Estado Textos_Iniciales_Estado();
// The panels at the client's date and time.
TTextos_Estado Textos_Estado(const QDateTime& ahora);

// "Fecha Compilacion: " + build date + " Version SVN= " + revision, then " Prod" for a build
// folder on the "Z" drive, else a blank and the build user (the folder's path is not shown).
QString Texto_Compilacion(const QString& sFecha, const QString& sRevision, const QString& sCarpeta,
                          const QString& sUsuario);
// The same with the build constants of this program.
QString Texto_Compilacion();

// The time format of the user's regional settings (the long one, without a time zone).
QString Formato_Hora_Regional();

// File name of the suite's front-office executable in the application folder.
inline const QString kArchivo_Front = QStringLiteral("ZEV_Front.exe");
// Reads [General] DirApp of the settings file and sets sArchivo_Front and iFecha_Archivo_Front.
void Lee_Archivo_Front();
