/*
 * Exercises the shared routines for the server date, driver commands, table lookup, message boxes
 * and waiting, and then the in-memory log that local SQL can query. The global sDriver chooses the
 * path a routine takes, so tests that depend on it set it first, while the statements themselves
 * run on the SQLite test database. Boxes and exits are recorded by dialogos and salida instead of
 * happening, which lets a fatal path return and be checked. The count of executed statements shows
 * whether a routine touched the database at all.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"

namespace {

class PruebaComun : public TPruebaBaseDatos {
 protected:
  // The SQL Server command answered by SQLite, so the MSSQL path runs here.
  void Comando_MSSQL(const QString& instruccion) {
    // Single quotes are doubled so that an instruction with its own literals, such as a quoted
    // date, fits inside this one and is stored unchanged.
    Ejecuta("UPDATE KX_SYS_COMANDOS SET Instruccion = '" + QString(instruccion).replace("'", "''") +
            "' WHERE Driver = 'MSSQL' AND Comando = 'FECHAHORA'");
  }
};

// With the local driver the date comes from the workstation's clock, so the statement count must
// not move. Dias() counts in days, which makes 1.0 / 86400 a tolerance of one second.
TEST_F(PruebaComun, FechaServidorLocalEsLaDelPuestoConHora) {
  sDriver = "LOCAL";
  const qint64 antes = TQuery::Sentencias_Ejecutadas();
  const TFecha desde = TFecha::Ahora();
  const TFecha f = Obtiene_Fecha_Servidor();
  EXPECT_EQ(TQuery::Sentencias_Ejecutadas(), antes);
  EXPECT_GE(f, desde);
  EXPECT_LE(f.Dias() - desde.Dias(), 1.0 / 86400);
}

TEST_F(PruebaComun, FechaServidorPorComandoDelDriver) {
  sDriver = "MSSQL";
  // Day 15 can't be a month, so a swap of day and month would show in the result.
  Comando_MSSQL("SELECT '2026-12-15 10:11:12.000' AS Fecha_Servidor");
  EXPECT_EQ(Obtiene_Fecha_Servidor().Texto_Fecha_Hora(), "15/12/2026 10:11:12");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Letter case is ignored in both the driver and the command name, and the short form "ora" gives
// the Oracle statement. The statements are only fetched here, since SQLite could not run them.
TEST_F(PruebaComun, ComandoDelDriverEnMinusculasYOra) {
  QString instruccion;
  Lee_Comando_Driver("ora", "fechahora", instruccion);
  EXPECT_EQ(instruccion, "SELECT SYSDATE AS Fecha_Servidor FROM DUAL");
  Lee_Comando_Driver("mssql", "FechaHora", instruccion);
  EXPECT_EQ(instruccion, "SELECT GETDATE() AS Fecha_Servidor");
  EXPECT_EQ(salida->veces, 0);
}

// A null date is what the caller gets once the fatal box has been shown and the exit requested,
// because the recorded exit lets the call return.
TEST_F(PruebaComun, ComandoFaltanteEsFatal) {
  sDriver = "ORACLE";
  Ejecuta("DELETE FROM KX_SYS_COMANDOS WHERE Driver = 'ORACLE'");
  EXPECT_TRUE(Obtiene_Fecha_Servidor().Es_Nula());
  EXPECT_EQ(salida->veces, 1);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Sistema");
  EXPECT_EQ(dialogos->Ultimo().texto,
            "ERROR FATAL !!!\nNo se encontro comando \"FECHAHORA\"\npara driver \"ORACLE\"\n\n"
            "Se aborta ejecución del programa");
}

// A blank statement is no command: the same fatal message as a missing one, and it never runs.
TEST_F(PruebaComun, ComandoVacioEsFatalComoElFaltante) {
  sDriver = "MSSQL";
  for (const char* vacio : {"", "   "}) {
    Comando_MSSQL(vacio);
    // The recorders are cleared on each pass so that the counts of one below belong to this blank
    // text alone.
    dialogos->mensajes.clear();
    salida->veces = 0;
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    EXPECT_TRUE(Obtiene_Fecha_Servidor().Es_Nula()) << vacio;
    // The single statement is the one that reads the command row; running the blank command as
    // well would make it two.
    EXPECT_EQ(TQuery::Sentencias_Ejecutadas() - antes, 1) << vacio;
    EXPECT_EQ(salida->veces, 1) << vacio;
    ASSERT_EQ(dialogos->mensajes.size(), 1) << vacio;
    EXPECT_EQ(dialogos->Ultimo().titulo, "Sistema");
    EXPECT_EQ(dialogos->Ultimo().texto,
              "ERROR FATAL !!!\nNo se encontro comando \"FECHAHORA\"\npara driver \"MSSQL\"\n\n"
              "Se aborta ejecución del programa");
  }
}

// Lines end in a bare \r, with the number of errors first and then one line per error in the order
// given. The second box starts from the same list and adds the failed statement line by line,
// followed by the process text.
TEST_F(PruebaComun, CajaErrorSQLConTresErrores) {
  const EErrorBaseDatos e({{"Primero", "1"}, {"Segundo", "2"}, {"Tercero", "3"}});
  Muestra_Error_SQL(e);
  EXPECT_EQ(dialogos->pitidos, 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  EXPECT_EQ(dialogos->Ultimo().texto,
            "Número de errores: 3\rMensaje.........: Primero\rMensaje.........: Segundo\rMensaje.........: Tercero\r");
  Muestra_Error_Base_Datos(e, {"SELECT *", "FROM X"}, "Proceso Y");
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error en Base de Datos");
  EXPECT_TRUE(dialogos->Ultimo().texto.endsWith(
      "Mensaje.........: Tercero\rEl error se produjo en la instrucción\r\rSELECT *\rFROM X\rProceso Y\r"));
}

TEST_F(PruebaComun, SentenciaFallidaLlegaALaCajaErrorSQL) {
  TQuery q;
  // This driver and command pair is already in the table, so the insert breaks its unique key and
  // yields a real database error.
  q.SQL.Add("INSERT INTO KX_SYS_COMANDOS (Driver, Comando) VALUES ('MSSQL', 'FECHAHORA')");
  try {
    q.ExecSQL();
    FAIL();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  EXPECT_TRUE(dialogos->Ultimo().texto.startsWith("Número de errores: 1\rMensaje.........: UNIQUE constraint failed"));
}

// ok tells whether the question could be answered and existe holds the answer, so a missing table
// is ok with existe false. Title and message are filled only when ok is false.
TEST_F(PruebaComun, ExisteTabla) {
  QString titulo, mensaje;
  bool existe = false, ok = false;
  // "LOCAL" asks the dialect (sqlite_master), without regard to letter case.
  for (const char* tabla : {"KX_SYS_COMANDOS", "kx_sys_comandos"}) {
    Existe_Tabla("LOCAL", tabla, titulo, mensaje, existe, ok);
    EXPECT_TRUE(ok && existe) << tabla;
  }
  Existe_Tabla("LOCAL", "KX_NO_EXISTE", titulo, mensaje, existe, ok);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(existe);
  // The quote must be taken as part of the name. Pasted in raw, it would close the literal, and
  // the OR would make the condition true for any row.
  Existe_Tabla("LOCAL", "X' OR '1'='1", titulo, mensaje, existe, ok);
  EXPECT_FALSE(existe);
  // The Oracle probe is plain enough SQL for SQLite to run. Its failure on an unknown table is
  // read as "does not exist" and not passed on as an error.
  Existe_Tabla("ORACLE", "KX_SYS_COMANDOS", titulo, mensaje, existe, ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(existe);
  Existe_Tabla("ORACLE", "KX_NO_EXISTE", titulo, mensaje, existe, ok);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(existe);
  EXPECT_TRUE(titulo.isEmpty() && mensaje.isEmpty());
  // Both start out true, so the false values below prove that the call sets them even for an
  // unknown driver.
  existe = ok = true;
  Existe_Tabla("DB2", "KX_SYS_COMANDOS", titulo, mensaje, existe, ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(existe);
  EXPECT_EQ(titulo, "Sistema");
  EXPECT_EQ(mensaje, "No existe driver (Tipo de Base de Datos) o no esta definido DB2");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST(DialectoExisteTabla, SentenciaPorDriver) {
  EXPECT_TRUE(Dialecto("MSSQL").Existe_Tabla("T").sql.contains("sysobjects"));
  EXPECT_FALSE(Dialecto("MSSQL").Existe_Tabla("T").bSondeo);
  EXPECT_TRUE(Dialecto("LOCAL").Existe_Tabla("T").sql.contains("sqlite_master"));
  // Oracle opens the table without reading a row.
  EXPECT_EQ(Dialecto("ORACLE").Existe_Tabla("KX_T").sql, "SELECT 1 AS NUM_REGS FROM KX_T WHERE 1 = 0");
  // bSondeo marks a statement whose answer lies in whether it opens, since WHERE 1 = 0 gives no
  // rows even when the table exists.
  EXPECT_TRUE(Dialecto("ORACLE").Existe_Tabla("KX_T").bSondeo);
}

// With no answer queued, the recorder takes the default button, so the first question comes back
// as No; the queued mrYes then answers the second.
TEST_F(PruebaComun, MensajesDeInformacionYPregunta) {
  EXPECT_TRUE(Mensaje_Informacion("Tesorería", "Listo"));
  EXPECT_EQ(dialogos->Ultimo().tipo, TTipoDialogo::Informacion);
  ASSERT_EQ(dialogos->Ultimo().botones.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().botones[0].caption, "Aceptar");
  EXPECT_FALSE(Pregunta_Si_No("Tesorería", "¿Seguro?"));  // No is the default
  EXPECT_EQ(dialogos->Ultimo().defecto, TBoton::No);
  EXPECT_EQ(dialogos->Ultimo().botones[0].caption, "Si");
  dialogos->respuestas = {mrYes};
  EXPECT_TRUE(Pregunta_Si_No("Tesorería", "¿Seguro?"));
}

// The 5 ms timer can only fire if Espera handles events during its 40 ms; a plain sleep would
// leave corrio false.
TEST_F(PruebaComun, EsperaDejaCorrerLosMensajes) {
  QElapsedTimer reloj;
  reloj.start();
  bool corrio = false;
  QTimer::singleShot(5, [&] { corrio = true; });
  Espera(40);
  EXPECT_GE(reloj.elapsed(), 40);
  EXPECT_TRUE(corrio);
}

}  // namespace

namespace {
class PruebaTablaLog : public TPruebaBaseDatos {};

TEST_F(PruebaTablaLog, TablaLogConSusCampos) {
  TTablaMemoria& t = DataModule_Comun->Tabla_Log;
  QStringList nombres;
  for (int i = 0; i < t.FieldCount(); ++i) nombres << t.Campo(i).Nombre;
  EXPECT_EQ(nombres, (QStringList{"Fecha", "Folio", "Transaccion", "Item_Omd", "Mensaje", "Modulo"}));
  t.Append();
  // Text longer than the field is cut to its size of 200 when it is assigned, without an error.
  t.FieldByName("Mensaje").AsString(QString(250, 'x'));
  EXPECT_EQ(t.FieldByName("Mensaje").AsString().size(), 200);
}

// Rows of the log as local SQL reads them.
QStringList Lee_Log_Local(const QString& sql) {
  // The log is reachable only through the local connection, so the query has to name it.
  TQuery q(TdmBaseDatos::Nombre_Conexion_Local());
  q.SQL.Add(sql);
  q.Open();
  QStringList filas;
  for (; !q.Eof(); q.Next()) {
    QStringList campos;
    for (int i = 0; i < q.FieldCount(); ++i) campos << q.Fields(i).AsString();
    filas << campos.join('|');
  }
  q.Close();
  return filas;
}

TEST_F(PruebaTablaLog, TablaLogSeConsultaConSQLLocal) {
  TTablaMemoria& t = DataModule_Comun->Tabla_Log;
  struct TFila {
    TFecha fecha;
    const char* folio;
    const char* transaccion;
    double item;
    const char* mensaje;
  };
  // The rows are out of order on purpose, and one transaction has a trailing blank. It must still
  // match 'MOVTES' and fall into the same group, whose sum is 2 + 1.5 = 3.5.
  const TFila filas[] = {
      {TFecha::Desde(2026, 6, 15), "20", "MOVTES", 2, "segundo"},
      {TFecha::Desde(2026, 6, 14), "10", "MOVTES ", 1.5, "primero"},
      {TFecha::Desde(2026, 6, 16), "30", "PAGOS", 3, "tercero"},
  };
  for (const TFila& f : filas) {
    t.Append();
    t.FieldByName("Fecha").AsDateTime(f.fecha);
    t.FieldByName("Folio").AsString(f.folio);
    t.FieldByName("Transaccion").AsString(f.transaccion);
    t.FieldByName("Item_Omd").AsFloat(f.item);
    t.FieldByName("Mensaje").AsString(f.mensaje);
  }
  // Filters, order and grouping run over the table in place; texts compare without trailing
  // blanks, as in the schema.
  EXPECT_EQ(Lee_Log_Local("SELECT Folio, Mensaje FROM Tabla_Log WHERE Transaccion = 'MOVTES' ORDER BY Item_Omd"),
            (QStringList{"10|primero", "20|segundo"}));
  EXPECT_EQ(Lee_Log_Local("SELECT Transaccion, COUNT(*), SUM(Item_Omd) FROM Tabla_Log GROUP BY Transaccion "
                          "ORDER BY 1"),
            (QStringList{"MOVTES|2|3.5", "PAGOS|1|3"}));
  // Dates read back as dates and compare as dates; an unset field is null.
  {
    TQuery q(TdmBaseDatos::Nombre_Conexion_Local());
    q.SQL.Add("SELECT Fecha, Modulo FROM Tabla_Log WHERE Fecha > :Desde ORDER BY Fecha");
    // The comparison is strict, so the row of 14 June drops out and those of the 15th and 16th
    // remain.
    q.ParamByName("Desde").AsDateTime(TFecha::Desde(2026, 6, 14));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("Fecha").AsDateTime(), TFecha::Desde(2026, 6, 15));
    EXPECT_TRUE(q.FieldByName("Modulo").IsNull());
    q.Close();
  }
  // The next statement sees the table as it is now.
  t.EmptyTable();
  EXPECT_EQ(Lee_Log_Local("SELECT COUNT(*) FROM Tabla_Log"), QStringList{"0"});
  // A local database opened anew reaches the log again.
  dmBaseDatos->SQLLITEConnexion().close();
  // Asking for the connection opens it again after the close, and the log has to be attached to it
  // anew for the query below to work.
  ASSERT_TRUE(dmBaseDatos->SQLLITEConnexion().isOpen());
  t.Append();
  t.FieldByName("Folio").AsString("40");
  EXPECT_EQ(Lee_Log_Local("SELECT Folio FROM Tabla_Log"), QStringList{"40"});
}

TEST_F(PruebaTablaLog, SinElModuloComunLaTablaLogYaNoSeAlcanza) {
  {
    // The name reaches the table registered last; a module that goes withdraws it.
    TDataModule_Comun otro;
    // The new module took over the name when it was created, so the count of 1 is its own row.
    // When it is destroyed the name leads nowhere; it does not fall back to the fixture's table,
    // and the query after the block throws.
    otro.Tabla_Log.Append();
    EXPECT_EQ(Lee_Log_Local("SELECT COUNT(*) FROM Tabla_Log"), QStringList{"1"});
  }
  EXPECT_THROW(Lee_Log_Local("SELECT COUNT(*) FROM Tabla_Log"), EErrorBaseDatos);
}
}  // namespace
