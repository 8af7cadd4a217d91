// The valuation entry point driven as the treasury report asks for it: the demo bullet of 5 %
// with four semi-annual coupons on day 15, 1,000,000 CLP at 6 %, on dates around a coupon.
#include <gtest/gtest.h>

#include <cmath>

#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Tabla_Desarrollo_Prueba.h"
#include "Valoriza_Instrumento.h"

namespace {

class ValorizaInstrumento : public TPruebaTablaDesarrollo {
 protected:
  // The request of the treasury report for the bullet on the date.
  static TRegistro_Valoriza_In Pedido(TFecha calculo) {
    TRegistro_Valoriza_In in;
    in.Tipo_Instrumento = QStringLiteral("S");
    in.sEmisor = QStringLiteral("TGR");
    in.sInstrumento = QStringLiteral("BTP");
    in.sSerie = QStringLiteral("0500126");
    in.dFecha_Vig = F(2024, 1, 15);
    in.Nemotecnico = in.Nemotecnico_Original = QStringLiteral("BTP0500126");
    in.dTasaEmision = 5;
    in.sUnidadMonetaria = in.sMoneda_Conversion = QStringLiteral("CLP");
    in.sTipoNominales = QStringLiteral("V");
    in.dFechaEmision = F(2024, 1, 15);
    in.dFechaVencimiento = F(2026, 1, 15);
    in.dFechaCalculo = in.dFechaCalculoOriginal = in.dFechaPago = calculo;
    in.dFechaCompra = calculo;
    in.Con_Cupon = true;
    in.Valoriza_Par_Pte = QStringLiteral("AMBOS");
    in.Tabla_Desarr_Cargada = in.Descriptor_Cargado = QStringLiteral("NO");
    in.Tasa_Compra = 6;
    in.Considera_Devengamiento_Formula = QStringLiteral("NO");
    in.Forzar_Uso_Formula_PAR = in.Forzar_Uso_Formula_PTE = QStringLiteral("SI");
    in.Formula_PAR = QStringLiteral("PAR-BULLET");
    in.Formula_PTE = QStringLiteral("TIR-365");
    in.Emision_Implicita = QStringLiteral("N");
    in.LLamado_por = QStringLiteral("INFORME");
    in.Proceso_Valuacion = QStringLiteral("INFORME");
    return in;
  }
  struct TResultado {
    bool ok = false;
    QString titulo, mensaje;
    TRegistro_Valoriza_Out out;
  };
  static TResultado Valoriza(TFecha calculo) {
    TRegistro_Valoriza_In in = Pedido(calculo);
    TResultado r;
    r.out.Nominales = 1e6;
    r.out.TasaCalculo = 6;
    Valoriza_Instrumento(in, r.out, r.titulo, r.ok, r.mensaje);
    return r;
  }
};

// Disabled until the accrual-start treatment "INIPER" of the forced formulas finds its dates for
// this request ("No existe fecha para: INIPER").
TEST_F(ValorizaInstrumento, BalaAntesDeUnCupon) {
  sValoriza_Memoria = QStringLiteral("NO");
  Carga_Memoria_Calculo_Vencimientos(F(2024, 3, 1));
  const TResultado r = Valoriza(F(2024, 3, 1));
  ASSERT_TRUE(r.ok) << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
  // Flows of 2.5 and 102.5 per 100 discounted at 6 % compound over days / 365 from 2024-03-01.
  const double pv = 1e4 * (2.5 / std::pow(1.06, 136 / 365.0) + 2.5 / std::pow(1.06, 320 / 365.0) +
                           2.5 / std::pow(1.06, 501 / 365.0) + 102.5 / std::pow(1.06, 685 / 365.0));
  // Par: 100 accrued 46 days from 2024-01-15 at the effective rate 5 % compound, base 365.
  const double par = 1e6 * std::pow(1.05, 46 / 365.0);
  EXPECT_EQ(r.out.ValorInvertidoUM, std::round(pv));
  EXPECT_EQ(r.out.Valor_Par_UM, std::round(par));
  EXPECT_NEAR(r.out.PorcentajePar, std::round(pv / par * 1e6) / 1e4, 1e-9);
}

}  // namespace
