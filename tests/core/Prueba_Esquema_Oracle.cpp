// The Oracle scripts: schema.sql and the version list in Oracle's form, as shipped in db/; their
// names within Oracle's 30 characters, their fills free of comparisons with '', and the key of one
// annulment per folio, run on SQLite (which takes the same statements).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "Claves_Oracle.h"
#include "Esquema.h"

namespace {

// The statements a PL/SQL text runs by EXECUTE IMMEDIATE, as they reach the engine.
QStringList Dinamicas(const QString& plsql) {
  static const QRegularExpression literal(R"(EXECUTE IMMEDIATE '((?:[^']|'')*)')");
  QStringList l;
  for (auto m = literal.globalMatch(plsql); m.hasNext();) l << m.next().captured(1).replace("''", "'");
  return l;
}

// The words of a text outside its literals.
QStringList Palabras(const QString& texto) {
  static const QRegularExpression palabra(R"('(?:[^']|'')*'|(\w+))");
  QStringList l;
  for (auto m = palabra.globalMatch(texto); m.hasNext();)
    if (const auto r = m.next(); r.hasCaptured(1)) l << r.captured(1);
  return l;
}

// Every index name of schema.sql and of the steps.
QStringList Indices() {
  static const QRegularExpression indice(R"(CREATE (?:UNIQUE )?INDEX (\w+))");
  QStringList l;
  for (auto m = indice.globalMatch(Texto_Esquema_Actual()); m.hasNext();) l << m.next().captured(1);
  for (const TVersion_Esquema& v : Versiones_Esquema())
    for (const TPaso_Esquema& p : v.pasos)
      if (p.tipo == TTipo_Paso_Esquema::Crea_Indice || p.tipo == TTipo_Paso_Esquema::Quita_Indice ||
          p.tipo == TTipo_Paso_Esquema::Crea_Indice_Unico)
        l << p.nombre;
  l.removeDuplicates();
  return l;
}

// The shipped files are the functions' text. TESORERIA_REGENERA_ORACLE=1 writes them (after a
// new version or a change of schema.sql).
TEST(ScriptOracle, LosArchivosSonLosDelEsquemaYDeLaLista) {
  const std::pair<const char*, QString> archivos[] = {{"schema_oracle.sql", Script_Esquema_Oracle()},
                                                      {"upgrade_oracle.sql", Script_Actualizacion_Oracle()}};
  for (const auto& [nombre, texto] : archivos) {
    QFile f(QDir(Directorio_Scripts_BD()).filePath(nombre));
    if (qEnvironmentVariableIsSet("TESORERIA_REGENERA_ORACLE")) {
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(texto.toUtf8());
      f.close();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    EXPECT_EQ(QString::fromUtf8(f.readAll()), texto) << "db/" << nombre << " must be the text of its function";
    // SQL*Plus refuses longer lines.
    for (const QString& linea : texto.split('\n')) EXPECT_LE(linea.size(), 2499) << nombre;
  }
}

TEST(ScriptOracle, TiposDeOracle) {
  const std::pair<QString, QString> casos[] = {
      // The column of what follows stays where the blanks allow.
      {"  VERSION       INT           NOT NULL", "  VERSION       NUMBER(10)    NOT NULL"},
      {"  Fecha_hora         DATETIME     NULL,", "  Fecha_hora         TIMESTAMP(3) NULL,"},
      {"  Folio   VARCHAR(20)   NOT NULL,", "  Folio   VARCHAR2(20 CHAR) NOT NULL,"},
      {"(Monto FLOAT NULL, pid INT, T CHAR(1) NULL, INTERESES_UM FLOAT)",
       "(Monto BINARY_DOUBLE NULL, pid NUMBER(10), T CHAR(1) NULL, INTERESES_UM BINARY_DOUBLE)"},
  };
  for (const auto& [sqlserver, oracle] : casos) EXPECT_EQ(Tipos_Oracle(sqlserver), oracle) << sqlserver.toStdString();
}

// A unique index with a WHERE keys, by CASE, only the rows its WHERE holds for; another index with
// a WHERE is plain (it serves the same reads); a long name takes its short form.
TEST(ScriptOracle, IndicesDeOracle) {
  EXPECT_EQ(Sentencia_Indice_Oracle("UX_CTR_ANULACION", "KX_CTR_ANULACION",
                                    "(Empresa, Transaccion, Folio, Tipo_Folio) WHERE Transaccion <> 'MOVXRT'", true),
            "CREATE UNIQUE INDEX UX_CTR_ANULACION ON KX_CTR_ANULACION (CASE WHEN Transaccion <> 'MOVXRT' THEN Empresa "
            "END, CASE WHEN Transaccion <> 'MOVXRT' THEN Transaccion END, CASE WHEN Transaccion <> 'MOVXRT' THEN Folio "
            "END, CASE WHEN Transaccion <> 'MOVXRT' THEN Tipo_Folio END)");
  EXPECT_EQ(Sentencia_Indice_Oracle("IX_TES_EGRING_CARTERA_PAGO", "KX_TES_EGRING",
                                    "(Empresa, CARTERA, Fecha_Pago) WHERE MONTO_MC_PAGADO > 0", false),
            "CREATE INDEX IX_TES_EGRING_CARTERA_PAGO ON KX_TES_EGRING (Empresa, CARTERA, Fecha_Pago)");
  EXPECT_EQ(
      Sentencia_Indice_Oracle("IX_TES_EGRING_CARTERA_TRANSACCION", "KX_TES_EGRING", "(Empresa, Transaccion)", false),
      "CREATE INDEX IX_TES_EGRING_CARTERA_TRANS ON KX_TES_EGRING (Empresa, Transaccion)");
  // Every index has one name within 30 characters, its own.
  QSet<QString> nombres;
  for (const QString& i : Indices()) {
    const QString o = Nombre_Oracle(i).toUpper();
    EXPECT_LE(o.size(), 30) << i.toStdString();
    EXPECT_FALSE(nombres.contains(o)) << i.toStdString() << " " << o.toStdString();
    nombres.insert(o);
    if (i.size() <= 30) EXPECT_EQ(o, i.toUpper());
  }
}

// The schema in Oracle's form: the tables and indexes of schema.sql, no SQL Server type, no
// filtered index, no name over 30 characters.
TEST(ScriptOracle, ElEsquemaEnLaFormaDeOracle) {
  const QString oracle = Script_Esquema_Oracle();
  const auto cuenta = [](const QString& texto, const char* patron) {
    return Divide_Sentencias(texto).filter(QRegularExpression(patron)).size();
  };
  EXPECT_EQ(cuenta(oracle, "^CREATE TABLE"), cuenta(Texto_Esquema_Actual(), "^CREATE TABLE"));
  EXPECT_EQ(cuenta(oracle, "^CREATE (UNIQUE )?INDEX"), cuenta(Texto_Esquema_Actual(), "^CREATE (UNIQUE )?INDEX"));
  EXPECT_EQ(cuenta(oracle, "^CREATE UNIQUE INDEX UX_CTR_ANULACION ON KX_CTR_ANULACION \\(CASE WHEN"), 1);
  // Oracle refuses an index on the column list of another index or of the primary key.
  static const QRegularExpression clave(R"(^CREATE TABLE (\w+)[\s\S]*\bPRIMARY KEY \(([^)]*)\))");
  static const QRegularExpression indice(R"(^CREATE (?:UNIQUE )?INDEX (\w+) ON (\w+) \((.*)\)$)");
  QSet<QString> listas;
  for (const QString& s : Divide_Sentencias(oracle)) {
    QRegularExpressionMatch m = clave.match(s);
    if (!m.hasMatch()) m = indice.match(s);
    if (!m.hasMatch()) continue;
    const QString tabla = m.lastCapturedIndex() == 3 ? m.captured(2) : m.captured(1);
    const QString lista = tabla.toUpper() + ": " + m.captured(m.lastCapturedIndex()).toUpper().remove(' ');
    EXPECT_FALSE(listas.contains(lista)) << lista.toStdString();
    listas.insert(lista);
  }
  static const QRegularExpression inicio(
      "^(WHENEVER|SET|CREATE TABLE|ALTER TABLE \\w+ ADD|CREATE (UNIQUE )?INDEX|INSERT INTO|COMMIT)\\b");
  for (const QString& s : Divide_Sentencias(oracle)) {
    EXPECT_TRUE(inicio.match(s).hasMatch()) << s.toStdString();
    EXPECT_FALSE(s.startsWith("CREATE") && s.contains(" WHERE ")) << s.toStdString();
    for (const QString& p : Palabras(s)) {
      EXPECT_LE(p.size(), 30) << p.toStdString();
      EXPECT_FALSE(QRegularExpression("^(VARCHAR|FLOAT|INT|DATETIME)$").match(p).hasMatch()) << s.toStdString();
    }
  }
}

// Each version's steps in its block, before the version is recorded; each statement the steps
// run keeps Oracle's names and compares no text with '' (Oracle keeps '' as NULL: the fills
// take the dialect's forms there).
TEST(ScriptOracle, CadaVersionEnSuBloque) {
  const QString script = Script_Actualizacion_Oracle();
  for (const TVersion_Esquema& v : Versiones_Esquema()) {
    const QString n = QString::number(v.version);
    const qsizetype bloque = script.indexOf("  IF v < " + n + " THEN\n");
    ASSERT_GE(bloque, 0) << v.version;
    const qsizetype fin = script.indexOf("    UPDATE KX_SYS_VERSION_ESQUEMA SET VERSION = " + n + ";\n", bloque);
    ASSERT_GT(fin, bloque) << v.version;
    EXPECT_EQ(script.mid(fin).section('\n', 1, 4), "    COMMIT;\n  END IF;\nEND;\n/");
    for (const TPaso_Esquema& p : v.pasos) {
      const QString paso = Sentencia_Paso_Oracle(p);
      const qsizetype donde = script.indexOf("    " + QString(paso).replace("\n", "\n    ") + "\n", bloque);
      EXPECT_GT(donde, bloque) << v.version << " " << p.tabla << " " << p.nombre;
      EXPECT_LT(donde, fin) << v.version << " " << p.tabla << " " << p.nombre;
      // Guarded: one question to the catalogue, then its statements.
      EXPECT_TRUE(paso.startsWith("SELECT COUNT(*) INTO n FROM ALL_")) << paso.toStdString();
      const QStringList dinamicas = Dinamicas(paso);
      EXPECT_FALSE(dinamicas.isEmpty()) << paso.toStdString();
      for (const QString& s : dinamicas) {
        EXPECT_EQ(Comparaciones_Vacias_Oracle(s), QStringList()) << s.toStdString();
        // The most a PL/SQL literal holds.
        EXPECT_LE(s.toUtf8().size(), 32767);
        for (const QString& w : Palabras(s)) EXPECT_LE(w.size(), 30) << s.toStdString();
      }
    }
  }
  // Every IF has its END IF, every block its "/".
  EXPECT_EQ(script.count(QRegularExpression("\\bIF\\b.*\\bTHEN$", QRegularExpression::MultilineOption)),
            script.count("END IF;"));
  EXPECT_EQ(script.count(QRegularExpression("^BEGIN$", QRegularExpression::MultilineOption)),
            script.count(QRegularExpression("^END;\n/$", QRegularExpression::MultilineOption)));
  EXPECT_TRUE(
      script.contains("RAISE_APPLICATION_ERROR(-20000, 'La base de datos tiene una versión del esquema "
                      "posterior a la " +
                      QString::number(Version_Esquema_Actual()) + " de este script.')"));
}

// The upgrade's statements of the one-annulment key, run on SQLite (which takes them as Oracle
// does): the earliest annulment of a folio stays and the others move to the register; then a
// second annulment of the folio is refused while the XRT process rows and another kind are not.
TEST(ScriptOracle, LaClaveDeUnaAnulacionPorFolio) {
  const TPaso_Esquema* clave = nullptr;
  for (const TVersion_Esquema& v : Versiones_Esquema())
    for (const TPaso_Esquema& p : v.pasos)
      if (p.tipo == TTipo_Paso_Esquema::Crea_Indice_Unico) clave = &p;
  ASSERT_NE(clave, nullptr);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ANULACION_ORACLE");
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    const auto corre = [&q](const QString& s) {
      return q.exec(s) || (ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << s.toStdString(), false);
    };
    for (const QString& s : Divide_Sentencias(Forma_SQLite(Texto_Esquema_Actual()))) ASSERT_TRUE(corre(s));
    ASSERT_TRUE(corre("DROP INDEX UX_CTR_ANULACION"));
    const char* filas[] = {"'MOVTES', '10', 'F', '2025-03-02 10:00:00.000', 'B'",
                           "'MOVTES', '10', 'F', '2025-03-01 10:00:00.000', 'A'",
                           "'MOVTES', '10', 'F', NULL, 'C'",
                           "'MOVTES', '11', 'F', '2025-03-03 10:00:00.000', 'D'",
                           "'MOVXRT', '10', 'F', '2025-03-01 10:00:00.000', 'E'",
                           "'MOVXRT', '10', 'F', '2025-03-01 10:00:00.000', 'F'"};
    for (const char* f : filas)
      ASSERT_TRUE(corre(QString("INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio, Fecha_hora, "
                                "Observacion) VALUES ('001', %1)")
                            .arg(f)));
    const QStringList pasos = Dinamicas(Sentencia_Paso_Oracle(*clave));
    ASSERT_EQ(pasos.size(), 3);
    for (const QString& s : pasos) ASSERT_TRUE(corre(s));
    const auto observaciones = [&q](const char* tabla) {
      QStringList l;
      q.exec(QString("SELECT Observacion FROM %1 ORDER BY Observacion").arg(tabla));
      while (q.next()) l << q.value(0).toString();
      return l.join(' ');
    };
    EXPECT_EQ(observaciones("KX_CTR_ANULACION"), "A D E F");
    EXPECT_EQ(observaciones("KX_CTR_ANULACION_REPETIDA"), "B C");
    const auto inserta = [&q](const char* transaccion, const char* tipo) {
      return q.exec(QString("INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', "
                            "'%1', '10', '%2')")
                        .arg(transaccion, tipo));
    };
    EXPECT_FALSE(inserta("MOVTES", "F"));
    EXPECT_TRUE(inserta("MOVXRT", "F"));
    EXPECT_TRUE(inserta("MOVTES", "I"));
    db.close();
  }
  QSqlDatabase::removeDatabase("ANULACION_ORACLE");
}

}  // namespace
