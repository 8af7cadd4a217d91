/*
 * Holds the process-wide run settings, each defined once with the value it has before start-up.
 * Code elsewhere fills and reads them directly as plain globals, so an assignment is seen at once
 * by every later reader. The run key is drawn here and kept in three forms that must agree. A
 * reset puts the whole set back, so a setting added here also needs its line in that reset.
 */
#include "DM_Global_Var.h"

#include <QRandomGenerator>

#include "Reintentos.h"

QString sLogin_Servidor;
QString sPasswd_servidor;
QString sBasedatos;
QString sServidor;
QString sTipo_Conexion_Oracle;
QString sInstancia_Oracle;
QString sPrivilegio_Usuario;
QString sempresa_usuario;
QString sidentidad_usuario;
QString snombre_usuario;
QString sperfil_usuario;
QString sDriver;
QString sLogin_sistema;
QString sNodo_Funcional;
QString sEntidad_Fisica;
double fItem_Dir_Usuario = 0;
QString sDiv_Geo_Usuario;
QString sArchivo_Ini;
QString sIdentifica_Instancia;

QString sVendorId;
QString sOdbcDriver;
QString sAutentificacion;
QString sPuertoId;
QString sStylesActual;
bool bTest = false;
QString sDebug;
bool bDesarrollo = false;

QString sDirApp;
QString sDirExcel;
QString sExtencion;
QString sTipoArchivo;
QString sDesplegar;
bool bUsa_LibXL = false;

QString sFecha_Nula;
QString sPais_Usuario;
TFecha dFecha_Hora_Sesion;
double fTiempo_Bloqueo = 0;
int iTiempo_Conexion = 0;
bool bPantalla_Bloqueada = false;
QString sNombre_Programa;
QString sValoriza_Memoria;
QString sEmpresa_Ayuda;

QString sArchivo_Front;
// 0 means not looked up yet, which differs from the -1 kept for a file that does not exist.
qint64 iFecha_Archivo_Front = 0;
QString sActive_Directory;
bool bCrypt = false;
bool bCrypKey = false;
QString sPathLogin;

QString sDecimal_Inicio;
QString sThousand_Inicio;
QString sDate_Inicio;
QString sShortDate_Inicio;

int iClave_Ejecucion = 0;
QString sClave_Ejecucion;

// A double holds whole numbers exactly up to 2^53, so a 31-bit run key fits without rounding.
double fPid_Log = 0;
TFecha dFecha_Hora_Log;
QString sProceso_Log;
QString sEvento_Log;

// Initialised by a call at load time. The function reads no other global, so the order in which
// globals are built does not matter.
QString sArchivo_Desarrollo = Archivo_Desarrollo_Por_Defecto();

QString Archivo_Desarrollo_Por_Defecto() { return QStringLiteral("/etc/tesoreria/ZevDesarrollo.ini"); }

// The upper bound is exclusive, so keys run from 1 to 2147483646 and 0 is left to mean that none
// has been drawn. A draw of 501 leaves 501, "501" and 501.0 in the three variables. Call it again
// after a reset, which clears all three.
void Genera_Clave_Ejecucion() {
  iClave_Ejecucion = static_cast<int>(QRandomGenerator::global()->bounded(1u, 0x7FFFFFFFu));
  sClave_Ejecucion = QString::number(iClave_Ejecucion);
  fPid_Log = iClave_Ejecucion;
}

bool bExporta_Todos_Campos = false;

void Restablece_Variables_Globales() {
  bExporta_Todos_Campos = false;
  // The list holds addresses, so clear() empties the globals themselves and not copies. Emptying
  // sDriver also makes Dialecto() answer with the SQL Server dialect until a driver is set.
  for (QString* s : {&sLogin_Servidor,
                     &sPasswd_servidor,
                     &sBasedatos,
                     &sServidor,
                     &sTipo_Conexion_Oracle,
                     &sInstancia_Oracle,
                     &sPrivilegio_Usuario,
                     &sempresa_usuario,
                     &sidentidad_usuario,
                     &snombre_usuario,
                     &sperfil_usuario,
                     &sDriver,
                     &sLogin_sistema,
                     &sNodo_Funcional,
                     &sEntidad_Fisica,
                     &sDiv_Geo_Usuario,
                     &sArchivo_Ini,
                     &sIdentifica_Instancia,
                     &sVendorId,
                     &sOdbcDriver,
                     &sAutentificacion,
                     &sPuertoId,
                     &sStylesActual,
                     &sDebug,
                     &sDirApp,
                     &sDirExcel,
                     &sExtencion,
                     &sTipoArchivo,
                     &sDesplegar,
                     &sFecha_Nula,
                     &sPais_Usuario,
                     &sNombre_Programa,
                     &sValoriza_Memoria,
                     &sEmpresa_Ayuda,
                     &sDecimal_Inicio,
                     &sThousand_Inicio,
                     &sDate_Inicio,
                     &sShortDate_Inicio,
                     &sClave_Ejecucion,
                     &sArchivo_Front,
                     &sProceso_Log,
                     &sEvento_Log,
                     &sActive_Directory,
                     &sPathLogin})
    s->clear();
  iFecha_Archivo_Front = 0;
  bCrypt = false;
  bCrypKey = false;
  fItem_Dir_Usuario = 0;
  bTest = false;
  bDesarrollo = false;
  bUsa_LibXL = false;
  dFecha_Hora_Sesion = TFecha();
  fTiempo_Bloqueo = 0;
  iTiempo_Conexion = 0;
  bPantalla_Bloqueada = false;
  iClave_Ejecucion = 0;
  fPid_Log = 0;
  dFecha_Hora_Log = TFecha();
  // Not in the list above because its starting value is a path, not an empty text.
  sArchivo_Desarrollo = Archivo_Desarrollo_Por_Defecto();
  // The retry settings are not defined here, but they belong to the same reset: values changed
  // during one run would otherwise carry into the next.
  iEspera_Reintento_Folio = iEspera_Folio_Por_Defecto;
  iIntentos_Folio = iIntentos_Folio_Por_Defecto;
  iEspera_Ocupada = iEspera_Ocupada_Por_Defecto;
}
