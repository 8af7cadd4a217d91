// Formula parameters and their method tables, market prices with their look-back, rate ranges,
// taxes and term-band parities.
#include "DM_Global_Var.h"
#include "Formulas_Valorizacion.h"
#include "Impuestos.h"
#include "Memoria_Prueba.h"
#include "Paridades.h"
#include "Tasas_Mercado.h"

namespace {

// Inserts small sets of rows and checks which one each lookup of formula parameters, methods,
// prices, rates, taxes and parities picks, and what it hands back when it finds none. Rows go in
// before the first lookup, because the memory routines answer from tables they load on demand, in
// some cases for the date of that first call. The valuation mode and the tax code are passed
// through globals instead of arguments. Two fixtures without members of their own split the tests
// into formulas and the rest.
class Formulas : public TPruebaMemoria {};

TEST_F(Formulas, ParYTirSeBuscanCadaUnoEnSuTabla) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_FORMULA_PAR (Codigo_Formula, Codigo_Tasa, Spread_Factor) VALUES ('F1', 'TPAR', 1.5)",
      "INSERT INTO KX_FIN_FORMULA_TIR (Codigo_Formula, Codigo_Tasa, REDONDEA_UM) VALUES ('F1', 'TTIR', 'S')",
      "INSERT INTO KX_FIN_FORMULA_TIR (Codigo_Formula, Codigo_Tasa) VALUES ('T2', 'T2')",
  });
  // The PAR code is looked up first and a failure there ends the search, leaving both rates empty.
  // When the TIR code fails, the PAR record is already filled, so a filled record does not mean
  // success. The message quotes the code as passed, trailing space included, although the search
  // trims it.
  struct {
    const char *par, *tir;
    bool ok;
    const char *tasa_par, *tasa_tir, *mensaje;
  } casos[] = {
      {"F1", "F1", true, "TPAR", "TTIR", ""},
      {"F1  ", "T2", true, "TPAR", "T2", ""},  // trimmed for the search
      {"XX ", "F1", false, "", "", "No se encontro definición Fórmula PAR :XX "},
      {"F1", "YY ", false, "TPAR", "", "No se encontro definición Fórmula TIR :YY "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.par);
    TRegFormulaPAR par;
    TRegFormulaTIR tir;
    QString titulo, mensaje;
    bool ok = !c.ok;
    Parametros_Formula_Mem(c.par, c.tir, par, tir, titulo, mensaje, ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(par.Codigo_Tasa, c.tasa_par);
    EXPECT_EQ(tir.Codigo_Tasa, c.tasa_tir);
    EXPECT_EQ(mensaje, c.mensaje);
    if (!c.ok) EXPECT_EQ(titulo, "Parámetros para Formula");
  }
  TRegFormulaPAR par;
  TRegFormulaTIR tir;
  QString titulo, mensaje;
  bool ok = false;
  // A NULL or omitted flag column is read as N; the S of the TIR row shows that a stored value is
  // kept.
  Parametros_Formula_Mem("F1", "F1", par, tir, titulo, mensaje, ok);
  EXPECT_DOUBLE_EQ(par.Spread_Factor, 1.5);
  EXPECT_EQ(par.Aplica_Redondeo_UM, "N");  // NULL
  EXPECT_EQ(par.Ajuste_Calculo_Intereses, "N");
  EXPECT_EQ(tir.Aplica_Redondeo_UM, "S");
}

TEST_F(Formulas, VersionesDeLosParametrosDeMargen) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_MET_PMARGEN (Cod_Formula, Fecha_Desde, Fecha_Hasta, Tasa_Base_1) VALUES ('M', " +
          L(2020, 1, 1) + ", NULL, 'V2020')",
      "INSERT INTO KX_FIN_MET_PMARGEN (Cod_Formula, Fecha_Desde, Fecha_Hasta, Tasa_Base_1) VALUES ('M', " +
          L(2023, 1, 1) + ", NULL, 'V2023')",
      "INSERT INTO KX_FIN_MET_PMARGEN (Cod_Formula, Fecha_Desde, Fecha_Hasta, Tasa_Base_1) VALUES ('C', " +
          L(2020, 1, 1) + ", " + L(2021, 12, 31) + ", 'CERRADA')",
  });
  // The version with the latest start on or before the date wins: M has two open versions, and
  // 01/06/2024 takes V2023 although V2020 never ended. The end date is inclusive, so C answers on
  // 31/12/2021 and no longer on the next day. Rows that start after the first date asked for are
  // still found later.
  struct {
    const char* formula;
    TFecha fecha;
    bool ok;
    const char* version;
  } casos[] = {
      {"M", F(2022, 6, 1), true, "V2020"}, {"M", F(2024, 6, 1), true, "V2023"},
      {"M", F(2019, 12, 31), false, "-"},  {"C", F(2021, 12, 31), true, "CERRADA"},
      {"C", F(2022, 1, 1), false, "-"},    {"M ", F(2024, 6, 1), false, "-"},  // code not trimmed
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.formula) + " " + c.fecha.Texto().toStdString());
    TRegParamMargen m;
    // The mark shows that a failed search leaves the caller's record as it was.
    m.Tasa_Base_1 = "-";
    bool ok = !c.ok;
    Parametros_Margen_Mem(c.formula, m, ok, c.fecha);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(m.Tasa_Base_1, c.version);
  }
}

TEST_F(Formulas, TablasDeMetodosYRangoDeCupones) {
  Ejecuta(QStringList{
      "INSERT INTO Kx_Fin_Met_SinTRef VALUES ('F', " + L(2020, 1, 1) + ", " + L(2020, 12, 31) + ", 'VIEJO')",
      "INSERT INTO Kx_Fin_Met_SinTRef VALUES ('F', " + L(2021, 3, 1) + ", NULL, 'NUEVO')",
      "INSERT INTO Kx_Fin_Met_TBasica (Cod_Formula, Fecha_Desde, Fecha_Hasta, METODO) VALUES ('F', " + L(2020, 1, 1) +
          ", " + L(2020, 12, 31) + ", 'PROMEDIO')",
      "INSERT INTO KX_FIN_RANGO_CUPONES VALUES ('F', 'INI-A', 'FIN-A')",
      "INSERT INTO KX_FIN_RANGO_CUPONES VALUES ('F', 'INI-B', 'FIN-B')",
  });
  QString metodo;
  EXPECT_EQ(Metodo_Sin_Tasa_Referencia_Mem("F", metodo, F(2021, 1, 15)), "");  // ended before the date
  // The start day is inclusive. Going forward to NUEVO and then back to VIEJO shows that versions
  // outside the first date asked for stay available, unlike in the basic-rate table below.
  EXPECT_EQ(Metodo_Sin_Tasa_Referencia_Mem("F", metodo, F(2021, 3, 1)), "NUEVO");
  EXPECT_EQ(Metodo_Sin_Tasa_Referencia_Mem("F", metodo, F(2020, 6, 1)), "VIEJO");
  // Loaded for the first date: a later date is answered from the rows in force then.
  EXPECT_EQ(Metodo_Tasa_Basica_Mem("F", metodo, F(2020, 6, 1)), "PROMEDIO");
  // The row ended on 31/12/2020, yet it still answers for 2024. The order of these two calls
  // matters, since the first date decides which rows are loaded.
  EXPECT_EQ(Metodo_Tasa_Basica_Mem("F", metodo, F(2024, 6, 1)), "PROMEDIO");
  TRegParamRangoCupon rango;
  bool ok = false;
  // F has two rows and the second one inserted wins. The table has no validity columns, so a date
  // as early as 1990 makes no difference.
  Rango_Cupones_Mem("F", rango, ok, F(1990, 1, 1));
  EXPECT_TRUE(ok);
  EXPECT_EQ(rango.Fecha_Desde, "INI-B");
  EXPECT_EQ(rango.Fecha_Hasta, "FIN-B");
}

class Precios : public TPruebaMemoria {};

TEST_F(Precios, BusquedaHaciaAtrasDeNoventaDias) {
  const TFecha hoy = F(2025, 6, 30);
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_PREC_MERCAD VALUES ('N89', '" + hoy.Suma_Dias(-89).Texto_Almacen() + "', 'BC', 101.5, 'P')",
      "INSERT INTO KX_FIN_PREC_MERCAD VALUES ('N90', '" + hoy.Suma_Dias(-90).Texto_Almacen() + "', 'BC', 99, 'P')",
      "INSERT INTO KX_FIN_PREC_MERCAD VALUES ('CERO', '" + hoy.Texto_Almacen() + "', 'BC', 0, 'P')",
      "INSERT INTO KX_FIN_PREC_TITULO VALUES ('T', '" + hoy.Texto_Almacen() + "', 'BC', 0)",
      "INSERT INTO KX_FIN_PREC_TITULO VALUES ('T', '" + hoy.Suma_Dias(-3).Texto_Almacen() + "', 'XX', 7)",
  });
  // The window is 90 days counting today: 89 days back from 30/06/2025 is 02/04/2025 and is found,
  // 90 back is 01/04/2025 and is not. A market price of 0 counts as found, and a failed search
  // also writes 0, so the return value is what tells them apart. MUL-ORIGEN accepts the BC row;
  // another source does not.
  struct {
    const char *nemo, *origen;
    bool atras, ok;
    double precio;
  } casos[] = {
      {"N89", "BC", true, true, 101.5}, {"N89", "BC", false, false, 0},           {"N90", "BC", true, false, 0},
      {"CERO", "BC", true, true, 0},    {"N89", "MUL-ORIGEN", true, true, 101.5}, {"N89", "OTRO", true, false, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.nemo) + " " + c.origen);
    double precio = -1;
    QString tipo;
    EXPECT_EQ(Obtener_Precio_Mercado(c.nemo, c.atras, c.origen, hoy, precio, tipo), c.ok);
    EXPECT_DOUBLE_EQ(precio, c.precio);
  }
  // A security price of 0 keeps looking back.
  EXPECT_DOUBLE_EQ(Obtener_Precio_Titulo("T", "MUL-ORIGEN", true, hoy), 7);
  // For BC there is just today's 0, as the 7 belongs to XX. This function returns the price alone,
  // so 0 stands for no usable price.
  EXPECT_DOUBLE_EQ(Obtener_Precio_Titulo("T", "BC", true, hoy), 0);
}

TEST_F(Precios, PrecioProyectadoEnLaVentana) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('ATRAS', 5, 'DIA', 'A')",
      "INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('CERO', 0, 'DIA', 'A')",
      "INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('SINUNI', 5, '', 'A')",
      "INSERT INTO KX_FIN_PREC_MERCAD VALUES ('N', " + L(2025, 6, 25) + ", 'BC', 98, 'P')",
      "INSERT INTO KX_FIN_PREC_MERCAD VALUES ('N', " + L(2025, 6, 24) + ", 'BC', 97, 'P')",
  });
  double precio = 0;
  QString tipo;
  bool ok = false;
  // Five days back from 30/06/2025 is 25/06/2025, whose price is 98; the 97 of the day before lies
  // outside the window.
  Obtener_Precio_Proyectado("ATRAS", "N", "KX_FIN_PREC_MERCAD", F(2025, 6, 30), "BC", precio, tipo, ok);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(precio, 98);  // the limit day itself is searched
  for (const char* proceso : {"CERO", "SINUNI"}) {
    ok = true;
    // Counting the statements proves that a projection of 0 units, or without a unit, is refused
    // before any price is searched.
    EXPECT_EQ(Sentencias([&] {
                Obtener_Precio_Proyectado(proceso, "N", "KX_FIN_PREC_MERCAD", F(2025, 6, 30), "BC", precio, tipo, ok);
              }),
              1);  // the projection parameters only
    EXPECT_FALSE(ok);
  }
}

TEST_F(Precios, TasaDeMercadoEnMemoriaSoloParaSuFecha) {
  sValoriza_Memoria = "SI";
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_TASA_MERCAD VALUES ('N', " + L(2025, 6, 30) + ", 'BC', 3.1, 'TIR')",
      "INSERT INTO KX_FIN_TASA_MERCAD VALUES ('N', " + L(2025, 7, 1) + ", 'BC', 3.3, 'TIR')",
  });
  QString origen = "BC", tipo;
  double tasa = 0;
  EXPECT_TRUE(Obtener_Tasa_Mercado_Mem("N", origen, F(2025, 6, 30), tasa, tipo));
  EXPECT_DOUBLE_EQ(tasa, 3.1);
  // The row for 01/07/2025 exists, but the memory table was loaded for 30/06/2025 and does not
  // answer for another date. A caller has to treat false as not in memory, not as no rate.
  EXPECT_FALSE(Obtener_Tasa_Mercado_Mem("N", origen, F(2025, 7, 1), tasa, tipo));
  // The cascade falls through to the rate table on the date.
  EXPECT_TRUE(Obtener_Tasa_Mercado("N", "", "", TReg_Fechas{}, "", F(2025, 7, 1), origen, tasa, tipo));
  EXPECT_DOUBLE_EQ(tasa, 3.3);
}

TEST_F(Precios, RangosDeTasaPorParNemotecnicoEInstrumento) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_RANGO_TASA VALUES ('BCU', 'BCU0500', " + L(2020, 1, 1) + ", NULL, 1, 2)",
      "INSERT INTO KX_FIN_RANGO_TASA VALUES (' ', 'BCU0700', " + L(2020, 1, 1) + ", NULL, 3, 4)",
      "INSERT INTO KX_FIN_RANGO_TASA VALUES ('BCU', NULL, " + L(2020, 1, 1) + ", NULL, 5, 6)",
  });
  // The most specific row wins. BCU0500 fits the pair row and also the row with BCU alone, and
  // takes 1 to 2. BCU0700 has a row with a blank instrument, and BCU0900 falls back to the
  // instrument's general range, 5 to 6. A blank and a NULL both leave that column open.
  struct {
    const char* nemo;
    double inicial, final_;
  } casos[] = {{"BCU0500", 1, 2}, {"BCU0700", 3, 4}, {"BCU0900", 5, 6}};
  for (const auto& c : casos) {
    double i = -1, f = -1;
    Obtener_Rango_Tasa("BCU", c.nemo, i, F(2025, 1, 1), f);
    EXPECT_DOUBLE_EQ(i, c.inicial) << c.nemo;
    EXPECT_DOUBLE_EQ(f, c.final_) << c.nemo;
  }
}

TEST_F(Precios, ImpuestoDeLaDivisionPadre) {
  Ejecuta(QStringList{
      "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, IN__COD_DESC_DIVIS) VALUES ('CL', 'TOP')",
      "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, IN__COD_DESC_DIVIS) VALUES ('STGO', 'CL')",
      "INSERT INTO KX_SYS_IMPUESTOS VALUES ('IMP', 'CL', " + L(2020, 1, 1) + ", NULL, 'PP', '1', 10, 0)",
      "INSERT INTO KX_SYS_IMPUESTOS VALUES ('FIJO', 'CL', " + L(2020, 1, 1) + ", NULL, 'MP', '1', 0, 33)",
  });
  // STGO has no tax rows of its own, so the search climbs to its parent CL. The five amounts
  // differ so that the result shows which one was used: IMP gives 20, 10 per cent of the second,
  // 200. FIJO gives its fixed 33. An unknown code leaves the -1 untouched, while an empty code
  // means a tax of 0.
  struct {
    const char* codigo;
    bool ok;
    double impuesto;
  } casos[] = {{"IMP", true, 20}, {"FIJO", true, 33}, {"OTRO", false, -1}, {"", true, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    sCod_Impuesto = c.codigo;
    double impuesto = -1;
    QString titulo, mensaje;
    bool ok = *c.codigo == 0;
    Impuestos_Por_Instrumento("", "STGO", 100, 200, 300, 400, 500, F(2025, 1, 1), impuesto, titulo, mensaje, ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_DOUBLE_EQ(impuesto, c.impuesto);
    EXPECT_EQ(titulo, "Impuestos por Instrumento");
    if (!c.ok) EXPECT_EQ(mensaje, "No se encontro definición para código de impuesto: \"OTRO\"");
  }
  // The code lives in a global that outlasts the test, so it is left empty whichever case ran
  // last.
  sCod_Impuesto.clear();
  EXPECT_TRUE(Es_Numero_Entero("7"));
  EXPECT_FALSE(Es_Numero_Entero("A"));
  EXPECT_FALSE(Es_Numero_Entero(""));
}

TEST_F(Precios, ParidadPorTramoInversaEImplicancia) {
  Ejecuta(QStringList{
      "INSERT INTO KX_SYS_PERIODO (Tipo_Unidad, Unidad, Tipo_Variacion) VALUES ('DIA', 'D', 'D')",
      "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, "
      "Unidad_Medida_Mon) VALUES ('USD', 'M', 'USD', 'US', 'DIA', 'D')",
      "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, "
      "Unidad_Medida_Mon) VALUES ('CLP', 'M', 'CLP', 'CL', 'DIA', 'D')",
      "INSERT INTO KX_SYS_VAL_TRAMO VALUES ('USD', 'BC', 'FW', 'CLP', " + L(2025, 1, 10) + ", 0, 30, 900)",
      "INSERT INTO KX_SYS_VAL_TRAMO VALUES ('USD', 'BC', 'FW', 'CLP', " + L(2025, 1, 10) + ", 31, 90, 960)",
  });
  double paridad = -1;
  bool ok = false;
  Valor_Tramo_Moneda_Mem("USD", "CLP", "BC", "FW", F(2025, 1, 10), 45, paridad, ok);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(paridad, 960);
  // The pair is stored one way, from USD to CLP. Asked in the other direction, the lookup finds
  // the same band, 31 to 90 days, and returns its inverse.
  Valor_Tramo_Moneda_Mem("CLP", "USD", "BC", "FW", F(2025, 1, 10), 45, paridad, ok);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(paridad, 1.0 / 960);
  // Between the band starts, from the database, only under the implication.
  double interpolada = -1;
  // The bands start at 0 and 31 days with 900 and 960, and 20 days lie between them: 900 + 20 * 60
  // / 31, about 938.71. Taking the band's own value would give 900.
  Valor_Tramo_Moneda_Fecha("USD", "BC", "FW", "CLP", "M", F(2025, 1, 10), 20, interpolada, ok);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(interpolada, 900 + 20 * 60.0 / 31);
  // The start of the last band: no upper row.
  Valor_Tramo_Moneda_Fecha("USD", "BC", "FW", "CLP", "M", F(2025, 1, 10), 31, interpolada, ok);
  // Interpolating needs a row that starts above the term, and 31 is the highest start stored.
  EXPECT_FALSE(ok);
}

}  // namespace

namespace {

TEST_F(Precios, TirmraSeBuscaAlCierreDelMesAnterior) {
  // For 15/03/2025 the rate comes from 28/02/2025, 4.5, even though a row with 9 exists on the day
  // itself. A date that is already a month end, 31/03/2025, uses its own row.
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('TIRMRA', " + L(2025, 2, 28) + ", 'BC', 0, 99999, 4.5, 'TIR')",
      "INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('TIRMRA', " + L(2025, 3, 15) + ", 'BC', 0, 99999, 9, 'TIR')",
      "INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('TIRMRA', " + L(2025, 3, 31) + ", 'BC', 0, 99999, 5.5, 'TIR')",
  });
  // The source is also an output: MUL-ORIGEN goes in and the source of the row found comes back,
  // so the later calls search with BC.
  QString origen = "MUL-ORIGEN", tipo;
  EXPECT_DOUBLE_EQ(Valor_Tirmra("B21A010140", origen, tipo, F(2025, 3, 15)), 4.5);
  EXPECT_EQ(origen, "BC");
  EXPECT_DOUBLE_EQ(Valor_Tirmra("B21A010140", origen, tipo, F(2025, 3, 31)), 5.5);
  EXPECT_DOUBLE_EQ(Valor_Tirmra("NO-DECODIF", origen, tipo, F(2025, 3, 31)), 0);
}

}  // namespace

// The purchase values of a valuation result: found only for its own key and date, and a row
// without a purchase present value counts as not found.
TEST_F(Precios, ValoresDeCompraDelResultadoDeMercado) {
  const TFecha cierre = F(2025, 6, 30);
  Ejecuta(QStringList{
      "INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, fecha_cierre, "
      "Valor_Nominal, Valor_Pte_UM_Cpa, Valor_Pte_MC_Cpa, Tasa_Compra) VALUES ('001', 'C1', 'COMPRA', 12345, 1, '" +
          cierre.Texto_Almacen() + "', 1000, 98.5, 3620000, 4.25)",
      "INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, fecha_cierre, "
      "Valor_Nominal) VALUES ('001', 'C1', 'COMPRA', 12345, 2, '" +
          cierre.Texto_Almacen() + "', 500)",
  });
  // The second case shares the key of the first and differs in the date alone. Item 2 exists with
  // a nominal of 500, but its purchase present values are NULL, so it counts as not found and even
  // its nominal comes back as 0.
  struct {
    int item;
    TFecha fecha;
    bool encontrado;
    double nominal, pte_um, pte_mc, tasa;
  } casos[] = {
      {1, cierre, true, 1000, 98.5, 3620000, 4.25},
      {1, cierre.Suma_Dias(-1), false, 0, 0, 0, 0},
      {2, cierre, false, 0, 0, 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.item);
    double nominal = -1, pte_um = -1, pte_mc = -1, tasa = -1;
    bool encontrado = !c.encontrado;
    Valores_Compra_Mercado("001", "C1", "COMPRA", "12345", c.item, c.fecha, nominal, pte_um, pte_mc, tasa, encontrado);
    EXPECT_EQ(encontrado, c.encontrado);
    EXPECT_DOUBLE_EQ(nominal, c.nominal);
    EXPECT_DOUBLE_EQ(pte_um, c.pte_um);
    EXPECT_DOUBLE_EQ(pte_mc, c.pte_mc);
    EXPECT_DOUBLE_EQ(tasa, c.tasa);
  }
}
