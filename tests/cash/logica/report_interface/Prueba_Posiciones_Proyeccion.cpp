// The held position items of a projection on 03/03/2025: which purchases are held, what their
// sales leave, and a database error in the middle of the projection, after which the run ends
// with nothing open and no work row of its key.
#include <gtest/gtest.h>

#include "Interfaz_Prueba.h"
#include "Tablas_Reallocation.h"
#include "Vencimientos_Proyeccion.h"

namespace {

// The dates in the cases are picked around this one. The day before is 02/03/2025, so a payment on
// 21/02/2025 is already settled and one on 04/03/2025 is still pending; moving this day alone
// would change what the cases mean.
const TFecha kDia_Posiciones = TFecha::Desde(2025, 3, 3);

// The planting helpers are public because the case lambdas call them through a reference to this
// class, and a test body, being a derived class, cannot reach protected members that way.
class PosicionesProyeccion : public TPruebaInterfaz {
 public:
  // Plants a sale header and its single item, tied to the purchase only by the _Rel columns.
  // item_rel must match the purchase's current item number: 1 as planted, 2 once Movida has
  // renumbered it. Fecha_Hora is not filled in, so a case that depends on the time of the sale
  // sets it itself.
  void Venta(int folio, const char* operacion, const char* pago, int folio_rel, double nominal, int item_rel = 1) {
    Ejecuta({QStringLiteral("INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Fecha_Operacion, "
                            "Fecha_De_Pago) VALUES ('001', 'VTA', %1, '%2 00:00:00.000', '%3 00:00:00.000')")
                 .arg(folio)
                 .arg(operacion, pago),
             QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, "
                            "Valor_Nominal, Tipo_Instrum, Empresa_Rel, Transaccion_Rel, Folio_Interno_Rel, "
                            "Item_Omd_Rel) VALUES ('001', 'VTA', %1, 1, %2, 'S', '001', 'CPA', %3, %4)")
                 .arg(folio)
                 .arg(nominal)
                 .arg(folio_rel)
                 .arg(item_rel)});
  }
  // The purchase's item 1 moved as item 2 to portfolio CUQ on the day.
  void Movida(int folio, const char* fecha) {
    // The purchase must already be planted: the update and the INSERT ... SELECT both work from
    // its item row and would silently do nothing without it. The trace stamps the move at 10:00
    // and takes the nominal the item has at that moment.
    Ejecuta({QStringLiteral("UPDATE KX_TRA_OMD_DET_RF SET Item_Omd = 2, Cartera = 'CUQ' WHERE Transaccion = 'CPA' "
                            "AND Folio_Interno = %1")
                 .arg(folio),
             QStringLiteral("INSERT INTO KX_TRA_OMD_TRAZA (EMPRESA, EMPRESA_OMD, TRANSACCION_OMD, FOLIO_INTERNO_OMD, "
                            "ITEM_OMD, ITEM_MOVIMIENTO, FOLIO_INTERNO, CARTERA_ORIGEN_MOV, CARTERA_MOVIMIENTO, "
                            "FECHA_MOVIMIENTO, FECHA_HORA, VALOR_NOMINAL) SELECT '001', '001', 'CPA', %1, 1, 2, %1, "
                            "'CUI', 'CUQ', '%2 00:00:00.000', '%2 10:00:00.000', Valor_Nominal FROM KX_TRA_OMD_DET_RF "
                            "WHERE Transaccion = 'CPA' AND Folio_Interno = %1")
                 .arg(folio)
                 .arg(fecha)});
  }

 protected:
  // folio|remaining nominal|mark of the run's held items.
  QStringList Posiciones() {
    // The reallocation tables are generated before the projection, and the held items are then
    // read under the run key, without a whole interface run. Nothing is emptied here, so a case
    // expecting an empty list also relies on the generators not leaving the previous case's rows
    // under that key.
    Genera_Tablas_Reallocation("1=1", true, QString(), kDia_Posiciones, false, true, true);
    Genera_Vencimientos_Proyeccion("001", {kDia_Posiciones, kDia_Posiciones.Suma_Dias(1), kDia_Posiciones});
    // The folio is cast to a whole number to print as 1, while the nominal stays real and prints
    // as 1000.0. A blank mark shows as a trailing space, which the expected strings must keep.
    return Filas(QStringLiteral("SELECT CAST(Folio_Interno AS INT) || '|' || (Valor_Nominal - Nominales_Vendidos) "
                                "|| '|' || Marca_Fpago AS x FROM KX_TEMP_VENCIMIENTOS_RES2 WHERE Pid = %1 ORDER BY "
                                "Folio_Interno")
                     .arg(iClave_Ejecucion));
  }
};

TEST_F(PosicionesProyeccion, QueSeTieneTrasElTraspaso) {
  struct TCaso {
    const char* nombre;
    std::function<void(PosicionesProyeccion&)> planta;
    QStringList esperado;
  };
  const auto serie = [](PosicionesProyeccion& p, int folio) {
    p.Tenencia(folio, "BTP0500126", "S", "TGR", "BTP", "0500126", 1000);
  };
  // A sold-out item is dropped or kept according to its payment: paid on 21/02/2025 it disappears,
  // paid on 04/03/2025 it stays as 7|0.0|N. A sale operated on the transfer date itself takes
  // nothing off, so folio 8 keeps 1000 and not 600.
  const TCaso casos[] = {
      {"tenida", [&](PosicionesProyeccion& p) { serie(p, 1); }, {"1|1000.0| "}},
      {"comprada después del traspaso",
       [&](PosicionesProyeccion& p) {
         serie(p, 2);
         p.Ejecuta("UPDATE KX_TRA_OMD SET Fecha_Operacion = '2025-03-04 00:00:00.000' WHERE Folio_Interno = 2");
       },
       {}},
      {"sin folio preimpreso",
       [&](PosicionesProyeccion& p) {
         serie(p, 3);
         p.Ejecuta("UPDATE KX_TRA_OMD SET Folio_Preimpreso = ' ' WHERE Folio_Interno = 3");
       },
       {}},
      {"pacto", [](PosicionesProyeccion& p) { p.Tenencia(4, "PACTO-1", "R", "TGR", "BTP", "X", 1000); }, {}},
      {"no serie vencida en el traspaso",
       [](PosicionesProyeccion& p) { p.Tenencia(5, "BONO-A", "U", "001", "BONO", "A", 1000, "2025-03-03"); },
       {}},
      {"vendida entera y pagada antes del día anterior",
       [&](PosicionesProyeccion& p) {
         serie(p, 6);
         p.Venta(60, "2025-02-20", "2025-02-21", 6, 1000);
       },
       {}},
      {"vendida entera con el pago pendiente el día anterior",
       [&](PosicionesProyeccion& p) {
         serie(p, 7);
         p.Venta(70, "2025-02-27", "2025-03-04", 7, 1000);
       },
       {"7|0.0|N"}},
      {"vendida el mismo día del traspaso",
       [&](PosicionesProyeccion& p) {
         serie(p, 8);
         p.Venta(80, "2025-03-03", "2025-03-03", 8, 400);
       },
       {"8|1000.0| "}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Purchases and sales are wiped before each case, so the list can only hold the folios that
    // the case plants.
    Ejecuta({"DELETE FROM KX_TRA_OMD", "DELETE FROM KX_TRA_OMD_DET_RF"});
    c.planta(*this);
    EXPECT_EQ(Posiciones(), c.esperado);
  }
}

// A sale after the move that brought the item to its portfolio is already off the holding: it
// is not sold again; an item never moved has its sales taken off here.
TEST_F(PosicionesProyeccion, UnaVentaSeDescuentaUnaVez) {
  struct TCaso {
    const char* nombre;
    std::function<void(PosicionesProyeccion&)> planta;
    QStringList esperado;
  };
  const auto serie = [](PosicionesProyeccion& p, int folio, double nominal) {
    p.Tenencia(folio, "BTP0500126", "S", "TGR", "BTP", "0500126", nominal);
  };
  // Each nominal shows how often the sale was taken off: 100 less 30 gives 70, and a second
  // deduction would give 40. The N follows the pending payment and not the remainder, as folio 3
  // carries it with 70 left.
  const TCaso casos[] = {
      {"nunca movida, vendida en parte",
       [&](PosicionesProyeccion& p) {
         serie(p, 1, 1000);
         p.Venta(10, "2025-02-20", "2025-02-21", 1, 300);
       },
       {"1|700.0| "}},
      {"movida y luego vendida en parte",
       [&](PosicionesProyeccion& p) {
         serie(p, 2, 100);
         p.Movida(2, "2025-02-01");
         // The last argument is 2 because Movida has just renumbered the item.
         p.Venta(20, "2025-02-20", "2025-02-21", 2, 30, 2);
       },
       {"2|70.0| "}},
      {"movida y vendida el mismo día, después del movimiento, con el pago pendiente",
       [&](PosicionesProyeccion& p) {
         serie(p, 3, 100);
         p.Movida(3, "2025-02-01");
         p.Venta(30, "2025-02-01", "2025-03-04", 3, 30, 2);
         // Sale and move share the date, so only the time can order them: 11:00 puts the sale
         // after the 10:00 of the trace.
         p.Ejecuta("UPDATE KX_TRA_OMD SET Fecha_Hora = '2025-02-01 11:00:00.000' WHERE Folio_Interno = 30");
       },
       {"3|70.0|N"}},
      {"movida sin ventas y una nunca movida vendida",
       [&](PosicionesProyeccion& p) {
         serie(p, 4, 100);
         p.Movida(4, "2025-02-01");
         serie(p, 5, 500);
         p.Venta(50, "2025-02-20", "2025-02-21", 5, 200);
       },
       {"4|100.0| ", "5|300.0| "}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The trace is wiped too, so no case sees the moves of an earlier one.
    Ejecuta({"DELETE FROM KX_TRA_OMD", "DELETE FROM KX_TRA_OMD_DET_RF", "DELETE FROM KX_TRA_OMD_TRAZA"});
    c.planta(*this);
    EXPECT_EQ(Posiciones(), c.esperado);
  }
}

// A statement that fails inside the projection: the run ends with the "Error SQL" box, no
// transaction open, no staging or work row of its key, and the target as it was.
TEST_F(PosicionesProyeccion, ErrorDeBaseDeDatosEnLaProyeccion) {
  // The trigger planted below fires per inserted row, so the projection needs at least one held
  // item to fail on.
  Tenencia(1, "BTP0500126", "S", "TGR", "BTP", "0500126", 1000);
  Flujo("CPA", "100", "2025-03-03", 1000000);
  // This run without projection succeeds and leaves the target row and the staging rows that the
  // failed run is compared with.
  ASSERT_EQ(Corre(Parametros(kDia_Posiciones)), TResultado_Interfaz::Exitoso);
  Ejecuta(
      "CREATE TRIGGER falla_res2 BEFORE INSERT ON KX_TEMP_VENCIMIENTOS_RES2 BEGIN SELECT RAISE(ABORT, "
      "'posiciones rechazadas'); END");
  // Drops the closing message of the first run, so the single box counted below belongs to the
  // failed one.
  dialogos->mensajes.clear();
  EXPECT_EQ(Corre(Parametros(kDia_Posiciones, true, 30)), TResultado_Interfaz::Error_Base_Datos);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  EXPECT_TRUE(dialogos->Textos()[0].contains("posiciones rechazadas"));
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(Destino(), QStringList{"001|CT|20250303|B001|REF123|-1000000"});
  // One distinct transfer time means that the first run's staging rows remain and the failed run
  // left none of its own.
  EXPECT_EQ(Valor("SELECT COUNT(DISTINCT Fecha_Hora_Traspaso) FROM KX_REPORTE_TESORERIA"), "1");
  // These counts do not filter by run key, so the work tables must be completely empty.
  for (const char* t : kTablas_Reallocation)
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), "0") << t;
  for (const char* t : kTablas_Vencimientos)
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), "0") << t;
}

}  // namespace
