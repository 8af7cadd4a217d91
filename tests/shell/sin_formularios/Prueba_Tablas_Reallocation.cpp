// The holdings on a date after the moves between portfolios: items never moved, moved after
// the date or on or before it, sold after a move, annulled; a second build of the run; a trace
// that comes back to an item it visited.
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Tablas_Reallocation.h"

namespace {

// Builds the holdings at 31 March 2025 from purchases, sales and the trace of moves between
// portfolios, and compares them as text. Helper methods plant the source rows, Genera runs the
// build and Tenencias reads what it left under the run key iClave_Ejecucion. A purchase item is
// planted with its latest number and portfolio, while the trace tells the earlier ones, so a move
// after the date has to be undone in the result. Other tests cover a repeated build, the purge and
// a trace that loops.
class PruebaReallocation : public TPruebaBaseDatos {
 public:
  using TPruebaBaseDatos::Ejecuta;

 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A fatal failure in the base set-up returns just from that function, so it has to be checked
    // before the database is used.
    if (HasFatalFailure()) return;
    Ejecuta({"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('CPA', 'COMPRA')",
             "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VTA', 'VENTA')"});
  }

 public:
  // An operation of company 001.
  void Operacion(const char* trans, int folio, const char* fecha, const char* hora = nullptr) {
    // The time brings its own quotes or is a bare NULL, which is why %4 stands unquoted in the
    // statement.
    Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Fecha_Operacion, Fecha_Hora) "
                           "VALUES ('001', '%1', %2, '%3 00:00:00.000', %4)")
                .arg(trans)
                .arg(folio)
                .arg(fecha, hora ? QStringLiteral("'%1'").arg(hora) : QStringLiteral("NULL")));
  }
  // Plants a purchase item in its latest state: after a move, item and cartera are the new ones,
  // and the old ones appear in the trace alone.
  void Item(int folio, int item, const char* cartera, double nominal, double invertido = 0) {
    Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                           "Nemotecnico, Valor_Nominal, Tipo_Instrum, Valor_Invertido_UM) VALUES ('001', 'CPA', %1, "
                           "%2, '%3', 'BONO', %4, 'S', %5)")
                .arg(folio)
                .arg(item)
                .arg(cartera)
                .arg(nominal)
                .arg(invertido));
  }
  // Records that item became item_nuevo on passing from portfolio de to a. Successive moves link
  // through these numbers, such as 1 to 2 and then 2 to 3.
  void Movimiento(int folio, int item, int item_nuevo, int folio_mov, const char* de, const char* a, const char* fecha,
                  double nominal, const char* hora = "2025-01-01 00:00:00.000") {
    // Each arg call fills the lowest markers left, so the calls must keep the order of the
    // columns: the four texts take %5 to %8 and the nominal %9.
    Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD_TRAZA (EMPRESA, EMPRESA_OMD, TRANSACCION_OMD, FOLIO_INTERNO_OMD, "
                           "ITEM_OMD, ITEM_MOVIMIENTO, FOLIO_INTERNO, CARTERA_ORIGEN_MOV, CARTERA_MOVIMIENTO, "
                           "FECHA_MOVIMIENTO, FECHA_HORA, VALOR_NOMINAL) VALUES ('001', '001', 'CPA', %1, %2, %3, %4, "
                           "'%5', '%6', '%7 00:00:00.000', '%8', %9)")
                .arg(folio)
                .arg(item)
                .arg(item_nuevo)
                .arg(folio_mov)
                .arg(de, a, fecha, hora)
                .arg(nominal));
  }
  // Plants a sale with a single item that points through the _Rel columns at the purchase item it
  // draws on. For a sale after a move, item_rel is the number the item got in that move.
  void Venta(int folio, const char* fecha, int folio_rel, int item_rel, double nominal) {
    Operacion("VTA", folio, fecha, "2025-01-01 00:00:00.000");
    Ejecuta(
        QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, "
                       "Valor_Nominal, Tipo_Instrum, Empresa_Rel, Transaccion_Rel, Folio_Interno_Rel, Item_Omd_Rel) "
                       "VALUES ('001', 'VTA', %1, 1, 'Q', %2, 'S', '001', 'CPA', %3, %4)")
            .arg(folio)
            .arg(nominal)
            .arg(folio_rel)
            .arg(item_rel));
  }
  void Genera() { Genera_Tablas_Reallocation("1=1", true, QString(), TFecha::Desde(2025, 3, 31), false, true, true); }
  // folio|item|portfolio|nominal|invested of the run's holdings.
  QStringList Tenencias() {
    // The inner query orders the rows before they are joined, and the PID filter leaves out other
    // runs.
    const QString t = Valor(
        "SELECT group_concat(x, ';') FROM (SELECT CAST(FOLIO_INTERNO AS INT) || '|' || ITEM_OMD || '|' || CARTERA || "
        "'|' || VALOR_NOMINAL || '|' || COALESCE(VALOR_INVERTIDO_UM, 0) AS x FROM KX_TEMP_OMD_DET_RF WHERE PID = " +
        QString::number(iClave_Ejecucion) + " ORDER BY FOLIO_INTERNO, ITEM_OMD, CARTERA)");
    // Splitting an empty text gives one empty entry, so a run without holdings is turned into an
    // empty list here, as the annulled purchase expects.
    return t.isEmpty() ? QStringList{} : t.split(';');
  }
};

TEST_F(PruebaReallocation, CasosDeMovimientoEntreCarteras) {
  struct TCaso {
    const char* nombre;
    // Receives the fixture as an argument. The helpers are public because the test is a derived
    // class, and protected access would not let it call them through a PruebaReallocation
    // reference.
    std::function<void(PruebaReallocation&)> planta;
    QStringList esperado;
  };
  const TCaso casos[] = {
      {"nunca movido",
       [](PruebaReallocation& p) { p.Operacion("CPA", 1, "2025-01-10"), p.Item(1, 1, "P", 100); },
       {"1|1|P|100.0|0.0"}},
      {"movido después de la fecha: cuenta en el origen con el detalle de su nuevo ítem",
       [](PruebaReallocation& p) {
         // The move comes after the date, so on 31 March the holding is still item 1 in P. The row
         // of item 2 supplies its nominal and the 1000 invested.
         p.Operacion("CPA", 2, "2025-01-10");
         p.Item(2, 2, "Q", 100, 1000);
         p.Movimiento(2, 1, 2, 10, "P", "Q", "2025-04-15", 100);
       },
       {"2|1|P|100.0|1000.0"}},
      {"movido en la fecha: cuenta en el destino",
       [](PruebaReallocation& p) {
         // A move dated on the day itself counts as done: the limit is inclusive.
         p.Operacion("CPA", 3, "2025-01-10");
         p.Item(3, 2, "Q", 100);
         p.Movimiento(3, 1, 2, 11, "P", "Q", "2025-03-31", 100);
       },
       {"3|2|Q|100.0|0.0"}},
      {"vendido en parte tras moverse antes de la fecha: el destino baja y prorratea",
       [](PruebaReallocation& p) {
         // Of 100, 30 are sold and 70 remain; the invested amount keeps the same share, 1000 * 70
         // / 100 = 700.
         p.Operacion("CPA", 4, "2025-01-10");
         p.Item(4, 2, "Q", 100, 1000);
         p.Movimiento(4, 1, 2, 12, "P", "Q", "2025-03-01", 100);
         p.Venta(40, "2025-03-10", 4, 2, 30);
       },
       {"4|2|Q|70.0|700.0"}},
      {"movido antes de la fecha y otra vez después: el destino intermedio con el detalle final",
       [](PruebaReallocation& p) {
         // On 31 March the first move is done and the second is not, so item 2 in Q counts
         // although the detail row is that of item 3 in R.
         p.Operacion("CPA", 6, "2025-01-10");
         p.Item(6, 3, "R", 100);
         p.Movimiento(6, 1, 2, 13, "P", "Q", "2025-03-01", 100);
         p.Movimiento(6, 2, 3, 14, "Q", "R", "2025-04-20", 100);
       },
       {"6|2|Q|100.0|0.0"}},
      {"compra anulada",
       [](PruebaReallocation& p) {
         p.Operacion("CPA", 5, "2025-01-10");
         p.Item(5, 1, "P", 100);
         p.Ejecuta(
             "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'CPA', "
             "'5', 'I')");
       },
       {}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The cases share one database, so the source rows of the case before would add holdings. The
    // run's own tables are left for Genera to replace.
    Ejecuta({"DELETE FROM KX_TRA_OMD", "DELETE FROM KX_TRA_OMD_DET_RF", "DELETE FROM KX_TRA_OMD_TRAZA",
             "DELETE FROM KX_CTR_ANULACION"});
    c.planta(*this);
    Genera();
    EXPECT_EQ(Tenencias(), c.esperado);
  }
}

// A second build of the run replaces the first; the purge leaves no row of the run key and
// drops the stale rows of other runs, keeping the recent ones.
TEST_F(PruebaReallocation, SegundaGeneracionYBorrado) {
  Operacion("CPA", 1, "2025-01-10");
  Item(1, 1, "P", 100);
  Genera();
  Genera();
  EXPECT_EQ(Tenencias(), QStringList{"1|1|P|100.0|0.0"});
  // Counts with no PID filter, so a row left by the first build would make it 2.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TEMP_REALLOCATION1"), "1");
  // Run 7 is stale, dated in 2000; run 8 is created now and has to survive the purge.
  Ejecuta({"INSERT INTO KX_TEMP_REALLOCATION2 (PID, FECHA_CREACION) VALUES (7, '2000-01-01 00:00:00.000')",
           "INSERT INTO KX_TEMP_REALLOCATION2 (PID, FECHA_CREACION) VALUES (8, strftime('%Y-%m-%d %H:%M:%f', "
           "'now', 'localtime'))"});
  Borra_Tablas_Reallocation(TFecha::Desde(2025, 3, 31));
  for (const char* t : kTablas_Reallocation)
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PID <> 8").arg(t)), "0") << t;
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TEMP_REALLOCATION2 WHERE PID = 8"), "1");
}

TEST_F(PruebaReallocation, TrazaCiclicaTermina) {
  // The moves form a ring, 1 to 2, 2 to 3 and 3 to 1, all after 31 March. Starting from item 1 the
  // trace ends at 3, since the next step would return to 1.
  Movimiento(9, 1, 2, 20, "P", "Q", "2025-04-01", 100);
  Movimiento(9, 2, 3, 21, "Q", "R", "2025-04-02", 100);
  Movimiento(9, 3, 1, 22, "R", "P", "2025-04-03", 100);
  int ultimo = 0;
  Item_Origen_Traza(9, "CPA", "001", 1, TFecha::Desde(2025, 3, 31), ultimo);
  EXPECT_EQ(ultimo, 3);
  // Moves on or before the date are not followed; the caller's value stays.
  ultimo = -1;
  // At 5 April the three moves are already past, so no step is taken and the -1 shows that ultimo
  // was not written.
  Item_Origen_Traza(9, "CPA", "001", 1, TFecha::Desde(2025, 4, 5), ultimo);
  EXPECT_EQ(ultimo, -1);
}

}  // namespace
