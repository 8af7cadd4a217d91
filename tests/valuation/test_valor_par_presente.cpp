// The par value and the present value of a position over small development tables filled in
// the test, with the demo rate definitions (TE365: compound, 365 days, exact days).
#include <gtest/gtest.h>

#include <cmath>

#include "DM_Global_Var.h"
#include "Redondeo.h"
#include "Tabla_Desarrollo_Prueba.h"
#include "Tabla_Mem_Desarr.h"
#include "Valor_Par_Presente.h"

namespace valor_par_presente {

const TFecha kEmision = F(2024, 1, 15);

// A bullet of four semi-annual coupons of 2.5 from 2024-01-15.
TArray_Mem_Desarr Bala() {
  return Tabla(kEmision, {{F(2024, 7, 15), 2.5, 0, 100},
                          {F(2025, 1, 15), 2.5, 0, 100},
                          {F(2025, 7, 15), 2.5, 0, 100},
                          {F(2026, 1, 15), 2.5, 100, 0}});
}

// One flow of 105 a year after the issue.
TArray_Mem_Desarr Un_Flujo() { return Tabla(kEmision, {{F(2025, 1, 15), 5, 100, 0}}); }

TReg_descriptor Descriptor_Bono(int cupones, double efectiva = 5) {
  TReg_descriptor d;
  d.CODIGO_EMISOR = QStringLiteral("EMI");
  d.CODIGO_INSTRUMENTO = QStringLiteral("BONO");
  d.SERIE = QStringLiteral("A");
  d.NRO_CUPONES = cupones;
  d.BASE_ORIGINAL = d.BASE_CONVERSION = 100;
  d.TASA_EMISION = 6;
  d.TASA_EFECTIVA = efectiva;
  d.TASA_VALOR_PAR = d.TASA_VALOR_PTE = QStringLiteral("TE365");
  d.TASA_FLOTANTE = QStringLiteral("N");
  d.COD_CALC_TIR_D = QStringLiteral("TIR");
  return d;
}

TRegistro_Fechas Fechas(TFecha calculo, TFecha vencimiento) {
  TRegistro_Fechas f;
  f.Fecha_Calculo = f.Fecha_Compra = calculo;
  f.Fecha_Emision = kEmision;
  f.Fecha_Vencimiento = vencimiento;
  return f;
}

struct TPar {
  double base = -1, um = -1, impuestos = 0;
  bool ok = false;
  QString mensaje, titulo;
};

TPar Par(const TRegFormulaPAR& formula, const QString& tipo, TFecha calculo, const TReg_descriptor& des,
         TArray_Mem_Desarr t, double nominales = 1e6) {
  TPar p;
  const TFecha vencimiento = t.back().Fecha_Vcto;
  Calcula_Valor_Par(formula, TRegFormulaTIR(), tipo, Fechas(calculo, vencimiento), nominales, des, "BONO-A", t, true,
                    "N", "", p.base, p.um, p.impuestos, p.ok, p.mensaje, p.titulo);
  return p;
}

struct TPresente {
  double base = -1, um = -1, porcentaje = -1, impuestos = 0;
  bool ok = false;
  QString mensaje, titulo;
  TArray_Mem_Desarr tabla;
};

TPresente Presente(const TRegFormulaTIR& formula, const QString& tipo, TFecha calculo, const TReg_descriptor& des,
                   TArray_Mem_Desarr t, double tasa, double par_um, const QString& llamado = QString(),
                   const QString& componentes = QString(), double nominales = 1e6) {
  TPresente p;
  const TFecha vencimiento = t.back().Fecha_Vcto;
  Calcula_Valor_Presente(TRegFormulaPAR(), formula, tipo, t, "BONO-A", des, tasa, 0, Fechas(calculo, vencimiento),
                         nominales, 0, par_um, true, false, llamado, "N", componentes, nominales, 0, "", p.base, p.um,
                         p.porcentaje, p.impuestos, p.ok, p.mensaje, p.titulo);
  p.tabla = std::move(t);
  return p;
}

// The future flows of the table at rate r (compound over days / 365) from the date, by hand.
double Descuento(const TArray_Mem_Desarr& t, TFecha fecha, double r) {
  double suma = 0;
  for (size_t k = 1; k < t.size(); ++k)
    if (t[k].Fecha_Vcto >= fecha)
      suma += t[k].Valor_Cupon / std::pow(1 + r / 100, (t[k].Fecha_Vcto.Dias() - fecha.Dias()) / 365);
  return suma;
}

class ValorParPresente : public TPruebaTablaDesarrollo {
 protected:
  void SetUp() override {
    TPruebaTablaDesarrollo::SetUp();
    sValoriza_Memoria.clear();
  }
  void TearDown() override {
    sValoriza_Memoria.clear();
    TPruebaTablaDesarrollo::TearDown();
  }
};

// Kind "S" accrues the descriptor's table at the effective rate (5 %) into Valor_Par_Base; any
// other kind values its one-flow table at the issue rate (6 %) or the first row's rate (7 %)
// straight into Valor_Par_UM, leaving Valor_Par_Base as it was. On 2024-03-01: 46 days since the
// issue, 320 to the flow.
TEST_F(ValorParPresente, ParPorTipoDeInstrumento) {
  struct {
    const char *tipo, *sobre, *utiliza;
    double base, um;
  } casos[] = {
      {"S", "", "", 100 * std::pow(1.05, 46 / 365.0), 1e6 * std::pow(1.05, 46 / 365.0)},
      {"U", "SALINSOL", "", -1, 1e6 * std::pow(1.06, 46 / 365.0)},
      {"U", "SALINSOL", "TASFLOT", -1, 1e6 * std::pow(1.07, 46 / 365.0)},
      {"U", "", "", -1, 1e4 * 105 / std::pow(1.06, 320 / 365.0)},
      {"U", "FLUFUT", "TASFLOT", -1, 1e4 * 105 / std::pow(1.07, 320 / 365.0)},
  };
  for (const auto& c : casos) {
    TRegFormulaPAR formula;
    formula.Valoriza_Sobre = QString::fromLatin1(c.sobre);
    formula.Cod_Utiliza_tasa = QString::fromLatin1(c.utiliza);
    TArray_Mem_Desarr t = QString::fromLatin1(c.tipo) == "S" ? Bala() : Un_Flujo();
    t[1].Valor_Tasa = 7;
    const TPar p = Par(formula, c.tipo, F(2024, 3, 1), Descriptor_Bono(static_cast<int>(t.size()) - 1), t);
    const std::string caso = std::string(c.tipo) + " " + c.sobre + " " + c.utiliza;
    ASSERT_TRUE(p.ok) << caso << " " << p.mensaje.toStdString();
    EXPECT_NEAR(p.base, c.base, 1e-9) << caso;
    EXPECT_NEAR(p.um, c.um, 1e-6) << caso;
  }
}

// A calculation date before the issue values the par as of the issue: the future flows are
// discounted from the issue date, not from the earlier date.
TEST_F(ValorParPresente, ParAntesDeLaEmision) {
  TRegFormulaPAR formula;
  formula.Valoriza_Sobre = QStringLiteral("FLUFUT");
  const TPar antes = Par(formula, "S", F(2024, 1, 5), Descriptor_Bono(4), Bala());
  const TPar emision = Par(formula, "S", kEmision, Descriptor_Bono(4), Bala());
  ASSERT_TRUE(antes.ok) << antes.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(antes.base, emision.base);
  EXPECT_NEAR(emision.base, Descuento(Bala(), kEmision, 5), 1e-9);
}

// The percentage of par: 4 decimals before 2021-09-27, 6 from it; a par of 0 gives 0.
TEST_F(ValorParPresente, PorcentajeDePar) {
  const double pv = 987654.321, par = 1003456.789;
  EXPECT_DOUBLE_EQ(Porcentaje_Par(pv, par, F(2021, 9, 26)), Redondea(4, pv / par) * 100);
  EXPECT_DOUBLE_EQ(Porcentaje_Par(pv, par, F(2021, 9, 27)), Redondea(6, pv / par) * 100);
  EXPECT_NE(Redondea(4, pv / par), Redondea(6, pv / par));
  EXPECT_EQ(Porcentaje_Par(pv, 0, F(2021, 9, 27)), 0);

  // Both present-value branches use it, with the calculation date of the dates record.
  const TArray_Mem_Desarr t = Tabla(F(2021, 1, 15), {{F(2022, 1, 15), 5, 100, 0}});
  for (const TFecha calculo : {F(2021, 9, 26), F(2021, 9, 27)}) {
    const int n = calculo < F(2021, 9, 27) ? 4 : 6;
    for (const char* tipo : {"S", "U"}) {
      TPresente p = Presente(TRegFormulaTIR(), tipo, calculo, Descriptor_Bono(1), t, 6, par);
      ASSERT_TRUE(p.ok) << tipo << " " << p.mensaje.toStdString();
      EXPECT_DOUBLE_EQ(p.porcentaje, Redondea(n, p.um / par) * 100) << tipo << " " << n;
      p = Presente(TRegFormulaTIR(), tipo, calculo, Descriptor_Bono(1), t, 6, 0);
      ASSERT_TRUE(p.ok) << tipo << " " << p.mensaje.toStdString();
      EXPECT_EQ(p.porcentaje, 0) << tipo;
    }
  }
}

// Under "PORCENPAR" the value follows the rounded percentage: par x percentage / 100, so two
// positions of the same par and percentage are worth the same; not for capital components.
TEST_F(ValorParPresente, PorcentajeParFijaElValor) {
  TRegFormulaTIR formula;
  formula.Valoriza_Sobre = QStringLiteral("PORCENPAR");
  const double par = 1003456.789;
  const TPresente p = Presente(formula, "S", F(2024, 3, 1), Descriptor_Bono(4), Bala(), 6, par);
  ASSERT_TRUE(p.ok) << p.mensaje.toStdString();
  const double exacto = 1e4 * Descuento(Bala(), F(2024, 3, 1), 6);
  EXPECT_NEAR(p.base, exacto / 1e4, 1e-9);
  EXPECT_DOUBLE_EQ(p.porcentaje, Redondea(6, exacto / par) * 100);
  EXPECT_DOUBLE_EQ(p.um, par * p.porcentaje / 100);
  EXPECT_GT(std::abs(p.um - exacto), 1e-3);
  // A nearby rate with the same rounded percentage gives exactly the same value.
  const TPresente q = Presente(formula, "S", F(2024, 3, 1), Descriptor_Bono(4), Bala(), 6.0000001, par);
  ASSERT_EQ(q.porcentaje, p.porcentaje);
  EXPECT_EQ(q.um, p.um);
  // Capital components keep the discounted value.
  const TPresente a = Presente(formula, "S", F(2024, 3, 1), Descriptor_Bono(4), Bala(), 6, par, "", "AMORTIZACION");
  ASSERT_TRUE(a.ok) << a.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(a.um, a.base * 1e4);
}

TEST_F(ValorParPresente, SaldoInsolutoNoPermitidoConDescriptor) {
  TRegFormulaTIR formula;
  formula.Valoriza_Sobre = QStringLiteral("SALINSOL");
  const TPresente p = Presente(formula, "S", F(2024, 3, 1), Descriptor_Bono(4), Bala(), 6, 1e6);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.base, 0);
  EXPECT_EQ(p.titulo, "Funciones Valorización");
  EXPECT_EQ(p.mensaje,
            "Error en definción de Formula (Parametro : SALINSOL NO PERMITIDO PARA INSTRUMENTOS CON DESCRIPTOR)");
  // Without descriptor the outstanding balance is allowed: the bond at 6 % for 46 days.
  const TPresente u = Presente(formula, "U", F(2024, 3, 1), Descriptor_Bono(1), Un_Flujo(), 6, 1e6);
  ASSERT_TRUE(u.ok) << u.mensaje.toStdString();
  EXPECT_NEAR(u.um, 1e6 * std::pow(1.06, 46 / 365.0), 1e-6);
}

// The present value by kind of rate. On the maturity date the last flow is the value (for
// floating rates only its capital under capital components); a floating rate over the
// outstanding balance is valued at its accrued balance (6 % for 46 days), where a fixed rate
// is refused (above).
TEST_F(ValorParPresente, PresentePorTipoDeTasa) {
  struct {
    const char *caso, *flotante, *sobre, *componentes;
    TFecha calculo;
    double base;
  } casos[] = {
      {"fija al vencimiento", "N", "", "", F(2026, 1, 15), 102.5},
      {"flotante al vencimiento", "S", "", "", F(2026, 1, 15), 102.5},
      {"flotante, capital al vencimiento", "S", "", "AMORTIZACION", F(2026, 1, 15), 100},
      {"flotante sobre saldo", "S", "SALINSOL", "", F(2024, 3, 1), 100 * std::pow(1.06, 46 / 365.0)},
      {"fija", "N", "", "", F(2024, 3, 1), Descuento(Bala(), F(2024, 3, 1), 7)},
  };
  for (const auto& c : casos) {
    TRegFormulaTIR formula;
    formula.Valoriza_Sobre = QString::fromLatin1(c.sobre);
    TReg_descriptor des = Descriptor_Bono(4);
    des.TASA_FLOTANTE = QString::fromLatin1(c.flotante);
    TArray_Mem_Desarr t = Bala();
    t[1].Valor_Tasa = 6;
    const TPresente p = Presente(formula, "S", c.calculo, des, t, 7, 1e6, "", c.componentes);
    ASSERT_TRUE(p.ok) << c.caso << " " << p.mensaje.toStdString();
    EXPECT_NEAR(p.base, c.base, 1e-9) << c.caso;
    EXPECT_NEAR(p.um, c.base * 1e4, 1e-6) << c.caso;
  }
}

// Margin parameters: "TIR-EMI" discounts at the descriptor's effective rate (5 %), "TIR-MERC" at
// the market rate of the position's data source "BCS" (4.5 % on 2025-01-02; another source
// quotes 3 % that day). From the entry
// point they set each row's discount rate and the request's rate is dropped; from the yield
// search ("TIR") the rate is used as given and the rows are left alone. For floating rates too,
// whose basic-rate projections are skipped the same way, and without descriptor.
TEST_F(ValorParPresente, MargenSalvoDesdeBusquedaTir) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_MET_PMARGEN (Cod_Formula, Fecha_Desde, Fecha_Aplica_1, Cod_Valor1, Operacion, "
      "Numero_Decimales) VALUES ('TIR-EMI', " +
          L(2020, 1, 1) + ", 'FECCALC', 'TIREMI', '+', 4)",
      "INSERT INTO KX_FIN_MET_PMARGEN (Cod_Formula, Fecha_Desde, Fecha_Aplica_1, Cod_Valor1, Operacion, "
      "Numero_Decimales) VALUES ('TIR-MERC', " +
          L(2020, 1, 1) + ", 'FECCALC', 'TIRMERC', '+', 4)",
      "INSERT INTO KX_FIN_TASA_MERCAD VALUES ('BONO-A', " + L(2025, 1, 2) + ", 'BCS', 4.5, 'TIR')",
      "INSERT INTO KX_FIN_TASA_MERCAD VALUES ('BONO-A', " + L(2025, 1, 2) + ", 'AAA', 3.0, 'TIR')",
  });
  const TFecha calculo = F(2025, 1, 2);
  struct {
    const char *formula, *tipo, *flotante;
    double tasa;
  } casos[] = {
      {"TIR-EMI", "S", "N", 5},    {"TIR-EMI", "S", "S", 5},    {"TIR-EMI", "U", "N", 5},
      {"TIR-MERC", "S", "N", 4.5}, {"TIR-MERC", "S", "S", 4.5}, {"TIR-MERC", "U", "N", 4.5},
  };
  for (const auto& c : casos) {
    TRegFormulaTIR formula;
    formula.Codigo_Formula = QString::fromLatin1(c.formula);
    const bool con_descriptor = QString::fromLatin1(c.tipo) == "S";
    const TArray_Mem_Desarr t = con_descriptor ? Bala() : Un_Flujo();
    TReg_descriptor des = Descriptor_Bono(static_cast<int>(t.size()) - 1);
    des.TASA_FLOTANTE = QString::fromLatin1(c.flotante);
    const std::string caso = std::string(c.formula) + " " + c.tipo + " " + c.flotante;

    TPresente p;
    const auto valoriza = [&](const char* llamado) {
      p = TPresente();
      p.tabla = t;
      Calcula_Valor_Presente(TRegFormulaPAR(), formula, c.tipo, p.tabla, "BONO-A", des, 6, 0,
                             Fechas(calculo, t.back().Fecha_Vcto), 1e6, 0, 1e6, true, false, llamado, "N", "", 1e6, 0,
                             "BCS", p.base, p.um, p.porcentaje, p.impuestos, p.ok, p.mensaje, p.titulo);
    };
    valoriza("TIR");
    ASSERT_TRUE(p.ok) << caso << " " << p.mensaje.toStdString();
    EXPECT_NEAR(p.um, 1e4 * Descuento(t, calculo, 6), 1e-6) << caso;
    for (size_t k = 1; k < p.tabla.size(); ++k) EXPECT_EQ(p.tabla[k].Tasa_de_Descuento, 0) << caso << " " << k;

    valoriza("");
    ASSERT_TRUE(p.ok) << caso << " " << p.titulo.toStdString() << ": " << p.mensaje.toStdString();
    EXPECT_NEAR(p.um, 1e4 * Descuento(t, calculo, c.tasa), 1e-6) << caso;
    EXPECT_EQ(p.tabla.back().Tasa_de_Descuento, c.tasa) << caso;
  }
}

// Interest adjustment: a fixed-rate par above the previous balance plus the coupon's interest is
// recomputed a day earlier, and so on. At 6 % on 2024-07-15 (182 days) the accrued 102.948
// exceeds 100 + 2.5; 100 x 1.06 ^ (d / 365) <= 102.5 holds up to d = 154.
TEST_F(ValorParPresente, AjusteCalculoIntereses) {
  struct {
    const char *ajuste, *flotante;
    double dias;
  } casos[] = {
      {"S", "N", 154}, {"s", "N", 154},                   // any case
      {"N", "N", 182}, {"", "N", 182},  {"S", "S", 182},  // never for floating rates
  };
  ASSERT_LE(100 * std::pow(1.06, 154 / 365.0), 102.5);
  ASSERT_GT(100 * std::pow(1.06, 155 / 365.0), 102.5);
  for (const auto& c : casos) {
    TRegFormulaPAR formula;
    formula.Ajuste_Calculo_Intereses = QString::fromLatin1(c.ajuste);
    TReg_descriptor des = Descriptor_Bono(4, 6);
    des.TASA_FLOTANTE = QString::fromLatin1(c.flotante);
    TArray_Mem_Desarr t = Bala();
    t[1].Valor_Tasa = 6;
    const TPar p = Par(formula, "S", F(2024, 7, 15), des, t);
    ASSERT_TRUE(p.ok) << c.ajuste << c.flotante << " " << p.mensaje.toStdString();
    EXPECT_NEAR(p.base, 100 * std::pow(1.06, c.dias / 365.0), 1e-9) << c.ajuste << c.flotante;
    EXPECT_NEAR(p.um, p.base * 1e4, 1e-6) << c.ajuste << c.flotante;
  }
}

// A par that stays above the bound down to the coupon's start (an indexed coupon, a negative
// interest) would step back for ever: the search stops at the start and the par becomes the
// bound, previous balance + interest (the conversion base for coupon 1).
TEST_F(ValorParPresente, AjusteCalculoInteresesAcotado) {
  struct {
    const char* caso;
    TFecha calculo;
    int fila;
    double factor, interes, cota;
  } casos[] = {
      {"primer cupón indexado", F(2024, 3, 1), 1, 1.05, 2.5, 102.5},
      {"interés negativo", F(2024, 3, 1), 1, 1, -1, 99},
      {"segundo cupón indexado", F(2025, 1, 15), 2, 1.05, 2.0, 82},
  };
  for (const auto& c : casos) {
    TRegFormulaPAR formula;
    formula.Ajuste_Calculo_Intereses = QStringLiteral("S");
    TArray_Mem_Desarr t =
        Tabla(kEmision, {{F(2024, 7, 15), 2.5, 20, 80}, {F(2025, 1, 15), 2.0, 20, 60}, {F(2025, 7, 15), 1.5, 60, 0}});
    TRegArrayMemDesarr& r = t[static_cast<size_t>(c.fila)];
    r.Factor_Varcam = c.factor;
    r.Interes = c.interes;
    const TPar p = Par(formula, "S", c.calculo, Descriptor_Bono(3), t);
    ASSERT_TRUE(p.ok) << c.caso << " " << p.mensaje.toStdString();
    EXPECT_DOUBLE_EQ(p.base, c.cota) << c.caso;
    EXPECT_DOUBLE_EQ(p.um, c.cota * 1e4) << c.caso;
  }
}

// A conversion base of 0 fails instead of dividing by it, in every branch that scales.
TEST_F(ValorParPresente, BaseConversionCero) {
  TReg_descriptor des = Descriptor_Bono(4);
  des.BASE_CONVERSION = 0;
  TReg_descriptor des_u = Descriptor_Bono(1);
  des_u.BASE_CONVERSION = 0;
  struct {
    const char* caso;
    bool ok;
    QString titulo, mensaje;
  } r[4];
  const TPar par_s = Par(TRegFormulaPAR(), "S", F(2024, 3, 1), des, Bala());
  r[0] = {"par S", par_s.ok, par_s.titulo, par_s.mensaje};
  const TPar par_u = Par(TRegFormulaPAR(), "U", F(2024, 3, 1), des_u, Un_Flujo());
  r[1] = {"par U", par_u.ok, par_u.titulo, par_u.mensaje};
  const TPresente pte_s = Presente(TRegFormulaTIR(), "S", F(2024, 3, 1), des, Bala(), 6, 1e6);
  r[2] = {"presente S", pte_s.ok, pte_s.titulo, pte_s.mensaje};
  const TPresente pte_u = Presente(TRegFormulaTIR(), "U", F(2024, 3, 1), des_u, Un_Flujo(), 6, 1e6);
  r[3] = {"presente U", pte_u.ok, pte_u.titulo, pte_u.mensaje};
  for (const auto& c : r) {
    EXPECT_FALSE(c.ok) << c.caso;
    EXPECT_EQ(c.titulo, "Valuación") << c.caso;
    EXPECT_EQ(c.mensaje, "Base Conversión de Instrumento no puede ser igual a cero") << c.caso;
  }
}

}  // namespace valor_par_presente
