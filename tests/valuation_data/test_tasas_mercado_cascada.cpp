// The market-rate cascade: the cache, the rate table on the date, the look-back window, the
// recognition-bond tables and the instrument's term structure as the last resort.
#include "DM_Global_Var.h"
#include "Memoria_Prueba.h"
#include "Registros_Valorizacion.h"
#include "Tasas_Mercado.h"

namespace {

// Exercises the search for a market rate through its successive sources, with quotes, look-back
// rules and term structures stored by the fixture. The first test runs one table of cases through
// Obtener_Tasa_Mercado, both reading the database and with sValoriza_Memoria set to "SI", where a
// cache answers for one date. The second calls Obtener_Tasa_Mercado_Fecha, which looks at the
// given date alone. The origin is passed by reference in both: it filters the search and may come
// back changed.
const char* const kBono = "B21A010140";  // a recognition bond maturing on 01/01/2040

class TasasMercadoCascada : public TPruebaMemoria {
 protected:
  // The quotes are placed around the window: N2 on 12/03 is inside it and N3 on 04/03 is before
  // it. N1 has two origins on one date, and the bond has a quote of its own that competes with the
  // TIR-MRA tables.
  void SetUp() override {
    TPruebaMemoria::SetUp();
    sPais_Usuario = QStringLiteral("CL");
    QStringList s{
        // Look back 5 business days: from Friday 14/03/2025 to Friday 07/03.
        "INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('GESTION', 5, 'DIA', 'A')",
        "INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('VALORIZA', 7, 'DIA', 'A')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento) VALUES ('BCP')",
        "INSERT INTO KX_FIN_FECHA_TRAMO VALUES ('BCP', " + L(2025, 3, 10) + ", 'FI', 'DIA')",
        "INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('BCP', " + L(2025, 3, 10) + ", 'FI', 0, 99999, 4.0, 'TRAMO')",
        "INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('TIRMRA', " + L(2025, 2, 28) + ", 'FI', 0, 99999, 3.1, 'TIRMRA')",
        "INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('TIRMRA2', " + L(2025, 2, 28) + ", 'FI', 0, 99999, 2.9, 'TIRMRA2')",
    };
    // Only the first row spells out std::tuple; the braced rows after it take its type, so their
    // values must fit its text, date, text and double.
    for (const auto& [nemo, fecha, origen, valor] : {std::tuple{"N1", F(2025, 3, 14), "FI", 4.1},
                                                     {"N1", F(2025, 3, 14), "BC", 4.2},
                                                     {"N2", F(2025, 3, 12), "FI", 5.0},
                                                     {"N3", F(2025, 3, 4), "FI", 6.0},
                                                     {"NCERO", F(2025, 3, 14), "FI", 0.0},
                                                     {kBono, F(2025, 3, 14), "FI", 7.7}})
      s << QStringLiteral("INSERT INTO KX_FIN_TASA_MERCAD VALUES ('%1', '%2', '%3', %4, 'TM')")
               .arg(QLatin1String(nemo), fecha.Texto_Almacen(), QLatin1String(origen))
               .arg(valor);
    Ejecuta(s);
    // Thirty days after 14/03/2025, a term inside the single 0 to 99999 band of each structure.
    fechas.Fecha_Vencimiento = F(2025, 4, 13);
  }
  void TearDown() override {
    // Leaves the memory mode off for the next test.
    sValoriza_Memoria.clear();
    TPruebaMemoria::TearDown();
  }
  TReg_Fechas fechas;
};

TEST_F(TasasMercadoCascada, CadaFuenteEnSuOrden) {
  const TFecha dia = F(2025, 3, 14);
  // The order of the rows matters. Nothing empties the cache between cases, so the first memory
  // row fixes it on 14/03, and the later row for 12/03 is then the "another date" that goes to the
  // table.
  struct {
    const char* nombre;
    bool memoria;
    // For the bond, codigo picks the source: blank reads TIRMRA (3.1), TASMERBRTR reads TIRMRA2
    // (2.9) and BRTASAMERC takes the bond's own quote (7.7).
    const char *nemo, *tipo, *instrumento, *codigo, *origen;
    TFecha fecha;
    bool encontrada;
    double tasa;
    const char* origen_final;
  } casos[] = {
      {"on the date, by origin", false, "N1", "", "", "", "FI", dia, true, 4.1, "FI"},
      {"on the date, any origin: the first row", false, "N1", "", "", "", "MUL-ORIGEN", dia, true, 4.2, "BC"},
      {"a quote of 0 counts", false, "NCERO", "", "", "", "FI", dia, true, 0, "FI"},
      {"look-back window", false, "N2", "", "", "", "FI", dia, true, 5.0, "FI"},
      {"before the window, no structure", false, "N3", "", "", "", "FI", dia, false, 0, "FI"},
      {"before the window: the instrument's structure", false, "N3", "", "BCP", "", "FI", dia, true, 4.0, "FI"},
      {"bond: TIR-MRA", false, kBono, "B", "", "", "FI", dia, true, 3.1, "FI"},
      {"bond: TIR-MRA 2", false, kBono, "B", "", "TASMERBRTR", "FI", dia, true, 2.9, "FI"},
      {"bond with its own quote", false, kBono, "B", "", "BRTASAMERC", "FI", dia, true, 7.7, "FI"},
      // Memory: the cache is filled for the first date asked; there is no look-back.
      {"memory: the cache", true, "N1", "", "", "", "FI", dia, true, 4.1, "FI"},
      {"memory: no look-back", true, "N2", "", "", "", "FI", dia, false, 0, "FI"},
      {"memory: another date reads the table", true, "N2", "", "", "", "FI", F(2025, 3, 12), true, 5.0, "FI"},
      {"memory: bond from the TIR-MRA cache", true, kBono, "B", "", "", "FI", dia, true, 3.1, "FI"},
      {"memory: the instrument's structure", true, "N3", "", "BCP", "", "FI", dia, true, 4.0, "FI"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    sValoriza_Memoria = c.memoria ? QStringLiteral("SI") : QString();
    QString origen = QString::fromLatin1(c.origen), tipo;
    // Starts at -1 so that a rate of 0, found or not, must have been written by the call.
    double tasa = -1;
    EXPECT_EQ(Obtener_Tasa_Mercado(c.nemo, c.tipo, c.instrumento, fechas, c.codigo, c.fecha, origen, tasa, tipo),
              c.encontrada);
    EXPECT_DOUBLE_EQ(tasa, c.tasa);
    // With MUL-ORIGEN the origin comes back as that of the row used: BC, although the FI row was
    // inserted first.
    EXPECT_EQ(origen, QString::fromLatin1(c.origen_final));
  }
}

TEST_F(TasasMercadoCascada, TasaDeMercadoEnLaFecha) {
  // The bond gives 0 here in spite of its stored quote of 7.7, because type B goes to the TIR-MRA
  // table and no table has the origin "-".
  struct {
    const char *nemo, *tipo;
    TFecha fecha;
    double tasa;
    const char* origen;  // returned; "-" stays
  } casos[] = {
      {"N1", "", F(2025, 3, 14), 4.2, "BC"},  // the first row, with its origin
      {"NCERO", "", F(2025, 3, 14), 0, "-"},  // 0 leaves the origin
      {"N2", "", F(2025, 3, 14), 0, "-"},     // the date alone, no window
      {kBono, "B", F(2025, 3, 14), 0, "-"},   // TIR-MRA by the origin passed
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nemo);
    QString origen = QStringLiteral("-");
    EXPECT_DOUBLE_EQ(Obtener_Tasa_Mercado_Fecha(c.nemo, c.tipo, origen, c.fecha), c.tasa);
    EXPECT_EQ(origen, QString::fromLatin1(c.origen));
  }
  // The same bond with a real origin finds its table.
  QString origen = QStringLiteral("FI");
  EXPECT_DOUBLE_EQ(Obtener_Tasa_Mercado_Fecha(kBono, "B", origen, F(2025, 3, 14)), 3.1);
}

}  // namespace
