// The check over the statements a test sends that a flow's payment is written only by its one
// writer, that a flow inserted paid names its MC's currency, and that a reader of a flow's paid MC
// reads its currency.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "Dialecto_SQL.h"
#include "Escritor_Pago.h"
#include "Registro_Sentencias.h"
#include "Revisa_Pagos.h"
#include "Sentencia_Lote.h"

namespace {

// Faltas_Pago's answers are compared whole, so these pieces must match its wording letter for
// letter. They are joined around the column names: "ORIGEN_PAGO" gives "escribe ORIGEN_PAGO fuera
// del escritor de pagos".
const char* const kFuera_Escritor = " fuera del escritor de pagos";
const char* const kSin_Moneda = " sin MONEDA_MC_PAGADO";
// One fault covers a whole statement: its columns come in one text, in the order they are
// assigned, in capitals and without alias or quotes. "set codigo_banco = :b, Cuenta_Banco = :c" is
// told as "CODIGO_BANCO, CUENTA_BANCO".
QString Escribe_Fuera(const char* columnas) { return QStringLiteral("escribe ") + columnas + kFuera_Escritor; }
// Unlike a write, a read is told with the column as the statement spells it, alias, quotes and
// case included, so the argument must copy the SQL of its case, as "a.Monto_MC_Pagado".
QString Lee_Sin_Moneda(const char* columna) { return QStringLiteral("lee ") + columna + kSin_Moneda; }
const QString kInserta_Sin_Moneda = QStringLiteral("inserta MONTO_MC_PAGADO sin MONEDA_MC_PAGADO");

// An empty list of faults means the statement must pass. The order of the list counts, as two
// lists are equal only with the same texts in the same places.
struct TCaso_Pago {
  QString sql;
  QStringList faltas;
};

// Faltas_Pago works on the text alone, so these cases need no database and their statements never
// run. EXPECT rather than ASSERT lets the other cases go on after one fails, and the printed SQL
// tells which it was.
void Revisa_Casos_Pago(const std::vector<TCaso_Pago>& casos) {
  for (const TCaso_Pago& c : casos) EXPECT_EQ(Faltas_Pago(c.sql), c.faltas) << c.sql.toStdString();
}

// An assignment to a payment column of KX_TES_EGRING is a fault unless the writer's mark comes
// right after SET. Only assigned columns are told: the first case sets FECHA_PAGO, MONTO_UM_PAGADO
// and MODIFICADO, and its fault names the first two.
TEST(RevisaPagos, SoloElEscritorActualizaLasColumnasDelPago) {
  // The leading blank keeps the clause apart from the last assigned value it is appended to. It is
  // a QString, so a literal added to it makes a QString too.
  const QString w = " WHERE EMPRESA = :Empresa AND FOLIO_INTERNO = :Folio";
  // The table must match by its whole name: KX_TES_EGRING_PAGOS and the others that only begin
  // like KX_TES_EGRING pass with the same columns. A mark covers just its own statement, so the
  // last case, a marked update followed by an unmarked one, gives one fault and not two or none.
  Revisa_Casos_Pago({
      {"UPDATE KX_TES_EGRING SET FECHA_PAGO = :f, MONTO_UM_PAGADO = 0, MODIFICADO = 'S'" + w,
       {Escribe_Fuera("FECHA_PAGO, MONTO_UM_PAGADO")}},
      {"update kx_tes_egring set codigo_banco = :b, Cuenta_Banco = :c" + w,
       {Escribe_Fuera("CODIGO_BANCO, CUENTA_BANCO")}},
      // The dialects' openings and hints, aliases and quoted names.
      {Dialecto("LOCAL").Actualiza_Fila("KX_TES_EGRING") + " SET ORIGEN_PAGO = 'A'" + w,
       {Escribe_Fuera("ORIGEN_PAGO")}},
      {"UPDATE KX_TES_EGRING WITH (UPDLOCK, HOLDLOCK) SET MONEDA_MC_PAGADO = NULL" + w,
       {Escribe_Fuera("MONEDA_MC_PAGADO")}},
      {"UPDATE [dbo].[KX_TES_EGRING] SET [Monto_MC_Pagado] = 0" + w, {Escribe_Fuera("MONTO_MC_PAGADO")}},
      {"UPDATE \"KX_TES_EGRING\" e SET e.FECHA_PAGO = NULL WHERE e.EMPRESA = :e", {Escribe_Fuera("FECHA_PAGO")}},
      {"UPDATE e SET e.CUENTA_BANCO = '' FROM KX_TES_EGRING e JOIN KX_TES_EGRING_PAGOS p ON p.FOLIO_INTERNO = "
       "e.FOLIO_INTERNO",
       {Escribe_Fuera("CUENTA_BANCO")}},
      {"UPDATE KX_TES_EGRING SET (MONTO_UM_PAGADO, MONTO_MC_PAGADO, MONEDA_MC_PAGADO) = (SELECT p.MONTO_UM_PAGADO, "
       "p.MONTO_MC_PAGADO, p.MONEDA_MC_PAGADO FROM KX_TES_EGRING_PAGOS p WHERE p.FOLIO_INTERNO = "
       "KX_TES_EGRING.FOLIO_INTERNO)",
       {Escribe_Fuera("MONTO_UM_PAGADO, MONTO_MC_PAGADO, MONEDA_MC_PAGADO")}},
      {"MERGE INTO KX_TES_EGRING e USING (SELECT FOLIO_INTERNO, FECHA FROM KX_TES_EGRING_REMESAS) r ON "
       "(r.FOLIO_INTERNO = e.FOLIO_INTERNO) WHEN MATCHED THEN UPDATE SET e.FECHA_PAGO = r.FECHA",
       {Escribe_Fuera("FECHA_PAGO")}},
      // The mark counts only right after SET, as a comment.
      {"UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL /* pago del flujo */" + w, {Escribe_Fuera("FECHA_PAGO")}},
      {"UPDATE KX_TES_EGRING SET ORIGEN_PAGO = '/* pago del flujo */'" + w, {Escribe_Fuera("ORIGEN_PAGO")}},
      {"UPDATE KX_TES_EGRING SET " + Marca_Escritor_Pago() +
           "Fecha_Pago = :Fecha_Pago, Monto_um_Pagado = :Monto_um_Pagado, Monto_mc_Pagado = :Monto_mc_Pagado" + w +
           " AND KX_TES_EGRING.Monto_mc_Pagado = :Monto_mc_Pagado_Leido",
       {}},
      {Dialecto("LOCAL").Actualiza_Fila("KX_TES_EGRING") + " SET " + Marca_Escritor_Pago() + "CODIGO_BANCO = :b" + w,
       {}},
      // Other columns, payment columns only compared, and other tables' payment columns.
      {"UPDATE KX_TES_EGRING SET MODIFICADO = 'S', FOLIO_INTERNO_OMD = :f WHERE FECHA_PAGO IS NULL AND "
       "CODIGO_BANCO = :b",
       {}},
      {"UPDATE KX_TES_EGRING_PAGOS SET FECHA_PAGO = :f, MONTO_MC_PAGADO = :m, CODIGO_BANCO = :b" + w, {}},
      {"UPDATE KX_TES_EGRING_VORTAN SET MONTO_MC_PAGADO = 0, MONEDA_MC_PAGADO = NULL" + w, {}},
      {"UPDATE KX_TES_EGRING_LIQUIDACION SET CODIGO_BANCO = :b" + w, {}},
      {"UPDATE KX_TES_EGRING_REMESAS SET FECHA_PAGO = :f" + w, {}},
      // A second statement of a text is checked on its own.
      {"UPDATE KX_TES_EGRING SET " + Marca_Escritor_Pago() + "CODIGO_BANCO = :b" + w +
           "; UPDATE KX_TES_EGRING SET CODIGO_BANCO = :b" + w,
       {Escribe_Fuera("CODIGO_BANCO")}},
  });
}

// An insert into KX_TES_EGRING that lists MONTO_MC_PAGADO must list MONEDA_MC_PAGADO as well, even
// when the amount is 0. The lower case list shows that the case of the names does not matter, and
// that Columnas_Insercion_Pago must bring the currency.
TEST(RevisaPagos, UnFlujoInsertadoConSuMontoMCDiceSuMoneda) {
  // An INSERT ... SELECT is judged on both sides. Into KX_TES_EGRING from another table, only the
  // insert rule can fail; from KX_TES_EGRING into another table, only the read rule can. A star
  // passes because it brings the amount together with its currency.
  Revisa_Casos_Pago({
      {"INSERT INTO KX_TES_EGRING (EMPRESA, MONTO_UM_PAGADO, MONTO_MC_PAGADO) VALUES (:e, 0, 0)",
       {kInserta_Sin_Moneda}},
      {"insert into kx_tes_egring (empresa, monto_mc_pagado, " + Columnas_Insercion_Pago().toLower() +
           ") values (:e, :m, " + Valores_Insercion_Pago() + ")",
       {}},
      {"INSERT INTO KX_TES_EGRING_VORTAN (EMPRESA, MONTO_MC_PAGADO) VALUES (:e, 0)", {}},
      // Whole rows copied.
      {"INSERT INTO KX_TES_EGRING (EMPRESA, MONTO_MC_PAGADO, MONEDA_MC_PAGADO, ORIGEN_PAGO) SELECT EMPRESA, "
       "MONTO_MC_PAGADO, MONEDA_MC_PAGADO, ORIGEN_PAGO FROM KX_TES_EGRING_VORTAN WHERE EMPRESA = :e",
       {}},
      {"INSERT INTO KX_TES_EGRING (EMPRESA, MONTO_MC_PAGADO) SELECT EMPRESA, MONTO_MC_PAGADO FROM "
       "KX_TES_EGRING_VORTAN",
       {kInserta_Sin_Moneda}},
      {"INSERT INTO KX_TES_EGRING_VORTAN SELECT * FROM KX_TES_EGRING WHERE EMPRESA = :e", {}},
      // Copied into another table without its currency, the paid MC is read without it.
      {"INSERT INTO KX_TES_EGRING_VORTAN (EMPRESA, MONTO_MC_PAGADO) SELECT e.EMPRESA, e.MONTO_MC_PAGADO FROM "
       "KX_TES_EGRING e",
       {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
  });
}

// A statement that uses the value of a flow's paid MC must also name that flow's MONEDA_MC_PAGADO,
// be it selected, grouped by or compared. A column read twice is told once, as in the CASE that
// tests b.monto_mc_pagado and then returns it.
TEST(RevisaPagos, QuienLeeElMontoMCPagadoLeeSuMoneda) {
  // What counts is the table a column belongs to, found through its alias: e.* brings the currency
  // of e, while p.* does not. The target of a SET on KX_TES_EGRING_PAGOS is no read, so only the e
  // column in its subquery is told. Comparing with 0 is free just while the amount stands alone:
  // COALESCE(x, 0) <> 0 passes, but COALESCE(x, 0) + 1 <> 0 and x > 10 are reads.
  Revisa_Casos_Pago({
      {"SELECT e.FOLIO_INTERNO, e.MONTO_MC_PAGADO FROM KX_TES_EGRING e WHERE e.EMPRESA = :e",
       {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
      {"SELECT e.MONTO_MC_PAGADO, e.MONEDA_MC_PAGADO FROM KX_TES_EGRING e", {}},
      {"SELECT SUM(Monto_MC_Pagado) FROM KX_TES_EGRING WHERE EMPRESA = :e", {Lee_Sin_Moneda("Monto_MC_Pagado")}},
      // A total per currency, or of one currency.
      {"SELECT MONEDA_MC_PAGADO, SUM(MONTO_MC_PAGADO) FROM KX_TES_EGRING GROUP BY MONEDA_MC_PAGADO", {}},
      {"SELECT SUM(MONTO_MC_PAGADO) FROM KX_TES_EGRING WHERE MONEDA_MC_PAGADO = :m", {}},
      {"SELECT a.Monto_MC_Movimiento - a.Monto_MC_Pagado AS Diferencia FROM KX_TES_EGRING a",
       {Lee_Sin_Moneda("a.Monto_MC_Pagado")}},
      {"SELECT CASE WHEN b.monto_mc_pagado <> 0 THEN b.monto_mc_pagado END FROM KX_TES_EGRING b",
       {Lee_Sin_Moneda("b.monto_mc_pagado")}},
      {"UPDATE KX_TES_EGRING_PAGOS SET MONTO_MC_PAGADO = (SELECT e.MONTO_MC_PAGADO FROM KX_TES_EGRING e WHERE "
       "e.FOLIO_INTERNO = KX_TES_EGRING_PAGOS.FOLIO_INTERNO) WHERE PID = :p",
       {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
      {"UPDATE KX_TES_EGRING_PAGOS SET MONTO_MC_PAGADO = (SELECT e.MONTO_MC_PAGADO FROM KX_TES_EGRING e WHERE "
       "e.FOLIO_INTERNO = KX_TES_EGRING_PAGOS.FOLIO_INTERNO), MONEDA_MC_PAGADO = (SELECT e.MONEDA_MC_PAGADO FROM "
       "KX_TES_EGRING e WHERE e.FOLIO_INTERNO = KX_TES_EGRING_PAGOS.FOLIO_INTERNO)",
       {}},
      {"UPDATE KX_TES_EGRING_PAGOS SET MONTO_MC_PAGADO = e.MONTO_MC_PAGADO FROM KX_TES_EGRING e WHERE "
       "e.FOLIO_INTERNO = KX_TES_EGRING_PAGOS.FOLIO_INTERNO",
       {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
      {"SELECT d.M FROM (SELECT MONTO_MC_PAGADO AS M FROM KX_TES_EGRING) d", {Lee_Sin_Moneda("MONTO_MC_PAGADO")}},
      {"SELECT \"e\".\"MONTO_MC_PAGADO\" FROM \"KX_TES_EGRING\" \"e\"", {Lee_Sin_Moneda("\"e\".\"MONTO_MC_PAGADO\"")}},
      // Compared with 0, or taken as null, it reads no value.
      {"SELECT COUNT(*) FROM KX_TES_EGRING e WHERE e.MONTO_MC_PAGADO = 0 OR e.Monto_MC_Pagado > 0 OR "
       "e.MONTO_MC_PAGADO <> 0.00 OR 0 < e.MONTO_MC_PAGADO OR COALESCE(e.MONTO_MC_PAGADO, 0) <> 0 OR "
       "e.MONTO_MC_PAGADO IS NOT NULL",
       {}},
      {"SELECT 1 FROM KX_TES_EGRING e WHERE e.EMPRESA = :e AND " + Dialecto("LOCAL").Sin_Indice("e.MONTO_MC_PAGADO") +
           " > 0",
       {}},
      {"SELECT 1 FROM KX_TES_EGRING e WHERE e.MONTO_MC_PAGADO > 10", {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
      {"SELECT 1 FROM KX_TES_EGRING e WHERE e.MONTO_MC_PAGADO = :m", {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
      {"SELECT 1 FROM KX_TES_EGRING e WHERE e.MONTO_MC_PAGADO - e.MONTO_MC_MOVIMIENTO > 0",
       {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
      {"SELECT 1 FROM KX_TES_EGRING e WHERE COALESCE(e.MONTO_MC_PAGADO, 0) + 1 <> 0",
       {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
      // Another table's paid MC, an output named like the column, literals and comments.
      {"SELECT SUM(MONTO_MC_PAGADO) FROM KX_TES_EGRING_PAGOS WHERE PID = :p", {}},
      {"SELECT p.MONTO_MC_PAGADO FROM KX_TES_EGRING_PAGOS p JOIN KX_TES_EGRING e ON e.FOLIO_INTERNO = "
       "p.FOLIO_INTERNO",
       {}},
      {"SELECT SUM(p.MONTO) AS MONTO_MC_PAGADO, MAX(p.M) MONTO_MC_PAGADO FROM KX_TES_EGRING_PAGOS p JOIN "
       "KX_TES_EGRING e ON e.FOLIO_INTERNO = p.FOLIO_INTERNO",
       {}},
      {"SELECT 'MONTO_MC_PAGADO' FROM KX_TES_EGRING -- e.MONTO_MC_PAGADO\n WHERE EMPRESA = :e", {}},
      // An unqualified column is the nearest table's that has it.
      {"SELECT e.FOLIO_INTERNO FROM KX_TES_EGRING e WHERE EXISTS (SELECT 1 FROM KX_TES_EGRING_PAGOS WHERE "
       "MONTO_MC_PAGADO > MONTO_MC_MOVIMIENTO)",
       {}},
      {"SELECT e.FOLIO_INTERNO FROM KX_TES_EGRING e WHERE EXISTS (SELECT 1 FROM KX_TES_EGRING_PAGOS p WHERE "
       "p.MONTO_MC_PAGADO > e.MONTO_MC_PAGADO)",
       {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
      // A currency named like the column is no read of it; a star reads it.
      {"SELECT e.MONTO_MC_PAGADO, p.MONEDA AS MONEDA_MC_PAGADO FROM KX_TES_EGRING e JOIN KX_TES_EGRING_PAGOS p ON "
       "p.FOLIO_INTERNO = e.FOLIO_INTERNO",
       {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
      {"SELECT e.*, e.MONTO_MC_PAGADO * 2 FROM KX_TES_EGRING e", {}},
      {"SELECT * FROM KX_TES_EGRING WHERE MONTO_MC_PAGADO > :m", {}},
      {"SELECT p.*, e.MONTO_MC_PAGADO FROM KX_TES_EGRING_PAGOS p JOIN KX_TES_EGRING e ON e.FOLIO_INTERNO = "
       "p.FOLIO_INTERNO",
       {Lee_Sin_Moneda("e.MONTO_MC_PAGADO")}},
  });
}

// The tests above only look at texts; the one below sends its statements, so it needs the open
// test database.
class PruebaRevisaPagos : public TPruebaBaseDatos {};

// Installed in front of the listener in place, the check hears the statements prepared through a
// query and through a batch statement on the engine's own, and the listener behind it still hears
// them and their binds.
TEST_F(PruebaRevisaPagos, LaRevisionFallaLaPruebaQueLasEnviaYPasaTodoAlSiguiente) {
  // Where the run has it on, the one in place is the one heard.
  struct TInstalado {
    // Must stay declared before revisor: members are initialized in the order of declaration, and
    // the checker is built with this pointer as the listener behind it.
    TEscucha_Motor* anterior = g_escucha_motor;
    // Stays null when the run already has the check on. A second checker would tell each fault
    // twice, and EXPECT_NONFATAL_FAILURE accepts exactly one failure.
    std::unique_ptr<TEscucha_Motor> revisor = Revision_Pagos_Activa() ? nullptr : Crea_Revisor_Pagos(anterior);
    TInstalado() {
      // Only a plain pointer is handed over; revisor keeps the ownership.
      if (revisor) Escucha_Motor(revisor.get());
    }
    // A destructor's body runs before its members are destroyed, so the former listener is back in
    // place while the checker still exists, also when an exception leaves the test.
    ~TInstalado() { Escucha_Motor(anterior); }
  } instalado;
  // Sends a text through TQuery. The choice between Open and ExecSQL looks for "SELECT" in
  // capitals at the very start, so a query written otherwise would go to ExecSQL.
  const auto consulta = [](const QString& sql) {
    TQuery q;
    q.SQL.Add(sql);
    if (q.FindParam("K")) q.ParamByName("K").AsString(QString(""));
    if (sql.startsWith("SELECT")) {
      q.Open();
      q.Close();
    } else {
      q.ExecSQL();
    }
  };
  // Sends a text as a batch statement on the engine's own, the other way a statement can reach the
  // listener.
  const auto lote = [](const QString& sql) {
    TSentencia_Lote q;
    q.Texto(sql);
    q.Directa(true);
    q.Abre();
    // The rows are read to the end and ignored; what the test looks at is the failure raised on
    // the way.
    while (q.Siguiente()) {
    }
    q.Libera();
  };
  // Passes only if the call adds exactly one non-fatal failure holding this text. WHERE 1 = 0
  // sends a real update that changes no row.
  EXPECT_NONFATAL_FAILURE(consulta("UPDATE KX_TES_EGRING SET CODIGO_BANCO = 'B' WHERE 1 = 0"),
                          "escribe CODIGO_BANCO fuera del escritor de pagos");
  EXPECT_NONFATAL_FAILURE(lote("SELECT SUM(MONTO_MC_PAGADO) FROM KX_TES_EGRING"),
                          "lee MONTO_MC_PAGADO sin MONEDA_MC_PAGADO");
  // There is no payment column here, so this failure is none of the check's own: it shows that the
  // listener behind was reached.
  EXPECT_NONFATAL_FAILURE(consulta("SELECT COUNT(*) FROM KX_TES_CTACTE WHERE COMPONENTE = :K"), "COMPONENTE = :0");
  // Outside the macro a failure counts against this test, so the marked update here and the total
  // per currency after it must both go through without a fault.
  consulta("UPDATE KX_TES_EGRING SET " + Marca_Escritor_Pago() + "CODIGO_BANCO = 'B' WHERE 1 = 0");
  lote("SELECT MONEDA_MC_PAGADO, SUM(MONTO_MC_PAGADO) FROM KX_TES_EGRING GROUP BY MONEDA_MC_PAGADO");
}

}  // namespace
