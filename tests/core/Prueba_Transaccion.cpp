#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "Reintentos.h"
#include "Transaccion.h"

class PruebaTransaccion : public TPruebaBaseDatos {
 protected:
  // A database held by another copy is waited for briefly.
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    iEspera_Reintento_Folio = 10;
    iIntentos_Folio = 3;
  }
  void Graba(const QString& valor) {
    TTransaccion t;
    TQuery q;
    q.SQL.Add("INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('P', 'X', :V)");
    q.ParamByName("V").AsString(valor);
    q.ExecSQL();
    t.Confirmar();
  }
  QString Filas() { return Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'P'"); }
};

TEST_F(PruebaTransaccion, FueraDeTransaccionConfirmaPorSiSola) {
  Graba("1");
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(Filas(), "1");
}

TEST_F(PruebaTransaccion, DentroDeLaDelLlamadorLaDeshaceElLlamador) {
  {
    TTransaccion llamador;
    Graba("1");
    Graba("2");
    EXPECT_TRUE(dmBaseDatos->En_Transaccion());
    llamador.Deshacer();
  }
  EXPECT_EQ(Filas(), "0");
}

TEST_F(PruebaTransaccion, SalirSinConfirmarDeshaceLoQueEmpezo) {
  try {
    TTransaccion t;
    TQuery q;
    q.SQL.Add("INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('P', 'X', '1')");
    q.ExecSQL();
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO TABLA_INEXISTENTE VALUES (1)");
    q.ExecSQL();
    t.Confirmar();
  } catch (const EErrorBaseDatos&) {
  }
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(Filas(), "0");
}

namespace {
// A second connection to the test database, as another running copy would hold.
class TOtraConexion {
 public:
  explicit TOtraConexion(const QString& archivo) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "OTRA_COPIA");
    db.setDatabaseName(archivo);
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
    db.open();
  }
  ~TOtraConexion() {
    { QSqlDatabase::database("OTRA_COPIA").close(); }
    QSqlDatabase::removeDatabase("OTRA_COPIA");
  }
  bool Ejecuta(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database("OTRA_COPIA"));
    return q.exec(sql);
  }
  QString Valor(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database("OTRA_COPIA"));
    return q.exec(sql) && q.next() ? q.value(0).toString() : QString("error");
  }
};

void Inserta(const QString& valor) {
  TQuery q;
  q.SQL.Add("INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('P', :Parametro, :V)");
  q.ParamByName("Parametro").AsString("X" + valor);
  q.ParamByName("V").AsString(valor);
  q.ExecSQL();
}
}  // namespace

class PruebaTransaccionMotor : public PruebaTransaccion {
 protected:
  void SetUp() override {
    PruebaTransaccion::SetUp();
    // The database itself rolls the whole transaction back, or only the statement.
    Ejecuta(
        {"CREATE TRIGGER deshace BEFORE INSERT ON KX_SYS_PARAM_PROCESO WHEN NEW.Valor = 'DESHACE' "
         "BEGIN SELECT RAISE(ROLLBACK, 'deshecha por la base'); END",
         "CREATE TRIGGER rechaza BEFORE INSERT ON KX_SYS_PARAM_PROCESO WHEN NEW.Valor = 'RECHAZA' "
         "BEGIN SELECT RAISE(ABORT, 'rechazada'); END"});
  }
};

TEST_F(PruebaTransaccionMotor, LaQueLaBaseDeshizoSolaSeInformaYNadaPosteriorQueda) {
  {
    TTransaccion t;
    Inserta("1");
    EXPECT_THROW(Inserta("DESHACE"), EErrorBaseDatos);
    EXPECT_TRUE(dmBaseDatos->Transaccion_Perdida());
    // The caller goes on: its next writes raise instead of running in autocommit.
    EXPECT_THROW(Inserta("2"), EErrorBaseDatos);
    EXPECT_THROW(Graba("3"), EErrorBaseDatos);
    EXPECT_FALSE(t.Confirmar());
  }
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(Filas(), "0");
  // The next transaction is a sound one.
  Graba("4");
  EXPECT_EQ(Filas(), "1");
}

TEST_F(PruebaTransaccionMotor, SuDeshacerTambienLoInforma) {
  TTransaccion t;
  Inserta("1");
  try {
    Inserta("DESHACE");
  } catch (const EErrorBaseDatos& e) {
    EXPECT_TRUE(e.Mensaje().contains("deshecha por la base"));
  }
  // A helper nested in it answers that the caller's transaction is gone.
  EXPECT_FALSE(t.Deshacer());
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(Filas(), "0");
}

TEST_F(PruebaTransaccionMotor, UnErrorQueSoloDeshaceLaSentenciaNoTerminaLaTransaccion) {
  {
    TTransaccion t;
    Inserta("1");
    EXPECT_THROW(Inserta("RECHAZA"), EErrorBaseDatos);
    EXPECT_FALSE(dmBaseDatos->Transaccion_Perdida());
    Inserta("2");
    EXPECT_TRUE(t.Confirmar());
  }
  EXPECT_EQ(Filas(), "2");
}

TEST_F(PruebaTransaccion, AnidadaNoTerminaLaDelLlamador) {
  TOtraConexion otra(Archivo_BD());
  {
    TTransaccion llamador;
    {
      TTransaccion anidada;
      EXPECT_FALSE(anidada.Propia());
      Inserta("1");
      EXPECT_TRUE(anidada.Confirmar());
    }
    {
      TTransaccion anidada;
      Inserta("2");
      EXPECT_TRUE(anidada.Deshacer());
    }
    {
      TTransaccion anidada;
      Inserta("3");
    }  // left without Confirmar: still the caller's to end
    EXPECT_TRUE(dmBaseDatos->En_Transaccion());
    EXPECT_EQ(otra.Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'P'"), "0");
    EXPECT_TRUE(llamador.Confirmar());
  }
  EXPECT_EQ(Filas(), "3");
}

TEST_F(PruebaTransaccion, TomaElBloqueoDeEscrituraAlEmpezar) {
  TOtraConexion otra(Archivo_BD());
  {
    TTransaccion t;
    // Nothing written yet, and another copy can no longer start to write.
    EXPECT_FALSE(otra.Ejecuta("BEGIN IMMEDIATE"));
    EXPECT_EQ(otra.Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'P'"), "0");
  }
  EXPECT_TRUE(otra.Ejecuta("BEGIN IMMEDIATE"));
  EXPECT_TRUE(otra.Ejecuta("ROLLBACK"));
}

TEST_F(PruebaTransaccion, SiNoPuedeEmpezarLanzaYElTrabajoNoCorre) {
  TOtraConexion otra(Archivo_BD());
  ASSERT_TRUE(otra.Ejecuta("BEGIN IMMEDIATE"));
  Ejecuta("PRAGMA busy_timeout = 50");
  bool corrio = false;
  EXPECT_THROW(
      {
        TTransaccion t;
        corrio = true;
        Inserta("1");
        t.Confirmar();
      },
      EErrorBaseDatos);
  EXPECT_FALSE(corrio);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_TRUE(otra.Ejecuta("ROLLBACK"));
  EXPECT_EQ(Filas(), "0");

  // Without a connection module there is no transaction to ask for.
  TdmBaseDatos* base = dmBaseDatos;
  dmBaseDatos = nullptr;
  EXPECT_THROW(TTransaccion{}, EErrorBaseDatos);
  dmBaseDatos = base;
}

// The begin and the commit stay prepared while the connection stays open: closed and opened
// again, by the driver or by the module, the next transaction still begins and commits.
TEST_F(PruebaTransaccion, TrasCerrarYAbrirLaConexionVuelveAEmpezarYConfirmar) {
  Graba("1");
  {
    QSqlDatabase db = QSqlDatabase::database(dmBaseDatos->Nombre_Conexion(), false);
    db.close();
    ASSERT_TRUE(db.open());
  }
  Graba("2");
  EXPECT_EQ(Filas(), "2");
  QString error;
  ASSERT_TRUE(dmBaseDatos->Abre_Local(Archivo_BD(), &error)) << error.toStdString();
  Graba("3");
  EXPECT_EQ(Filas(), "3");
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

// Another copy writing: the begin waits, with the window alive, and starts once it is released;
// held past the tries, it fails saying so in Spanish and the work never runs.
TEST_F(PruebaTransaccion, EsperaALaOtraCopiaYSiNoLaSueltaLoDice) {
  TOtraConexion otra(Archivo_BD());
  Ejecuta("PRAGMA busy_timeout = 20");
  iIntentos_Folio = 100;
  ASSERT_TRUE(otra.Ejecuta("BEGIN IMMEDIATE"));
  ASSERT_TRUE(otra.Ejecuta("INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('P', 'O', 'otra')"));
  QTimer::singleShot(300, [&] { otra.Ejecuta("COMMIT"); });
  QElapsedTimer reloj;
  reloj.start();
  {
    TTransaccion t;
    EXPECT_GE(reloj.elapsed(), 250);
    Inserta("1");
    EXPECT_TRUE(t.Confirmar());
  }
  EXPECT_EQ(Filas(), "2");

  ASSERT_TRUE(otra.Ejecuta("BEGIN IMMEDIATE"));
  iIntentos_Folio = 3;
  bool corrio = false;
  try {
    TTransaccion t;
    corrio = true;
    ADD_FAILURE() << "empezó con la base tomada por otra copia";
  } catch (const EErrorBaseDatos& e) {
    EXPECT_TRUE(Es_Base_Ocupada(e));
    EXPECT_EQ(e.Mensaje(),
              "La base de datos está ocupada por otro proceso: no se pudo iniciar la transacción después de 3 "
              "intentos");
  }
  EXPECT_FALSE(corrio);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_TRUE(otra.Ejecuta("ROLLBACK"));
}

// A failed commit names its cause: the engine's text of a commit it refused, or that the
// database had undone the caller's transaction.
TEST_F(PruebaTransaccionMotor, LaConfirmacionFallidaLlevaLaCausaDelMotor) {
  Ejecuta({"PRAGMA foreign_keys = ON", "CREATE TABLE padre_prueba (id INTEGER PRIMARY KEY)",
           "CREATE TABLE hijo_prueba (id INTEGER REFERENCES padre_prueba (id) DEFERRABLE INITIALLY DEFERRED)"});
  {
    TTransaccion t;
    Ejecuta("INSERT INTO hijo_prueba VALUES (1)");
    ASSERT_FALSE(t.Confirmar());
    const QString texto = Error_Confirmacion_Fallida().Mensaje();
    EXPECT_TRUE(texto.startsWith("No se pudo confirmar la transacción: ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("FOREIGN KEY", Qt::CaseInsensitive)) << texto.toStdString();
  }
  {
    TTransaccion llamador;
    TTransaccion anidada;
    EXPECT_THROW(Inserta("DESHACE"), EErrorBaseDatos);
    ASSERT_FALSE(anidada.Confirmar());
    EXPECT_EQ(Error_Confirmacion_Fallida().Mensaje(),
              "No se pudo confirmar la transacción: La base de datos deshizo la transacción antes de confirmarla.");
  }
}
