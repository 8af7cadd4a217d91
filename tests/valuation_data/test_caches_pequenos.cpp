// Portfolios, addresses, geography, implications, equivalences, process parameters, holidays.
#include "DM_Identidad_Direccion.h"
#include "Memoria_Prueba.h"

namespace {

using CachesPequenos = TPruebaMemoria;

// The lookup takes no company argument: C1 belongs to company 002 and is found by its code alone,
// while A9 of company 001 is there as a row that must not be picked.
TEST_F(CachesPequenos, CarteraPrimeraEnOrdenDeCodigoSinMirarEmpresa) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Cod_Ent_Cli, Moneda_Cartera) VALUES "
      "('002', 'C1', 'Otra', 'E2', 'USD')",
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Cod_Ent_Cli, Moneda_Cartera) VALUES "
      "('001', 'A9', 'Primera', 'E1', 'CLP')"});
  QString des = "x", ent = "keep", mon = "keep";
  bool f = true;
  // The blanks around C1 must not prevent the match with the stored code.
  Leer_Cartera_Mem(" C1 ", des, ent, mon, f);
  EXPECT_TRUE(f);
  EXPECT_EQ(des, "Otra");
  EXPECT_EQ(mon, "USD");
  // A miss empties the description but does not touch the currency, which still holds the USD of
  // the previous call. A caller that reuses its variables has to look at f before using mon.
  Leer_Cartera_Mem("ZZ", des, ent, mon, f);
  EXPECT_FALSE(f);
  EXPECT_TRUE(des.isEmpty());
  EXPECT_EQ(mon, "USD");  // left as it was
}

TEST_F(CachesPequenos, DireccionYDivisionConRespaldoEnBase) {
  Ejecuta(QStringList{
      "INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Codigo_Geo, Fecha_Desde) VALUES ('001', 3, 'G3', " +
          L(2000, 1, 1) + ")",
      "INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Codigo_Geo, Fecha_Desde, Fecha_Hasta) VALUES "
      "('001', 1, 'G1', " +
          L(2000, 1, 1) + ", " + L(2030, 1, 1) + ")",
      "INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Codigo_Geo, Fecha_Desde) VALUES ('002', 2, 'G2', " +
          L(2026, 1, 1) + ")"});
  const TFecha d = F(2025, 6, 1);
  // On 1/6/2025 both rows of identity 001 are in force: item 3 has no end date and item 1 ends in
  // 2030. The first call also fixes the date the address cache is loaded for, which the checks on
  // identity 002 below depend on.
  const double item = Direccion_Default_Identidad_Mem("001", d);
  // The memory form takes the identity's first cached row; the database form the lowest item.
  EXPECT_TRUE(item == 1 || item == 3);
  EXPECT_EQ(Direccion_Default_Identidad("001", d), 1);
  QString geo;
  Codigo_Geo_Direccion_Mem("001", geo, 3);
  EXPECT_EQ(geo, "G3");
  // Identity 002 was not in force at the load: the database answers, for the same arguments.
  EXPECT_EQ(Direccion_Default_Identidad_Mem("002", d), 0);
  // The row of 002 starts on 1/1/2026, so 1/6/2025 gives 0, meaning no address, and 1/6/2026 gives
  // item 2.
  EXPECT_EQ(Direccion_Default_Identidad_Mem("002", F(2026, 6, 1)), 2);
  Codigo_Geo_Direccion_Mem("002", geo, 2);
  EXPECT_EQ(geo, "G2");
  // geo still holds G2 here, so the empty result shows that a miss clears the output and does not
  // leave the earlier code in it.
  Codigo_Geo_Direccion_Mem("009", geo, 1);
  EXPECT_TRUE(geo.isEmpty());
}

TEST_F(CachesPequenos, RaizDeLaDivisionGeografica) {
  Ejecuta(QStringList{"INSERT INTO KX_SYS_DESC_GEO VALUES ('CL', 'Chile', 'TOP')",
                      "INSERT INTO KX_SYS_DESC_GEO VALUES ('RM', 'Metropolitana', 'CL')",
                      "INSERT INTO KX_SYS_DESC_GEO VALUES ('STGO', 'Santiago', 'RM')",
                      "INSERT INTO KX_SYS_DESC_GEO VALUES ('HUER', 'Huerfana', NULL)",
                      "INSERT INTO KX_SYS_DESC_GEO VALUES ('CA', 'Ciclo A', 'CB')",
                      "INSERT INTO KX_SYS_DESC_GEO VALUES ('CB', 'Ciclo B', 'CA')"});
  // STGO climbs to RM and then to CL, where it stops because the parent is TOP. An unknown
  // division comes back as its own root, whereas a known one with a null parent gives an empty
  // root.
  struct {
    const char* division;
    const char* raiz;
  } casos[] = {{"STGO", "CL"}, {"CL", "CL"}, {"XX", "XX"}, {"HUER", ""}};
  for (const auto& c : casos) {
    QString raiz;
    Division_Geografica_Raiz_Mem(c.division, raiz);
    EXPECT_EQ(raiz, c.raiz) << c.division;
  }
  // A cycle in the table ends instead of climbing for ever.
  QString raiz;
  // CA and CB are each other's parent. Where the climb stops is left open, so either code passes;
  // what matters is that the call returns.
  Division_Geografica_Raiz_Mem("CA", raiz);
  EXPECT_TRUE(raiz == "CA" || raiz == "CB");
  // The code is both input and output: RM is replaced by its parent CL. For the unknown XX it
  // stays as given and only the flag, true from the call before, tells the miss.
  QString codigo = "RM";
  bool f = false;
  Division_Geografica_Padre_Mem(codigo, f);
  EXPECT_TRUE(f);
  EXPECT_EQ(codigo, "CL");
  codigo = "XX";
  Division_Geografica_Padre_Mem(codigo, f);
  EXPECT_FALSE(f);
  EXPECT_EQ(codigo, "XX");
}

TEST_F(CachesPequenos, ImplicanciasRecortadasYVistasSoloTrasLiberar) {
  // The stored values carry blanks on purpose. The load trims them, but the lookup does not trim
  // its arguments, so "MOVTES" matches while "MOVTES " does not. Case counts as well.
  Ejecuta(QStringList{"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('MOVTES ', ' CAJA')",
                      "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'MONDETUNIC')"});
  EXPECT_TRUE(transaccion_implica_Mem("MOVTES", "CAJA"));
  EXPECT_TRUE(transaccion_implica_Mem("001", "MONDETUNIC"));
  EXPECT_FALSE(transaccion_implica_Mem("MOVTES ", "CAJA"));
  EXPECT_FALSE(transaccion_implica_Mem("movtes", "CAJA"));
  EXPECT_FALSE(transaccion_implica_Mem("MOVTES", "MONDETUNIC"));
  // The table was loaded by the lookups above, so this row stays unseen until Libera_Memoria drops
  // the cache and the next lookup loads it again.
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VCTO', 'CAJA')");
  EXPECT_FALSE(transaccion_implica_Mem("VCTO", "CAJA"));
  Libera_Memoria();
  EXPECT_TRUE(transaccion_implica_Mem("VCTO", "CAJA"));
}

TEST_F(CachesPequenos, EquivalenciaSeRecargaConCadaFecha) {
  Ejecuta(
      QStringList{"INSERT INTO KX_SYS_EQUIVALEN VALUES ('XRT', 'MONEDA', 'USD', " + L(2020, 1, 1) + ", NULL, 'DOL')",
                  "INSERT INTO KX_SYS_EQUIVALEN VALUES ('XRT', 'MONEDA', 'USD', " + L(2025, 1, 1) + ", NULL, 'US$')",
                  "INSERT INTO KX_SYS_EQUIVALEN VALUES ('XRT', 'MONEDA', 'CLP', " + L(2020, 1, 1) + ", NULL, ' ')",
                  "INSERT INTO KX_SYS_EQUIVALEN VALUES ('XRT', 'MONEDA', 'EUR', " + L(2020, 1, 1) + ", " +
                      L(2020, 12, 31) + ", 'EU')"});
  // The order of the cases matters, because the cache holds the rows of one date. Going 2024,
  // 2025, 2024 costs a load each time; only the last case repeats the date before it and runs no
  // statement. On 1/6/2025 US$ replaces DOL, the blank equivalent of CLP counts as not found, and
  // EUR has expired by 1/6/2021.
  struct {
    TFecha fecha;
    const char* sistema;
    bool encontrado;
    const char* equivalente;
  } casos[] = {{F(2024, 6, 1), "USD", true, "DOL"},    {F(2025, 6, 1), "USD", true, "US$"},
               {F(2024, 6, 1), "USD", true, "DOL"},    {F(2025, 6, 1), "CLP", false, "antes"},
               {F(2020, 6, 1), "EUR", true, "EU"},     {F(2021, 6, 1), "EUR", false, "antes"},
               {F(2021, 6, 1), "USD ", false, "antes"}};
  TFecha anterior;
  for (const auto& c : casos) {
    QString eq = "antes";
    // The flag starts as the opposite of the expected answer, so a call that failed to set it
    // could not pass. The text "antes" does the same for a miss, which must leave eq alone.
    bool r = !c.encontrado;
    const qint64 n = Sentencias([&] { Busca_Equivalencia_Mem("XRT", "MONEDA", c.sistema, c.fecha, eq, r); });
    EXPECT_EQ(n, c.fecha == anterior ? 0 : 1) << c.sistema;
    EXPECT_EQ(r, c.encontrado) << c.sistema;
    EXPECT_EQ(eq, c.equivalente) << c.sistema;
    anterior = c.fecha;
  }
}

TEST_F(CachesPequenos, ParametrosDelPrimerProcesoCargado) {
  Ejecuta(QStringList{"INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('CALC_TIR', 'TAS_FLOT', 'ACTIVO')",
                      "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('OTRO', 'P', 'V')"});
  bool f = false;
  // This first call decides which process the cache holds. OTRO is in the table too, but is not
  // found afterwards because the rows loaded are those of CALC_TIR. The value is compared with its
  // case.
  Existe_Parametro_Proceso_Mem("CALC_TIR", "TAS_FLOT", "ACTIVO", f);
  EXPECT_TRUE(f);
  Existe_Parametro_Proceso_Mem("CALC_TIR", "TAS_FLOT", "activo", f);
  EXPECT_FALSE(f);
  Existe_Parametro_Proceso_Mem("OTRO", "P", "V", f);
  EXPECT_FALSE(f);
  // Not released: still the first process after the release.
  Libera_Memoria();
  Existe_Parametro_Proceso_Mem("OTRO", "P", "V", f);
  EXPECT_FALSE(f);
}

TEST_F(CachesPequenos, FeriadosEnMemoria) {
  Ejecuta(QStringList{"INSERT INTO KX_SYS_DESC_GEO VALUES ('CL', 'Chile', 'TOP')",
                      "INSERT INTO KX_SYS_DESC_GEO VALUES ('RM', 'Metropolitana', 'CL')",
                      "INSERT INTO KX_SYS_FERIADOS VALUES ('CL', 0, 12, 25, 'Navidad')",
                      "INSERT INTO KX_SYS_FERIADOS VALUES ('CL', 2025, 9, 19, 'Glorias')",
                      "INSERT INTO KX_SYS_FERIADOS VALUES ('RM', 2025, 6, 7, 'Regional')"});
  // A holiday stored with year 0 applies in any year, hence 25/12 in 1999, 2025 and 2031, while
  // 19/9 is stored for 2025 and fails in 2026. The last case adds 0.75 of a day to show that the
  // time of day is ignored.
  struct {
    const char* division;
    TFecha fecha;
    bool feriado;
  } casos[] = {
      {"CL", F(2025, 12, 25), true},
      {"CL", F(1999, 12, 25), true},
      {"CL", F(2031, 12, 25), true},
      {"CL", F(2025, 9, 19), true},
      {"CL", F(2026, 9, 19), false},
      {"CL", F(2025, 12, 24), false},
      {"RM", F(2025, 12, 25), false},  // no climbing to the country
      {"RM", F(2025, 6, 7), true},
      {"CL", F(2025, 6, 7), false},
      {"cl", F(2025, 12, 25), false},
      {"CL ", F(2025, 12, 25), false},
      {"CL", TFecha(F(2025, 12, 25).Dias() + 0.75), true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Es_Feriado_Division_Mem(c.division, c.fecha), c.feriado)
        << c.division << " " << c.fecha.Texto().toStdString();
  EXPECT_EQ(Es_Feriado_Memoria("CL", F(2030, 12, 25)), true);
  // An empty division is never a holiday, and asks nothing.
  Libera_Memoria();
  // The cache is released first so that a load would show up in the statement count; the check
  // below confirms that the table stayed unloaded.
  EXPECT_EQ(Sentencias([] { EXPECT_FALSE(Es_Feriado_Division_Mem("", F(2025, 12, 25))); }), 0);
  EXPECT_FALSE(Reg_Feriados_2.Codigo_Division.Es_Arreglo());
  // Added after the load: seen only after the release.
  EXPECT_FALSE(Es_Feriado_Division_Mem("CL", F(2025, 1, 1)));
  Ejecuta("INSERT INTO KX_SYS_FERIADOS VALUES ('CL', 0, 1, 1, 'Año Nuevo')");
  EXPECT_FALSE(Es_Feriado_Division_Mem("CL", F(2025, 1, 1)));
  Libera_Memoria();
  EXPECT_TRUE(Es_Feriado_Division_Mem("CL", F(2025, 1, 1)));
}

}  // namespace
