#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "Esquema.h"

TEST(Esquema, ColumnasDeTextoCompararanSinBlancosFinales) {
  EXPECT_EQ(Forma_SQLite("A VARCHAR(15) NOT NULL, B char (1), C NVARCHAR(MAX), D FLOAT, E VARCHAR(3) COLLATE RTRIM"),
            "A VARCHAR(15) COLLATE RTRIM NOT NULL, B char(1) COLLATE RTRIM, C NVARCHAR(MAX) COLLATE RTRIM, D FLOAT, "
            "E VARCHAR(3) COLLATE RTRIM");
}

TEST(Esquema, DivideSentenciasRespetandoLiterales) {
  EXPECT_EQ(Divide_Sentencias("INSERT INTO T VALUES ('a;b', 'it''s');\n-- nota; con punto y coma\nSELECT 1;  ;"),
            (QStringList{"INSERT INTO T VALUES ('a;b', 'it''s')", "SELECT 1"}));
}

// A new local database is born in WAL mode, so copies that open it together never have to
// switch the journal mode at the same time.
TEST(Esquema, BaseLocalNaceEnWal) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath("nueva.db");
  const QString script = dir.filePath("tabla.sql");
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE T (A INTEGER);\n");
  }
  QString error;
  ASSERT_TRUE(Crea_Base_Local(archivo, {script}, &error)) << error.toStdString();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ESQUEMA_WAL");
    db.setDatabaseName(archivo);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("PRAGMA journal_mode") && q.next());
    EXPECT_EQ(q.value(0).toString(), "wal");
  }
  QSqlDatabase::removeDatabase("ESQUEMA_WAL");
}

// Widths of the identity table as the schema declares them.
TEST(Esquema, AnchosDeLaTablaDeIdentidades) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath("esquema.db");
  QString error;
  ASSERT_TRUE(Crea_Base_Local(archivo, {QDir(Directorio_Scripts_BD()).filePath("schema.sql")}, &error))
      << error.toStdString();
  QHash<QString, QString> tipos;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ESQUEMA_ANCHOS");
    db.setDatabaseName(archivo);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("PRAGMA table_info(KX_SYS_IDENTIDAD)"));
    while (q.next()) tipos.insert(q.value(1).toString(), q.value(2).toString().toUpper());
  }
  QSqlDatabase::removeDatabase("ESQUEMA_ANCHOS");
  const std::pair<const char*, const char*> anchos[] = {
      {"Codigo_Identidad", "VARCHAR(10)"}, {"Juridico_Natural", "VARCHAR(1)"},  {"Credencial", "VARCHAR(10)"},
      {"Razon_Social_Pat", "VARCHAR(60)"}, {"Nombre_Fanta_Mat", "VARCHAR(60)"}, {"Nombres", "VARCHAR(45)"},
  };
  for (const auto& [columna, tipo] : anchos) EXPECT_EQ(tipos.value(columna), tipo) << columna;
}
