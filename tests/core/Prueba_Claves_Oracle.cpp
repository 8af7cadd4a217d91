// The check that every test program runs on the statements it sends: comparisons with '' in
// their Oracle form, and plain comparisons that take a parameter bound empty.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "Claves_Oracle.h"
#include "Consulta.h"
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

class PruebaClavesOracle : public TPruebaBaseDatos {};

// Run on SQLite, the statements the check hears: an empty text bound to a plain comparison with
// a key column and a comparison with '' fail the test; the dialect's forms, another column, NULL
// and a value do not.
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
  // A column that keys no row is not a key.
  corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE WHERE CONFIRMADO_POR = :K", QString(""));
  corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE WHERE COMPONENTE = :K", QString("X"));
  corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE WHERE COMPONENTE = :K", QVariant());
  corre("SELECT COUNT(*) AS N FROM KX_TES_CTACTE WHERE " + Dialecto().Igual_Clave("COMPONENTE", ":K") + " AND NOT " +
            Dialecto().Blanco_O_Nulo("CONFIRMADO_POR"),
        QString(""));
}

}  // namespace
