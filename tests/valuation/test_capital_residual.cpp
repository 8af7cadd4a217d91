// Residual capital of a position, the readjustment of an amount by the exception of a coupon and
// the start of the accrual period over cut coupons.
#include <gtest/gtest.h>

#include "Capital_Residual.h"
#include "Tabla_Desarrollo_Prueba.h"
#include "Tabla_Mem_Desarr.h"

namespace capital_residual {

class Capital_Residual_Prueba : public TPruebaTablaDesarrollo {
 protected:
  // Five semi-annual coupons from 2024-01-15 of 20 amortization each, 1.5 % interest on the
  // balance (the demo's UF series G of BCH/BCU, whose coupon 3 has an exception).
  void SetUp() override {
    TPruebaTablaDesarrollo::SetUp();
    des.CODIGO_EMISOR = "BCH";
    des.CODIGO_INSTRUMENTO = "BCU";
    des.SERIE = "G";
    des.NRO_CUPONES = 5;
    des.BASE_ORIGINAL = 100;
    des.BASE_CONVERSION = 100;
    tabla.assign(6, {});
    iUltimo_Cupon = 5;
    double saldo = 100;
    for (int k = 1; k <= 5; ++k) {
      TRegArrayMemDesarr& r = tabla[k];
      r.Nro_Cupon = k;
      r.Interes = saldo * 0.015;
      r.Amortizacion = 20;
      saldo -= 20;
      r.Saldo_Insoluto = r.Saldo_Insoluto_Original = saldo;
      r.Fecha_Vcto_Anterior = k == 1 ? F(2024, 1, 15) : tabla[k - 1].Fecha_Vcto;
      r.Fecha_Vcto = TFecha::Desde(QDate(2024, 1, 15).addMonths(6 * k));
      r.Factor_Varcam = 1;
    }
  }
  void Calcula(const char* tipo, TFecha calculo) {
    Capital_Residual(tipo, des, tabla, true, 1000, F(2024, 1, 15), calculo, F(2024, 1, 15), ok, mensaje, titulo,
                     capital, sin_reajuste);
  }
  TReg_descriptor des;
  TArray_Mem_Desarr tabla;
  QString mensaje, titulo;
  bool ok = false;
  double capital = -1, sin_reajuste = -1;
};

TEST_F(Capital_Residual_Prueba, CapitalSegunElCuponVigente) {
  des.CODIGO_EMISOR = "K";  // no exception
  struct {
    const char* caso;
    const char* tipo;
    const char* nominales;
    TFecha calculo;
    double capital;
  } casos[] = {
      {"primer cupon: la base completa", "S", "V", F(2024, 3, 1), 1000},
      {"tras el cupon 2: el saldo del 2", "S", "V", F(2025, 3, 1), 600},
      {"en el vencimiento 2 con cupon: el saldo del 1", "S", "V", F(2025, 1, 15), 800},
      {"un flujo con nominal final: sin su interes", "U", "F", F(2024, 3, 1), 1000 / 1.015},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    des.TIPO_NOMINALES = c.nominales;
    Calcula(c.tipo, c.calculo);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_DOUBLE_EQ(sin_reajuste, c.capital);
    EXPECT_DOUBLE_EQ(capital, c.capital);
  }
}

TEST_F(Capital_Residual_Prueba, LaExcepcionDelCuponVigenteReajustaElCapital) {
  Calcula("S", F(2025, 3, 1));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_DOUBLE_EQ(sin_reajuste, 600);
  EXPECT_DOUBLE_EQ(capital, 630);  // (110 / 100 - 1) x 50 % + 1 = 1.05

  double reajustado = 0, reajuste = -1, factor = 0;
  TRegistro_Fechas fechas;
  Aplica_Factor_Variacion("K", "BCU", "G", 600, 3, fechas, F(2025, 3, 1), ok, mensaje, titulo, reajustado, reajuste,
                          factor);
  EXPECT_TRUE(ok);
  EXPECT_EQ(reajustado, 600);
  EXPECT_EQ(reajuste, 0);
  EXPECT_EQ(factor, 1);
}

TEST_F(Capital_Residual_Prueba, CuponesCortadosTrasElVigente) {
  des.CODIGO_EMISOR = "K";
  tabla[3].Cupon_Cortado = tabla[4].Cupon_Cortado = true;
  // The accrual of coupon 3 starts at the maturity before the first coupon still held (5).
  EXPECT_EQ(Vencimiento_Anterior_No_Cortado(tabla, 3, F(2024, 1, 15)), tabla[4].Fecha_Vcto);
  EXPECT_EQ(Vencimiento_Anterior_No_Cortado(tabla, 2, F(2024, 1, 15)), tabla[1].Fecha_Vcto);
  EXPECT_EQ(Vencimiento_Anterior_No_Cortado(tabla, 1, F(2024, 1, 15)), F(2024, 1, 15));
  Calcula("S", F(2025, 3, 1));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_DOUBLE_EQ(sin_reajuste, 200);
}

// Every coupon after the date cut: the steps over cut rows stop at the last row, and no row past
// the table is read.
TEST_F(Capital_Residual_Prueba, TodosLosCuponesSiguientesCortados) {
  des.CODIGO_EMISOR = "K";
  tabla[4].Cupon_Cortado = tabla[5].Cupon_Cortado = true;
  EXPECT_EQ(Vencimiento_Anterior_No_Cortado(tabla, 4, F(2024, 1, 15)), tabla[4].Fecha_Vcto);
  EXPECT_EQ(Vencimiento_Anterior_No_Cortado(tabla, 6, F(2024, 1, 15)), tabla[5].Fecha_Vcto);
  Calcula("S", F(2025, 8, 1));
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Cupon vigente en Tabla de Desarrollo");
  EXPECT_EQ(mensaje,
            "No se encontro cupon vigente con fecha:01/08/2025\nPara Emisor      : K\n     Instrumento : "
            "BCU\n     Serie       : G.");
}

TEST_F(Capital_Residual_Prueba, BaseDeConversionCero) {
  des.BASE_CONVERSION = 0;
  for (TFecha calculo : {F(2024, 3, 1), F(2025, 3, 1)}) {
    Calcula("S", calculo);
    EXPECT_FALSE(ok);
    EXPECT_EQ(titulo, "Valuación");
    EXPECT_EQ(mensaje, "Base Conversión de Instrumento no puede ser igual a cero");
    EXPECT_EQ(capital, 0);
  }
}

}  // namespace capital_residual
