/*
 * Takes the program from its command line to a connected session by filling shared global settings
 * in layers. Secuencia_Inicio reads the regional values, the command line, the settings file that
 * line names and then the development file, whose values replace earlier ones. After that it
 * connects, and Inicio_Despues_Conexion reads the country, the timer periods and the server's
 * date. A refused parameter, a failed connection or a database error ends the sequence with false.
 */
#include "Inicio.h"

#include <QDir>

#include "Archivo_Ini.h"
#include "Credenciales.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Formato_Numero.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"
#include "Plataforma.h"

namespace {
const QString kGeneral = QStringLiteral("General");
const QString kConexion = QStringLiteral("conexion");
const QString kIntl = QStringLiteral("intl");

// The Windows profile file, in the folder that plays the Windows directory.
QString Archivo_WIN_INI() { return Plataforma::Directorio_Windows() + QStringLiteral("/WIN.INI"); }

// "SI" in upper or lower case becomes "Yes"; other values, such as "NO" or an empty text, pass
// unchanged.
QString Autentificacion(const QString& valor) {
  return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Yes") : valor;
}

void Aviso(const QString& texto, const QString& caption, TTipoDialogo tipo) {
  Mensaje_Opciones(texto, caption, tipo, {TBoton::Aceptar});
}
}  // namespace

// Keeps the values as they stood at the start of the run, so Ajusta_Regional_Windows can later
// compare them with the program's formats and save them under the Old keys.
void Lee_Regional_Windows() {
  const TArchivoIni win(Archivo_WIN_INI());
  sDecimal_Inicio = win.Lee_Texto(QStringLiteral("intl"), QStringLiteral("sDecimal"));
  sThousand_Inicio = win.Lee_Texto(QStringLiteral("intl"), QStringLiteral("sThousand"));
  sDate_Inicio = win.Lee_Texto(QStringLiteral("intl"), QStringLiteral("sDate"));
  sShortDate_Inicio = win.Lee_Texto(QStringLiteral("intl"), QStringLiteral("sShortDate"));
}

void Fija_Formato_Fecha() { sFecha_Nula = Fecha_Nula.Texto(); }

bool Lee_Parametros_Linea_Comando(const QStringList& argumentos, QString& sError) {
  // A position past the end of the list gives an empty text, so a short command line is accepted
  // and its missing settings end up empty.
  auto p = [&](int i) { return i < argumentos.size() ? argumentos[i] : QString(); };
  // The first two arguments go through Invierte_Caracteres before they are stored; the development
  // file's login and password are stored as read.
  sLogin_Servidor = Invierte_Caracteres(p(1));
  sPasswd_servidor = Invierte_Caracteres(p(2));
  sBasedatos = p(3);
  sServidor = p(4);
  sTipo_Conexion_Oracle = p(5);
  sInstancia_Oracle = p(6);
  sPrivilegio_Usuario = p(7);
  sempresa_usuario = p(8);
  sidentidad_usuario = p(9);
  snombre_usuario = p(10);
  sperfil_usuario = p(11);
  sDriver = p(12);
  sLogin_sistema = p(13);
  sNodo_Funcional = p(14);
  sEntidad_Fisica = p(15);
  sArchivo_Ini = p(18);
  sIdentifica_Instancia = p(19);
  const QString item = p(16);
  // An absent parameter 16 means 0 and is no error. When the text is refused, the settings
  // assigned above keep their new values, while sDiv_Geo_Usuario is not reached.
  fItem_Dir_Usuario = 0;
  if (!item.isEmpty()) {
    // The program's number format only: no thousands separators, no "nan" or "inf".
    double valor = 0;
    const bool ok = Texto_A_Float(item, valor);
    if (!ok) {
      sError = QStringLiteral("'") + item + QStringLiteral("' no es un valor numérico válido (parámetro 16)");
      return false;
    }
    fItem_Dir_Usuario = valor;
  }
  sDiv_Geo_Usuario = p(17);
  return true;
}

// Needs sArchivo_Ini, so it runs after the command line is parsed. In development mode
// sAutentificacion and sPuertoId are replaced later by the active profile's values.
void Lee_Archivo_Configuracion() {
  const TArchivoIni ini(sArchivo_Ini);
  sVendorId = ini.Lee_Texto(kGeneral, QStringLiteral("VendorId"));
  sOdbcDriver = ini.Lee_Texto(kGeneral, QStringLiteral("OdbcDriver"));
  sAutentificacion = Autentificacion(ini.Lee_Texto(kGeneral, QStringLiteral("Autentificacion")));
  sPuertoId = ini.Lee_Texto(kGeneral, QStringLiteral("PuertoId"));
  sStylesActual = ini.Lee_Texto(QStringLiteral("STYLESZEV"), QStringLiteral("StylesActual"), QStringLiteral("Windows"));
  // Only the exact text "1" turns test mode on; "SI" or "true" leaves it off.
  bTest = ini.Lee_Texto(kGeneral, QStringLiteral("TEST"), QStringLiteral("0")) == QLatin1String("1");
}

// With development mode off only sDebug and bDesarrollo change, and the settings from the command
// line and the settings file stand. With it on, the connection and user settings are replaced.
bool Lee_Archivo_Desarrollo() {
  const TArchivoIni ini(sArchivo_Desarrollo);
  sDebug = ini.Lee_Texto(QStringLiteral("DEBUGGER"), QStringLiteral("Debug"));
  bDesarrollo =
      ini.Lee_Texto(kConexion, QStringLiteral("desarrollo"), QStringLiteral("N")).toUpper() == QLatin1String("S");
  if (!bDesarrollo) return false;

  // The value of Activo is itself the name of the section that the profile reads below use.
  const QString perfil = ini.Lee_Texto(kConexion, QStringLiteral("Activo"), TDefectos_Desarrollo::Perfil());
  sLogin_Servidor.clear();
  sPasswd_servidor.clear();
  sDriver.clear();
  // Looks in the profile section first, then in the connection section, then takes the default. An
  // empty profile value counts as absent, so a profile can leave out what it shares with the
  // others: with no Driver in either section the result is ORACLE.
  auto del_perfil_o_conexion = [&](const QString& clave, const QString& defecto) {
    const QString valor = ini.Lee_Texto(perfil, clave);
    return valor.isEmpty() ? ini.Lee_Texto(kConexion, clave, defecto) : valor;
  };
  sLogin_Servidor = del_perfil_o_conexion(QStringLiteral("LoginIni"), {});
  sPasswd_servidor = del_perfil_o_conexion(QStringLiteral("PasswdIni"), {});
  sDriver = del_perfil_o_conexion(QStringLiteral("Driver"), QStringLiteral("ORACLE"));
  fItem_Dir_Usuario = ini.Lee_Entero(kConexion, QStringLiteral("Item_Dir_Usuario"), 1);
  // From here on the keys are read from the profile alone, without the fallback to the connection
  // section.
  sBasedatos = ini.Lee_Texto(perfil, QStringLiteral("BaseDatos"));
  sServidor = ini.Lee_Texto(perfil, QStringLiteral("Servidor"));
  sInstancia_Oracle = ini.Lee_Texto(perfil, QStringLiteral("Instancia"));
  sTipo_Conexion_Oracle = ini.Lee_Texto(perfil, QStringLiteral("Tipo_Conexion"));
  sAutentificacion = Autentificacion(ini.Lee_Texto(perfil, QStringLiteral("Autentificacion")));
  sPuertoId = ini.Lee_Texto(perfil, QStringLiteral("PuertoId"));
  sperfil_usuario = ini.Lee_Texto(perfil, QStringLiteral("Perfil_Usuario"), QStringLiteral("SUP"));
  sempresa_usuario = ini.Lee_Texto(perfil, QStringLiteral("Empresa_Usuario"), TDefectos_Desarrollo::Empresa());
  sLogin_sistema = ini.Lee_Texto(perfil, QStringLiteral("Login_sistema"), TDefectos_Desarrollo::Login());
  // Lee_Archivo_Configuracion has already run, so the settings it took from the earlier file stay;
  // only code that opens sArchivo_Ini from now on uses this name.
  sArchivo_Ini = ini.Lee_Texto(perfil, QStringLiteral("Archivo_Ini"), QStringLiteral("SysZev.ini"));
  sidentidad_usuario = ini.Lee_Texto(perfil, QStringLiteral("Identidad_Usuario"), TDefectos_Desarrollo::Empresa());
  sEntidad_Fisica = ini.Lee_Texto(perfil, QStringLiteral("Entidad_Fisica"), TDefectos_Desarrollo::Login());
  sDiv_Geo_Usuario = ini.Lee_Texto(perfil, QStringLiteral("Div_Geo_Usuario"), QStringLiteral("BB"));
  sPrivilegio_Usuario = QStringLiteral("SUP");
  Aviso(QStringLiteral("USER NAME=") + sLogin_Servidor, QStringLiteral("Desarrollo"), TTipoDialogo::Advertencia);
  return true;
}

QString Texto_Variables_Test() {
  // The table holds pointers to the globals, so the text shows their values at the moment of the
  // call. A new entry must not expose sPasswd_servidor, because the result goes straight into a
  // message box.
  const std::pair<const char*, const QString*> variables[] = {{"sLogin_Servidor", &sLogin_Servidor},
                                                              {"sBasedatos", &sBasedatos},
                                                              {"sServidor", &sServidor},
                                                              {"sTipo_Conexion_Oracle", &sTipo_Conexion_Oracle},
                                                              {"sInstancia_Oracle", &sInstancia_Oracle},
                                                              {"sPrivilegio_Usuario", &sPrivilegio_Usuario},
                                                              {"sempresa_usuario", &sempresa_usuario},
                                                              {"sidentidad_usuario", &sidentidad_usuario},
                                                              {"snombre_usuario", &snombre_usuario},
                                                              {"sperfil_usuario", &sperfil_usuario},
                                                              {"sDriver", &sDriver},
                                                              {"sLogin_sistema", &sLogin_sistema},
                                                              {"sNodo_Funcional", &sNodo_Funcional},
                                                              {"sEntidad_Fisica", &sEntidad_Fisica},
                                                              {"sArchivo_Ini", &sArchivo_Ini},
                                                              {"sIdentifica_Instancia", &sIdentifica_Instancia}};
  QStringList lineas;
  // Names are padded to 22 columns to line up the ":=" marks. The longest have 21 characters, so a
  // name of more than 22 would push its mark out of line.
  for (const auto& [nombre, valor] : variables)
    lineas << QString::fromLatin1(nombre).leftJustified(22, QLatin1Char(' ')) + QStringLiteral(":=") + *valor;
  return lineas.join(QLatin1Char('\n'));
}

QString Titulo_Aplicacion() { return QStringLiteral("Tesorería ZEV-i ") + sIdentifica_Instancia; }

bool Conecta_Servidor() {
  if (!dmBaseDatos) return false;
  // The parameters are built just before opening, after every source of settings has been read, so
  // a development profile takes effect on the connection.
  dmBaseDatos->Arma_Parametros_Conexion();
  QString causa;
  if (dmBaseDatos->Abre_Conexion(&causa)) return true;
  // The box of an OK button, with the cause as its detail text; a database refused for its
  // schema says why in the box itself.
  TMensaje m;
  m.titulo = QStringLiteral("Modulo Tesoreria");
  m.tipo = TTipoDialogo::Error;
  m.botones << TBotonMensaje{TBoton::Aceptar, Caption_Boton(TBoton::Aceptar)};
  m.defecto = TBoton::Aceptar;
  if (dmBaseDatos->Rechazo_Esquema()) {
    m.texto = causa;
  } else {
    m.texto = QStringLiteral("¡Error en Conexión a Servidor!");
    m.detalle = causa;
  }
  Dialogos().Mostrar_Mensaje(m);
  Terminar_Ejecucion();
  return false;
}

bool Secuencia_Inicio(const QStringList& argumentos, const TAcciones_Inicio& acciones) {
  // However the sequence ends, the plain password does not outlive it (a connection that
  // opened has already dropped it).
  struct TBorra_Clave_Al_Salir {
    ~TBorra_Clave_Al_Salir() { Borra_Clave(sPasswd_servidor); }
  } borra_clave;
  const QString& sCaption = acciones.sCaption;
  // The settings file names the folder that plays the Windows directory.
  const QString dir_windows = TArchivoIni(argumentos.value(18)).Lee_Texto(kGeneral, QStringLiteral("DirWindows"));
  // Has to come before Lee_Regional_Windows, which builds the path of WIN.INI from this directory.
  if (!dir_windows.isEmpty()) Plataforma::Establece_Directorio_Windows(dir_windows);
  Lee_Regional_Windows();
  Fija_Formato_Fecha();
  QString error;
  if (!Lee_Parametros_Linea_Comando(argumentos, error)) {
    Aviso(error, sCaption, TTipoDialogo::Error);
    Terminar_Ejecucion();
    return false;
  }
  Lee_Archivo_Configuracion();
  // Both window callbacks are optional: an empty std::function would throw if called, hence the
  // tests.
  if (acciones.Aplica_Estilo) acciones.Aplica_Estilo(sStylesActual);
  if (bTest) {
    Aviso(QStringLiteral("Ejecutando versión en Test"), sCaption, TTipoDialogo::Advertencia);
    Aviso(QStringLiteral("Ejecutando versión en Test. Directorio temporal: ") + Plataforma::Directorio_Temporal(),
          sCaption, TTipoDialogo::Advertencia);
  }
  // Runs after the settings file so that its values win, and before the variables box and the
  // connection so that both use the final ones. The result is not needed: false only means that
  // development mode is off.
  Lee_Archivo_Desarrollo();
  Lee_Configuracion_Excel();
  if (bTest) Aviso(Texto_Variables_Test(), sCaption, TTipoDialogo::Informacion);
  if (acciones.Fija_Titulo) acciones.Fija_Titulo(Titulo_Aplicacion());
  if (!Conecta_Servidor()) return false;
  // Reached only with an open connection, and before the queries of Inicio_Despues_Conexion.
  Reglas_Tipos_Datos();
  return Inicio_Despues_Conexion(sCaption);
}

// "5" gives 300 seconds. A text that is no integer, such as "abc" or "2.5", gives 1, which
// Registra_Entrada treats as no lock period.
double Periodo_Timer(const TCampo& valor) {
  if (valor.IsNull()) return 0;
  bool ok = false;
  const int minutos = valor.AsString().trimmed().toInt(&ok);
  // The factor 60.0 makes the product a double, so a large number of minutes does not overflow an
  // int.
  return ok ? minutos * 60.0 : 1;
}

void Ajusta_Regional_Windows() {
  // All four values must match for the file to be left alone; a single difference, such as "-" as
  // date separator, rewrites all eight keys. This return also protects the Old keys: once the file
  // holds the program's formats, a later run stops here and does not save those formats over the
  // user's earlier ones.
  if (sDecimal_Inicio == QLatin1String(".") && sThousand_Inicio == QLatin1String(",") &&
      sDate_Inicio == QLatin1String("/") && sShortDate_Inicio == QLatin1String("dd/MM/yyyy"))
    return;
  // The folder may not exist yet when it was named by the settings file; mkpath also succeeds when
  // it is already there.
  QDir().mkpath(Plataforma::Directorio_Windows());
  TArchivoIni win(Archivo_WIN_INI());
  const std::pair<const char*, QString> valores[] = {
      {"sDecimalOld", sDecimal_Inicio},  {"sThousandOld", sThousand_Inicio},
      {"sDateOld", sDate_Inicio},        {"sShortDateOld", sShortDate_Inicio},
      {"sDecimal", QStringLiteral(".")}, {"sThousand", QStringLiteral(",")},
      {"sDate", QStringLiteral("/")},    {"sShortDate", QStringLiteral("dd/MM/yyyy")}};
  for (const auto& [clave, valor] : valores) win.Escribe_Texto(kIntl, QString::fromLatin1(clave), valor);
}

bool Inicio_Despues_Conexion(const QString& sCaption) {
  // Reads one process parameter with a query of its own and returns it in seconds, so TIMER and
  // TIMER2 follow the same conversion.
  auto periodo = [](const QString& proceso) {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = :Proceso"));
    q.ParamByName(QStringLiteral("Proceso")).AsString(proceso);
    q.Open();
    return Periodo_Timer(q.FieldByName(QStringLiteral("Valor")));
  };
  try {
    if (bTest)
      Aviso(QStringLiteral("Ejecutando versión en Test. Identificacion pais de usuario"), sCaption,
            TTipoDialogo::Informacion);
    // Uses the division left by the command line or the development file, so both must have been
    // read before this.
    sPais_Usuario = Division_Geografica_Raiz(sDiv_Geo_Usuario);
    if (bTest)
      Aviso(QStringLiteral("Ejecutando versión en Test. Pais de usuario: ") + sPais_Usuario, sCaption,
            TTipoDialogo::Informacion);
    // A company for which CONFREGION holds keeps its own regional settings; for others WIN.INI is
    // brought to the program's formats.
    if (!Transaccion_Implica(sempresa_usuario, QStringLiteral("CONFREGION"))) Ajusta_Regional_Windows();
    fTiempo_Bloqueo = periodo(QStringLiteral("TIMER"));
    dFecha_Hora_Sesion = Obtiene_Fecha_Servidor();
    // Copied from the session date instead of asking the server again, so both start the run with
    // the same instant.
    dFecha_Hora_Log = dFecha_Hora_Sesion;
    // Periodo_Timer gives 0, 1 or whole minutes in seconds, so the cast drops no fraction.
    iTiempo_Conexion = static_cast<int>(periodo(QStringLiteral("TIMER2")));
  } catch (const EErrorBaseDatos& e) {
    // Steps completed before the error are not undone: a rewritten WIN.INI or an assigned
    // fTiempo_Bloqueo stays.
    Muestra_Error_SQL(e);
    Terminar_Ejecucion();
    return false;
  }
  return true;
}
