// The check that every test program runs on the statements it sends: comparisons with '' in
// their Oracle form (in lists and simple CASEs too), and comparisons that take a parameter bound
// empty, whatever sent them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "Base_Datos_Prueba.h"
#include "Claves_Oracle.h"
#include "Consulta.h"
#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"

namespace {

// The dialect's forms, built as a statement builds them on the run's engine.
QString Local_Blanco(const QString& e) { return Dialecto("LOCAL").Blanco_O_Nulo(e); }
QString Local_Igual(const QString& a, const QString& b) { return Dialecto("LOCAL").Igual_Clave(a, b); }

TEST(ClavesOracle, LaFormaOracleDeLasFormasDelDialecto) {
  const TDialectoSQL& o = Dialecto("ORACLE");
  struct TCaso {
    QString local, oracle;
  };
  const TCaso casos[] = {
      {"SELECT 1 FROM T WHERE " + Local_Blanco("a.COMPONENTE"),
       "SELECT 1 FROM T WHERE " + o.Blanco_O_Nulo("a.COMPONENTE")},
      {"DELETE FROM T WHERE NOT " + Local_Blanco("LTRIM(RTRIM(X))") + " AND " + Local_Igual("K", ":K"),
       "DELETE FROM T WHERE NOT " + o.Blanco_O_Nulo("LTRIM(RTRIM(X))") + " AND " + o.Igual_Clave("K", ":K")},
      {"SELECT COALESCE(X, '') AS X FROM T WHERE " + Local_Igual("COALESCE(A, B)", "'x'"),
       "SELECT COALESCE(X, '') AS X FROM T WHERE " + o.Igual_Clave("COALESCE(A, B)", "'x'")},
      // A literal that reads like a form stays a literal.
      {"SELECT 'COALESCE(X, '''') = '''' COLLATE RTRIM' FROM T",
       "SELECT 'COALESCE(X, '''') = '''' COLLATE RTRIM' FROM T"},
  };
  for (const TCaso& c : casos) EXPECT_EQ(Forma_Oracle(c.local), c.oracle) << c.local.toStdString();
}

TEST(ClavesOracle, ComparacionesConVacioEnLaFormaOracle) {
  struct TCaso {
    QString sql;
    QStringList esperado;
  };
  const TCaso casos[] = {
      {"SELECT 1 FROM T WHERE LTRIM(RTRIM(COALESCE(FOLIO_INTERNO, ''))) <> ''",
       {"LTRIM(RTRIM(COALESCE(FOLIO_INTERNO,''))) <> ''"}},
      {"SELECT 1 FROM T WHERE COALESCE(a.X, '') = '' OR '' = Y OR Z != '' OR W LIKE ''",
       {"COALESCE(a.X,'') = ''", "'' = Y", "Z != ''", "W LIKE ''"}},
      {"SELECT CASE WHEN COMPONENTE = '' THEN 1 END FROM T", {"COMPONENTE = ''"}},
      // The dialect's forms hold on Oracle; assignments, values and results are no comparisons.
      {"SELECT 1 FROM T WHERE " + Local_Blanco("X") + " AND NOT " + Local_Igual("Y", ":Y"), {}},
      {"UPDATE T SET A = '', B = COALESCE(C, '') WHERE " + Local_Blanco("D"), {}},
      {"UPDATE T SET A = '' WHERE B = ''", {"B = ''"}},
      {"UPDATE T SET A = (SELECT MAX(Z) FROM U WHERE U.K = '') WHERE B = 1", {"U.K = ''"}},
      {"INSERT INTO T (A, B) VALUES ('', ' ')", {}},
      // Beside its IS NULL the equality adds nothing on Oracle; a difference still fails there.
      {"SELECT 1 FROM T a WHERE (a.X IS NULL) OR (a.X = '') OR Y = ''", {"Y = ''"}},
      {"SELECT 1 FROM T WHERE X IS NOT NULL AND X <> ''", {"X <> ''"}},
      {"SELECT 1 FROM T WHERE A = :A\nAND (Pais is null or Pais = '' )\nAND (Cartera is null or Cartera = '' )", {}},
      {"SELECT COALESCE(X, '') || 'a' AS X, 'it''s' FROM T WHERE A = 'it'''", {}},
      // A list takes no '' on Oracle, and NOT IN with it holds for no row; beside its IS NULL the
      // IN adds nothing there.
      {"SELECT 1 FROM T WHERE X IN ('', 'A') OR a.Y NOT IN ('B', '')", {"X IN ('', 'A')", "a.Y NOT IN ('B', '')"}},
      {"SELECT 1 FROM T WHERE (X IS NULL OR X IN ('', 'A')) AND Y NOT IN (SELECT Z FROM U WHERE W IN ('A'))", {}},
      {"INSERT INTO T (A, B) SELECT COALESCE(X, ''), F(Y, '') FROM U WHERE Z IN (1, 2)", {}},
      // A simple CASE compares its operand with each value; a searched CASE's result is a value.
      {"SELECT CASE RTRIM(X) WHEN '' THEN 1 WHEN 'A' THEN 2 END, CASE WHEN Y = 'B' THEN '' ELSE '' END FROM T",
       {"CASE RTRIM(X) WHEN ''"}},
      {"SELECT CASE WHEN A = 1 THEN CASE B WHEN '' THEN 1 END END FROM T", {"CASE B WHEN ''"}},
  };
  for (const TCaso& c : casos) EXPECT_EQ(Comparaciones_Vacias_Oracle(c.sql), c.esperado) << c.sql.toStdString();
}

TEST(ClavesOracle, ComparacionQueTomaElParametro) {
  struct TCaso {
    const char* sql;
    int posicion;
    const char* esperado;
  };
  const TCaso casos[] = {
      {"SELECT 1 FROM T WHERE A = ? AND B = ?", 2, "B = ?"},
      {"SELECT 1 FROM T WHERE ? <> a.COMPONENTE", 1, "? <> a.COMPONENTE"},
      {"SELECT 1 FROM T WHERE COALESCE(A, '') = ?", 1, "COALESCE(A,'') = ?"},
      {"UPDATE T SET A = ?, B = ? WHERE C = ?", 1, ""},
      {"UPDATE T SET A = ?, B = ? WHERE C = ?", 2, ""},
      {"UPDATE T SET A = ?, B = ? WHERE C = ?", 3, "C = ?"},
      {"UPDATE T SET A = CASE WHEN X = ? THEN 1 END", 1, "X = ?"},
      {"INSERT INTO T (A, B) VALUES (?, ?)", 2, ""},
      {"SELECT 1 FROM T WHERE COALESCE(A, '') = COALESCE(?, '') COLLATE RTRIM", 1, ""},
      {"SELECT ? AS X FROM T WHERE '?' = A", 1, ""},
      // Named parameters keep the number of their first occurrence.
      {"SELECT 1 FROM T WHERE A = :a OR B = :b OR C = :a", 2, "B = :b"},
  };
  for (const TCaso& c : casos)
    EXPECT_EQ(Comparacion_Parametro(c.sql, c.posicion), QString::fromUtf8(c.esperado)) << c.sql << " " << c.posicion;
}

// The values of one run, read from the statement the engine expanded them into.
TEST(ClavesOracle, ParametrosLigadosVacios) {
  struct TCaso {
    QString motor, expandida;
    std::optional<QStringList> esperado;
  };
  const TCaso casos[] = {
      {"SELECT 1 FROM T WHERE A = ? AND B = ?", "SELECT 1 FROM T WHERE A = 'x' AND B = ''", QStringList{"B = ?"}},
      {"SELECT 1 FROM T WHERE A IN (:0, :1) AND C <> :2", "SELECT 1 FROM T WHERE A IN ('it''s', '') AND C <> ''",
       QStringList{"A IN (:0, :1)", "C <> :2"}},
      // Assignments and values take a '' alike on every engine; a NULL, a number or a blob is no text.
      {"UPDATE T SET A = :0, B = ? WHERE C = :1 AND D = ?", "UPDATE T SET A = '', B = '' WHERE C = NULL AND D = 5",
       QStringList{}},
      {"SELECT 1 FROM T WHERE A = ?1 AND B > ?2-1 AND E = ?3",
       "SELECT 1 FROM T WHERE A = x'00ff' AND B > 2.5e+20-1 AND E = -7", QStringList{}},
      // Literals and comments hold no parameter; the dialect's key form holds on Oracle.
      {"SELECT ':x', '?' FROM T WHERE A = :x -- ?\n", "SELECT ':x', '?' FROM T WHERE A = '' -- ?\n",
       QStringList{"A = :x"}},
      {"SELECT 1 FROM T WHERE " + Local_Igual("A", "?") + " AND " + Local_Blanco("?"),
       "SELECT 1 FROM T WHERE " + Local_Igual("A", "''") + " AND " + Local_Blanco("''"), QStringList{}},
      {"SELECT 1 FROM T WHERE A = ?", "-- SELECT 1 FROM T WHERE A = ''", std::nullopt},
  };
  for (const TCaso& c : casos)
    EXPECT_EQ(Comparaciones_Ligadas_Vacias(c.motor, c.expandida), c.esperado) << c.motor.toStdString();
}

class PruebaClavesOracle : public TPruebaBaseDatos {};

// Run on SQLite, the statements the check hears: an empty text bound to a comparison and a
// comparison with '' fail the test, whether the wrapper or a bare Qt query sent them; the
// dialect's forms, NULL and a value do not, nor does the local SQL of the memory tables.
TEST_F(PruebaClavesOracle, LaRevisionFallaLaPruebaQueLasEnvia) {
  const auto corre = [](const QString& sql, const QVariant& valor) {
    TQuery q;
    q.SQL.Add(sql);
    if (q.FindParam("K")) {
      if (valor.isNull())
        q.ParamByName("K").Clear();
      else
        q.ParamByName("K").AsString(valor.toString());
    }
    q.Open();
    q.Close();
  };
  EXPECT_NONFATAL_FAILURE(corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE WHERE COMPONENTE = :K", QString("")),
                          "COMPONENTE = :0");
  EXPECT_NONFATAL_FAILURE(corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE WHERE COMPONENTE <> ''", {}),
                          "COMPONENTE <> ''");
  EXPECT_NONFATAL_FAILURE(corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE c WHERE c.TRANSACCION_TES = :K", QString("")),
                          "c.TRANSACCION_TES = :0");
  // Any column: blank rows are found on SQL Server and none on Oracle.
  EXPECT_NONFATAL_FAILURE(corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE WHERE CONFIRMADO_POR = :K", QString("")),
                          "CONFIRMADO_POR = :0");
  corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE WHERE COMPONENTE = :K", QString("X"));
  corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE WHERE COMPONENTE = :K", QVariant());
  corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE WHERE " + Dialecto().Igual_Clave("COMPONENTE", ":K") + " AND NOT " +
            Dialecto().Blanco_O_Nulo("CONFIRMADO_POR"),
        QString(""));

  QSqlDatabase db = QSqlDatabase::database(dmBaseDatos->Nombre_Conexion());
  const auto directa = [&db](const QString& sql, const QVariant& valor) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(sql));
    if (sql.contains('?')) q.addBindValue(valor);
    ASSERT_TRUE(q.exec());
  };
  EXPECT_NONFATAL_FAILURE(directa("SELECT COUNT(*) FROM KX_TES_CTACTE WHERE COMPONENTE IN ('', 'X')", {}),
                          "COMPONENTE IN ('', 'X')");
  EXPECT_NONFATAL_FAILURE(directa("UPDATE KX_TES_CTACTE SET COMPONENTE = 'A' WHERE CONFIRMADO_POR = ?", QString("")),
                          "ligado vacío (CONFIRMADO_POR = ");
  directa("UPDATE KX_TES_CTACTE SET COMPONENTE = ? WHERE CONFIRMADO_POR IS NULL", QString(""));
  QSqlQuery local(QSqlDatabase::database(TdmBaseDatos::Nombre_Conexion_Local()));
  EXPECT_TRUE(local.exec("SELECT CASE WHEN 'A' IN ('', 'A') THEN 1 END"));
}

}  // namespace
