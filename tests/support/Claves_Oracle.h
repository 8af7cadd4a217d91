#pragma once
// Oracle keeps and binds '' as NULL: a statement that compares a text with '' holds for no row
// there, nor does one that compares it with a parameter that a run binds empty, and a list
// ("IN ('', 'A')") never takes it ("NOT IN" then holds for no row). The dialect's Blanco_O_Nulo and
// Igual_Clave are the forms that hold on every engine. The suite runs on SQLite, in the local
// dialect: each statement a connection to a database file starts is checked in the form the
// Oracle dialect gives it, with the values bound to it for that run.
#include <QString>
#include <QStringList>
#include <optional>

// A statement built in the local dialect, with its blank-or-null and key forms in Oracle's.
QString Forma_Oracle(const QString& sql_local);
// The comparisons with '' of a statement's Oracle form ("COLUMNA <> ''", "X IN ('', 'A')",
// "CASE X WHEN ''"); assignments (SET) and values are not comparisons.
QStringList Comparaciones_Vacias_Oracle(const QString& sql_local);
// The comparisons that take a parameter bound empty, by the statement as the engine got it and as
// it expanded it with the values of one run (sqlite3_expanded_sql); nullopt when the two texts do
// not align.
std::optional<QStringList> Comparaciones_Ligadas_Vacias(const QString& sql_motor, const QString& expandida);
// The plain comparison that takes the parameter at a position (1 on) of an engine statement
// (its parameters "?", ":0" as the wrapper converts them, or named), as "COLUMNA = ?", with the
// other operand; empty when the parameter is no operand of one.
QString Comparacion_Parametro(const QString& sql_motor, int posicion, QString* operando = nullptr);
// From now on, fails the running test for each comparison with '' that a statement holds, and
// for each comparison that takes a parameter bound empty (once per test and statement), on every
// SQLite connection opened after this call.
void Revisa_Claves_Oracle();
