#pragma once
// Run settings: process-wide values of the command line and the settings files,
// written at start-up and read everywhere.
#include <QString>

#include "Fecha.h"

// Command line, in the order of its 19 positions.
extern QString sLogin_Servidor;
extern QString sPasswd_servidor;
extern QString sBasedatos;
extern QString sServidor;
extern QString sTipo_Conexion_Oracle;
extern QString sInstancia_Oracle;
extern QString sPrivilegio_Usuario;
extern QString sempresa_usuario;
extern QString sidentidad_usuario;
extern QString snombre_usuario;
extern QString sperfil_usuario;
extern QString sDriver;
extern QString sLogin_sistema;
extern QString sNodo_Funcional;
extern QString sEntidad_Fisica;
extern double fItem_Dir_Usuario;
extern QString sDiv_Geo_Usuario;
extern QString sArchivo_Ini;
extern QString sIdentifica_Instancia;

// Settings file and development settings file.
extern QString sVendorId;
extern QString sOdbcDriver;
extern QString sAutentificacion;
extern QString sPuertoId;
extern QString sStylesActual;
extern bool bTest;
extern QString sDebug;
extern bool bDesarrollo;

// Spreadsheet settings.
extern QString sDirApp;
extern QString sDirExcel;
extern QString sExtencion;
extern QString sTipoArchivo;
extern QString sDesplegar;
extern bool bUsa_LibXL;

// Derived at start-up.
extern QString sFecha_Nula;
extern QString sPais_Usuario;
extern TFecha dFecha_Hora_Sesion;
extern double fTiempo_Bloqueo;
extern int iTiempo_Conexion;
extern bool bPantalla_Bloqueada;
extern QString sNombre_Programa;
extern QString sValoriza_Memoria;
// The company of the row last chosen in a movement or operation search.
extern QString sEmpresa_Ayuda;

// The suite's front-office executable in the application folder and its last-modified time in
// seconds since 1970 (-1 when it does not exist), as the status bar finds them.
extern QString sArchivo_Front;
extern qint64 iFecha_Archivo_Front;
// How the lock screen checks the password (the settings file, section General). The key of
// the encryption control is never kept here: it lives only while a password is encoded.
extern QString sActive_Directory;  // "SI" or "NO"
extern bool bCrypt;
extern bool bCrypKey;
extern QString sPathLogin;

// The regional values of the Windows profile found at start-up.
extern QString sDecimal_Inicio;
extern QString sThousand_Inicio;
extern QString sDate_Inicio;
extern QString sShortDate_Inicio;

// Run key: tags the per-run rows (pid, Proceso) of this copy of the program.
extern int iClave_Ejecucion;
extern QString sClave_Ejecucion;

// Audit log: run key, time, process and text of the event being written. dFecha_Hora_Log
// holds the time of the run's last audit event; before the first one, the session start.
extern double fPid_Log;
extern TFecha dFecha_Hora_Log;
extern QString sProceso_Log;
extern QString sEvento_Log;

// Fixed name of the development settings file, looked up in a system configuration folder.
extern QString sArchivo_Desarrollo;
QString Archivo_Desarrollo_Por_Defecto();

// Draws a new run key: a positive 31-bit number.
void Genera_Clave_Ejecucion();

// Set by the first report preview: from then on the data exports write every field, visible or not.
extern bool bExporta_Todos_Campos;

// Puts every run setting back to its value before start-up.
void Restablece_Variables_Globales();
