/*
 * Makes the test database fail on demand and then lifts the failure. The constructor prepares only
 * the full-disk case, Provoca brings the chosen failure about, and Deshace, which the destructor
 * also calls, reverses it. The settings that Provoca changes for the busy case are kept in members
 * until then. Setup statements run through Ejecuta, which fails the test if one of them does.
 */
#include "Fallas_Base_Prueba.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "DM_Base_Datos.h"
#include "Reintentos.h"

namespace {

const QString kRelleno = QStringLiteral("Relleno_Falla");

QSqlDatabase Principal() { return dmBaseDatos->Conexion_BaseDatos(); }

bool Ejecuta(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  const bool ok = q.exec(sql);
  EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
  return ok;
}

// Gives the first column of the first row, or -1 when the statement fails or has no row.
int Entero(const QString& sql) {
  QSqlQuery q(Principal());
  return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

}  // namespace

TFalla_Base_Prueba::TFalla_Base_Prueba(TFalla_Base falla, QString sArchivo_BD, QString sTabla, QString sColumna)
    : falla_(falla), archivo_(std::move(sArchivo_BD)), tabla_(std::move(sTabla)), columna_(std::move(sColumna)) {
  if (falla_ != TFalla_Base::Llena) return;
  // Rows that no two fit in one page.
  Ejecuta(Principal(), "CREATE TABLE " + kRelleno + " (x BLOB)");
  // An update in place may need no new page, so the triggers add a filler row to every insert or
  // update; when that row finds no page, the load's own statement fails with it.
  for (const char* que : {"INSERT", "UPDATE"})
    Ejecuta(Principal(),
            QString("CREATE TRIGGER %1_%2 AFTER %2 ON %3 BEGIN INSERT INTO %1 VALUES (randomblob(3500)); END")
                .arg(kRelleno, QLatin1String(que), tabla_));
}

void TFalla_Base_Prueba::Provoca() {
  if (provocada_) return;
  provocada_ = true;
  switch (falla_) {
    case TFalla_Base::Llena: {
      // No page left to grow into, and none free.
      Ejecuta(Principal(), "PRAGMA max_page_count = " + QString::number(Entero("PRAGMA page_count")));
      // Run directly and not through Ejecuta, because the failing insert is the expected end of
      // the loop and must not fail the test.
      QSqlQuery q(Principal());
      for (int i = 0; i < 100000 && q.exec("INSERT INTO " + kRelleno + " VALUES (randomblob(3500))"); ++i) {
      }
      break;
    }
    case TFalla_Base::Ocupada: {
      // The retry settings are globals shared with the program, so they are saved before being cut
      // to one attempt with no wait.
      intentos_ = iIntentos_Folio;
      espera_ = iEspera_Reintento_Folio;
      ocupada_ms_ = Entero("PRAGMA busy_timeout");
      iIntentos_Folio = 1;
      iEspera_Reintento_Folio = 0;
      Ejecuta(Principal(), "PRAGMA busy_timeout = 0");
      conexion_ = QUuid::createUuid().toString();
      QSqlDatabase otra = QSqlDatabase::addDatabase("QSQLITE", conexion_);
      otra.setDatabaseName(archivo_);
      otra.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
      EXPECT_TRUE(otra.open());
      // IMMEDIATE takes the write lock at once, not at the first write. The main connection must
      // hold no write transaction here, or this statement fails.
      Ejecuta(otra, "BEGIN IMMEDIATE");
      break;
    }
    case TFalla_Base::Solo_Lectura: Ejecuta(Principal(), "PRAGMA query_only = 1"); break;
    case TFalla_Base::Sin_Columna:
      // With a column MONTO, the table now has MONTO_AUSENTE, and a statement that names MONTO
      // fails.
      Ejecuta(Principal(), QString("ALTER TABLE %1 RENAME COLUMN %2 TO %2_AUSENTE").arg(tabla_, columna_));
      break;
  }
}

void TFalla_Base_Prueba::Deshace() {
  // Makes a second call harmless, such as the destructor's after an explicit one.
  if (!provocada_) return;
  provocada_ = false;
  switch (falla_) {
    case TFalla_Base::Llena:
      Ejecuta(Principal(), "PRAGMA max_page_count = 1073741823");
      Ejecuta(Principal(), "DELETE FROM " + kRelleno);
      break;
    case TFalla_Base::Ocupada: {
      QSqlDatabase otra = QSqlDatabase::database(conexion_, false);
      Ejecuta(otra, "ROLLBACK");
      otra.close();
    }
      // The block above ends first so that its handle is gone: Qt requires that no QSqlDatabase or
      // query still uses a connection being removed.
      QSqlDatabase::removeDatabase(conexion_);
      iIntentos_Folio = intentos_;
      iEspera_Reintento_Folio = espera_;
      Ejecuta(Principal(), "PRAGMA busy_timeout = " + QString::number(ocupada_ms_));
      break;
    case TFalla_Base::Solo_Lectura: Ejecuta(Principal(), "PRAGMA query_only = 0"); break;
    case TFalla_Base::Sin_Columna:
      Ejecuta(Principal(), QString("ALTER TABLE %1 RENAME COLUMN %2_AUSENTE TO %2").arg(tabla_, columna_));
      break;
  }
}

QString TFalla_Base_Prueba::Causa() const {
  switch (falla_) {
    case TFalla_Base::Llena: return QStringLiteral("El disco está lleno");
    case TFalla_Base::Ocupada: return QStringLiteral("La base de datos está ocupada por otro proceso");
    case TFalla_Base::Solo_Lectura: return QStringLiteral("La base de datos es de solo lectura");
    case TFalla_Base::Sin_Columna: return columna_;
  }
  return {};
}
