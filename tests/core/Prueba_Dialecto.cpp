/*
 * Compares the SQL text each dialect gives for the same request, which needs no database, and then
 * runs the LOCAL forms on SQLite through TQuery. Dialecto chooses the dialect from a driver type,
 * and its methods take and return pieces of SQL, so a caller passes a column, a literal or a
 * parameter name and joins the results into a statement. The closest attention goes to
 * Primeras_Filas, which for SQL Server has to find the place in the statement where TOP belongs.
 */
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "Dialecto_SQL.h"

TEST(Dialecto, FormasPorTipoDeDriver) {
  EXPECT_EQ(Dialecto("MSSQL").Concatena({"a", "b"}), "a + b");
  EXPECT_EQ(Dialecto("ORACLE").Concatena({"a", "b"}), "a || b");
  // The short name 'ora' is accepted in lower case, and a type that is not recognised, such as
  // OTRO, falls back to MSSQL.
  EXPECT_EQ(Dialecto("ora").Tipo(), "ORACLE");
  EXPECT_EQ(Dialecto("LOCAL").Concatena({"a", "b", "c"}), "a || b || c");
  EXPECT_EQ(Dialecto("MSSQL").Previo_Fechas_Texto(), "SET DATEFORMAT dmy");
  EXPECT_EQ(Dialecto("LOCAL").Previo_Fechas_Texto(), "");
  EXPECT_EQ(Dialecto("MSSQL").Primeras_Filas("SELECT a FROM t", 1), "SELECT TOP 1 a FROM t");
  EXPECT_EQ(Dialecto("ORACLE").Trunca_Fecha("f"), "TRUNC(f)");
  EXPECT_EQ(Dialecto("OTRO").Tipo(), "MSSQL");
  // SQL Server takes the lock as hints after the table name and Oracle as a clause at the end of
  // the statement, so portable code has to use both Tabla_Verificada and Bloqueo_Verificada;
  // whichever does not apply adds nothing.
  EXPECT_EQ(Dialecto("MSSQL").Tabla_Verificada("T"), "T WITH (UPDLOCK, HOLDLOCK)");
  EXPECT_EQ(Dialecto("LOCAL").Tabla_Verificada("T"), "T");
  EXPECT_EQ(Dialecto("ORACLE").Tabla_Verificada("T"), "T");
  EXPECT_EQ(Dialecto("ORACLE").Bloqueo_Verificada(), " FOR UPDATE");
  EXPECT_EQ(Dialecto("MSSQL").Bloqueo_Verificada(), "");
  EXPECT_EQ(Dialecto("LOCAL").Bloqueo_Verificada(), "");
  // Oracle stores unquoted names in upper case and compares quoted ones exactly, so the name is
  // raised before it is quoted.
  EXPECT_EQ(Dialecto("ORACLE").Cita_Nombre("Teso_1"), "\"TESO_1\"");
  EXPECT_EQ(Dialecto("LOCAL").Cita_Nombre("Teso_1"), "\"Teso_1\"");
  // Style 103 is dd/mm/yyyy, the same layout the Oracle mask produces.
  EXPECT_EQ(Dialecto("MSSQL").Fecha_Texto("f"), "CONVERT(VARCHAR(10), f, 103)");
  EXPECT_EQ(Dialecto("ORACLE").Fecha_Texto("f"), "TO_CHAR(f, 'DD/MM/YYYY')");
  // In SQLite, OR FAIL stops at the row that breaks a constraint but keeps the changes already
  // made to earlier rows by the same statement.
  EXPECT_EQ(Dialecto("LOCAL").Actualiza_Fila("T"), "UPDATE OR FAIL T");
  EXPECT_EQ(Dialecto("MSSQL").Actualiza_Fila("T"), "UPDATE T");
  EXPECT_EQ(Dialecto("ORACLE").Actualiza_Fila("T"), "UPDATE T");
}

// TOP has to follow DISTINCT or ALL, and in a statement with WITH it belongs to the outer SELECT.
// A compound query has no single SELECT to limit, so it is wrapped as a derived table with its
// ORDER BY moved outside, since SQL Server does not accept one inside without TOP. A statement
// that already has TOP is left alone, even when it asks for 1 and the call for 3.
TEST(Dialecto, PrimerasFilasMSSQLEnElSelectPropio) {
  struct Caso {
    const char* select;
    const char* esperado;
  };
  const Caso casos[] = {
      {"SELECT a FROM t", "SELECT TOP 3 a FROM t"},
      {"  select distinct a FROM t ", "select distinct TOP 3 a FROM t"},
      {"SELECT ALL a FROM t", "SELECT ALL TOP 3 a FROM t"},
      {"SELECT DISTINCT\na, b FROM t ORDER BY a", "SELECT DISTINCT TOP 3\na, b FROM t ORDER BY a"},
      // The WITH clause keeps its queries whole; the limit goes to the outer SELECT.
      {"WITH c AS (SELECT DISTINCT a FROM t) SELECT a FROM c ORDER BY a",
       "WITH c AS (SELECT DISTINCT a FROM t) SELECT TOP 3 a FROM c ORDER BY a"},
      {"WITH c (x) AS (SELECT a FROM t), d AS (SELECT x FROM c) SELECT DISTINCT x FROM d",
       "WITH c (x) AS (SELECT a FROM t), d AS (SELECT x FROM c) SELECT DISTINCT TOP 3 x FROM d"},
      // Words inside literals, quoted names and comments are not keywords.
      {"-- SELECT de prueba\nSELECT 'SELECT' AS [select] FROM t",
       "-- SELECT de prueba\nSELECT TOP 3 'SELECT' AS [select] FROM t"},
      {"/* WITH x AS (SELECT 1) */ SELECT a FROM t", "/* WITH x AS (SELECT 1) */ SELECT TOP 3 a FROM t"},
      {"SELECT SELECTOR FROM t", "SELECT TOP 3 SELECTOR FROM t"},
      {"SELECT a, (SELECT MAX(b) FROM u) AS m FROM t", "SELECT TOP 3 a, (SELECT MAX(b) FROM u) AS m FROM t"},
      {"SELECT TOP 1 a FROM t", "SELECT TOP 1 a FROM t"},
      // A compound query is limited as a whole.
      {"SELECT a FROM t UNION SELECT b FROM u ORDER BY 1",
       "SELECT TOP 3 * FROM (SELECT a FROM t UNION SELECT b FROM u) AS Primeras_Filas ORDER BY 1"},
      {"WITH c AS (SELECT a FROM t) SELECT a FROM c UNION ALL SELECT a FROM c",
       "WITH c AS (SELECT a FROM t) SELECT TOP 3 * FROM (SELECT a FROM c UNION ALL SELECT a FROM c) AS Primeras_Filas"},
      {"(SELECT a FROM t)", "SELECT TOP 3 * FROM ((SELECT a FROM t)) AS Primeras_Filas"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Dialecto("MSSQL").Primeras_Filas(c.select, 3), c.esperado) << c.select;
}

class PruebaDialectoLocal : public TPruebaBaseDatos {};

TEST_F(PruebaDialectoLocal, PrimerasFilasLocalesConDistinctYWith) {
  const TDialectoSQL& d = Dialecto("LOCAL");
  TQuery q;
  q.SQL.Add(
      d.Primeras_Filas("WITH c AS (SELECT DISTINCT Driver FROM KX_SYS_COMANDOS) SELECT Driver FROM c "
                       "ORDER BY Driver",
                       2));
  q.Open();
  // This needs at least two different drivers in the table; DISTINCT sits inside the WITH clause
  // and the limit applies outside it.
  EXPECT_EQ(q.RecordCount(), 2);
}

TEST_F(PruebaDialectoLocal, LasFormasLocalesCorrenEnSQLite) {
  const TDialectoSQL& d = Dialecto("LOCAL");
  TQuery q;
  // The date parameter appears several times, also within single forms, and is bound once by name.
  q.SQL.Add("SELECT " + d.Trunca_Fecha(":F") + " AS T, " + d.Suma_Dias(":F", "3") + " AS S, " +
            d.Concatena({"'x'", "'y'"}) + " AS C, " + d.Subcadena("'abcdef'", "2", "3") + " AS SUB, " +
            d.Fecha_Texto(":F") + " AS FT, " + d.Fecha_Texto("NULL") + " AS FN");
  q.ParamByName("F").AsDateTime(TFecha::Desde(QDateTime(QDate(2026, 12, 30), QTime(15, 45))));
  q.Open();
  EXPECT_EQ(q.FieldByName("T").AsString(), "2026-12-30 00:00:00.000");
  // Three days after 30 December falls on 2 January of the next year, and the time of day is kept,
  // while Trunca_Fecha clears it and still returns the full stored form.
  EXPECT_EQ(q.FieldByName("S").AsDateTime().Texto_Fecha_Hora(), "02/01/2027 15:45:00");
  EXPECT_EQ(q.FieldByName("C").AsString(), "xy");
  // Positions count from 1: starting at 2 and taking 3 characters of 'abcdef' gives 'bcd'.
  EXPECT_EQ(q.FieldByName("SUB").AsString(), "bcd");
  EXPECT_EQ(q.FieldByName("FT").AsString(), "30/12/2026");
  EXPECT_TRUE(q.FieldByName("FN").IsNull());
  q.SQL.Clear();
  q.SQL.Add(d.Primeras_Filas("SELECT Comando FROM KX_SYS_COMANDOS ORDER BY Driver", 1));
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
}

// A date stored in another text form compares as the date it is: each form, and NULL, gives the
// stored form of the same date-time; the other engines compare their own date columns.
TEST_F(PruebaDialectoLocal, FechaComparableDeOtrasFormas) {
  const TDialectoSQL& d = Dialecto("LOCAL");
  // The texts carry their own quotes because they go into the statement as SQL expressions. They
  // cover the T separator, a date without time, which gets midnight, and milliseconds, which must
  // survive.
  const struct {
    const char* sTexto;
    const char* sEsperado;
  } casos[] = {
      {"'2025-03-20T10:30:00'", "2025-03-20 10:30:00.000"},
      {"'2025-03-20'", "2025-03-20 00:00:00.000"},
      {"'1899-12-30'", "1899-12-30 00:00:00.000"},
      {"'2025-03-20 10:30:00.250'", "2025-03-20 10:30:00.250"},
      {"NULL", ""},
  };
  for (const auto& c : casos) {
    TQuery q;
    // COALESCE turns the null result into an empty text, so the NULL case can share the comparison
    // with the others.
    q.SQL.Add("SELECT COALESCE(" + d.Fecha_Comparable(c.sTexto) + ", '') AS F");
    q.Open();
    EXPECT_EQ(q.FieldByName("F").AsString(), c.sEsperado) << c.sTexto;
  }
  EXPECT_EQ(Dialecto("MSSQL").Fecha_Comparable("f"), "f");
}
