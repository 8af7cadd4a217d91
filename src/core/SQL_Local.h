#pragma once
// Memory tables reachable by SQL on the in-process SQLite database: each table is a virtual
// table of that database, under the name it is given, read in place (no copy) by every
// statement. Reading only: rows are written through the table itself.
#include <QString>

struct sqlite3;
class TTablaMemoria;

// Makes the table reachable under the name on the database; false with SQLite's error. The
// columns are those the table has when a statement first names it.
bool Publica_Tabla_Memoria(sqlite3* db, const QString& sNombre, const TTablaMemoria* tabla, QString* error = nullptr);
// Withdraws the name; statements that name it fail from then on.
void Retira_Tabla_Memoria(sqlite3* db, const QString& sNombre);
