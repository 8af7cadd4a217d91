/*
 * Runs TQuery, the class that carries the SQL of these tests, against a SQLite database and checks
 * named parameters, reading by name and by position, nulls, dates, errors, reuse of prepared
 * statements and reconnection. The fixture adds a three-row table T to the base fixture's
 * database; tests write through Ejecuta or TQuery and read back through a query or Valor. Two
 * tests reach the same database file over a second connection by ODBC, and two others run the same
 * work through a plain QSqlQuery as the reference to match. The counters of prepared and executed
 * statements are static, so tests compare differences and not totals.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <ctime>
#include <functional>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "DM_Global_Var.h"

// Convierte_Parametros swaps each named parameter for a positional mark and lists the names in the
// order they appear. A repeated name is listed again with the case it was written in, so the list
// has one entry per mark; treating Empresa and empresa as one parameter is left to TQuery.
TEST(Consulta, ParametrosConNombre) {
  struct Caso {
    const char* sql;
    const char* convertido;
    QStringList nombres;
  };
  // A colon starts a parameter only in statement text. Inside single quotes, double quotes,
  // brackets or a line comment, and in the :: cast, it stays as it is, so the second case yields
  // C1 alone out of four colons. The doubled quote in 'it''s' must not end the literal early.
  const Caso casos[] = {
      {"SELECT * FROM T WHERE A = :Empresa AND B = :empresa",
       "SELECT * FROM T WHERE A = ? AND B = ?",
       {"Empresa", "empresa"}},
      {"SELECT ':NoEs', \"x:y\", [a:b] FROM T WHERE C=:C1", "SELECT ':NoEs', \"x:y\", [a:b] FROM T WHERE C=?", {"C1"}},
      {"SELECT CAST(x AS int)::text, 'it''s' FROM T -- :comentario\nWHERE D = :D",
       "SELECT CAST(x AS int)::text, 'it''s' FROM T -- :comentario\nWHERE D = ?",
       {"D"}},
      {"SELECT 1", "SELECT 1", {}},
  };
  for (const Caso& c : casos) {
    // A new list for each case, so that names found in one statement cannot show up in the next
    // comparison.
    QStringList nombres;
    EXPECT_EQ(Convierte_Parametros(c.sql, nombres), c.convertido) << c.sql;
    EXPECT_EQ(nombres, c.nombres) << c.sql;
  }
}

// The three rows differ in what they lack: A is complete, B is stored with a trailing blank and
// has no date or note, and C has no amount or date. Expected counts and values in the tests rest
// on exactly these rows.
class PruebaConsulta : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    // The base fixture goes first because Ejecuta works on the database it prepares.
    TPruebaBaseDatos::SetUp();
    Ejecuta(
        QStringList{"CREATE TABLE T (Codigo VARCHAR(10) COLLATE RTRIM, Monto FLOAT, Fecha DATETIME, Nota VARCHAR(20) "
                    "COLLATE RTRIM)",
                    "INSERT INTO T VALUES ('A', 1.5, '2026-01-05 00:00:00.000', 'uno')",
                    "INSERT INTO T VALUES ('B ', 2.5, NULL, NULL)", "INSERT INTO T VALUES ('C', NULL, NULL, 'tres')"});
  }
};

// CODIGO, codigo and Codigo name one parameter, so a single assignment fills both places in the
// statement. Field names follow the same rule, and an unknown name throws for parameters and
// fields alike.
TEST_F(PruebaConsulta, NombresDeParametroSinDistinguirMayusculas) {
  TQuery q;
  q.SQL.Add("SELECT Monto FROM T WHERE Codigo = :CODIGO OR Codigo = :codigo");
  q.ParamByName("Codigo").AsString("A");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(q.FieldByName("monto").AsFloat(), 1.5);
  EXPECT_THROW(q.ParamByName("NoExiste"), EErrorBaseDatos);
  EXPECT_THROW(q.FieldByName("NoExiste"), EErrorBaseDatos);
}

// The row is stored as 'B ' and searched as 'B'. The RTRIM collation on the column ignores
// trailing blanks, which gives SQLite the same answer as SQL Server; a table created without it
// would find nothing here.
TEST_F(PruebaConsulta, TextoComparaComoSQLServer) {
  TQuery q;
  q.SQL.Add("SELECT COUNT(*) AS N FROM T WHERE Codigo = :C");
  q.ParamByName("C").AsString("B");
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
}

// Reading a null never throws in these cases: a number gives 0, a date gives the null date and a
// text gives an empty string. Code that must tell a null amount from a real zero has to ask
// IsNull.
TEST_F(PruebaConsulta, NulosSegunLasReglasDelSistema) {
  TQuery q;
  q.SQL.Add("SELECT Codigo, Monto, Fecha, Nota FROM T WHERE Codigo = 'C'");
  q.Open();
  EXPECT_DOUBLE_EQ(q.FieldByName("Monto").AsFloat(), 0);
  EXPECT_TRUE(q.FieldByName("Fecha").AsDateTime().Es_Nula());
  EXPECT_TRUE(q.FieldByName("Monto").IsNull());
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("SELECT Nota FROM T WHERE Codigo = 'B'");
  q.Open();
  EXPECT_EQ(q.FieldByName("Nota").AsString(), "");
}

TEST_F(PruebaConsulta, FechasSeGuardanEnLaFormaDeTexto) {
  TQuery q;
  q.SQL.Add("INSERT INTO T (Codigo, Fecha) VALUES (:Codigo, :Fecha)");
  q.ParamByName("Codigo").AsString("D");
  // Dates are kept as text with milliseconds, year first, so text order is also date order and the
  // range filter further down can compare strings.
  q.ParamByName("Fecha").AsDateTime(TFecha::Desde(QDateTime(QDate(2026, 12, 15), QTime(10, 30))));
  EXPECT_EQ(q.ExecSQL(), 1);
  q.ParamByName("Codigo").AsString("E");
  // AsFecha_O_Nulo turns a null date into a database NULL, which the count on row E confirms.
  q.ParamByName("Fecha").AsFecha_O_Nulo(TFecha());
  q.ExecSQL();
  EXPECT_EQ(Valor("SELECT Fecha FROM T WHERE Codigo = 'D'"), "2026-12-15 10:30:00.000");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM T WHERE Codigo = 'E' AND Fecha IS NULL"), "1");

  TQuery l;
  l.SQL.Add("SELECT Fecha FROM T WHERE Fecha >= :Desde ORDER BY Fecha");
  l.ParamByName("Desde").AsDateTime(TFecha::Desde(2026, 1, 5));
  l.Open();
  // Only A and D qualify. A's stored text equals the bound lower limit and is therefore included,
  // while B, C and E have a NULL date, which no comparison matches.
  ASSERT_EQ(l.RecordCount(), 2);
  EXPECT_EQ(l.FieldByName("Fecha").AsDateTime(), TFecha::Desde(2026, 1, 5));
  l.Next();
  EXPECT_EQ(l.FieldByName("Fecha").AsDateTime().Texto_Fecha_Hora(), "15/12/2026 10:30:00");
}

TEST_F(PruebaConsulta, ErrorDelServidorComoUnaExcepcionConSuLista) {
  TQuery q;
  q.SQL.Add("SELECT * FROM TABLA_QUE_NO_EXISTE");
  try {
    q.Open();
    // Reached only when Open does not throw; without it a silent success would pass the test.
    FAIL() << "no lanzó";
  } catch (const EErrorBaseDatos& e) {
    ASSERT_GE(e.ErrorCount(), 1);
    EXPECT_TRUE(e.Errors()[0].Message.contains("TABLA_QUE_NO_EXISTE"));
    // The exception carries the statement as a list of lines, so a one-line query gives a list of
    // one.
    EXPECT_EQ(e.Sentencia(), QStringList{"SELECT * FROM TABLA_QUE_NO_EXISTE"});
  }
}

// Binding new values must not prepare the statement again: fifty runs add 50 to the executed
// counter and 1 to the prepared one.
TEST_F(PruebaConsulta, LoteReutilizaLaSentenciaPreparada) {
  TQuery q;
  q.SQL.Add("INSERT INTO T (Codigo, Monto) VALUES (:C, :M)");
  const qint64 antes = TQuery::Sentencias_Ejecutadas();
  const qint64 preparadas = TQuery::Sentencias_Preparadas();
  for (int i = 0; i < 50; ++i) {
    q.ParamByName("C").AsString(QString("L%1").arg(i));
    q.ParamByName("M").AsFloat(i);
    q.ExecSQL();
  }
  EXPECT_EQ(TQuery::Sentencias_Ejecutadas() - antes, 50);
  EXPECT_EQ(TQuery::Sentencias_Preparadas() - preparadas, 1);
  // The amounts run from 0 to 49 and add up to 49 * 50 / 2 = 1225, which shows that each run used
  // its own value. The L prefix keeps the fixture's rows out of the sum.
  EXPECT_EQ(Valor("SELECT SUM(Monto) FROM T WHERE Codigo LIKE 'L%'"), "1225");
}

TEST_F(PruebaConsulta, ElMismoTextoVueltoAArmarConservaLaSentenciaPreparada) {
  TQuery q;
  const qint64 preparadas = TQuery::Sentencias_Preparadas();
  QStringList vistos;
  // The first code comes back at the end, so the third pass must return 'uno' again from the
  // reused statement and not the result left by the second.
  for (const char* codigo : {"A", "C", "A"}) {
    // The routine's habit: clear, add the lines again, bind, open.
    q.SQL.Clear();
    q.SQL.Add("SELECT Nota FROM T");
    q.SQL.Add("WHERE Codigo = :Codigo");
    q.ParamByName("codigo").AsString(codigo);
    q.Open();
    vistos << q.FieldByName("Nota").AsString();
  }
  EXPECT_EQ(vistos, (QStringList{"uno", "tres", "uno"}));
  EXPECT_EQ(TQuery::Sentencias_Preparadas() - preparadas, 1);

  // Another text is prepared anew, and the value of a parameter whose name stays is kept.
  q.SQL.Clear();
  q.SQL.Add("SELECT Monto FROM T WHERE Codigo = :Codigo");
  q.Open();
  // Nothing is bound after the text changed: the 'A' left by the last pass of the loop still
  // applies and selects the amount 1.5.
  EXPECT_DOUBLE_EQ(q.FieldByName("Monto").AsFloat(), 1.5);
  EXPECT_EQ(TQuery::Sentencias_Preparadas() - preparadas, 2);
  // The same statement after the old one is closed and unprepared.
  q.Unprepare();
  q.Open();
  EXPECT_EQ(TQuery::Sentencias_Preparadas() - preparadas, 3);
}

// The parameter list follows the text even before the query is opened. Adding a line may bring new
// parameters but must not lose values already given, and the names can be asked for in another
// case.
TEST_F(PruebaConsulta, LosParametrosSeLeenDelTextoAlPedirlos) {
  TQuery q;
  q.SQL.Add("SELECT COUNT(*) AS N FROM T");
  EXPECT_EQ(q.ParamCount(), 0);
  q.SQL.Add("WHERE Codigo >= :Desde");
  q.ParamByName("Desde").AsString("B");
  // A line added after a parameter was bound keeps its value.
  q.SQL.Add("AND Codigo <= :Hasta");
  EXPECT_EQ(q.ParamCount(), 2);
  EXPECT_EQ(q.FindParam("DESDE")->Value().toString(), "B");
  // FindParam answers an unknown name with a null pointer, where ParamByName throws, so its result
  // has to be tested before use when the name may be missing.
  EXPECT_EQ(q.FindParam("Otro"), nullptr);
  q.ParamByName("hasta").AsString("C");
  q.Open();
  // The range from 'B' to 'C' takes in the row stored as 'B ', again because of the RTRIM
  // collation, and so counts two.
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 2);
  // Text set whole, and cleared: no parameters are left.
  q.SQL.Text("SELECT Codigo FROM T WHERE Codigo = :Uno\nOR Codigo = :Dos");
  EXPECT_EQ(q.ParamCount(), 2);
  q.SQL.Clear();
  EXPECT_EQ(q.ParamCount(), 0);
}

// A loader that reads by position: a column the result lacks (Indice_Campo's -1) or a row past
// the last is a database error, never a read outside the result.
TEST_F(PruebaConsulta, ValorFueraDelResultadoEsErrorDeBaseDeDatos) {
  TQuery q;
  q.SQL.Add("SELECT Codigo, Monto FROM T ORDER BY Codigo");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 3);
  // Row 2, column 1 is the null amount of C: a null inside the result is an ordinary value and not
  // an error.
  EXPECT_EQ(q.Valor(2, 1).isNull(), true);
  // In order: a column name that was not found, a column just past the last, a row just past the
  // last, and a negative row. Rows and columns count from zero, so with three rows and two columns
  // the limits are 2 and 1.
  const struct { int fila, campo; } fuera[] = {{0, q.Indice_Campo("NoExiste")}, {0, 2}, {3, 0}, {-1, 0}};
  for (const auto& f : fuera) EXPECT_THROW(q.Valor(f.fila, f.campo), EErrorBaseDatos) << f.fila << "," << f.campo;
  q.Close();
  EXPECT_THROW(q.Valor(0, 0), EErrorBaseDatos);
}

// The match covers letters outside ASCII, so AÑO finds Año, and it takes the whole name: Import
// does not find Importe_Total. An absent name gives -1 here and an exception from FieldByName.
TEST_F(PruebaConsulta, CamposPorNombreSinDistinguirMayusculas) {
  TQuery q;
  q.SQL.Add("SELECT Codigo, Monto AS Importe_Total, Nota AS \"Año\" FROM T ORDER BY Codigo");
  q.Open();
  ASSERT_EQ(q.FieldCount(), 3);
  EXPECT_EQ(q.Indice_Campo("CODIGO"), 0);
  EXPECT_EQ(q.Indice_Campo("importe_total"), 1);
  EXPECT_EQ(q.Indice_Campo("AÑO"), 2);
  EXPECT_EQ(q.Indice_Campo("Import"), -1);
  EXPECT_EQ(q.FieldByName("año").AsString(), "uno");
  q.Last();
  EXPECT_EQ(q.FieldByName("CODIGO").AsString(), "C");
  // Valor addresses a row directly, so the cursor standing on the last row does not matter. It
  // also returns the stored text with its trailing blank.
  EXPECT_EQ(q.Valor(1, 0).toString(), "B ");
  // A closed query has no fields.
  q.Close();
  EXPECT_EQ(q.FieldCount(), 0);
  EXPECT_FALSE(q.FindField("Codigo"));
}

namespace {
// Walks a result while a second query runs for every row on the same connection.
void Consulta_Anidada(const QString& conexion) {
  TQuery externa(conexion);
  TQuery interna(conexion);
  externa.SQL.Add("SELECT Codigo FROM T ORDER BY Codigo");
  externa.Open();
  QStringList vistos;
  while (!externa.Eof()) {
    // The inner query is rebuilt and opened again while the outer one is still being walked; the
    // outer cursor and its current row must not be disturbed.
    interna.SQL.Clear();
    interna.SQL.Add("SELECT COUNT(*) AS N FROM T WHERE Codigo <= :C");
    interna.ParamByName("C").AsString(externa.FieldByName("Codigo").AsString());
    interna.Open();
    // The trim removes the blank stored in 'B ', which would otherwise appear in the joined text.
    vistos << externa.FieldByName("Codigo").AsString().trimmed() + "=" + interna.FieldByName("N").AsString();
    externa.Next();
  }
  // Each number counts the codes up to and including the row's own, so the sequence 1, 2, 3 proves
  // both that no outer row was skipped and that every inner run saw the right code.
  EXPECT_EQ(vistos, (QStringList{"A=1", "B=2", "C=3"}));
}
}  // namespace

TEST_F(PruebaConsulta, ConsultaMientrasSeLeeOtroResultadoSQLite) { Consulta_Anidada("ZEVSERVER"); }

TEST_F(PruebaConsulta, ConsultaMientrasSeLeeOtroResultadoODBC) {
  {
    // The handle lives in an inner block because Qt requires that no QSqlDatabase object or query
    // still uses a connection when it is removed. The queries end with Consulta_Anidada and the
    // handle ends with the block.
    QSqlDatabase odbc = QSqlDatabase::addDatabase("QODBC", "ODBC_PRUEBA");
    odbc.setDatabaseName("DRIVER={SQLite3};Database=" + Archivo_BD());
    ASSERT_TRUE(odbc.open()) << odbc.lastError().text().toStdString();
    Consulta_Anidada("ODBC_PRUEBA");
    odbc.close();
  }
  QSqlDatabase::removeDatabase("ODBC_PRUEBA");
}

TEST_F(PruebaConsulta, FechasPorODBCConservanElDiaYLaHora) {
  // Santiago has no 2022-09-11 00:00 in local time: the bound date must not move.
  const QByteArray antes = qgetenv("TZ");
  qputenv("TZ", "America/Santiago");
  // The C library rereads TZ only when told to, so each change of the variable in this test is
  // followed by tzset.
  tzset();
  {
    QSqlDatabase odbc = QSqlDatabase::addDatabase("QODBC", "ODBC_FECHAS");
    odbc.setDatabaseName("DRIVER={SQLite3};Database=" + Archivo_BD());
    ASSERT_TRUE(odbc.open()) << odbc.lastError().text().toStdString();
    const TFecha fechas[] = {TFecha::Desde(2022, 9, 11), TFecha::Desde(QDateTime(QDate(2026, 3, 31), QTime(18, 5, 7)))};
    TQuery q("ODBC_FECHAS");
    q.SQL.Add("INSERT INTO T (Codigo, Fecha) VALUES (:C, :F)");
    int i = 0;
    for (const TFecha f : fechas) {
      // The codes O0 and O1 follow the order of the array, so reading them back sorted by code
      // lines each row up with its date.
      q.ParamByName("C").AsString(QString("O%1").arg(i++));
      q.ParamByName("F").AsDateTime(f);
      q.ExecSQL();
    }
    // Written as the day and time given (read back on the SQLite connection).
    TQuery l;
    l.SQL.Add("SELECT Fecha FROM T WHERE Codigo LIKE 'O%' ORDER BY Codigo");
    l.Open();
    ASSERT_EQ(l.RecordCount(), 2);
    for (const TFecha f : fechas) {
      // Comparing the stored text form checks day and time together, to the second for 18:05:07.
      EXPECT_EQ(l.FieldByName("Fecha").AsDateTime().Texto_Almacen(), f.Texto_Almacen());
      l.Next();
    }
    odbc.close();
  }
  QSqlDatabase::removeDatabase("ODBC_FECHAS");
  // A null byte array means TZ was not set at all, which differs from being set to an empty text,
  // so it is removed again and not written back. The change affects the whole process and would
  // otherwise reach later tests.
  if (antes.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", antes);
  tzset();
}

// A query prepared before its connection is closed and opened again runs its statement anew,
// with or without parameters, and keeps the values bound before.
TEST_F(PruebaConsulta, LaConsultaPreparadaSobreviveAUnaReconexion) {
  // One query has a parameter and the other has none, so both ways of running a prepared statement
  // are tried after the connection under them has been closed.
  TQuery con_parametros, sin_parametros;
  con_parametros.SQL.Add("SELECT Nota FROM T WHERE Codigo = :Codigo");
  con_parametros.ParamByName("Codigo").AsString("A");
  con_parametros.Open();
  sin_parametros.SQL.Add("SELECT COUNT(*) AS N FROM T");
  sin_parametros.Open();
  {
    // The second argument asks for the handle without opening the connection, leaving close and
    // open under the test's control.
    QSqlDatabase db = QSqlDatabase::database("ZEVSERVER", false);
    db.close();
    ASSERT_TRUE(db.open());
  }
  con_parametros.Open();
  EXPECT_EQ(con_parametros.FieldByName("Nota").AsString(), "uno");
  sin_parametros.Open();
  EXPECT_EQ(sin_parametros.FieldByName("N").AsInteger(), 3);

  // The main connection made again by the connection module.
  ASSERT_TRUE(dmBaseDatos->Abre_Local(Archivo_BD()));
  // Here the value changes after the reconnection, so the statement prepared anew must bind 'C'
  // and not the 'A' it held before.
  con_parametros.ParamByName("Codigo").AsString("C");
  con_parametros.Open();
  EXPECT_EQ(con_parametros.FieldByName("Nota").AsString(), "tres");
}

// Values as the engine's own driver gives them: the same type and value, column by column,
// and the same declared type, for the kinds of columns and expressions the program reads.
TEST_F(PruebaConsulta, ValoresYTiposComoLosDaElDriver) {
  // The second row is all nulls and the third puts values in columns of another kind, which SQLite
  // accepts: a text in an integer column stays text. The big integer 9007199254740993 is 2^53 + 1,
  // which a double cannot hold, so a detour through floating point would be noticed.
  Ejecuta(QStringList{
      "CREATE TABLE V (I INTEGER, N INT, F FLOAT, D DOUBLE, R REAL, M NUMERIC(18,4), DEC DECIMAL(10,2), "
      "S VARCHAR(10) COLLATE RTRIM, C CHAR(3), DT DATETIME, B BLOB, BO BOOLEAN, SM SMALLINT, BI BIGINT, BT BIT, X)",
      "INSERT INTO V VALUES (7, -3, 1.25, 2.5, 0.1, 12.3456, 10, 'texto ', 'ab', '2026-01-05 00:00:00.000', "
      "x'00ff', 1, 2, 9007199254740993, 1, 'libre')",
      "INSERT INTO V VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
      "NULL, NULL)",
      "INSERT INTO V VALUES (1.5, 'x', 3, '4', 5, 6, 'siete', 8, 9, 10, 'once', 0, 12.5, 13, 0, x'01')"});
  // Besides plain columns, the list covers expressions, literals and quoted names, which have no
  // declared column type of their own, and a query without rows, where names and types must come
  // from the statement alone.
  const QStringList consultas = {
      "SELECT * FROM V ORDER BY rowid",
      "SELECT 1 AS Uno, 1.5 AS Real, 'x' AS Texto, NULL AS Nulo, x'0102' AS Bytes, '' AS Vacio, "
      "COUNT(*) AS Cuenta, \"I\", V.S, I + F AS Suma, 2 AS \"a.b\" FROM V GROUP BY I ORDER BY I",
      "SELECT I, S, 1 + 1 AS Dos FROM V WHERE 0 = 1",
  };
  for (const QString& sql : consultas) {
    QSqlQuery qt(QSqlDatabase::database("ZEVSERVER", false));
    qt.setForwardOnly(true);
    ASSERT_TRUE(qt.exec(sql)) << qt.lastError().text().toStdString();
    TQuery q;
    q.SQL.Add(sql);
    q.Open();
    const QSqlRecord registro = qt.record();
    ASSERT_EQ(q.FieldCount(), registro.count()) << sql.toStdString();
    for (int c = 0; c < registro.count(); ++c) {
      EXPECT_EQ(q.FieldName(c), registro.fieldName(c)) << sql.toStdString();
      EXPECT_EQ(q.Tipo_Declarado(c), registro.field(c).metaType().id())
          << sql.toStdString() << " " << registro.fieldName(c).toStdString();
    }
    int fila = 0;
    while (qt.next()) {
      // Stops before Valor would be asked for a row the result does not have.
      ASSERT_LT(fila, q.RecordCount()) << sql.toStdString();
      for (int c = 0; c < registro.count(); ++c) {
        const QVariant esperado = qt.value(c), leido = q.Valor(fila, c);
        // The type is compared apart from the value because QVariant can find an integer and a
        // floating-point number equal.
        EXPECT_EQ(leido.metaType(), esperado.metaType())
            << sql.toStdString() << " fila " << fila << " " << registro.fieldName(c).toStdString();
        EXPECT_EQ(leido, esperado) << sql.toStdString() << " fila " << fila << " "
                                   << registro.fieldName(c).toStdString();
        EXPECT_EQ(leido.isNull(), esperado.isNull());
      }
      ++fila;
    }
    // The loop follows the driver's rows, so only this count reveals extra rows on the TQuery
    // side.
    EXPECT_EQ(fila, q.RecordCount()) << sql.toStdString();
  }
}

// Values bound as the driver binds them: a null text is NULL, an empty one is empty text,
// numbers keep their kind, and a repeated name takes one value at every place it appears.
TEST_F(PruebaConsulta, ValoresLigadosComoLosLigaElDriver) {
  // A, B and C are declared without a type, so SQLite keeps each value in the storage class it was
  // bound with and typeof shows it unchanged.
  Ejecuta("CREATE TABLE L (K VARCHAR(5) COLLATE RTRIM, A, B, C)");
  struct Caso {
    const char* clave;
    QVariant valor;
    const char* tipo;  // typeof() of what was written
  };
  const Caso casos[] = {
      {"NUL", QVariant(QMetaType::fromType<QString>()), "null"},
      {"NULS", QVariant(QString()), "null"},
      {"VAC", QVariant(QString("")), "text"},
      {"TXT", QVariant(QString("ñandú")), "text"},
      {"ENT", QVariant(qint64(5000000000)), "integer"},
      {"INT", QVariant(7), "integer"},
      {"BOO", QVariant(true), "integer"},
      {"DBL", QVariant(2.75), "real"},
      {"BYT", QVariant(QByteArray("\x00\x01", 2)), "blob"},
      {"NBY", QVariant(QByteArray()), "null"},
  };
  TQuery q;
  // Three spellings of one name fill three columns, so a single assignment must reach all of them.
  q.SQL.Add("INSERT INTO L (K, A, B, C) VALUES (:K, :Valor, :VALOR, :valor)");
  for (const Caso& c : casos) {
    q.ParamByName("K").AsString(c.clave);
    q.ParamByName("Valor").Value(c.valor);
    q.ExecSQL();
  }
  for (const Caso& c : casos) {
    // The same value is bound through Qt's own driver into a reference row named QT.
    QSqlQuery qt(QSqlDatabase::database("ZEVSERVER", false));
    qt.prepare("INSERT INTO L (K, A) VALUES ('QT', ?)");
    qt.addBindValue(c.valor);
    ASSERT_TRUE(qt.exec());
    // The three types are joined without a separator, so a null gives 'nullnullnull' and any
    // column that differs breaks the match.
    EXPECT_EQ(Valor(QString("SELECT typeof(A) || typeof(B) || typeof(C) FROM L WHERE K = '%1'").arg(c.clave)),
              QString(c.tipo).repeated(3))
        << c.clave;
    EXPECT_EQ(Valor("SELECT typeof(A) FROM L WHERE K = 'QT'"), c.tipo) << c.clave;
    // IS is used in place of = because it also holds between two nulls; with = the null cases
    // would count zero.
    EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM L a JOIN L b ON b.K = 'QT' AND a.A IS b.A AND a.B IS b.A AND "
                            "a.C IS b.A WHERE a.K = '%1'")
                        .arg(c.clave)),
              "1")
        << c.clave;
    // The reference row has to go before the next case, since the join expects exactly one row
    // named QT.
    Ejecuta("DELETE FROM L WHERE K = 'QT'");
  }
}

// A statement the engine refuses while it runs is a database error with the engine's text and
// code, and the query is usable afterwards.
TEST_F(PruebaConsulta, ErrorAlEjecutarConElTextoYCodigoDelMotor) {
  Ejecuta("CREATE TABLE U (K VARCHAR(5) COLLATE RTRIM PRIMARY KEY)");
  TQuery q;
  q.SQL.Add("INSERT INTO U VALUES (:K)");
  q.ParamByName("K").AsString("A");
  q.ExecSQL();
  try {
    // The second run repeats the key 'A', still bound, and the primary key refuses it.
    q.ExecSQL();
    FAIL() << "no lanzó";
  } catch (const EErrorBaseDatos& e) {
    ASSERT_GE(e.ErrorCount(), 1);
    EXPECT_TRUE(e.Errors()[0].Message.contains("UNIQUE")) << e.Errors()[0].Message.toStdString();
    EXPECT_EQ(e.Errors()[0].Codigo, "1555");  // the engine's extended code, as the driver gives it
  }
  q.ParamByName("K").AsString("B");
  // The same prepared query accepts a new key after the failure, and the table ends with two rows,
  // so the refused one left nothing behind.
  EXPECT_EQ(q.ExecSQL(), 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM U"), "2");
}

// One parameter given values of one kind after another: each run binds the last one given.
TEST_F(PruebaConsulta, ElParametroLigaElUltimoValorDado) {
  Ejecuta("CREATE TABLE P (N INTEGER, A)");
  TQuery q;
  q.SQL.Add("INSERT INTO P (N, A) VALUES (:N, :A)");
  // The reference is taken once and used in every step, so it must stay valid while N is looked up
  // and the statement runs in between.
  TParametro& a = q.ParamByName("A");
  // The steps repeat a kind, change from one kind to another and put nulls in between, because a
  // value or type left from the previous run would show up at just those changes.
  const std::function<void()> pasos[] = {
      [&] { a.AsString("uno"); },
      [&] { a.AsString("dos"); },
      [&] { a.AsFloat(1.5); },
      [&] { a.AsFloat(2.5); },
      [&] { a.AsInteger(3); },
      [&] { a.AsInteger(4); },
      [&] { a.AsDateTime(TFecha::Desde(2026, 1, 5)); },
      [&] { a.AsString("tres"); },
      [&] { a.Clear(); },
      [&] { a.AsString("cuatro"); },
      [&] { a.AsFecha_O_Nulo(TFecha()); },
      [&] { a.AsInteger(5); },
      [&] { a.AsString(QString()); },
      [&] { a.AsString(QStringLiteral("")); },
      [&] { a.AsString(QStringLiteral("año")); },
      [&] { a.AsString(QStringLiteral("seis")); },
      [&] { a.Value(QVariant(QStringLiteral("siete"))); },
      [&] { a.AsString(QStringLiteral("ocho")); },
      [&] { a.Value(QVariant(QString())); },
      [&] { a.AsFloat(9.5); },
  };
  int n = 0;
  for (const auto& paso : pasos) {
    paso();
    // N numbers the steps so that the rows can be read back in the order they were written.
    q.ParamByName("N").AsInteger(n++);
    q.ExecSQL();
  }
  TQuery l;
  // The type is written next to the value because COALESCE shows a null and an empty text alike:
  // the first reads 'null:' and the second 'text:'.
  l.SQL.Add("SELECT group_concat(typeof(A) || ':' || COALESCE(A, ''), '|') AS V FROM (SELECT A FROM P ORDER BY N)");
  l.Open();
  EXPECT_EQ(l.FieldByName("V").AsString(),
            "text:uno|text:dos|real:1.5|real:2.5|integer:3|integer:4|text:2026-01-05 00:00:00.000|text:tres|null:|"
            "text:cuatro|null:|integer:5|null:|text:|text:año|text:seis|text:siete|text:ocho|null:|real:9.5");
}
