/*
 * Provides the services the rest of the program leans on: the server's clock, driver-specific SQL
 * commands, error and question boxes, table existence checks, type mapping rules and spreadsheet
 * settings. The module object owns the reusable queries and an in-memory log table, and the free
 * functions reach it through Comun(). Driver differences are settled in two ways, by statements
 * stored in KX_SYS_COMANDOS and by the dialect object. The global sDriver steers the clock and the
 * mapping rules, so it has to be set before either is used.
 */
#include "DM_Comun.h"

#include <QFile>

#include "Archivo_Ini.h"
#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Instancia.h"
#include "Mensajes.h"
#include "Plataforma.h"

TDataModule_Comun* DataModule_Comun = nullptr;

TDataModule_Comun::TDataModule_Comun() {
  Qry_Feriado.SQL.Add(QStringLiteral("SELECT Codigo_Division FROM KX_SYS_FERIADOS"));
  Qry_Feriado.SQL.Add(QStringLiteral("WHERE Codigo_Division = :Codigo_Division"));
  // Year 0 marks a holiday that returns every year: 25/12 stored with year 0 matches any :Ano,
  // while one stored with 2024 matches only 2024.
  Qry_Feriado.SQL.Add(QStringLiteral("AND (Ano_Feriado = 0 OR Ano_Feriado = :Ano)"));
  Qry_Feriado.SQL.Add(QStringLiteral("AND Mes_Feriado = :Mes AND Dia_Feriado = :Dia"));
  Qry_Param_Proc.SQL.Add(QStringLiteral("SELECT valor FROM KX_SYS_PARAM_PROCESO"));
  Qry_Param_Proc.SQL.Add(QStringLiteral("WHERE Proceso = :Proceso AND Parametro = :Parametro"));
  DataModuleCreate();
}

// The fields are defined before the table is registered, so local SQL meets a complete structure.
// When dmBaseDatos is null the table is still built but not registered, so the database module has
// to exist first for local SQL to reach it.
void TDataModule_Comun::DataModuleCreate() {
  Tabla_Log.Agrega_Campo(QStringLiteral("Fecha"), TTipoCampo::Fecha).Mascara = QStringLiteral("dd/MM/yyyy hh:nn:ss");
  Tabla_Log.Agrega_Campo(QStringLiteral("Folio"), TTipoCampo::Texto, 15);
  Tabla_Log.Agrega_Campo(QStringLiteral("Transaccion"), TTipoCampo::Texto, 15);
  Tabla_Log.Agrega_Campo(QStringLiteral("Item_Omd"), TTipoCampo::Flotante);
  Tabla_Log.Agrega_Campo(QStringLiteral("Mensaje"), TTipoCampo::Texto, 200);
  Tabla_Log.Agrega_Campo(QStringLiteral("Modulo"), TTipoCampo::Texto, 300);
  // Reachable by local SQL on the in-process database.
  if (dmBaseDatos) dmBaseDatos->Registra_Tabla_Local(Tabla_Log.objectName(), &Tabla_Log);
}

// The database module was given the address of Tabla_Log, so the entry is withdrawn here, before
// the member itself is destroyed. It is found by object name, which therefore must not change
// after registration. dmBaseDatos must be null or still alive at this point.
TDataModule_Comun::~TDataModule_Comun() {
  if (dmBaseDatos) dmBaseDatos->Retira_Tabla_Local(Tabla_Log.objectName());
}

TDataModule_Comun& Comun() { return Instancia(DataModule_Comun); }

TFecha Obtiene_Fecha_Servidor() {
  // Rows written within one day stay apart by their time stamps, so the time is kept.
  if (sDriver == QLatin1String("LOCAL")) return TFecha::Ahora();
  const bool abierta = dmBaseDatos && dmBaseDatos->Conectado();
  // With the main connection closed there is no server to ask: the workstation's time stands in.
  if (!abierta) return TFecha::Ahora();
  QString instruccion;
  Lee_Comando_Driver(sDriver, QStringLiteral("FECHAHORA"), instruccion);
  // An empty statement means that Lee_Comando_Driver has already shown its message and asked for
  // the run to end; returning here avoids opening a query without text.
  if (instruccion.isEmpty()) return {};
  TQuery& q = Comun().Qry_Fecha_Servidor;
  q.ConnectionName(QStringLiteral("ZEVSERVER"));
  // The command stays the same for the whole run: its prepared form is kept.
  if (q.SQL.Text() != instruccion) {
    q.SQL.Clear();
    q.SQL.Add(instruccion);
  }
  q.Open();
  const TFecha fecha = q.FieldByName(QStringLiteral("Fecha_Servidor")).AsDateTime();
  q.Close();
  return fecha;
}

// The driver and command are taken by value so that they can be normalised without touching the
// caller's strings.
void Lee_Comando_Driver(QString sDriver_Comando, QString sComando, QString& sInstruccion) {
  sDriver_Comando = sDriver_Comando.toUpper();
  sComando = sComando.toUpper();
  // Compared after the upper-casing, so "ora" and "Ora" are also looked up as "ORACLE".
  if (sDriver_Comando == QLatin1String("ORA")) sDriver_Comando = QStringLiteral("ORACLE");
  TQuery& q = Comun().Qry_Lee_Comando_Driver;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Instruccion FROM KX_SYS_COMANDOS"));
    q.SQL.Add(QStringLiteral("WHERE Driver = :Driver AND Comando = :Comando"));
  }
  q.ParamByName(QStringLiteral("Driver")).AsString(sDriver_Comando.trimmed());
  q.ParamByName(QStringLiteral("Comando")).AsString(sComando.trimmed());
  q.Open();
  // The field is copied so that the query can be closed first; its null state and text are judged
  // afterwards, and no query stays open behind the fatal message box.
  const TCampo campo = q.FieldByName(QStringLiteral("Instruccion"));
  q.Close();
  sInstruccion = campo.AsString().trimmed();
  // A blank statement is no command either: it would run as nothing and answer no value.
  if (campo.IsNull() || sInstruccion.isEmpty()) {
    const QString texto = QStringLiteral("ERROR FATAL !!!\nNo se encontro comando \"") + sComando +
                          QStringLiteral("\"\npara driver \"") + sDriver_Comando +
                          QStringLiteral("\"\n\nSe aborta ejecución del programa");
    Mensaje_Opciones(texto, QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
    Terminar_Ejecucion();
  }
}

// Builds one heading line with the error count and then one line per server error, so two errors
// give three lines.
QString Texto_Error_SQL(const EErrorBaseDatos& e) {
  QString texto = QStringLiteral("Número de errores: ") + QString::number(e.ErrorCount()) + QLatin1Char('\r');
  for (const TErrorServidor& error : e.Errors())
    texto += QStringLiteral("Mensaje.........: ") + error.Message + QLatin1Char('\r');
  return texto;
}

// Puts the error list first, then the statement line by line, then the extra text. An empty sExtra
// still adds an empty line.
QString Texto_Error_Base_Datos(const EErrorBaseDatos& e, const QStringList& sentencia, const QString& sExtra) {
  QString texto = Texto_Error_SQL(e);
  texto += QStringLiteral("El error se produjo en la instrucción\r\r");
  for (const QString& linea : sentencia) texto += linea + QLatin1Char('\r');
  texto += sExtra + QLatin1Char('\r');
  return texto;
}

void Muestra_Error_SQL(const EErrorBaseDatos& e) {
  Dialogos().Sonido_Advertencia();
  Mensaje_Opciones(Texto_Error_SQL(e), QStringLiteral("Error SQL"), TTipoDialogo::Error, {TBoton::Aceptar});
}

// Fills the message structure directly because it also carries a detail text, which the
// Mensaje_Opciones calls here do not pass. The detail is empty when there is no database module.
void Muestra_Confirmacion_Fallida(const QString& sTexto) {
  TMensaje m;
  m.texto = sTexto;
  m.titulo = QStringLiteral("Base de Datos");
  m.tipo = TTipoDialogo::Error;
  m.defecto = TBoton::Aceptar;
  m.botones << TBotonMensaje{TBoton::Aceptar, Caption_Boton(TBoton::Aceptar)};
  m.detalle = dmBaseDatos ? dmBaseDatos->Error_Confirmacion() : QString();
  Dialogos().Mostrar_Mensaje(m);
}

void Muestra_Error_Base_Datos(const EErrorBaseDatos& e, const QStringList& sentencia, const QString& sExtra) {
  Dialogos().Sonido_Advertencia();
  Mensaje_Opciones(Texto_Error_Base_Datos(e, sentencia, sExtra), QStringLiteral("Error en Base de Datos"),
                   TTipoDialogo::Error, {TBoton::Aceptar});
}

bool Mensaje_Informacion(const QString& sCaption, const QString& sMensaje) {
  Mensaje_Opciones(sMensaje, sCaption, TTipoDialogo::Informacion, {TBoton::Aceptar});
  return true;
}

// No is the default button, and any result other than mrYes counts as a no.
bool Pregunta_Si_No(const QString& sCaption, const QString& sMensaje) {
  return Mensaje_Botones(sMensaje, sCaption, TTipoDialogo::Confirmacion, TBoton::No, {TBoton::Si, TBoton::No}) == mrYes;
}

// bOk tells whether the question could be asked and bExiste gives the answer, so bOk is to be
// checked first. sTitulo and sMensaje are written only for an unknown driver; otherwise they keep
// what the caller had.
void Existe_Tabla(const QString& sDriver_Tabla, const QString& sTabla, QString& sTitulo, QString& sMensaje,
                  bool& bExiste, bool& bOk) {
  bOk = true;
  bExiste = false;
  // Only this normalised copy is compared, so " mssql " is accepted; the error text shows the
  // driver as it was passed.
  const QString tipo = sDriver_Tabla.trimmed().toUpper();
  if (tipo != QLatin1String("LOCAL") && tipo != QLatin1String("MSSQL") && tipo != QLatin1String("ORACLE")) {
    sTitulo = QStringLiteral("Sistema");
    sMensaje = QStringLiteral("No existe driver (Tipo de Base de Datos) o no esta definido ") + sDriver_Tabla;
    bOk = false;
    return;
  }
  // The table name comes from the calling code, never from the user.
  const TSentencia_Existe_Tabla sentencia = Dialecto(tipo).Existe_Tabla(sTabla);
  TQuery q;
  q.SQL.Add(sentencia.sql);
  // The dialect decides how to ask. A probe answers by opening or failing, so a database error is
  // an expected result here and is not shown. The other form returns a count in NUM_REGS: 1 means
  // the table exists, 0 that it does not.
  if (sentencia.bSondeo) {
    try {
      q.Open();
      bExiste = true;
    } catch (const EErrorBaseDatos&) {
      bExiste = false;
    }
  } else {
    q.ParamByName(QStringLiteral("Nombre_Tabla")).AsString(sTabla);
    q.Open();
    bExiste = q.FieldByName(QStringLiteral("NUM_REGS")).AsInteger() > 0;
  }
  q.Close();
}

void Directorio_Windows(QString& sDirectorio) { sDirectorio = Plataforma::Directorio_Windows(); }

void Directorio_Temporal(QString& sDirectorio) { sDirectorio = Plataforma::Directorio_Temporal(); }

void Info_Regional(int iItem, QString& sValor) { sValor = Plataforma::Info_Regional(iItem); }

void Reglas_Tipos_Datos() {
  if (!dmBaseDatos) return;
  dmBaseDatos->OwnMapRules = true;
  // Emptied before the rules are added, so a second call, for instance after sDriver changes,
  // replaces the rules instead of piling them up.
  dmBaseDatos->MapRules.clear();
  if (sDriver == QLatin1String("ORACLE")) {
    dmBaseDatos->MapRules << TReglaTipo{TTipoDato::FechaHoraSello, TTipoDato::FechaHora}
                          << TReglaTipo{TTipoDato::BCD, TTipoDato::Doble}
                          << TReglaTipo{TTipoDato::BCDFormato, TTipoDato::Doble}
                          << TReglaTipo{TTipoDato::TextoAncho, TTipoDato::Doble};
  } else {
    dmBaseDatos->MapRules << TReglaTipo{TTipoDato::FechaHoraSello, TTipoDato::FechaHora};
  }
}

// sArchivo_Ini must already be set. The values go into globals, and each call overwrites all of
// them.
void Lee_Configuracion_Excel() {
  const TArchivoIni ini(sArchivo_Ini);
  sDirApp = ini.Lee_Texto(QStringLiteral("General"), QStringLiteral("DirApp"));
  sDirExcel = ini.Lee_Texto(QStringLiteral("Excel"), QStringLiteral("DirExcel"));
  sExtencion = ini.Lee_Texto(QStringLiteral("Excel"), QStringLiteral("Extencion"));
  sTipoArchivo = ini.Lee_Texto(QStringLiteral("Excel"), QStringLiteral("TipoArchivo"));
  sDesplegar = ini.Lee_Texto(QStringLiteral("Excel"), QStringLiteral("Desplegar"), QStringLiteral("SI"));
  // A configured folder is kept only when it can be written to; otherwise the user is told and the
  // temporary folder takes its place. With no folder configured, the temporary one is used without
  // a message.
  if (!sDirExcel.isEmpty()) {
    // The probe is named by plain concatenation: the folder keeps its own trailing separator.
    if (!Plataforma::Admite_Escritura(sDirExcel)) {
      Mensaje_Opciones(
          QStringLiteral("Directorio no existe o no tiene permiso de Escritura, se asigna Directorio Temporal"),
          QStringLiteral("Directorio Excel"), TTipoDialogo::Informacion, {TBoton::Aceptar});
      sDirExcel = Plataforma::Directorio_Temporal();
    }
  } else {
    sDirExcel = Plataforma::Directorio_Temporal();
  }
  if (sExtencion.isEmpty()) sExtencion = QStringLiteral("XLS");
  // The workbook library is linked into the program, so it is always at hand; only the
  // "HTLM" file kind switches it off.
  bUsa_LibXL = sTipoArchivo != QLatin1String("HTLM");
}
