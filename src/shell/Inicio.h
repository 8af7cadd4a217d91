#pragma once
// The start-up sequence that runs while the main window is created: command line, settings
// file, development settings file, spreadsheet settings, title, connection, mapping rules.
#include <QString>
#include <QStringList>
#include <functional>

#include "Consulta.h"

// Built-in defaults of the development settings file, kept in this one place.
struct TDefectos_Desarrollo {
  static QString Perfil() { return QStringLiteral("DESARROLLO"); }
  static QString Empresa() { return QStringLiteral("001"); }
  static QString Login() { return QStringLiteral("DESARROLLO"); }
};

// Step 2: the regional values of the Windows profile (WIN.INI, section intl).
void Lee_Regional_Windows();
// Step 3: the program's own date format and sFecha_Nula.
void Fija_Formato_Fecha();
// Step 4: the 19 positional parameters (argumentos[0] is the program). False, with the
// message in sError, when parameter 16 is not a number.
bool Lee_Parametros_Linea_Comando(const QStringList& argumentos, QString& sError);
// Step 5: the keys of the settings file (the style is only read here; the window applies it).
void Lee_Archivo_Configuracion();
// Step 8: the development settings file. True when development mode is on.
bool Lee_Archivo_Desarrollo();
// Step 10: the run settings as the test-mode box lists them (never the password).
QString Texto_Variables_Test();
// Step 11.
QString Titulo_Aplicacion();
// Step 12: builds the connection parameters and connects; on failure shows
// "¡Error en Conexión a Servidor!" (or, for a database refused for its schema version or
// upgrade, the reason) and ends the run.
bool Conecta_Servidor();

// Steps 14 to 20: the user's country, the regional settings of the Windows profile, the idle-lock
// and keep-alive periods, the server's date at start-up. False when a database error stopped it.
bool Inicio_Despues_Conexion(const QString& sCaption);
// A TIMER/TIMER2 value: null gives 0, an integer its minutes in seconds, anything else 1.
double Periodo_Timer(const TCampo& valor);
// Rewrites the intl section of WIN.INI to the program's formats, keeping the old values.
void Ajusta_Regional_Windows();

// What the main window does for the sequence.
struct TAcciones_Inicio {
  QString sCaption;                                   // caption of the test-mode boxes
  std::function<void(const QString&)> Aplica_Estilo;  // the style named by StylesActual
  std::function<void(const QString&)> Fija_Titulo;    // application and window title
};

// The sequence of steps 2 to 13. Returns false when the start-up stopped (the run ends).
bool Secuencia_Inicio(const QStringList& argumentos, const TAcciones_Inicio& acciones);
