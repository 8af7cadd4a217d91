#pragma once
// Statements that compare the annulment register's text folio (KX_CTR_ANULACION.Folio) with an
// operation's numeric folio column as they are: SQLite compares them silently, SQL Server turns
// the text into a number and fails on the first folio that is not one. The comparison goes
// through the dialect's Folio_Texto.
#include <QString>
#include <QStringList>

// The mixed comparisons of a statement, as "text column ~ numeric column" (aliases resolved).
QStringList Comparaciones_Folio_Mezcladas(const QString& sql);
// Fails the running test for each mixed comparison of a statement (the observer of TQuery).
void Revisa_Comparaciones_Folio(const QString& sql);
