/*
 * Tests the selection that fills the work table KX_TES_EGRING_PAGOS with a run's payment rows, and
 * the purge of old rows that goes with it. The purge is tried alone, on rows planted at chosen
 * ages. The selection tests share planted source flows and filters for March 2025; each changes
 * filters or tables, runs the selection and reads the work rows back by run key. The run key and
 * the opening time link the steps: they decide which old rows go and they mark the new ones.
 */
#include <gtest/gtest.h>

#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Pagos_Prueba.h"
#include "Seleccion_Pagos.h"

namespace {

// Plants no source flows, because the purge is checked on work rows alone.
class PruebaPurga : public TPruebaPagos {};

// The purge counts one day back from the screen's opening: another run's rows younger than
// that stay, older ones go, and the run's own rows go whatever their age.
TEST_F(PruebaPurga, BorraLasPropiasYLasDeMasDeUnDia) {
  const TFecha apertura = TFecha::Desde(QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
  Planta_Trabajo("11", "A", apertura);
  // 0.99 days before 09:30 on 10 March is about 09:44 on the 9th, inside the day, so B stays; C,
  // at 1.01 days, falls at about 09:15 and goes.
  Planta_Trabajo("22", "B", apertura.Suma_Dias(-0.99));
  Planta_Trabajo("22", "C", apertura.Suma_Dias(-1.01));
  // The limit itself: a row aged exactly one day stays, so the purge must compare strictly.
  Planta_Trabajo("33", "D", apertura.Suma_Dias(-1));
  TSeleccion_Pagos("11").Borra_Pagos_Temporales(apertura);
  EXPECT_EQ(Folios_Trabajo("11"), QStringList{});
  EXPECT_EQ(Folios_Trabajo("22"), QStringList{"B"});
  EXPECT_EQ(Folios_Trabajo("33"), QStringList{"D"});
}

// Fixture for run "77". The key given to seleccion, the one Selecciona() reads back and the 77 in
// the SQL of the tests must agree.
class PruebaSeleccion : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so without this check the
    // planting would go on over a failed setup.
    if (HasFatalFailure()) return;
    Planta_Origenes();
    filtros.sCartera = "CUI";
    filtros.dDesde = TFecha::Desde(2025, 3, 1);
    filtros.dHasta = TFecha::Desde(2025, 3, 31);
  }
  // Runs the selection with the current filters and returns the run's rows. It expects success, so
  // a test of a failing selection has to call seleccion directly.
  QStringList Selecciona() {
    Carga_Emisor_Pagador_Mem(filtros.dHasta);
    EXPECT_TRUE(seleccion.Selecciona(filtros, apertura));
    return Filas_Trabajo("77");
  }
  TSeleccion_Pagos seleccion{"77"};
  TFiltros_Pagos filtros;
  // Fixed rather than taken from the clock, so that FECHA_CREACION can be compared exactly and the
  // age of planted rows is known.
  TFecha apertura = TFecha::Desde(QDateTime(QDate(2025, 3, 31), QTime(10, 0)));
};

// COMPRA:503 is listed among the maturities as well as among the purchases and sales, so 7 and 8
// rows make the 14 of kTodas, not 15. The lists are in text order because they are compared
// position by position.
const QStringList kVencimientos{"COMPRA:503", "VCTO:V1", "VCTO:V2", "VCTO:V3", "VCTO:V4", "VCTO:V5", "VCTO:V6"};
const QStringList kCompras_Ventas{"CDIVISA:509",   "COMP:C11",   "COMPRA:503", "CPACTO:508",
                                  "DIVIDENDO:D10", "MOVNAV:N13", "SPOT:512",   "VENTA:507"};
// Both groups: the purchase flow of origin 3 is left out of origin 7.
const QStringList kTodas{"CDIVISA:509", "COMP:C11", "COMPRA:503", "CPACTO:508", "DIVIDENDO:D10",
                         "MOVNAV:N13",  "SPOT:512", "VCTO:V1",    "VCTO:V2",    "VCTO:V3",
                         "VCTO:V4",     "VCTO:V5",  "VCTO:V6",    "VENTA:507"};

QStringList Ordena(QStringList l) {
  l.sort();
  return l;
}

struct TCaso_Seleccion {
  const char* sNombre;
  // Applied last, over fresh filters that already hold the portfolio and the March dates, so a
  // case sets only what differs.
  std::function<void(TFiltros_Pagos&)> filtros;
  QStringList sBanderas;  // company switches
  QStringList esperadas;
};

// Each combination of the panel, on one flow per origin (plus a negative coupon, an April
// coupon, an annulled operation): the (transaction, folio) rows it selects. The purchase flow
// that origins 3 and 7 both find gives one row.
TEST_F(PruebaSeleccion, TablaDeFiltros) {
  // Read the pending cases against the full lists. Without switches the 14 rows of kTodas lose
  // VCTO:V2, VCTO:V3 and VENTA:507; with MOVTO_CAJA they lose only VCTO:V3. With CAJA, and no
  // purchases and sales, the 7 maturities also lose only VCTO:V3.
  const std::vector<TCaso_Seleccion> casos{
      {"sin transaccion: solo vencimientos", [](TFiltros_Pagos&) {}, {}, kVencimientos},
      {"VCTO sin compras y ventas",
       [](TFiltros_Pagos& f) { f.bTransaccion = true, f.sTransaccion = "VCTO "; },
       {},
       kVencimientos},
      {"VCTO con compras y ventas: la condicion de transaccion vacia la rama de compras y ventas",
       [](TFiltros_Pagos& f) { f.bTransaccion = true, f.sTransaccion = "VCTO", f.bCompras_Ventas = true; },
       {},
       kVencimientos},
      {"compras y ventas sin transaccion: las dos ramas",
       [](TFiltros_Pagos& f) { f.bCompras_Ventas = true; },
       {},
       kTodas},
      {"otra transaccion: la compra sale de su origen de compras y ventas",
       [](TFiltros_Pagos& f) { f.bTransaccion = true, f.sTransaccion = "COMPRA"; },
       {},
       {"COMPRA:503"}},
      {"otra transaccion: solo esa, de compras y ventas",
       [](TFiltros_Pagos& f) { f.bTransaccion = true, f.sTransaccion = "VENTA"; },
       {},
       {"VENTA:507"}},
      {"por fecha de pago",
       [](TFiltros_Pagos& f) { f.bFechas_Pago = true, f.bCompras_Ventas = true; },
       {},
       {"VCTO:V2", "VENTA:507"}},
      {"por fecha de pago con VCTTESFMOV: vencimientos por fecha de vencimiento",
       [](TFiltros_Pagos& f) { f.bFechas_Pago = true, f.bCompras_Ventas = true; },
       {"VCTTESFMOV"},
       Ordena(kVencimientos + QStringList{"VENTA:507"})},
      {"pendientes sin banderas: pagados y montos no positivos fuera",
       [](TFiltros_Pagos& f) { f.bPendientes = true, f.bCompras_Ventas = true; },
       {},
       {"CDIVISA:509", "COMP:C11", "COMPRA:503", "CPACTO:508", "DIVIDENDO:D10", "MOVNAV:N13", "SPOT:512", "VCTO:V1",
        "VCTO:V4", "VCTO:V5", "VCTO:V6"}},
      {"pendientes con MOVTO_CAJA: sin banco sigue pendiente; compra negativa entra, cupon negativo no",
       [](TFiltros_Pagos& f) { f.bPendientes = true, f.bCompras_Ventas = true; },
       {"MOVTO_CAJA"},
       {"CDIVISA:509", "COMP:C11", "COMPRA:503", "CPACTO:508", "DIVIDENDO:D10", "MOVNAV:N13", "SPOT:512", "VCTO:V1",
        "VCTO:V2", "VCTO:V4", "VCTO:V5", "VCTO:V6", "VENTA:507"}},
      {"pendientes con CAJA",
       [](TFiltros_Pagos& f) { f.bPendientes = true; },
       {"CAJA"},
       {"COMPRA:503", "VCTO:V1", "VCTO:V2", "VCTO:V4", "VCTO:V5", "VCTO:V6"}},
      {"emisor: pagador propio, pagador por instrumento vacio, sin regla",
       [](TFiltros_Pagos& f) { f.bEmisor = true, f.sEmisor = "EMI1"; },
       {},
       {"COMPRA:503", "VCTO:V2", "VCTO:V5"}},
      {"folio e item de la operacion",
       [](TFiltros_Pagos& f) { f.bFolio = true, f.sFolio = "501", f.iItem = 1; },
       {},
       {"VCTO:V1", "VCTO:V3"}},
      {"instrumento de forward por igualdad",
       [](TFiltros_Pagos& f) { f.bInstrumento = true, f.sInstrumento = "FW-USD-CLP"; },
       {},
       {"VCTO:V4", "VCTO:V5"}},
      {"nemotecnico con comodin, en las dos ramas",
       [](TFiltros_Pagos& f) { f.bNemotecnico = true, f.sNemotecnico = "BONO%", f.bCompras_Ventas = true; },
       {},
       {"VCTO:V1", "VCTO:V3", "VENTA:507"}},
      {"deudor: los forwards no lo filtran",
       [](TFiltros_Pagos& f) { f.bDeudor = true, f.sDeudor = "DEUDOR%"; },
       {},
       {"VCTO:V1", "VCTO:V3", "VCTO:V4", "VCTO:V5"}},
  };
  // Payer rules, in force for all the cases since the loop does not remove them. The second gives
  // EMI1's BONO instruments the payer EMI9, which is why V1, issued by EMI1, is absent from the
  // issuer case.
  Ejecuta({"INSERT INTO KX_FIN_EMISOR_PAGO VALUES ('DPF', 'EMI2', 'EMI1', '" + F(2000, 1, 1) + "', NULL)",
           "INSERT INTO KX_FIN_EMISOR_PAGO VALUES ('BONO', 'EMI1', 'EMI9', '" + F(2000, 1, 1) + "', NULL)",
           "INSERT INTO KX_FIN_EMISOR_PAGO VALUES ('', 'EMI5', 'EMI1', '" + F(2000, 1, 1) + "', NULL)"});
  for (const TCaso_Seleccion& c : casos) {
    SCOPED_TRACE(c.sNombre);
    // Switches live in the database and would pile up from case to case: the rows of MOVTO_CAJA
    // would still count in the cases after it.
    Ejecuta("DELETE FROM KX_SYS_TRAN_IMPLIC WHERE Codigo_Transaccion = '001'");
    for (const QString& b : c.sBanderas) Planta_Bandera(b);
    // Must follow the change of switches, so that no table held in memory from the previous case
    // answers for them.
    Descarga_Todas_Las_Tablas();
    // The cases only turn filters on, so each must start from empty ones. This also clears what
    // SetUp stored, hence the portfolio and dates again.
    filtros = {};
    filtros.sCartera = "CUI";
    filtros.dDesde = TFecha::Desde(2025, 3, 1);
    filtros.dHasta = TFecha::Desde(2025, 3, 31);
    c.filtros(filtros);
    EXPECT_EQ(Selecciona(), c.esperadas);
    EXPECT_EQ(Mensajes(), QStringList{});
  }
}

// Folios of the operation go in as text without decimals; the paid MC stays as stored (the
// grid rounds it for display only), and so do the payment columns as read; every row carries the
// run key, the opening time and "N".
TEST_F(PruebaSeleccion, ColumnasDeLasFilas) {
  // V1 is paid before the selection, with a decimal in the MC amount that any rounding on the way
  // would lose.
  Ejecuta(
      "UPDATE KX_TES_EGRING SET MONTO_MC_PAGADO = 3800000.4, MONTO_UM_PAGADO = 100, CODIGO_BANCO = 'BANCO1', "
      "CUENTA_BANCO = 'CTA-1', FECHA_PAGO = '" +
      F(2025, 3, 20) + "' WHERE FOLIO_INTERNO = 'V1'");
  filtros.bCompras_Ventas = true;
  Selecciona();
  EXPECT_EQ(Valor("SELECT FOLIO_INTERNO_OMD || '|' || MONTO_MC_PAGADO || '|' || MONEDA_INSTRUM || '|' || EMISOR || "
                  "'|' || NOMBRE_DEUDOR FROM KX_TES_EGRING_PAGOS WHERE FOLIO_INTERNO = 'V1'"),
            "501|3800000.4|UF|EMI1|DEUDOR UNO");
  // The 100 stored comes back as "100.0" because that is how SQLite writes a real number as text.
  EXPECT_EQ(Valor("SELECT substr(FECHA_PAGO_LEIDO, 1, 10) || '|' || MONTO_UM_PAGADO_LEIDO || '|' || "
                  "MONTO_MC_PAGADO_LEIDO || '|' || CODIGO_BANCO_LEIDO || '|' || CUENTA_BANCO_LEIDO || '|' || LIQUIDADO "
                  "FROM KX_TES_EGRING_PAGOS WHERE FOLIO_INTERNO = 'V1'"),
            "2025-03-20|100.0|3800000.4|BANCO1|CTA-1|N");
  EXPECT_EQ(Valor("SELECT MONTO_MC_PAGADO FROM KX_TES_EGRING_PAGOS WHERE FOLIO_INTERNO = 'C11'"), "1234.5678");
  // A forward's instrument is this composed text, the same one that the forward case of
  // TablaDeFiltros matches by equality.
  EXPECT_EQ(Valor("SELECT INSTRUMENTO FROM KX_TES_EGRING_PAGOS WHERE FOLIO_INTERNO = 'V4'"), "FW-USD-CLP");
  // Equal counts prove that every row carries the three marks; this holds only while the table has
  // no rows of another run.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS WHERE PID = '77' AND MODIFICADO = 'N' AND "
                  "FECHA_CREACION = '" +
                  apertura.Texto_Almacen() + "'"),
            Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS WHERE FOLIO_INTERNO_OMD LIKE '%.%'"), "0");
}

// A consolidated run takes the portfolios stored under its run key.
TEST_F(PruebaSeleccion, Consolidado) {
  // The first portfolio stored has no flows, so nothing is selected. Adding CUI below brings the
  // maturities, though sCartera still says "CONSOLIDA".
  Ejecuta(QStringLiteral("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (77, '001', 'OTRA')"));
  filtros.bConsolida = true;
  filtros.sCartera = "CONSOLIDA";
  EXPECT_EQ(Selecciona(), QStringList{});
  Ejecuta(QStringLiteral("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (77, '001', 'CUI')"));
  EXPECT_EQ(Selecciona(), kVencimientos);
}

// A failing statement rolls back the purge with it: the run keeps its previous rows and the
// "Error SQL" box is shown; another run's young rows are never touched.
TEST_F(PruebaSeleccion, FalloDelInsertConservaLasFilasAnteriores) {
  // Half a day old, so the purge of the successful selection must spare it too.
  Planta_Trabajo("88", "AJENA", apertura.Suma_Dias(-0.5));
  EXPECT_EQ(Selecciona(), kVencimientos);
  // The selection needs this table, so dropping it makes the statement fail after a first run has
  // left rows to lose.
  Ejecuta("DROP TABLE KX_TRA_FWD_CURVA");
  EXPECT_FALSE(seleccion.Selecciona(filtros, apertura));
  EXPECT_EQ(Filas_Trabajo("77"), kVencimientos);
  EXPECT_EQ(Folios_Trabajo("88"), QStringList{"AJENA"});
  // Fatal, because Ultimo() needs a box to read. The count covers the whole test, so the first
  // selection must have shown none.
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
}

}  // namespace
