// Interest factors, rate conversions, base-rate and conversion-base definitions, the variable
// day base, the discount limit and the discount, paying-issuer and spread lookups.
#include <cmath>

#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "Memoria_Prueba.h"
#include "Tabla_Mem_Desarr.h"

namespace {

// Checks interest arithmetic and the rate definitions that feed it, from plain factors up to the
// comparison of a rate with a discount limit. SetUp stores a few good and a few incomplete rate
// definitions, and the derived fixtures add variable day bases with a coupon table, or discount
// limits with an issuer address. Several lookups have a database path and a memory path, and once
// a table is in memory the database path may answer from there too, so the order of calls inside a
// test matters. Outputs usually start with impossible values, which makes an unwritten one show
// up.
class Tasas : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB', 'T', 'Tasa', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('T360', 'T', 'Tasa 360', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('T365', 'T', 'Tasa 365', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CERO', 'T', 'Sin base', 'CLP', 'PE', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('SINCALC', 'T', 'Sin calculo', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB', 360, 'S', 30, 1, 0, '360 E')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('T360', 360, 'S', 30, 2, 3, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('T365', 365, 'C', 30, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('CERO', 0, 'S', 30, 0, 0, 'DIAS 365')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('SINCALC', 365, 'C', 30, 0, 0, NULL)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES ('TAB', "
        "'N', 12, 'A', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
        "('T360', 'E', 12, 'V', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
        "('T365', 'E', 12, 'V', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
        "('CERO', 'E', 0, 'V', 0)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
        "('SINPER', 'E', 0, 'V', 100)",
    });
  }
  // The -1 and "-" defaults match no stored definition, so a field that the reader did not write
  // can be told from one that it set.
  struct TBase {
    int dias = -1, mensual = -1, vig_valor = -1, vig_meses = -1;
    QString interes = "-", calculo = "-", pais = "-", titulo, mensaje;
    bool ok = false;
  };
  // Asks the reader that goes to the database, but only as long as the base rates are not in
  // memory. After a Base_Mem call in the same test it gives the memory answer instead.
  TBase Base_BD(const QString& codigo) {
    TBase b;
    Obtener_Tasa_Base(codigo, b.dias, b.interes, b.mensual, b.calculo, b.vig_valor, b.vig_meses, b.pais, b.titulo,
                      b.mensaje, b.ok);
    return b;
  }
  // Asks the memory reader, which loads the base rates if needed and so changes what later Base_BD
  // calls return.
  TBase Base_Mem(const QString& codigo) {
    TBase b;
    Obtener_Tasa_Base_Mem(codigo, b.dias, b.interes, b.mensual, b.calculo, b.vig_valor, b.vig_meses, b.pais, b.titulo,
                          b.mensaje, b.ok);
    return b;
  }
};

TEST(Factores, SimpleYCompuesto) {
  // The second argument is the percentage base, and 0 there counts as 100: 1 + 6/100 x 90/360 =
  // 1.015.
  EXPECT_DOUBLE_EQ(Factor_Interes_Simple(6, 0, 90, 360), 1.015);
  // A day base of 0 gives a factor of 0 instead of a division by zero. The compound factor below
  // follows the same rule.
  EXPECT_DOUBLE_EQ(Factor_Interes_Simple(6, 100, 90, 0), 0);
  EXPECT_DOUBLE_EQ(Factor_Interes_Compuesto(6, 100, 360, 360), 1.06);
  EXPECT_DOUBLE_EQ(Factor_Interes_Compuesto(6, 0, 180, 360), std::sqrt(1.06));
  EXPECT_DOUBLE_EQ(Factor_Interes_Compuesto(6, 100, 90, 0), 0);
}

TEST_F(Tasas, CompuestoImposibleMuestraElAviso) {
  // 1 - 150/100 is -0.5, and a negative number has no real power of 10/360. The function answers 0
  // and shows a dialog with the inputs, which is why this test needs the fixture.
  EXPECT_EQ(Factor_Interes_Compuesto(-150, 100, 10, 360), 0);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Calculo de Interes Compuesto");
  EXPECT_EQ(dialogos->Ultimo().texto,
            "Operacion no permitida\nTasa     : -150\nDias     : 10\nDias Base: 360\nCheque los rangos de tasa "
            "definidos");
}

TEST(Conversiones, TasaEntrePeriodosYFormas) {
  // Periods are in months, so 12 is one period a year and 6 is two. In the first case 12 nominal
  // in advance becomes 12 / (1 - 0.12) = 13.636 effective in arrears. From 10 effective, the two
  // semiannual cases give about 9.762 in arrears and 9.308 in advance. In the failing cases the
  // expected result equals the input rate.
  struct {
    const char *tipo_o, *anualidad_o, *tipo_d;
    double periodo_o, base_o, periodo_d;
    const char* anualidad_d;
    double base_d, tasa, resultado;
    bool ok;
  } casos[] = {
      {"N", "A", "E", 12, 100, 12, "V", 100, 12, 13.636363636363637, true},
      {"N", "V", "E", 12, 100, 12, "V", 100, 12, 12, true},  // in arrears: unchanged
      {"E", "A", "E", 6, 100, 6, "A", 100, 7, 7, true},      // same form: unchanged
      // Effective in advance to semiannual in arrears: ((1 + 0.1)^(1/2) - 1) x 2 x 100.
      {"E", "A", "E", 12, 100, 6, "V", 100, 10, (std::sqrt(1.1) - 1) * 200, true},
      {"E", "A", "E", 12, 100, 6, "A", 100, 10, (1 - 1 / std::sqrt(1.1)) * 200, true},
      {"E", "A", "E", 12, 100, 6, "X", 100, 10, 10, true},   // another annuity: the effective rate
      {"N", "A", "E", 0, 100, 12, "V", 100, 12, 12, false},  // zero periods and bases fail
      {"E", "A", "E", 12, 100, 0, "V", 100, 12, 12, false},
      {"N", "A", "E", 12, 0, 12, "V", 100, 12, 12, false},
  };
  for (const auto& c : casos) {
    // The rate is both input and output, so each case works on its own copy.
    double tasa = c.tasa;
    QString titulo = "-", mensaje = "-";
    // Starting from the opposite of the expected answer makes the check fail if the function never
    // sets ok.
    bool ok = !c.ok;
    Convierte_Tasa_Periodo(c.tipo_o, c.anualidad_o, c.tipo_d, c.periodo_o, c.base_o, c.periodo_d, c.anualidad_d,
                           c.base_d, tasa, titulo, mensaje, ok);
    EXPECT_EQ(ok, c.ok) << c.tipo_o << c.anualidad_o << c.periodo_o << "->" << c.anualidad_d << c.periodo_d;
    EXPECT_NEAR(tasa, c.resultado, 1e-9) << c.tipo_o << c.anualidad_o << c.periodo_o << "->" << c.anualidad_d;
    if (c.ok) {
      EXPECT_EQ(mensaje, "-");
    }
    if (!c.ok) {
      EXPECT_NE(mensaje, "-");
    }
  }
}

TEST(Conversiones, TasaEntreBasesDeDias) {
  // The conversion goes through a daily rate. Simple 3.6 on 360 days is 0.01 a day, which gives
  // 3.65 on 365 days, or 1.0001^365 - 1 when compounded. Compound 5 on 365 days becomes about 4.81
  // simple or 4.93 compound on 360.
  struct {
    int base_o;
    const char* tipo_o;
    int base_d;
    double tasa;
    const char* tipo_d;
    double resultado;
    bool ok;
  } casos[] = {
      {360, "S", 365, 3.6, "S", 3.65, true},
      {360, "C", 360, 3.6, "C", 3.6, true},
      {360, "S", 365, 3.6, "C", (std::pow(1.0001, 365) - 1) * 100, true},
      {365, "C", 360, 5, "S", (std::pow(1.05, 1 / 365.0) - 1) * 100 * 360, true},
      {365, "C", 360, 5, "C", (std::pow(1.05, 360 / 365.0) - 1) * 100, true},
      {365, "C", 360, -100, "S", -100 * 360, true},  // 1 + rate of 0: the daily rate is -100
      {0, "S", 365, 3.6, "S", 0, false},
  };
  for (const auto& c : casos) {
    double r = -1;
    QString titulo, mensaje;
    bool ok = !c.ok;
    Conversion_Base_Tasa(c.base_o, c.tipo_o, c.base_d, c.tasa, c.tipo_d, r, titulo, mensaje, ok);
    EXPECT_EQ(ok, c.ok) << c.base_o << c.tipo_o << "->" << c.base_d << c.tipo_d;
    // The failing case expects 0, not the initial -1, so the result is overwritten on failure too.
    EXPECT_NEAR(r, c.resultado, 1e-9) << c.base_o << c.tipo_o << "->" << c.base_d << c.tipo_d;
    // The title is filled in on success as well, so it cannot serve as a sign of an error.
    EXPECT_EQ(titulo, "Conversión Base Tasa");
    if (!c.ok) {
      EXPECT_EQ(mensaje, "Se detecto definición de dias Base para tasa = 0");
    }
  }
}

TEST_F(Tasas, TasaBaseDesdeLaBaseYDesdeMemoria) {
  // The trailing blank is deliberate: this reader finds T360 all the same.
  TBase b = Base_BD("T360 ");
  EXPECT_TRUE(b.ok);
  EXPECT_EQ(b.titulo, "Obtener Tasa Base");
  EXPECT_EQ(std::make_tuple(b.dias, b.mensual, b.vig_valor, b.vig_meses), std::make_tuple(360, 30, 2, 3));
  EXPECT_EQ(QStringList({b.interes, b.calculo, b.pais}), QStringList({"S", "EXACTOS", "CL"}));
  // Day base 0: the database path still gives the country and the day count.
  b = Base_BD("CERO");
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.mensaje, "Definición incorrecta para Tasa Base: CERO Dias Base");
  EXPECT_EQ(QStringList({b.pais, b.calculo}), QStringList({"PE", "DIAS 365"}));
  b = Base_BD("SINCALC");
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.mensaje, "Definición incorrecta para Tasa Base: SINCALC Tipo Calculo Dias");
  b = Base_BD("NADA");
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.mensaje, "Definición incorrecta para Tasa Base: NADA");

  // The first memory read loads the base rates. The checks of the database path have to come
  // before it, because from here on Base_BD would answer from memory and accept SINCALC.
  b = Base_Mem("CERO");
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.mensaje, " Definición incorrecta Tasa Base: CERO Dias_Base");
  EXPECT_TRUE(Base_Mem("SINCALC").ok);  // an empty day count is not refused from memory
  b = Base_Mem("NADA");
  EXPECT_EQ(b.mensaje, " Tasa Base NADA No Existe");
  // Once loaded, the database reader answers from memory.
  EXPECT_EQ(Sentencias([&] { b = Base_BD("SINCALC"); }), 0);
  EXPECT_TRUE(b.ok);
  // The memory reader of the compounded-index rate compares the code exactly.
  int dias = -1, mensual = -1, vv = -1, vm = -1;
  QString interes = "-", calculo = "-", titulo = "-", mensaje = "-";
  bool ok = false;
  // The trailing blank makes this call miss, and the outputs keep their initial values.
  Tasa_Base_Memoria("T360 ", dias, interes, mensual, calculo, vv, vm, titulo, mensaje, ok);
  EXPECT_EQ(dias, -1);
  Tasa_Base_Memoria("T360", dias, interes, mensual, calculo, vv, vm, titulo, mensaje, ok);
  EXPECT_EQ(dias, 360);
  EXPECT_EQ(QStringList({titulo, mensaje}), QStringList({"-", "-"}));
  // On a hit this reader fills in the definition but leaves ok, title and message as they were at
  // the start, so a caller has to look at the values themselves.
  EXPECT_FALSE(ok);
  // Blanks in front of the code are ignored, and an unknown code gives 0 without an error.
  EXPECT_DOUBLE_EQ(Lee_Base_Mensual_Tasa(" TAB"), 30);
  EXPECT_DOUBLE_EQ(Lee_Base_Mensual_Tasa("NADA"), 0);
}

TEST_F(Tasas, BaseDeConversion) {
  // CERO has neither a period nor a percentage base, and the message names the base, so that check
  // comes first. SINPER has a valid base and reaches the period check. For NADA the message
  // repeats the code with its trailing blank.
  struct {
    const char* codigo;
    bool ok;
    const char *titulo, *mensaje;
  } casos[] = {
      {"TAB  ", true, "-", "-"},
      {"CERO", false, " Base Conversion Tasa",
       " Error en definición de base porcentual para tasa : CERO\nBase no puede ser igual a 0"},
      {"SINPER", false, "Base Conversion Tasa",
       "Error en definición de periodo para tasa : SINPER\nPeriodo no puede ser igual a 0"},
      {"NADA ", false, " Base Conversion Tasa", " No se encontro Base de Conversión para : NADA "},
  };
  for (const auto& c : casos) {
    QString tipo, anualidad, titulo = "-", mensaje = "-";
    double periodo = -1, base = -1;
    bool ok = !c.ok;
    Lee_Base_Conversion_Tasa(c.codigo, tipo, periodo, anualidad, base, titulo, mensaje, ok);
    EXPECT_EQ(ok, c.ok) << c.codigo;
    EXPECT_EQ(titulo, c.titulo) << c.codigo;
    EXPECT_EQ(mensaje, c.mensaje) << c.codigo;
  }
}

TEST_F(Tasas, BaseVariableVacia) {
  bool existe = true;
  Existe_Tasa_Base_Variable_Mem("TAB", existe);
  EXPECT_FALSE(existe);
  // The first call found the table empty, and that is remembered. Neither another code nor
  // Libera_Memoria makes the lookup query again.
  EXPECT_EQ(Sentencias([&] { Existe_Tasa_Base_Variable_Mem("T360", existe); }), 0);
  Libera_Memoria();
  EXPECT_EQ(Sentencias([&] { Existe_Tasa_Base_Variable_Mem("T360", existe); }), 0);
  EXPECT_FALSE(existe);
}

// Adds three variable day bases and a coupon table to run them on. ANUAL counts the days of the
// coupon year, PERIODO counts between the dates given by the treatments INI and FIN, and SININI
// lacks the starting treatment. The rows are stored before the first lookup, because an empty
// table would be remembered as loaded.
class Base_Variable : public Tasas {
 protected:
  void SetUp() override {
    Tasas::SetUp();
    Ejecuta(QStringList{
        "INSERT INTO KX_FIN_TASA_BASE_VARIABLE VALUES ('ANUAL', " + L(2000, 1, 1) +
            ", NULL, 'EXACTOS', '', '', '', 'S')",
        "INSERT INTO KX_FIN_TASA_BASE_VARIABLE VALUES ('PERIODO', " + L(2000, 1, 1) +
            ", NULL, 'EXACTOS', 'INI', 'FIN', 'S', 'N')",
        "INSERT INTO KX_FIN_TASA_BASE_VARIABLE VALUES ('SININI', " + L(2000, 1, 1) +
            ", NULL, 'EXACTOS', '', 'FIN', 'S', 'N')",
        "INSERT INTO KX_SYS_TRATAM VALUES ('INI', 0, 'DIA', 'N', 'D', 'FECINIPER', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('FIN', 0, 'DIA', 'N', 'D', 'FECVCTPER', 'CL', 0, 'N', NULL)",
    });
    // Six semiannual coupons from 15 January 2024.
    tabla.resize(7);
    TFecha anterior = F(2024, 1, 15);
    // Coupons are numbered from 1 and element 0 of the table stays unused, hence seven elements
    // for six coupons.
    for (int k = 1; k <= 6; ++k) {
      tabla[k].Nro_Cupon = k;
      tabla[k].Fecha_Vcto_Anterior = anterior;
      // Advances anterior as well, so the next coupon starts where this one ends. Coupon 1 runs
      // from 15/01/2024 to 15/07/2024 and coupon 6 ends on 15/01/2027.
      tabla[k].Fecha_Vcto = anterior = Suma_Meses(6, 15, anterior);
    }
    // The last coupon and the descriptor's count must agree with each other, so a test that
    // shortens the schedule changes both.
    iUltimo_Cupon = 6;
    des.NRO_CUPONES = 6;
    des.PERIODO_PAGO = 6;
  }
  struct TResultado {
    int dias = -1;
    double periodos = -1;
    QString titulo, mensaje;
    bool ok = false;
  };
  // The calculation date selects the coupon in force, and the base is worked out around that
  // coupon. The descriptor and the table come from the fixture, so a test can alter them between
  // calls.
  TResultado Calcula(const QString& codigo, TFecha fecha_calculo) {
    TResultado r;
    TReg_Fechas fechas;
    fechas.Fecha_Calculo = fecha_calculo;
    Obtener_Tasa_Base_Variable(codigo, fechas, des, tabla, "CL", r.dias, r.periodos, r.titulo, r.mensaje, r.ok);
    return r;
  }
  TArray_Mem_Desarr tabla;
  TReg_descriptor des;
};

TEST_F(Base_Variable, DiasBaseDelAnoDelCuponYDelPeriodo) {
  // Coupon 3 (15/01/2025 to 15/07/2025): its coupon year is coupons 3 and 4.
  TResultado r = Calcula("ANUAL", F(2025, 3, 1));
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  // From 15/01/2025 to 15/01/2026, which is 365 days and makes one period.
  EXPECT_EQ(r.dias, F(2026, 1, 15).Dias() - F(2025, 1, 15).Dias());
  EXPECT_EQ(r.periodos, 1);
  r = Calcula("PERIODO", F(2025, 3, 1));
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  // Only the coupon's own period, 181 days. With a payment every 6 months the year holds two of
  // them.
  EXPECT_EQ(r.dias, F(2025, 7, 15).Dias() - F(2025, 1, 15).Dias());
  EXPECT_EQ(r.periodos, 2);
  // 12 months cannot be divided into whole periods of 5, so no coupon year can be built. A period
  // of 0 is refused with a message of its own.
  des.PERIODO_PAGO = 5;
  r = Calcula("ANUAL", F(2025, 3, 1));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.titulo, "Obtener Tasa Base Variable. Base segun Año");
  EXPECT_EQ(r.mensaje, "Periodo de pago en descriptor no es valido. Debe dar cupoones exactos en el año");
  des.PERIODO_PAGO = 0;
  EXPECT_EQ(Calcula("ANUAL", F(2025, 3, 1)).mensaje, "Error en definición de periodo de pago en descriptor (<=0)");
}

TEST_F(Base_Variable, UltimoAnoIncompletoYDefinicionesQueFaltan) {
  // Five coupons: the coupon year of coupon 5 ends where a sixth would mature.
  iUltimo_Cupon = 5;
  // The fixture's sixth row is still in the table, but both limits now say that coupon 5 is the
  // last.
  des.NRO_CUPONES = 5;
  TResultado r = Calcula("ANUAL", F(2026, 3, 1));
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_EQ(r.dias, F(2027, 1, 15).Dias() - F(2026, 1, 15).Dias());
  EXPECT_EQ(Calcula("SININI", F(2025, 3, 1)).mensaje, "No Existe Definición de Tratamiento Inicial, Para : SININI");
  // The message shows the code without the leading blank that was passed in.
  EXPECT_EQ(Calcula(" NADA", F(2025, 3, 1)).mensaje, "No Existe Definición de Tasa Base Variable, Para : NADA");
  // The last coupon matures in 2026, so no coupon is in force in 2030. The title is that of the
  // coupon search, whose error is passed on.
  r = Calcula("ANUAL", F(2030, 1, 1));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.titulo, "Cupon vigente en Tabla de Desarrollo");
}

// Stores limits at three levels: one for a series, one for issuer and instrument, and one for the
// whole country. BANCO's address is in CL13, which lies in CL, and that chain links the issuer to
// the country rows.
class Limites : public Tasas {
 protected:
  void SetUp() override {
    Tasas::SetUp();
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, IN__COD_DESC_DIVIS) VALUES ('CL', 'TOP')",
        "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, IN__COD_DESC_DIVIS) VALUES ('CL13', 'CL')",
        "INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Fecha_Desde, Codigo_Geo) VALUES ('BANCO', 1, " +
            L(2000, 1, 1) + ", 'CL13')",
        // Both meet the period: the series row wins.
        "INSERT INTO KX_FIN_DESAGIO VALUES ('CL', 'DPF', 'BANCO', '', " + L(2024, 1, 1) + ", " + L(2024, 12, 31) +
            ", 'TAB', 5, '<')",
        "INSERT INTO KX_FIN_DESAGIO VALUES ('CL', 'DPF', 'BANCO', 'A1', " + L(2024, 1, 1) + ", " + L(2024, 12, 31) +
            ", 'TAB', 6, '>')",
        "INSERT INTO KX_FIN_DESAGIO VALUES ('CL', '', '', '', " + L(2024, 1, 1) + ", " + L(2024, 12, 31) +
            ", 'T360', 4, '>')",
    });
  }
  struct TDesagio {
    QString codigo, operador;
    double valor = -1;
    TFecha desde, hasta;
    bool hallado = false;
  };
  // The period runs from inicio to fin. When nothing is found, valor may still be the initial -1,
  // so check hallado first.
  TDesagio Busca(const QString& emisor, const QString& instrumento, const QString& serie, TFecha inicio, TFecha fin) {
    TDesagio d;
    Desagio_Mem(emisor, instrumento, serie, inicio, fin, d.codigo, d.valor, d.operador, d.desde, d.hasta, d.hallado);
    return d;
  }
};

TEST_F(Limites, DesagioPorNivelYPeriodo) {
  EXPECT_EQ(Busca("BANCO", "DPF", "A1", F(2024, 6, 1), F(2024, 7, 1)).valor, 6);
  // Series B2 has no row of its own and falls back to the row with no series, 5 instead of 6.
  EXPECT_EQ(Busca("BANCO", "DPF", "B2", F(2024, 6, 1), F(2024, 7, 1)).valor, 5);
  // The country-wide row: only for an issuer whose address gives the country.
  EXPECT_EQ(Busca("BANCO", "BONO", "", F(2024, 6, 1), F(2024, 7, 1)).valor, 4);
  // OTRO has no address and therefore no country, so even the country-wide row does not apply.
  EXPECT_FALSE(Busca("OTRO", "BONO", "", F(2024, 6, 1), F(2024, 7, 1)).hallado);
  // A row applies when it begins before the period ends and ends after the period starts. Both
  // comparisons are strict, so sharing a single day at the edge is not enough.
  struct {
    TFecha inicio, fin;
    bool hallado;
  } periodos[] = {
      {F(2024, 6, 1), F(2024, 7, 1), true},     // the row covers the start
      {F(2023, 12, 1), F(2024, 1, 15), true},   // the row begins within the period
      {F(2023, 1, 1), F(2024, 1, 1), false},    // the row begins on the period end
      {F(2024, 12, 31), F(2025, 2, 1), false},  // the row ends on the period start
  };
  for (const auto& p : periodos)
    EXPECT_EQ(Busca("BANCO", "DPF", "A1", p.inicio, p.fin).hallado, p.hallado) << p.inicio.Texto().toStdString();
}

TEST_F(Limites, PrimeraFilaSinPaisDejaLaTablaVacia) {
  Ejecuta("DELETE FROM KX_FIN_DESAGIO");
  Ejecuta("INSERT INTO KX_FIN_DESAGIO VALUES (NULL, 'DPF', 'BANCO', '', " + L(2024, 1, 1) + ", NULL, 'TAB', 5, '<')");
  Ejecuta("INSERT INTO KX_FIN_DESAGIO VALUES ('CL', 'DPF', 'BANCO', '', " + L(2024, 1, 1) + ", " + L(2025, 1, 1) +
          ", 'TAB', 5, '<')");
  // The second row covers the whole period and would match by itself. It is not found because the
  // row without a country leaves the table empty.
  EXPECT_FALSE(Busca("BANCO", "DPF", "", F(2024, 6, 1), F(2024, 7, 1)).hallado);
}

TEST_F(Limites, TasaEquivalenteYCruce) {
  // The operator stored with the limit says which side crosses. The rate 6.3 is above the stored 6
  // but below the converted 6.383, so that case proves that the comparison uses the converted
  // limit.
  struct {
    const char* serie;
    double tasa;
    bool cruza;
  } casos[] = {
      // Limit 6 nominal in advance (TAB) to effective in arrears: 6 / 0.94 = 6.3830; then simple 360 to
      // simple 360: unchanged.
      {"A1", 7, true},
      {"A1", 6.3, false},
      {"B2", 4, true},  // "<" against 5 in the instrument's form
  };
  for (const auto& c : casos) {
    TFecha desde, hasta;
    int vigencia = -1;
    double limite = 0;
    QString titulo, mensaje;
    bool cruza = !c.cruza, ok = false;
    Tasa_Equivalente_Limite("BANCO", "DPF", c.serie, "T360", 360, "S", F(2024, 11, 1), F(2025, 2, 1), c.tasa, desde,
                            hasta, vigencia, limite, titulo, mensaje, cruza, ok);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_EQ(cruza, c.cruza) << c.serie << " " << c.tasa;
    EXPECT_EQ(desde, F(2024, 11, 1));  // the window clamped to the period
    EXPECT_EQ(hasta, F(2024, 12, 31));
    // SetUp stores 1 for TAB and 2 for T360, so this value agrees with the limit's rate and not
    // with the instrument's.
    EXPECT_EQ(vigencia, 1);
    if (QString(c.serie) == "A1") {
      EXPECT_NEAR(limite, 6 / 0.94, 1e-9);
    }
  }
  // A rate equal to the converted limit does not cross.
  TFecha desde, hasta;
  int vigencia = 0;
  double limite = 0;
  QString titulo, mensaje;
  bool cruza = true, ok = false;
  Tasa_Equivalente_Limite("BANCO", "BONO", "", "T360", 360, "S", F(2024, 6, 1), F(2024, 7, 1), 4, desde, hasta,
                          vigencia, limite, titulo, mensaje, cruza, ok);
  EXPECT_TRUE(ok);
  // The country-wide limit is already in T360, the instrument's own rate, so it stays at 4 through
  // the conversion.
  EXPECT_DOUBLE_EQ(limite, 4);
  EXPECT_FALSE(cruza);
  // No limit: ok and no cross.
  Tasa_Equivalente_Limite("OTRO", "BONO", "", "T360", 360, "S", F(2024, 6, 1), F(2024, 7, 1), 99, desde, hasta,
                          vigencia, limite, titulo, mensaje, cruza, ok);
  // A rate of 99 would cross the country-wide limit of 4, so this also shows that the limit is not
  // applied to an issuer without a country.
  EXPECT_TRUE(ok);
  EXPECT_FALSE(cruza);
}

TEST_F(Tasas, EmisorPagadorYSpread) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_EMISOR_PAGO VALUES ('', 'FILIAL  ', 'MATRIZ', " + L(2020, 1, 1) + ", NULL)",
      "INSERT INTO KX_FIN_EMISOR_PAGO VALUES ('BONO', 'FILIAL', 'VIEJO', " + L(2018, 1, 1) + ", " + L(2019, 1, 1) + ")",
      "INSERT INTO KX_FIN_EMISOR_PAGO VALUES ('BONO', 'FILIAL', 'OTRO', " + L(2021, 1, 1) + ", NULL)",
  });
  // The load date decides which rows count: in 2025 the VIEJO row has long ended, so BONO leads to
  // OTRO alone.
  Carga_Emisor_Pagador_Mem(F(2025, 1, 1));
  QString pagador = "-";
  bool f = false;
  Emisor_Pagador_Mem("DPF", "FILIAL", pagador, f);
  // The row with no instrument is not used as a fallback for DPF, and the output keeps its old
  // value. A caller that wants the general payer must ask again with an empty instrument.
  EXPECT_FALSE(f);
  EXPECT_EQ(pagador, "-");
  Emisor_Pagador_Mem("", " FILIAL", pagador, f);  // the screens' second call
  EXPECT_TRUE(f);
  EXPECT_EQ(pagador, "MATRIZ");
  Emisor_Pagador_Mem("BONO ", "FILIAL", pagador, f);
  EXPECT_EQ(pagador, "OTRO");
  double spread = -1;
  Spread_Emisor_Instrumento_Mem("BANCO", "DPF", spread);
  // With no spread stored the answer is 0 and the initial -1 is overwritten.
  EXPECT_EQ(spread, 0);
}

TEST_F(Tasas, FechaDeProyeccionDePrecios) {
  Ejecuta(QStringList{"INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('MESES', 2, 'MES', 'A')",
                      "INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('ANOS', 1, 'ANO', 'D')",
                      "INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('CERO', 0, 'DIA', 'D')",
                      "INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('SINUNI', 3, '', 'D')"});
  // The quantity becomes days at 30 per month and 365 per year, counted back for A and forward for
  // D: 2 months back from 01/03/2025 is 60 days earlier. A quantity of 0 or a missing unit is
  // refused like an unknown process.
  struct {
    const char* proceso;
    bool ok;
    TFecha resultado;
  } casos[] = {
      {"MESES", true, F(2025, 3, 1).Suma_Dias(-60)},  // 30 days per month
      {"ANOS", true, F(2025, 3, 1).Suma_Dias(365)},
      {"CERO", false, Fecha_Nula},
      {"SINUNI", false, Fecha_Nula},
      {"NADA", false, Fecha_Nula},
  };
  // The memory flag is tried in both positions, and the answers must be the same.
  for (const char* modo : {"NO", "SI"}) {
    sValoriza_Memoria = modo;
    for (const auto& c : casos) {
      TFecha r;
      QString ad;
      bool ok = !c.ok;
      Fecha_Proyeccion_Precios(c.proceso, r, ad, F(2025, 3, 1), ok);
      EXPECT_EQ(ok, c.ok) << c.proceso << " " << modo;
      // On failure only ok is checked, so the null dates in the table are fillers and promise
      // nothing about r.
      if (c.ok) {
        EXPECT_EQ(r, c.resultado) << c.proceso << " " << modo;
      }
    }
  }
}

TEST_F(Tasas, ProyeccionConErrorDeBaseQuedaCargadaYVacia) {
  Ejecuta("DROP TABLE KX_FIN_PROY_PRECIOS");
  double cantidad = 0;
  QString unidad, ad;
  bool f = true;
  Proyeccion_Precios_Mem("GESTION", cantidad, unidad, ad, f);
  EXPECT_FALSE(f);
  // The error is shown once and does not reach the caller as an exception, unlike a failed load of
  // the holiday table.
  EXPECT_EQ(dialogos->mensajes.size(), 1);
  Ejecuta(
      "CREATE TABLE KX_FIN_PROY_PRECIOS (Tipo_Proceso VARCHAR(15), Cantidad FLOAT, Unidad VARCHAR(5), "
      "Antes_Despues VARCHAR(1))");
  Ejecuta("INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('GESTION', 1, 'DIA', 'A')");
  // The table exists again and holds the row, yet the lookup still fails, because the failed load
  // counts as a finished one with no rows. Only Libera_Memoria below makes the next lookup read
  // the database.
  Proyeccion_Precios_Mem("GESTION", cantidad, unidad, ad, f);
  EXPECT_FALSE(f);
  Libera_Memoria();
  Proyeccion_Precios_Mem("GESTION", cantidad, unidad, ad, f);
  EXPECT_TRUE(f);
}

}  // namespace
