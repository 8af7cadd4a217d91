// Which database failures stop a load: those that are not the line's own.
#include <gtest/gtest.h>

#include "Error_Base_Datos.h"
#include "Falla_Carga.h"

namespace {

// Neither the code nor the text decides alone. Code 1 stops the load for a missing table but not
// for a syntax error, and a full disk is known by its text when the code is empty. SQLite's
// extended codes keep the primary code in the low byte: 778 = 3 * 256 + 10 is an I/O error, while
// 2067 = 8 * 256 + 19 is a constraint, like the plain 19 of a trigger.
TEST(Falla_Carga, SoloLasFallasDeLaBaseDetienenLaCarga) {
  const struct {
    const char* texto;
    // A SQLite result code, a five-character SQLSTATE, the word OCUPADA, or empty when the error
    // came without one.
    const char* codigo;
    // True when the load must stop, false when the error belongs to the line being loaded.
    bool ajena;
  } casos[] = {
      {"database or disk is full", "13", true},
      {"disk I/O error", "10", true},
      {"disk I/O error", "778", true},  // SQLITE_IOERR_WRITE, an extended code
      {"database disk image is malformed", "11", true},
      {"unable to open database file", "14", true},
      {"file is not a database", "26", true},
      {"[FreeTDS][SQL Server]Communication link failure", "08S01", true},
      {"[unixODBC]Connection not open", "08003", true},
      {"La conexión \"ZEVSERVER\" no está abierta", "", true},
      {"The transaction log for database 'ZEV' is full due to 'LOG_BACKUP'.", "42000", true},
      {"database or disk is full", "", true},  // the text alone, as a commit reports it
      // Another copy holds the database, also once the transaction helper gave up waiting.
      {"database is locked", "5", true},
      {"database table is locked", "6", true},
      {"database is locked", "517", true},  // SQLITE_BUSY_SNAPSHOT
      {"La base de datos está ocupada por otro proceso: no se pudo iniciar la transacción después de 1 intentos",
       "OCUPADA", true},
      {"No se pudo confirmar la transacción: La base de datos está bloqueada por otro proceso; intente "
       "nuevamente.\n(database is locked)",
       "", true},
      {"Lock request time out period exceeded.", "HY000", true},
      // A read-only database.
      {"attempt to write a readonly database", "8", true},
      {"No se pudo iniciar la transacción: attempt to write a readonly database", "", true},
      {"Failed to update database \"ZEV\" because the database is read-only.", "42000", true},
      // A schema that lacks what the program writes.
      {"table KX_TES_EGRING_REMESAS_DET has no column named PAGA_DIVIDENDO", "1", true},
      {"no such column: d.PAGA_DIVIDENDO", "1", true},
      {"no such table: KX_TES_EGRING_PAGOS", "1", true},
      {"[FreeTDS][SQL Server]Invalid column name 'LIQUIDADO'.", "42S22", true},
      {"[FreeTDS][SQL Server]Invalid object name 'KX_X'.", "42S02", true},
      {"concepto rechazado", "19", false},  // a trigger's refusal: the line's own
      {"UNIQUE constraint failed: KX_TES_EGRING.FOLIO_INTERNO", "2067", false},
      {"NOT NULL constraint failed: KX_TES_EGRING.EMPRESA", "1299", false},
      {"Violation of PRIMARY KEY constraint 'PK_X'.", "23000", false},
      {"near \"FROM\": syntax error", "1", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    // The texts hold accented letters, so they are decoded as UTF-8; the codes are plain ASCII.
    const EErrorBaseDatos e(QList<TErrorServidor>{{QString::fromUtf8(c.texto), QString::fromLatin1(c.codigo)}});
    EXPECT_EQ(Es_Falla_Ajena_A_La_Linea(e), c.ajena);
  }
  // Any error of the list counts.
  EXPECT_TRUE(Es_Falla_Ajena_A_La_Linea(
      EErrorBaseDatos(QList<TErrorServidor>{{"General error", "HY000"}, {"Communication link failure", "08S01"}})));
}

// The message puts the line number first, then the cause in Spanish with the engine's own words in
// parentheses, and the count of lines written last.
TEST(Falla_Carga, LaCajaNombraLaLineaLaCausaYLasGrabadas) {
  const EErrorBaseDatos e(QList<TErrorServidor>{{"database or disk is full", "13"}});
  const QString s = Texto_Carga_Interrumpida(e, 7, 6);
  EXPECT_TRUE(s.startsWith("Carga interrumpida en la línea 7.\nEl disco está lleno")) << s.toStdString();
  EXPECT_TRUE(s.contains("(database or disk is full)")) << s.toStdString();
  EXPECT_TRUE(s.endsWith("\nLíneas grabadas: 6")) << s.toStdString();
  // A count of -1 leaves the closing line about written lines out altogether.
  EXPECT_FALSE(Texto_Carga_Interrumpida(e, 7, -1).contains("grabadas"));
}

}  // namespace
