// Currency parameters in memory: periods, countries, rounding rules, rate formulas, IPC.
#include "Memoria_Prueba.h"

namespace {

// Checks the in-memory readers of currency data against a small set of rows that is inserted again
// before each test. A reader such as Periodo_Moneda_Mem or Redondea_Moneda_Mem loads what it needs
// on its first call and later calls answer from that copy, so the tests change dates or tables
// between calls to see which copy replies. Libera_Memoria makes the rounding rules and currencies
// load again, but leaves the rate formulas in place. IPC values need an explicit load first, and
// fixed exchange rates are found only once a caller has filled and indexed them.
class MonedasMemoria : public TPruebaMemoria {
 protected:
  void SetUp() override {
    // The base set-up runs first because the inserts below need its tables to exist.
    TPruebaMemoria::SetUp();
    // Some rows are there to miss. USD points to the period 'SINDEF' and 'X', which has no period
    // row, its rounding type 'X' is neither 'T' nor 'R', and the ZZZ rule starts in 2030, after
    // the dates the tests ask for.
    Ejecuta(QStringList{"INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
                        "INSERT INTO KX_SYS_PERIODO VALUES ('MES', 'M', 'M', 'Mensual')",
                        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso Chileno', 'CLP', 'CL', 'DIA', 'D')",
                        "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
                        "INSERT INTO KX_SYS_MONEDAS VALUES ('IPC', 'I', 'Indice de Precios', 'CLP', 'CL', 'MES', 'M')",
                        "INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', NULL, 'SINDEF', 'X')",
                        // CLP: truncation to 0 decimals until June, rounding to 2 from July.
                        "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', " + L(2025, 1, 1) + ", 0, 'T')",
                        "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', " + L(2025, 7, 1) + ", 2, 'R')",
                        "INSERT INTO KX_SYS_MON_REDON VALUES ('UF', " + L(2020, 1, 1) + ", 2, 'R')",
                        "INSERT INTO KX_SYS_MON_REDON VALUES ('USD', " + L(2020, 1, 1) + ", 2, 'X')",
                        "INSERT INTO KX_SYS_MON_REDON VALUES ('ZZZ', " + L(2030, 1, 1) + ", 4, 'R')",
                        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TAB', " + L(2020, 1, 1) + ", 'ICP')",
                        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TAB', " + L(2025, 7, 1) + ", 'ICP2')",
                        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('SOFR', " + L(2020, 1, 1) + ", 'SOFR COMP')"});
  }
};

TEST_F(MonedasMemoria, PeriodoYMonedaConBlancosFinales) {
  QString uc = "-", tm = "-", tu = "-", un = "-", tv = "-";
  // The last output comes from the period row joined on unit type and unit; the currency row
  // supplies the conversion currency and the type.
  Periodo_Moneda_Mem("UF", uc, tm, tu, un, tv);
  EXPECT_EQ(QStringList({uc, tm, tu, un, tv}), QStringList({"CLP", "I", "DIA", "D", "D"}));
  // Not found: the caller's values stay.
  uc = tm = tu = un = tv = "-";
  // This reader compares the code as passed, so one trailing blank is enough to miss the UF row.
  Periodo_Moneda_Mem("UF ", uc, tm, tu, un, tv);
  EXPECT_EQ(tv, "-");
  // USD has no period definition: outside the inner join.
  Periodo_Moneda_Mem("USD", uc, tm, tu, un, tv);
  EXPECT_EQ(tm, "-");
  QString tipo = "-", des = "-", conv = "-";
  // Unlike Periodo_Moneda_Mem, this reader finds "UF " despite the blank, so the two are not
  // interchangeable for codes that arrive padded.
  Lee_Moneda_Mem("UF ", tipo, des, conv);
  EXPECT_EQ(QStringList({tipo, des, conv}), QStringList({"I", "Unidad de Fomento", "CLP"}));
}

TEST_F(MonedasMemoria, PaisDeLaMoneda) {
  QString pais, titulo, mensaje;
  bool f = false;
  Pais_Moneda_Mem("CLP", pais, titulo, mensaje, f);
  EXPECT_TRUE(f);
  EXPECT_EQ(pais, "CL");
  // EUR has no currency row here. The failure shows in the flag and in the two texts, and the
  // message carries the code without its trailing blanks.
  Pais_Moneda_Mem("EUR  ", pais, titulo, mensaje, f);
  EXPECT_FALSE(f);
  EXPECT_EQ(titulo, "Busca país Moneda / Tasa / Indice");
  EXPECT_EQ(mensaje, "Error en definición de país para: EUR.");
}

TEST_F(MonedasMemoria, RedondeoConLaReglaDelDiaDeCarga) {
  // Type 'R' rounds halves away from zero, so 2.125 gives 2.13 and -2.125 gives -2.13, while
  // 2.3449 goes down to 2.34. A code without a usable rule returns the amount unchanged.
  struct {
    const char* moneda;
    double valor, esperado;
  } casos[] = {
      {"CLP", 1234.99, 1234},    {"CLP", -7.9, -7},  // truncation towards zero, 0 decimals
      {"UF", 2.125, 2.13},       {"UF", -2.125, -2.13},
      {"UF", 2.3449, 2.34},      {"USD", 2.349, 2.34},  // any other type truncates
      {"ZZZ", 1.23456, 1.23456},                        // no rule in force
      {"EUR", 9.999, 9.999},     {"CLP ", 1.5, 1.5},    // code compared as passed
  };
  // The first call loads the rules in force on 30/06/2025, and the remaining cases reuse them.
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(Redondea_Moneda_Mem(c.moneda, c.valor, F(2025, 6, 30)), c.esperado) << c.moneda << " " << c.valor;
  // A later date after the rule change still uses the rule of the load.
  EXPECT_DOUBLE_EQ(Redondea_Moneda_Mem("CLP", 10.555, F(2025, 7, 1)), 10);
  QString tipo = "-";
  int dec = -1;
  // The rule reader shares the rows loaded for the rounding, so asking for 01/07/2025 still gives
  // the June rule.
  Regla_Redondeo_Moneda_Mem("CLP", tipo, dec, F(2025, 7, 1));
  EXPECT_EQ(tipo, "T");
  EXPECT_EQ(dec, 0);
  // After the release the next call loads with its own date, 01/07/2025. That brings in rounding
  // to 2 decimals, and 10.555 becomes 10.56 instead of 10.
  Libera_Memoria();
  EXPECT_DOUBLE_EQ(Redondea_Moneda_Mem("CLP", 10.555, F(2025, 7, 1)), 10.56);
  // The load date governs backwards too: asking for January returns the July rule now in memory.
  Regla_Redondeo_Moneda_Mem("CLP", tipo, dec, F(2025, 1, 1));
  EXPECT_EQ(tipo, "R");
  EXPECT_EQ(dec, 2);
  tipo = "-";
  // A currency without a rule leaves the type alone but sets the decimals to 0; dec held 2 before
  // this call, so the 0 was written here.
  Regla_Redondeo_Moneda_Mem("EUR", tipo, dec, F(2025, 1, 1));
  EXPECT_EQ(tipo, "-");
  EXPECT_EQ(dec, 0);
}

TEST_F(MonedasMemoria, ReglaEnVigorIgualAlaDeLaBase) {
  // The row with the greatest start on or before the date, as a direct query gives it.
  for (TFecha d : {F(2025, 1, 1), F(2025, 6, 30), F(2025, 7, 1), F(2026, 1, 1)}) {
    // Without this release, the three later dates would be answered with the rule loaded for the
    // first one.
    Libera_Memoria();
    QString tipo;
    int dec = 0;
    Regla_Redondeo_Moneda_Mem("CLP", tipo, dec, d);
    // The subquery picks the start date of the rule in force. For 30/06/2025 that is 01/01/2025,
    // giving 'T' and 0; for 01/07/2025 it is that same day, giving 'R' and 2.
    const QString sub =
        "(SELECT MAX(Fecha_Desde_Ajuste) FROM KX_SYS_MON_REDON WHERE Cod_Moneda = 'CLP' AND "
        "Fecha_Desde_Ajuste <= '" +
        d.Texto_Almacen() + "')";
    EXPECT_EQ(tipo, Valor("SELECT Tipo_Ajuste_Mon FROM KX_SYS_MON_REDON WHERE Cod_Moneda = 'CLP' AND "
                          "Fecha_Desde_Ajuste = " +
                          sub))
        << d.Texto().toStdString();
    EXPECT_EQ(QString::number(dec), Valor("SELECT Decimal_Ajuste FROM KX_SYS_MON_REDON WHERE Cod_Moneda = 'CLP' AND "
                                          "Fecha_Desde_Ajuste = " +
                                          sub));
  }
}

TEST_F(MonedasMemoria, FormulaDeTasaEnVigorYSinLiberar) {
  QString cod;
  bool f = false;
  // The load happens here with a June date, so TAB keeps 'ICP' and its second formula, starting
  // 01/07/2025, stays out.
  Formula_Tasa_Moneda_Mem("TAB", cod, f, F(2025, 6, 1));
  EXPECT_TRUE(f);
  EXPECT_EQ(cod, "ICP");
  Formula_Tasa_Moneda_Mem("SOFR", cod, f, F(2025, 6, 1));
  EXPECT_EQ(cod, "SOFR COMP");
  Formula_Tasa_Moneda_Mem("XXX", cod, f, F(2025, 6, 1));
  EXPECT_FALSE(f);
  // Kept by the release: the July formula is never seen.
  Libera_Memoria();
  Formula_Tasa_Moneda_Mem("TAB", cod, f, F(2025, 8, 1));
  EXPECT_EQ(cod, "ICP");
}

TEST_F(MonedasMemoria, FormulaDeTasaConErrorQuedaVaciaYCargada) {
  // With the table gone, the query behind the load fails; the reader must absorb that and report
  // the formula as not found.
  Ejecuta("DROP TABLE KX_SYS_MON_FORMULA");
  QString cod = "antes";
  bool f = true;
  EXPECT_NO_THROW(Formula_Tasa_Moneda_Mem("TAB", cod, f, F(2025, 6, 1)));
  EXPECT_FALSE(f);
  EXPECT_EQ(cod, "antes");
  EXPECT_TRUE(Reg_Formula_Tasas.Cod_Moneda.Es_Arreglo());
  EXPECT_EQ(Reg_Formula_Tasas.Cod_Moneda.Alto(), 1);
  // The failed load still leaves its arrays created, which counts as loaded. The second call
  // therefore runs no statement and does not retry the query.
  EXPECT_EQ(Sentencias([&] { Formula_Tasa_Moneda_Mem("TAB", cod, f, F(2025, 6, 1)); }), 0);
}

TEST_F(MonedasMemoria, IpcHastaElFinDelMesSiguienteYFechaExacta) {
  // Each month's value is 100 plus its number, dated the 9th, so a result tells which row it came
  // from: March gives 103.
  for (int mes = 1; mes <= 12; ++mes)
    Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, mes, 9) + ", 'IPC', 'BC', 'CLP', " +
            QString::number(100 + mes) + ", NULL)");
  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2026, 1, 9) + ", 'IPC', 'BC', 'CLP', 113, NULL)");
  // This row shares its date with the March value but has another source. If the load took it in,
  // the count below would be 14 instead of 13.
  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 9) + ", 'IPC', 'XX', 'CLP', 999, NULL)");
  double v = -1;
  bool f = true;
  // Not loaded: nothing found and nothing read.
  EXPECT_EQ(Sentencias([&] { Valor_IPC_Mem(v, f, F(2025, 3, 9)); }), 0);
  EXPECT_FALSE(f);
  Carga_IPC_Mem(F(2025, 12, 15));  // up to 31/01/2026
  EXPECT_EQ(Reg_IPC.Fecha_Paridad.Alto(), 13);
  Valor_IPC_Mem(v, f, F(2025, 3, 9));
  EXPECT_TRUE(f);
  EXPECT_EQ(v, 103);
  Valor_IPC_Mem(v, f, F(2026, 1, 9));
  EXPECT_EQ(v, 113);
  // The date must match exactly: 10 March does not fall back on the value of the 9th.
  Valor_IPC_Mem(v, f, F(2025, 3, 10));
  EXPECT_FALSE(f);
  // A second load replaces the first, leaving the four rows from January to April.
  Carga_IPC_Mem(F(2025, 3, 31));  // up to 30/04/2025
  EXPECT_EQ(Reg_IPC.Fecha_Paridad.Alto(), 4);
  // The exchange table holds no UF row, so this load ends with an upper bound of 0.
  Carga_UF_Mem(F(2025, 3, 9));
  EXPECT_EQ(Reg_UF.Fecha_Paridad.Alto(), 0);
}

TEST_F(MonedasMemoria, TipoDeCambioFijoNuncaSeEncuentra) {
  double tc = 5;
  bool f = true;
  // No reader fills these rates on demand, so the lookup clears the flag and leaves tc at 5.
  Tipo_Cambio_Fijo_Mem("USD", "CLP", "BC", F(2025, 1, 1), tc, f);
  EXPECT_FALSE(f);
  EXPECT_EQ(tc, 5);
}

}  // namespace

namespace {

// A loader called again replaces the index with its rows: a code gone from the table is not
// found (an index kept from the first load would point past the new rows) and a new one is.
TEST_F(MonedasMemoria, RecargarReemplazaElIndice) {
  QString uc, tm, tu, un, tv;
  // This first lookup loads the currencies and builds the index that the reload further down has
  // to replace.
  Periodo_Moneda_Mem("IPC", uc, tm, tu, un, tv);
  EXPECT_EQ(tm, "I");
  Ejecuta(QStringList{"DELETE FROM KX_SYS_MONEDAS WHERE Cod_Moneda <> 'UF'",
                      "INSERT INTO KX_SYS_MONEDAS VALUES ('EUR', 'M', 'Euro', 'EUR', 'DE', 'DIA', 'D')"});
  // The table changes above become visible only through this explicit load, since the earlier copy
  // would otherwise keep answering.
  Carga_Monedas_Periodo_Mem();
  struct {
    const char* codigo;
    const char* tipo;  // "-" = not found
    const char* descripcion;
  } casos[] = {{"IPC", "-", "-"}, {"CLP", "-", "-"}, {"UF", "I", "Unidad de Fomento"}, {"EUR", "M", "Euro"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    QString tipo = "-", descripcion = "-", conversion;
    Lee_Moneda_Mem(c.codigo, tipo, descripcion, conversion);
    EXPECT_EQ(tipo, c.tipo);
    EXPECT_EQ(descripcion, c.descripcion);
  }
  Libera_Memoria();
  QString tipo = "-", descripcion, conversion;
  Lee_Moneda_Mem("IPC", tipo, descripcion, conversion);
  EXPECT_EQ(tipo, "-");
}

// The fixed exchange rates are filled by whoever indexes them: the first row of the key wins,
// dates compare by value.
TEST_F(MonedasMemoria, TipoDeCambioFijoLlenadoAMano) {
  TReg_Tipo_Cambio_Fijo& r = Reg_Tipo_Cambio_Fijo;
  Crea_Columnas(3, r.Mon_Origen, r.Mon_Paridad, r.Fecha, r.Tipo_Cambio);
  // The first two rows share the key USD, CLP and date but hold 900 and 950, so the result shows
  // which duplicate is kept.
  const QString origen[] = {"USD", "USD", "USD"}, paridad[] = {"CLP", "CLP", "EUR"};
  const double cambio[] = {900, 950, 0.9};
  for (int i = 0; i < 3; ++i) {
    r.Mon_Origen[i] = origen[i];
    r.Mon_Paridad[i] = paridad[i];
    r.Fecha[i] = F(2025, 1, 2);
    r.Tipo_Cambio[i] = cambio[i];
  }
  // The index is built from the key columns, so it comes after all three rows are filled.
  r.Indexa(3);
  double tc = 0;
  bool f = false;
  Tipo_Cambio_Fijo_Mem("USD", "CLP", "BC", F(2025, 1, 2), tc, f);
  EXPECT_TRUE(f);
  EXPECT_EQ(tc, 900);
  Tipo_Cambio_Fijo_Mem("USD", "EUR", "BC", F(2025, 1, 2), tc, f);
  EXPECT_EQ(tc, 0.9);
  Tipo_Cambio_Fijo_Mem("USD", "CLP", "BC", F(2025, 1, 3), tc, f);
  EXPECT_FALSE(f);
  // The register is global; releasing it keeps these handmade rows from reaching another test.
  r.Libera();
}

}  // namespace

namespace {

// Many currencies sharing their texts, and texts that differ only by a blank or by case: each
// code reads back exactly its own row through both readers.
TEST_F(MonedasMemoria, CadaCodigoLeeSusPropiosTextos) {
  // The third column is a lower-case 's' while the unit is 'S', which shows that the variation is
  // read from this row and not copied from the unit.
  Ejecuta("INSERT INTO KX_SYS_PERIODO VALUES ('SEM', 'S', 's', 'Semanal')");
  struct TFila {
    const char *codigo, *tipo, *descripcion, *conversion, *tipo_unidad, *unidad, *variacion;
  };
  // M0 and M4 repeat the same texts, M1 and M3 add a trailing blank and M2 changes the case. Any
  // sharing of equal texts in memory must keep these variants apart.
  std::vector<TFila> filas = {
      {"M0", "M", "Moneda", "CLP", "DIA", "D", "D"}, {"M1", "M ", "Moneda", "CLP", "SEM", "S", "s"},
      {"M2", "m", "moneda", "clp", "DIA", "D", "D"}, {"M3", "I", "Moneda ", "CLP ", "MES", "M", "M"},
      {"M4", "M", "Moneda", "CLP", "DIA", "D", "D"},
  };
  for (const TFila& f : filas)
    Ejecuta(QString("INSERT INTO KX_SYS_MONEDAS VALUES ('%1', '%2', '%3', '%4', 'CL', '%5', '%6')")
                .arg(f.codigo, f.tipo, f.descripcion, f.conversion, f.tipo_unidad, f.unidad));
  for (const TFila& f : filas) {
    SCOPED_TRACE(f.codigo);
    QString uc, tm, tu, un, tv;
    Periodo_Moneda_Mem(f.codigo, uc, tm, tu, un, tv);
    EXPECT_EQ(QStringList({uc, tm, tu, un, tv}),
              QStringList({f.conversion, f.tipo, f.tipo_unidad, f.unidad, f.variacion}));
    QString tipo, descripcion, conversion;
    Lee_Moneda_Mem(f.codigo, tipo, descripcion, conversion);
    EXPECT_EQ(QStringList({tipo, descripcion, conversion}), QStringList({f.tipo, f.descripcion, f.conversion}));
  }
}

}  // namespace
