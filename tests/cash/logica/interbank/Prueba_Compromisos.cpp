// Commitments without a window: the line dialog's checks, the save of the row and its four
// "COMP" flows, the paid test and the rollback of a failed flow; the commitment book's rows.
#include <gtest/gtest.h>

#include "Comparaciones_Folio.h"
#include "Compromisos_Ctas.h"
#include "Interbancarios_Prueba.h"
#include "Libro_Operac_Compromiso.h"
#include "Mov_Interbancarios.h"
#include "Seleccion_Datos.h"

namespace {

// Passes Valida_Compromiso as it stands, so a test that needs a refusal breaks one field of it.
// The observation is in lower case on purpose: the saved row is expected to hold it as "CUADRE DE
// CAJA".
TLinea_Compromiso Compromiso_Valido(double fMonto = 5000) {
  TLinea_Compromiso l;
  l.fMonto = fMonto;
  l.sCartera_Origen = "CUI";
  l.sBanco_Origen = "BCH";
  l.sCta_Cte_Origen = "CH-CLP";
  l.sCartera_Destino = "RT";
  l.sBanco_Destino = "BST";
  l.sCta_Cte_Destino = "ST-CLP";
  l.sObservacion = "cuadre de caja";
  return l;
}

// Each test goes through the same steps: Nuevo makes the object, Ingresa fills a new commitment
// without saving it, and the test calls Graba itself and compares Flujos with what it expects.
class Compromisos : public TPruebaInterbancarios {
 protected:
  std::unique_ptr<TCompromisos_Ctas> Nuevo() {
    auto m = std::make_unique<TCompromisos_Ctas>();
    m->Crea();
    m->Abre_Listas();
    return m;
  }
  // Leaves an inserted but unsaved commitment in m. The dialog's script has to be in place before
  // Inserta_Linea, which asks for the line; the script holds its own copy of l, so it does not
  // depend on the caller's object.
  void Ingresa(TCompromisos_Ctas& m, TFecha dFecha, const TLinea_Compromiso& l = Compromiso_Valido()) {
    m.Inserta();
    m.Asigna("Moneda", "CLP");
    m.Asigna("Fecha", dFecha.A_QDateTime_Sin_Zona());
    dialogos->Guion<TPedido_Compromiso>([l](TPedido_Compromiso& p) {
      p.Linea = l;
      p.bResult = true;
      return int(mrOk);
    });
    EXPECT_TRUE(m.Inserta_Linea());
  }
  QStringList Flujos() {
    return Filas_Texto(
        "SELECT empresa, transaccion, folio_interno, tipo_movimiento, cartera, moneda_cartera, substr(fecha_mov, 1, "
        "10), "
        "substr(fecha_pago, 1, 10), monto_um_movimiento, monto_mc_movimiento, monto_um_pagado, monto_mc_pagado, "
        "codigo_banco, cuenta_banco, moneda_mc_pagado FROM KX_TES_EGRING WHERE transaccion = 'COMP' ORDER BY "
        "fecha_mov, "
        "tipo_movimiento");
  }
};

TEST_F(Compromisos, CadaComprobacionDelDialogoEnSuOrden) {
  struct Caso {
    // Applied to a fresh valid line, so a case never inherits the change of the one before.
    std::function<void(TLinea_Compromiso&)> cambio;
    // The one box expected; empty means that the line is accepted without any.
    const char* mensaje;
  };
  // A blank portfolio (" ") counts as missing. The last case empties the whole line and still
  // expects a single message, the origin portfolio's: the checks stop at the first failure.
  const QList<Caso> casos{
      {[](TLinea_Compromiso&) {}, ""},
      {[](TLinea_Compromiso& l) { l.fMonto = 0; }, ""},  // a zero amount passes
      {[](TLinea_Compromiso& l) { l.sObservacion.clear(); }, ""},
      {[](TLinea_Compromiso& l) { l.sCartera_Origen = " "; }, "Debe ingresar Cartera Origen."},
      {[](TLinea_Compromiso& l) { l.sBanco_Origen.clear(); }, "Debe ingresar Banco Origen."},
      {[](TLinea_Compromiso& l) { l.sCta_Cte_Origen.clear(); }, "Debe ingresar Cuenta Banco Origen."},
      {[](TLinea_Compromiso& l) { l.sBanco_Destino.clear(); }, "Debe ingresar Banco Destino."},
      {[](TLinea_Compromiso& l) { l.sCta_Cte_Destino.clear(); }, "Debe ingresar Cuenta Banco Destino."},
      {[](TLinea_Compromiso& l) { l.sCartera_Destino.clear(); }, "Debe ingresar Cartera Destino."},
      {[](TLinea_Compromiso& l) { l = TLinea_Compromiso(); }, "Debe ingresar Cartera Origen."},
  };
  for (int i = 0; i < casos.size(); ++i) {
    // Without this, the messages of earlier cases would enter the comparison of this one.
    dialogos->mensajes.clear();
    TLinea_Compromiso l = Compromiso_Valido();
    casos[i].cambio(l);
    const bool esperado = QString(casos[i].mensaje).isEmpty();
    EXPECT_EQ(Valida_Compromiso(l), esperado) << i;
    EXPECT_EQ(dialogos->Textos(), esperado ? QStringList() : QStringList{casos[i].mensaje}) << i;
  }
}

TEST_F(Compromisos, GrabarEscribeElCompromisoYSusCuatroFlujos) {
  struct Caso {
    TFecha fecha;
    const char* dia;
    const char* siguiente;
  };
  // Dates whose next day crosses a month, a year and into 29 February, because the return flows
  // are dated one day after the commitment.
  const Caso casos[] = {
      {TFecha::Desde(2024, 1, 31), "2024-01-31", "2024-02-01"},
      {TFecha::Desde(2024, 12, 31), "2024-12-31", "2025-01-01"},
      {TFecha::Desde(2024, 2, 28), "2024-02-28", "2024-02-29"},
  };
  // The first folio the test database hands out for "COMP"; the three saves take 20, 21 and 22.
  int folio = 20;
  for (const Caso& c : casos) {
    // Flujos reads every "COMP" flow, so those of the previous case must go. The commitment rows
    // stay, which is why the row below is looked up by its folio.
    Ejecuta("DELETE FROM KX_TES_EGRING");
    auto m = Nuevo();
    Ingresa(*m, c.fecha);
    // A commitment has one line: a second insert does nothing and asks nothing.
    const int pedidos = dialogos->formularios.size();
    EXPECT_FALSE(m->Inserta_Linea());
    EXPECT_EQ(dialogos->formularios.size(), pedidos);
    ASSERT_TRUE(m->Graba()) << Mensajes().join("/").toStdString();
    const QString f = QString::number(folio++);
    EXPECT_EQ(m->Folio(), f);
    EXPECT_EQ(Filas_Texto("SELECT Empresa, Transaccion, Folio_Interno, substr(Fecha, 1, 10), Moneda, Monto, "
                          "Cartera_Origen, Banco_Origen, Cta_Cte_Origen, Cartera_Destino, Banco_Destino, "
                          "Cta_Cte_Destino, Observacion FROM KX_TES_COMP_CTAS_PAGAR_COBRAR WHERE Folio_Interno = '" +
                          f + "'"),
              QStringList{"001|COMP|" + f + "|" + c.dia + "|CLP|5000|CUI|BCH|CH-CLP|RT|BST|ST-CLP|CUADRE DE CAJA"});
    const QString d = c.dia, s = c.siguiente;
    // On the day, 5000 leaves CUI and enters RT; on the next day the same amount goes back, so
    // each portfolio nets to zero over the two days. The payment date is already filled while both
    // paid amounts are 0, so the date alone does not mark a flow as paid.
    EXPECT_EQ(Flujos(), (QStringList{
                            "001|COMP|" + f + "|E|CUI|CLP|" + d + "|" + d + "|5000|5000|0|0|BCH|CH-CLP|",
                            "001|COMP|" + f + "|I|RT|CLP|" + d + "|" + d + "|5000|5000|0|0|BST|ST-CLP|",
                            "001|COMP|" + f + "|E|RT|CLP|" + s + "|" + s + "|5000|5000|0|0|BST|ST-CLP|",
                            "001|COMP|" + f + "|I|CUI|CLP|" + s + "|" + s + "|5000|5000|0|0|BCH|CH-CLP|",
                        }))
        << c.dia;
    // Inserted unpaid: no currency of a paid MC, no writer of a payment.
    EXPECT_EQ(Filas("KX_TES_EGRING", "MONEDA_MC_PAGADO IS NULL AND ORIGEN_PAGO IS NULL"), 4);
  }
  // The counter holds the next folio to give: 23 after 20, 21 and 22.
  EXPECT_EQ(Folio_Actual("COMP"), 23);
}

// One paid flow of the four is enough to block both the save and the delete, and the refusal must
// leave the row and the flows as they were.
TEST_F(Compromisos, UnFlujoPagadoImpideGrabarYEliminar) {
  auto m = Nuevo();
  Ingresa(*m, TFecha::Desde(2024, 3, 15));
  ASSERT_TRUE(m->Graba());
  // Only the return flow of the origin is paid.
  Ejecuta("UPDATE KX_TES_EGRING SET monto_um_pagado = 5000, monto_mc_pagado = 5000, fecha_pago = '" + F(2024, 3, 18) +
          "' WHERE tipo_movimiento = 'I' AND cartera = 'CUI'");
  const QStringList flujos = Flujos();
  m->Modifica();
  dialogos->Guion<TPedido_Compromiso>([](TPedido_Compromiso& p) {
    p.Linea.fMonto = 1;
    p.bResult = true;
    return int(mrOk);
  });
  // Editing the line is still allowed; the refusal comes only when Graba reaches the flows.
  EXPECT_TRUE(m->Modifica_Linea(0));
  EXPECT_FALSE(m->Graba());
  EXPECT_EQ(Mensajes(),
            (QStringList{"Transaccion esta liquidada, no se puede Anular.", "Error en grabar tesoreria transaccion"}));
  EXPECT_EQ(Flujos(), flujos);
  // The row keeps 5000 and not the edited 1, so the refusal of the flows also holds back the
  // commitment's own row.
  EXPECT_EQ(Valor("SELECT Monto FROM KX_TES_COMP_CTAS_PAGAR_COBRAR"), "5000");

  // Loads the stored commitment again, so that the delete starts from saved data and not from the
  // rejected edit.
  m->Carga("COMP", "20", TFecha::Desde(2024, 3, 15), "CLP");
  m->Elimina();
  // Only the refusal appears: the paid test comes before the question that confirms the delete.
  EXPECT_EQ(Mensajes(), QStringList{"Transaccion esta liquidada, no se puede Anular."});
  EXPECT_EQ(Filas("KX_TES_COMP_CTAS_PAGAR_COBRAR"), 1);
  EXPECT_EQ(Flujos(), flujos);

  // Unpaid again: the delete takes the commitment and its four flows.
  Ejecuta("UPDATE KX_TES_EGRING SET monto_um_pagado = 0, monto_mc_pagado = 0");
  // Queues the answer to the confirmation, which is asked now that no flow is paid.
  dialogos->respuestas = {int(mrOk)};
  m->Elimina();
  EXPECT_EQ(Mensajes(), QStringList{"Está seguro de borrar el Registro?"});
  EXPECT_EQ(Filas("KX_TES_COMP_CTAS_PAGAR_COBRAR"), 0);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
}

// RAISE(ABORT) undoes only the failing insert and leaves the transaction open, so the earlier
// writes disappear only if Graba rolls them back itself.
TEST_F(Compromisos, UnFlujoQueFallaDeshaceTodo) {
  auto m = Nuevo();
  Ingresa(*m, TFecha::Desde(2024, 3, 15));
  ASSERT_TRUE(m->Graba());
  const QStringList flujos = Flujos();
  // The third flow (the origin's return) fails on the next save.
  Ejecuta(
      "CREATE TRIGGER falla_flujo BEFORE INSERT ON KX_TES_EGRING WHEN NEW.tipo_movimiento = 'I' AND NEW.cartera = "
      "'CUI' BEGIN SELECT RAISE(ABORT, 'flujo rechazado'); END");
  m->Modifica();
  dialogos->Guion<TPedido_Compromiso>([](TPedido_Compromiso& p) {
    p.Linea.fMonto = 777;
    p.bResult = true;
    return int(mrOk);
  });
  m->Modifica_Linea(0);
  EXPECT_FALSE(m->Graba());
  const QStringList mensajes = Mensajes();
  // The first message is the failure of the insert, whose wording is not compared; the second is
  // the one Graba adds.
  ASSERT_EQ(mensajes.size(), 2);
  EXPECT_EQ(mensajes[1], "Error en grabar tesoreria transaccion");
  // Still 5000 and not 777: the change to the row went back together with the flows.
  EXPECT_EQ(Valor("SELECT Monto FROM KX_TES_COMP_CTAS_PAGAR_COBRAR"), "5000");
  EXPECT_EQ(Flujos(), flujos);
  // A new commitment failing the same way leaves nothing of itself, and its folio is used up.
  auto n = Nuevo();
  Ingresa(*n, TFecha::Desde(2024, 3, 20));
  EXPECT_FALSE(n->Graba());
  EXPECT_EQ(Filas("KX_TES_COMP_CTAS_PAGAR_COBRAR"), 1);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 4);
  // 20 went to the saved commitment and 21 to the failed one, so 22 is next. The rollback does not
  // return the folio, and gaps in the numbering are normal.
  EXPECT_EQ(Folio_Actual("COMP"), 22);
}

// The other company's rows use the same type, folio 20 and date, so a query that matched flows to
// commitments without the company would show them here.
TEST_F(Compromisos, ElLibroDaCuatroFilasPorCompromisoYFiltraPorPago) {
  auto m = Nuevo();
  Ingresa(*m, TFecha::Desde(2024, 3, 15));
  ASSERT_TRUE(m->Graba());
  Ejecuta("UPDATE KX_TES_EGRING SET monto_mc_pagado = 5000, monto_um_pagado = 5000, fecha_pago = '" + F(2024, 3, 18) +
          "' WHERE tipo_movimiento = 'E' AND cartera = 'RT'");
  // The other company's commitment of the same range stays out.
  Ejecuta("INSERT INTO KX_TES_COMP_CTAS_PAGAR_COBRAR VALUES ('002', 'COMP', '20', '" + F(2024, 3, 15) +
          "', 'CLP', 9, 'FM1', 'BCH', 'OTRA-CLP', 'FM1', 'BCH', 'OTRA-CLP', '')");
  Ejecuta(
      "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
      "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, Fecha_Mov, CODIGO_BANCO, "
      "CUENTA_BANCO) VALUES ('002', 'COMP', '20', 'E', 'FM1', 'CLP', 9, 9, 0, 0, '" +
      F(2024, 3, 15) + "', 'BCH', 'OTRA-CLP')");
  // Opens the book for March 2024 and flattens each row to origin/destination/type/payment
  // date/paid amount and currency. An empty sCartera means no portfolio filter.
  const auto libro = [this](TOpcion_Libro_Compromiso opcion, const QString& sCartera = QString()) {
    TFiltros_Libro_Compromiso f;
    f.dDesde = TFecha::Desde(2024, 3, 1);
    f.dHasta = TFecha::Desde(2024, 3, 31);
    f.Opcion = opcion;
    f.sCartera = sCartera;
    TQuery q;
    Abre_Libro_Compromiso(q, f);
    QStringList filas;
    for (q.First(); !q.Eof(); q.Next())
      filas << q.FieldByName("cartera_origen").AsString() + "/" + q.FieldByName("cartera_destino").AsString() + "/" +
                   q.FieldByName("tipo_movimiento").AsString() + "/" + q.FieldByName("fecha_pago").AsString() + "/" +
                   q.FieldByName("monto_mc_pagado").AsString() + " " + q.FieldByName("moneda_mc_pagado").AsString();
    // Rows that tie on the book's order come in any order.
    filas.sort();
    return filas;
  };
  // The paid MC with its currency: the flow's own pesos for a payment written without one.
  EXPECT_EQ(libro(TOpcion_Libro_Compromiso::Todos),
            (QStringList{"/RT/E/18/03/2024/5000 CLP", "/RT/I//0 ", "CUI//E//0 ", "CUI//I//0 "}));
  EXPECT_EQ(libro(TOpcion_Libro_Compromiso::No_Pagados), (QStringList{"/RT/I//0 ", "CUI//E//0 ", "CUI//I//0 "}));
  EXPECT_EQ(libro(TOpcion_Libro_Compromiso::Pagados), QStringList{"/RT/E/18/03/2024/5000 CLP"});
  // The portfolio filter picks flows and not whole commitments: RT gives its own two rows, without
  // the two of CUI.
  EXPECT_EQ(libro(TOpcion_Libro_Compromiso::Todos, "RT"), (QStringList{"/RT/E/18/03/2024/5000 CLP", "/RT/I//0 "}));
  // Paid in dollars: shown in dollars, never as pesos.
  Ejecuta(
      "UPDATE KX_TES_EGRING SET monto_mc_pagado = 5.25, MONEDA_MC_PAGADO = 'USD', ORIGEN_PAGO = 'P' WHERE "
      "tipo_movimiento = 'E' AND cartera = 'RT'");
  EXPECT_EQ(libro(TOpcion_Libro_Compromiso::Pagados), QStringList{"/RT/E/18/03/2024/5.25 USD"});

  // Dates that do not read stop the book with their box.
  EXPECT_FALSE(Informe_Libro_Compromiso("xx", "31/03/2024", {}));
  EXPECT_FALSE(Informe_Libro_Compromiso("01/03/2024", "", {}));
  EXPECT_EQ(Mensajes(), (QStringList{"Fecha Desde no valida", "Fecha Hasta no valida"}));
}

// The bank selection offers the banks of the dates given, bound: no date is spliced into the
// statement; without two dates it offers every bank.
TEST_F(Compromisos, LaSeleccionDeBancosLigaSusFechas) {
  // March has BCH as origin and BST as destination, May the reverse. Expecting only BCH for March
  // shows that the list is built from the origin banks.
  Ejecuta({"INSERT INTO KX_TES_COMP_CTAS_PAGAR_COBRAR VALUES ('001', 'COMP', '21', '" + F(2024, 3, 15) +
               "', 'CLP', 9, 'CUI', 'BCH', 'CH-CLP', 'RT', 'BST', 'ST-CLP', '')",
           "INSERT INTO KX_TES_COMP_CTAS_PAGAR_COBRAR VALUES ('001', 'COMP', '22', '" + F(2024, 5, 15) +
               "', 'CLP', 9, 'RT', 'BST', 'ST-CLP', 'CUI', 'BCH', 'CH-CLP', '')"});
  QStringList ofrecidos;
  // Cancels after noting what was offered. The same script serves both selections below.
  dialogos->Guion<TPedido_Seleccion_Datos>([&](TPedido_Seleccion_Datos& p) {
    ofrecidos = p.lDisponibles;
    return int(mrCancel);
  });
  // Static so that the observer, a lambda without captures, can reach it; it is cleared because it
  // would outlive a repeated run of the test.
  static QStringList sentencias;
  sentencias.clear();
  TQuery::Observa_Sentencias([](const QString& sql) {
    sentencias << sql;
    Revisa_Comparaciones_Folio(sql);
  });
  Selecciona_Bancos_Compromiso("01/03/2024", "31/03/2024");
  // Puts back the folio check as the observer before anything is asserted, so later statements are
  // no longer collected here.
  TQuery::Observa_Sentencias(Revisa_Comparaciones_Folio);
  EXPECT_EQ(ofrecidos, QStringList{"BCH"});
  for (const QString& s : sentencias)
    if (s.contains("KX_TES_COMP_CTAS_PAGAR_COBRAR")) EXPECT_FALSE(s.contains("2024")) << s.toStdString();
  Selecciona_Bancos_Compromiso("", "31/03/2024");
  EXPECT_EQ(ofrecidos, (QStringList{"BCH", "BST"}));
}

}  // namespace

namespace {

class DemoInterbancarios : public TPruebaMovimientos {
 protected:
  // bDemo is set before the base SetUp runs, and the company after it.
  void SetUp() override {
    bDemo = true;
    TPruebaMovimientos::SetUp();
    sempresa_usuario = QStringLiteral("001");
  }
};

// The demo's January holds one transfer line towards RT and one commitment, whose four flows are
// the four rows of the book. That commitment has folio 1, so the new one must get 2.
TEST_F(DemoInterbancarios, ElTraspasoYElCompromisoDeLaDemostracion) {
  TMov_Interbancarios m;
  m.Crea();
  m.Carga("INTER", "1", "CUI", TFecha::Desde(2024, 1, 16));
  ASSERT_EQ(m.T_Detalle.RecordCount(), 1);
  EXPECT_EQ(m.Linea(0).sCartera_Destino, "RT");
  TFiltros_Libro_Compromiso f;
  f.dDesde = TFecha::Desde(2024, 1, 1);
  f.dHasta = TFecha::Desde(2024, 1, 31);
  TQuery q;
  Abre_Libro_Compromiso(q, f);
  EXPECT_EQ(q.RecordCount(), 4);
  q.Close();
  // A new commitment of the demo takes the next folio.
  TCompromisos_Ctas c;
  c.Crea();
  c.Inserta();
  c.Asigna("Moneda", "CLP");
  c.Asigna("Fecha", TFecha::Desde(2024, 2, 5).A_QDateTime_Sin_Zona());
  dialogos->Guion<TPedido_Compromiso>([](TPedido_Compromiso& p) {
    p.Linea = Compromiso_Valido();
    p.bResult = true;
    return int(mrOk);
  });
  ASSERT_TRUE(c.Inserta_Linea());
  EXPECT_TRUE(c.Graba()) << Mensajes().join("/").toStdString();
  EXPECT_EQ(c.Folio(), "2");
}

}  // namespace
