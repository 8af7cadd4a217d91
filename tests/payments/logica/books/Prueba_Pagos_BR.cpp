// The recognition-bond collections: the nominal still held, the detail dialog's rules, the
// save's NULL date and the treasury close that refuses a row.
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Pagos_BR.h"

namespace {

// Runs the recognition-bond collections against a small planted database: a selection fills the
// in-memory table, the dialog rules or direct cell writes change its rows, and the save carries
// them to KX_TRA_OMD_DAT_ADI. SetUp plants three purchases and two sales before each test, so
// every test starts from the same two listed rows, folio 2 at row 0 and folio 3 at row 1. Tests
// address rows by those positions, so a selection must come before any edit. Filas reads the table
// in memory, while Dato_Adicional reads what was stored, which is how edits pending a save are
// told from written ones.
class PagosBR : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // inserts below would still run.
    if (HasFatalFailure()) return;
    // The same company code is written into every operation planted below.
    sempresa_usuario = "001";
    Ejecuta({"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('C', 'COMPRA')",
             "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('V', 'VENTA')"});
    // Three bonds maturing in January 2025: one wholly sold, one partly, one held.
    Compra("1", 1000, "2025-01-10");
    Compra("2", 500, "2025-01-15");
    Compra("3", 800, "2025-01-25");
    Venta("11", "1", 1000);
    Venta("12", "2", 200);
  }
  // Plants one purchase as three rows joined by company, transaction, folio and item 1. The folio
  // goes into the SQL unquoted as a number and also ends the instrument code, so "2" gives AAA002.
  // The bond starts uncollected: state VN, amount 0 and no collection date.
  void Compra(const QString& folio, double nominal, const QString& vencimiento) {
    Ejecuta(
        {"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion) VALUES ('001', "
         "'C', " +
             folio + ", 'CUI', '2020-01-02 00:00:00.000')",
         "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
         "Valor_Nominal, Emisor, Instrumento, Moneda_Instrum, Tipo_Instrum, Fecha_Vencimiento) VALUES ('001', 'C', " +
             folio + ", 1, 'CUI', 'AAA00" + folio + "', " + QString::number(nominal) + ", 'TGR', 'BR', 'UF', 'S', '" +
             vencimiento + " 00:00:00.000')",
         "INSERT INTO KX_TRA_OMD_DAT_ADI (Empresa, Transaccion, Folio_Interno, Item_Omd, Nombre, Estado, "
         "Valor_Cobrado) VALUES ('001', 'C', " +
             folio + ", 1, 'DEUDOR " + folio + "', 'VN', 0)"});
  }
  // Plants a sale tied to its purchase through the three _Rel columns. The purchase row keeps its
  // own nominal, so what is left has to be worked out: sale 12 takes 200 from the 500 of purchase
  // 2, leaving 300.
  void Venta(const QString& folio, const QString& compra, double nominal) {
    Ejecuta(
        {"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Fecha_De_Pago) "
         "VALUES ('001', 'V', " +
             folio + ", 'CUI', '2024-06-01 00:00:00.000', '2024-06-03 00:00:00.000')",
         "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
         "Valor_Nominal, Tipo_Instrum, Transaccion_Rel, Folio_Interno_Rel, Item_Omd_Rel) VALUES ('001', 'V', " +
             folio + ", 1, 'CUI', 'AAA00" + compra + "', " + QString::number(nominal) + ", 'S', 'C', " + compra +
             ", 1)"});
  }
  // The range covers all three maturities (10, 15 and 25 January), so a bond missing from the list
  // was dropped for another reason than its date.
  static TParametros_BR Enero() {
    TParametros_BR p;
    p.sCartera = "CUI";
    p.dFecha_Desde = TFecha::Desde(2025, 1, 1);
    p.dFecha_Hasta = TFecha::Desde(2025, 1, 31);
    return p;
  }
  // folio:nominal:debtor of every row.
  static QStringList Filas(const TPagos_BR& b) {
    QStringList r;
    const TTablaMemoria& t = b.T_TmpBR_Pagos;
    for (int f = 0; f < t.RecordCount(); ++f)
      r << t.Valor(f, t.Indice_Campo("Folio_Interno")).toString() + ":" +
               QString::number(t.Valor(f, t.Indice_Campo("Nominales")).toDouble()) + ":" + b.Nombre_Deudor(f);
    return r;
  }
  // Concatenating a NULL makes the whole text NULL, hence the COALESCE on date and state. A NULL
  // state and an empty one therefore read the same here.
  QString Dato_Adicional(const QString& folio) {
    return Valor(
        "SELECT COALESCE(substr(Fecha_Cobro, 1, 10), 'NULL') || '|' || COALESCE(Estado, '') || '|' || Valor_Cobrado "
        "FROM "
        "KX_TRA_OMD_DAT_ADI WHERE Folio_Interno = " +
        folio);
  }
};

TEST_F(PagosBR, UnBonoVendidoEnteroNoSeListaYUnoParcialMuestraElNominalQueQueda) {
  TPagos_BR b;
  // The search panel is shown while the table fills and hidden at the end.
  QStringList avisos;
  // The row count is read at the moment of each call, so the expected "/0" and "/2" show that the
  // first notice comes before any row is loaded and the empty one after the last.
  b.Aviso_Busqueda = [&](const QString& s) { avisos << s + "/" + QString::number(b.T_TmpBR_Pagos.RecordCount()); };
  ASSERT_TRUE(b.Selecciona(Enero()));
  EXPECT_EQ(avisos, (QStringList{QString::fromUtf8("Buscando Información ....../0"), "/2"}));
  // Bond 1 is absent because 1000 bought less 1000 sold leaves nothing.
  EXPECT_EQ(Filas(b), QStringList({"2:300:DEUDOR 2", "3:800:DEUDOR 3"}));
  EXPECT_TRUE(b.bDatos_Cargados);
  // Only the pending ones: a collected bond leaves the list.
  Ejecuta("UPDATE KX_TRA_OMD_DAT_ADI SET Fecha_Cobro = '2025-01-26 00:00:00.000' WHERE Folio_Interno = 3");
  TParametros_BR p = Enero();
  p.bPendientes = true;
  ASSERT_TRUE(b.Selecciona(p));
  EXPECT_EQ(Filas(b), QStringList{"2:300:DEUDOR 2"});
  // The zero date counts as not collected.
  Ejecuta("UPDATE KX_TRA_OMD_DAT_ADI SET Fecha_Cobro = '1899-12-30 00:00:00.000' WHERE Folio_Interno = 3");
  ASSERT_TRUE(b.Selecciona(p));
  EXPECT_EQ(Filas(b).size(), 2);
}

TEST_F(PagosBR, ReglasDelDialogoYMontoCeroGrabaFechaNula) {
  TPagos_BR b;
  ASSERT_TRUE(b.Selecciona(Enero()));
  // Folio 3 is row 1. A date before the maturity is warned about and kept.
  b.Sale_Fecha_Cobro(1, TFecha::Desde(2025, 1, 20), true);
  EXPECT_EQ(dialogos->Ultimo().texto, "Fecha de Cobro no debe ser Menor a Fecha de Vencimiento");
  EXPECT_FALSE(b.T_TmpBR_Pagos.Celda(1, b.T_TmpBR_Pagos.Indice_Campo("Fecha_Cobro")).AsDateTime().Es_Nula());
  ASSERT_TRUE(b.Sale_Valor_Cobrado(1, 812.5, "PA"));
  // An amount without a readable date is refused.
  b.Sale_Fecha_Cobro(0, TFecha(), false);
  // The unreadable date given just before leaves row 0 with no date, so the amount 10 is turned
  // down and the save below stores 0 for folio 2.
  EXPECT_FALSE(b.Sale_Valor_Cobrado(0, 10, "PA"));
  EXPECT_EQ(dialogos->Ultimo().texto, "Debe Ingresar Fecha de Cobro Válida");
  ASSERT_TRUE(b.Graba());
  EXPECT_EQ(dialogos->Ultimo().texto, "Grabación Finalizada");
  EXPECT_EQ(Dato_Adicional("3"), "2025-01-20|PA|812.5");
  EXPECT_EQ(Dato_Adicional("2"), "NULL||0.0");

  // A date with amount 0 (as "&Marca Todo Impago" leaves it when a date was there) saves NULL.
  TTablaMemoria& t = b.T_TmpBR_Pagos;
  // Writing the cells directly bypasses the dialog's rules, which leaves a date beside a zero
  // amount. The state stays PA because only the date is nulled by the save.
  t.Celda(1, t.Indice_Campo("Fecha_Cobro")).AsDateTime(TFecha::Desde(2025, 2, 1));
  t.Celda(1, t.Indice_Campo("Valor_cobrado")).AsFloat(0);
  ASSERT_TRUE(b.Graba());
  EXPECT_EQ(Dato_Adicional("3"), "NULL|PA|0.0");

  b.Marca_Todo_Impago();
  EXPECT_EQ(dialogos->Ultimo().texto, "Marca Finalizada");
  EXPECT_EQ(Dato_Adicional("3"), "NULL|PA|0.0");  // nothing written yet
  ASSERT_TRUE(b.Graba());
  EXPECT_EQ(Dato_Adicional("3"), "NULL|VN|0.0");
}

TEST_F(PagosBR, UnCierreDeTesoreriaRechazaSuFilaYGrabaLasDemas) {
  Ejecuta(
      "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, Estado) VALUES ('001', "
      "NULL, 'TESORE', NULL, '2025-01-20 00:00:00.000', 'VIGENTE')");
  TPagos_BR b;
  ASSERT_TRUE(b.Selecciona(Enero()));
  b.Sale_Fecha_Cobro(0, TFecha(), true);                   // folio 2: its maturity 15/01 is closed
  b.Sale_Fecha_Cobro(1, TFecha::Desde(2025, 2, 5), true);  // folio 3: collected after the close
  ASSERT_TRUE(b.Sale_Valor_Cobrado(1, 800, "PA"));
  // Drops earlier messages so that the exact comparison below covers the save alone, and also
  // proves that no success box follows a refused row.
  dialogos->mensajes.clear();
  // False means that at least one row was refused, not that nothing was written: folio 3 is stored
  // all the same.
  EXPECT_FALSE(b.Graba());
  EXPECT_EQ(dialogos->Textos(),
            QStringList{"Las Operaciones se encuentran con Cierre de Tesoreria al 20/01/2025\nNo puede Confirmar "
                        "Transacción \n"});
  EXPECT_EQ(Dato_Adicional("2"), "NULL|VN|0.0");
  EXPECT_EQ(Dato_Adicional("3"), "2025-02-05|PA|800.0");
}

TEST_F(PagosBR, OrdenDescendenteSoloPorColumnasDeLaTabla) {
  TPagos_BR b;
  ASSERT_TRUE(b.Selecciona(Enero()));
  ASSERT_TRUE(b.Ordena("Nominales"));
  // Descending order puts 800 ahead of 300, reversing the order in which the selection listed
  // them.
  EXPECT_EQ(Filas(b).first(), "3:800:DEUDOR 3");
  EXPECT_EQ(b.sOrden, "Nominales");
  EXPECT_FALSE(b.Ordena("Nominales; DROP TABLE KX_TRA_OMD"));
  EXPECT_FALSE(b.Ordena("Cartera"));  // hidden
  // Both refused requests leave the previous order in place.
  EXPECT_EQ(b.sOrden, "Nominales");
}

}  // namespace
