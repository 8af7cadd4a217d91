#pragma once
// Whether a database failure belongs to the line a load was writing or to the database itself.
// A load lists the failures of a line and goes on; one that is not the line's own (the disk is
// full, the database busy or read-only, a column missing, the connection lost) would fail every
// line after it, so the load stops at the first one with a single box.
#include <QString>

class EErrorBaseDatos;

// Disk or log full, I/O error, a damaged or unreadable database file, a lost connection, the
// database held by another copy (also after the transaction helper's tries), a read-only
// database, a table or column the database lacks.
bool Es_Falla_Ajena_A_La_Linea(const EErrorBaseDatos& e);

// The text of the box that ends the load: the line at which it stopped, the cause and, when
// iGrabadas is not negative, how many lines were written before it.
QString Texto_Carga_Interrumpida(const EErrorBaseDatos& e, int iLinea, int iGrabadas);
