#pragma once
// Oracle keeps and binds '' as NULL: a statement that compares a text with '' holds for no row
// there, and neither does a plain comparison with a parameter that a run binds empty (the
// dialect's Blanco_O_Nulo and Igual_Clave are the forms that hold on every engine). The suite
// runs on SQLite, in the local dialect: each statement is checked in the form the Oracle dialect
// gives it, and each empty text bound where a plain comparison takes it.
#include <QString>
#include <QStringList>

// A statement built in the local dialect, with its blank-or-null and key forms in Oracle's.
QString Forma_Oracle(const QString& sql_local);
// The comparisons with '' of a statement's Oracle form ("COLUMNA <> ''"); assignments (SET) and
// values are not comparisons.
QStringList Comparaciones_Vacias_Oracle(const QString& sql_local);
// The plain comparison that takes the parameter at a position (1 on) of an engine statement
// (its parameters "?", ":0" as the wrapper converts them, or named), as "COLUMNA = ?", with the
// other operand; empty when the parameter is no operand of one.
QString Comparacion_Parametro(const QString& sql_motor, int posicion, QString* operando = nullptr);
// From now on, fails the running test for each comparison with '' that a statement holds, and
// for each empty text bound to a plain comparison with a text key column (a nullable column of
// an index or primary key of the schema, of a table the statement names).
void Revisa_Claves_Oracle();
