// Floating-rate flows: capitalization factors, amortization grown by the capitalizations,
// the last balance, the annuity, the purchase views, the rate as of a past maturity.
#include <cmath>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Variables_Valorizacion.h"
#include "Fechas_Prueba.h"
#include "Flujos_Flotantes.h"
#include "Futuros_Implicitos.h"
#include "Tabla_Mem_Desarr_TFija.h"

namespace flujos_flotantes {

double R8(double v) { return std::round(v * 1e8) / 1e8; }

// Base 100, three coupons 01/07/2024, 01/01/2025, 01/07/2025 from the issue 01/01/2024; par
// rate "TPAR" simple on 365 actual days. Rows without a rate code take the flow's operation
// on its factor as their rate: "+" 5 is 5 %.
class Flujos_Flotantes : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    direcciones = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones.get();
    dFecha_Hora_Log = F(2099, 1, 1);
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIARIO', 'DIA', 'D', NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TPAR', 'T', 'Tasa', NULL, 'CL', 'DIARIO', 'DIA')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB', 'T', 'Tasa', NULL, 'CL', 'DIARIO', 'DIA')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TPAR', 365, 'S', 0, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB', 365, 'S', 0, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
        "VALUES ('TPAR', 'N', 6, 'V', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
        "VALUES ('TAB', 'N', 6, 'V', 100)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('CALC', 0, 'DIA', 'N', 'D', 'FECCALC', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 7, 1) + ", 'TAB', 'BC', 'TAB', 4, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 8, 1) + ", 'TAB', 'BC', 'TAB', 6, NULL)",
    });
    des.TASA_VALOR_PAR = "TPAR";
    des.BASE_ORIGINAL = 100;
    des.NRO_CUPONES = 3;
    des.DECIMAL_AJUSTE = 8;
    des.TIPO_AJUSTE = "R";
    des.TASA_FLOTANTE = "S";
    fechas.Fecha_Emision = F(2024, 1, 1);
    fechas.Fecha_Compra = F(2024, 1, 1);
    fechas.Fecha_Calculo = F(2024, 8, 1);
    Filas(0, 0);
    iUltimo_Cupon = 3;
  }
  void TearDown() override {
    Libera_Tablas_Tasas_Mem();
    dmIdentidad_Direccion = nullptr;
    direcciones.reset();
    dmComunInversiones = nullptr;
    inversiones.reset();
    iUltimo_Cupon = 0;
    TPruebaBaseDatos::TearDown();
  }
  // The rows as loaded: amortizations 0, a2, 100 - a2, kept also as the purchase-date
  // amortizations (as the loader does), every coupon with the capitalization factor.
  void Filas(double factor_cap, double a2) {
    tabla.assign(4, TRegArrayMemDesarr{});
    const TFecha vctos[] = {F(2024, 1, 1), F(2024, 7, 1), F(2025, 1, 1), F(2025, 7, 1)};
    cargadas[1] = 0;
    cargadas[2] = a2;
    cargadas[3] = 100 - a2;
    for (int k = 1; k <= 3; ++k) {
      TRegArrayMemDesarr& f = tabla[k];
      f.Nro_Cupon = k;
      f.Fecha_Vcto_Anterior = vctos[k - 1];
      f.Fecha_Vcto = vctos[k];
      f.Dias_Base_PAR = 365;
      f.Operacion = "+";
      f.Factor = 5;
      f.Factor_cap = factor_cap;
      f.Saldo_Insoluto = 100 - (k > 2 ? a2 : 0);
      f.Amortizacion = cargadas[k];
      f.Amortizaciones_Segun_Fecha_de_Compra = cargadas[k];
    }
  }
  void Calcula() {
    ok = false;
    Calcula_Valores_Tasa_Flotante(des, fechas, "PROYSIMPLE", tabla, ok, mensaje, titulo);
  }
  // Days of coupon k's period.
  double Dias(int k) const { return tabla[k].Fecha_Vcto.Dias() - tabla[k].Fecha_Vcto_Anterior.Dias(); }

  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TdmIdentidad_Direccion> direcciones;
  TReg_descriptor des;
  TRegistro_Fechas fechas;
  TArray_Mem_Desarr tabla;
  double cargadas[4] = {};
  bool ok = false;
  QString mensaje, titulo;
};

// Each coupon, from the rows: I = round(5 % x days / 365 x previous balance); the factor's share
// is capitalized; the loaded amortization grows with the capitalized total; the last one pays
// the whole balance.
TEST_F(Flujos_Flotantes, FactoresDeCapitalizacion) {
  struct {
    double factor_cap;
    double amortizacion_2;
  } casos[] = {{0, 0}, {1, 0}, {0.5, 0}, {1, 50}, {0, 50}, {8, 0}};
  for (const auto& c : casos) {
    Filas(c.factor_cap, c.amortizacion_2);
    Calcula();
    ASSERT_TRUE(ok) << c.factor_cap << " " << mensaje.toStdString();
    EXPECT_TRUE(des.bSin_Tasa_en_Flujos);
    // Factor_cap 8 capitalizes Factor x I / rate = the whole interest.
    const double parte = c.factor_cap == 8 ? 1 : c.factor_cap;
    double saldo = 100, capitalizado = 0;
    for (int k = 1; k <= 3; ++k) {
      const TRegArrayMemDesarr& f = tabla[k];
      EXPECT_DOUBLE_EQ(f.Valor_Tasa, 5) << k;
      const double interes = R8(0.05 * Dias(k) / 365 * saldo);
      const double cap = R8(interes * parte);
      capitalizado += cap;
      const double amortizacion = k == 3 ? saldo + cap : R8(cargadas[k] * capitalizado / 100 + cargadas[k]);
      EXPECT_NEAR(f.Capitalizado_Cupon, cap, 1e-12) << c.factor_cap << " " << k;
      EXPECT_NEAR(f.Capitalizado, capitalizado, 1e-12) << c.factor_cap << " " << k;
      EXPECT_NEAR(f.Interes, R8(interes - cap), 1e-12) << c.factor_cap << " " << k;
      EXPECT_NEAR(f.Amortizacion, amortizacion, 1e-12) << c.factor_cap << " " << k;
      EXPECT_NEAR(f.Valor_Cupon, f.Interes + f.Amortizacion, 1e-12);
      EXPECT_EQ(f.Saldo_insoluto_Sin_Capitalizaciones, 100 - (k > 2 ? c.amortizacion_2 : 0));
      saldo = saldo + cap - amortizacion;
      EXPECT_NEAR(f.Saldo_Insoluto, saldo, 1e-9) << c.factor_cap << " " << k;
    }
    EXPECT_NEAR(tabla[3].Saldo_Insoluto, 0, 1e-12);  // the balance ends at 0
  }
}

}  // namespace flujos_flotantes

namespace flujos_flotantes {

// Without a rate value, factors 8 and 9 divide 0 by 0: a coupon without interest capitalizes 0.
TEST_F(Flujos_Flotantes, CapitalizacionSinTasaNiInteres) {
  for (double factor_cap : {8.0, 9.0}) {
    Filas(factor_cap, 0);
    for (int k = 1; k <= 3; ++k) tabla[k].Factor = 0;
    Calcula();
    ASSERT_TRUE(ok) << factor_cap << " " << mensaje.toStdString();
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(tabla[k].Capitalizado_Cupon, 0) << k;
      EXPECT_EQ(tabla[k].Interes, 0) << k;
    }
    EXPECT_EQ(tabla[3].Amortizacion, 100);
  }
}

TEST_F(Flujos_Flotantes, AnualidadPagaSoloLaAmortizacionAlFinal) {
  Ejecuta("UPDATE KX_FIN_TASA_CONVER SET Anualidad = 'A' WHERE Cod_Tasa_Base = 'TPAR'");
  Calcula();
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_EQ(tabla[3].Interes, 0);
  EXPECT_EQ(tabla[3].Valor_Cupon, tabla[3].Amortizacion);
  EXPECT_EQ(tabla[3].Valor_Cupon, 100);
  EXPECT_GT(tabla[2].Interes, 0);
}

// Purchase on the first maturity, calculation after the second: coupon 1 is seen as paid,
// coupon 2 falls between the purchase and the calculation.
TEST_F(Flujos_Flotantes, VistasDesdeLaCompra) {
  Filas(0.5, 40);
  fechas.Fecha_Compra = F(2024, 7, 1);
  fechas.Fecha_Calculo = F(2025, 2, 1);
  Calcula();
  ASSERT_TRUE(ok) << mensaje.toStdString();
  const TRegArrayMemDesarr &c1 = tabla[1], &c2 = tabla[2], &c3 = tabla[3];
  EXPECT_EQ(c1.Amortizaciones_Segun_Fecha_de_Compra, c1.Amortizacion);
  EXPECT_EQ(c1.Saldo_Insoluto_Segun_Fecha_de_Compra, c1.Saldo_Insoluto);
  EXPECT_EQ(c1.Capitalizado_Segun_Fecha_de_Compra, c1.Capitalizado);
  // After the purchase the capitalized amount stays that of the purchase.
  EXPECT_EQ(c2.Capitalizado_Segun_Fecha_de_Compra, c1.Capitalizado);
  EXPECT_NEAR(c2.Amortizaciones_Segun_Fecha_de_Compra, R8(40 * c1.Capitalizado / 100 + 40), 1e-12);
  EXPECT_NEAR(c2.Saldo_Insoluto_Segun_Fecha_de_Compra,
              R8(c1.Saldo_Insoluto_Segun_Fecha_de_Compra - c2.Amortizaciones_Segun_Fecha_de_Compra), 1e-12);
  EXPECT_NEAR(c3.Amortizaciones_Segun_Fecha_de_Compra, c2.Saldo_Insoluto_Segun_Fecha_de_Compra, 1e-12);
  EXPECT_NEAR(c3.Saldo_Insoluto_Segun_Fecha_de_Compra, 0, 1e-12);
  // Between purchase and calculation: coupon 2 only.
  EXPECT_EQ(c1.Capitalizado_Entre_Compra_y_Calculo, 0);
  EXPECT_NEAR(c2.Capitalizado_Entre_Compra_y_Calculo, c2.Capitalizado_Cupon, 1e-12);
  const double amortizado = R8(c2.Amortizacion * c2.Capitalizado_Cupon / (100 + c2.Capitalizado));
  EXPECT_NEAR(c2.Amortizaciones_de_Capitalizado_Entre_Compra_y_Calculo, amortizado, 1e-12);
  EXPECT_NEAR(c2.Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado, R8(c2.Capitalizado_Cupon - amortizado),
              1e-12);
  EXPECT_EQ(c3.Capitalizado_Entre_Compra_y_Calculo, c2.Capitalizado_Entre_Compra_y_Calculo);
  EXPECT_EQ(c3.Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado,
            c2.Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado);
}

// Rate on the calculation date: a coupon that has matured takes the value of its maturity.
TEST_F(Flujos_Flotantes, TasaDeUnCuponVencidoASuVencimiento) {
  for (int k = 1; k <= 3; ++k) {
    tabla[k].Tipo_Tasa = "TAB";
    tabla[k].Tratamiento = "CALC";
    tabla[k].Factor = 0;
  }
  Calcula();
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_FALSE(des.bSin_Tasa_en_Flujos);
  EXPECT_EQ(tabla[1].Valor_Tasa, 4);
  EXPECT_EQ(tabla[1].Fecha_Tasa, F(2024, 7, 1));
  EXPECT_EQ(tabla[2].Valor_Tasa, 6);
  EXPECT_EQ(tabla[2].Fecha_Tasa, F(2024, 8, 1));
  EXPECT_EQ(tabla[1].Tasa_Flujo, 4);
  EXPECT_NEAR(tabla[1].Interes, R8(0.04 * Dias(1) / 365 * 100), 1e-12);
  EXPECT_NEAR(tabla[2].Interes, R8(0.06 * Dias(2) / 365 * 100), 1e-12);
}

TEST_F(Flujos_Flotantes, FechaDeCalculoInvalida) {
  fechas.Fecha_Calculo = TFecha();
  tabla[1].Interes = 7;
  Calcula();
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Calcula Valores Tasa Flotante");
  EXPECT_EQ(mensaje, "Fecha de cálculo no es una fecha válida (Mala)");
  EXPECT_EQ(tabla[1].Interes, 7);
}

// A failing rate lookup keeps the new values of the coupons before it.
TEST_F(Flujos_Flotantes, FallaDeUnCuponConservaLosAnteriores) {
  tabla[2].Tipo_Tasa = "TAB";
  tabla[2].Tratamiento = "NOEXISTE";
  tabla[3].Interes = 7;
  Calcula();
  EXPECT_FALSE(ok);
  EXPECT_FALSE(mensaje.isEmpty());
  EXPECT_EQ(tabla[1].Valor_Tasa, 5);
  EXPECT_GT(tabla[1].Interes, 0);
  EXPECT_EQ(tabla[3].Interes, 7);
}

TEST_F(Flujos_Flotantes, ModoMemoriaIgualABaseDeDatos) {
  for (int k = 1; k <= 3; ++k) {
    tabla[k].Tipo_Tasa = "TAB";
    tabla[k].Tratamiento = "CALC";
    tabla[k].Factor = 0;
    tabla[k].Factor_cap = 0.5;
  }
  const TArray_Mem_Desarr cargada = tabla;
  Calcula();
  ASSERT_TRUE(ok) << mensaje.toStdString();
  const TArray_Mem_Desarr base = tabla;
  tabla = cargada;
  sValoriza_Memoria = "SI";
  Calcula();
  ASSERT_TRUE(ok) << mensaje.toStdString();
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(tabla[k].Valor_Tasa, base[k].Valor_Tasa) << k;
    EXPECT_EQ(tabla[k].Fecha_Tasa, base[k].Fecha_Tasa) << k;
    EXPECT_EQ(tabla[k].Interes, base[k].Interes) << k;
    EXPECT_EQ(tabla[k].Capitalizado, base[k].Capitalizado) << k;
    EXPECT_EQ(tabla[k].Amortizacion, base[k].Amortizacion) << k;
    EXPECT_EQ(tabla[k].Saldo_Insoluto, base[k].Saldo_Insoluto) << k;
    EXPECT_EQ(tabla[k].Saldo_Insoluto_Segun_Fecha_de_Compra, base[k].Saldo_Insoluto_Segun_Fecha_de_Compra) << k;
  }
}

TEST(Flujos_Flotantes_Carga, LaCargaLlamaALosFlujosFlotantes) {
  EXPECT_EQ(Calculo_Valores_Tasa_Flotante, &Calcula_Valores_Tasa_Flotante);
}

}  // namespace flujos_flotantes
