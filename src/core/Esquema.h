#pragma once
// The database schema and data scripts: one source, written in the form SQL Server
// accepts, turned into the SQLite form when the driver kind is "LOCAL", and into Oracle's in the
// scripts a site runs by hand.
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <vector>

// Every text column gets COLLATE RTRIM, so SQLite compares text as SQL Server does, and every
// ISO date-time literal ('2025-02-10T00:00:00.000') the stored form ('2025-02-10 00:00:00.000').
QString Forma_SQLite(const QString& script);
// The statements of a script (";"-separated; quotes and comments respected).
QStringList Divide_Sentencias(const QString& script);
// Runs a script file on a connection; false with the failing statement's error.
bool Ejecuta_Script(QSqlDatabase db, const QString& archivo, bool forma_sqlite, QString* error);
// Creates a SQLite database file from scripts, in one transaction. An existing file is replaced.
bool Crea_Base_Local(const QString& archivo, const QStringList& scripts, QString* error);
// The schema upgrade. A database records its schema version in the one row of
// KX_SYS_VERSION_ESQUEMA (a database made before the table existed reads as version 0); each
// version lists the steps that bring a database of the version before to it.
// Completa_Datos fills columns of existing rows with one UPDATE that can run again (it touches
// only rows still to be filled). A unique index first removes the rows that repeat its key (within
// its WHERE), keeping one of each key (on SQLite the first written).
enum class TTipo_Paso_Esquema {
  Agrega_Columna,
  Crea_Tabla,
  Crea_Indice,
  Quita_Indice,
  Completa_Datos,
  Crea_Indice_Unico
};
struct TPaso_Esquema {
  TTipo_Paso_Esquema tipo;
  const char* tabla;
  // The column or index; empty for a table and for a data fill.
  const char* nombre;
  // The column's type ("DATETIME NULL"), the table's column list in parentheses, the index's
  // columns in parentheses with its WHERE, the fill's UPDATE; in the form SQL Server accepts, as
  // in schema.sql, and in the subset SQLite shares for a fill.
  const char* definicion;
  // A fill's UPDATE in the form that holds on Oracle, where SQL Server's does not (it compares
  // with ''); null where SQL Server's holds there.
  const char* definicion_oracle = nullptr;
};
struct TVersion_Esquema {
  int version;
  const char* descripcion;
  std::vector<TPaso_Esquema> pasos;
};
const std::vector<TVersion_Esquema>& Versiones_Esquema();
// The version schema.sql creates and this program works with.
int Version_Esquema_Actual();
// A step as SQLite runs it (the column step runs only where the column is missing); the
// statements of a unique index are separated by ";".
QString Sentencia_Paso_SQLite(const TPaso_Esquema& paso);
// A step as one guarded T-SQL statement: it does nothing where the database already has it.
QString Sentencia_Paso_MSSQL(const TPaso_Esquema& paso);
// The text of db/upgrade_mssql.sql: every version's steps, in one transaction, from any recorded
// version, or from the unrecorded schema of version 1 or the one before it, to the current one.
QString Script_Actualizacion_MSSQL();
// Oracle: the name an index takes there (within 30 characters, what Oracle takes before 12.2),
// a definition in its types (VARCHAR2 in characters, BINARY_DOUBLE, NUMBER(10), TIMESTAMP(3)),
// an index's statement (a unique index with a WHERE keys, by CASE, only the rows its WHERE holds
// for; another index with a WHERE is plain) and a step as a guarded PL/SQL part of its version's
// block (variable n free for its use): it does nothing where the session's schema has it.
QString Nombre_Oracle(const QString& nombre);
QString Tipos_Oracle(const QString& definicion);
QString Sentencia_Indice_Oracle(const QString& nombre, const QString& tabla, const QString& definicion, bool unico);
QString Sentencia_Paso_Oracle(const TPaso_Esquema& paso);
// The text of db/schema_oracle.sql (schema.sql in Oracle's form) and of db/upgrade_oracle.sql (every
// version's steps, each version recorded once its steps are done), for SQL*Plus.
QString Script_Esquema_Oracle();
QString Script_Actualizacion_Oracle();
// The text of db/schema.sql as the program was built with it.
QString Texto_Esquema_Actual();
// The schema version a database records (0 when it has no version table); false with the
// engine's error when it cannot be read.
bool Lee_Version_Esquema(QSqlDatabase db, int* version, QString* error);
// Brings a SQLite database to the current schema version on open: the steps of the versions it
// lacks run in one transaction that also records the new version. A database without a version
// runs every step whose column, table or index it lacks, and must then hold every table and
// column of schema.sql. A newer database, a step that fails or a shape that no step brings up is
// refused with one message naming the version and the cause, and the file is left as it was.
// An upgrade that another copy is running is waited for with the transaction helper's tries.
bool Actualiza_Esquema_Local(QSqlDatabase db, QString* error);
// What a copy opening a file that another copy holds through every try is told (the file is
// held that long only while another copy upgrades it).
QString Texto_Actualizacion_En_Otra_Estacion();
// Whether a SQLite statement failed because another connection held the file through the busy
// timeout (SQLITE_BUSY, SQLITE_LOCKED).
bool Es_Base_Retenida(const QSqlError& error);
// A server database must record the current version: false with the message when it does not
// (a server is upgraded by hand, with db/upgrade_mssql.sql or db/upgrade_oracle.sql).
bool Verifica_Version_Servidor(QSqlDatabase db, bool bOracle, QString* error);
// The folder holding schema.sql, commands.sql and demo/.
QString Directorio_Scripts_BD();
