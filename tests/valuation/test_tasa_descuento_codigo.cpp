// Margin-method discount rates: the rows before the reference date, the unchanged case, the
// value codes, the adjustments and combination, the floating rows and the messages.
#include <QDir>
#include <QFile>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Variables_Valorizacion.h"
#include "Esquema.h"
#include "Fechas_Prueba.h"
#include "Maneja_Excepcion.h"
#include "Tabla_Mem_Desarr_TFija.h"
#include "Tasa_Descuento_Codigo.h"

namespace tasa_descuento_codigo {

// Four semiannual coupons 15/07/2024 .. 15/01/2026; "TAB" published on each maturity and on
// the calculation date 01/08/2024.
class Tasa_Descuento : public TPruebaBaseDatos {
 protected:
  // The base fixture goes first because the inserts need its database. The global module pointers
  // only borrow objects owned by the unique_ptr members, so they are valid just until TearDown.
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    direcciones = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones.get();
    // The treatment codes select the row's maturity, the row's start, the calculation date and the
    // value date, with no shift in days. TAB has a different value on each quoted date (1, 1.5, 2,
    // 3, 4), so a resulting rate tells which date was looked up. TAX is defined as a rate but gets
    // no quotes, which the message test relies on.
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_TRATAM VALUES ('VCTOPER', 0, 'DIA', 'N', 'D', 'FECVCTPER', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('INIPER', 0, 'DIA', 'N', 'D', 'FECINIPER', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('CALC', 0, 'DIA', 'N', 'D', 'FECCALC', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('VALORFECHA', 0, 'DIA', 'N', 'D', 'FECHA', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 7, 15) + ", 'TAB', 'BC', 'TAB', 1, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 8, 1) + ", 'TAB', 'BC', 'TAB', 1.5, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 1, 15) + ", 'TAB', 'BC', 'TAB', 2, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 7, 15) + ", 'TAB', 'BC', 'TAB', 3, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2026, 1, 15) + ", 'TAB', 'BC', 'TAB', 4, NULL)",
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIARIO', 'DIA', 'D', NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB', 'T', 'Tasa', NULL, 'CL', 'DIARIO', 'DIA')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAX', 'T', 'Tasa', NULL, 'CL', 'DIARIO', 'DIA')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB', 360, 'S', 0, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES ('TAB', "
        "'N', 12, 'V', 100)",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('TAB', " + L(2000, 1, 1) + ", 2, 'R')",
    });
    // Coupons are numbered from 1 and row 0 stays unused, so four coupons need five rows.
    tabla.resize(5);
    // Five dates bound four periods: each row starts on the maturity of the one before it. Coupon
    // 2, for example, runs from 15/07/2024 to 15/01/2025.
    const TFecha vctos[] = {F(2024, 1, 15), F(2024, 7, 15), F(2025, 1, 15), F(2025, 7, 15), F(2026, 1, 15)};
    for (int i = 1; i <= 4; ++i) {
      tabla[i].Nro_Cupon = i;
      tabla[i].Fecha_Vcto_Anterior = vctos[i - 1];
      tabla[i].Fecha_Vcto = vctos[i];
      // 99 is a marker that no case expects as a computed rate, so a row the calculation did not
      // write remains visible.
      tabla[i].Tasa_de_Descuento = 99;
      tabla[i].Valor_Tasa_Descuento = 99;
    }
    // The row loop takes its end from this global and not from the table's size, so it must match
    // the rows filled above.
    iUltimo_Cupon = 4;
    // The two calculation dates lie on either side of coupon 1's maturity, 15/07/2024. That row is
    // past for 01/08/2024 but still to come for 01/07/2024.
    fechas.Fecha_Calculo = F(2024, 8, 1);
    fechas.Fecha_Calculo_Original = F(2024, 7, 1);
    fechas.Fecha_Emision = F(2024, 1, 15);
    fechas.Fecha_Vencimiento = F(2026, 1, 15);
    fechas.Fecha_General = F(2024, 8, 1);
    des.CODIGO_EMISOR = "EMI";
    des.CODIGO_INSTRUMENTO = "BONO";
    // This differs from the 0.75 and 6.5 passed in Calcula, so an expected rate identifies its
    // source.
    des.TASA_EFECTIVA = 4.25;
  }
  // Each global pointer is cleared before its object is destroyed, so none is left dangling, and
  // the database goes last. iUltimo_Cupon outlives the fixture and must be zeroed by hand.
  void TearDown() override {
    dmIdentidad_Direccion = nullptr;
    direcciones.reset();
    dmComunInversiones = nullptr;
    inversiones.reset();
    iUltimo_Cupon = 0;
    TPruebaBaseDatos::TearDown();
  }
  // Clears the outcome so that a result from an earlier call cannot satisfy a check. The table is
  // not cleared: in tests that loop over cases, rows keep the previous rates until they are
  // overwritten.
  void Calcula() {
    ok = false;
    mensaje.clear();
    titulo.clear();
    // 0.75 is the operation's spread, returned by "SPREAD_OPE", and 6.5 is the rate argument,
    // returned by "TIRCOMP" and used when a market rate is missing by value date.
    Tasa_Descuento_Por_Codigo(p, "T", tabla, "", origen, 0.75, 6.5, 1000, fechas, des, "BONO-A", ok, mensaje, titulo);
  }
  // Collects the rates of coupons 1 to 4 from index 0, so Tasas()[1] is coupon 2, the first row
  // after 01/08/2024. On the way it checks that both rate fields of a row agree; a mismatch fails
  // the test but does not stop it.
  std::vector<double> Tasas() const {
    std::vector<double> r;
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(tabla[i].Tasa_de_Descuento, tabla[i].Valor_Tasa_Descuento) << i;
      r.push_back(tabla[i].Tasa_de_Descuento);
    }
    return r;
  }

  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TdmIdentidad_Direccion> direcciones;
  TRegParamMargen p;
  TArray_Mem_Desarr tabla;
  TRegistro_Fechas fechas;
  TReg_descriptor des;
  QString origen = "ORI", mensaje, titulo;
  bool ok = false;
};

TEST_F(Tasa_Descuento, CadaFilaASuFechaYLasPasadasEnCero) {
  // The lookup date moves with the row, so each later coupon finds the TAB value of its own
  // maturity: 2, 3 and 4.
  p.Fecha_Aplica_1 = "VCTOPER";
  p.Cod_Valor1 = "TASA";
  p.Tasa_Base_1 = "TAB";
  Calcula();
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_EQ(Tasas(), (std::vector<double>{0, 2, 3, 4}));  // 15/07/2024 is before 01/08/2024
}

// The first future row is computed; the later rows (only they) take its rate.
TEST_F(Tasa_Descuento, FechasSinCambioRepitenLaTasa) {
  struct {
    const char *fecha_aplica, *codigo;
    std::vector<double> esperado;
  } casos[] = {
      {"CALC", "TASA", {0, 1.5, 1.5, 1.5}},
      {"", "TIRCOMP", {0, 6.5, 6.5, 6.5}},  // no date and no "TIRREFER": the rate argument, not 0
      {"", "TIREMI", {0, 4.25, 4.25, 4.25}},
      {"", "SPREAD_OPE", {0, 0.75, 0.75, 0.75}},
      {"", "SPREAD", {0, 0, 0, 0}},  // no issuer-instrument spread: the value stays 0
      {"", "OTRO", {0, 0, 0, 0}},
  };
  // The parameters are shared by all cases and only these three fields change. With "CALC" the
  // lookup falls on 01/08/2024, where TAB is 1.5. An unknown code such as "OTRO" is not an error:
  // ok stays true and the rate is 0.
  for (const auto& c : casos) {
    p.Fecha_Aplica_1 = c.fecha_aplica;
    p.Cod_Valor1 = c.codigo;
    p.Tasa_Base_1 = "TAB";
    Calcula();
    ASSERT_TRUE(ok) << c.codigo << " " << mensaje.toStdString();
    EXPECT_EQ(Tasas(), c.esperado) << c.codigo;
  }
}

// "CONSTANTE" takes the value's constant; an operation of its own applies the constant once more.
TEST_F(Tasa_Descuento, ConstantesYCombinacion) {
  // Each value is adjusted first and the two are combined afterwards. For "-" the first becomes 3
  // x 3 = 9 and then 9 - 1 = 8. For ">" the second becomes 2 x 2 = 4, and the larger of 3 and 4 is
  // kept. With no combination the adjustments give 5 + 5 = 10 and 1 + 1 = 2, and 2 is the result.
  struct {
    const char* operacion;
    double c1;
    const char* op1;
    double c2;
    const char* op2;
    double esperado;
  } casos[] = {
      {"F*F", 5, "", 1, "", 6.05},                           // ((1.05 x 1.01) - 1) x 100, four decimals
      {"+", 5, "", 1, "", 6},      {"-", 3, "*", 1, "", 8},  // 3 x 3 - 1
      {">", 3, "", 2, "*", 4},                               // 3 against 2 x 2
      {"", 5, "+", 1, "+", 2},                               // no combination: the last adjustment stands
      {"", 5, " ", 1, "", 5},                                // a blank operation adjusts nothing: value 1 is the result
  };
  for (const auto& c : casos) {
    // Starts from empty parameters so that an operation or constant from the previous case cannot
    // leak into this one.
    p = TRegParamMargen{};
    p.Cod_Valor1 = "CONSTANTE";
    p.Cod_Valor2 = "CONSTANTE";
    p.Operacion = c.operacion;
    p.Redondeo_Truncado = "R";
    p.Numero_Decimales = 4;
    p.Constante_1 = c.c1;
    p.Constante_2 = c.c2;
    p.Operacion_1 = c.op1;
    p.Operacion_2 = c.op2;
    Calcula();
    ASSERT_TRUE(ok) << c.operacion << " " << mensaje.toStdString();
    // Index 1 is coupon 2. Coupon 1 is past and holds 0 whatever the operation, so it would prove
    // nothing here.
    EXPECT_NEAR(Tasas()[1], c.esperado, 1e-12) << c.operacion << " " << c.op1 << " " << c.op2;
  }
}

TEST_F(Tasa_Descuento, ConversionDeForma) {
  Ejecuta(QStringList{"INSERT INTO KX_FIN_TASA_BASE VALUES ('TABE', 360, 'C', 0, 0, 0, 'EXACTOS')",
                      "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
                      "VALUES ('TABE', 'E', 12, 'A', 100)",
                      "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
                      "VALUES ('TABM', 'N', 1, 'V', 100)"});
  p.Cod_Valor1 = "CONSTANTE";
  p.Constante_1 = 12;
  p.Tasa_Base_1 = "TABE";
  // Naming a conversion rate makes the value change form, from that of Tasa_Base_1 to that of this
  // code. Without it the constant 12 would come out as it is.
  p.Tasa_Conversion_1 = "TABM";
  Calcula();
  ASSERT_TRUE(ok) << mensaje.toStdString();
  // 12 % effective a year as a nominal rate paid monthly: 12 x ((1.12)^(1/12) - 1) x 100.
  EXPECT_NEAR(Tasas()[1], 12 * (std::pow(1.12, 1.0 / 12) - 1) * 100, 1e-9);
}

TEST_F(Tasa_Descuento, ReferenciaDeCeroDiasValeCero) {
  p.Cod_Valor1 = "TIRREFER";
  p.Tasa_Base_1 = "TAB";
  // Both ends of the term are the calculation date, so it has zero days. SetUp stores no term
  // structure for TAB, yet the calculation succeeds with a value of 0.
  p.Periodo_Aplica_D_1 = "CALC";
  p.Periodo_Aplica_H_1 = "CALC";
  p.Cod_Valor2 = "CONSTANTE";
  // Adding 1 separates a future row whose reference is 0, which ends at 0 + 1 = 1, from a past
  // row, which is set to 0 without any combination.
  p.Constante_2 = 1;
  p.Operacion = "+";
  Calcula();
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_EQ(Tasas(), (std::vector<double>{0, 1, 1, 1}));
}

TEST_F(Tasa_Descuento, ReferenciaPorElPlazoDeCadaFila) {
  // TAB's structure on 01/08/2024: up to 183 days 2 %, beyond 3 %.
  Ejecuta(
      QStringList{"INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('TAB', " + L(2024, 8, 1) + ", 'ORI', 0, 183, 2, NULL)",
                  "INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('TAB', " + L(2024, 8, 1) + ", 'ORI', 183.5, 400, 3, NULL)"});
  // The structure is read as of 01/08/2024 on every future row, while the two period codes below
  // take the term from the row's own start and maturity.
  p.Fecha_Aplica_1 = "CALC";
  p.Cod_Valor1 = "TIRREFER";
  p.Tasa_Base_1 = "TAB";
  p.Periodo_Aplica_D_1 = "INIPER";
  p.Periodo_Aplica_H_1 = "VCTOPER";
  Calcula();
  ASSERT_TRUE(ok) << titulo.toStdString() << ": " << mensaje.toStdString();
  // Same lookup date on every row, but each new term asks again: 184, 181 and 184 days.
  EXPECT_EQ(Tasas(), (std::vector<double>{0, 3, 2, 3}));
}

TEST_F(Tasa_Descuento, MercadoPorValorFechaSinTasaTomaLaDelArgumento) {
  // No market rate is stored for BONO-A. By value date the three market codes then fall back to
  // the 6.5 argument, whereas "TIRMERC" with "CALC" fails, as the Mensajes test shows.
  p.Fecha_Aplica_1 = "VALORFECHA";
  for (const char* codigo : {"TIRMERC", "TASAMERC", "BRTASAMERC"}) {
    p.Cod_Valor1 = codigo;
    Calcula();
    ASSERT_TRUE(ok) << codigo << " " << mensaje.toStdString();
    EXPECT_EQ(Tasas(), (std::vector<double>{0, 6.5, 6.5, 6.5})) << codigo;
  }
}

TEST_F(Tasa_Descuento, CompaniaConFechaDeProcesoUsaLaOriginal) {
  // This entry for the user's company makes the calculation use Fecha_Calculo_Original,
  // 01/07/2024, in place of Fecha_Calculo. It takes effect through sempresa_usuario, so both must
  // name the same company.
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('EMP1', 'TASA_FPROC')");
  sempresa_usuario = "EMP1";
  p.Fecha_Aplica_1 = "CALC";
  p.Cod_Valor1 = "TASA";
  p.Tasa_Base_1 = "TAB";
  // With 0.5 on the original date and 1.5 on 01/08/2024, the result shows which of the two dates
  // was used.
  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 7, 1) + ", 'TAB', 'BC', 'TAB', 0.5, NULL)");
  Calcula();
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_EQ(Tasas(), (std::vector<double>{0.5, 0.5, 0.5, 0.5}));  // 15/07/2024 is after 01/07/2024
}

TEST_F(Tasa_Descuento, FilasFlotantesTomanLaTasaConElSpreadDeLaFila) {
  // The floating case is set up in two places: the descriptor's TASA_FLOTANTE and the parameter
  // Aplica_Flujo_1 are both "S". Each row then brings its own operation and spread.
  des.TASA_FLOTANTE = "S";
  p.Fecha_Aplica_1 = "VCTOPER";
  p.Cod_Valor1 = "TASA";
  p.Tasa_Base_1 = "TAB";
  p.Aplica_Flujo_1 = "S";
  p.Operacion_1 = "+";
  p.Constante_1 = 10;  // not seen by the floating rows: they take the value as looked up
  for (int i = 1; i <= 4; ++i) {
    tabla[i].Operacion = "+";
    tabla[i].Tasa_Flujo = 0.125;
  }
  tabla[4].Operacion = "F*F";
  Calcula();
  ASSERT_TRUE(ok) << mensaje.toStdString();
  const std::vector<double> t = Tasas();
  // 2 + 0.125 keeps its three decimals: the sum is not rounded to TAB's two, unlike the "F*F"
  // result below. Had the constant been applied, the rate would be 12.125.
  EXPECT_NEAR(t[1], 2.125, 1e-12);
  EXPECT_NEAR(t[2], 3.125, 1e-12);
  EXPECT_NEAR(t[3], 4.13, 1e-12);  // (1.04 x 1.00125 - 1) x 100 = 4.13 on TAB's two decimals
}

TEST_F(Tasa_Descuento, Mensajes) {
  struct {
    const char *fecha_aplica, *codigo;
    const char* mensaje;
  } casos[] = {
      {"VCTOPER", "TASA", "TASA: No se encontró Tasa :'TAX' Con Fecha   : 15/01/2025"},
      {"CALC", "TIRMERC",
       "TIRMERC: No se encontró Tasa de Mercado para : Nemotecnico : BONO-A Con Fecha   : 01/08/2024"},
      {"CALC", "TIRINSTRUM",
       "TIRINSTRUM: No se encontró Tasa por Instrumento para : Instrumento : BONO Nemotecnico : BONO-A Con Fecha   : "
       "01/08/2024"},
  };
  for (const auto& c : casos) {
    // Restores the marker, because the previous case left 0 in the past row. Only this field is
    // reset, so the checks below read it directly and do not use Tasas().
    for (int i = 1; i <= 4; ++i) tabla[i].Tasa_de_Descuento = 99;
    p.Fecha_Aplica_1 = c.fecha_aplica;
    p.Cod_Valor1 = c.codigo;
    // TAX has no quote on any date, so "TASA" fails at the first future row, and the message
    // carries that row's maturity, 15/01/2025. The other two codes fail on the calculation date.
    p.Tasa_Base_1 = "TAX";
    Calcula();
    EXPECT_FALSE(ok) << c.codigo;
    EXPECT_EQ(titulo, "Tasa Descuento") << c.codigo;
    EXPECT_EQ(mensaje, c.mensaje);
    EXPECT_EQ(tabla[1].Tasa_de_Descuento, 0);   // past: written before the failure
    EXPECT_EQ(tabla[3].Tasa_de_Descuento, 99);  // after the failing row: untouched
  }
}

TEST_F(Tasa_Descuento, FallaDeUnaFilaPosteriorConservaLasAnteriores) {
  // Takes away the quote that coupon 3 needs, so the failure comes in the middle of the loop.
  Ejecuta("DELETE FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = " + L(2025, 7, 15));
  p.Fecha_Aplica_1 = "VCTOPER";
  p.Cod_Valor1 = "TASA";
  p.Tasa_Base_1 = "TAB";
  Calcula();
  EXPECT_FALSE(ok);
  // Coupon 2 keeps its computed 2, while coupon 3, which fails, and coupon 4, which is not
  // reached, keep the marker. A failed call therefore leaves a partly written table, and the
  // caller must check ok before using any rate.
  EXPECT_EQ(Tasas(), (std::vector<double>{0, 2, 99, 99}));
}

}  // namespace tasa_descuento_codigo

namespace tasa_descuento_codigo {

// "TIRDURA"/"TIRDURMOD" over the demo bullet (5 %, four coupons to 15/01/2026), whose table the
// duration loads itself: at 6 % on 01/03/2024 D = 1.8038 and DM = 1.7017 years.
class Tasa_Descuento_Duracion : public TPruebaBaseDatos {
 protected:
  // Besides the modules of the other fixture, this one loads the demo data and creates the table
  // and exception modules, because the duration builds the bullet's own table during the
  // calculation.
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    direcciones = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones.get();
    QStringList sentencias;
    const QDir demo(QDir(Directorio_Scripts_BD()).filePath(QStringLiteral("demo")));
    // The scripts are taken in name order, so rows that depend on earlier scripts find them
    // already loaded.
    for (const QString& nombre : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
      QFile archivo(demo.filePath(nombre));
      // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
      // copes with members not yet created because resetting an empty unique_ptr does nothing.
      ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
      // Splits each script at a semicolon followed by a newline and keeps the pieces that contain
      // INSERT or UPDATE. Other statements, such as table definitions, are left out. The match is
      // on uppercase text anywhere in the piece, so a comment ahead of a statement does not hide
      // it.
      for (const QString& s : Forma_SQLite(QString::fromUtf8(archivo.readAll())).split(QStringLiteral(";\n")))
        if (s.contains(QStringLiteral("INSERT")) || s.contains(QStringLiteral("UPDATE"))) sentencias << s;
    }
    // A curve by years: up to 1.75 at 3 %, beyond at 4 %.
    sentencias << "INSERT INTO KX_SYS_TRATAM VALUES ('CALC_TD', 0, 'DIA', 'N', 'D', 'FECCALC', 'CL', 0, 'N', NULL)"
               << "INSERT INTO KX_FIN_VALTRA_CAPRES VALUES (" + L(2024, 1, 1) + ", NULL, 'BTP', 'CLP')"
               << "INSERT INTO KX_FIN_VALTRA_CAPRES_DET VALUES (" + L(2024, 1, 1) + ", 'BTP', 'CLP', 0, 1e12, 2.75)"
               << "INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('CURVA_TD', " + L(2024, 3, 1) + ", 'ORI', 0, 1.75, 3, NULL)"
               << "INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('CURVA_TD', " + L(2024, 3, 1) +
                      ", 'ORI', 1.75000001, NULL, 4, NULL)";
    Ejecuta(sentencias);
    tabla_fija = std::make_unique<TDM_Tabla_Mem_Desarr_TFija>();
    DM_Tabla_Mem_Desarr_TFija = tabla_fija.get();
    excepciones = std::make_unique<TdmManejaExcepcion>();
    dmManejaExcepcion = excepciones.get();
  }
  // Undoes SetUp in reverse order, clearing each global before its object is freed. The database
  // closes last.
  void TearDown() override {
    dmManejaExcepcion = nullptr;
    excepciones.reset();
    DM_Tabla_Mem_Desarr_TFija = nullptr;
    tabla_fija.reset();
    dmIdentidad_Direccion = nullptr;
    direcciones.reset();
    dmComunInversiones = nullptr;
    inversiones.reset();
    iUltimo_Cupon = 0;
    TPruebaBaseDatos::TearDown();
  }
  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TdmIdentidad_Direccion> direcciones;
  std::unique_ptr<TDM_Tabla_Mem_Desarr_TFija> tabla_fija;
  std::unique_ptr<TdmManejaExcepcion> excepciones;
};

TEST_F(Tasa_Descuento_Duracion, TasaALaDuracionConLaTablaDelLlamador) {
  // Row 0 plus two coupons, deliberately fewer than the four of the demo bullet that the duration
  // loads. Both maturities are after 01/03/2024, so there is no past row and both must get a rate.
  TArray_Mem_Desarr tabla(3);
  tabla[1].Fecha_Vcto_Anterior = F(2024, 1, 15);
  tabla[1].Fecha_Vcto = F(2024, 7, 15);
  tabla[2].Fecha_Vcto_Anterior = F(2024, 7, 15);
  tabla[2].Fecha_Vcto = F(2025, 1, 15);
  TRegistro_Fechas fechas;
  fechas.Fecha_Calculo = F(2024, 3, 1);
  fechas.Fecha_Emision = F(2024, 1, 15);
  fechas.Fecha_Vencimiento = F(2026, 1, 15);
  TReg_descriptor des;
  des.CODIGO_EMISOR = "TGR";
  des.CODIGO_INSTRUMENTO = "BTP";
  des.SERIE = "0500126";
  des.UNIDAD_MON = "CLP";
  des.TASA_EMISION = 5;
  des.NRO_CUPONES = 2;
  des.BASE_ORIGINAL = 100;
  des.BASE_CONVERSION = 100;
  // Describes a bullet of 100 repaid in full on coupon 2: the balance is 100 after the first
  // coupon and 0 after the second.
  for (int k = 1; k <= 2; ++k) {
    tabla[k].Nro_Cupon = k;
    tabla[k].Saldo_Insoluto = k == 1 ? 100 : 0;
    tabla[k].Amortizacion = k == 2 ? 100 : 0;
    tabla[k].Factor_Varcam = 1;
  }
  // The duration of 1.8038 years lies beyond 1.75 on the curve and gives 4. The modified one,
  // 1.8038 / 1.06 = 1.7017, lies below and gives 3. The two codes thus cannot be confused.
  // "TIRCAPRES" does not use the curve and returns the 2.75 stored for BTP in CLP.
  struct {
    const char* codigo;
    double esperado;
  } casos[] = {{"TIRDURA", 4}, {"TIRDURMOD", 3}, {"TIRCAPRES", 2.75}};
  for (const auto& c : casos) {
    TRegParamMargen p;
    p.Fecha_Aplica_1 = "CALC_TD";
    p.Cod_Valor1 = c.codigo;
    p.Tasa_Base_1 = "CURVA_TD";
    // The caller's table has two rows; the duration's load of the four-coupon bullet in
    // between must not make the loop walk past them.
    iUltimo_Cupon = 2;
    QString origen, mensaje, titulo;
    bool ok = false;
    // The 6 is the rate at which the duration is measured. Another value would shift both
    // durations and could move them across the 1.75 limit.
    Tasa_Descuento_Por_Codigo(p, "S", tabla, "", origen, 0, 6, 100, fechas, des, "BTP0500126", ok, mensaje, titulo);
    ASSERT_TRUE(ok) << c.codigo << " " << titulo.toStdString() << ": " << mensaje.toStdString();
    EXPECT_EQ(tabla[1].Tasa_de_Descuento, c.esperado) << c.codigo;
    EXPECT_EQ(tabla[2].Tasa_de_Descuento, c.esperado) << c.codigo;
    // The duration's load sets this global for its own four coupons, so it must be back at the
    // caller's 2 on return, and the caller's array must keep its three rows.
    EXPECT_EQ(iUltimo_Cupon, 2);
    EXPECT_EQ(tabla.size(), 3u);
  }
}

}  // namespace tasa_descuento_codigo
