// Storage model, loading, release and preload of the in-memory tables.
#include <functional>

#include "DM_Global_Var.h"
#include "Memoria_Prueba.h"

namespace {

// Checks when the in-memory tables are read from the database, when they are dropped and what
// their columns look like. SetUp stores at least one row for the tables that Consultas looks up,
// and each entry of that list pairs a lookup with a probe of the table's marker column. A table is
// loaded by its first lookup or by an explicit load call, and Libera_Memoria then clears some
// tables and keeps others. The tests count SQL statements to tell a real load from an answer out
// of memory.
class TablasMemoria : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    Ejecuta(QStringList{
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Cod_Ent_Cli, Moneda_Cartera) "
        "VALUES ('001', 'C1', 'Cartera Uno', 'E1', 'CLP')",
        "INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Codigo_Geo, Fecha_Desde) VALUES ('001', 1, 'STGO', " +
            L(2000, 1, 1) + ")",
        "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, IN__COD_DESC_DIVIS) VALUES ('CL', 'TOP')",
        "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, IN__COD_DESC_DIVIS) VALUES ('STGO', 'CL')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('MOVTES', 'CAJA')",
        "INSERT INTO KX_SYS_EQUIVALEN VALUES ('XRT', 'MONEDA', 'CLP', " + L(2000, 1, 1) + ", NULL, 'CLP1')",
        "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('CALC_TIR', 'TAS_FLOT', 'ACTIVO')",
        "INSERT INTO KX_SYS_FERIADOS VALUES ('CL', 0, 12, 25, 'Navidad')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', " + L(2000, 1, 1) + ", 0, 'R')",
        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TAB', " + L(2000, 1, 1) + ", 'ICP')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 1, 9) + ", 'UF', 'BC', 'CLP', 38000, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 1, 9) + ", 'IPC', 'BC', 'CLP', 130, NULL)",
        "INSERT INTO KX_FIN_DEF_DESFLOT (Codigo_Identidad, Codigo_Instrumento, Serie, Cupon_Desde, Cupon_Hasta) "
        "VALUES ('E1', 'BONO', 'A', 1, 10)",
        "INSERT INTO KX_FIN_MET_VALUAC (Proceso, Fecha_Desde, Tipo_Valuac) VALUES ('VCTO', " + L(2000, 1, 1) +
            ", 'TIR')"});
  }
};

// One lookup of each table, with the marker column that says whether it is loaded.
struct TConsulta {
  const char* nombre;
  std::function<void()> consulta;
  std::function<bool()> cargada;
  // True when Libera_Memoria clears the table. It is false for the equivalences, the process
  // parameters and the rate formulas, which stay loaded.
  bool liberada;
};

// The entries must stay independent of each other. A lookup that also loaded the table of a later
// entry would break the check that this entry starts unloaded and costs exactly one statement.
std::vector<TConsulta> Consultas() {
  // The lambdas capture the date by value because they are called after this function has
  // returned.
  const TFecha d = F(2025, 1, 10);
  return {
      {"Carteras",
       [] {
         QString a, b, c;
         bool f;
         Leer_Cartera_Mem("C1", a, b, c, f);
       },
       [] { return Reg_Carteras.Cod_Cartera.Es_Arreglo(); }, true},
      {"Direcciones", [d] { Direccion_Default_Identidad_Mem("001", d); },
       [] { return Reg_Item_Direccion_Identidad.Codigo_Identidad.Es_Arreglo(); }, true},
      {"Geografia",
       [] {
         QString r;
         Division_Geografica_Raiz_Mem("STGO", r);
       },
       [] { return Reg_Division_Geografica.COD_DESC_DIVISION.Es_Arreglo(); }, true},
      {"Implicancias", [] { transaccion_implica_Mem("MOVTES", "CAJA"); },
       [] { return Reg_Tran_Implic.Codigo_Transaccion.Es_Arreglo(); }, true},
      {"Equivalencias",
       [d] {
         QString e;
         bool r;
         Busca_Equivalencia_Mem("XRT", "MONEDA", "CLP", d, e, r);
       },
       [] { return Reg_Equivalencia_2.Codigo_Proceso.Es_Arreglo(); }, false},
      {"Parametros",
       [] {
         bool f;
         Existe_Parametro_Proceso_Mem("CALC_TIR", "TAS_FLOT", "ACTIVO", f);
       },
       [] { return Reg_Param_proceso.Proceso.Es_Arreglo(); }, false},
      {"Feriados", [d] { Es_Feriado_Division_Mem("CL", d); },
       [] { return Reg_Feriados_2.Codigo_Division.Es_Arreglo(); }, true},
      {"Monedas_Periodo",
       [] {
         QString a, b, c, e, g;
         Periodo_Moneda_Mem("CLP", a, b, c, e, g);
       },
       [] { return Reg_Monedas_Periodo.Cod_Moneda.Es_Arreglo(); }, true},
      {"Monedas_Pais",
       [] {
         QString p, t, m;
         bool f;
         Pais_Moneda_Mem("CLP", p, t, m, f);
       },
       [] { return Reg_Monedas_Pais.Cod_Moneda.Es_Arreglo(); }, true},
      {"Redondeo", [d] { Redondea_Moneda_Mem("CLP", 1.5, d); },
       [] { return Reg_Redondeo_Monedas.Cod_Moneda.Es_Arreglo(); }, true},
      {"Formula_Tasas",
       [d] {
         QString c;
         bool f;
         Formula_Tasa_Moneda_Mem("TAB", c, f, d);
       },
       [] { return Reg_Formula_Tasas.Cod_Moneda.Es_Arreglo(); }, false},
      {"Metodos",
       [d] {
         TRegistro_Valoriza_In r;
         r.Proceso_Valuacion = "VCTO";
         r.dFechaCalculo = d;
         QString a, b, c, e, g, h;
         double p;
         bool f;
         Busca_Metodo_Valuacion_Mem(r, a, b, p, c, e, g, h, f);
       },
       [] { return Reg_Valuacion.PROCESO.Es_Arreglo(); }, true},
  };
}

TEST_F(TablasMemoria, UnaCargaParaMuchasConsultas) {
  for (const TConsulta& c : Consultas()) {
    SCOPED_TRACE(c.nombre);
    EXPECT_FALSE(c.cargada());
    // The first of the 50 calls loads the table and the other 49 must find their answer in memory.
    EXPECT_EQ(Sentencias([&] {
                for (int i = 0; i < 50; ++i) c.consulta();
              }),
              1);
    EXPECT_TRUE(c.cargada());
  }
}

TEST_F(TablasMemoria, LiberaSoloLasTablasLiberadas) {
  const std::vector<TConsulta> consultas = Consultas();
  for (const TConsulta& c : consultas) c.consulta();
  // These three tables have no entry in Consultas, so they are loaded by hand to have something to
  // release.
  Carga_IPC_Mem(F(2025, 1, 10));
  Carga_UF_Mem(F(2025, 1, 10));
  Carga_Flujos_Flotantes_Mem();
  Libera_Memoria();
  // Every column of a released table is cleared, not just its marker.
  EXPECT_FALSE(Reg_Carteras.Moneda_Cartera.Es_Arreglo());
  EXPECT_FALSE(Reg_Valuacion.CODIGO_FORMULA.Es_Arreglo());
  for (const TConsulta& c : consultas) {
    SCOPED_TRACE(c.nombre);
    // The state is read before the lookup below, since that lookup loads a released table again.
    EXPECT_EQ(c.cargada(), !c.liberada);
    // A released table loads again on its next lookup; a kept one runs nothing.
    EXPECT_EQ(Sentencias(c.consulta), c.liberada ? 1 : 0);
  }
  // Still unloaded after the loop above, so none of its lookups brings these tables back as a side
  // effect.
  EXPECT_FALSE(Reg_IPC.Fecha_Paridad.Es_Arreglo());
  EXPECT_FALSE(Reg_UF.Fecha_Paridad.Es_Arreglo());
  EXPECT_FALSE(Reg_Flujos_Flot.Emisor.Es_Arreglo());
}

TEST_F(TablasMemoria, ColumnasConElementoSobrante) {
  Carga_Carteras_Mem();
  // Alto is the highest index, not the number of elements. One row gives elements 0 and 1, where 1
  // is the spare, so a loop over the rows has to stop before Alto.
  EXPECT_EQ(Reg_Carteras.Cod_Cartera.Alto(), 1);
  EXPECT_EQ(Reg_Carteras.Cod_Cartera[0], "C1");
  EXPECT_TRUE(Reg_Carteras.Cod_Cartera[1].isEmpty());
  EXPECT_EQ(Reg_Carteras.GRUPO_CONSOL[0], 0.0);         // NULL number
  EXPECT_TRUE(Reg_Carteras.TIPO_CARTERA[0].isEmpty());  // NULL text
  // The equivalence table keeps two spare elements.
  Carga_Equivalencias_Mem(F(2025, 1, 10));
  // One stored row and two spares give a highest index of 2. Here Alto is therefore one more than
  // the row count, unlike in the portfolio table.
  EXPECT_EQ(Reg_Equivalencia_2.Codigo_Proceso.Alto(), 2);
  // The date passed to the load is written into the real row, while the spare keeps a null date.
  EXPECT_EQ(Reg_Equivalencia_2.Fecha_Calculo[0], F(2025, 1, 10));
  EXPECT_TRUE(Reg_Equivalencia_2.Fecha_Calculo[1].Es_Nula());
}

TEST_F(TablasMemoria, TablaVaciaCuentaComoCargadaYNoSeRecarga) {
  Ejecuta("DELETE FROM KX_SYS_TRAN_IMPLIC");
  Ejecuta("DELETE FROM KX_FIN_DEF_DESFLOT");
  EXPECT_FALSE(transaccion_implica_Mem("", ""));  // the spare element never answers
  // The marker tells an empty table from one that was not loaded: it is an array even with no
  // rows. Without that, each lookup on an empty table would query the database again.
  EXPECT_TRUE(Reg_Tran_Implic.Codigo_Transaccion.Es_Arreglo());
  EXPECT_EQ(Reg_Tran_Implic.Codigo_Transaccion.Alto(), 0);
  EXPECT_EQ(Sentencias([] { transaccion_implica_Mem("MOVTES", "CAJA"); }), 0);
  Carga_Flujos_Flotantes_Mem();
  EXPECT_TRUE(Reg_Flujos_Flot.Emisor.Es_Arreglo());
  EXPECT_EQ(Reg_Flujos_Flot.Emisor.Alto(), 0);
}

TEST_F(TablasMemoria, ErrorDeBaseAlCargarLlegaAlLlamador) {
  Ejecuta("DROP TABLE KX_SYS_FERIADOS");
  EXPECT_THROW(Es_Feriado_Division_Mem("CL", F(2025, 12, 25)), EErrorBaseDatos);
  // The marker stays unset after a failed load, so the failure is not mistaken for an empty
  // holiday table.
  EXPECT_FALSE(Reg_Feriados_2.Codigo_Division.Es_Arreglo());
}

TEST_F(TablasMemoria, PrecargaDelCalculoDeVencimientos) {
  Carga_Memoria_Calculo_Vencimientos(F(2025, 1, 10));
  // The preload also switches the valuation to memory mode through this global flag, besides
  // filling the tables.
  EXPECT_EQ(sValoriza_Memoria, "SI");
  EXPECT_TRUE(Reg_Monedas_Periodo.Cod_Moneda.Es_Arreglo());
  EXPECT_TRUE(Reg_UF.Fecha_Paridad.Es_Arreglo());
  EXPECT_TRUE(Reg_IPC.Fecha_Paridad.Es_Arreglo());
  EXPECT_TRUE(Reg_Redondeo_Monedas.Cod_Moneda.Es_Arreglo());
  EXPECT_TRUE(Reg_Feriados_2.Codigo_Division.Es_Arreglo());
  EXPECT_TRUE(Reg_Flujos_Flot.Emisor.Es_Arreglo());
  // Tables outside the preload stay unloaded.
  EXPECT_FALSE(Reg_Valuacion.PROCESO.Es_Arreglo());
  EXPECT_FALSE(Reg_Carteras.Cod_Cartera.Es_Arreglo());
}

// The rows are inserted out of order on purpose. The load must give A0 first and then the two E1
// rows by starting coupon, 1 before 11; the row starting at 1 comes from SetUp.
TEST_F(TablasMemoria, DefinicionesFlotantesEnOrdenYRecarga) {
  Ejecuta(
      QStringList{"INSERT INTO KX_FIN_DEF_DESFLOT VALUES ('E1', 'BONO', 'A', NULL, 11, 20, 'TAB', 'T1', '+', "
                  "1.5, 10, NULL)",
                  "INSERT INTO KX_FIN_DEF_DESFLOT (Codigo_Identidad, Codigo_Instrumento, Serie, Cupon_Desde) "
                  "VALUES ('A0', 'BONO', 'A', 1)"});
  Carga_Flujos_Flotantes_Mem();
  // A reference to the global table, not a copy, so after the release and the second load it shows
  // the new contents.
  const TReg_Flujos_Flot& r = Reg_Flujos_Flot;
  ASSERT_EQ(r.Emisor.Alto(), 3);
  EXPECT_EQ(r.Emisor[0], "A0");
  EXPECT_EQ(r.Cupon_Desde[1], 1.0);
  EXPECT_EQ(r.Cupon_Desde[2], 11.0);
  EXPECT_EQ(r.Tipo_Tasa[2], "TAB");
  EXPECT_EQ(r.Operacion[2], "+");
  EXPECT_EQ(r.Factor[2], 1.5);
  EXPECT_EQ(r.Amortizacion[2], 10.0);
  // The row stores NULL here, and a NULL number is loaded as 0.
  EXPECT_EQ(r.Factor_Cap[2], 0.0);
  // Releasing first makes the next load start from nothing. Two rows with E1 in front then show
  // that it read the database again and kept no element of the old contents.
  Libera_Memoria();
  Ejecuta("DELETE FROM KX_FIN_DEF_DESFLOT WHERE Codigo_Identidad = 'A0'");
  Carga_Flujos_Flotantes_Mem();
  ASSERT_EQ(r.Emisor.Alto(), 2);
  EXPECT_EQ(r.Emisor[0], "E1");
}

}  // namespace
