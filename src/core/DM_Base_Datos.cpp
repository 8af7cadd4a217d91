/*
 * Opens, supervises and closes the one named connection to the main database, which is a SQLite
 * file or an ODBC server, and keeps a second, in-memory SQLite connection for local SQL. The run
 * settings become name=value lines in Params; Abre_Conexion picks the branch by the DriverID line,
 * checks the schema version and then wipes the password. Transactions run through control
 * statements or the Qt driver, and two flags record whether one is open and whether the engine has
 * already ended it. Qt's connection registry, keyed by name, holds both connections, so handles
 * and queries have to be gone before a name is removed.
 */
#include "DM_Base_Datos.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <algorithm>
#include <optional>

#include "DM_Global_Var.h"
#include "Esquema.h"
#include "Reintentos.h"
#include "SQL_Local.h"

TdmBaseDatos* dmBaseDatos = nullptr;

namespace {
// A driver name always goes between braces, closing braces doubled.
QString Entre_Llaves(const QString& valor) {
  // The copy is needed because replace works in place. With "x}y" the inner text becomes "x}}y"
  // and the result is "{x}}y}", which an ODBC driver manager reads back as "x}y".
  return QLatin1Char('{') + QString(valor).replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1Char('}');
}

// Values with separators or braces (or blanks at an end, or "=") go between braces, so that no
// value can end its keyword early and add or change another.
QString Valor_ODBC(const QString& valor) {
  // For example "ab;c" becomes "{ab;c}", while "ventas" and an empty value pass unchanged. A blank
  // at either end also forces braces, because an unquoted value may lose it.
  if (valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('{')) || valor.contains(QLatin1Char('}')) ||
      valor.contains(QLatin1Char('=')) || valor.startsWith(QLatin1Char(' ')) || valor.endsWith(QLatin1Char(' ')))
    return Entre_Llaves(valor);
  return valor;
}

// Overwrites the characters before clearing, since clear alone would release the buffer with its
// text still in it.
void Borra(QString& s) {
  s.fill(QChar(u'\0'));
  s.clear();
}

// Gives SQLite's own handle for calls Qt does not offer, or null for another engine, so callers
// also use it as the test "is this SQLite?". The handle belongs to the Qt driver: never close it,
// and do not keep it past the connection.
sqlite3* Manejador_SQLite(const QSqlDatabase& db) {
  if (!db.driver() || db.driver()->dbmsType() != QSqlDriver::SQLite) return nullptr;
  const QVariant h = db.driver()->handle();
  // The variant carries a bare pointer, so its type name is checked before the cast; reading
  // another type through it would be undefined behaviour.
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(h.constData());
}

// The comparison is exact and case-sensitive: any other spelling is handled as a server of the SQL
// Server kind.
bool Es_Oracle() { return sDriver == QLatin1String("ORACLE"); }
}  // namespace

TdmBaseDatos::TdmBaseDatos() = default;

// Closes the main connection first, then the local one if it was ever registered. The temporary
// handle sits in its own block because removeDatabase expects no live QSqlDatabase of that name.
TdmBaseDatos::~TdmBaseDatos() {
  Cierra_Conexion();
  if (QSqlDatabase::contains(Nombre_Conexion_Local())) {
    { QSqlDatabase::database(Nombre_Conexion_Local(), false).close(); }
    QSqlDatabase::removeDatabase(Nombre_Conexion_Local());
  }
}

// The "=" is part of the prefix, so a name cannot match a longer one that begins alike. The first
// matching line wins, and the value is all that follows the first "=": "USER_NAME=a=b" gives
// "a=b".
QString TdmBaseDatos::Parametro(const QString& nombre) const {
  const QString prefijo = nombre + QLatin1Char('=');
  for (const QString& linea : Params)
    if (linea.startsWith(prefijo, Qt::CaseInsensitive)) return linea.mid(prefijo.size());
  return {};
}

// Closes the current connection and rebuilds Params and both driver links from the global
// settings; nothing is opened until Abre_Conexion. That call wipes sPasswd_servidor, so a later
// login by password needs it set again before coming here.
void TdmBaseDatos::Arma_Parametros_Conexion() {
  if (Es_Oracle()) DriverName = QStringLiteral("Ora");
  Cierra_Conexion();
  Params.clear();
  FDPhysMSSQLDriverLink1 = {};
  FDPhysOracleDriverLink1 = {};
  Params << QStringLiteral("DataBase=") + sBasedatos << QStringLiteral("USER_NAME=") + sLogin_Servidor
         << QStringLiteral("PASSWORD=") + sPasswd_servidor << QStringLiteral("OSAuthent=") + sAutentificacion;
  if (!Es_Oracle()) {
    QString servidor = sServidor;
    // SQL Server notation for a port: "srv" with port "1433" becomes "srv,1433".
    // Cadena_Conexion_ODBC splits it again for FreeTDS.
    if (!sPuertoId.isEmpty()) servidor += QLatin1Char(',') + sPuertoId;
    Params << QStringLiteral("SERVER=") + servidor << QStringLiteral("ApplicationName= Client/Server")
           << QStringLiteral("DriverID=") + sDriver << QStringLiteral("Encrypt=No");
    // A configured ODBC driver name wins over the client library, which implies "SQL Native
    // Client". With neither set the link stays empty, and the connection string falls back to
    // FreeTDS without the advanced options.
    if (!sVendorId.isEmpty() || !sOdbcDriver.isEmpty()) {
      if (!sOdbcDriver.isEmpty()) {
        FDPhysMSSQLDriverLink1.ODBCDriver = sOdbcDriver;
      } else {
        FDPhysMSSQLDriverLink1.VendorLib = sVendorId;
        FDPhysMSSQLDriverLink1.ODBCDriver = QStringLiteral("SQL Native Client");
      }
      FDPhysMSSQLDriverLink1.ODBCAdvanced = QStringLiteral("MARS_Connection=yes;Regional=yes");
    }
  } else {
    Params << QStringLiteral("AuthMode=Normal") << QStringLiteral("DriverID=Ora");
    if (!sVendorId.isEmpty()) FDPhysOracleDriverLink1.VendorLib = sVendorId;
  }
}

// Reads the parameter lines, not the globals, so the unmasked form holds the password only between
// Arma_Parametros_Conexion and Quita_Clave. The mask has a fixed length and tells nothing about
// the real one.
QString TdmBaseDatos::Cadena_Conexion_ODBC(bool oculta_clave) const {
  const QString clave = oculta_clave ? QStringLiteral("*****") : Parametro(QStringLiteral("PASSWORD"));
  const bool so = Parametro(QStringLiteral("OSAuthent")).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
  QStringList partes;
  if (Parametro(QStringLiteral("DriverID")) == QLatin1String("Ora")) {
    const QString driver = sOdbcDriver.isEmpty() ? QStringLiteral("Oracle") : sOdbcDriver;
    partes << QStringLiteral("DRIVER=") + Entre_Llaves(driver)
           << QStringLiteral("DBQ=") + Valor_ODBC(Parametro(QStringLiteral("DataBase")));
    // With operating system authentication neither user nor password is written, so the driver
    // uses the identity of the process.
    if (!so)
      partes << QStringLiteral("UID=") + Valor_ODBC(Parametro(QStringLiteral("USER_NAME")))
             << QStringLiteral("PWD=") + Valor_ODBC(clave);
    return partes.join(QLatin1Char(';'));
  }
  const QString driver =
      FDPhysMSSQLDriverLink1.ODBCDriver.isEmpty() ? QStringLiteral("FreeTDS") : FDPhysMSSQLDriverLink1.ODBCDriver;
  partes << QStringLiteral("DRIVER=") + Entre_Llaves(driver);
  const QString servidor = Parametro(QStringLiteral("SERVER"));
  const bool freetds = driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive);
  // "srv,1433" becomes SERVER=srv and PORT=1433. Other drivers, and a server without a port, take
  // the text whole.
  if (freetds && servidor.contains(QLatin1Char(','))) {
    // FreeTDS takes the port apart.
    partes << QStringLiteral("SERVER=") + Valor_ODBC(servidor.section(QLatin1Char(','), 0, 0))
           << QStringLiteral("PORT=") + Valor_ODBC(servidor.section(QLatin1Char(','), 1));
  } else {
    partes << QStringLiteral("SERVER=") + Valor_ODBC(servidor);
  }
  partes << QStringLiteral("DATABASE=") + Valor_ODBC(Parametro(QStringLiteral("DataBase")));
  if (so)
    partes << QStringLiteral("Trusted_Connection=Yes");
  else
    partes << QStringLiteral("UID=") + Valor_ODBC(Parametro(QStringLiteral("USER_NAME")))
           << QStringLiteral("PWD=") + Valor_ODBC(clave);
  // The application name begins with a blank, so Valor_ODBC writes it as "{ Client/Server}".
  partes << QStringLiteral("APP=") + Valor_ODBC(Parametro(QStringLiteral("ApplicationName")))
         << QStringLiteral("Encrypt=") + Valor_ODBC(Parametro(QStringLiteral("Encrypt")));
  // The driver link's own options: fixed keywords of the program.
  if (!FDPhysMSSQLDriverLink1.ODBCAdvanced.isEmpty()) partes << FDPhysMSSQLDriverLink1.ODBCAdvanced;
  return partes.join(QLatin1Char(';'));
}

// Closes what was open, tries the branch of DriverID, and on failure removes the connection name
// again, so Conectado is false and the reason stays in resultado_ for the report. The rejection
// flag tells a refused schema from a connection that could not be made.
bool TdmBaseDatos::Abre_Conexion(QString* error) {
  Cierra_Conexion();
  rechazo_esquema_ = false;
  const QString tipo = Parametro(QStringLiteral("DriverID"));
  QString mensaje;
  bool ok = false;
  {
    // The inner block ends the life of the local handle and its queries before removeDatabase is
    // called further down.
    if (tipo == QLatin1String("LOCAL")) {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
      const QString archivo = Parametro(QStringLiteral("DataBase"));
      db.setDatabaseName(archivo);
      // Qt reads the connect options while opening, so the busy timeout, in milliseconds, has to
      // be set before open.
      db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(iEspera_Ocupada));
      // The file must exist: a mistyped name would otherwise give a new, empty database.
      if (!QFileInfo(archivo).isFile()) {
        mensaje = QStringLiteral("No existe el archivo de base de datos: ") + archivo;
      } else if (!db.open()) {
        mensaje = QStringLiteral("No se pudo abrir el archivo de base de datos: ") + archivo + QLatin1Char('\n') +
                  db.lastError().text();
      } else if (sqlite3* h = Manejador_SQLite(db); h && sqlite3_db_readonly(h, "main") == 1) {
        // SQLite opens a file it cannot write read-only, without an error.
        mensaje = QStringLiteral("El archivo de base de datos es de solo lectura: ") + archivo;
      } else {
        // The file must be a database: read before anything writes it. A rollback-journal file
        // that another copy upgrades is held whole, reads included: waited for with the tries of
        // the upgrade's own write.
        QSqlQuery q(db);
        // Tells a file held by another process, which is worth another try, from an error that
        // would only repeat.
        bool retenida = false;
        QString ignorada;
        Reintenta(
            [&] {
              // Opening a SQLite file does not read it, so a file of another format is first
              // noticed by this query. The count gives one row even for an empty schema.
              ok = q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && q.next();
              retenida = !ok && Es_Base_Retenida(q.lastError());
              if (!ok)
                mensaje = q.lastError().nativeErrorCode() == QLatin1String("26")  // SQLITE_NOTADB
                              ? QStringLiteral("El archivo no es una base de datos: ") + archivo
                              : QStringLiteral("No se pudo abrir el archivo de base de datos: ") + archivo +
                                    QLatin1Char('\n') + q.lastError().text();
              // Ends the read so that it holds no lock during the wait, the upgrade or the journal
              // change. It comes after lastError is used, because finish resets the error.
              q.finish();
              // True ends the tries: either the read worked or the error is not a lock. The
              // captured ok, retenida and mensaje keep the outcome of the last try.
              return ok || !retenida;
            },
            ignorada);
        // Still held after the last try: the generic text gives way to the one about an upgrade
        // elsewhere. As ok is false, the upgrade and WAL steps below are skipped.
        if (retenida) {
          mensaje = Texto_Actualizacion_En_Otra_Estacion();
          rechazo_esquema_ = true;
        }
        // A file of an earlier schema is brought up to this program's; a newer one, or one that
        // cannot be, is refused before any setting that writes the file (WAL mode does).
        if (ok && !Actualiza_Esquema_Local(db, &mensaje)) {
          ok = false;
          rechazo_esquema_ = true;
        }
        if (ok) {
          // The switch of a rollback-journal file takes its write lock without the busy wait: tried
          // again while another copy holds the file.
          Reintenta(
              [&] {
                ok = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next();
                retenida = !ok && Es_Base_Retenida(q.lastError());
                if (!ok)
                  mensaje = QStringLiteral("No se pudo abrir el archivo de base de datos: ") + archivo +
                            QLatin1Char('\n') + Causa_Error_Base_Datos(q.lastError().text());
                q.finish();
                return ok || !retenida;
              },
              ignorada);
          // This setting belongs to the connection, not the file, so it is made on each opening.
          // In WAL mode NORMAL does not sync at each commit; TConfirmacion_Durable raises the
          // level where that matters.
          if (ok) q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
          q.finish();
        }
      }
    } else if (tipo == QLatin1String("MSSQL") || tipo == QLatin1String("Ora")) {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nombre_);
      // The real password goes in just for the open call; the masked string replaces it below,
      // whether or not the login worked.
      db.setDatabaseName(Cadena_Conexion_ODBC(false));
      ok = db.open();
      if (!ok) mensaje = db.lastError().text();
      // A server is upgraded by hand: one of another schema version is refused.
      if (ok && !Verifica_Version_Servidor(db, tipo == QLatin1String("Ora"), &mensaje)) {
        db.close();
        ok = false;
        rechazo_esquema_ = true;
      }
      // The connection string held the password: it is dropped from the object.
      db.setDatabaseName(Cadena_Conexion_ODBC(true));
    } else {
      mensaje = QStringLiteral("Driver desconocido: ") + tipo;
    }
  }
  // Runs on success and failure alike, and only after the connection string was built from the
  // line it wipes.
  Quita_Clave();
  if (!ok) {
    resultado_ = QStringLiteral("Error: ") + mensaje;
    // The name may be absent here: an unknown driver fails before addDatabase.
    if (QSqlDatabase::contains(nombre_)) QSqlDatabase::removeDatabase(nombre_);
    if (error) *error = mensaje;
    return false;
  }
  resultado_ = QStringLiteral("Conectado");
  return true;
}

// Replaces the whole parameter list, so no server settings remain in it. The branch is chosen by
// DriverID=LOCAL; DriverName only feeds the report. Like a server login, it ends with the global
// password wiped.
bool TdmBaseDatos::Abre_Local(const QString& archivo, QString* error) {
  Params = {QStringLiteral("DataBase=") + archivo, QStringLiteral("DriverID=LOCAL")};
  DriverName = QStringLiteral("MSSQL");
  return Abre_Conexion(error);
}

// Keeps an empty "PASSWORD=" line in place, so Parametro still finds the key and returns an empty
// value.
void TdmBaseDatos::Quita_Clave() {
  for (QString& linea : Params)
    if (linea.startsWith(QLatin1String("PASSWORD="), Qt::CaseInsensitive)) {
      Borra(linea);
      linea = QStringLiteral("PASSWORD=");
    }
  Borra(sPasswd_servidor);
}

// Can be called with nothing open. The flags and prepared queries are dropped even then, and the
// queries go before the connection because none may outlive it.
void TdmBaseDatos::Cierra_Conexion() {
  en_transaccion_ = false;
  perdida_ = false;
  controles_.clear();
  if (!QSqlDatabase::contains(nombre_)) return;
  {
    // The false argument stops Qt from opening a closed connection merely to hand it over. The
    // block releases this handle before removeDatabase.
    QSqlDatabase db = QSqlDatabase::database(nombre_, false);
    // SQLite's advice on closing: statistics for the tables this connection's queries would plan
    // better with, bounded so that closing stays quick.
    if (db.isOpen() && db.driver()->dbmsType() == QSqlDriver::SQLite) {
      QSqlQuery q(db);
      // The limit must precede optimize, which obeys it. Errors of both are ignored: missing
      // statistics only affect query plans, and closing goes on.
      q.exec(QStringLiteral("PRAGMA analysis_limit=400"));
      q.exec(QStringLiteral("PRAGMA optimize"));
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(nombre_);
}

bool TdmBaseDatos::Conectado() const {
  return QSqlDatabase::contains(nombre_) && QSqlDatabase::database(nombre_, false).isOpen();
}

// Yields an invalid handle when no connection is registered; it never opens one, so callers check
// isOpen.
QSqlDatabase TdmBaseDatos::Conexion_BaseDatos() const { return QSqlDatabase::database(nombre_, false); }

QSqlDatabase TdmBaseDatos::SQLLITEConnexion() {
  const QString nombre = Nombre_Conexion_Local();
  if (!QSqlDatabase::contains(nombre)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setDatabaseName(QStringLiteral(":memory:"));
  }
  QSqlDatabase db = QSqlDatabase::database(nombre, false);
  // A ":memory:" database starts empty each time it opens, so the registered tables are published
  // again. This happens only on the change from closed to open, and the results of publishing are
  // not reported.
  if (!db.isOpen() && db.open()) {
    if (sqlite3* h = Manejador_SQLite(db))
      for (auto it = tablas_locales_.cbegin(); it != tablas_locales_.cend(); ++it)
        Publica_Tabla_Memoria(h, it.key(), it.value());
  }
  return db;
}

// The table is noted before the database is opened, so a first use publishes it in
// SQLLITEConnexion and again here, where the result is returned. After a failure the entry stays
// and is published at the next opening. Only the pointer is kept: the caller owns the table and
// must withdraw it before destroying it.
bool TdmBaseDatos::Registra_Tabla_Local(const QString& sNombre, const TTablaMemoria* tabla, QString* error) {
  tablas_locales_.insert(sNombre, tabla);
  sqlite3* h = Manejador_SQLite(SQLLITEConnexion());
  if (!h) {
    if (error) *error = QStringLiteral("No se pudo abrir la base local");
    return false;
  }
  return Publica_Tabla_Memoria(h, sNombre, tabla, error);
}

void TdmBaseDatos::Retira_Tabla_Local(const QString& sNombre) {
  tablas_locales_.remove(sNombre);
  // Avoids creating or opening the local database just to remove something from it; dropping the
  // entry is enough to keep it from being published later.
  if (!QSqlDatabase::contains(Nombre_Conexion_Local())) return;
  const QSqlDatabase db = QSqlDatabase::database(Nombre_Conexion_Local(), false);
  if (sqlite3* h = db.isOpen() ? Manejador_SQLite(db) : nullptr) Retira_Tabla_Memoria(h, sNombre);
}

bool TdmBaseDatos::Entrega_Texto_Como_Doble() const {
  // Needs both the switch and the exact pair of types; rules in MapRules count for nothing while
  // OwnMapRules is false.
  return OwnMapRules && MapRules.contains(TReglaTipo{TTipoDato::TextoAncho, TTipoDato::Doble});
}

QString TdmBaseDatos::Informe_Conexion() const {
  QStringList l;
  l << QStringLiteral("================================") << QStringLiteral("Definición de la conexión")
    << QStringLiteral("================================") << QStringLiteral("Nombre: ") + nombre_
    << QStringLiteral("Driver: ") + DriverName;
  // The password line is left out whole, not masked, so the report can be built even before
  // Quita_Clave has run.
  for (const QString& p : Params)
    if (!p.startsWith(QLatin1String("PASSWORD="), Qt::CaseInsensitive)) l << p;
  l << QString() << QStringLiteral("Ambiente de la aplicación")
    << QStringLiteral("  Driver Qt: ") + Conexion_BaseDatos().driverName();
  if (!FDPhysMSSQLDriverLink1.VendorLib.isEmpty())
    l << QStringLiteral("  VendorLib: ") + FDPhysMSSQLDriverLink1.VendorLib;
  if (!FDPhysMSSQLDriverLink1.ODBCDriver.isEmpty())
    l << QStringLiteral("  ODBCDriver: ") + FDPhysMSSQLDriverLink1.ODBCDriver;
  if (!FDPhysMSSQLDriverLink1.ODBCAdvanced.isEmpty())
    l << QStringLiteral("  ODBCAdvanced: ") + FDPhysMSSQLDriverLink1.ODBCAdvanced;
  if (!FDPhysOracleDriverLink1.VendorLib.isEmpty())
    l << QStringLiteral("  VendorLib Oracle: ") + FDPhysOracleDriverLink1.VendorLib;
  l << QString()
    << QStringLiteral("Resultado de la conexión: ") +
           (resultado_.isEmpty() ? QStringLiteral("sin intento") : resultado_);
  return l.join(QLatin1Char('\n'));
}

namespace {
// The engine's statement behind a query of the SQLite driver; null once the driver finalized it.
sqlite3_stmt* Sentencia_Motor(const QSqlQuery& q) {
  const QSqlResult* r = q.result();
  if (!r) return nullptr;
  const QVariant h = r->handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return nullptr;
  return *static_cast<sqlite3_stmt* const*>(h.constData());
}
}  // namespace

// Returns a query owned by controles_, or null on another engine or when preparing fails; the
// caller then runs the plain text. The pointer stays good while the vector grows, because each
// query lives on the heap, but not past Cierra_Conexion.
QSqlQuery* TdmBaseDatos::Control_Preparado(const QSqlDatabase& db, const QString& sentencia) {
  if (!Manejador_SQLite(db)) return nullptr;
  auto c = std::find_if(controles_.begin(), controles_.end(),
                        [&sentencia](const TControl& x) { return x.sentencia == sentencia; });
  if (c != controles_.end()) {
    const QSqlDriver* driver = c->consulta->driver();
    // The driver finalizes its statements when the connection closes.
    if (driver && driver->isOpen() && Sentencia_Motor(*c->consulta)) return c->consulta.get();
    // A cached query whose statement was finalized cannot run again, so it is discarded and
    // prepared anew below.
    controles_.erase(c);
  }
  auto q = std::make_unique<QSqlQuery>(db);
  // Prepared as the driver prepares a text it runs at once: a failure gives the same error.
  if (!q->prepare(sentencia)) return nullptr;
  controles_.push_back({sentencia, std::move(q)});
  return controles_.back().consulta.get();
}

bool TdmBaseDatos::Ejecuta_Control(const QString& sentencia, QString* error, bool* ocupada) {
  const QSqlDatabase db = Conexion_BaseDatos();
  QSqlQuery* preparada = Control_Preparado(db, sentencia);
  // Built only when there is no prepared query. It is declared outside the expression so that the
  // reference q stays valid until the error has been read.
  std::optional<QSqlQuery> propia;
  QSqlQuery& q = preparada ? *preparada : propia.emplace(db);
  if (preparada ? q.exec() : q.exec(sentencia)) return true;
  if (error) *error = q.lastError().text();
  // SQLITE_BUSY and SQLITE_LOCKED: another connection holds the database.
  const QString codigo = q.lastError().nativeErrorCode();
  // Written only on failure, so the caller sets it to false beforehand. The codes are SQLite's,
  // which is why Inicia_Transaccion passes the pointer only in its SQLite branch.
  if (ocupada) *ocupada = codigo == QLatin1String("5") || codigo == QLatin1String("6");
  return false;
}

namespace {
bool Es_SQL_Server(const QSqlDatabase& db, const QString& driver_id) {
  // Either sign is enough: the engine the driver reports, or the configured DriverID when the
  // driver does not recognize the server.
  return (db.driver() && db.driver()->dbmsType() == QSqlDriver::MSSqlServer) || driver_id == QLatin1String("MSSQL");
}
}  // namespace

bool TdmBaseDatos::Inicia_Transaccion(QString* error, bool* ocupada) {
  if (ocupada) *ocupada = false;
  // Transactions do not nest: a second begin is refused and the first stays untouched.
  if (en_transaccion_) {
    if (error) *error = QStringLiteral("Ya hay una transacción abierta");
    return false;
  }
  QSqlDatabase db = Conexion_BaseDatos();
  if (!db.isOpen()) {
    if (error) *error = QStringLiteral("La conexión \"") + nombre_ + QStringLiteral("\" no está abierta");
    return false;
  }
  bool ok = false;
  // SQLite and SQL Server begin by statement, so that the engine's own state (autocommit, the
  // transaction count) tells whether the transaction still exists. On SQLite a write
  // transaction takes the write lock at once: a caller that reads first can still write.
  if (Manejador_SQLite(db)) {
    // Remembered until the end, because commit and rollback must use the same route as the begin:
    // a statement, or the driver's own call.
    por_sentencias_ = true;
    ok = Ejecuta_Control(QStringLiteral("BEGIN IMMEDIATE"), error, ocupada);
  } else if (Es_SQL_Server(db, Parametro(QStringLiteral("DriverID")))) {
    por_sentencias_ = true;
    ok = Ejecuta_Control(QStringLiteral("BEGIN TRANSACTION"), error);
  } else {
    por_sentencias_ = false;
    ok = db.transaction();
    if (!ok && error) *error = db.lastError().text();
  }
  // Set from the result, so a failed begin leaves nothing to commit or undo.
  en_transaccion_ = ok;
  perdida_ = false;
  return ok;
}

// Returns 1 for open, 0 for ended and -1 for unknown. A closed connection counts as 0.
int TdmBaseDatos::Transaccion_Abierta_En_Motor() {
  QSqlDatabase db = Conexion_BaseDatos();
  if (!db.isOpen()) return 0;
  // Autocommit is on exactly when no transaction is open, hence the inversion.
  if (sqlite3* h = Manejador_SQLite(db)) return sqlite3_get_autocommit(h) ? 0 : 1;
  if (por_sentencias_) {
    QSqlQuery q(db);
    // The count can exceed 1 with nested begins; 2 still gives 1. If the query itself fails the
    // answer is unknown, not "ended".
    if (q.exec(QStringLiteral("SELECT @@TRANCOUNT")) && q.next()) return q.value(0).toInt() > 0 ? 1 : 0;
    return -1;
  }
  // Through the driver (Oracle): an error there undoes the statement, never the transaction.
  return -1;
}

void TdmBaseDatos::Revisa_Transaccion() {
  // Only a certain 0 marks the loss; -1 leaves the transaction as open. Once set, the mark stays
  // until the transaction is ended or the connection closed.
  if (en_transaccion_ && !perdida_ && Transaccion_Abierta_En_Motor() == 0) perdida_ = true;
}

bool TdmBaseDatos::Confirma_Transaccion() {
  error_confirmacion_.clear();
  if (!en_transaccion_) return false;
  // SQLite is asked again here, by a local call without SQL. For SQL Server the answer rests on
  // Revisa_Transaccion having run after the failed statement.
  const bool perdida = perdida_ || (Manejador_SQLite(Conexion_BaseDatos()) && Transaccion_Abierta_En_Motor() == 0);
  // Cleared before the commit is tried: whatever its outcome, the caller's transaction is over and
  // a new one may begin.
  en_transaccion_ = false;
  perdida_ = false;
  if (perdida) {
    error_confirmacion_ = QStringLiteral("La base de datos deshizo la transacción antes de confirmarla.");
    return false;
  }
  QSqlDatabase db = Conexion_BaseDatos();
  QString error;
  const bool ok = por_sentencias_ ? Ejecuta_Control(QStringLiteral("COMMIT"), &error) : db.commit();
  if (ok) return true;
  // On the driver route the text is fetched here, ahead of the rollback, which may replace the
  // last error. Ejecuta_Control has already filled it on the other route.
  if (!por_sentencias_) error = db.lastError().text();
  error_confirmacion_ = Causa_Error_Base_Datos(error);
  // A failed commit leaves the engine's transaction open: end it, as the flag now says.
  if (por_sentencias_)
    Ejecuta_Control(QStringLiteral("ROLLBACK"));
  else
    db.rollback();
  return false;
}

bool TdmBaseDatos::Deshace_Transaccion() {
  if (!en_transaccion_) return false;
  const bool perdida = perdida_ || (Manejador_SQLite(Conexion_BaseDatos()) && Transaccion_Abierta_En_Motor() == 0);
  // The flags are cleared even if the rollback fails, so the caller cannot try it a second time.
  en_transaccion_ = false;
  perdida_ = false;
  // Nothing to undo when the database already did: reported as a failure.
  if (perdida) return false;
  return por_sentencias_ ? Ejecuta_Control(QStringLiteral("ROLLBACK")) : Conexion_BaseDatos().rollback();
}

QString Causa_Error_Base_Datos(const QString& sTexto) {
  struct TCausa {
    const char* clave;
    const char* causa;
  };
  // Searched in order, and the first key found decides. Keys must be lower case, as they are
  // compared with the lowered text; "database or disk is full" matches "disk is full".
  static const TCausa causas[] = {
      {"disk is full", "El disco está lleno: la base de datos no puede crecer."},
      {"disk full", "El disco está lleno: la base de datos no puede crecer."},
      {"no space left", "El disco está lleno: la base de datos no puede crecer."},
      {"database is locked", "La base de datos está bloqueada por otro proceso; intente nuevamente."},
      {"table is locked", "Una tabla está bloqueada por otro proceso; intente nuevamente."},
      {"deadlock", "La transacción se bloqueó con la de otro proceso y el servidor la deshizo; intente nuevamente."},
      {"lock request time out", "La base de datos está bloqueada por otro proceso; intente nuevamente."},
      {"readonly", "La base de datos es de solo lectura."},
      {"read-only", "La base de datos es de solo lectura."},
      {"disk i/o error", "Error de lectura o escritura en el disco de la base de datos."},
  };
  const QString texto = sTexto.trimmed();
  const QString minusculas = texto.toLower();
  for (const TCausa& c : causas)
    if (minusculas.contains(QLatin1String(c.clave)))
      return texto.isEmpty() ? QString::fromUtf8(c.causa)
                             : QString::fromUtf8(c.causa) + QStringLiteral("\n(") + texto + QStringLiteral(")");
  // Unknown errors return just trimmed, and an empty text stays empty.
  return texto;
}

namespace {
sqlite3* Manejador_Sin_Transaccion() {
  // Both the program's flag and the engine's autocommit are checked, so a transaction begun by
  // other means also counts.
  if (!dmBaseDatos || dmBaseDatos->En_Transaccion()) return nullptr;
  sqlite3* h = Manejador_SQLite(dmBaseDatos->Conexion_BaseDatos());
  return h && sqlite3_get_autocommit(h) ? h : nullptr;
}
}  // namespace

TConfirmacion_Durable::TConfirmacion_Durable() {
  sqlite3* h = Manejador_Sin_Transaccion();
  if (!h) return;
  int nivel = -1;
  // SQLite calls this for each result row; returning 0 lets it go on. It captures nothing, which
  // lets it convert to the plain function pointer sqlite3_exec takes.
  auto lee = [](void* p, int n, char** valores, char**) {
    if (n > 0 && valores[0]) *static_cast<int*>(p) = QByteArray(valores[0]).toInt();
    return 0;
  };
  if (sqlite3_exec(h, "PRAGMA synchronous", lee, &nivel, nullptr) != SQLITE_OK || nivel < 0) return;
  if (nivel >= 2) return;  // already FULL or EXTRA
  if (sqlite3_exec(h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK) anterior_ = nivel;
}

TConfirmacion_Durable::~TConfirmacion_Durable() {
  if (anterior_ < 0) return;
  // The level goes back only outside a transaction, so the transaction has to end before this
  // object does; otherwise the connection stays at FULL.
  if (sqlite3* h = Manejador_Sin_Transaccion())
    sqlite3_exec(h, QByteArray("PRAGMA synchronous=" + QByteArray::number(anterior_)).constData(), nullptr, nullptr,
                 nullptr);
}
