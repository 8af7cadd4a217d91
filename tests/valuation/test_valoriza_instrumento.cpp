// The valuation entry point driven as the treasury report calls it: the demo bullet of 5 % with
// four semi-annual coupons on day 15 on dates around a coupon, in database and memory mode; a UF
// series valued into a CLP portfolio; single-flow kinds "U" and "N"; floating series by margin
// and by simple projection; a purchase valued on its own day at a price; the matured instrument,
// the price-projection search and the failures with their titles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Tabla_Desarrollo_Prueba.h"
#include "Valoriza_Instrumento.h"

namespace valoriza_instrumento {

double Dias(TFecha desde, TFecha hasta) { return hasta.Dias() - desde.Dias(); }
double Redondea_A(double valor, int decimales) {
  const double escala = std::pow(10.0, decimales);
  return std::round(valor * escala) / escala;
}
// Present value over par as the engine gives it from 2021-09-27: 6 decimals of the ratio, x 100.
double Porcentaje(double pte, double par) { return par == 0 ? 0 : Redondea_A(pte / par, 6) * 100; }

// Flows of the UF bullet: 3 % simple over 360, coupons of 1.5 on 2025-07-01 and 2026-01-01.
const QStringList kFilas = {
    // The descriptor codes of the demo series, a pair for the UF series without rounding to the
    // unit, and the formula of a variable-income code.
    "INSERT INTO KX_FIN_FORMULA_PAR (Codigo_Formula, Cod_Utiliza_tasa, Codigo_Tasa, Cod_Utiliza_Precio, Tratamiento, "
    "Spread_Factor, REDONDEA_UM, AJUSTE_CALCULO_INTERESES) VALUES ('PAR', 'S', 'TE365', 'N', 'INIPER', 0, 'S', 'N'), "
    "('PAR-UF', 'S', 'TE360', 'N', 'INIPER', 0, 'N', 'N'), ('RV-365', 'S', 'TE365', 'N', 'INIPER', 0, 'S', 'N')",
    "INSERT INTO KX_FIN_FORMULA_TIR (Codigo_Formula, Cod_Utiliza_tasa, Codigo_Tasa, Cod_Utiliza_Precio, Tratamiento, "
    "Spread_Factor, REDONDEA_UM) VALUES ('TIR', 'S', 'TE365', 'N', 'INIPER', 0, 'S'), "
    "('TIR-UF', 'S', 'TE360', 'N', 'INIPER', 0, 'N'), ('TIR-UF-RED', 'S', 'TE360', 'N', 'INIPER', 0, 'S'), "
    "('TIR-PRECIO', 'S', 'TE365', 'PRECIO', 'INIPER', 0, 'S'), "
    "('RV-365', 'S', 'TE365', 'N', 'INIPER', 0, 'S')",
    "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, SERIE_BOLSA, FECHA_EMISION, "
    "TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON, PLAZO_EN_ANOS, TIPO_AMORTIZAC, "
    "NRO_CUPONES, PERIODO_PAGO, TIPO_VENCIMIENTO, DIA_VENCIMIENTO, DECIMAL_AJUSTE, TIPO_AJUSTE, BASE_ORIGINAL, "
    "BASE_CONVERSION, COD_CALC_PAR_D, COD_CALC_TIR_D, OPCION_PREPAGO, FECHA_PREPAGO, PRECIO_PREPAGO, TASA_FLOTANTE, "
    "TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO, PERIODO_GRACIA) VALUES ('BCH', 'BCU', 'U5', '2025-01-01 00:00:00.000', "
    "'BCUU50126', '2025-01-01 00:00:00.000', 3.0, 3.0, 'TE360', 'TE360', 'UF', 1, 'BULLET', 2, 6, 'SD', 1, 2, 'R', "
    "100, 100, 'PAR-UF', 'TIR-UF', 'N', NULL, NULL, 'N', 'N', 'N', 'CUPON', 0)",
    "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, Fecha_Emision, "
    "FECHA_VENCIMIENTO, TASA_ORIGINAL, CUPONES_CORTADOS, Emision_Implicita) VALUES ('BCUU50126', 'BCH', 'BCU', 'U5', "
    "'2025-01-01 00:00:00.000', '2026-01-01 00:00:00.000', 3.0, 0, 'N')",
    "INSERT INTO KX_FIN_DESARR (Codigo_Emisor, Codigo_Instrumento, Serie, Fecha_Vig, Numero_de_Cupon, Interes_Cupon, "
    "Amortiz_Cupon, Saldo_Insol_Cupon) VALUES ('BCH', 'BCU', 'U5', '2025-01-01 00:00:00.000', 1, 1.5, 0, 100), "
    "('BCH', 'BCU', 'U5', '2025-01-01 00:00:00.000', 2, 1.5, 100, 0)",
    "INSERT INTO KX_FIN_NEM_RVARI (Codigo_Nemotecnico, Fecha_Desde, Codigo_Identidad, Codigo_Instrumento, Serie, "
    "Sector, Pais, Moneda, Tasa_Base, Formula) VALUES ('ACCION-Y', '2020-01-01 00:00:00.000', '001', 'ACCION', 'Y', "
    "'BANCA', 'CL', 'CLP', 'TE365', 'RV-365')",
    // A floating CLP series of two semi-annual coupons whose flows carry no rate code (the
    // flow's operation on its factor is the rate: "+" 5 is 5 %), discounted by margin: the
    // market rate plus a constant 0.75.
    "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BFLM', 'Bono flotante por margen')",
    "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, SERIE_BOLSA, FECHA_EMISION, "
    "TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON, PLAZO_EN_ANOS, TIPO_AMORTIZAC, "
    "NRO_CUPONES, PERIODO_PAGO, TIPO_VENCIMIENTO, DIA_VENCIMIENTO, DECIMAL_AJUSTE, TIPO_AJUSTE, BASE_ORIGINAL, "
    "BASE_CONVERSION, COD_CALC_PAR_D, COD_CALC_TIR_D, OPCION_PREPAGO, FECHA_PREPAGO, PRECIO_PREPAGO, TASA_FLOTANTE, "
    "TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO, PERIODO_GRACIA) VALUES ('BCH', 'BFLM', 'M1', '2024-01-15 00:00:00.000', "
    "'BFLMM10125', '2024-01-15 00:00:00.000', 0, 0, 'TE360', 'TE365', 'CLP', 1, 'BULLET', 2, 6, 'SD', 15, 6, 'R', "
    "100, 100, 'PAR', 'TIR-MG', 'N', NULL, NULL, 'S', 'N', 'N', 'CUPON', 0)",
    "INSERT INTO KX_FIN_DEF_DESFLOT (Codigo_Identidad, Codigo_Instrumento, Serie, Fecha_Vig, Cupon_Desde, "
    "Cupon_Hasta, Tipo_Tasa, Tratamiento, Operacion, Factor, Amortizacion, Factor_Cap) VALUES ('BCH', 'BFLM', 'M1', "
    "'2024-01-15 00:00:00.000', 1, 1, NULL, NULL, '+', 5, 0, NULL), ('BCH', 'BFLM', 'M1', "
    "'2024-01-15 00:00:00.000', 2, 2, NULL, NULL, '+', 5, 100, NULL)",
    "INSERT INTO KX_FIN_FORMULA_TIR (Codigo_Formula, Cod_Utiliza_tasa, Codigo_Tasa, Cod_Utiliza_Precio, Tratamiento, "
    "Spread_Factor, REDONDEA_UM) VALUES ('TIR-MG', 'S', 'TE365', 'N', NULL, 0, 'S')",
    "INSERT INTO KX_FIN_MET_PMARGEN (Cod_Formula, Fecha_Desde, Fecha_Hasta, Cod_Valor1, Cod_Valor2, Operacion, "
    "Redondeo_Truncado, Numero_Decimales, Constante_2) VALUES ('TIR-MG', '2020-01-01 00:00:00.000', NULL, 'TIRCOMP', "
    "'CONSTANTE', '+', 'R', 4, 0.75)",
    // A UF instrument of kind "U" whose formulas do not round to the unit.
    "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento, SI_NO_DESCRIPTOR, TIP_TAS_VALOR_PAR, "
    "TIP_TAS_VALOR_PTE, COD_CALC_PAR_INS, COD_CALC_PTE_INS, Tipo_Instrumento) VALUES ('BONOUF', 'Bono en UF', 'NO', "
    "'TE360', 'TE360', 'PAR-UF', 'TIR-UF', 'U')",
    // The same flows discounted by simple projection: the yield of the purchase.
    "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, SERIE_BOLSA, FECHA_EMISION, "
    "TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON, PLAZO_EN_ANOS, TIPO_AMORTIZAC, "
    "NRO_CUPONES, PERIODO_PAGO, TIPO_VENCIMIENTO, DIA_VENCIMIENTO, DECIMAL_AJUSTE, TIPO_AJUSTE, BASE_ORIGINAL, "
    "BASE_CONVERSION, COD_CALC_PAR_D, COD_CALC_TIR_D, OPCION_PREPAGO, FECHA_PREPAGO, PRECIO_PREPAGO, TASA_FLOTANTE, "
    "TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO, PERIODO_GRACIA) VALUES ('BCH', 'BFLM', 'P1', '2024-01-15 00:00:00.000', "
    "'BFLMP10125', '2024-01-15 00:00:00.000', 0, 0, 'TE360', 'TE365', 'CLP', 1, 'BULLET', 2, 6, 'SD', 15, 6, 'R', "
    "100, 100, 'PAR', 'TIR-PS', 'N', NULL, NULL, 'S', 'N', 'N', 'CUPON', 0)",
    "INSERT INTO KX_FIN_DEF_DESFLOT (Codigo_Identidad, Codigo_Instrumento, Serie, Fecha_Vig, Cupon_Desde, "
    "Cupon_Hasta, Tipo_Tasa, Tratamiento, Operacion, Factor, Amortizacion, Factor_Cap) VALUES ('BCH', 'BFLM', 'P1', "
    "'2024-01-15 00:00:00.000', 1, 1, NULL, NULL, '+', 5, 0, NULL), ('BCH', 'BFLM', 'P1', "
    "'2024-01-15 00:00:00.000', 2, 2, NULL, NULL, '+', 5, 100, NULL)",
    "INSERT INTO KX_FIN_FORMULA_TIR (Codigo_Formula, Cod_Utiliza_tasa, Codigo_Tasa, Cod_Utiliza_Precio, Tratamiento, "
    "Spread_Factor, REDONDEA_UM) VALUES ('TIR-PS', 'S', 'TE365', 'N', NULL, 0, 'S')",
    "INSERT INTO Kx_Fin_Met_TBasica (Cod_Formula, Fecha_Desde, Fecha_Hasta, METODO) VALUES ('TIR-PS', "
    "'2020-01-01 00:00:00.000', NULL, 'PROYSIMPLE')",
};

// The UF of 2025-03-01 and 2025-03-03 in the demo values.
constexpr double kUF_0103 = 38644.22;
constexpr double kUF_0303 = 38652.53;

class ValorizaInstrumento : public TPruebaTablaDesarrollo {
 protected:
  void SetUp() override {
    TPruebaTablaDesarrollo::SetUp();
    Ejecuta(kFilas);
    sValoriza_Memoria = QStringLiteral("NO");
  }
  void TearDown() override {
    sValoriza_Memoria.clear();
    TPruebaTablaDesarrollo::TearDown();
  }

  // One position of the treasury report.
  struct TPosicion {
    QString tipo = QStringLiteral("S"), emisor, instrumento, serie, nemotecnico;
    double tasa_emision = 0;
    QString um = QStringLiteral("CLP"), tipo_nominales = QStringLiteral("V");
    TFecha emision, vencimiento, compra;
    QString mc = QStringLiteral("CLP"), cartera = QStringLiteral("PROPIA");
    double cupones_cortados = 0, nominales = 0, tasa = 0;
    double factor_precio = 0;  // the result's PorcentajePar on the way in
  };
  // The demo bullet, 1,000,000 CLP bought at issue, at 6 %.
  static TPosicion Bala() {
    TPosicion p;
    p.emisor = QStringLiteral("TGR");
    p.instrumento = QStringLiteral("BTP");
    p.serie = QStringLiteral("0500126");
    p.nemotecnico = QStringLiteral("BTP0500126");
    p.tasa_emision = 5;
    p.emision = p.compra = F(2024, 1, 15);
    p.vencimiento = F(2026, 1, 15);
    p.nominales = 1e6;
    p.tasa = 6;
    return p;
  }
  // The UF bullet of the fixture rows, 1,000 UF at 2.5 % in a CLP portfolio.
  static TPosicion Bala_UF() {
    TPosicion p;
    p.emisor = QStringLiteral("BCH");
    p.instrumento = QStringLiteral("BCU");
    p.serie = QStringLiteral("U5");
    p.nemotecnico = QStringLiteral("BCUU50126");
    p.tasa_emision = 3;
    p.um = QStringLiteral("UF");
    p.emision = p.compra = F(2025, 1, 1);
    p.vencimiento = F(2026, 1, 1);
    p.nominales = 1000;
    p.tasa = 2.5;
    return p;
  }

  struct TResultado {
    bool ok = false;
    QString titulo, mensaje;
    TRegistro_Valoriza_In in;
    TRegistro_Valoriza_Out out;
  };
  // The request the treasury report fills for a position on a date, and a result record with
  // the nominal, the market rate and zero amounts; `ajuste` changes the request before the call.
  static TResultado Informe(const TPosicion& p, TFecha fecha,
                            const std::function<void(TRegistro_Valoriza_In&)>& ajuste = {}) {
    TResultado r;
    TRegistro_Valoriza_In& in = r.in;
    in.Tipo_Instrumento = p.tipo;
    in.sEmisor = p.emisor;
    in.sInstrumento = p.instrumento;
    in.sSerie = p.serie;
    in.Nemotecnico = p.nemotecnico;
    in.dTasaEmision = p.tasa_emision;
    in.sUnidadMonetaria = p.um;
    in.sTipoNominales = p.tipo_nominales;
    in.dFechaEmision = p.emision;
    in.dFechaVencimiento = p.vencimiento;
    in.dFechaCalculo = in.dFechaCalculoOriginal = fecha;
    in.dFechaCompra = in.dFechaPago = p.compra;
    in.sMoneda_Conversion = p.mc;
    in.Con_Cupon = true;
    in.Valoriza_Par_Pte = QStringLiteral("AMBOS");
    in.Tabla_Desarr_Cargada = QStringLiteral("NO");
    in.Cartera = p.cartera;
    in.fCupones_Cortados = p.cupones_cortados;
    in.bIncluye_CC = p.cupones_cortados > 0;
    in.Tipo_Proceso.clear();
    in.Proceso_Valuacion.clear();
    if (ajuste) ajuste(in);
    r.out.Nominales = p.nominales;
    r.out.TasaCalculo = p.tasa;
    r.out.PorcentajePar = p.factor_precio;
    Valoriza_Instrumento(in, r.out, r.titulo, r.ok, r.mensaje);
    return r;
  }
  static std::string Motivo(const TResultado& r) { return (r.titulo + QStringLiteral(": ") + r.mensaje).toStdString(); }
};

// The amounts of a CLP position: UM and MC alike, rounded to the peso.
void Espera_CLP(const TRegistro_Valoriza_Out& out, double par, double pte, const std::string& caso) {
  SCOPED_TRACE(caso);
  EXPECT_EQ(out.Valor_Par_UM, std::round(par));
  EXPECT_EQ(out.Valor_Par_UM_Sin_Reajuste, std::round(par));
  EXPECT_EQ(out.Valor_Par_MC, std::round(par));
  EXPECT_EQ(out.ValorInvertidoUM, std::round(pte));
  EXPECT_EQ(out.ValorInvertidoMC, std::round(pte));
  EXPECT_NEAR(out.PorcentajePar, Porcentaje(pte, par), 1e-9);
  EXPECT_EQ(out.fValor_Final_UM, 0);
}

// Par accrues at TASA_EFECTIVA 5 % compound over 365 from the previous coupon; the flows of 2.5
// and 102.5 per 100 are discounted at 6 % compound over 365 from the calculation date. Ex coupon
// on a coupon date the coupon due that day is gone and par is the bare balance; at maturity ex
// coupon everything is zero.
TEST_F(ValorizaInstrumento, BalaAlrededorDeUnCuponEnAmbosModos) {
  auto V = [](double dias) { return std::pow(1.06, dias / 365.0); };
  auto P = [](double dias) { return 100 * std::pow(1.05, dias / 365.0); };
  struct TCaso {
    const char* nombre;
    TFecha fecha;
    bool con_cupon;
    double par, pte;  // per 100
  };
  const TCaso casos[] = {
      {"antes del primer cupón", F(2024, 3, 1), true, P(46),
       2.5 / V(136) + 2.5 / V(320) + 2.5 / V(501) + 102.5 / V(685)},
      {"en el cupón, con cupón", F(2024, 7, 15), true, P(182), 2.5 + 2.5 / V(184) + 2.5 / V(365) + 102.5 / V(549)},
      {"en el cupón, sin cupón", F(2024, 7, 15), false, 100, 2.5 / V(184) + 2.5 / V(365) + 102.5 / V(549)},
      {"después del cupón", F(2024, 8, 1), true, P(17), 2.5 / V(167) + 2.5 / V(348) + 102.5 / V(532)},
      {"al vencimiento", F(2026, 1, 15), true, P(184), 102.5},
      {"al vencimiento, sin cupón", F(2026, 1, 15), false, 0, 0},
  };
  std::vector<TRegistro_Valoriza_Out> base;
  for (const TCaso& c : casos) {
    const TResultado r = Informe(Bala(), c.fecha, [&](TRegistro_Valoriza_In& in) { in.Con_Cupon = c.con_cupon; });
    ASSERT_TRUE(r.ok) << c.nombre << " " << Motivo(r);
    EXPECT_FALSE(r.out.Result_Inst_Vencido) << c.nombre;
    Espera_CLP(r.out, c.par * 1e4, c.pte * 1e4, c.nombre);
    base.push_back(r.out);
  }

  Carga_Memoria_Calculo_Vencimientos(F(2024, 3, 1));
  sValoriza_Memoria = QStringLiteral("SI");
  for (size_t i = 0; i < std::size(casos); ++i) {
    const TCaso& c = casos[i];
    const TResultado r = Informe(Bala(), c.fecha, [&](TRegistro_Valoriza_In& in) { in.Con_Cupon = c.con_cupon; });
    ASSERT_TRUE(r.ok) << c.nombre << " " << Motivo(r);
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(r.out.Valor_Par_UM, base[i].Valor_Par_UM);
    EXPECT_EQ(r.out.Valor_Par_UM_Sin_Reajuste, base[i].Valor_Par_UM_Sin_Reajuste);
    EXPECT_EQ(r.out.Valor_Par_MC, base[i].Valor_Par_MC);
    EXPECT_EQ(r.out.ValorInvertidoUM, base[i].ValorInvertidoUM);
    EXPECT_EQ(r.out.ValorInvertidoMC, base[i].ValorInvertidoMC);
    EXPECT_EQ(r.out.PorcentajePar, base[i].PorcentajePar);
  }
}

// The anchor of the bullet before its first coupon with the demo's formulas forced: par grows
// at the descriptor's TASA_EFECTIVA 5.0 (1e6 x 1.05^(46/365)).
TEST_F(ValorizaInstrumento, BalaAntesDeUnCupon) {
  const TResultado r = Informe(Bala(), F(2024, 3, 1), [](TRegistro_Valoriza_In& in) {
    in.Forzar_Uso_Formula_PAR = in.Forzar_Uso_Formula_PTE = QStringLiteral("SI");
    in.Formula_PAR = QStringLiteral("PAR-BULLET");
    in.Formula_PTE = QStringLiteral("TIR-365");
  });
  ASSERT_TRUE(r.ok) << Motivo(r);
  EXPECT_EQ(r.out.ValorInvertidoUM, 990120);
  EXPECT_EQ(r.out.Valor_Par_UM, 1006168);
  EXPECT_NEAR(r.out.PorcentajePar, 98.405, 1e-9);
}

// A purchase valued on its own day by a formula that uses a price takes the caller's price
// factor: par is the nominal, the value the nominal times the factor, in both currencies. On a
// later day the formulas value it.
TEST_F(ValorizaInstrumento, CompraDelDiaAPrecio) {
  TPosicion p = Bala();
  p.compra = F(2024, 3, 1);
  p.factor_precio = 0.99;
  auto Precio = [](TRegistro_Valoriza_In& in) {
    in.Forzar_Uso_Formula_PTE = QStringLiteral("SI");
    in.Formula_PTE = QStringLiteral("TIR-PRECIO");
  };
  const TResultado r = Informe(p, p.compra, Precio);
  ASSERT_TRUE(r.ok) << Motivo(r);
  EXPECT_EQ(r.out.Valor_Par_UM, 1e6);
  EXPECT_EQ(r.out.ValorInvertidoUM, 990000);
  EXPECT_EQ(r.out.Valor_Par_MC, 990000);
  EXPECT_EQ(r.out.ValorInvertidoMC, 990000);

  auto V = [](double dias) { return std::pow(1.06, dias / 365.0); };
  // The price factor's decimals go through the final rounding of each currency.
  p.factor_precio = 0.987654321;
  const TResultado decimales = Informe(p, p.compra, Precio);
  ASSERT_TRUE(decimales.ok) << Motivo(decimales);
  EXPECT_EQ(decimales.out.Valor_Par_UM, 1e6);
  EXPECT_EQ(decimales.out.ValorInvertidoUM, 987654);
  EXPECT_EQ(decimales.out.Valor_Par_MC, 987654);
  EXPECT_EQ(decimales.out.ValorInvertidoMC, 987654);

  const TResultado despues = Informe(p, F(2024, 3, 4), Precio);
  ASSERT_TRUE(despues.ok) << Motivo(despues);
  Espera_CLP(despues.out, 1e6 * std::pow(1.05, 49 / 365.0),
             1e4 * (2.5 / V(133) + 2.5 / V(317) + 2.5 / V(498) + 102.5 / V(682)), "después de la compra");
}

// A UF series in a CLP portfolio: par 3 % simple over 360 from the issue, flows discounted at
// 2.5 % simple over 360 each from the calculation date. The UM amounts of an indexation unit
// keep their decimals; the par before rounding goes to the descriptor's 2 decimals (interest
// rounding of "GENERAL"); MC is the UM amount at the day's UF rounded to the peso. A forced
// present-value formula that rounds to the unit rounds the UM amounts to the UF's 4 decimals
// before the conversion, and does not outlive its request.
TEST_F(ValorizaInstrumento, SerieUFEnCarteraCLP) {
  const TFecha fecha = F(2025, 3, 3);
  const double par = 1000 * (1 + 0.03 * Dias(F(2025, 1, 1), fecha) / 360);
  const double pte = 10 * (1.5 / (1 + 0.025 * Dias(fecha, F(2025, 7, 1)) / 360) +
                           101.5 / (1 + 0.025 * Dias(fecha, F(2026, 1, 1)) / 360));

  TResultado r = Informe(Bala_UF(), fecha);
  ASSERT_TRUE(r.ok) << Motivo(r);
  auto Espera_Sin_Redondeo = [&](const TResultado& r) {
    EXPECT_NEAR(r.out.Valor_Par_UM, par, 1e-9);
    EXPECT_NEAR(r.out.ValorInvertidoUM, pte, 1e-9);
    EXPECT_EQ(r.out.Valor_Par_UM_Sin_Reajuste, Redondea_A(par, 2));
    EXPECT_EQ(r.out.Valor_Par_MC, std::round(par * kUF_0303));
    EXPECT_EQ(r.out.ValorInvertidoMC, std::round(pte * kUF_0303));
    EXPECT_NEAR(r.out.PorcentajePar, Porcentaje(pte, par), 1e-9);
  };
  Espera_Sin_Redondeo(r);

  const TResultado forzada = Informe(Bala_UF(), fecha, [](TRegistro_Valoriza_In& in) {
    in.Forzar_Uso_Formula_PTE = QStringLiteral("SI");
    in.Formula_PTE = QStringLiteral("TIR-UF-RED");
  });
  ASSERT_TRUE(forzada.ok) << Motivo(forzada);
  EXPECT_EQ(forzada.out.Valor_Par_UM, Redondea_A(par, 4));
  EXPECT_EQ(forzada.out.ValorInvertidoUM, Redondea_A(pte, 4));
  EXPECT_EQ(forzada.out.Valor_Par_UM_Sin_Reajuste, Redondea_A(par, 2));
  EXPECT_EQ(forzada.out.Valor_Par_MC, std::round(Redondea_A(par, 4) * kUF_0303));
  EXPECT_EQ(forzada.out.ValorInvertidoMC, std::round(Redondea_A(pte, 4) * kUF_0303));

  // The same records again, descriptor and table kept, without the forced formula.
  TResultado otra = forzada;
  otra.in.Descriptor_Cargado = otra.in.Tabla_Desarr_Cargada = QStringLiteral("SI");
  otra.in.Forzar_Uso_Formula_PTE = QStringLiteral("NO");
  otra.out.Valor_Par_UM = otra.out.Valor_Par_MC = otra.out.ValorInvertidoUM = otra.out.ValorInvertidoMC = 0;
  otra.out.PorcentajePar = otra.out.Valor_Par_UM_Sin_Reajuste = 0;
  Valoriza_Instrumento(otra.in, otra.out, otra.titulo, otra.ok, otra.mensaje);
  ASSERT_TRUE(otra.ok) << Motivo(otra);
  EXPECT_EQ(otra.out.RegDes.COD_CALC_TIR_D, QStringLiteral("TIR-UF"));
  Espera_Sin_Redondeo(otra);

  // Kind "U" keeps the par before rounding as computed: interest rounding is for series. The
  // flow is 100 at 3 % simple over 360 for the year; par discounts it at 3 %, the present value
  // at 2.5 %.
  TPosicion u = Bala_UF();
  u.tipo = QStringLiteral("U");
  u.instrumento = QStringLiteral("BONOUF");
  u.serie = QStringLiteral("A");
  u.nemotecnico = QStringLiteral("BONOUF-A");
  const double flujo = 100 * (1 + 0.03 * Dias(u.emision, u.vencimiento) / 360);
  const double d = Dias(fecha, u.vencimiento);
  const double par_u = 10 * flujo / (1 + 0.03 * d / 360), pte_u = 10 * flujo / (1 + 0.025 * d / 360);
  const TResultado ru = Informe(u, fecha);
  ASSERT_TRUE(ru.ok) << Motivo(ru);
  EXPECT_NEAR(ru.out.Valor_Par_UM, par_u, 1e-9);
  EXPECT_NEAR(ru.out.Valor_Par_UM_Sin_Reajuste, par_u, 1e-9);
  EXPECT_NEAR(ru.out.ValorInvertidoUM, pte_u, 1e-9);
  EXPECT_EQ(ru.out.Valor_Par_MC, std::round(par_u * kUF_0303));
  EXPECT_EQ(ru.out.ValorInvertidoMC, std::round(pte_u * kUF_0303));
}

// Single-flow kinds: "U" takes the instrument's rate definition (BONO: par TE360 simple at the
// issue rate, present value TE365 compound), "N" the variable-income code's base rate and
// formula for both. The flow is 100 grown at the issue rate from issue to maturity under the
// par rate; par discounts it back at the issue rate, the present value at the market rate. The
// same in memory mode. At maturity ex coupon the value is zero without any formula: the demo
// code ACCION-X has no par definition of its formula.
TEST_F(ValorizaInstrumento, UnFlujoInstrumentoYRentaVariable) {
  TPosicion u;
  u.tipo = QStringLiteral("U");
  u.emisor = QStringLiteral("001");
  u.instrumento = QStringLiteral("BONO");
  u.serie = QStringLiteral("A");
  u.nemotecnico = QStringLiteral("BONO-A");
  u.tasa_emision = 3.5;
  u.emision = u.compra = F(2020, 1, 1);
  u.vencimiento = F(2030, 1, 1);
  u.nominales = 1e6;
  u.tasa = 6;
  const TFecha fecha_u = F(2024, 3, 1);
  const double flujo_u = 100 * (1 + 0.035 * Dias(u.emision, u.vencimiento) / 360);
  const double d_u = Dias(fecha_u, u.vencimiento);

  TPosicion n;
  n.tipo = QStringLiteral("N");
  n.emisor = QStringLiteral("001");
  n.instrumento = QStringLiteral("ACCION");
  n.serie = QStringLiteral("Y");
  n.nemotecnico = QStringLiteral("ACCION-Y");
  n.tasa_emision = 4;
  n.emision = n.compra = F(2024, 1, 1);
  n.vencimiento = F(2025, 1, 1);
  n.nominales = 5e5;
  n.tasa = 6;
  const TFecha fecha_n = F(2024, 7, 1);
  const double flujo_n = 100 * std::pow(1.04, Dias(n.emision, n.vencimiento) / 365);
  const double d_n = Dias(fecha_n, n.vencimiento);

  TPosicion sin_formula = n;
  sin_formula.serie = QStringLiteral("X");
  sin_formula.nemotecnico = QStringLiteral("ACCION-X");

  for (const char* modo : {"NO", "SI"}) {
    SCOPED_TRACE(modo);
    if (QLatin1String(modo) == QLatin1String("SI")) Carga_Memoria_Calculo_Vencimientos(fecha_u);
    sValoriza_Memoria = QString::fromLatin1(modo);
    const TResultado r = Informe(u, fecha_u);
    ASSERT_TRUE(r.ok) << Motivo(r);
    Espera_CLP(r.out, 1e4 * flujo_u / (1 + 0.035 * d_u / 360), 1e4 * flujo_u / std::pow(1.06, d_u / 365), "U");

    const TResultado rn = Informe(n, fecha_n);
    ASSERT_TRUE(rn.ok) << Motivo(rn);
    Espera_CLP(rn.out, 5e3 * flujo_n / std::pow(1.04, d_n / 365), 5e3 * flujo_n / std::pow(1.06, d_n / 365), "N");

    const TResultado cero =
        Informe(sin_formula, sin_formula.vencimiento, [](TRegistro_Valoriza_In& in) { in.Con_Cupon = false; });
    ASSERT_TRUE(cero.ok) << Motivo(cero);
    Espera_CLP(cero.out, 0, 0, "vencido sin cupón");
  }
}

// A floating series discounted by margin: coupons of 5 % simple over 360 on the period's days,
// par the balance accrued at the coupon's rate from the period start, each future flow
// discounted at its row's margin rate (the market rate plus 0.75) compound over 365.
TEST_F(ValorizaInstrumento, SerieFlotantePorMargen) {
  TPosicion p;
  p.emisor = QStringLiteral("BCH");
  p.instrumento = QStringLiteral("BFLM");
  p.serie = QStringLiteral("M1");
  p.nemotecnico = QStringLiteral("BFLMM10125");
  p.emision = p.compra = F(2024, 1, 15);
  p.vencimiento = F(2025, 1, 15);
  p.nominales = 1e6;
  p.tasa = 6;
  const TFecha fecha = F(2024, 3, 1);
  // Interest per 100 to the descriptor's 6 decimals.
  const double i1 = Redondea_A(5 * Dias(p.emision, F(2024, 7, 15)) / 360, 6);
  const double i2 = Redondea_A(5 * Dias(F(2024, 7, 15), p.vencimiento) / 360, 6);
  auto V = [&](TFecha vcto) { return std::pow(1.0675, Dias(fecha, vcto) / 365); };
  const double par = 100 * (1 + 0.05 * Dias(p.emision, fecha) / 360);
  const double pte = i1 / V(F(2024, 7, 15)) + (i2 + 100) / V(p.vencimiento);
  const TResultado r = Informe(p, fecha);
  ASSERT_TRUE(r.ok) << Motivo(r);
  for (size_t k = 1; k < r.out.Array_Mem_Desarr.size(); ++k)
    EXPECT_EQ(r.out.Array_Mem_Desarr[k].Tasa_de_Descuento, 6.75) << k;
  Espera_CLP(r.out, par * 1e4, pte * 1e4, "margen");
}

// A floating series by simple projection: every future flow is discounted at the yield that
// reproduces the purchase value on the purchase date (2024-03-01). The treasury report's
// request carries no purchase value: no yield is found. With 990,000 paid for 1,000,000 the
// value on the purchase date is that price, and after the first coupon the last flow is
// discounted at the same yield.
TEST_F(ValorizaInstrumento, SerieFlotantePorProyeccionSimple) {
  TPosicion p;
  p.emisor = QStringLiteral("BCH");
  p.instrumento = QStringLiteral("BFLM");
  p.serie = QStringLiteral("P1");
  p.nemotecnico = QStringLiteral("BFLMP10125");
  p.emision = F(2024, 1, 15);
  p.compra = F(2024, 3, 1);
  p.vencimiento = F(2025, 1, 15);
  p.nominales = 1e6;
  p.tasa = 6;
  const TFecha cupon = F(2024, 7, 15);
  const TResultado sin_compra = Informe(p, p.compra);
  EXPECT_FALSE(sin_compra.ok);
  EXPECT_EQ(sin_compra.titulo, QStringLiteral("Tasa Interna de Retorno"));
  EXPECT_TRUE(sin_compra.mensaje.startsWith(QStringLiteral("No se pudo determinar Tasa"))) << Motivo(sin_compra);

  const double i1 = Redondea_A(5 * Dias(p.emision, cupon) / 360, 6);
  const double f2 = 100 + Redondea_A(5 * Dias(cupon, p.vencimiento) / 360, 6);
  auto Valor = [&](double y, TFecha fecha) {
    double v = f2 / std::pow(1 + y, Dias(fecha, p.vencimiento) / 365);
    if (fecha <= cupon) v += i1 / std::pow(1 + y, Dias(fecha, cupon) / 365);
    return v;
  };
  double bajo = 0, alto = 0.5;  // the yield of 99 per 100 on the purchase date
  for (int k = 0; k < 200; ++k) {
    const double medio = (bajo + alto) / 2;
    if (Valor(medio, p.compra) > 99)
      bajo = medio;
    else
      alto = medio;
  }
  const double y = (bajo + alto) / 2;

  auto Compra = [](TRegistro_Valoriza_In& in) {
    in.Nominales_Compra = 1e6;
    in.ValorInvertidoUM_Compra = 990000;
  };
  const TResultado en_compra = Informe(p, p.compra, Compra);
  ASSERT_TRUE(en_compra.ok) << Motivo(en_compra);
  EXPECT_EQ(en_compra.out.ValorInvertidoUM, 990000);
  EXPECT_EQ(en_compra.out.Valor_Par_UM, std::round(1e6 * (1 + 0.05 * Dias(p.emision, p.compra) / 360)));

  const TFecha despues = F(2024, 8, 1);
  const TResultado r = Informe(p, despues, Compra);
  ASSERT_TRUE(r.ok) << Motivo(r);
  ASSERT_EQ(r.out.Array_Mem_Desarr.size(), 3u);
  EXPECT_NEAR(r.out.Array_Mem_Desarr[2].Tasa_de_Descuento, 100 * y, 1e-6);
  EXPECT_NEAR(r.out.ValorInvertidoUM, 1e4 * Valor(y, despues), 1);
  EXPECT_EQ(r.out.Valor_Par_UM, std::round(1e6 * (1 + 0.05 * Dias(cupon, despues) / 360)));
}

// An implicit issue whose maturity is behind the calculation date marks the instrument matured
// and fails; the report skips such a position. The issue is fixed, or takes its year from the
// purchase date of the request (bought on 2024-01-15: issue 2024-01-15, maturity 2026-01-15).
TEST_F(ValorizaInstrumento, InstrumentoVencidoPorEmisionImplicita) {
  const char* definiciones[] = {
      "INSERT INTO KX_FIN_NEM_EMI_DEF (Codigo_Nemotecnico, Dia, Mes, Ano) VALUES ('BTP0500126', 15, 1, 2024)",
      "INSERT INTO KX_FIN_NEM_EMI_DEF (Codigo_Nemotecnico, Dia, Mes, Ano_Refer, Ano_Ant_Des) VALUES "
      "('BTP0500126', 15, 1, 'ANO_COMPRA', 0)",
  };
  auto Implicita = [](TRegistro_Valoriza_In& in) { in.Emision_Implicita = QStringLiteral("S"); };
  for (const char* definicion : definiciones) {
    SCOPED_TRACE(definicion);
    Ejecuta(QStringList{QStringLiteral("DELETE FROM KX_FIN_NEM_EMI_DEF"), QString::fromLatin1(definicion)});
    const TResultado vigente = Informe(Bala(), F(2024, 3, 1), Implicita);
    ASSERT_TRUE(vigente.ok) << Motivo(vigente);
    EXPECT_FALSE(vigente.out.Result_Inst_Vencido);
    EXPECT_EQ(vigente.in.dFechaEmision, F(2024, 1, 15));
    EXPECT_EQ(vigente.in.dFechaVencimiento, F(2026, 1, 15));
    EXPECT_EQ(vigente.out.Valor_Par_UM, 1006168);

    const TResultado r = Informe(Bala(), F(2026, 3, 2), Implicita);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.out.Result_Inst_Vencido);
    EXPECT_EQ(r.titulo, QStringLiteral("Modulo Valorizaciones"));
    EXPECT_EQ(r.mensaje, QStringLiteral("Instrumento no vigente a la fecha de calculo (02/03/2026)"));
  }
}

// The price projection of the unit: each day from FCalc toward the projected date, that date
// included, until the UF is found; a projected date behind FCalc under the "after" mark is
// stepped toward as well and ends the search there, ok false with the conversion's message.
// The UF of 2025-03-02 and 2025-03-03 is missing.
TEST_F(ValorizaInstrumento, ProyeccionDePrecioBuscaElValorDiaADia) {
  Ejecuta(
      QStringLiteral("DELETE FROM KX_SYS_VAL_CAMBIO WHERE Cod_Moneda = 'UF' AND Fecha_Paridad IN "
                     "('2025-03-02 00:00:00.000', '2025-03-03 00:00:00.000')"));
  const TFecha fecha = F(2025, 3, 3);
  const double par = 1000 * (1 + 0.03 * Dias(F(2025, 1, 1), fecha) / 360);
  struct TCaso {
    const char* nombre;
    double cantidad;
    const char* marca;
    bool ok;
  };
  const TCaso casos[] = {
      {"atrás con marca A", 3, "A", true},
      {"atrás con marca D y cantidad negativa", -3, "D", true},
      {"atrás sin llegar a un valor", -1, "D", false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta(QStringList{
        QStringLiteral("DELETE FROM KX_FIN_PROY_PRECIOS"),
        QStringLiteral("INSERT INTO KX_FIN_PROY_PRECIOS (Tipo_Proceso, Cantidad, Unidad, Antes_Despues) VALUES "
                       "('UF', %1, 'DIA', '%2')")
            .arg(c.cantidad)
            .arg(QLatin1String(c.marca))});
    Libera_Memoria();
    const TResultado r = Informe(Bala_UF(), fecha);
    ASSERT_EQ(r.ok, c.ok) << Motivo(r);
    if (c.ok) {
      EXPECT_EQ(r.out.Valor_Par_MC, std::round(par * kUF_0103));
    } else {
      EXPECT_EQ(r.titulo, QStringLiteral("Conversión de Unidad Monetaria (1)"));
      EXPECT_EQ(r.mensaje, QStringLiteral("No se registra valor de UF\ncon fecha: 02/03/2025"));
    }
  }
}

// Projection parameters without a projected date (no quantity) move the conversion date off a
// holiday of the portfolio currency's country: forward, or backward under the mark "A".
// 2025-05-01 is a holiday in "CL".
TEST_F(ValorizaInstrumento, ProyeccionSinFechaMueveAlDiaHabil) {
  const TFecha fecha = F(2025, 5, 1);
  const double par = 1000 * (1 + 0.03 * Dias(F(2025, 1, 1), fecha) / 360);
  struct TCaso {
    const char* marca;
    double uf;  // of 2025-04-30 and 2025-05-02 in the demo values
  } casos[] = {{"A", 38894.17}, {"D", 38902.53}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.marca);
    Ejecuta(
        QStringList{QStringLiteral("DELETE FROM KX_FIN_PROY_PRECIOS"),
                    QStringLiteral("INSERT INTO KX_FIN_PROY_PRECIOS (Tipo_Proceso, Cantidad, Unidad, Antes_Despues) "
                                   "VALUES ('UF', 0, 'DIA', '%1')")
                        .arg(QLatin1String(c.marca))});
    Libera_Memoria();
    const TResultado r = Informe(Bala_UF(), fecha);
    ASSERT_TRUE(r.ok) << Motivo(r);
    EXPECT_EQ(r.out.Valor_Par_MC, std::round(par * c.uf));
  }
}

// Failures come back with their title and message, nothing shown.
TEST_F(ValorizaInstrumento, FallasConSuTitulo) {
  Ejecuta(
      QStringLiteral("INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('BTP0500126', 'CC')"));
  struct TCaso {
    const char* nombre;
    TPosicion posicion;
    TFecha fecha;
    QString titulo, mensaje;
  };
  TPosicion cortados = Bala();
  cortados.cupones_cortados = 4;  // three coupons follow the purchase on 2024-01-15
  TPosicion accion;
  accion.tipo = QStringLiteral("N");
  accion.emisor = QStringLiteral("001");
  accion.instrumento = QStringLiteral("ACCION");
  accion.serie = QStringLiteral("X");
  accion.nemotecnico = QStringLiteral("ACCION-X");
  accion.emision = accion.compra = F(2024, 1, 1);
  accion.vencimiento = F(2025, 1, 1);
  accion.nominales = 1e5;
  TPosicion instrumento = accion;
  instrumento.tipo = QStringLiteral("U");
  instrumento.instrumento = QStringLiteral("NOEXISTE");
  TPosicion serie = Bala();
  serie.serie = QStringLiteral("9999999");
  const TCaso casos[] = {
      {"vencida sin emisión implícita", Bala(), F(2026, 3, 2), QStringLiteral("Modulo Valorizaciones"),
       QStringLiteral("Instrumento no vigente a la fecha de calculo (02/03/2026)")},
      {"cupones cortados de más", cortados, F(2024, 3, 1), QStringLiteral("Cupones cortados "),
       QStringLiteral(" Cupones Cortados Exceden a Cupones Futuros Nemotécnico BTP0500126")},
      // The demo code's formula has no par definition: no formula, and no special route.
      {"renta variable sin fórmula de par", accion, F(2024, 7, 1), QStringLiteral("Valoriza General"),
       QStringLiteral("Casos especiales sin formula. Instrumento 'ACCION' no es valido")},
      {"instrumento sin definición", instrumento, F(2024, 7, 1), QStringLiteral("Modulo Valorizaciones"),
       QStringLiteral("No existe definición para instrumento: NOEXISTE")},
      {"serie sin descriptor", serie, F(2024, 3, 1), QStringLiteral("Lectura de Descriptor"),
       QStringLiteral("No existe descriptor para: TGR - BTP - 9999999")},
  };
  for (const TCaso& c : casos) {
    const TResultado r = Informe(c.posicion, c.fecha);
    EXPECT_FALSE(r.ok) << c.nombre;
    EXPECT_EQ(r.titulo, c.titulo) << c.nombre;
    EXPECT_EQ(r.mensaje, c.mensaje) << c.nombre;
    EXPECT_FALSE(r.out.Result_Inst_Vencido) << c.nombre;
  }

  // One detached coupon is honoured: the coupon after the purchase is left out of the flows.
  TPosicion uno = Bala();
  uno.cupones_cortados = 1;
  const TResultado r = Informe(uno, F(2024, 3, 1));
  ASSERT_TRUE(r.ok) << Motivo(r);
  auto V = [](double dias) { return std::pow(1.06, dias / 365.0); };
  EXPECT_EQ(r.out.ValorInvertidoUM, std::round(1e4 * (2.5 / V(320) + 2.5 / V(501) + 102.5 / V(685))));
}

// Coupons detached after the purchase are future coupons: the check counts them once, so two
// or three of the bullet's four are honoured and their flows left out.
TEST_F(ValorizaInstrumento, CuponesCortadosSeCuentanUnaVez) {
  Ejecuta(
      QStringLiteral("INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('BTP0500126', 'CC')"));
  auto V = [](double dias) { return std::pow(1.06, dias / 365.0); };
  const struct {
    double cortados, pte;
  } casos[] = {
      {2, 1e4 * (2.5 / V(501) + 102.5 / V(685))},
      {3, 1e4 * (102.5 / V(685))},
  };
  for (const auto& c : casos) {
    TPosicion p = Bala();
    p.cupones_cortados = c.cortados;
    const TResultado r = Informe(p, F(2024, 3, 1));
    ASSERT_TRUE(r.ok) << c.cortados << " " << Motivo(r);
    EXPECT_EQ(r.out.ValorInvertidoUM, std::round(c.pte)) << c.cortados;
  }
}

// A result record reused with its "SI" flags after another instrument's table was loaded is
// read with its own row count: the bullet past its second coupon, after the two-row UF series.
TEST_F(ValorizaInstrumento, TablaReusadaConSuPropiaCuenta) {
  const TResultado bala = Informe(Bala(), F(2025, 3, 1));
  ASSERT_TRUE(bala.ok) << Motivo(bala);
  const TResultado uf = Informe(Bala_UF(), F(2025, 3, 3));
  ASSERT_TRUE(uf.ok) << Motivo(uf);
  ASSERT_EQ(iUltimo_Cupon, 2);
  TResultado otra = bala;
  otra.in.Descriptor_Cargado = otra.in.Tabla_Desarr_Cargada = QStringLiteral("SI");
  otra.out.Valor_Par_UM = otra.out.Valor_Par_MC = otra.out.ValorInvertidoUM = otra.out.ValorInvertidoMC = 0;
  otra.out.PorcentajePar = otra.out.Valor_Par_UM_Sin_Reajuste = 0;
  otra.out.TasaCalculo = 6;
  Valoriza_Instrumento(otra.in, otra.out, otra.titulo, otra.ok, otra.mensaje);
  ASSERT_TRUE(otra.ok) << Motivo(otra);
  EXPECT_EQ(otra.out.Valor_Par_UM, bala.out.Valor_Par_UM);
  EXPECT_EQ(otra.out.ValorInvertidoUM, bala.out.ValorInvertidoUM);
  EXPECT_EQ(otra.out.ValorInvertidoMC, bala.out.ValorInvertidoMC);
  EXPECT_EQ(iUltimo_Cupon, 4);
}

}  // namespace valoriza_instrumento
