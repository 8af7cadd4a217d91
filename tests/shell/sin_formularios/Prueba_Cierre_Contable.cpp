// The work of the closes screen: the list, pending adds and annulments, and their one write.
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "Cierre_Contable.h"
#include "Cierres.h"
#include "DM_Global_Var.h"

namespace {

// Builds the insert of one close for company 001. The portfolio and the accounting type go into
// the SQL as given, so the caller adds the quotes: "'C1'" for a code, "NULL" for no value. The
// other values are quoted here.
QString Cierre(const char* cartera, const char* fecha, const char* estado = "VIGENTE", const char* tipo = "NULL",
               const char* proceso = "TESORE") {
  return QString(
             "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, Estado) "
             "VALUES ('001', %1, '%2', %3, '%4 00:00:00.000', '%5')")
      .arg(cartera, proceso, tipo, fecha, estado);
}

// Fixture with one screen object for company 001 and process TESORE. With no portfolios and no
// accounting type set, its restriction is the closes at company level.
class PruebaCierreContable : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    pantalla.sEmpresa = "001";
    pantalla.sProceso = "TESORE";
  }
  // "date state [portfolio]" of each row of the list, pending rows marked with "*".
  QStringList Lista() const {
    QStringList filas;
    for (const TFila_Cierre& f : pantalla.Lista()) {
      QString t = f.Fecha_Cierre.Texto() + " " + f.Estado;
      // The portfolio is trimmed first because no portfolio may be stored as null, empty or a
      // blank, and all of them should read the same.
      if (!f.Cartera.trimmed().isEmpty()) t += " " + f.Cartera;
      if (f.Pendiente) t += " *";
      filas << t;
    }
    return filas;
  }
  // Reads the table itself, so it shows what is really written, whereas Lista also shows pending
  // changes. Characters 9 and 10 of the date are the day: 2026-10-05 for C1 gives "05C1:" and the
  // state.
  QString Estados() {
    return Valor(
        "SELECT GROUP_CONCAT(d, ',') FROM (SELECT substr(Fecha_Cierre, 9, 2) || COALESCE(TRIM(Cartera), '') "
        "|| ':' || Estado AS d FROM KX_CON_CIERRE ORDER BY Fecha_Cierre, Cartera)");
  }
  // Stores the portfolios chosen for the current run, the same rows the consolidated selection
  // writes. The test that adds by portfolio sets lCarteras as well, which restricts the list.
  void Selecciona_Carteras(const QStringList& carteras) {
    for (const QString& c : carteras)
      Ejecuta(QString("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (%1, '001', '%2')").arg(iClave_Ejecucion).arg(c));
  }
  TCierre_Contable pantalla;
};

TEST_F(PruebaCierreContable, Lista_Los_Cierres_De_La_Restriccion_Mas_Nuevos_Primero) {
  // The first three closes use each way of storing no portfolio and must all be listed. The others
  // differ from the restriction in one column each: portfolio, accounting type or process.
  Ejecuta({Cierre("NULL", "2026-10-01"), Cierre("' '", "2026-10-03", "NULO"), Cierre("''", "2026-10-03"),
           Cierre("'C1'", "2026-10-04"), Cierre("NULL", "2026-10-05", "VIGENTE", "'CT1'"),
           Cierre("NULL", "2026-10-06", "VIGENTE", "NULL", "CONTAB")});
  // On the same date the valid close goes before the annulled one.
  EXPECT_EQ(Lista(), (QStringList{"03/10/2026 VIGENTE", "03/10/2026 NULO", "01/10/2026 VIGENTE"}));
  // C9 has no closes and adds nothing. Once portfolios are set, the closes at company level drop
  // out of the list.
  pantalla.lCarteras = {"C1", "C9"};
  EXPECT_EQ(Lista(), QStringList{"04/10/2026 VIGENTE C1"});
  pantalla.lCarteras.clear();
  pantalla.sTipo_Contabilidad = "CT1";
  EXPECT_EQ(Lista(), QStringList{"05/10/2026 VIGENTE"});
  // Without a process the list is empty; it does not widen to every process.
  pantalla.sProceso.clear();
  EXPECT_TRUE(Lista().isEmpty());
}

TEST_F(PruebaCierreContable, Agregar_Queda_Pendiente_Hasta_Confirmar) {
  Ejecuta(Cierre("NULL", "2026-09-30"));
  ASSERT_TRUE(pantalla.Agrega(TFecha::Desde(2026, 10, 31), "31/10/2026"));
  EXPECT_EQ(Lista(), (QStringList{"31/10/2026 VIGENTE *", "30/09/2026 VIGENTE"}));
  // The count still being 1 shows that the pending close exists only in the screen object.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CON_CIERRE"), "1");
  TFecha fecha = TFecha::Desde(2026, 10, 15);
  QString sufijo;
  // Existe_Cierre looks at the table, so a pending close does not yet lock its period. The 15th
  // lies after the stored close of 30 September, which does not cover it either.
  EXPECT_FALSE(Existe_Cierre("TESORE", "001", "", "", fecha, sufijo));

  ASSERT_TRUE(pantalla.Confirma());
  EXPECT_FALSE(pantalla.Pendiente());
  // Dates are compared as text: "2026-10-31 ..." is greater than "2026-10" because it is longer,
  // and "2026-09-30 ..." is smaller, so only the new close is read.
  EXPECT_EQ(Valor("SELECT Login_Usuario || '/' || Estado || '/' || COALESCE(TRIM(Tipo_Contabilidad), '') FROM "
                  "KX_CON_CIERRE WHERE Fecha_Cierre > '2026-10'"),
            "PRUEBA/VIGENTE/");
  EXPECT_EQ(Lista(), (QStringList{"31/10/2026 VIGENTE", "30/09/2026 VIGENTE"}));
  fecha = TFecha::Desde(2026, 10, 31);
  EXPECT_TRUE(Existe_Cierre("TESORE", "001", "", "", fecha, sufijo));
  EXPECT_EQ(fecha, TFecha::Desde(2026, 10, 31));
}

TEST_F(PruebaCierreContable, Duplicado_Se_Rechaza_Con_La_Fecha_Como_Se_Escribio) {
  Ejecuta({Cierre("' '", "2026-10-03"), Cierre("NULL", "2026-10-04", "NULO")});
  // The stored close has a blank portfolio and is still found. The message repeats the text typed,
  // "3/10/2026", not the date formatted again.
  EXPECT_FALSE(pantalla.Agrega(TFecha::Desde(2026, 10, 3), "3/10/2026"));
  EXPECT_EQ(dialogos->Textos(), QStringList{"Ya existe Cierre Contable al 3/10/2026, no se grabo registro."});
  EXPECT_EQ(dialogos->Ultimo().titulo, "Advertencia");
  EXPECT_FALSE(pantalla.Pendiente());
  // An annulled close does not count; a pending one does.
  EXPECT_TRUE(pantalla.Agrega(TFecha::Desde(2026, 10, 4), "04/10/2026"));
  EXPECT_FALSE(pantalla.Agrega(TFecha::Desde(2026, 10, 4), "04/10/2026"));
  // The refused second add leaves no trace among the changes.
  EXPECT_EQ(pantalla.Cambios().size(), 1u);
}

TEST_F(PruebaCierreContable, Por_Cartera_Un_Cierre_Por_Cartera_Seleccionada) {
  Selecciona_Carteras({"C1", "C2", "C3"});
  Ejecuta(Cierre("'C2'", "2026-10-05"));
  pantalla.bCarteras = true;
  pantalla.lCarteras = {"C1", "C2", "C3"};
  // The second has a close on the date: the first stays pending, the rest are not added.
  EXPECT_FALSE(pantalla.Agrega(TFecha::Desde(2026, 10, 5), "05/10/2026"));
  EXPECT_EQ(dialogos->Textos(), QStringList{"Ya existe Cierre Contable al 05/10/2026, no se grabo registro."});
  // The answer was false, yet C1 is pending and would be written by the next Confirma. Taking a
  // Marca before adding and calling Vuelve_A after a refusal is the way to drop it.
  EXPECT_EQ(Lista(), (QStringList{"05/10/2026 VIGENTE C1 *", "05/10/2026 VIGENTE C2"}));

  ASSERT_TRUE(pantalla.Agrega(TFecha::Desde(2026, 10, 6), "06/10/2026"));
  ASSERT_TRUE(pantalla.Confirma());
  // Five rows result: the stored C2 of the 5th, the C1 left pending by the refused add, and the
  // three of the 6th.
  EXPECT_EQ(Estados(), "05C1:VIGENTE,05C2:VIGENTE,06C1:VIGENTE,06C2:VIGENTE,06C3:VIGENTE");

  // A company-level close on the date refuses the portfolio closes as the company's.
  Ejecuta(Cierre("NULL", "2026-10-07"));
  // The earlier refusal is still recorded, so it is cleared to compare only the new one.
  dialogos->mensajes.clear();
  EXPECT_FALSE(pantalla.Agrega(TFecha::Desde(2026, 10, 7), "07/10/2026"));
  EXPECT_EQ(dialogos->Textos(),
            QStringList{"Ya existe Cierre Contable por empresa al 07/10/2026, no se grabo registro."});
}

TEST_F(PruebaCierreContable, Por_Cartera_Sin_Carteras_Seleccionadas_Se_Rechaza) {
  // No rows are stored for this run, so there is no portfolio to close. The add is refused instead
  // of falling back to a close for the whole company.
  pantalla.bCarteras = true;
  EXPECT_FALSE(pantalla.Agrega(TFecha::Desde(2026, 10, 5), "05/10/2026"));
  EXPECT_EQ(dialogos->Textos(), QStringList{"No hay Carteras seleccionadas, no se grabo registro."});
  EXPECT_FALSE(pantalla.Pendiente());
}

TEST_F(PruebaCierreContable, Anular_Anula_Los_Posteriores_Vigentes_De_La_Restriccion) {
  // Company-level closes stored with each form of "no portfolio", and closes of others.
  Ejecuta({Cierre("NULL", "2026-10-01"), Cierre("''", "2026-10-03"), Cierre("' '", "2026-10-05"),
           Cierre("'C1'", "2026-10-06"), Cierre("NULL", "2026-10-07", "VIGENTE", "'CT1'")});
  // A pending close later than the one to annul checks that the annulment reaches changes not
  // written yet, not just stored rows.
  ASSERT_TRUE(pantalla.Agrega(TFecha::Desde(2026, 10, 9), "09/10/2026"));
  const QList<TFila_Cierre> filas = pantalla.Lista();
  // The rows are the 9th, 5th, 3rd and 1st, newest first, so index 2 is 3 October. The closes of
  // C1 and of type CT1 are outside the restriction.
  ASSERT_EQ(filas.size(), 4);
  // Annulling a close also annuls the later valid ones, so no period stays closed after an open
  // one: the 3rd takes the 5th and the 9th with it and leaves the 1st.
  ASSERT_TRUE(pantalla.Anula(filas[2], "M1", "POR ERROR"));  // 3 October
  EXPECT_EQ(Lista(),
            (QStringList{"09/10/2026 NULO *", "05/10/2026 NULO *", "03/10/2026 NULO *", "01/10/2026 VIGENTE"}));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CON_CIERRE WHERE Estado = 'NULO'"), "0");

  ASSERT_TRUE(pantalla.Confirma());
  // The close of the 9th was added and annulled before any write, and it is still inserted, as
  // NULO.
  EXPECT_EQ(Estados(), "01:VIGENTE,03:NULO,05:NULO,06C1:VIGENTE,07:VIGENTE,09:NULO");
  // The 5th was annulled only as a consequence, and it carries the same reason, note and user as
  // the row that was picked.
  EXPECT_EQ(Valor("SELECT Motivo || '/' || Observacion || '/' || LOGIN_ANULACION FROM KX_CON_CIERRE "
                  "WHERE Fecha_Cierre LIKE '2026-10-05%'"),
            "M1/POR ERROR/PRUEBA");
  EXPECT_NE(Valor("SELECT FECHA_HORA_ANULAR FROM KX_CON_CIERRE WHERE Fecha_Cierre LIKE '2026-10-03%'"), "");

  // An annulled row is refused.
  EXPECT_FALSE(pantalla.Anula(pantalla.Lista()[1], "M1", "OTRA"));
  EXPECT_EQ(dialogos->Textos().back(), "Registro Ya Esta NULO...");
  EXPECT_FALSE(pantalla.Pendiente());
}

TEST_F(PruebaCierreContable, Anular_Con_Carteras_Anula_Solo_Las_De_La_Restriccion) {
  Ejecuta({Cierre("'C1'", "2026-10-01"), Cierre("'C2'", "2026-10-02"), Cierre("'C3'", "2026-10-03"),
           Cierre("NULL", "2026-10-04")});
  pantalla.lCarteras = {"C1", "C3"};
  const QList<TFila_Cierre> filas = pantalla.Lista();
  ASSERT_EQ(filas.size(), 2);
  // Index 1 is C1 on the 1st. C3 on the 3rd falls with it, being later and within the restriction
  // even though it is another portfolio; C2 and the company close are left alone.
  ASSERT_TRUE(pantalla.Anula(filas[1], "M1", "X"));
  ASSERT_TRUE(pantalla.Confirma());
  EXPECT_EQ(Estados(), "01C1:NULO,02C2:VIGENTE,03C3:NULO,04:VIGENTE");
}

TEST_F(PruebaCierreContable, Confirmar_Escribe_Todo_O_Nada) {
  Ejecuta(Cierre("NULL", "2026-10-01"));
  // The annulment comes before the adds on purpose: done after them, it would annul the two later
  // pending closes as well.
  ASSERT_TRUE(pantalla.Anula(pantalla.Lista().back(), "M1", "X"));  // 1 October
  ASSERT_TRUE(pantalla.Agrega(TFecha::Desde(2026, 10, 2), "02/10/2026"));
  ASSERT_TRUE(pantalla.Agrega(TFecha::Desde(2026, 10, 8), "08/10/2026"));
  // Meanwhile another copy annulled the 1 October close: the annulment changes no row.
  Ejecuta("UPDATE KX_CON_CIERRE SET Estado = 'NULO'");
  // Confirma checks again against the table, because the data may have changed since the change
  // was queued.
  EXPECT_FALSE(pantalla.Confirma());
  EXPECT_EQ(dialogos->Textos().back(), "No existe Cierre vigente a anular al 01/10/2026, no se grabo registro.");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CON_CIERRE"), "1");
  // After a failure the three changes stay pending, so the user can discard them or try again.
  EXPECT_EQ(pantalla.Cambios().size(), 3u);

  // A close another copy wrote on a pending date: nothing is written either.
  TCierre_Contable otra;
  otra.sEmpresa = "001";
  otra.sProceso = "TESORE";
  ASSERT_TRUE(otra.Agrega(TFecha::Desde(2026, 10, 20), "20/10/2026"));
  Ejecuta(Cierre("NULL", "2026-10-20"));
  EXPECT_FALSE(otra.Confirma());
  EXPECT_EQ(dialogos->Textos().back(), "Ya existe Cierre Contable al 20/10/2026, no se grabo registro.");
  // Only the closes inserted directly are there: the one of the 1st and the one of the 20th.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CON_CIERRE"), "2");
}

TEST_F(PruebaCierreContable, Confirmar_Escribe_Los_Eventos_De_Auditoria_En_La_Misma_Transaccion) {
  Ejecuta(Cierre("NULL", "2026-10-01"));
  ASSERT_TRUE(pantalla.Agrega(TFecha::Desde(2026, 10, 31), "31/10/2026"));
  // The last row is the oldest, 1 October. The pending close of the 31st is annulled with it, yet
  // the log below gets a single annulment event, dated with the row picked.
  ASSERT_TRUE(pantalla.Anula(pantalla.Lista().back(), "M1", "X"));
  ASSERT_TRUE(pantalla.Confirma());
  EXPECT_EQ(Valor(QString("SELECT GROUP_CONCAT(Proceso || '|' || Evento, ',') FROM (SELECT * FROM KX_SYS_LOG "
                          "WHERE Pid = %1 ORDER BY Fecha_hora)")
                      .arg(iClave_Ejecucion)),
            "CO - CIERRE -  TESORE|,CO - CIERRE -  TESORE|");
  // The events follow the order in which the changes were made, the add first, each with its own
  // date.
  EXPECT_EQ(Valor("SELECT GROUP_CONCAT(Campo || '=' || Valor, ',') FROM (SELECT * FROM KX_SYS_LOG_DET "
                  "WHERE Item = 1 ORDER BY Fecha_hora)"),
            "Ingreso Cierre=CO - CIERRE -  TESORE - 31/10/2026,Anula Cierre=CO - CIERRE -  TESORE - 01/10/2026");

  // An event that cannot be written undoes the closes with it.
  Ejecuta("CREATE TRIGGER falla BEFORE INSERT ON KX_SYS_LOG BEGIN SELECT RAISE(ABORT, 'sin log'); END");
  ASSERT_TRUE(pantalla.Agrega(TFecha::Desde(2026, 11, 30), "30/11/2026"));
  EXPECT_FALSE(pantalla.Confirma());
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_CON_CIERRE WHERE Fecha_Cierre LIKE '2026-11%'"), "0");
  // The closes rolled back remain pending, so nothing the user entered is lost when the log fails.
  EXPECT_TRUE(pantalla.Pendiente());
}

TEST_F(PruebaCierreContable, Vuelve_A_Descarta_Lo_Posterior_A_La_Marca) {
  ASSERT_TRUE(pantalla.Agrega(TFecha::Desde(2026, 10, 1), "01/10/2026"));
  // The mark is a position in the queue of changes: going back to it keeps what was queued earlier
  // and drops the rest, while Descarta empties the queue.
  const size_t marca = pantalla.Marca();
  ASSERT_TRUE(pantalla.Agrega(TFecha::Desde(2026, 10, 2), "02/10/2026"));
  pantalla.Vuelve_A(marca);
  EXPECT_EQ(Lista(), QStringList{"01/10/2026 VIGENTE *"});
  pantalla.Descarta();
  EXPECT_TRUE(Lista().isEmpty());
}

}  // namespace
