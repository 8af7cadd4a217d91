#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "Base_Datos_Prueba.h"
#include "Comparaciones_Folio.h"
#include "Consulta.h"
#include "Dialecto_SQL.h"

TEST(Comparaciones_Folio, SeNombranLasQueMezclanTextoYNumero) {
  struct Caso {
    const char* sql;
    QStringList esperado;
  };
  const Caso casos[] = {
      {"SELECT a.Folio_Interno FROM KX_TRA_OMD a WHERE NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n\n"
       "  WHERE n.Empresa = a.Empresa AND n.Transaccion = a.Transaccion AND n.Folio = a.Folio_Interno)",
       {"N.FOLIO ~ A.FOLIO_INTERNO"}},
      {"SELECT 1 FROM KX_TRA_OMD_PREPAGO_PACTO p JOIN KX_CTR_ANULACION c ON p.Folio_Interno_Rel=c.Folio",
       {"P.FOLIO_INTERNO_REL ~ C.FOLIO"}},
      {"SELECT 1 FROM KX_TES_EGRING AS e WHERE EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Folio <> "
       "e.FOLIO_INTERNO_OMD)",
       {"N.FOLIO ~ E.FOLIO_INTERNO_OMD"}},
      // The register's column as a subquery's result.
      {"SELECT 1 FROM KX_TRA_OMD a WHERE a.Folio_Interno NOT IN (SELECT Folio FROM KX_CTR_ANULACION c)",
       {"A.FOLIO_INTERNO ~ KX_CTR_ANULACION.FOLIO"}},
      // Through the dialect's conversion, or against a text folio, they compare as text.
      {"SELECT 1 FROM KX_TRA_OMD a WHERE NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Folio = "
       "CAST(CAST(a.Folio_Interno AS INTEGER) AS TEXT))",
       {}},
      {"SELECT 1 FROM KX_TES_TRANSACC a WHERE a.Folio_Interno IN (SELECT Folio FROM KX_CTR_ANULACION c WHERE "
       "c.Folio = a.Folio_Interno)",
       {}},
      {"SELECT 1 FROM KX_TES_EGRING e JOIN KX_CTR_ANULACION n ON n.Folio = e.FOLIO_INTERNO", {}},
      // Literals and comments are not statement text.
      {"SELECT 'n.Folio = a.Folio_Interno' FROM KX_TRA_OMD a -- n.Folio = a.Folio_Interno\n"
       "JOIN KX_CTR_ANULACION n ON n.Empresa = a.Empresa",
       {}},
      {"SELECT 1 FROM KX_TRA_OMD a JOIN KX_TRA_OMD_DET_RF d ON d.Folio_Interno = a.Folio_Interno", {}},
      // The text folios of the cash flow and of the payments work table mix the same way.
      {"SELECT 1 FROM KX_TES_EGRING a JOIN KX_TRA_OMD b ON b.Empresa = a.Empresa AND b.Folio_Interno = "
       "a.Folio_Interno",
       {"B.FOLIO_INTERNO ~ A.FOLIO_INTERNO"}},
      {"SELECT 1 FROM KX_TES_EGRING a JOIN KX_TRA_FWD b ON a.FOLIO_INTERNO = b.Folio_Interno",
       {"A.FOLIO_INTERNO ~ B.FOLIO_INTERNO"}},
      {"SELECT 1 FROM KX_TES_EGRING_PAGOS p WHERE EXISTS (SELECT 1 FROM KX_TRA_OMD_DET_RF g WHERE "
       "g.FOLIO_INTERNO_REL = p.FOLIO_INTERNO_OMD OR g.FOLIO_INTERNO_REL = p.FOLIO_INTERNO)",
       {"G.FOLIO_INTERNO_REL ~ P.FOLIO_INTERNO_OMD", "G.FOLIO_INTERNO_REL ~ P.FOLIO_INTERNO"}},
      {"SELECT 1 FROM KX_TES_EGRING a JOIN KX_TRA_OMD b ON CAST(CAST(b.Folio_Interno AS INTEGER) AS TEXT) = "
       "a.Folio_Interno AND b.Folio_Interno = a.FOLIO_INTERNO_OMD",
       {}},
      // Each arm of a UNION names its own tables: "b" is a text folio in one and a numeric one in
      // the other.
      {"SELECT a.Folio_Interno FROM KX_TES_EGRING a JOIN KX_RES_DISTRIBUCION_NAV b ON a.Folio_Interno = "
       "b.Folio_Interno UNION ALL SELECT a.Folio_Interno FROM KX_TES_EGRING a JOIN KX_TRA_OMD b ON b.Folio_Interno = "
       "a.FOLIO_INTERNO_OMD",
       {}},
      {"SELECT a.Folio_Interno FROM KX_TES_EGRING a JOIN KX_RES_DISTRIBUCION_NAV b ON a.Folio_Interno = "
       "b.Folio_Interno UNION SELECT a.Folio_Interno FROM KX_TES_EGRING a JOIN KX_TRA_OMD b ON b.Folio_Interno = "
       "a.Folio_Interno",
       {"B.FOLIO_INTERNO ~ A.FOLIO_INTERNO"}},
      // A UNION inside a subquery does not split the statement: its aliases are the outer ones.
      {"SELECT 1 FROM KX_TRA_OMD b WHERE EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = b.Empresa UNION "
       "SELECT 1 FROM KX_TES_EGRING a WHERE a.Folio_Interno = b.Folio_Interno)",
       {"A.FOLIO_INTERNO ~ B.FOLIO_INTERNO"}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Comparaciones_Folio_Mezcladas(c.sql), c.esperado) << c.sql;
}

class PruebaComparacionesFolio : public TPruebaBaseDatos {};

namespace {
void Prepara_Mezcla() {
  TQuery q;
  q.SQL.Add("SELECT COUNT(*) AS N FROM KX_TRA_OMD a JOIN KX_CTR_ANULACION n ON n.Folio = a.Folio_Interno");
  q.Open();
}
}  // namespace

// The suite's observer fails the test that prepares such a statement.
TEST_F(PruebaComparacionesFolio, LaSentenciaPreparadaFallaLaPrueba) {
  EXPECT_NONFATAL_FAILURE(Prepara_Mezcla(), "N.FOLIO ~ A.FOLIO_INTERNO");
}

// The register's text and a numeric folio in the dialect's text form are equal where the folio is.
TEST_F(PruebaComparacionesFolio, ElFolioNumericoComparaComoTextoEnSQLite) {
  Ejecuta({"INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'CPA', '501', 'I')",
           "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'CPA', 'A-7', 'I')",
           "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'CPA', "
           "'12345678901', 'I')"});
  struct Caso {
    double folio;
    const char* texto;
    int anulaciones;
  };
  const Caso casos[] = {{501.0, "501", 1}, {12345678901.0, "12345678901", 1}, {7.0, "7", 0}, {0.0, "0", 0}};
  for (const Caso& c : casos) {
    TQuery q;
    q.SQL.Add("SELECT " + Dialecto("LOCAL").Folio_Texto(":Folio") +
              " AS T, (SELECT COUNT(*) FROM KX_CTR_ANULACION n WHERE n.Folio = " +
              Dialecto("LOCAL").Folio_Texto(":Folio") + ") AS N");
    q.ParamByName("Folio").AsFloat(c.folio);
    q.Open();
    EXPECT_EQ(q.FieldByName("T").AsString(), c.texto) << c.folio;
    EXPECT_EQ(q.FieldByName("N").AsInteger(), c.anulaciones) << c.folio;
  }
}

// A text folio as a number finds the numeric folio exactly where the number's text form equals
// it, with the numeric column's index.
TEST_F(PruebaComparacionesFolio, ElFolioDeTextoComoNumeroEsElMismoQueSuFormaDeTexto) {
  Ejecuta({"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno) VALUES ('001', 'CPA', 501)",
           "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno) VALUES ('001', 'CPA', 0)",
           "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno) VALUES ('001', 'CPA', 12345678901)"});
  const TDialectoSQL& d = Dialecto("LOCAL");
  for (const char* texto : {"501", "501 ", "0501", "A-7", "12-3-4", "V501", "0", "", "12345678901", "501.0"}) {
    TQuery q;
    q.SQL.Add(
        "SELECT (SELECT COUNT(*) FROM KX_TRA_OMD b WHERE b.Empresa = '001' AND b.Transaccion = 'CPA' AND "
        "b.Folio_Interno = " +
        d.Folio_Numero(":Texto") +
        ") AS N, (SELECT COUNT(*) FROM KX_TRA_OMD b WHERE b.Empresa = '001' AND b.Transaccion = 'CPA' AND " +
        d.Folio_Texto("b.Folio_Interno") + " = CAST(:Texto AS TEXT) COLLATE RTRIM) AS T");
    q.ParamByName("Texto").AsString(texto);
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), q.FieldByName("T").AsInteger()) << '"' << texto << '"';
  }
  QSqlQuery plan(QSqlDatabase::database(QStringLiteral("ZEVSERVER")));
  ASSERT_TRUE(
      plan.exec("EXPLAIN QUERY PLAN SELECT 1 FROM KX_TES_EGRING a JOIN KX_TRA_OMD b ON b.Empresa = a.Empresa "
                "AND b.Transaccion = a.Transaccion AND b.Folio_Interno = " +
                d.Folio_Numero("a.Folio_Interno") + " WHERE a.Empresa = '001'"));
  QStringList filas;
  while (plan.next()) filas << plan.value(3).toString();
  EXPECT_TRUE(filas.join('\n').contains("Folio_Interno=?")) << filas.join('\n').toStdString();
}
