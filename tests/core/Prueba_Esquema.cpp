/*
 * Checks the schema helpers in two ways: as text in and text out, for the SQL rewriting and the
 * statement splitter, and through real SQLite files that Crea_Base_Local builds in a temporary
 * folder. A test with a database builds the file first and only then opens it, through a named Qt
 * connection of its own. The connection and its queries live in an inner block, because
 * QSqlDatabase::removeDatabase must run after the last of them is destroyed. The scripts come from
 * Directorio_Scripts_BD(), so a change to schema.sql or to the demo data is tested as it stands
 * there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "Esquema.h"

// The collation goes right after the type and before NOT NULL. "char (1)" keeps its case but loses
// the blank, FLOAT gets nothing, and a column that already has COLLATE RTRIM does not get a second
// one.
TEST(Esquema, ColumnasDeTextoCompararanSinBlancosFinales) {
  EXPECT_EQ(Forma_SQLite("A VARCHAR(15) NOT NULL, B char (1), C NVARCHAR(MAX), D FLOAT, E VARCHAR(3) COLLATE RTRIM"),
            "A VARCHAR(15) COLLATE RTRIM NOT NULL, B char(1) COLLATE RTRIM, C NVARCHAR(MAX) COLLATE RTRIM, D FLOAT, "
            "E VARCHAR(3) COLLATE RTRIM");
}

// SQL Server reads an ISO date-time alike under any date format; SQLite keeps its stored form.
TEST(Esquema, LasFechasISOTomanLaFormaGuardada) {
  // Only a literal that is an ISO date-time from its first character changes, its T becoming a
  // blank. 'T2025-02-10T00:00:00.000' starts with a letter, so it stays whole, as do the stored
  // form and the slashed date.
  EXPECT_EQ(Forma_SQLite("VALUES ('2025-02-10T00:00:00.000', '2024-09-02T18:30:05.250', 'T2025-02-10T00:00:00.000', "
                         "'2025-02-10 00:00:00.000', '02/06/2025')"),
            "VALUES ('2025-02-10 00:00:00.000', '2024-09-02 18:30:05.250', 'T2025-02-10T00:00:00.000', "
            "'2025-02-10 00:00:00.000', '02/06/2025')");
}

// The program checks a database without a version against the schema it was built with.
TEST(Esquema, ElEsquemaDelProgramaEsElDeDb) {
  QFile f(QDir(Directorio_Scripts_BD()).filePath("schema.sql"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Compared as a bool, so a difference does not print both schemas in full.
  EXPECT_TRUE(Texto_Esquema_Actual() == QString::fromUtf8(f.readAll()));
}

TEST(Esquema, DivideSentenciasRespetandoLiterales) {
  // Three semicolons here must not split: the one in 'a;b', the one in the line comment, and the
  // last, which would only end an empty statement. The comment itself is dropped from the
  // statement that follows it.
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
    // The block closes the file, which flushes its buffer; otherwise the script could still be
    // empty on disk when Crea_Base_Local reads it.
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
  // Declared outside the block, because the comparisons run once the connection is gone.
  QHash<QString, QString> tipos;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ESQUEMA_ANCHOS");
    db.setDatabaseName(archivo);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // Each row of table_info has the column's name in field 1 and its declared type in field 2.
    ASSERT_TRUE(q.exec("PRAGMA table_info(KX_SYS_IDENTIDAD)"));
    while (q.next()) tipos.insert(q.value(1).toString(), q.value(2).toString().toUpper());
  }
  QSqlDatabase::removeDatabase("ESQUEMA_ANCHOS");
  const std::pair<const char*, const char*> anchos[] = {
      {"Codigo_Identidad", "VARCHAR(10)"}, {"Juridico_Natural", "VARCHAR(1)"},  {"Credencial", "VARCHAR(10)"},
      {"Razon_Social_Pat", "VARCHAR(60)"}, {"Nombre_Fanta_Mat", "VARCHAR(60)"}, {"Nombres", "VARCHAR(45)"},
  };
  // A column missing from the table gives an empty type here, so it fails under its own name.
  for (const auto& [columna, tipo] : anchos) EXPECT_EQ(tipos.value(columna), tipo) << columna;
}

// The demo data would load on a server: every date literal is ISO (read alike under any date
// format), every text fits its declared width (SQLite does not check it) and every date-time
// lands in SQLite's stored form.
TEST(Esquema, LaDemoCargaraEnUnServidor) {
  const QDir demo(QDir(Directorio_Scripts_BD()).filePath("demo"));
  // Matches a quoted date that is not followed by T, a time with milliseconds and the closing
  // quote. Thus '2025-02-10' and '2025-02-10 00:00:00.000' are both reported, while
  // '2025-02-10T00:00:00.000' passes.
  static const QRegularExpression fecha_no_iso(R"('\d{4}-\d{2}-\d{2}(?!T\d{2}:\d{2}:\d{2}\.\d{3}'))");
  for (const QString& nombre : demo.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
    QFile f(demo.filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch m = fecha_no_iso.match(QString::fromUtf8(f.readAll()));
    EXPECT_FALSE(m.hasMatch()) << nombre.toStdString() << ": " << m.captured().toStdString();
  }
  QTemporaryDir dir;
  // The schema heads the list, since the demo rows need its tables.
  QStringList scripts{QDir(Directorio_Scripts_BD()).filePath("schema.sql"),
                      QDir(Directorio_Scripts_BD()).filePath("commands.sql")};
  for (const QString& nombre : demo.entryList({"*.sql"}, QDir::Files, QDir::Name)) scripts << demo.filePath(nombre);
  QString error;
  ASSERT_TRUE(Crea_Base_Local(dir.filePath("demo.db"), scripts, &error)) << error.toStdString();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ESQUEMA_DEMO");
    db.setDatabaseName(dir.filePath("demo.db"));
    ASSERT_TRUE(db.open());
    QSqlQuery tablas(db);
    ASSERT_TRUE(tablas.exec("SELECT name FROM sqlite_master WHERE type = 'table'"));
    // Group 2 is the width: VARCHAR(20) gives 20. NVARCHAR(MAX) has no digits, so it does not
    // match and its texts are not measured.
    static const QRegularExpression ancho(R"(^N?(VAR)?CHAR\((\d+)\))", QRegularExpression::CaseInsensitiveOption);
    int fechas = 0;
    while (tablas.next()) {
      const QString t = tablas.value(0).toString();
      QSqlQuery columnas(db);
      ASSERT_TRUE(columnas.exec("PRAGMA table_info(" + t + ")"));
      while (columnas.next()) {
        const QString c = columnas.value(1).toString(), tipo = columnas.value(2).toString().toUpper();
        // The condition that selects the bad rows of a column: a VARCHAR(10) column C gives
        // "length(C) > 10". For a NULL the condition is NULL, so empty fields do not count as bad.
        QString fuera;
        if (const QRegularExpressionMatch m = ancho.match(tipo); m.hasMatch())
          fuera = "length(" + c + ") > " + m.captured(2);
        else if (tipo == "DATETIME")
          fuera =
              c +
              " NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'";
        if (fuera.isEmpty()) continue;
        QSqlQuery q(db);
        // MIN brings back one of the offending values along with the count, for the failure
        // message.
        ASSERT_TRUE(q.exec("SELECT COUNT(*), MIN(" + c + ") FROM " + t + " WHERE " + fuera) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0) << t.toStdString() << "." << c.toStdString() << " " << tipo.toStdString()
                                         << ": " << q.value(1).toString().toStdString();
        if (tipo == "DATETIME") {
          QSqlQuery n(db);
          ASSERT_TRUE(n.exec("SELECT COUNT(" + c + ") FROM " + t) && n.next());
          fechas += n.value(0).toInt();
        }
      }
    }
    // The checks above pass on empty tables too; this total of non-null dates proves that the demo
    // rows were really loaded.
    EXPECT_GT(fechas, 1000);
  }
  QSqlDatabase::removeDatabase("ESQUEMA_DEMO");
}
