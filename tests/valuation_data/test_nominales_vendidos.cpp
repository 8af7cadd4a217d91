// Nominal sold and pledged of a purchase item: from the database and from the sorted caches,
// without annulled folios or early-terminated pledges.
#include "Memoria_Prueba.h"
#include "Nominales_Vendidos.h"

namespace {

// Compares the nominal sold or pledged of a purchase item as the database query and the cached
// readers give it. The rows surround item 1 of purchase C 100 with neighbouring folios, another
// item, an annulled sale and pledges ended early, so a wrong filter changes a total. The cached
// readers take several dates in one call and return one figure for each. They find rows by folio
// in sorted arrays, and whatever has been loaded goes on answering until it is released or loaded
// again.
class NominalesVendidos : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    Libera_Nominales_Mem();
    // PX has the same two implied kinds as VRCNC, yet its pledge is not counted. Termination 401
    // ends pledge 302, while termination 402 is itself annulled and so leaves pledge 304 alive.
    QStringList s{
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('V', 'VENTA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VRCNC', 'PACTO')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VRCNC', 'VENTA')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('PX', 'PACTO')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('PX', 'VENTA')",
        "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'V', '203', 'I')",
        "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'PP', '402', 'I')",
        "INSERT INTO KX_TRA_OMD_PREPAGO_PACTO VALUES ('001', 'PP', 401, '001', 'VRCNC', 302, " + L(2025, 3, 25) + ")",
        "INSERT INTO KX_TRA_OMD_PREPAGO_PACTO VALUES ('001', 'PP', 402, '001', 'VRCNC', 304, " + L(2025, 3, 25) + ")",
    };
    struct {
      const char* tran;
      int folio;
      double rel;
      int item_rel;
      double nominal;
      TFecha operacion, pago_o_vcto;
    } filas[] = {
        {"V", 201, 100, 1, 1000, F(2025, 3, 10), F(2025, 3, 12)},
        {"V", 202, 100, 1, 500, F(2025, 4, 1), F(2025, 4, 3)},
        {"V", 203, 100, 1, 700, F(2025, 3, 15), F(2025, 3, 15)},  // annulled
        {"V", 204, 100, 2, 300, F(2025, 3, 10), F(2025, 3, 10)},  // another item
        {"V", 205, 100, 1, -50, F(2025, 3, 11), F(2025, 3, 11)},  // stored negative
        {"V", 206, 101, 1, 80, F(2025, 3, 1), F(2025, 3, 1)},
        {"V", 207, 99, 1, 20, F(2025, 3, 1), F(2025, 3, 1)},
        {"V", 208, 100, 1, 40, F(2025, 3, 1), F(2025, 3, 2)},
        {"VRCNC", 301, 100, 1, 2000, F(2025, 3, 5), F(2025, 3, 20)},
        {"VRCNC", 302, 100, 1, 400, F(2025, 3, 6), F(2025, 4, 30)},  // ended early
        {"PX", 303, 100, 1, 900, F(2025, 3, 6), F(2025, 4, 30)},     // never counted
        {"VRCNC", 304, 100, 1, 250, F(2025, 3, 7), F(2025, 4, 30)},  // its termination is annulled
        {"VRCNC", 305, 99, 1, 60, F(2025, 3, 7), F(2025, 4, 30)},
    };
    for (const auto& f : filas) {
      // Only V is a sale here, so the other transactions store their second date as the pledge
      // maturity instead of the payment date.
      const bool pacto = QLatin1String(f.tran) != QLatin1String("V");
      s << QStringLiteral(
               "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Fecha_Operacion, %1) VALUES ('001', "
               "'%2', %3, '%4', '%5')")
               .arg(pacto ? "Fecha_Vcto_Pacto" : "Fecha_De_Pago", f.tran)
               .arg(f.folio)
               .arg(f.operacion.Texto_Almacen(), f.pago_o_vcto.Texto_Almacen());
      // Placeholder %3 is used twice, giving the nominal and the pledged value the same amount.
      s << QStringLiteral(
               "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Valor_Nominal, "
               "Empresa_Rel, Transaccion_Rel, Folio_Interno_Rel, Item_Omd_Rel, Valor_Pactado_UM) VALUES ('001', "
               "'%1', %2, 1, %3, '001', 'C', %4, %5, %3)")
               .arg(f.tran)
               .arg(f.folio)
               .arg(f.nominal)
               .arg(f.rel)
               .arg(f.item_rel);
    }
    Ejecuta(s);
  }
  void TearDown() override {
    Libera_Nominales_Mem();
    TPruebaMemoria::TearDown();
  }
};

TEST_F(NominalesVendidos, VendidoIgualDesdeBaseYMemoria) {
  // Sales count from their operation date, whatever the payment date. For item 1 of folio 100 that
  // gives 40 on 01/03, 1040 on 10/03, 990 on 11/03 and 1490 once the 500 of 01/04 is added.
  struct {
    const char* folio;
    int item;
    TFecha fecha;
    double vendido;
  } casos[] = {
      {"100", 1, F(2025, 2, 28), 0},   {"100", 1, F(2025, 3, 1), 40},  {"100", 1, F(2025, 3, 10), 1040},
      {"100", 1, F(2025, 3, 11), 990},  // a negative row is summed as stored
      {"100", 1, F(2025, 3, 20), 990},  // the annulled sale is left out
      {"100", 1, F(2025, 4, 1), 1490}, {"100", 2, F(2025, 4, 1), 300}, {"99", 1, F(2025, 4, 1), 20},
      {"101", 1, F(2025, 4, 1), 80},   {"555", 1, F(2025, 4, 1), 0},
  };
  Carga_Nominales_Vendidos_Mem(QStringLiteral("001"), F(2025, 12, 31));
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.folio) + " " + c.fecha.Texto().toStdString());
    double base = -1, s1 = -1, s2 = -1, s3 = -1;
    Nominal_Vendido(QStringLiteral("001"), QStringLiteral("C"), QLatin1String(c.folio), c.fecha, c.item, base);
    EXPECT_DOUBLE_EQ(base, c.vendido);
    // The same date goes in for the first two totals, so both must equal the figure that
    // Nominal_Vendido returned.
    Nominal_Vendido_Mem(QStringLiteral("001"), QStringLiteral("C"), QLatin1String(c.folio), c.fecha, c.fecha, c.fecha,
                        c.item, s1, s2, s3);
    EXPECT_DOUBLE_EQ(s1, c.vendido);
    EXPECT_DOUBLE_EQ(s2, c.vendido);
  }
}

TEST_F(NominalesVendidos, VendidoSinPagarYPorFechaDePago) {
  // A sale is unpaid from its operation date through its payment date. On 11/03 that is 1000 from
  // folio 201 less 50 from folio 205, or 950; on 13/03 both are paid and nothing is left.
  struct {
    TFecha d3;
    double sin_pagar, pagado_ese_dia;
  } casos[] = {
      {F(2025, 3, 2), 40, 40},     // sold 01/03, paid 02/03
      {F(2025, 3, 11), 950, -50},  // sold 10/03, paid 12/03; and the negative row paid that day
      {F(2025, 3, 12), 1000, 1000}, {F(2025, 3, 13), 0, 0}, {F(2025, 4, 2), 500, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.d3.Texto().toStdString());
    double s1 = 0, s2 = 0, s3 = 0;
    // Each date drives its own result: 31/12 gives the full 1490, 10/03 gives 40 plus 1000, and d3
    // affects only the third figure.
    Nominal_Vendido_Mem(QStringLiteral("001"), QStringLiteral("C"), QStringLiteral("100"), F(2025, 12, 31),
                        F(2025, 3, 10), c.d3, 1, s1, s2, s3);
    EXPECT_DOUBLE_EQ(s1, 1490);
    EXPECT_DOUBLE_EQ(s2, 1040);
    EXPECT_DOUBLE_EQ(s3, std::abs(c.sin_pagar));
    // Here the second figure goes by payment date: by 11/03 only folios 208 and 205 are paid,
    // because folio 201 is paid on the 12th. The third takes the rows paid exactly on d3, and its
    // sign is dropped as well, so -50 comes back as 50.
    Nominal_Vendido_Cant_Mem(QStringLiteral("001"), QStringLiteral("C"), QStringLiteral("100"), F(2025, 12, 31),
                             F(2025, 3, 11), c.d3, 1, s1, s2, s3);
    EXPECT_DOUBLE_EQ(s1, 1490);
    EXPECT_DOUBLE_EQ(s2, 10);  // 40 - 50, never negative
    EXPECT_DOUBLE_EQ(s3, std::abs(c.pagado_ese_dia));
  }
}

TEST_F(NominalesVendidos, PactadoSinPrepagosNiOtrasTransacciones) {
  // The load date decides which early terminations are known. Loading at 31/12 removes pledge 302
  // even for 10/03, before it ended, which leaves 2000 plus 250. Loading at 24/03, the day before
  // the termination, keeps its 400 and gives 2650.
  struct {
    TFecha carga, fecha;
    double pactado;
  } casos[] = {
      {F(2025, 12, 31), F(2025, 3, 4), 0},
      {F(2025, 12, 31), F(2025, 3, 10), 2250},  // 302 ended early, 303 is not a pledge kind that counts
      {F(2025, 12, 31), F(2025, 3, 20), 250},   // 301 matures that day
      {F(2025, 12, 31), F(2025, 4, 30), 0},
      {F(2025, 3, 24), F(2025, 3, 10), 2650},  // loaded before the early termination
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.carga.Texto().toStdString() + " " + c.fecha.Texto().toStdString());
    // Each case loads again, replacing the rows of the previous one; otherwise the last case would
    // still see the termination.
    Carga_Nominales_Pactados_Mem(QStringLiteral("001"), c.carga);
    double s1 = -1, s2 = -1;
    Nominal_Pactado_Mem(QStringLiteral("001"), QStringLiteral("C"), QStringLiteral("100"), c.fecha, c.fecha, 1, s1, s2);
    EXPECT_DOUBLE_EQ(s1, c.pactado);
    EXPECT_DOUBLE_EQ(s2, c.pactado);
  }
}

TEST_F(NominalesVendidos, CargasVaciasCuentanComoCargadas) {
  double s1 = -1, s2 = -1, s3 = -1;
  // Nothing is loaded yet, so this call loads the sales of company 999, which has none. The
  // outputs start at -1 to show that zeros are really written.
  Nominal_Vendido_Mem(QStringLiteral("999"), QStringLiteral("C"), QStringLiteral("100"), F(2025, 12, 31),
                      F(2025, 12, 31), F(2025, 12, 31), 1, s1, s2, s3);
  EXPECT_TRUE(Reg_Nominales_Vendidos.Transaccion_Rel.Es_Arreglo());
  // An empty load leaves the sold arrays with an upper bound of -1, but the pledged arrays below
  // with 0. A loop or a test for emptiness cannot treat the two alike.
  EXPECT_EQ(Reg_Nominales_Vendidos.Transaccion_Rel.Alto(), -1);
  EXPECT_EQ(s1 + s2 + s3, 0);
  // Loaded already: a later company is answered from the loaded (empty) rows.
  Nominal_Vendido_Mem(QStringLiteral("001"), QStringLiteral("C"), QStringLiteral("100"), F(2025, 12, 31),
                      F(2025, 12, 31), F(2025, 12, 31), 1, s1, s2, s3);
  EXPECT_EQ(s1, 0);
  Nominal_Pactado_Mem(QStringLiteral("999"), QStringLiteral("C"), QStringLiteral("100"), F(2025, 3, 10), F(2025, 3, 10),
                      1, s1, s2);
  EXPECT_EQ(Reg_Nominales_Pactados.Folio_Interno_Rel.Alto(), 0);
  EXPECT_EQ(s1 + s2, 0);
}

TEST_F(NominalesVendidos, OrdenPorFolioConMuchasFilas) {
  // Folios in a scrambled order with repeats: every row stays in its folio group.
  TReg_Nominales_Vendidos& r = Reg_Nominales_Vendidos;
  const int n = 200;
  // The first argument is the highest index, not the number of rows, hence n - 1 for rows 0 to
  // 199.
  Crea_Columnas(n - 1, r.Valor_Nominal, r.Folio_Interno_Rel, r.Transaccion_Rel, r.Item_Omd_Rel, r.Fecha_Operacion,
                r.Fecha_De_Pago);
  for (int i = 0; i < n; ++i) {
    // Since 37 and 23 share no factor, the remainders run through all 23 folios out of order (0,
    // 14, 5 and so on), and each folio gets 8 or 9 rows.
    r.Folio_Interno_Rel[i] = (i * 37) % 23;
    // The value depends on the folio and is not zero even for folio 0, so a row that lost its
    // place or its value changes a group's sum.
    r.Valor_Nominal[i] = r.Folio_Interno_Rel[i] + 1;
    r.Transaccion_Rel[i] = QStringLiteral("C");
    r.Item_Omd_Rel[i] = 1;
    r.Fecha_Operacion[i] = F(2025, 1, 1);
  }
  // Both bounds are inclusive, and the sort must move the columns together so that each value
  // stays with its folio.
  Ordena_Nominales_Vendidos_Mem(0, n - 1);
  for (int i = 1; i < n; ++i) ASSERT_LE(r.Folio_Interno_Rel[i - 1], r.Folio_Interno_Rel[i]);
  for (int folio = 0; folio < 23; ++folio) {
    int filas = 0;
    // The expected count is recomputed from the filling formula, not from the sorted arrays, so an
    // error in the sort cannot hide itself.
    for (int i = 0; i < n; ++i) filas += (i * 37) % 23 == folio;
    double s1 = 0, s2 = 0, s3 = 0;
    // The arrays filled by hand count as loaded, so this lookup answers from them without reading
    // the database.
    Nominal_Vendido_Mem(QString(), QStringLiteral("C"), QString::number(folio), F(2025, 1, 1), F(2025, 1, 1),
                        F(2025, 1, 1), 1, s1, s2, s3);
    EXPECT_DOUBLE_EQ(s1, filas * (folio + 1.0)) << folio;
  }
}

}  // namespace
