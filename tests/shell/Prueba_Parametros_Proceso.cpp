/*
 * Exercises, on a test database, how process parameters are read and replaced and how the
 * implications of a company and its transactions are looked up. Rows are planted with Ejecuta, the
 * function under test runs on the program's shared connection, and the outcome is read back there
 * or through a second connection, which sees committed data only. Saving is tried alone, where the
 * call has to commit or roll back by itself, and inside a TTransaccion, where the ending belongs
 * to the caller. The implication tests also depend on the global sempresa_usuario, which picks the
 * company.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Parametros_Proceso.h"
#include "Transaccion.h"

namespace {

class PruebaParametrosProceso : public TPruebaBaseDatos {
 protected:
  // The value as another running copy sees it: through its own connection.
  QString Valor_Otra_Conexion(const QString& consulta) {
    // A fresh name for each call keeps this connection apart from the program's own: addDatabase
    // with a name already in use would replace that connection.
    const QString nombre = QUuid::createUuid().toString();
    // Returned when the query fails or finds nothing, so that a missing row cannot pass for an
    // empty stored value.
    QString valor = "<sin fila>";
    {
      // The inner block ends db and q before removeDatabase below; Qt requires that no object
      // still uses a connection when it is removed.
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", nombre);
      db.setDatabaseName(Archivo_BD());
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      if (q.exec(consulta) && q.next()) valor = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(nombre);
    return valor;
  }
  // The count comes back as text, hence the comparisons with "1". Both names are pasted into the
  // SQL as they are, so they must not contain a single quote.
  QString Filas(const QString& proceso, const QString& parametro) {
    return Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO WHERE Proceso = '" + proceso + "' AND Parametro = '" +
                 parametro + "'");
  }
};

TEST_F(PruebaParametrosProceso, LeeElPrimerValorOAvisaQueFalta) {
  // The table accepts two rows with the same process and parameter; the reader has to settle on
  // the first, "2", and not on "4".
  Ejecuta({"INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('SALDOCAJA', 'DECIMALES', '2')",
           "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('SALDOCAJA', 'DECIMALES', '4')"});
  QString valor = "basura";
  bool encontrado = false;
  Leer_Parametro_Proceso("SALDOCAJA", "DECIMALES", valor, encontrado);
  EXPECT_TRUE(encontrado);
  EXPECT_EQ(valor, "2");

  // valor still holds "2" from the read above, so the empty text shows that a missing parameter
  // clears the output.
  Leer_Parametro_Proceso("SALDOCAJA", "TIPCLA", valor, encontrado);
  EXPECT_FALSE(encontrado);
  EXPECT_EQ(valor, "");
}

TEST_F(PruebaParametrosProceso, GrabarDejaUnaFilaYConfirmaPorSiSolo) {
  // MONEDA starts with two rows and has to end with one, while INCPROY, of the same process, must
  // survive the replacement.
  Ejecuta({"INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('REPTES', 'MONEDA', 'USD')",
           "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('REPTES', 'MONEDA', 'EUR')",
           "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('REPTES', 'INCPROY', 'S')"});
  Graba_Parametro_Proceso("REPTES", "MONEDA", "CLP");
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(Filas("REPTES", "MONEDA"), "1");
  // Only a committed value is visible from another connection; a write still pending would show
  // one of the old ones here.
  EXPECT_EQ(
      Valor_Otra_Conexion("SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'REPTES' AND Parametro = 'MONEDA'"),
      "CLP");
  EXPECT_EQ(Filas("REPTES", "INCPROY"), "1");
}

TEST_F(PruebaParametrosProceso, DentroDeLaTransaccionDelLlamadorLaDejaAbiertaYSuDeshacerLaAnula) {
  Ejecuta("INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('LIQTES', 'SELFPAGO', 'N')");
  {
    TTransaccion llamador;
    // The outer transaction must really be the caller's, or the save below would not be joining
    // one already open.
    ASSERT_TRUE(llamador.Propia());
    Graba_Parametro_Proceso("LIQTES", "SELFPAGO", "S");
    EXPECT_TRUE(dmBaseDatos->En_Transaccion());
    QString valor;
    bool encontrado = false;
    // A read on the same connection sees the new value before any commit.
    Leer_Parametro_Proceso("LIQTES", "SELFPAGO", valor, encontrado);
    EXPECT_EQ(valor, "S");
    llamador.Deshacer();
  }
  // The old row is back and there is still one only, so the caller's rollback undid the whole
  // replacement.
  EXPECT_EQ(Valor("SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'LIQTES' AND Parametro = 'SELFPAGO'"), "N");
  EXPECT_EQ(Filas("LIQTES", "SELFPAGO"), "1");
}

TEST_F(PruebaParametrosProceso, UnInsertFallidoDeshaceElBorradoYLlegaAlLlamador) {
  // The trigger refuses the value 'FALLA' alone, so the '30' goes in normally and only the later
  // save fails. Without a rollback the old value would be lost.
  Ejecuta({"INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('REPTES', 'DIASPROY', '30')",
           "CREATE TRIGGER falla BEFORE INSERT ON KX_SYS_PARAM_PROCESO WHEN NEW.Valor = 'FALLA' "
           "BEGIN SELECT RAISE(ABORT, 'insert rechazado'); END"});
  EXPECT_THROW(Graba_Parametro_Proceso("REPTES", "DIASPROY", "FALLA"), EErrorBaseDatos);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(Valor("SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'REPTES' AND Parametro = 'DIASPROY'"), "30");

  // In the caller's transaction the failure is reported and the ending left to the caller.
  TTransaccion llamador;
  EXPECT_THROW(Graba_Parametro_Proceso("REPTES", "DIASPROY", "FALLA"), EErrorBaseDatos);
  EXPECT_TRUE(dmBaseDatos->En_Transaccion());
  // RAISE(ABORT) ends only the failing statement, which leaves the transaction open for the caller
  // to undo.
  llamador.Deshacer();
  EXPECT_EQ(Valor("SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'REPTES' AND Parametro = 'DIASPROY'"), "30");
}

TEST_F(PruebaParametrosProceso, ImplicanciaDeLaEmpresaSeLeeEnCadaLlamadaYExacta) {
  sempresa_usuario = "001";
  // Asked before the row exists and again after it is inserted: an answer remembered from this
  // first call would make the next check fail.
  EXPECT_FALSE(Empresa_Tiene_Implicancia("PARAMNBLOC"));
  Ejecuta({"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'PARAMNBLOC')",
           "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('002', 'CAJA')"});
  EXPECT_TRUE(Empresa_Tiene_Implicancia("PARAMNBLOC"));
  EXPECT_FALSE(Empresa_Tiene_Implicancia("paramnbloc"));
  // The row for CAJA belongs to company 002, so it counts only once sempresa_usuario changes
  // below.
  EXPECT_FALSE(Empresa_Tiene_Implicancia("CAJA"));
  sempresa_usuario = "002";
  EXPECT_TRUE(Empresa_Tiene_Implicancia("CAJA"));
}

TEST_F(PruebaParametrosProceso, ListaDeTransaccionesDeUnaImplicancia) {
  struct Caso {
    QStringList filas;
    QString implicancia;
    QString lista;
  };
  // The expected text is a complete IN list. With no rows it is ('X'), so the SQL around it stays
  // valid, and a quote inside a code is doubled again: the stored O'B comes out as 'O''B'.
  const QList<Caso> casos{
      {{}, "COMPRA", "('X')"},
      {{"('CI', 'COMPRA')"}, "COMPRA", " ( 'CI' )"},
      {{"('CI', 'VENTA')", "('VI', 'VENTA')"}, "VENTA", " ( 'CI','VI' )"},
      {{"('O''B', 'PACTO')"}, "PACTO", " ( 'O''B' )"},
  };
  for (const Caso& c : casos) {
    Ejecuta("DELETE FROM KX_SYS_TRAN_IMPLIC");
    for (const QString& f : c.filas) Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES " + f);
    QString lista;
    Transacciones_Implicancia(c.implicancia, lista);
    EXPECT_EQ(lista, c.lista) << c.implicancia.toStdString();
  }
  // The list works after an IN.
  Ejecuta({"DELETE FROM KX_SYS_TRAN_IMPLIC", "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('O''B', 'PACTO')"});
  QString lista;
  Transacciones_Implicancia("PACTO", lista);
  // The SQL parser turns the doubled quote back into one, so the list matches the stored O'B and
  // the count is 1.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_TRAN_IMPLIC WHERE Codigo_Transaccion IN" + lista), "1");
}

}  // namespace
