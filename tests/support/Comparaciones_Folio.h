#pragma once
// Statements that compare a text folio column (the annulment register's KX_CTR_ANULACION.Folio,
// the cash flow's and the payments work table's folios) with an operation's numeric folio column
// as they are: SQLite compares them silently, SQL Server turns the text into a number and fails
// on the first folio that is not one ("D10"). The comparison goes through the dialect's
// Folio_Texto (the number as text) or Folio_Numero (the text as number, where the numeric
// column's index must find the row).
#include <QString>
#include <QStringList>

// The mixed comparisons of a statement, as "text column ~ numeric column" (aliases resolved).
QStringList Comparaciones_Folio_Mezcladas(const QString& sql);
// Fails the running test for each mixed comparison of a statement (the observer of TQuery).
void Revisa_Comparaciones_Folio(const QString& sql);
