// The maturity row writer: one coupon's "VCTO" row, case by case.
#include <gtest/gtest.h>

#include <functional>

#include "DM_Global_Var.h"
#include "Egring.h"
#include "Vencimientos_Prueba.h"

namespace {

// The coupon as the calculation hands it over: coupon 3 of COMPRA 15 item 1, due 15/03/2025.
struct TCupon {
  // Graba passes this one date as both date arguments, and the fresh row shows it as FECHA_MOV,
  // FECHA_PAGO and FECHA_EMISION_PAGO.
  TFecha dFecha = TFecha::Desde(2025, 3, 15);
  // Graba splits it into 10 of interest and the rest as amortization, so 100 gives 10 + 90. A test
  // that changes it keeps the two parts adding up.
  double fMonto_UM = 100;
  double fMonto_MC = 3800000;
  QString sFolio_Omd = QStringLiteral("15");
};

// The calculation, its error list and the three output members live as long as one test. A test
// that loops over cases must reset what the previous case left in them.
class GrabaVencimiento : public TPruebaVencimientos {
 protected:
  // Writes the coupon and, when it is refused, adds the error row from the returned title and
  // message, so Errores() holds both what the writer registered and what its caller adds.
  // Carteras, amounts other than those in TCupon and the coupon number 3 are fixed here.
  void Graba(const TCupon& c = {}) {
    // A fixed server date, earlier than the due dates the tests write.
    calculo.dfecha_hora_Servidor = TFecha::Desde(2025, 1, 2);
    calculo.Graba_Vencimiento("001", "CUI", "COMPRA", c.sFolio_Omd, 1, c.dFecha, c.dFecha, "I", "CLP", "BONO1", 10,
                              c.fMonto_UM - 10, 910, 1000, c.fMonto_UM, c.fMonto_MC, 0, 0, 3, bOk, sTitulo, sMensaje);
    // The calculation's own row for a failed coupon.
    if (!bOk) calculo.Registra_Error(sTitulo, sMensaje);
  }
  // Flattens each error to "module / text" so a whole list compares in one go. The module's own
  // blanks are kept, as in " Foliación  / ".
  QStringList Errores() {
    QStringList e;
    for (const TError_Vencimiento& x : calculo.Errores()) e << x.Modulo + " / " + x.Error;
    return e;
  }

  // Errors pile up here over successive Graba calls until Limpia_Errores.
  TCalculo_Vencimientos calculo;
  bool bOk = false;
  QString sTitulo, sMensaje;
};

// Every column of a freshly written row.
TEST_F(GrabaVencimiento, SinFilaEscribeLaFilaPagadaAlVencimiento) {
  // The table has no earlier row, so this is the plain insert, paid as due from the start.
  Graba();
  EXPECT_TRUE(bOk);
  EXPECT_EQ(sTitulo, "Registro Caja :");
  // In SQL one NULL turns the whole || chain into NULL. Bank and account are expected to be NULL,
  // hence their COALESCE; a NULL in another column would make the comparison fail without saying
  // which one.
  EXPECT_EQ(Valor("SELECT EMPRESA || '|' || TRANSACCION || '|' || FOLIO_INTERNO || '|' || TIPO_MOVIMIENTO || '|' || "
                  "CARTERA || '|' || MONEDA_CARTERA || '|' || FECHA_MOV || '|' || INTERESES_UM || '|' || "
                  "AMORTIZACION_UM || '|' || SALDO_INSOLUTO || '|' || VALOR_NOMINAL || '|' || MONTO_UM_MOVIMIENTO || "
                  "'|' || MONTO_MC_MOVIMIENTO || '|' || DIF_VENCIMIENTO_UM || '|' || DIF_VENCIMIENTO_MC || '|' || "
                  "NEMOTECNICO || '|' || FECHA_PAGO || '|' || MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO || '|' || "
                  "FECHA_EMISION_PAGO || '|' || TRANSACCION_OMD || '|' || FOLIO_INTERNO_OMD || '|' || ITEM_OMD || "
                  "'|' || NRO_CUPON || '|' || COALESCE(CODIGO_BANCO, 'nulo') || '|' || COALESCE(CUENTA_BANCO, 'nulo') "
                  "FROM KX_TES_EGRING"),
            "001|VCTO|1|I|CUI|CLP|" + F(2025, 3, 15) + "|10.0|90.0|910.0|1000.0|100.0|3800000.0|0.0|0.0|BONO1|" +
                F(2025, 3, 15) + "|100.0|3800000.0|" + F(2025, 3, 15) + "|COMPRA|15.0|1|3|nulo|nulo");
  // The counter holds the next folio to hand out: the row took 1, so 2 is left.
  EXPECT_EQ(Folio_Actual(), 2);
  // The fields are due date, payment date, amount due, amount paid and MC paid. The values repeat
  // those of the row above, tying what was written to the state Estado_Pago gives it.
  const TPago_Egring pago{TFecha::Desde(2025, 3, 15), TFecha::Desde(2025, 3, 15), 100, 100, 3800000};
  EXPECT_EQ(Estado_Pago(pago), TEstado_Pago::Pagado_Al_Vencimiento);
  EXPECT_TRUE(Mensajes().isEmpty());
}

// What happens to an earlier row of the same coupon. Paid as due, or with its date moved, it is
// replaced under a new folio; with a difference on the same date, or once settled, it stays; an
// accounting or treasury close, a missing folio or an SQL failure refuses the write and leaves it
// as it was.
TEST_F(GrabaVencimiento, CasosDeLaFilaAnterior) {
  // The coupon's due date, a later payment date, and the earlier due date of a row whose coupon
  // has since moved.
  const QString d = F(2025, 3, 15), otro = F(2025, 3, 20), antes = F(2025, 2, 15);
  // A Filas_Clave row without its folio: due date, payment date, UM and MC due, UM and MC paid,
  // bank. Planta_Fila uses one figure for both currencies, so a planted 50 paid 49 reads
  // 50.0|50.0|49.0|49.0. The account is not shown: a row planted with only CTA-1 ends in an empty
  // field.
  const QString nueva = "|2025-03-15|2025-03-15|100.0|3800000.0|100.0|3800000.0|";
  struct Caso {
    const char* nombre;
    // Runs after the tables are reset and before the write, so it sees no rows, no closes and a
    // counter at 1.
    std::function<void()> prepara;
    TCupon cupon;
    bool ok;
    QString mensaje;
    QStringList filas;  // after the write
    int folio;          // the counter after the write
    // Not tied to ok: a settled row that no longer matches the coupon gives ok with an error row.
    QStringList errores;
  };
  const QString sin_folio = "No existe definición para folio de Vencimientos (VCTO). Para empresa: 001.";
  // The wording says "Contable" for a treasury close too, and the trailing blank is part of the
  // compared text.
  const QString cierre = "Cierre Contable detectado a fecha: 31/03/2025, avisar al administrador del sistema ";
  const Caso casos[] = {
      {"pagada al vencimiento: se reescribe con el folio siguiente",
       [&] { Planta_Fila("7", d, d, 50, 50); },
       {},
       true,
       "",
       {"1" + nueva},
       2,
       {}},
      {"con diferencia y la misma fecha: intacta",
       [&] { Planta_Fila("7", d, otro, 50, 50); },
       {},
       true,
       "",
       {"7|2025-03-15|2025-03-20|50.0|50.0|50.0|50.0|"},
       1,
       {}},
      {"monto pagado distinto, misma fecha: intacta",
       [&] { Planta_Fila("7", d, d, 50, 49); },
       {},
       true,
       "",
       {"7|2025-03-15|2025-03-15|50.0|50.0|49.0|49.0|"},
       1,
       {}},
      {"fecha movida, pagada en otra fecha: nueva fecha y montos, su fecha y montos pagados",
       [&] { Planta_Fila("7", antes, otro, 50, 50); },
       {},
       true,
       "",
       {"1|2025-03-15|2025-03-20|100.0|3800000.0|50.0|50.0|"},
       2,
       {}},
      {"fecha movida, sin pago: sigue impaga",
       [&] { Planta_Fila("7", antes, "", 50, 0); },
       {},
       true,
       "",
       {"1|2025-03-15|NULL|100.0|3800000.0|0.0|0.0|"},
       2,
       {}},
      {"fecha movida, pago parcial: lo pagado y su fecha quedan",
       [&] { Planta_Fila("7", antes, antes, 50, 40); },
       {},
       true,
       "",
       {"1|2025-03-15|2025-02-15|100.0|3800000.0|40.0|40.0|"},
       2,
       {}},
      {"fecha movida, pagada al vencimiento: pagada al vencimiento con los montos nuevos",
       [&] { Planta_Fila("7", antes, antes, 50, 50); },
       {},
       true,
       "",
       {"1" + nueva},
       2,
       {}},
      {"sin definición de folio: nada escrito, dos filas de error",
       [&] {
         // The reset has just put the definition back, so it is removed here. With none,
         // Folio_Actual reads 0.
         Ejecuta("DELETE FROM KX_SYS_FOLIOS_DET");
         // A row paid as due is one that would be rewritten, so the write does reach the point of
         // asking for a folio.
         Planta_Fila("7", d, d, 50, 50);
       },
       {},
       false,
       sin_folio,
       {"7|2025-03-15|2025-03-15|50.0|50.0|50.0|50.0|"},
       0,
       {"Registro Caja : / " + sin_folio, " Foliación  / " + sin_folio}},
      {"inserción rechazada: la fila anterior queda y el folio vuelve",
       [&] {
         Planta_Fila("7", d, d, 50, 50);
         // RAISE(ABORT) undoes only the failing statement, not the transaction. Row 7 and counter
         // 1 therefore come back only if the writer rolls back its delete and its folio. The
         // trigger comes after the planted row, which it would otherwise reject.
         Ejecuta("CREATE TRIGGER rechaza BEFORE INSERT ON KX_TES_EGRING BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
       },
       {},
       false,
       "ERROR AL INSERTAR FOLIO :1 MOVIMIENTO :I TABLA KX_TES_EGRING( Mov.Caja )",
       {"7|2025-03-15|2025-03-15|50.0|50.0|50.0|50.0|"},
       1,
       {"Registro Caja : / ERROR AL INSERTAR FOLIO :1 MOVIMIENTO :I TABLA KX_TES_EGRING( Mov.Caja )"}},
      {"borrado rechazado: la fila anterior queda y el folio vuelve",
       [&] {
         Planta_Fila("7", d, d, 50, 50);
         // The message is the same as for a failed insert, and the folio 1 it names is the one
         // given back.
         Ejecuta("CREATE TRIGGER rechaza BEFORE DELETE ON KX_TES_EGRING BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
       },
       {},
       false,
       "ERROR AL INSERTAR FOLIO :1 MOVIMIENTO :I TABLA KX_TES_EGRING( Mov.Caja )",
       {"7|2025-03-15|2025-03-15|50.0|50.0|50.0|50.0|"},
       1,
       {"Registro Caja : / ERROR AL INSERTAR FOLIO :1 MOVIMIENTO :I TABLA KX_TES_EGRING( Mov.Caja )"}},
      {"con banco y cuenta, misma fecha y monto: intacta, sin folio, sin error",
       [&] { Planta_Fila("7", d, d, 100, 100, 3, "15", "BCH", "CTA-1"); },
       {},
       true,
       "",
       {"7|2025-03-15|2025-03-15|100.0|100.0|100.0|100.0|BCH"},
       1,
       {}},
      {"con cuenta y otra fecha: intacta y la fila de error nueva",
       [&] { Planta_Fila("7", antes, antes, 100, 100, 3, "15", "", "CTA-1"); },
       {},
       true,
       "",
       {"7|2025-02-15|2025-02-15|100.0|100.0|100.0|100.0|"},
       1,
       {"Registro Caja : / Vencimiento liquidado o pagado, no se recalcula. Folio: 7 Cupón: 3"}},
      {"con liquidación vigente: intacta",
       [&] {
         // Same date, but 50 against the coupon's 100, which is why an error row is expected. The
         // bank case above has equal date and UM and lists none, although its MC of 100 is far
         // from 3800000.
         Planta_Fila("7", d, d, 50, 50);
         // The settlement LIQTES 4 points at the row through VCTO, folio 7, BONO1 and movement I.
         Ejecuta(
             "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, "
             "TRANSACCION_EGRING, FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA) VALUES "
             "('001', 'CUI', 'LIQTES', '4', 'VCTO', '7', 'BONO1', "
             "'I', NULL)");
       },
       {},
       true,
       "",
       {"7|2025-03-15|2025-03-15|50.0|50.0|50.0|50.0|"},
       1,
       {"Registro Caja : / Vencimiento liquidado o pagado, no se recalcula. Folio: 7 Cupón: 3"}},
      {"con liquidación anulada: se reescribe",
       [&] {
         Planta_Fila("7", d, d, 50, 50);
         // The annulment names the settlement's own transaction and folio, LIQTES 4, not the
         // maturity's. The settlement row itself stays in its table and no longer blocks the
         // rewrite.
         Ejecuta(
             {"INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, "
              "TRANSACCION_EGRING, FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA) VALUES "
              "('001', 'CUI', 'LIQTES', '4', 'VCTO', '7', 'BONO1', "
              "'I', NULL)",
              "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'LIQTES', "
              "'4', 'I')"});
       },
       {},
       true,
       "",
       {"1" + nueva},
       2,
       {}},
      {"liquidación de otra empresa: se reescribe",
       [&] {
         Planta_Fila("7", d, d, 50, 50);
         // Differs from the blocking settlement above only in the company, 002.
         Ejecuta(
             "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, "
             "TRANSACCION_EGRING, FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA) VALUES "
             "('002', 'CUI', 'LIQTES', '4', 'VCTO', '7', 'BONO1', "
             "'I', NULL)");
       },
       {},
       true,
       "",
       {"1" + nueva},
       2,
       {}},
      {"vencimiento dentro de un cierre de tesorería: nada escrito",
       [&] {
         // A close with NULL Cartera covers the company's portfolios, CUI among them. The coupon
         // of 15/03 falls before 31/03, so it is refused before a folio is used.
         Ejecuta(
             "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', NULL, "
             "'TESORE', '" +
             F(2025, 3, 31) + "', 'VIGENTE')");
       },
       {},
       false,
       cierre,
       {},
       1,
       {"Registro Caja : / " + cierre}},
      {"fila anterior dentro de un cierre contable posterior: nada escrito",
       [&] {
         Planta_Fila("7", antes, antes, 50, 50);
         // The coupon's new date, 15/03, is after both closes; it is the earlier row's 15/02 that
         // falls inside the one of 28/02. Replacing that row would change a closed period, so the
         // old date is checked as well as the new one.
         Ejecuta(
             {"INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', 'CUI', "
              "'TESORE', '" +
                  F(2025, 1, 31) + "', 'VIGENTE')",
              "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', NULL, "
              "'CONTAB', '" +
                  F(2025, 2, 28) + "', 'VIGENTE')"});
       },
       {},
       false,
       "Cierre Contable detectado a fecha: 28/02/2025, avisar al administrador del sistema ",
       {"7|2025-02-15|2025-02-15|50.0|50.0|50.0|50.0|"},
       1,
       {"Registro Caja : / Cierre Contable detectado a fecha: 28/02/2025, avisar al administrador del sistema "}},
      {"cierre de tesorería de otra cartera: se escribe",
       [&] {
         // The same close as in the refused case, but for portfolio OTRA, so it does not reach
         // CUI.
         Ejecuta(
             "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', 'OTRA', "
             "'TESORE', '" +
             F(2025, 3, 31) + "', 'VIGENTE')");
       },
       {},
       true,
       "",
       {"1" + nueva},
       2,
       {}},
      {"cierre de la cartera posterior al contable de la empresa: vale el más tardío",
       [&] {
         // Of the closes that apply, 31/03 for CUI and 28/02 for the whole company, the later one
         // decides and is named in the message. The 30/06 one belongs to company 002 and must not
         // appear.
         Ejecuta(
             {"INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', 'CUI', "
              "'TESORE', '" +
                  F(2025, 3, 31) + "', 'VIGENTE')",
              "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', NULL, "
              "'CONTAB', '" +
                  F(2025, 2, 28) + "', 'VIGENTE')",
              "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('002', 'CUI', "
              "'TESORE', '" +
                  F(2025, 6, 30) + "', 'VIGENTE')"});
       },
       {},
       false,
       cierre,
       {},
       1,
       {"Registro Caja : / " + cierre}},
      {"cierre anulado: se escribe",
       [&] {
         // Only the state differs from the refused case: a close that is not VIGENTE does not
         // count.
         Ejecuta(
             "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Fecha_Cierre, Estado) VALUES ('001', NULL, "
             "'TESORE', '" +
             F(2025, 3, 31) + "', 'ANULADO')");
       },
       {},
       true,
       "",
       {"1" + nueva},
       2,
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The trigger goes first, since the one on DELETE would reject the clearing of KX_TES_EGRING.
    // The folio definition is deleted and inserted again because one case removes it and the
    // others move its counter.
    Ejecuta({"DROP TRIGGER IF EXISTS rechaza", "DELETE FROM KX_TES_EGRING", "DELETE FROM KX_TES_EGRING_LIQUIDACION",
             "DELETE FROM KX_CTR_ANULACION", "DELETE FROM KX_CON_CIERRE", "DELETE FROM KX_SYS_FOLIOS_DET",
             "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'VCTO', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)"});
    calculo.Limpia_Errores();
    dialogos->mensajes.clear();
    c.prepara();
    Graba(c.cupon);
    EXPECT_EQ(bOk, c.ok);
    EXPECT_EQ(sMensaje, c.mensaje);
    EXPECT_EQ(Filas_Clave(), c.filas);
    EXPECT_EQ(Folio_Actual(), c.folio);
    EXPECT_EQ(Errores(), c.errores);
    // The message is a fixture member, so a refusal's text must not linger into a later case that
    // expects an empty one.
    sMensaje.clear();
  }
}

// The currency of the paid MC and who wrote the payment, as the row is written again (deleted and
// inserted): the flow's MC currency and the calculation where it is paid as due, the stored ones
// where an earlier payment is kept, none where nothing is paid, whatever the earlier row held.
TEST_F(GrabaVencimiento, MonedaYAutorDelPagoEscrito) {
  const QString d = F(2025, 3, 15), antes = F(2025, 2, 15), otro = F(2025, 3, 20);
  struct Caso {
    const char* nombre;
    // An empty fecha_mov means no earlier row is planted; an empty fecha_pago plants one without a
    // payment date.
    QString fecha_mov, fecha_pago;
    double pagado;
    // Pasted into the UPDATE as SQL text, so strings carry their own quotes and NULL has none.
    const char* moneda;  // as the earlier row holds them (NULL: none)
    const char* origen;
    QString escrita;  // folio|currency|writer after the write
  } casos[] = {
      {"sin fila anterior", "", "", 0, "NULL", "NULL", "1|CLP|V"},
      {"pagada al vencimiento por otro: la del cálculo", d, d, 50, "'UF'", "'R'", "1|CLP|V"},
      {"fecha movida, pagada al vencimiento", antes, antes, 50, "NULL", "NULL", "1|CLP|V"},
      {"fecha movida, impaga: ninguna", antes, "", 0, "'UF'", "'P'", "1|nulo|nulo"},
      {"fecha movida, impaga con fecha de pago: ninguna", antes, otro, 0, "'CLP'", "'V'", "1|nulo|nulo"},
      {"fecha movida, pago parcial de una remesa: la suya", antes, antes, 40, "'CLP'", "'R'", "1|CLP|R"},
      {"fecha movida, pagada en otra fecha antes de la versión: la suya", antes, otro, 50, "NULL", "'?'", "1|nulo|?"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Only the counter goes back to 1, so each rewritten row is expected under folio 1. Errors are
    // not cleared between cases, which lets the single check after the loop cover them all.
    Ejecuta({"DELETE FROM KX_TES_EGRING", "UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 1"});
    if (!c.fecha_mov.isEmpty()) {
      Planta_Fila("7", c.fecha_mov, c.fecha_pago, 50, c.pagado);
      // Sets the two columns on the planted row. No WHERE is needed, as it is the only row in the
      // table.
      Ejecuta(QStringLiteral("UPDATE KX_TES_EGRING SET MONEDA_MC_PAGADO = %1, ORIGEN_PAGO = %2")
                  .arg(QLatin1String(c.moneda), QLatin1String(c.origen)));
    }
    Graba();
    EXPECT_TRUE(bOk);
    // group_concat joins all rows, so an earlier row left behind would show as a second entry
    // after a comma.
    EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO || '|' || COALESCE(MONEDA_MC_PAGADO, 'nulo') || '|' || "
                    "COALESCE(ORIGEN_PAGO, 'nulo'), ',') FROM KX_TES_EGRING"),
              c.escrita);
  }
  EXPECT_TRUE(Errores().isEmpty());
}

// A row paid as due whose MC has more decimals than its currency takes is refused before a
// folio is taken: nothing written, the row named in the error list.
TEST_F(GrabaVencimiento, PagoFueraDeLaReglaNoSeEscribe) {
  // Gives CLP a rule of 0 decimals from 2000 on, which makes the half peso below one decimal too
  // many.
  Ejecuta("INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '" + F(2000, 1, 1) + "', 0, 'R')");
  Planta_Fila("7", F(2025, 3, 15), F(2025, 3, 15), 50, 50);
  TCupon c;
  c.fMonto_MC = 3800000.5;
  Graba(c);
  EXPECT_FALSE(bOk);
  EXPECT_EQ(Filas_Clave(), QStringList{"7|2025-03-15|2025-03-15|50.0|50.0|50.0|50.0|"});
  // The counter has not moved, which is how the test tells a refusal before the folio from one
  // that is rolled back.
  EXPECT_EQ(Folio_Actual(), 1);
  EXPECT_EQ(Errores(), QStringList{QString::fromUtf8(
                           "Registro Caja : / No se grabó el vencimiento, Folio OMD: 15 Cupón: 3, el monto MC "
                           "3800000.5 tiene más decimales que los de su moneda (CLP)")});
  // Made by the currency's rule it is written.
  c.fMonto_MC = 3800001;
  // Same earlier row, now replaced. It gets folio 1 because the refused attempt used none.
  Graba(c);
  EXPECT_TRUE(bOk);
  EXPECT_EQ(Filas_Clave(), QStringList{"1|2025-03-15|2025-03-15|100.0|3800001.0|100.0|3800001.0|"});
}

// A failed insert shows the server's error; the next coupon writes normally.
TEST_F(GrabaVencimiento, InsercionRechazadaMuestraElErrorSQL) {
  // Limited to coupon 3, so the trigger can stay in place while coupon 4 is written.
  Ejecuta(
      "CREATE TRIGGER rechaza BEFORE INSERT ON KX_TES_EGRING WHEN NEW.NRO_CUPON = 3 "
      "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  Graba();
  EXPECT_FALSE(bOk);
  const QStringList m = Mensajes();
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m[0].contains("rechazado")) << m[0].toStdString();
  EXPECT_EQ(dialogos->pitidos, 1);
  bool ok = false;
  // Called directly because Graba always sends coupon 3. It uses its own ok, and a failure here
  // would not add an error row.
  calculo.Graba_Vencimiento("001", "CUI", "COMPRA", "15", 1, TFecha::Desde(2025, 9, 15), TFecha::Desde(2025, 9, 15),
                            "I", "CLP", "BONO1", 10, 90, 910, 1000, 100, 3800000, 0, 0, 4, ok, sTitulo, sMensaje);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 1);
  // Coupon 4 gets folio 1: the failed insert gave its number back.
  EXPECT_EQ(Valor("SELECT FOLIO_INTERNO FROM KX_TES_EGRING"), "1");
}

// Each rewrite takes the next folio: two runs over the same coupons renumber them.
TEST_F(GrabaVencimiento, CadaReescrituraTomaUnFolio) {
  // First round: OMD 15 takes folio 1 and 16 takes 2. Second round: they are replaced under 3 and
  // 4, leaving the counter at 5.
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    Graba();
    TCupon otro;
    // Same date and coupon number, but another OMD folio, so it is a separate maturity and neither
    // write replaces the other's row.
    otro.sFolio_Omd = "16";
    Graba(otro);
  }
  EXPECT_EQ(Filas_Clave("15"), QStringList{"3|2025-03-15|2025-03-15|100.0|3800000.0|100.0|3800000.0|"});
  EXPECT_EQ(Filas_Clave("16"), QStringList{"4|2025-03-15|2025-03-15|100.0|3800000.0|100.0|3800000.0|"});
  EXPECT_EQ(Folio_Actual(), 5);
}

// Checks the state rules on plain values, with no rows written.
TEST(EstadosPago, TablaDeEstados) {
  const TFecha d = TFecha::Desde(2025, 3, 15), otro = TFecha::Desde(2025, 3, 16);
  // In the last case nothing is due and nothing is paid, yet dates and amounts match, so it counts
  // as paid as due and not as unpaid.
  const struct {
    TPago_Egring pago;
    TEstado_Pago estado;
  } casos[] = {
      {{d, d, 100, 100, 5}, TEstado_Pago::Pagado_Al_Vencimiento},
      {{d, otro, 100, 100, 5}, TEstado_Pago::Con_Diferencia},
      {{d, d, 100, 99, 5}, TEstado_Pago::Con_Diferencia},
      {{d, {}, 100, 100, 5}, TEstado_Pago::Con_Diferencia},  // NULL payment date, whatever the amounts
      {{d, {}, 100, 0, 0}, TEstado_Pago::Impago},
      {{d, d, 0, 0, 0}, TEstado_Pago::Pagado_Al_Vencimiento},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Estado_Pago(c.pago), c.estado);
    // Con_Diferencia is wider than the state of the same name: it is also true for an unpaid row.
    EXPECT_EQ(Con_Diferencia(c.pago), c.estado != TEstado_Pago::Pagado_Al_Vencimiento);
  }
  // A bank, an account or a current settlement is enough on its own. Fields holding only blanks
  // count as empty, so " " and "  " without a settlement are not settled.
  EXPECT_TRUE(Vencimiento_Liquidado(" ", "CTA", false));
  EXPECT_TRUE(Vencimiento_Liquidado("BCH", "", false));
  EXPECT_TRUE(Vencimiento_Liquidado("", "", true));
  EXPECT_FALSE(Vencimiento_Liquidado(" ", "  ", false));
}

}  // namespace
