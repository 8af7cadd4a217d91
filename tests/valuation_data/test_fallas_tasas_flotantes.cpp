// Failures of the floating-rate estimates reach the caller with their message: the implicit-futures
// table that cannot be built, a last rate left by another rate, a negative validity, and curve
// projections that would divide by no days or start from a zero discount factor.
#include "Futuros_Implicitos.h"
#include "Proyeccion_Flujos.h"
#include "Tabla_Memoria.h"
#include "Tasas_Flotantes.h"
#include "Tasas_Flotantes_Prueba.h"

namespace {

// Fixture for the implicit-futures method. Its rates differ in one property each, so that a
// refusal can be traced to a single cause: TAB has a complete chain, TNEG a negative validity and
// TASA_LARGA_1 a code of 12 characters.
class FallasTasasFlotantes : public TPruebaTasasFlotantes {
 protected:
  void SetUp() override {
    TPruebaTasasFlotantes::SetUp();
    // TAB (90 days) -> TAB180, which has a value on the calculation date.
    Ejecuta(QStringList{
        "UPDATE KX_FIN_TASA_CONVER SET Tasa_Equiv = 'TAB180' WHERE Cod_Tasa_Base = 'TAB'",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB180', 360, 'S', 0, 180, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TAB180', 'N', 3, 'V', 100, NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB180', 'T', 'Tasa 180', 'TAB180', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 6, 15) + ", 'TAB180', 'BC', 'TAB180', 6, NULL)",
        // A reference rate whose validity is negative, and one whose code does not fit the
        // last-rate table; both with a value on the calculation date.
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TNEG', 360, 'S', 0, -90, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TNEG', 'N', 3, 'V', 100, NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TNEG', 'T', 'Vigencia negativa', 'TNEG', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 6, 15) + ", 'TNEG', 'BC', 'TNEG', 5, NULL)",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TASA_LARGA_1', 360, 'S', 0, 90, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TASA_LARGA_1', 'N', 3, 'V', 100, NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TASA_LARGA_1', 'T', 'Codigo largo', 'TASA_LARGA_1', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 6, 15) + ", 'TASA_LARGA_1', 'BC', 'TASA_LARGA_1', 5, NULL)",
    });
    // A fatal failure here ends SetUp and the test body is not run, so no test works on tables
    // that were not created.
    ASSERT_TRUE(Crea_Tablas_Tasas_Mem());
    T = Nombre_Tabla_Futuros_Implicitos();
  }
  // Runs in the reverse order of SetUp: the memory tables go first, then what the base fixture set
  // up.
  void TearDown() override {
    Libera_Tablas_Tasas_Mem();
    TPruebaTasasFlotantes::TearDown();
  }
  struct TRespuesta {
    // Starting from true and -1 means that a refusal has to be written by the call and cannot come
    // from the initial values.
    bool ok = true;
    double tasa = -1;
    QString titulo, mensaje;
  };
  // Coupon 3 (its rate date 01/09/2025 is after the calculation date) by implicit futures.
  TRespuesta Futuros(const char* codigo) {
    Tabla(5);
    // Rows count from 1. All five take the same rate, because the method works on the coupons of
    // the development table and not only on the requested one.
    for (int k = 1; k <= 5; ++k) tabla[k].Tipo_Tasa = QString::fromLatin1(codigo);
    TRegistro_TasFlot f = Pedido(3, codigo, "+", 0.25);
    TRespuesta x;
    bool todos = false;
    Obtener_Valor_Tasa_Flujo(f, des, fechas, "FUTUROIMP", T, 365, "S", tabla, todos, x.tasa, x.titulo, x.mensaje, x.ok);
    return x;
  }
  QString T;
};

// Each case breaks one thing, asks for the rate and puts the data back. The rate named in the
// message depends on the check: a link with validity or percentage base 0 is reported under TAB,
// the rate asked for, while a negative validity is reported under TAB180, the link itself.
TEST_F(FallasTasasFlotantes, LaTablaDeFuturosQueNoSeArmaDetieneLaTasa) {
  const QString titulo = QStringLiteral("Metodo Obtención de Tasa \"Futuros Implicitos\"");
  // The same text makes the change and undoes it, with %1 as the new value; 180 and 100 are the
  // values SetUp stored.
  const char* const vigencia = "UPDATE KX_FIN_TASA_BASE SET VIGENCIA_VALOR = %1 WHERE COD_TASA_BASE = 'TAB180'";
  const char* const base = "UPDATE KX_FIN_TASA_CONVER SET Base_Porcentual = %1 WHERE Cod_Tasa_Base = 'TAB180'";
  struct {
    const char* nombre;
    QString cambio, deshace;
    const char* codigo;
    const char* mensaje;
  } casos[] = {
      {"un eslabón sin vigencia", QString(vigencia).arg(0), QString(vigencia).arg(180), "TAB",
       "No existe definición de Vigencia\nPara tasa : TAB"},
      {"un eslabón con base porcentual cero", QString(base).arg(0), QString(base).arg(100), "TAB",
       "Base porcentual no puede ser cero\nPara tasa : TAB"},
      {"un eslabón con vigencia negativa", QString(vigencia).arg(-180), QString(vigencia).arg(180), "TAB",
       "Vigencia no puede ser negativa\nPara tasa : TAB180"},
      // Without this refusal the gaps would be filled for ever.
      {"la tasa con vigencia negativa", {}, {}, "TNEG", "Vigencia no puede ser negativa\nPara tasa : TNEG"},
      {"sin último valor conocido", {}, {}, "TVACIA", "No existe último valor conocido\nPara tasa : TVACIA"},
      {"código más largo que la tabla",
       {},
       {},
       "TASA_LARGA_1",
       "Código de tasa excede largo de tabla de futuros (10)\nPara tasa : TASA_LARGA_1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The last-rate table outlives a call, so it is emptied to keep a value left by one case from
    // feeding the next.
    Tabla_Tasas_Mem(T + "_Aux")->EmptyTable();
    if (!c.cambio.isEmpty()) Ejecuta(c.cambio);
    const TRespuesta x = Futuros(c.codigo);
    // Undone before the checks, so the next case starts from the data of SetUp whatever this one
    // returned.
    if (!c.deshace.isEmpty()) Ejecuta(c.deshace);
    EXPECT_FALSE(x.ok);
    EXPECT_EQ(x.titulo, titulo);
    EXPECT_EQ(x.mensaje, QString::fromUtf8(c.mensaje));
  }
  // The same rate afterwards builds its table.
  const TRespuesta x = Futuros("TAB");
  // TAB succeeds only if every change above was undone, so this also guards the restore texts of
  // the cases.
  EXPECT_TRUE(x.ok) << x.mensaje.toStdString();
}

TEST_F(FallasTasasFlotantes, ElUltimoValorDeOtraTasaNoProyectaEstaTasa) {
  // An earlier instrument of the run (memory mode keeps the tables) left the last value of TAB.
  sValoriza_Memoria = QStringLiteral("SI");
  // The row belongs to TAB. If the lookup ignored the rate code, TVACIA would start from 6.5 and
  // get an estimate instead of the refusal.
  Graba_Ultima_Tasa_Aux(T + "_Aux", "TAB", F(2025, 6, 15), 6.5, F(2025, 6, 1), F(2025, 9, 1));
  const TRespuesta x = Futuros("TVACIA");
  EXPECT_FALSE(x.ok);
  EXPECT_EQ(x.mensaje, "No existe último valor conocido\nPara tasa : TVACIA");
  // The refusal must come before the table is touched: from the requested coupon to the last, no
  // row may be marked as estimated by futures.
  for (int k = 3; k <= 5; ++k) EXPECT_NE(tabla[k].Real_Estimado, "FUTUROIMP") << k;
}

// Fixture for projection by curves, where the rate of a coupon comes from the discount factors at
// its start and end. TSINDIAS uses the sound curve CURVA, so only its day count can fail; TCM has
// a valid day count, so only its curve CURVAM can.
class FallasProyeccionCurvas : public TPruebaTasasFlotantes {
 protected:
  void SetUp() override {
    TPruebaTasasFlotantes::SetUp();
    QStringList s{
        // TSINDIAS has no day-count code; TCM projects with a curve whose rate for the end of
        // coupon 2 (78 days) is -100 %, a compound factor of 0.
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('CURVA', 360, 'C', 0, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('CURVA', 'N', 3, 'V', 100, NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TSINDIAS', 'T', 'Sin cuenta de dias', 'TSINDIAS', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TCM', 'T', 'Tasa curva menos cien', 'TCM', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TSINDIAS', 360, 'S', 0, 90, 0, NULL)",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TSINDIAS', 'N', 3, 'V', 100, 'CURVA')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CURVAM', 'T', 'Curva', 'CURVAM', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('CURVAM', 360, 'C', 0, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('CURVAM', 'N', 3, 'V', 100, NULL)",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TCM', 360, 'S', 0, 90, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TCM', 'N', 3, 'V', 100, 'CURVAM')",
    };
    // The first entry names std::tuple and fixes the type of the braced ones after it. CURVAM
    // holds -100 at both day 0 and day 78, so interpolation gives -100 at 78 days as well, and the
    // compound factor is (1 - 1) raised to 78 / 360, which is 0. Moving the 78 without moving the
    // coupon dates would lose that zero.
    for (const auto& [curva, desde, valor] : {std::tuple{"CURVA", 0, 5},
                                              {"CURVA", 100, 6},
                                              {"CURVA", 400, 8},
                                              {"CURVAM", 0, -100},
                                              {"CURVAM", 78, -100},
                                              {"CURVAM", 100, 6},
                                              {"CURVAM", 400, 8}})
      s << QStringLiteral(
               "INSERT INTO KX_FIN_VALOR_TRAMO (Codigo, Fecha, Origen, Dias_Desde, Dias_Hasta, Valor) "
               "VALUES ('%1', '%2', 'BC', %3, 9999, %4)")
               .arg(QLatin1String(curva), F(2025, 6, 15).Texto_Almacen())
               .arg(desde)
               .arg(valor);
    Ejecuta(s);
  }
};

// Coupon 3 starts where coupon 2 ends, 78 days after 15 June 2025, so the zero factor of CURVAM is
// its initial one and would become a divisor. The NULL day-count code of TSINDIAS gives a coupon
// of 0 days, another divisor.
TEST_F(FallasProyeccionCurvas, SinDiasOSinFactorInicialNoHayTasa) {
  const QString titulo = QStringLiteral("Proyección de flujos por curvas");
  struct {
    int cupon;
    const char* tasa;
    const char* mensaje;
  } casos[] = {
      {3, "TSINDIAS", "No se puede proyectar cupon 3. Días del cupón es cero (TSINDIAS)"},
      {3, "TCM", "No se puede proyectar cupon 3. Factor Descuento Inicial Proyeccion es cero"},
      {5, "TAB", "No se puede proyectar cupon 5. No existe en la tabla de desarrollo"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensaje);
    // Rebuilt for each case with four rows, which is what leaves coupon 5 outside the table.
    Tabla(4);
    for (int k = 1; k <= 4; ++k) {
      tabla[k].Tipo_Tasa = QString::fromLatin1(c.tasa);
      // Multiplying by a factor of 1 leaves the projected rate as it is, so the margin plays no
      // part in these refusals.
      tabla[k].Operacion = QStringLiteral("*");
      tabla[k].Factor = 1;
    }
    bool ok = true;
    QString t, m;
    Proyeccion_Flujos_Curvas(des, fechas, c.cupon, tabla, QStringLiteral("CURVAS"), t, m, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(t, titulo);
    EXPECT_EQ(m, QString::fromUtf8(c.mensaje));
  }
}

}  // namespace
