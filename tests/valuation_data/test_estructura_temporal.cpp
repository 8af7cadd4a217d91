// Term-structure rates (both legs and their interpolations), instrument-code structures,
// residual-capital rates and the projection of a value by a curve.
#include "DM_Global_Var.h"
#include "Estructura_Temporal.h"
#include "Memoria_Prueba.h"

namespace {

// Fixture with small rate structures whose results can be worked out by hand. CURVA is stored on
// 10 January while Lee asks for 15 January by default, so most reads also show that the latest
// earlier structure serves a later date. SIN0 starts at day 1, which leaves day 0 outside its
// band, and TASAX has no bands at all, only an exchange value on 15 January.
class Estructura : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    Ejecuta(QStringList{
        // Bands 0-30 = 5 and 31-90 = 6, stored on the 10th.
        "INSERT INTO KX_FIN_VALOR_TRAMO (Codigo, Fecha, Origen, Dias_Desde, Dias_Hasta, Valor) VALUES ('CURVA', " +
            L(2025, 1, 10) + ", 'BC', 0, 30, 5)",
        "INSERT INTO KX_FIN_VALOR_TRAMO (Codigo, Fecha, Origen, Dias_Desde, Dias_Hasta, Valor) VALUES ('CURVA', " +
            L(2025, 1, 10) + ", 'BC', 31, 90, 6)",
        "INSERT INTO KX_FIN_VALOR_TRAMO (Codigo, Fecha, Origen, Dias_Desde, Dias_Hasta, Valor) VALUES ('SIN0', " +
            L(2025, 1, 10) + ", 'BC', 1, 30, 5)",
        "INSERT INTO KX_SYS_PERIODO (Tipo_Unidad, Unidad, Tipo_Variacion) VALUES ('DIA', 'D', 'D')",
        "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, "
        "Unidad_Medida_Mon) VALUES ('TASAX', 'T', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_VAL_CAMBIO (Fecha_Paridad, Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, Valor_Moneda) "
        "VALUES (" +
            L(2025, 1, 15) + ", 'TASAX', 'BC', 'TASAX', 4.25)",
    });
  }
  struct TLectura {
    // The -1 marks a value the call did not write. A result of 0, as for SIN0 on the first leg,
    // can then be told apart from no result.
    double v1 = -1, v2 = -1;
    QString titulo, mensaje;
    bool ok = false;
  };
  // Runs one read of Valor_Tasa_Tramo. An empty tasa1 or tasa2 leaves that leg out and its value
  // at -1; "I" asks for interpolation and an empty string for the plain band value.
  TLectura Lee(const QString& tasa1, const QString& i1, const QString& tasa2, const QString& i2, double dias,
               TFecha fecha = F(2025, 1, 15)) {
    TRegParamMargen p;
    p.Tasa_Base_1 = tasa1;
    p.Interpolacion_1 = i1;
    p.Tasa_Base_2 = tasa2;
    p.Interpolacion_2 = i2;
    TLectura r;
    Valor_Tasa_Tramo(p, false, r.v1, fecha, dias, r.v2, r.titulo, r.mensaje, r.ok);
    return r;
  }
};

// The legs interpolate differently. The first works between band starts: 20 days lies between 0
// and 31, giving 5 + (6 - 5) * 20 / 31, and 45 days fails because no band starts after 31. The
// second works between band ends: 45 days lies between 30 and 90, giving 5 + (45 - 30) / (90 - 30)
// = 5.25. They also differ when no band holds the day: for SIN0 at day 0 the first leg answers 0
// with ok true, the second refuses with a message.
TEST_F(Estructura, LasDosPiernasYSusInterpolaciones) {
  struct {
    const char *tasa1, *i1, *tasa2, *i2;
    double dias, v1, v2;
    bool ok;
    const char* mensaje;
  } casos[] = {
      {"CURVA", "", "", "", 45, 6, -1, true, ""},
      {"CURVA", "I", "", "", 20, 5 + 20.0 / 31, -1, true, ""},
      {"CURVA", "I", "", "", 45, -1, -1, false,
       "No se pudo interpolar tasa : CURVA\nCon Fecha 15/01/2025 para 45 días"},
      {"", "", "CURVA", "I", 45, -1, 5.25, true, ""},
      {"", "", "CURVA", "", 45, -1, 6, true, ""},
      {"SIN0", "", "", "", 0, 0, -1, true, ""},
      {"", "", "SIN0", "", 0, -1, -1, false, "No se encontro valor para: SIN0\nCon Fecha 15/01/2025 para 0 días"},
      {"NADA", "", "", "", 10, -1, -1, false, "No se encontro valor para: NADA\nCon Fecha 15/01/2025 para 10 días"},
      // A code without structure is read through its exchange value on the requested date.
      {"TASAX", "", "", "", 10, 4.25, -1, true, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tasa1) + "/" + c.tasa2 + " " + std::to_string(c.dias));
    const TLectura r = Lee(c.tasa1, c.i1, c.tasa2, c.i2, c.dias);
    EXPECT_EQ(r.titulo, "Valor Tasa Tramo : ");
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_DOUBLE_EQ(r.v1, c.v1);
    EXPECT_DOUBLE_EQ(r.v2, c.v2);
    EXPECT_EQ(r.mensaje, c.mensaje);
  }
}

TEST_F(Estructura, UnMensajeDeLaPrimeraPiernaConviveConElValorDeLaSegunda) {
  const TLectura r = Lee("CURVA", "I", "CURVA", "I", 45);
  EXPECT_TRUE(r.ok);
  EXPECT_DOUBLE_EQ(r.v2, 5.25);
  EXPECT_TRUE(r.mensaje.startsWith("No se pudo interpolar tasa : CURVA"));
}

// The request is one day before the only stored structure. A later structure is not used to fill
// the gap, and the message shows the requested date.
TEST_F(Estructura, AntesDeLaPrimeraEstructuraNoHayValor) {
  const TLectura r = Lee("CURVA", "", "", "", 45, F(2025, 1, 9));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.mensaje, "No se encontro valor para: CURVA\nCon Fecha 09/01/2025 para 45 días");
}

// Unlike the CURVA reads, a structure stored by instrument code does not carry forward: the one of
// 10 January answers for that day and not for the 15th, although 100 days lies inside its band
// 0-365 both times.
TEST_F(Estructura, NemotecnicoSoloEnLaFechaExacta) {
  Ejecuta(
      "INSERT INTO KX_FIN_NEM_VALOR_TRAMO (Codigo, Tipo, Fecha, Dias_Desde, Dias_Hasta, Valor) VALUES ('BCU0500', "
      "'T', " +
      L(2025, 1, 10) + ", 0, 365, 3.5)");
  TRegParamMargen p;
  p.Cod_Valor1 = "X";
  double v1 = -1, v2 = -1;
  QString titulo, mensaje;
  bool ok = false;
  Valor_Tramo_Nemotecnico(p, "T", "BCU0500", F(2025, 1, 10), 100, false, v1, v2, titulo, mensaje, ok);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(v1, 3.5);
  // Cleared so that the 3.5 of the first read cannot pass for a result of the second.
  v1 = -1;
  Valor_Tramo_Nemotecnico(p, "T", "BCU0500", F(2025, 1, 15), 100, false, v1, v2, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_DOUBLE_EQ(v1, -1);
  EXPECT_EQ(mensaje, "No se encontro valor para: BCU0500\nCon Fecha 15/01/2025 para 100 días");
}

// The table is chosen by type and currency and the band by residual capital: 1500 falls in
// 1000.01-99999, so the rate is 3.9. The table dated 1 January 2024 still serves a year later.
TEST_F(Estructura, TasaCapitalResidual) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_VALTRA_CAPRES VALUES (" + L(2024, 1, 1) + ", NULL, 'MHE', 'UF')",
      "INSERT INTO KX_FIN_VALTRA_CAPRES_DET VALUES (" + L(2024, 1, 1) + ", 'MHE', 'UF', 0, 1000, 4.1)",
      "INSERT INTO KX_FIN_VALTRA_CAPRES_DET VALUES (" + L(2024, 1, 1) + ", 'MHE', 'UF', 1000.01, 99999, 3.9)",
  });
  QString titulo, mensaje;
  bool ok = false;
  double tasa = 0;
  Tasa_Capital_Residual("MHE", "UF", tasa, F(2025, 1, 1), 1500, titulo, mensaje, ok);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(tasa, 3.9);
  // The call looks up a rate only when tasa comes in as 0. Here ok comes back false although the 7
  // remains usable, so callers must reset tasa before each lookup and not read that false as a
  // lost rate.
  tasa = 7;  // a rate given is kept
  Tasa_Capital_Residual("MHE", "UF", tasa, F(2025, 1, 1), 1500, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_DOUBLE_EQ(tasa, 7);
  tasa = 0;
  Tasa_Capital_Residual("MHE", "USD", tasa, F(2025, 1, 1), 1500, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(mensaje, "No se encontro tasa para: MHE - USD\nCon Fecha 01/01/2025 para Capital Residual 1500");
}

// ICP has no bands of its own; its Tasa_Equiv names CURVA, and that curve supplies both the rate
// and the day-count rules. With simple interest on a 360-day base, 20 days at about 5.645 % take
// 1000 to about 1003.136.
TEST_F(Estructura, ProyeccionPorLaCurvaEquivalente) {
  Ejecuta(QStringList{
      "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, "
      "Unidad_Medida_Mon) VALUES ('CURVA', 'T', 'CLP', 'CL', 'DIA', 'D')",
      "INSERT INTO KX_FIN_TASA_BASE (COD_TASA_BASE, DIAS_BASE_TASA, TIPO_INTERES_TASA, BASE_MENSUAL_TASA, "
      "VIGENCIA_VALOR, VIGENCIA_MESES, TIPO_CALCULO_DIAS) VALUES ('CURVA', 360, 'S', 30, 0, 0, 'EXACTOS')",
      "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual, Tasa_Equiv) "
      "VALUES ('CURVA', 'N', 12, 'V', 100, NULL)",
      "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual, Tasa_Equiv) "
      "VALUES ('ICP', 'N', 12, 'V', 100, 'CURVA')",
  });
  QString titulo, mensaje;
  bool ok = false;
  double valor = 1000;
  // Same date: unchanged, nothing read.
  EXPECT_EQ(
      Sentencias([&] { Proyeccion_Tasa_Curvas("ICP", valor, titulo, F(2025, 1, 10), F(2025, 1, 10), mensaje, ok); }),
      0);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(valor, 1000);

  Proyeccion_Tasa_Curvas("ICP", valor, titulo, F(2025, 1, 10), F(2025, 1, 30), mensaje, ok);
  ASSERT_TRUE(ok) << mensaje.toStdString();
  const double tasa = 5 + 20.0 / 31;
  // The rate for 20 days is the first-leg interpolation, 5 + 20 / 31, applied as simple interest
  // over 20 / 360.
  EXPECT_NEAR(valor, 1000 * (1 + tasa / 100 * 20 / 360), 1e-9);

  // Reset after the successful projection. The three calls below all fail, and the last check of
  // the test relies on none of them having changed this 1000.
  valor = 1000;
  Proyeccion_Tasa_Curvas("ICP", valor, titulo, F(2025, 1, 10), F(2025, 1, 5), mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(mensaje, "Fecha Proyeccion (05/01/2025) es menor que fecha de calculo (10/01/2025)");
  // CURVA has a NULL Tasa_Equiv, so it can serve as the curve of ICP but cannot be projected
  // itself.
  Proyeccion_Tasa_Curvas("CURVA", valor, titulo, F(2025, 1, 10), F(2025, 1, 30), mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(mensaje, "No esta definida tasa equivalente (curva proyección) para: CURVA");
  // 45 days lie beyond the last band start: the curve cannot be interpolated.
  Proyeccion_Tasa_Curvas("ICP", valor, titulo, F(2025, 1, 10), F(2025, 2, 24), mensaje, ok);
  EXPECT_FALSE(ok);
  // The title is the one set by Valor_Tasa_Tramo, so a failure inside the band read reaches the
  // caller under the reader's own title.
  EXPECT_EQ(titulo, "Valor Tasa Tramo : ");
  EXPECT_DOUBLE_EQ(valor, 1000);
}

}  // namespace
