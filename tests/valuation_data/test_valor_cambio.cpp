// Exchange values (period reference dates, the inverse pair, the run cache) and the
// conversion of amounts between currencies and indices.
#include "DMLeer_valor_Cambio.h"
#include "DM_Global_Var.h"
#include "Memoria_Prueba.h"

namespace {

// Verifies how exchange values are looked up and how amounts are converted with them. A lookup
// first turns the date into the reference date of the unit's period, then reads the pair, and for
// currencies tries the opposite pair and inverts it; conversions chain such lookups, through CLP
// when an index is involved. SetUp stores values for a few days around Friday 14/03/2025, leaving
// the weekend empty. Some state is global: the reference date, the inverse flag, the cached tables
// and the memory mode, so several tests reset or release it between steps.
class ValorCambio : public TPruebaMemoria {
 protected:
  // The period rows drive the reference dates: each KX_SYS_PERIODO_DET row gives a month and a
  // day, and SIN has none, so units that use it have no reference date. Values of 0 are stored on
  // purpose for a currency, an index and a rate, because the readers treat them differently.
  void SetUp() override {
    TPruebaMemoria::SetUp();
    sDiv_Geo_Usuario = QStringLiteral("CL");
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('MES', 'M9', 'M', 'Mensual día 9')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('MES', 'M59', 'M', 'Mensual días 5 y 9')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('MES', 'M31', 'M', 'Mensual día 31')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('MES', 'SIN', 'M', 'Sin referencias')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('ANO', 'A228', 'A', 'Anual 28 de febrero')",
        "INSERT INTO KX_SYS_PERIODO_DET VALUES ('MES', 'M9', 1, 9)",
        "INSERT INTO KX_SYS_PERIODO_DET VALUES ('MES', 'M59', 1, 5)",
        "INSERT INTO KX_SYS_PERIODO_DET VALUES ('MES', 'M59', 1, 9)",
        "INSERT INTO KX_SYS_PERIODO_DET VALUES ('MES', 'M31', 1, 31)",
        "INSERT INTO KX_SYS_PERIODO_DET VALUES ('ANO', 'A228', 2, 28)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', 'US', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('EUR', 'M', 'Euro', 'EUR', 'EU', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('IPC', 'I', 'IPC', 'CLP', 'CL', 'MES', 'M9')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('IDX0', 'I', 'Indice en cero', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB', 'T', 'Tasa', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('SINP', 'I', 'Sin periodo', 'CLP', 'CL', 'MES', 'SIN')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 13) + ", 'UF', 'BC', 'CLP', 37990, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 14) + ", 'UF', 'BC', 'CLP', 38000, 'PROV')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 17) + ", 'UF', 'BC', 'CLP', 38010, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 13) + ", 'USD', 'BC', 'CLP', 948, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 14) + ", 'USD', 'BC', 'CLP', 950, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 17) + ", 'USD', 'BC', 'CLP', 952, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 14) + ", 'EUR', 'BC', 'USD', 1.08, 'CIERRE')",
        // Stored as 0: counts as missing and the opposite pair answers.
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 14) + ", 'USD', 'BC', 'EUR', 0, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 2, 9) + ", 'IPC', 'BC', 'CLP', 130.0, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 9) + ", 'IPC', 'BC', 'CLP', 130.5, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 14) + ", 'IDX0', 'BC', 'CLP', 0, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 3, 14) + ", 'TAB', 'BC', 'CLP', 0, 'REAL')",
    });
  }
  // Turns on the run cache for the rest of the test. Call it before the first read, or that read
  // is made without it.
  void Memoria() { sValoriza_Memoria = QStringLiteral("SI"); }
};

// The reference is the last one strictly before the date, so a value due on the day itself is not
// used yet. With days 5 and 9, 09/03 gives 05/03, while 03/01 has nothing before it in January and
// goes back to 09/12 of the previous year.
TEST_F(ValorCambio, FechaDeReferenciaDelPeriodo) {
  struct {
    const char *tipo_unidad, *unidad, *variacion;
    TFecha fecha;
    bool hallada;
    TFecha referencia;
  } casos[] = {
      {"MES", "M9", "M", F(2025, 3, 9), true, F(2025, 2, 9)},  // on the reference day: the previous one
      {"MES", "M9", "M", F(2025, 3, 10), true, F(2025, 3, 9)},
      {"MES", "M59", "M", F(2025, 3, 9), true, F(2025, 3, 5)},
      {"MES", "M59", "M", F(2025, 1, 3), true, F(2024, 12, 9)},  // back into December
      {"MES", "M31", "M", F(2025, 4, 15), true, F(2025, 3, 31)},
      {"MES", "M31", "M", F(2025, 5, 15), true, F(2025, 4, 30)},  // day 31 cut to a 30-day month
      {"MES", "M31", "M", F(2024, 3, 1), true, F(2024, 2, 29)},
      {"ANO", "A228", "A", F(2024, 6, 1), true, F(2024, 2, 29)},  // 28 February of a leap year moves on
      {"ANO", "A228", "A", F(2025, 6, 1), true, F(2025, 2, 28)},
      {"ANO", "A228", "A", F(2024, 2, 15), true, F(2023, 2, 28)},  // no month below: the year before
      {"MES", "SIN", "M", F(2025, 3, 14), false, Fecha_Nula},
      {"ANO", "SIN", "A", F(2025, 3, 14), false, Fecha_Nula},
  };
  for (const auto& c : casos) {
    // The answer comes back through this global. Clearing it stops the date of the previous case
    // from passing for the current one.
    dFecha_Ref_Paridad = Fecha_Nula;
    EXPECT_EQ(Fecha_Referencia_Periodo(c.tipo_unidad, c.unidad, c.variacion, c.fecha), c.hallada)
        << c.unidad << " " << c.fecha.Texto().toStdString();
    // Without a reference only the return value is checked; the global has no meaning then.
    if (c.hallada) {
      EXPECT_EQ(dFecha_Ref_Paridad.Texto(), c.referencia.Texto()) << c.unidad << " " << c.fecha.Texto().toStdString();
    }
  }
}

// A zero is read by kind: for a currency pair it counts as missing and the opposite pair is tried,
// while for an index or a rate it is a found value.
TEST_F(ValorCambio, ValoresDeMonedasIndicesYTasas) {
  struct {
    const char *codigo, *paridad;
    TFecha fecha;
    double valor;
    bool hallado;
  } casos[] = {
      {"CLP", "CLP", F(2030, 1, 1), 1, true},  // a currency against itself, nothing stored
      {"UF", "CLP", F(2025, 3, 14), 38000, true},
      {"UF", "UF", F(2025, 3, 14), 38000, true},  // an index against itself is read, parity not compared
      {"USD", "CLP", F(2025, 3, 14), 950, true},
      {"CLP", "USD", F(2025, 3, 14), 1 / 950.0, true},  // only the opposite pair is stored
      {"EUR", "USD", F(2025, 3, 14), 1.08, true},
      {"USD", "EUR", F(2025, 3, 14), 1 / 1.08, true},  // stored as 0: the opposite pair answers
      {"CLP", "EUR", F(2025, 3, 14), 0, false},        // neither direction
      {"IDX0", "CLP", F(2025, 3, 14), 0, true},        // an index stored as 0 is found
      {"TAB", "CLP", F(2025, 3, 14), 0, true},
      {"IPC", "CLP", F(2025, 3, 9), 130.0, true},  // monthly: the value of the previous reference
      {"IPC", "CLP", F(2025, 3, 10), 130.5, true},
      {"UF", "CLP", F(2025, 3, 15), 0, false},
  };
  for (const auto& c : casos) {
    // Both outputs start at values the case does not expect, so the reader has to write them,
    // including the 0 of a value not found.
    double v = -1;
    bool f = !c.hallado;
    Leer_Valor_Cambio(c.codigo, c.paridad, "BC", c.fecha, v, f);
    EXPECT_EQ(f, c.hallado) << c.codigo << "/" << c.paridad;
    EXPECT_DOUBLE_EQ(v, c.valor) << c.codigo << "/" << c.paridad;
  }
  // A missing value is reported through the flag alone; a dialog is for a unit whose period is not
  // defined.
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  // The flag must be down again after the inverse searches, or a later lookup would take itself
  // for the inverse one and not try the opposite pair.
  EXPECT_FALSE(bBusca_Inversa);
}

TEST_F(ValorCambio, LaInversaSeBuscaUnaSolaVez) {
  double v = -1;
  bool f = true;
  // Loads currencies and periods beforehand, so that the count below holds just the two reads of
  // exchange values.
  Carga_Monedas_Periodo_Mem();
  // The pair, then its opposite; never the opposite's opposite.
  EXPECT_EQ(Sentencias([&] { Leer_Valor_Cambio("CLP", "EUR", "BC", F(2025, 3, 14), v, f); }), 2);
  EXPECT_FALSE(f);
  EXPECT_EQ(v, 0);
}

TEST_F(ValorCambio, UnidadSinPeriodoMuestraElAvisoYNoLee) {
  double v = -1;
  bool f = true;
  // ZZZ has no currency row at all, and SINP further down has one whose period lacks reference
  // days. Both end in the same kind of warning.
  Leer_Valor_Cambio("ZZZ", "CLP", "BC", F(2025, 3, 14), v, f);
  EXPECT_FALSE(f);
  EXPECT_EQ(v, 0);
  // Stops the test when there is no dialog, since Ultimo below needs one.
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Valor Paridad");
  EXPECT_EQ(dialogos->Ultimo().texto, "Error en definición de período para : 'ZZZ'\ncon fecha: 14/03/2025");
  Leer_Valor_Cambio("SINP", "CLP", "BC", F(2025, 3, 14), v, f);
  EXPECT_FALSE(f);
  // One more dialog than before: each failed lookup warns again.
  EXPECT_EQ(dialogos->mensajes.size(), 2);
}

// The typed reader differs from the plain one on a stored zero: the index IDX0 is found by the
// plain reader and not found here, while the rate TAB is found by both.
TEST_F(ValorCambio, LectorConTipo) {
  struct {
    const char *codigo, *paridad;
    double valor;
    bool hallado;
    const char* tipo;
  } casos[] = {
      {"UF", "CLP", 38000, true, "PROV"},
      {"EUR", "USD", 1.08, true, "CIERRE"},
      {"USD", "EUR", 1 / 1.08, true, "CIERRE"},  // the type of the opposite pair
      {"USD", "CLP", 950, true, "-"},            // blank type: the caller's stays
      {"IDX0", "CLP", 0, false, ""},             // not found and not a currency: type cleared
      {"TAB", "CLP", 0, true, "REAL"},           // a rate stored as 0 is found
  };
  for (const auto& c : casos) {
    double v = -1;
    bool f = !c.hallado;
    // The dash tells a type left alone from one that was cleared or replaced.
    QString tipo = "-";
    Leer_Valor_Cambio_Tipo(c.codigo, c.paridad, "BC", F(2025, 3, 14), v, tipo, f);
    EXPECT_EQ(f, c.hallado) << c.codigo;
    EXPECT_DOUBLE_EQ(v, c.valor) << c.codigo;
    EXPECT_EQ(tipo, c.tipo) << c.codigo;
  }
}

TEST_F(ValorCambio, CacheDeLaEjecucionEnModoMemoria) {
  Memoria();
  double v = 0;
  bool f = false;
  EXPECT_GT(Sentencias([&] { Leer_Valor_Cambio("UF", "CLP", "BC", F(2025, 3, 14), v, f); }), 0);
  // Changes the table behind the cache. From here on 38000 can only come from memory, and a 1
  // means the table was read again.
  Ejecuta("UPDATE KX_SYS_VAL_CAMBIO SET Valor_Moneda = 1 WHERE Cod_Moneda = 'UF'");
  // Same value again, and an index under another parity currency: from the cache.
  EXPECT_EQ(Sentencias([&] { Leer_Valor_Cambio("UF", "CLP", "BC", F(2025, 3, 14), v, f); }), 0);
  EXPECT_DOUBLE_EQ(v, 38000);
  // For an index the parity currency is not part of the cache key, so asking for USD still returns
  // the value held for CLP.
  EXPECT_EQ(Sentencias([&] { Leer_Valor_Cambio("UF", "USD", "BC", F(2025, 3, 14), v, f); }), 0);
  EXPECT_DOUBLE_EQ(v, 38000);
  // A value cached without type leaves the typed reader's type as it was.
  QString tipo = "-";
  // The row does have the type PROV, but the plain reader that filled the cache did not keep it.
  EXPECT_EQ(Sentencias([&] { Leer_Valor_Cambio_Tipo("UF", "CLP", "BC", F(2025, 3, 14), v, tipo, f); }), 0);
  EXPECT_EQ(tipo, "-");
  // A currency pair keys on its parity currency; the inverse value is cached as well.
  Leer_Valor_Cambio("CLP", "USD", "BC", F(2025, 3, 14), v, f);
  // The first of these two calls had to invert USD/CLP; the second runs no statement, so the
  // inverted result itself was kept and the opposite pair is not read again.
  EXPECT_EQ(Sentencias([&] { Leer_Valor_Cambio("CLP", "USD", "BC", F(2025, 3, 14), v, f); }), 0);
  EXPECT_DOUBLE_EQ(v, 1 / 950.0);
  // Releasing the memory drops the currencies and the cached values together, so the next read
  // sees the updated table.
  Libera_Memoria();
  EXPECT_FALSE(Reg_Monedas.Existe());
  EXPECT_GT(Sentencias([&] { Leer_Valor_Cambio("UF", "CLP", "BC", F(2025, 3, 14), v, f); }), 0);
  // The value written by the UPDATE above.
  EXPECT_DOUBLE_EQ(v, 1);
}

// The caller gives no parity currency; the UF is read against CLP, the base currency in its own
// row.
TEST_F(ValorCambio, ValorIndiceEnSuMonedaBase) {
  double v = -1;
  bool f = false;
  Valor_Indice_BC("UF", v, f, F(2025, 3, 14));
  EXPECT_TRUE(f);
  EXPECT_DOUBLE_EQ(v, 38000);
  // v still holds 38000 and f is true from the call before, so the unknown index must overwrite
  // both.
  Valor_Indice_BC("NOEXISTE", v, f, F(2025, 3, 14));
  EXPECT_FALSE(f);
  EXPECT_EQ(v, 0);
}

// A conversion and its expected outcome. A dash in titulo and mensaje means the routine leaves the
// caller's texts untouched, which is what a successful conversion does.
struct TCaso_Conversion {
  const char *origen, *destino;
  TFecha fecha;
  double monto, resultado;
  bool ok;
  const char *titulo, *mensaje;
};

// An index as origin multiplies and an index as destination divides, with CLP in between: 100 USD
// is 95000 CLP, or 2.5 UF, and 1 UF is 38000 / 950 = 40 USD. The titles tell the failing step: (1)
// for the origin index, (2) for the destination index, and no number for a missing currency
// parity. A zero index is accepted as origin, giving 0, but refused as destination.
TEST_F(ValorCambio, ConversionEntreMonedasEIndices) {
  const TFecha v = F(2025, 3, 14);
  const TCaso_Conversion casos[] = {
      {"CLP", "CLP", F(2030, 1, 1), 123.45, 123.45, true, "-", "-"},
      {" UF ", "CLP", v, 100, 3800000, true, "-", "-"},  // codes trimmed
      {"CLP", "UF", v, 3800000, 100, true, "-", "-"},
      {"USD", "UF", v, 100, 100 * 950.0 / 38000, true, "-", "-"},
      {"UF", "USD", v, 1, 38000 / 950.0, true, "-", "-"},
      {"UF", "IPC", v, 1, 38000 / 130.5, true, "-", "-"},  // index to index
      {"USD", "EUR", v, 10, 10 / 1.08, true, "-", "-"},
      {"IDX0", "UF", v, 5, 0, true, "-", "-"},
      {"UF", "CLP", F(2025, 3, 15), 1, 0, false, "Conversión de Unidad Monetaria (1)",
       "No se registra valor de UF\ncon fecha: 15/03/2025"},
      {"CLP", "EUR", v, 1, 0, false, "Conversión de Unidad Monetaria",
       "No se registra paridad BC de CLP a EUR\ncon fecha: 14/03/2025"},
      {"EUR", "UF", v, 1, 0, false, "Conversión de Unidad Monetaria",
       "No se registra paridad de EUR\na CLP con fecha: 14/03/2025"},
      {"USD", "UF", F(2025, 3, 13), 1, 0, false, "Conversión de Unidad Monetaria (2)",
       "No se registra valor de UF\ncon fecha: 13/03/2025"},
      // A stored index value of 0 is no divisor.
      {"CLP", "IDX0", v, 1, 0, false, "Conversión de Unidad Monetaria (2)",
       "Valor de IDX0 igual a cero\ncon fecha: 14/03/2025"},
  };
  // Leaves 13/03 with a dollar value and no UF value, so the USD to UF case gets through its first
  // step and fails in the second.
  Ejecuta("DELETE FROM KX_SYS_VAL_CAMBIO WHERE Cod_Moneda = 'UF' AND Fecha_Paridad = " + L(2025, 3, 13));
  for (const auto& c : casos) {
    // A failed conversion must set the result to 0 and not leave the -1.
    double r = -1;
    QString titulo = "-", mensaje = "-";
    EXPECT_EQ(conversion_unidad_mon(c.origen, c.destino, "BC", c.fecha, c.monto, r, titulo, mensaje), c.ok)
        << c.origen << "->" << c.destino;
    // The tolerance grows with the result: 3800000 allows 0.0038, and results below 1 keep the
    // plain 1e-9.
    EXPECT_NEAR(r, c.resultado, 1e-9 * std::max(1.0, c.resultado)) << c.origen << "->" << c.destino;
    EXPECT_EQ(titulo, c.titulo) << c.origen << "->" << c.destino;
    EXPECT_EQ(mensaje, c.mensaje) << c.origen << "->" << c.destino;
  }
}

TEST_F(ValorCambio, ConversionConTipoSinCorrimientoHabil) {
  // With this rule the untyped conversion would move Saturday to Friday; storing it proves that
  // the typed one does not use it.
  Ejecuta("INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('MON-HABIL', 1, 'DIA', 'A')");
  double r = 0;
  QString tipo, titulo, mensaje;
  EXPECT_TRUE(conversion_unidad_mon_Tipo("UF", "CLP", "BC", F(2025, 3, 14), 2, r, tipo, titulo, mensaje));
  // Two units at 38000 each.
  EXPECT_DOUBLE_EQ(r, 76000);
  EXPECT_EQ(tipo, "PROV");
  // Saturday: no value and no shift in the typed twin.
  EXPECT_FALSE(conversion_unidad_mon_Tipo("UF", "CLP", "BC", F(2025, 3, 15), 2, r, tipo, titulo, mensaje));
  // The message names the Saturday asked for, not a moved date.
  EXPECT_EQ(mensaje, "No se registra valor de UF\ncon fecha: 15/03/2025");
}

// The shift applies when the date is not a business day, and its direction comes from the last
// column of the MON-HABIL row.
TEST_F(ValorCambio, CorrimientoAlDiaHabil) {
  struct {
    const char* antes_despues;
    TFecha fecha;
    double resultado;
    bool ok;
    const char* mensaje;
  } casos[] = {
      {"A", F(2025, 3, 15), 38000, true, "-"},  // Saturday: the Friday before
      {"D", F(2025, 3, 15), 38010, true, "-"},  // any other value: the Monday after
      {"A", F(2025, 3, 23), 0, false, "No se registra valor de UF\ncon fecha: 21/03/2025"},  // the moved date
  };
  for (const auto& c : casos) {
    // One rule at a time: the row is replaced for each case.
    Ejecuta("DELETE FROM KX_FIN_PROY_PRECIOS");
    Ejecuta(
        QStringLiteral("INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('MON-HABIL', 1, 'DIA', '%1')").arg(c.antes_despues));
    // The rules are kept in memory after the first read. Without this release, the case with "D"
    // could still be moved by the "A" of the case before.
    Reg_Proyeccion_Precios.Libera();
    double r = -1;
    QString titulo = "-", mensaje = "-";
    // Sunday 23/03 moves back to Friday 21/03, which has no UF value either: the shift is made
    // once and the search does not go on to earlier days.
    EXPECT_EQ(conversion_unidad_mon("UF", "CLP", "BC", c.fecha, 1, r, titulo, mensaje), c.ok) << c.antes_despues;
    EXPECT_DOUBLE_EQ(r, c.resultado);
    EXPECT_EQ(mensaje, c.mensaje);
    // Equal codes: the amount, whatever the shift.
    EXPECT_TRUE(conversion_unidad_mon("CLP", "CLP", "BC", c.fecha, 7, r, titulo, mensaje));
    EXPECT_EQ(r, 7);
  }
}

}  // namespace
