#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <ctime>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "DM_Global_Var.h"

TEST(Consulta, ParametrosConNombre) {
  struct Caso {
    const char* sql;
    const char* convertido;
    QStringList nombres;
  };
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
    QStringList nombres;
    EXPECT_EQ(Convierte_Parametros(c.sql, nombres), c.convertido) << c.sql;
    EXPECT_EQ(nombres, c.nombres) << c.sql;
  }
}

class PruebaConsulta : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    Ejecuta(
        QStringList{"CREATE TABLE T (Codigo VARCHAR(10) COLLATE RTRIM, Monto FLOAT, Fecha DATETIME, Nota VARCHAR(20) "
                    "COLLATE RTRIM)",
                    "INSERT INTO T VALUES ('A', 1.5, '2026-01-05 00:00:00.000', 'uno')",
                    "INSERT INTO T VALUES ('B ', 2.5, NULL, NULL)", "INSERT INTO T VALUES ('C', NULL, NULL, 'tres')"});
  }
};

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

TEST_F(PruebaConsulta, TextoComparaComoSQLServer) {
  TQuery q;
  q.SQL.Add("SELECT COUNT(*) AS N FROM T WHERE Codigo = :C");
  q.ParamByName("C").AsString("B");
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
}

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
  q.ParamByName("Fecha").AsDateTime(TFecha::Desde(QDateTime(QDate(2026, 12, 15), QTime(10, 30))));
  EXPECT_EQ(q.ExecSQL(), 1);
  q.ParamByName("Codigo").AsString("E");
  q.ParamByName("Fecha").AsFecha_O_Nulo(TFecha());
  q.ExecSQL();
  EXPECT_EQ(Valor("SELECT Fecha FROM T WHERE Codigo = 'D'"), "2026-12-15 10:30:00.000");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM T WHERE Codigo = 'E' AND Fecha IS NULL"), "1");

  TQuery l;
  l.SQL.Add("SELECT Fecha FROM T WHERE Fecha >= :Desde ORDER BY Fecha");
  l.ParamByName("Desde").AsDateTime(TFecha::Desde(2026, 1, 5));
  l.Open();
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
    FAIL() << "no lanzó";
  } catch (const EErrorBaseDatos& e) {
    ASSERT_GE(e.ErrorCount(), 1);
    EXPECT_TRUE(e.Errors()[0].Message.contains("TABLA_QUE_NO_EXISTE"));
    EXPECT_EQ(e.Sentencia(), QStringList{"SELECT * FROM TABLA_QUE_NO_EXISTE"});
  }
}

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
  EXPECT_EQ(Valor("SELECT SUM(Monto) FROM T WHERE Codigo LIKE 'L%'"), "1225");
}

TEST_F(PruebaConsulta, ElMismoTextoVueltoAArmarConservaLaSentenciaPreparada) {
  TQuery q;
  const qint64 preparadas = TQuery::Sentencias_Preparadas();
  QStringList vistos;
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
  EXPECT_DOUBLE_EQ(q.FieldByName("Monto").AsFloat(), 1.5);
  EXPECT_EQ(TQuery::Sentencias_Preparadas() - preparadas, 2);
  // The same statement after the old one is closed and unprepared.
  q.Unprepare();
  q.Open();
  EXPECT_EQ(TQuery::Sentencias_Preparadas() - preparadas, 3);
}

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
  EXPECT_EQ(q.FindParam("Otro"), nullptr);
  q.ParamByName("hasta").AsString("C");
  q.Open();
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
  EXPECT_EQ(q.Valor(2, 1).isNull(), true);
  const struct { int fila, campo; } fuera[] = {{0, q.Indice_Campo("NoExiste")}, {0, 2}, {3, 0}, {-1, 0}};
  for (const auto& f : fuera) EXPECT_THROW(q.Valor(f.fila, f.campo), EErrorBaseDatos) << f.fila << "," << f.campo;
  q.Close();
  EXPECT_THROW(q.Valor(0, 0), EErrorBaseDatos);
}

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
    interna.SQL.Clear();
    interna.SQL.Add("SELECT COUNT(*) AS N FROM T WHERE Codigo <= :C");
    interna.ParamByName("C").AsString(externa.FieldByName("Codigo").AsString());
    interna.Open();
    vistos << externa.FieldByName("Codigo").AsString().trimmed() + "=" + interna.FieldByName("N").AsString();
    externa.Next();
  }
  EXPECT_EQ(vistos, (QStringList{"A=1", "B=2", "C=3"}));
}
}  // namespace

TEST_F(PruebaConsulta, ConsultaMientrasSeLeeOtroResultadoSQLite) { Consulta_Anidada("ZEVSERVER"); }

TEST_F(PruebaConsulta, ConsultaMientrasSeLeeOtroResultadoODBC) {
  {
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
      EXPECT_EQ(l.FieldByName("Fecha").AsDateTime().Texto_Almacen(), f.Texto_Almacen());
      l.Next();
    }
    odbc.close();
  }
  QSqlDatabase::removeDatabase("ODBC_FECHAS");
  if (antes.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", antes);
  tzset();
}
