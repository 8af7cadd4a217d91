// Implicit futures: the work tables reachable by local SQL under both names, the term points of
// the chain of equivalent rates with their implicit rates, and the coupons estimated from them.
#include <cmath>

#include "Consulta.h"
#include "DM_Base_Datos.h"
#include "Futuros_Implicitos.h"
#include "Tasas_Flotantes.h"
#include "Tasas_Flotantes_Prueba.h"

namespace {

// Sets up a chain of equivalent rates of growing term, has the futures table built from it and
// compares the points and the estimated coupon rates with a forward-rate formula of its own. The
// work tables are created once the rates are stored, and their name, kept in T, is passed to each
// routine. A base rate goes into the auxiliary table first, the points are generated from it, and
// the pending coupons then take their rates from those points.
class FuturosImplicitos : public TPruebaTasasFlotantes {
 protected:
  void SetUp() override {
    // The base fixture has to run first: the update below changes its row for TAB.
    TPruebaTasasFlotantes::SetUp();
    // TAB (90 days) -> TAB180 -> TAB360 -> TAB720 (no value on the date).
    Ejecuta(QStringList{
        "UPDATE KX_FIN_TASA_CONVER SET Tasa_Equiv = 'TAB180' WHERE Cod_Tasa_Base = 'TAB'",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB180', 360, 'S', 0, 180, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB360', 360, 'S', 0, 360, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB720', 360, 'S', 0, 720, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TSINV', 360, 'S', 0, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TAB180', 'N', 3, 'V', 100, 'TAB360')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TAB360', 'N', 3, 'V', 100, 'TAB720')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TAB720', 'N', 3, 'V', 100, NULL)",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TSINV', 'N', 3, 'V', 100, NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB180', 'T', 'Tasa 180', 'TAB180', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB360', 'T', 'Tasa 360', 'TAB360', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB720', 'T', 'Tasa 720', 'TAB720', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 6, 15) + ", 'TAB180', 'BC', 'TAB180', 6, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 6, 15) + ", 'TAB360', 'BC', 'TAB360', 7, NULL)",
    });
    ASSERT_TRUE(Crea_Tablas_Tasas_Mem());
    T = Nombre_Tabla_Futuros_Implicitos();
  }
  void TearDown() override {
    Libera_Tablas_Tasas_Mem();
    TPruebaTasasFlotantes::TearDown();
  }
  // One point of the table: valor is the rate for the whole term up to hasta, implicito the rate
  // for the stretch from desde to hasta alone.
  struct TPunto {
    double item, desde, hasta, valor, implicito;
  };
  // The futures table read by local SQL.
  std::vector<TPunto> Puntos() {
    TQuery q(TdmBaseDatos::Nombre_Conexion_Local());
    q.SQL.Add("SELECT Item, Dias_Desde, Dias_Hasta, Valor, Valor_Implicito FROM " + T + " ORDER BY Dias_Hasta");
    q.Open();
    std::vector<TPunto> p;
    for (; !q.Eof(); q.Next())
      p.push_back({q.FieldByName("Item").AsFloat(), q.FieldByName("Dias_Desde").AsFloat(),
                   q.FieldByName("Dias_Hasta").AsFloat(), q.FieldByName("Valor").AsFloat(),
                   q.FieldByName("Valor_Implicito").AsFloat()});
    return p;
  }
  // Forward rate of the band between terms d0 and d1 (validity 90, base 100).
  static double Implicito(double v1, double d1, double v0, double d0) {
    // Divides the growth up to d1 by the growth up to d0, which is 1 when the band starts today.
    // With 6 at 180 days and 5 at 90: 1.06^2 / 1.05 - 1, about 7.01 per cent.
    const double f0 = d0 == 0 ? 1 : std::pow(1 + v0 / 100, d0 / 90);
    return (std::pow(1 + v1 / 100, d1 / 90) / f0 - 1) * 100;
  }
  QString T;
};

TEST_F(FuturosImplicitos, LasTablasSeNombranDeUnaSolaManera) {
  EXPECT_EQ(T, "Tmp_FutImpli_" + sClave_Ejecucion);
  EXPECT_TRUE(Crea_Tablas_Tasas_Mem()) << "a second call keeps the pair";
  EXPECT_EQ(Nombre_Tabla_Futuros_Implicitos(), T);
  Graba_Ultima_Tasa_Aux(T + "_Aux", "TAB", F(2025, 6, 15), 6.25, F(2025, 6, 1), F(2025, 9, 1));
  // The same rate and date are written twice; the second value, 6.5, must replace the first
  // instead of adding a row.
  Graba_Ultima_Tasa_Aux(T + "_Aux", "TAB", F(2025, 6, 15), 6.5, F(2025, 6, 1), F(2025, 9, 1));
  TQuery q(TdmBaseDatos::Nombre_Conexion_Local());
  q.SQL.Add("SELECT Codigo_Tasa, Fecha_Calculo, ValorTasa, Fecha_Inic_Periodo, Fecha_Vcto_Periodo FROM " + T + "_Aux");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1) << "one row, replaced";
  EXPECT_EQ(q.FieldByName("Codigo_Tasa").AsString(), "TAB");
  EXPECT_EQ(q.FieldByName("Fecha_Calculo").AsDateTime(), F(2025, 6, 15));
  EXPECT_DOUBLE_EQ(q.FieldByName("ValorTasa").AsFloat(), 6.5);
  EXPECT_EQ(q.FieldByName("Fecha_Vcto_Periodo").AsDateTime(), F(2025, 9, 1));
}

TEST_F(FuturosImplicitos, PuntosDeLaCadenaConSusTasasImplicitas) {
  QString titulo, mensaje;
  bool ok = false;
  // The generator receives no rate, date or value as arguments; it takes them from this auxiliary
  // row, so the row must be written first.
  Graba_Ultima_Tasa_Aux(T + "_Aux", "TAB", F(2025, 6, 15), 5, F(2025, 6, 1), F(2025, 9, 1));
  Genera_Tabla_Futuros_Implicitos(T, titulo, mensaje, ok);
  ASSERT_TRUE(ok) << mensaje.toStdString();
  // TAB720 has no value: no point. The gap at 270 takes the mean of 180 and 360.
  const std::vector<TPunto> p = Puntos();
  ASSERT_EQ(p.size(), 4u);
  // Points are spaced by TAB's validity of 90 days. No rate has a term of 270, so its value is (6
  // + 7) / 2 = 6.5, and the implicit rates on both sides of it are worked out from that mean.
  const TPunto esperado[] = {
      {1, 0, 90, 5, 5},
      {2, 90, 180, 6, Implicito(6, 180, 5, 90)},
      {3, 180, 270, 6.5, Implicito(6.5, 270, 6, 180)},
      {4, 270, 360, 7, Implicito(7, 360, 6.5, 270)},
  };
  for (size_t i = 0; i < p.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(p[i].item, esperado[i].item);
    EXPECT_DOUBLE_EQ(p[i].desde, esperado[i].desde);
    EXPECT_DOUBLE_EQ(p[i].hasta, esperado[i].hasta);
    EXPECT_DOUBLE_EQ(p[i].valor, esperado[i].valor);
    EXPECT_NEAR(p[i].implicito, esperado[i].implicito, 1e-12);
  }

  // Without equivalents: one point whose implicit rate is the rate itself.
  Tabla_Futuros_Implicitos(T, "TAB720", titulo, F(2025, 6, 15), 4.75, TFecha(), TFecha(), mensaje, ok);
  ASSERT_TRUE(ok);
  // One point left shows that the four earlier ones were removed. The value is passed in, so
  // TAB720 works here without a stored one.
  ASSERT_EQ(Puntos().size(), 1u);
  EXPECT_NEAR(Puntos()[0].implicito, 4.75, 1e-12);
  EXPECT_DOUBLE_EQ(Puntos()[0].hasta, 720);

  Tabla_Futuros_Implicitos(T, "TSINV", titulo, F(2025, 6, 15), 4.75, TFecha(), TFecha(), mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Metodo Obtención de Tasa \"Futuros Implicitos\"");
  EXPECT_EQ(mensaje, "No existe definición de Vigencia\nPara tasa : TSINV");
}

TEST_F(FuturosImplicitos, LosCuponesPendientesTomanLaTasaDeSuBanda) {
  Tabla(7);
  for (int k = 1; k <= 7; ++k) {
    tabla[k].Operacion = QStringLiteral("+");
    tabla[k].Factor = 0.25;
  }
  // Implicit rates of the bands from the value on the calculation date (6.5).
  const double i1 = 6.5, i2 = Implicito(6, 180, 6.5, 90), i3 = Implicito(6.5, 270, 6, 180),
               i4 = Implicito(7, 360, 6.5, 270);
  // Days to maturity from 15/06/2025: 78, 169, 259, 351, 443, 534.
  struct {
    // Coupon 3 matures in 169 days, 79 past the 90-day point, so it takes i1 plus 79/90 of the
    // step to i2. Coupon 5, at 351 days, is 81 past the 270-day point. Coupons 6 and 7 mature
    // beyond 360 days, where the table ends, and keep the last rate, i4.
    const char* nombre;
    TFecha emision;
    double tasas[5];  // coupons 3 to 7
  } casos[] = {
      {"interpolada",
       F(2025, 3, 1),
       {i1 + 79 * (i2 - i1) / 90, i2 + 79 * (i3 - i2) / 90, i3 + 81 * (i4 - i3) / 90, i4, i4}},
      // Issued on the calculation date: the band of the lower limit, no interpolation.
      {"sin interpolar", F(2025, 6, 15), {i1, i2, i3, i4, i4}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The table is shared by both cases; cleared marks keep the second from passing on what the
    // first wrote.
    for (int k = 1; k <= 7; ++k) tabla[k].Real_Estimado.clear();
    fechas.Fecha_Emision = c.emision;
    TRegistro_TasFlot f = Pedido(3, "TAB", "+", 0.25);
    bool todos = false, ok = false;
    double tasa = 0;
    QString titulo, mensaje;
    Obtener_Valor_Tasa_Flujo(f, des, fechas, "FUTUROIMP", T, 365, "S", tabla, todos, tasa, titulo, mensaje, ok);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_TRUE(todos);
    EXPECT_EQ(fechas.Fecha_Valor_Tasa, F(2025, 6, 15));
    for (int k = 3; k <= 7; ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(tabla[k].Tasa_Flujo, c.tasas[k - 3], 1e-12);
      // The spread is added before the change from a 360-day to a 365-day base: a rate of 6.5
      // gives 6.75 * 365 / 360 = 6.84375.
      EXPECT_NEAR(tabla[k].Valor_Tasa, (c.tasas[k - 3] + 0.25) * 365 / 360, 1e-12);
      EXPECT_EQ(tabla[k].Real_Estimado, "FUTUROIMP");
    }
    EXPECT_DOUBLE_EQ(tasa, tabla[3].Valor_Tasa);
    EXPECT_TRUE(tabla[2].Real_Estimado.isEmpty());
  }
}

TEST_F(FuturosImplicitos, VigenciaCero) {
  Ejecuta("UPDATE KX_FIN_TASA_BASE SET VIGENCIA_VALOR = 0 WHERE COD_TASA_BASE = 'TAB'");
  TRegistro_TasFlot f = Pedido(3);
  bool todos = false, ok = true;
  double tasa = 0;
  QString titulo, mensaje;
  Obtener_Valor_Tasa_Flujo(f, des, fechas, "FUTUROIMP", T, 365, "S", tabla, todos, tasa, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(todos);
  // The futures table cannot be built without a validity, and that failure is the answer.
  EXPECT_EQ(titulo, "Metodo Obtención de Tasa \"Futuros Implicitos\"");
  EXPECT_EQ(mensaje, "No existe definición de Vigencia\nPara tasa : TAB");
  // The coupons' calculation refuses it as well.
  ok = true;
  // Called directly, because the request above already stops while the table is being built and
  // does not reach this check.
  Calculo_Futuros_Implicitos(T, fechas, 365, "S", des, tabla, f, todos, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(todos);
  EXPECT_EQ(titulo, "Calculo de Futuros Implicitos");
  EXPECT_EQ(mensaje, "Vigencia Tasa no puede ser cero (TAB).");
}

}  // namespace
