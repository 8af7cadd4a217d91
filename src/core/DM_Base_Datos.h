#pragma once
// The connection module: the one connection to the database server ("ZEVSERVER"), to which
// every query is bound, and the in-process SQLite connection for local SQL.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QSqlQuery;

class TTablaMemoria;

// Settings of the SQL Server driver link.
struct TEnlaceMSSQL {
  QString VendorLib;     // client library
  QString ODBCDriver;    // ODBC driver name
  QString ODBCAdvanced;  // extra ODBC options
};

// Settings of the Oracle driver link.
struct TEnlaceOracle {
  QString VendorLib;
};

// Data types of the data-access layer that the mapping rules name.
enum class TTipoDato { FechaHoraSello, FechaHora, BCD, BCDFormato, TextoAncho, Doble };

struct TReglaTipo {
  TTipoDato Origen;
  TTipoDato Destino;
  friend bool operator==(const TReglaTipo&, const TReglaTipo&) = default;
};

class TdmBaseDatos {
 public:
  TdmBaseDatos();
  ~TdmBaseDatos();
  TdmBaseDatos(const TdmBaseDatos&) = delete;
  TdmBaseDatos& operator=(const TdmBaseDatos&) = delete;

  // Connection settings of Conexion_BaseDatos, as name=value lines.
  QString DriverName = QStringLiteral("MSSQL");
  QStringList Params{QStringLiteral("DriverID=MSSQL")};
  TEnlaceMSSQL FDPhysMSSQLDriverLink1;
  TEnlaceOracle FDPhysOracleDriverLink1;
  bool OwnMapRules = false;
  QList<TReglaTipo> MapRules;

  // The value of a parameter line; empty when it is missing.
  QString Parametro(const QString& nombre) const;

  // Builds the parameter lines and driver links from the run settings.
  void Arma_Parametros_Conexion();
  // Opens the connection with the parameters built. The password is dropped afterwards.
  bool Abre_Conexion(QString* error = nullptr);
  // Whether the last Abre_Conexion connected and then refused the database itself: its schema
  // version, an upgrade that failed or that another copy still runs (the error says which).
  bool Rechazo_Esquema() const { return rechazo_esquema_; }
  void Cierra_Conexion();
  bool Conectado() const;

  const QString& Nombre_Conexion() const { return nombre_; }
  QSqlDatabase Conexion_BaseDatos() const;
  // The in-process SQLite database for local SQL; opened on first use.
  QSqlDatabase SQLLITEConnexion();
  static QString Nombre_Conexion_Local() { return QStringLiteral("SQLLITE"); }
  // Makes a memory table reachable by local SQL under the name given, for reading, until it is
  // withdrawn (the table must outlive that). False with SQLite's error.
  bool Registra_Tabla_Local(const QString& sNombre, const TTablaMemoria* tabla, QString* error = nullptr);
  void Retira_Tabla_Local(const QString& sNombre);

  // The ODBC connection string of the server kinds, password masked when asked. Values that
  // hold ";", "{" or "}" go between braces, so no value can add or change a keyword.
  QString Cadena_Conexion_ODBC(bool oculta_clave) const;
  // Whether the mapping rules ask for wide-string columns as doubles. The query wrapper does not
  // apply it: a text column stays text on every driver.
  bool Entrega_Texto_Como_Doble() const;
  // The connection report of the driver view; it never holds the password.
  QString Informe_Conexion() const;

  // Whether a transaction of TTransaccion is open on the main connection (see Transaccion.h).
  bool En_Transaccion() const { return en_transaccion_; }
  // Whether the database ended that transaction on its own (after a statement error): until
  // its helper ends it, no statement runs on the main connection.
  bool Transaccion_Perdida() const { return perdida_; }

  // Why the last commit failed, for the box's detail: the cause in Spanish where the program
  // knows it, then the database's own text. Empty after a commit that succeeded.
  QString Error_Confirmacion() const { return error_confirmacion_; }

  // Opens an already built SQLite file as the main connection (tests, tools).
  bool Abre_Local(const QString& archivo, QString* error = nullptr);

 private:
  // Begin, commit and rollback belong to TTransaccion alone.
  friend class TTransaccion;
  friend class TQuery;
  // Starts a write transaction ("BEGIN IMMEDIATE" on SQLite); false with the driver's error, and
  // ocupada when another connection held the database past the busy timeout.
  bool Inicia_Transaccion(QString* error = nullptr, bool* ocupada = nullptr);
  // Commits; false when it fails or the database had already rolled the transaction back.
  bool Confirma_Transaccion();
  // Rolls back; false when it fails or the database had already rolled the transaction back.
  bool Deshace_Transaccion();
  // After a statement error inside a transaction: asks the driver whether it still exists.
  void Revisa_Transaccion();
  // Whether the engine still holds the transaction; -1 when the driver cannot tell.
  int Transaccion_Abierta_En_Motor();
  bool Ejecuta_Control(const QString& sentencia, QString* error = nullptr, bool* ocupada = nullptr);
  // On SQLite, the query of a control statement, prepared once while the connection stays open.
  QSqlQuery* Control_Preparado(const QSqlDatabase& db, const QString& sentencia);
  void Quita_Clave();

  // The memory tables of local SQL by name, published again whenever the local database opens.
  QHash<QString, const TTablaMemoria*> tablas_locales_;
  QString nombre_ = QStringLiteral("ZEVSERVER");
  QString resultado_;
  bool en_transaccion_ = false;
  bool perdida_ = false;
  bool rechazo_esquema_ = false;
  // How the open transaction was begun: by statements (SQLite, SQL Server) or by the driver.
  bool por_sentencias_ = false;
  QString error_confirmacion_;
  // The control statements run on SQLite (begin, commit, rollback), kept prepared: a batch that
  // commits each row would otherwise parse them again every time.
  struct TControl {
    QString sentencia;
    std::unique_ptr<QSqlQuery> consulta;
  };
  std::vector<TControl> controles_;
};

extern TdmBaseDatos* dmBaseDatos;

// A database's error text with its cause in Spanish in front where the program knows it (a full
// disk, a database or table locked by another process, a transaction rolled back by the server):
// "cause\n(text)"; otherwise the text alone.
QString Causa_Error_Base_Datos(const QString& sTexto);

// While it lives, a commit on the main connection returns only once it is on disk (SQLite in
// WAL: synchronous=FULL, so a power cut cannot undo it); the connection's own setting comes back
// when it ends. Made outside a transaction (SQLite refuses the change inside one); inside one,
// and on other drivers, it changes nothing.
class TConfirmacion_Durable {
 public:
  TConfirmacion_Durable();
  ~TConfirmacion_Durable();
  TConfirmacion_Durable(const TConfirmacion_Durable&) = delete;
  TConfirmacion_Durable& operator=(const TConfirmacion_Durable&) = delete;

 private:
  int anterior_ = -1;  // the setting to put back; -1 when nothing was changed
};
