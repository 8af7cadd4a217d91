// The valuation entry point on the kinds valued without a formula (CORA, repos, forwards) and on
// recognition bonds, with the request filled as the treasury report fills it: CLP portfolio,
// zero amounts in the result except the nominal, the market rate and, for repos and forwards,
// the agreed amount.
#include <gtest/gtest.h>

#include <cmath>

#include "Bono_IPC_CORA.h"
#include "DM_Global_Var.h"
#include "Redondeo.h"
#include "Tabla_Desarrollo_Prueba.h"
#include "Valoriza_Instrumento.h"

namespace valoriza_instrumento_especiales {

class ValorizaEspeciales : public TPruebaTablaDesarrollo {
 protected:
  void SetUp() override {
    TPruebaTablaDesarrollo::SetUp();
    sValoriza_Memoria.clear();
    const QString descriptor = QStringLiteral(
        "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, SERIE_BOLSA, "
        "FECHA_EMISION, TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON, PLAZO_EN_ANOS, "
        "TIPO_AMORTIZAC, NRO_CUPONES, PERIODO_PAGO, TIPO_VENCIMIENTO, DIA_VENCIMIENTO, DECIMAL_AJUSTE, TIPO_AJUSTE, "
        "BASE_ORIGINAL, BASE_CONVERSION, COD_CALC_PAR_D, COD_CALC_TIR_D, OPCION_PREPAGO, FECHA_PREPAGO, "
        "PRECIO_PREPAGO, TASA_FLOTANTE, TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO, PERIODO_GRACIA) VALUES ('TGR', "
        "'CORA', '%1', '2025-01-02 00:00:00.000', 'CORA%1', '2025-01-02 00:00:00.000', 3.0, 3.0, 'CORA365', "
        "'CORA365', 'UF', 5, 'BULLET', 1, 0, 'CD', 0, 4, 'R', 100, %2, 'CORA', 'CORA', 'N', NULL, NULL, 'N', 'N', "
        "'N', 'CUPON', 0)");
    Ejecuta(QStringList{
        // The repo's base rate: 0.5 % per 30 days, simple.
        "INSERT INTO KX_SYS_MONEDAS VALUES ('PAC30', 'T', 'Pacto 30 dias', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('PAC30', 30, 'S', 30, 30, 1, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
        "('PAC30', 'N', 1, 'V', 100)",
        // Spot and points of the forward; its method by instrument.
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 3, 15) + ", 'USD', 'BC', 'CLP', 950, NULL)",
        "INSERT INTO KX_SYS_VAL_TRAMO VALUES ('USD', 'BOLSA', 'BC', 'CLP', " + L(2024, 3, 15) + ", 0, 2000, 2.35)",
        "INSERT INTO KX_FIN_MET_VALUAC (Proceso, Transaccion, Cartera, Pais, Emisor, Instrumento, Serie, Motivo, "
        "Moneda_Instrum, Fecha_Desde, Fecha_Hasta, Tipo_Valuac, Formula_Pte, Base_Precio, Mon_Ind, Origen, "
        "Tasa_Base_TabDesarr, Codigo_Formula_TabDesarr) VALUES ('', '', '', '', '', 'FWD', '', '', '', " +
            L(2000, 1, 1) + ", NULL, 'FW TC+FX', '', 100, '', 'BOLSA', '', '')",
        "INSERT INTO KX_FIN_MET_VALUAC (Proceso, Transaccion, Cartera, Pais, Emisor, Instrumento, Serie, Motivo, "
        "Moneda_Instrum, Fecha_Desde, Fecha_Hasta, Tipo_Valuac, Formula_Pte, Base_Precio, Mon_Ind, Origen, "
        "Tasa_Base_TabDesarr, Codigo_Formula_TabDesarr) VALUES ('', '', '', '', '', 'FW-USD-CLP', '', '', '', " +
            L(2000, 1, 1) + ", NULL, 'FW TC+FX', '', 100, '', 'BOLSA', '', '')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento, SI_NO_DESCRIPTOR, Tipo_Instrumento) VALUES "
        "('FW-USD-CLP', 'Forward dólar peso', 'NO', 'U')",
        // CORA in UF without formulas (its codes have no definition), a second series of base 0.
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('CORA', 'CORA')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CORA365', 'T', 'Tasa CORA', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('CORA365', 365, 'C', 30, 0, 0, 'EXACTOS')",
        descriptor.arg(QStringLiteral("C1"), QStringLiteral("100")),
        descriptor.arg(QStringLiteral("C0"), QStringLiteral("0")),
        // The recognition bond's formulas and index values; the UF of its calculation date.
        "INSERT INTO KX_FIN_FORMULA_PAR (Codigo_Formula, Cod_Utiliza_tasa) VALUES ('BR', 'S')",
        "INSERT INTO KX_FIN_FORMULA_TIR (Codigo_Formula, Cod_Utiliza_tasa) VALUES ('BR', 'S')",
        // The monthly index in force on a date is the one of the last 1st before it.
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2017, 5, 1) + ", 'IPC', 'BC', 'CLP', 100, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2020, 3, 1) + ", 'IPC', 'BC', 'CLP', 110, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2020, 3, 2) + ", 'UF', 'BC', 'CLP', 28500, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(1979, 7, 1) + ", 'IPC', 'BC', 'CLP', 10, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(1984, 1, 1) + ", 'IPC', 'BC', 'CLP', 20, NULL)",
    });
  }
  void TearDown() override {
    sValoriza_Memoria.clear();
    TPruebaTablaDesarrollo::TearDown();
  }

  // The treasury report's request; the result record holds the nominal and the market rate.
  static TRegistro_Valoriza_In Pedido(const QString& tipo, const QString& emisor, const QString& instrumento,
                                      const QString& serie, const QString& nemotecnico, const QString& um,
                                      TFecha emision, TFecha vencimiento, TFecha calculo) {
    TRegistro_Valoriza_In in;
    in.Tipo_Instrumento = tipo;
    in.sEmisor = emisor;
    in.sInstrumento = instrumento;
    in.sSerie = serie;
    in.Nemotecnico = in.Nemotecnico_Original = nemotecnico;
    in.sUnidadMonetaria = um;
    in.sTipoNominales = QStringLiteral("V");
    in.dFechaEmision = emision;
    in.dFechaVencimiento = vencimiento;
    in.dFechaCalculo = in.dFechaCalculoOriginal = calculo;
    in.dFechaCompra = emision;
    in.dFechaPago = vencimiento;
    in.sMoneda_Conversion = QStringLiteral("CLP");
    in.Con_Cupon = true;
    in.Valoriza_Par_Pte = QStringLiteral("AMBOS");
    in.Tabla_Desarr_Cargada = QStringLiteral("NO");
    in.Cartera = QStringLiteral("NEGOCIACION");
    return in;
  }
  struct TResultado {
    bool ok = false;
    QString titulo, mensaje;
    TRegistro_Valoriza_Out out;
  };
  static TResultado Valoriza(TRegistro_Valoriza_In in, double nominales, double tasa, double par_um = 0) {
    TResultado r;
    r.out.Nominales = nominales;
    r.out.TasaCalculo = tasa;
    r.out.Valor_Par_UM = par_um;
    r.mensaje = QStringLiteral("mensaje anterior");
    Valoriza_Instrumento(in, r.out, r.titulo, r.ok, r.mensaje);
    return r;
  }
  static TRegistro_Valoriza_In Pedido_Cora(const QString& serie, TFecha calculo) {
    return Pedido("S", "TGR", "CORA", serie, "CORA" + serie, "UF", F(2025, 1, 2), F(2030, 1, 2), calculo);
  }
};

// I1 = I0 and t = 0: 100 per 100. Par in both currencies is the UF par; the present value in UF
// is the formula's, converted at the UF of the day and rounded to pesos.
TEST_F(ValorizaEspeciales, CoraAncla) {
  const TResultado r = Valoriza(Pedido_Cora("C1", F(2025, 1, 2)), 1000, 5);
  ASSERT_TRUE(r.ok) << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
  EXPECT_TRUE(r.mensaje.isEmpty()) << r.mensaje.toStdString();
  EXPECT_EQ(r.out.Valor_Par_Base, 100);
  EXPECT_EQ(r.out.Valor_Par_UM, 1000);
  EXPECT_EQ(r.out.Valor_Par_MC, 1000);
  // Five whole years, no month left: G = 1, S = (100 + 15) / 100 x 1000; 1826 days at 5 %.
  const double p = Redondea(4, 1150 / (std::pow(std::pow(1.05, 1.0 / 365), 1826) * 1000));
  EXPECT_DOUBLE_EQ(r.out.PorcentajePar, p * 100);
  EXPECT_DOUBLE_EQ(r.out.ValorInvertidoUM, 1000 * p);
  EXPECT_EQ(r.out.ValorInvertidoMC, std::round(1000 * p * 38404.13));
  EXPECT_EQ(r.out.fValor_Final_UM, 0);
}

// Off the anchor, the entry point hands the formula's values on: its present value becomes the
// UF value, and the peso value is that converted on the calculation date.
TEST_F(ValorizaEspeciales, CoraComoLaFormula) {
  const TResultado r = Valoriza(Pedido_Cora("C1", F(2025, 2, 2)), 1000, 5);
  ASSERT_TRUE(r.ok) << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
  bool ok = false;
  QString mensaje, titulo;
  double inv = 0, porcentaje = 0, par_um = 0, par_base = 0;
  Calculo_PTE_CORA("TGR", "CORA", "C1", ok, mensaje, titulo, inv, porcentaje, par_um, par_base, 100, 5, 3, 1000, 1,
                   "CORA365", F(2030, 1, 2), F(2025, 1, 2), F(2025, 2, 2));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_GT(par_base, 100);
  EXPECT_DOUBLE_EQ(r.out.Valor_Par_Base, par_base);
  EXPECT_DOUBLE_EQ(r.out.Valor_Par_UM, par_um);
  EXPECT_DOUBLE_EQ(r.out.Valor_Par_MC, std::round(par_um));
  EXPECT_DOUBLE_EQ(r.out.PorcentajePar, porcentaje);
  EXPECT_DOUBLE_EQ(r.out.ValorInvertidoUM, inv);
  EXPECT_EQ(r.out.ValorInvertidoMC, std::round(inv * 38532.27));
}

TEST_F(ValorizaEspeciales, CoraConBaseCeroFalla) {
  const TResultado r = Valoriza(Pedido_Cora("C0", F(2025, 2, 2)), 1000, 5);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.titulo, "Valuación");
  EXPECT_EQ(r.mensaje, "Base Conversión de Instrumento no puede ser igual a cero");
}

// 1,000,000 CLP at 0.5 % per 30 days simple, 01/03 to 31/03, on 15/03. The routines' amounts go
// through the final rounding by the peso rule: the 3 decimals of the "R" form do not survive.
TEST_F(ValorizaEspeciales, PactoPorTipoDeProceso) {
  struct {
    const char *tipo_instrumento, *tipo_proceso;
    double inv_um, par_mc;
  } casos[] = {
      {"P", "B", 997340, 0},         // par / F(15/03, 31/03), peso rule
      {"R", "B", 995025, 0},         // par / F(01/03, 31/03) = 995,024.876
      {"P", "I", 1002327, 1000000},  // par x F(01/03, 31/03) / F(15/03, 31/03) = 1,002,327.1277
      {"R", "I", 1002327, 1000000},  // the same to 3 decimals, then pesos
      {"P", "", 1005000, 1000000},   // par x F(01/03, 31/03), as the treasury report asks
      {"R", "", 1005000, 1000000},
  };
  for (const auto& c : casos) {
    TRegistro_Valoriza_In in = Pedido(c.tipo_instrumento, "BCH", "OMD_PACTO", "", "PACTO-1", "CLP", F(2024, 3, 1),
                                      F(2024, 3, 31), F(2024, 3, 15));
    in.Tasa_Base_Pacto = QStringLiteral("PAC30");
    in.Tipo_Proceso = QString::fromLatin1(c.tipo_proceso);
    const TResultado r = Valoriza(in, 1000000, 0.5, 1000000);
    const std::string caso = std::string(c.tipo_instrumento) + " " + c.tipo_proceso;
    ASSERT_TRUE(r.ok) << caso << " " << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
    EXPECT_TRUE(r.mensaje.isEmpty()) << caso;
    EXPECT_EQ(r.out.ValorInvertidoUM, c.inv_um) << caso;
    EXPECT_EQ(r.out.ValorInvertidoMC, c.inv_um) << caso;
    EXPECT_EQ(r.out.Valor_Par_UM, 1000000) << caso;
    EXPECT_EQ(r.out.Valor_Par_MC, c.par_mc) << caso;
  }
}

TEST_F(ValorizaEspeciales, PactoSinTasaBaseFalla) {
  TRegistro_Valoriza_In in =
      Pedido("P", "BCH", "OMD_PACTO", "", "PACTO-1", "CLP", F(2024, 3, 1), F(2024, 3, 31), F(2024, 3, 15));
  const TResultado r = Valoriza(in, 1000000, 0.5, 1000000);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.titulo, "Cálculo Pacto :");
  EXPECT_EQ(r.mensaje, " ¡No se a especificado Tasa Base Pacto Correcta ! ");
}

// 1,000 USD, spot 950 and 2.35 points for 90 days: 952.35 and 952,350 pesos. The instrument
// "FWD" (a forward without descriptor) and a forward code "FW-" value alike.
TEST_F(ValorizaEspeciales, ForwardPorPuntos) {
  for (const char* instrumento : {"FWD", "FW-USD-CLP"}) {
    const QString tipo = QString::fromLatin1(instrumento) == "FWD" ? "S" : "U";
    const TResultado r =
        Valoriza(Pedido(tipo, "BCH", instrumento, " ", "FWD-1", "USD", F(2024, 3, 1), F(2024, 6, 13), F(2024, 3, 15)),
                 1000, 0, 1000);
    ASSERT_TRUE(r.ok) << instrumento << " " << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
    EXPECT_TRUE(r.mensaje.isEmpty()) << instrumento;
    EXPECT_DOUBLE_EQ(r.out.Tipo_cambio, 950) << instrumento;
    EXPECT_DOUBLE_EQ(r.out.FX_Points, 2.35) << instrumento;
    EXPECT_DOUBLE_EQ(r.out.Tipo_cambio_fwd, 952.35) << instrumento;
    EXPECT_EQ(r.out.ValorInvertidoUM, 952350) << instrumento;
    EXPECT_EQ(r.out.Valor_Par_UM, 1000) << instrumento;
  }
}

// Pesos against dollars: the spot is below 1, the forward is 1 / (inverse spot + inverse points)
// and the value, in dollars, keeps its cents (it is not rounded again by the peso rule).
TEST_F(ValorizaEspeciales, ForwardConSpotMenorQueUno) {
  TRegistro_Valoriza_In in =
      Pedido("S", "BCH", "FWD", " ", "FWD-2", "CLP", F(2024, 3, 1), F(2024, 6, 13), F(2024, 3, 15));
  in.sMoneda_Conversion = QStringLiteral("USD");
  const TResultado r = Valoriza(in, 1000000, 0, 1000000);
  ASSERT_TRUE(r.ok) << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(r.out.Tipo_cambio, 1 / 950.0);
  EXPECT_DOUBLE_EQ(r.out.Tipo_cambio_fwd, 1 / 952.35);
  EXPECT_DOUBLE_EQ(r.out.ValorInvertidoUM, 1050.03);
}

// "A151010125": kind "B" (4 % a year), issue 01/05/2017 (index from 01/06/2017), maturity
// 01/01/2025; valued on 02/03/2020 in UF at 5 %.
TEST_F(ValorizaEspeciales, BonoDeReconocimiento) {
  TRegistro_Valoriza_In in =
      Pedido("B", "TGR", "BR", "BR", "A151010125", "UF", F(1981, 5, 1), F(2030, 1, 1), F(2020, 3, 2));
  const TResultado r = Valoriza(in, 1000, 5.123456);
  ASSERT_TRUE(r.ok) << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
  EXPECT_TRUE(r.mensaje.isEmpty()) << r.mensaje.toStdString();
  // q = 1.1; 2 years and 9 months accrued, 7 years and 7 months to maturity.
  const double q = 1.1;
  const double a_calculo = std::pow(1.04, 2) * (1 + 4.0 / 1200 * 9);
  const double a_final = std::pow(1.04, 7) * (1 + 4.0 / 1200 * 7);
  const double final_um = q * 1000 * a_final, par_mc = q * 1000 * a_calculo;
  const double d = F(2025, 1, 1).Dias() - F(2020, 3, 2).Dias();
  const double p = Redondea(4, final_um / std::pow(1.05123456, d / 365) / par_mc);
  EXPECT_NEAR(r.out.fValor_Final_UM, Redondea(4, final_um), 1e-9);
  EXPECT_DOUBLE_EQ(r.out.Valor_Par_UM_Sin_Reajuste, 1000 * a_calculo);
  // The indexed par becomes the par in the unit; in pesos it takes the peso rule.
  EXPECT_DOUBLE_EQ(r.out.Valor_Par_UM, par_mc);
  EXPECT_EQ(r.out.Valor_Par_MC, std::round(par_mc));
  EXPECT_DOUBLE_EQ(r.out.PorcentajePar, p * 100);
  EXPECT_DOUBLE_EQ(r.out.ValorInvertidoUM, par_mc * p);
  EXPECT_EQ(r.out.ValorInvertidoMC, std::round(par_mc * p * 28500));
  EXPECT_EQ(r.out.TasaCalculo, 5.1235);
}

// With margin parameters for its present-value formula the bond's rate is the one they give
// (here the descriptor's effective rate, 4 %), recorded as the rate used.
TEST_F(ValorizaEspeciales, BonoDeReconocimientoConMargen) {
  Ejecuta(
      "INSERT INTO KX_FIN_MET_PMARGEN (Cod_Formula, Fecha_Desde, Fecha_Aplica_1, Cod_Valor1, Operacion, "
      "Numero_Decimales) VALUES ('BR', " +
      L(2000, 1, 1) + ", 'FECCALC', 'TIREMI', '+', 4)");
  TRegistro_Valoriza_In in =
      Pedido("B", "TGR", "BR", "BR", "A151010125", "UF", F(1981, 5, 1), F(2030, 1, 1), F(2020, 3, 2));
  const TResultado r = Valoriza(in, 1000, 5.123456);
  ASSERT_TRUE(r.ok) << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
  EXPECT_EQ(r.out.TasaCalculo, 4);
  EXPECT_EQ(r.out.Rate_Used_Valuacion, 4);
  const double q = 1.1;
  const double final_um = q * 1000 * std::pow(1.04, 7) * (1 + 4.0 / 1200 * 7);
  const double par_mc = q * 1000 * std::pow(1.04, 2) * (1 + 4.0 / 1200 * 9);
  const double d = F(2025, 1, 1).Dias() - F(2020, 3, 2).Dias();
  EXPECT_DOUBLE_EQ(r.out.PorcentajePar, Redondea(4, final_um / std::pow(1.04, d / 365) / par_mc) * 100);
}

// "CBR-150385": kind "C", no accrual: the final value is q x nominal (index 10 to 20).
TEST_F(ValorizaEspeciales, BonoDeReconocimientoSinFactor) {
  const TResultado r = Valoriza(
      Pedido("B", "TGR", "BR", "BR", "CBR-150385", "CLP", F(1979, 6, 30), F(1985, 3, 15), F(1984, 1, 2)), 1000, 4);
  ASSERT_TRUE(r.ok) << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
  EXPECT_EQ(r.out.fValor_Final_UM, 2000);
  EXPECT_EQ(r.out.Valor_Par_UM, 2000);
  EXPECT_EQ(r.out.Valor_Par_UM_Sin_Reajuste, 1000);
  const double d = F(1985, 3, 15).Dias() - F(1984, 1, 2).Dias();
  const double p = Redondea(4, 1 / std::pow(1.04, d / 365));
  EXPECT_DOUBLE_EQ(r.out.PorcentajePar, p * 100);
  EXPECT_EQ(r.out.ValorInvertidoUM, std::round(2000 * p));
  EXPECT_EQ(r.out.ValorInvertidoMC, r.out.ValorInvertidoUM);
}

TEST_F(ValorizaEspeciales, CasosSinFormulaMensajes) {
  // A recognition bond whose code does not decode.
  TResultado r =
      Valoriza(Pedido("B", "TGR", "BR", "BR", "XX", "UF", F(1981, 5, 1), F(2030, 1, 1), F(2020, 3, 2)), 1000, 5);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.mensaje, "Error en codificación de BR: XX");
  // Before the issue date the code gives.
  r = Valoriza(Pedido("B", "TGR", "BR", "BR", "A151010125", "UF", F(1981, 5, 1), F(2030, 1, 1), F(2017, 4, 30)), 1000,
               5);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.titulo, "Valorizacion General (Valoriza BR)");
  EXPECT_EQ(r.mensaje, "Calculo fuera de vigencia del instrumento BR: A151010125");
  // A series whose formula codes have no definition and whose instrument has no special route.
  TRegistro_Valoriza_In in =
      Pedido("S", "TGR", "BTP", "0500126", "BTP0500126", "CLP", F(2024, 1, 15), F(2026, 1, 15), F(2024, 3, 1));
  in.Forzar_Uso_Formula_PAR = in.Forzar_Uso_Formula_PTE = QStringLiteral("SI");
  in.Formula_PAR = in.Formula_PTE = QStringLiteral("NOEXISTE");
  r = Valoriza(in, 1000000, 6);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.titulo, "Valoriza General");
  EXPECT_EQ(r.mensaje, "Casos especiales sin formula. Instrumento 'BTP' no es valido");
}

}  // namespace valoriza_instrumento_especiales
