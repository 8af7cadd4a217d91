// Nominal sold and pledged of a purchase item: derivative pledges and forward guarantees count as
// pledged; items of type "R", margin and derivative sales, other items of a derivative and
// variable-income guarantees do not.
#include "Memoria_Prueba.h"
#include "Nominales_Vendidos.h"

namespace {

// Builds sales, pledges and forward guarantees that all point to item 1 of purchase C 100, then
// checks which of them reach the cached totals. The kinds in KX_SYS_TRAN_IMPLIC classify each
// transaction, and one transaction may have several, as 'VM' is both a sale and a margin. The test
// loads the sold and the pledged caches separately before reading each. Both caches are global, so
// they are released before and after each test.
class NominalesGarantias : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    Libera_Nominales_Mem();
    QStringList s{
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('V', 'VENTA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VM', 'VENTA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VM', 'MARGEN')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VD', 'VENTA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VD', 'DERIVADO')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('S', 'DERIVADO')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('FWDV', 'VENTA')",
        // Forward guarantees of purchase C 100 item 1: fixed income counts, variable income not.
        "INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Fecha_Vcto) VALUES "
        "('001', 'FWDV', 401, 'CART', " +
            L(2025, 3, 6) + ", " + L(2025, 5, 31) + ")",
        "INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Fecha_Vcto) VALUES "
        "('001', 'FWDV', 402, 'CART', " +
            L(2025, 3, 6) + ", " + L(2025, 5, 31) + ")",
        "INSERT INTO KX_TRA_FWD_DET_GARANTIA VALUES ('001', 'FWDV', 401, 1, 'RF', 600, 650, 'C', 100, 1)",
        "INSERT INTO KX_TRA_FWD_DET_GARANTIA VALUES ('001', 'FWDV', 402, 1, 'RV', 900, 950, 'C', 100, 1)",
    };
    // The amounts differ so that a wrong total points to the row that slipped in. Adding every
    // sale would give 2000 instead of 1000.
    struct {
      const char* tran;
      int folio, item;
      const char* tipo;
      double nominal;
      TFecha pago_o_vcto;
    } filas[] = {
        {"V", 201, 1, "F", 1000, F(2025, 3, 12)}, {"V", 202, 1, "R", 500, F(2025, 3, 12)},  // type "R"
        {"VM", 203, 1, "F", 300, F(2025, 3, 12)},                                           // a margin sale
        {"VD", 204, 1, "F", 200, F(2025, 3, 12)},                                           // a derivative sale
        {"S", 301, 1, "F", 700, F(2025, 4, 30)},                                            // a derivative pledge
        {"S", 302, 2, "F", 800, F(2025, 4, 30)},  // only its first item counts
        {"S", 303, 1, "R", 400, F(2025, 4, 30)},  // type "R"
    };
    for (const auto& f : filas) {
      const bool venta = QLatin1String(f.tran) != QLatin1String("S");
      // Sales carry a payment date and pledges a maturity, so the column name is a placeholder
      // too. Each arg call fills the lowest number still open, which ties the order of the chain
      // to the numbering.
      s << QStringLiteral(
               "INSERT OR IGNORE INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Fecha_Operacion, %1) "
               "VALUES ('001', '%2', %3, %4, '%5')")
               .arg(venta ? "Fecha_De_Pago" : "Fecha_Vcto_Pacto", f.tran)
               .arg(f.folio)
               .arg(L(2025, 3, 5), f.pago_o_vcto.Texto_Almacen());
      // Placeholder %5 appears twice, so the nominal and the invested value are equal and the
      // totals do not depend on which of them is read.
      s << QStringLiteral(
               "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Tipo_Instrum, "
               "Valor_Nominal, Empresa_Rel, Transaccion_Rel, Folio_Interno_Rel, Item_Omd_Rel, Valor_Invertido_UM) "
               "VALUES ('001', '%1', %2, %3, '%4', %5, '001', 'C', 100, 1, %5)")
               .arg(f.tran)
               .arg(f.folio)
               .arg(f.item)
               .arg(QLatin1String(f.tipo))
               .arg(f.nominal);
    }
    Ejecuta(s);
  }
  void TearDown() override {
    // The caches are dropped before the base fixture is torn down, so the next test cannot be
    // answered from these rows.
    Libera_Nominales_Mem();
    TPruebaMemoria::TearDown();
  }
};

TEST_F(NominalesGarantias, DerivadosYGarantiasDeForwardsSePactan) {
  Carga_Nominales_Vendidos_Mem(QStringLiteral("001"), F(2025, 12, 31));
  double v1 = -1, v2 = -1, v3 = -1;
  // Sale 201 was paid on 12/03, so on 15/03 it still counts as sold but no longer as unpaid.
  Nominal_Vendido_Mem(QStringLiteral("001"), QStringLiteral("C"), QStringLiteral("100"), F(2025, 3, 15), F(2025, 3, 15),
                      F(2025, 3, 15), 1, v1, v2, v3);
  EXPECT_DOUBLE_EQ(v1, 1000) << "type R, margin and derivative sales are not sold";
  EXPECT_DOUBLE_EQ(v3, 0) << "paid before the date";

  Carga_Nominales_Pactados_Mem(QStringLiteral("001"), F(2025, 12, 31));
  // A pledge counts from its operation date up to the day before maturity. On 15/03 the 700 of
  // folio 301 and the 600 of guarantee 401 add up to 1300; on 30/04 the 700 drops out, and on
  // 31/05 the guarantee does too.
  struct {
    TFecha fecha;
    double pactado;
  } casos[] = {
      {F(2025, 3, 4), 0},
      {F(2025, 3, 15), 700 + 600},  // the derivative's first item and the fixed-income guarantee
      {F(2025, 4, 30), 600},        // the derivative matures that day
      {F(2025, 5, 31), 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha.Texto().toStdString());
    double s1 = -1, s2 = -1;
    Nominal_Pactado_Mem(QStringLiteral("001"), QStringLiteral("C"), QStringLiteral("100"), c.fecha, c.fecha, 1, s1, s2);
    EXPECT_DOUBLE_EQ(s1, c.pactado);
    EXPECT_DOUBLE_EQ(s2, c.pactado);
  }
}

}  // namespace
