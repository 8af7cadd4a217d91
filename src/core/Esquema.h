#pragma once
// The database schema and data scripts: one source, written in the form SQL Server
// accepts, turned into the SQLite form when the driver kind is "LOCAL".
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Every text column gets COLLATE RTRIM, so SQLite compares text as SQL Server does.
QString Forma_SQLite(const QString& script);
// The statements of a script (";"-separated; quotes and comments respected).
QStringList Divide_Sentencias(const QString& script);
// Runs a script file on a connection; false with the failing statement's error.
bool Ejecuta_Script(QSqlDatabase db, const QString& archivo, bool forma_sqlite, QString* error);
// Creates a SQLite database file from scripts, in one transaction. An existing file is replaced.
bool Crea_Base_Local(const QString& archivo, const QStringList& scripts, QString* error);
// Brings a SQLite database made from an earlier schema to the indexes of schema.sql: the indexes
// the schema dropped are dropped, those it added are built, in one transaction. Quiet when the
// file cannot be changed now (the indexes only make statements faster): the next opening retries.
void Actualiza_Indices_Locales(QSqlDatabase db);
// The folder holding schema.sql, commands.sql and demo/.
QString Directorio_Scripts_BD();
