#include "Falla_Carga.h"

#include "DM_Base_Datos.h"
#include "Error_Base_Datos.h"
#include "Reintentos.h"

namespace {

// SQLite's primary result codes that no line causes.
bool Codigo_SQLite_Ajeno(const QString& sCodigo) {
  bool ok = false;
  const int codigo = sCodigo.trimmed().toInt(&ok);
  if (!ok) return false;
  switch (codigo & 0xff) {
    case 5:   // SQLITE_BUSY: another copy holds the database
    case 6:   // SQLITE_LOCKED
    case 8:   // SQLITE_READONLY
    case 10:  // SQLITE_IOERR
    case 11:  // SQLITE_CORRUPT
    case 13:  // SQLITE_FULL
    case 14:  // SQLITE_CANTOPEN
    case 26:  // SQLITE_NOTADB
      return true;
    default: return false;
  }
}

// ODBC states of a connection that failed or was lost, and of a table or column the database
// lacks.
bool Estado_ODBC_Ajeno(const QString& sCodigo) {
  const QString s = sCodigo.trimmed().toUpper();
  return s.size() == 5 && (s.startsWith(QLatin1String("08")) || s == QLatin1String("HYT01") ||
                           s == QLatin1String("42S02") || s == QLatin1String("42S22"));
}

// The engines' own words for the same failures, where no code came with them.
bool Texto_Ajeno(const QString& sTexto) {
  static const char* const claves[] = {
      "disk is full", "disk full", "no space left", "disk i/o error",
      "could not allocate space",      // SQL Server: data file full
      "transaction log for database",  // SQL Server: log full
      "communication link failure",
      "no está abierta",  // the wrapper: the connection is not open
      "database is locked", "database table is locked",
      "lock request time out",  // SQL Server: another process holds the rows
      "readonly database",
      "database is read-only",  // SQL Server
      // A schema older than the program: a table or column it writes is missing.
      "no such table", "no such column", "has no column named",
      "invalid object name",  // SQL Server
      "invalid column name", "ora-03113", "ora-03114", "ora-01653", "ora-01654",
      "ora-00942",  // table or view does not exist
      "ora-00904",  // invalid identifier
      "ora-16000",  // read-only database
  };
  const QString t = sTexto.toLower();
  for (const char* c : claves)
    if (t.contains(QString::fromUtf8(c))) return true;
  return false;
}

}  // namespace

bool Es_Falla_Ajena_A_La_Linea(const EErrorBaseDatos& e) {
  if (Es_Base_Ocupada(e)) return true;
  for (const TErrorServidor& s : e.Errors())
    if (Codigo_SQLite_Ajeno(s.Codigo) || Estado_ODBC_Ajeno(s.Codigo) || Texto_Ajeno(s.Message)) return true;
  return false;
}

QString Texto_Carga_Interrumpida(const EErrorBaseDatos& e, int iLinea, int iGrabadas) {
  QString s = QStringLiteral("Carga interrumpida en la línea ") + QString::number(iLinea) + QStringLiteral(".\n") +
              Causa_Error_Base_Datos(e.Mensaje());
  if (iGrabadas >= 0) s += QStringLiteral("\nLíneas grabadas: ") + QString::number(iGrabadas);
  return s;
}
