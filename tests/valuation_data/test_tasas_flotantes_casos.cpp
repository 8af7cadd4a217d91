// Floating-rate flows: a formula that gives no rate yet for the period, the variable-base switch,
// and the implicit-futures bands of periods longer than one validity or of a monthly base.
#include <cmath>

#include "Futuros_Implicitos.h"
#include "Tasas_Flotantes.h"
#include "Tasas_Flotantes_Prueba.h"

namespace {

class TasasFlotantesCasos : public TPruebaTasasFlotantes {
 protected:
  void SetUp() override {
    TPruebaTasasFlotantes::SetUp();
    // TAB (90 days) -> TAB180 -> TAB360; the camera index for the formula rate TICP.
    Ejecuta(QStringList{
        "UPDATE KX_FIN_TASA_CONVER SET Tasa_Equiv = 'TAB180' WHERE Cod_Tasa_Base = 'TAB'",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB180', 360, 'S', 0, 180, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB360', 360, 'S', 0, 360, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TAB180', 'N', 3, 'V', 100, 'TAB360')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TAB360', 'N', 3, 'V', 100, NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB180', 'T', 'Tasa 180', 'TAB180', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB360', 'T', 'Tasa 360', 'TAB360', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 6, 15) + ", 'TAB180', 'BC', 'TAB180', 6, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 6, 15) + ", 'TAB360', 'BC', 'TAB360', 7, NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('ICP', 'I', 'Indice camara', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2025, 6, 16) + ", 'ICP', 'BC', 'ICP', 1000, NULL)",
    });
    ASSERT_TRUE(Crea_Tablas_Tasas_Mem());
    T = Nombre_Tabla_Futuros_Implicitos();
  }
  void TearDown() override {
    Libera_Tablas_Tasas_Mem();
    TPruebaTasasFlotantes::TearDown();
  }
  // Forward rate of the band between terms d0 and d1 (validity 90, base 100).
  static double Implicito(double v1, double d1, double v0, double d0) {
    const double f0 = d0 == 0 ? 1 : std::pow(1 + v0 / 100, d0 / 90);
    return (std::pow(1 + v1 / 100, d1 / 90) / f0 - 1) * 100;
  }
  struct TRespuesta {
    bool ok = false, todos = false;
    double tasa = 0;
    QString titulo, mensaje;
  };
  TRespuesta Tasa(TRegistro_TasFlot& f, const char* metodo) {
    TRespuesta x;
    Obtener_Valor_Tasa_Flujo(f, des, fechas, QString::fromLatin1(metodo), T, 365, "S", tabla, x.todos, x.tasa, x.titulo,
                             x.mensaje, x.ok);
    return x;
  }
  QString T;
};

TEST_F(TasasFlotantesCasos, LaFormulaSinTasaParaElPeriodoSeProyecta) {
  // Coupon 2 of the formula rate starts on the calculation date (Monday 16/06/2025): no day of
  // the index has elapsed, the formula answers -999, and the previous coupon's rate is carried.
  for (const char* metodo : {"PROYSIMPLE", "ULTIMOVCTO"}) {
    SCOPED_TRACE(metodo);
    Tabla(4);
    fechas.Fecha_Calculo = F(2025, 6, 16);
    tabla[1].Fecha_Vcto = tabla[2].Fecha_Vcto_Anterior = F(2025, 6, 16);
    tabla[1].Valor_Tasa = 5.5;
    tabla[1].Tasa_Flujo = 5.4;
    tabla[1].Fecha_Tasa = F(2025, 3, 1);
    TRegistro_TasFlot f = Pedido(2, "TICP");
    const TRespuesta x = Tasa(f, metodo);
    ASSERT_TRUE(x.ok) << x.mensaje.toStdString();
    EXPECT_TRUE(x.todos);
    EXPECT_DOUBLE_EQ(x.tasa, 5.5);
    EXPECT_EQ(fechas.Fecha_Valor_Tasa, F(2025, 3, 1));
    for (int k = 2; k <= 4; ++k) {
      SCOPED_TRACE(k);
      EXPECT_DOUBLE_EQ(tabla[k].Valor_Tasa, 5.5);
      EXPECT_DOUBLE_EQ(tabla[k].Tasa_Flujo, 5.4);
      EXPECT_EQ(tabla[k].Real_Estimado, QString::fromLatin1(metodo));
    }
  }
}

TEST_F(TasasFlotantesCasos, LaBaseVariableNoConvierteLaBaseDeDias) {
  // Coupon 2 fixes on 01/06/2025, when TAB was 6 (act/360); the par rate is act/365.
  struct {
    bool variable;
    double tasa;
  } casos[] = {{false, A_Par(6)}, {true, 6}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.variable);
    TRegistro_TasFlot f = Pedido(2);
    f.Base_TasFlot_Variable = c.variable;
    const TRespuesta x = Tasa(f, "PROYSIMPLE");
    ASSERT_TRUE(x.ok) << x.mensaje.toStdString();
    EXPECT_FALSE(x.todos);
    EXPECT_DOUBLE_EQ(f.Tasa_Flujo, 6);
    EXPECT_DOUBLE_EQ(x.tasa, c.tasa);
  }
}

TEST_F(TasasFlotantesCasos, PeriodosLargosYBaseMensualEnLosFuturos) {
  // Bands from the value on the calculation date (6.5): 0-90, 90-180, 180-270 (mean of 180
  // and 360), 270-360. Coupon 3 spans 78 to 169 days; coupon 4 is stretched to 01/06/2026
  // (351 days).
  const double i1 = 6.5, i2 = Implicito(6, 180, 6.5, 90), i3 = Implicito(6.5, 270, 6, 180);
  struct {
    const char* nombre;
    const char* base_mensual;  // update of TAB's monthly base
    double tasa3, tasa4;
  } casos[] = {
      // Validity 90: coupon 4 (round(351/90) - round(169/90) = 2 periods) is cut to 169 + 90.
      {"vigencia", "BASE_MENSUAL_TASA = 0, VIGENCIA_MESES = 0", i1 + 79 * (i2 - i1) / 90, i2 + 79 * (i3 - i2) / 90},
      // A monthly base of 30 over 2 months: a period of 60 days; both coupons are cut, to 78 + 60
      // and 169 + 60.
      {"base mensual", "BASE_MENSUAL_TASA = 30, VIGENCIA_MESES = 2", i1 + 18 * (i2 - i1) / 60,
       i2 + 49 * (i3 - i2) / 60},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta(QStringLiteral("UPDATE KX_FIN_TASA_BASE SET %1 WHERE COD_TASA_BASE = 'TAB'").arg(c.base_mensual));
    Tabla(4);
    tabla[4].Fecha_Vcto = F(2026, 6, 1);
    for (int k = 1; k <= 4; ++k) {
      tabla[k].Operacion = QStringLiteral("+");
      tabla[k].Factor = 0.25;
    }
    TRegistro_TasFlot f = Pedido(3, "TAB", "+", 0.25);
    const TRespuesta x = Tasa(f, "FUTUROIMP");
    ASSERT_TRUE(x.ok) << x.mensaje.toStdString();
    EXPECT_TRUE(x.todos);
    const double esperadas[] = {c.tasa3, c.tasa4};
    for (int k = 3; k <= 4; ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(tabla[k].Tasa_Flujo, esperadas[k - 3], 1e-12);
      EXPECT_NEAR(tabla[k].Valor_Tasa, (esperadas[k - 3] + 0.25) * 365 / 360, 1e-12);
    }
  }
}

}  // namespace
