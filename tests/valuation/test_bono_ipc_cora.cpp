// The closed IPC formulas: the indexed bond (and the recognition bonds over it) and "CORA".
#include <cmath>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Bono_IPC_CORA.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "Redondeo.h"
#include "Valoriza_BR.h"

namespace bono_ipc_cora {

// Checks the closed formulas for index-linked paper by recomputing each expected figure in the
// test and comparing it with what the valuation calls return. A test first stores index values for
// the exact dates the formula will look up, then values through a fixture helper that gathers the
// output arguments into one struct. The indexed bond takes its first index one month after issue,
// while CORA takes it on the issue date itself, so the stored dates differ between the two groups.
// The recognition bond tests use the indexed bond helper as their yardstick, so a change in that
// formula moves both sides of the comparison.
TFecha F(int a, int m, int d) { return TFecha::Desde(a, m, d); }
// The quotes make the stored date text usable as an SQL literal when statements are built by
// concatenation.
QString L(TFecha f) { return QStringLiteral("'") + f.Texto_Almacen() + "'"; }

class BonoIPC : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    // The global only borrows the module; the fixture's unique_ptr owns it.
    dmComunInversiones = inversiones.get();
    // CORA365 needs both a currency row of type 'T' and a base rate row. The 365 in the latter is
    // the divisor the CORA tests repeat in their expected values.
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('IPC', 'I', 'IPC', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CORA365', 'T', 'Tasa CORA', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('CORA365', 365, 'C', 30, 0, 0, 'EXACTOS')",
    });
  }
  void TearDown() override {
    // Clear the global before destroying the module, so that it never points at a freed object;
    // the base fixture goes down last, in the reverse order of SetUp.
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }
  // Stores one index value for one day. QString::number keeps six significant digits by default,
  // so a longer value would be stored rounded and the expected ratio would no longer match.
  void IPC(TFecha fecha, double valor) {
    Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(fecha) + ", 'IPC', 'BC', 'CLP', " + QString::number(valor) +
            ", NULL)");
  }

  struct TBono {
    // The outputs start at values a valuation should not leave behind: -1 shows a figure that was
    // not written, and "antes" lets a test prove that success clears the message.
    double porcentaje = -1, par_um = -1, par_mc = -1, tasa = -1, inv_um = -1, final_um = -1;
    bool ok = false;
    QString mensaje = "antes", titulo;
  };
  // The dates run calculation, maturity, issue here but maturity, issue, calculation in Cora; all
  // share one type, so the compiler will not catch a swap. The input inv_um is separate from the
  // output b.inv_um, and its default of 123 appears in no expected result.
  TBono Bono(double k, double r, double nominales, TFecha calculo, TFecha vencimiento, TFecha emision,
             double inv_um = 123) {
    TBono b;
    Valoriza_Bono_IPC(b.porcentaje, b.par_um, b.par_mc, b.ok, b.mensaje, b.titulo, b.tasa, b.inv_um, b.final_um, k,
                      inv_um, r, nominales, calculo, vencimiento, emision);
    return b;
  }

  struct TCora {
    double inv_mc = -1, porcentaje = -1, par_um = -1, par_base = -1;
    bool ok = false;
    QString mensaje, titulo;
  };
  TCora Cora(int base, double r, double e, double nominales, TFecha vencimiento, TFecha emision, TFecha calculo,
             const QString& tasa_par = "CORA365") {
    TCora c;
    // The literal 10 is a fixed argument that enters none of the expected values, unlike r (the
    // discount rate) and e (the coupon rate).
    Calculo_PTE_CORA("EMI", "CORA", "S1", c.ok, c.mensaje, c.titulo, c.inv_mc, c.porcentaje, c.par_um, c.par_base, base,
                     r, e, nominales, 10, tasa_par, vencimiento, emision, calculo);
    return c;
  }

  std::unique_ptr<TdmComunInversiones> inversiones;
};

// Issue 15/01/2020 (index from 15/02/2020), k = 4, valued 20/05/2022 at 5 %, maturity 15/02/2025.
TEST_F(BonoIPC, BonoIndexadoPorFormula) {
  IPC(F(2020, 2, 15), 100);
  IPC(F(2022, 5, 20), 120);
  const TBono b = Bono(4, 5, 1000, F(2022, 5, 20), F(2025, 2, 15), F(2020, 1, 15));
  ASSERT_TRUE(b.ok) << b.mensaje.toStdString();
  EXPECT_EQ(b.titulo, "Valorización Bono");
  EXPECT_TRUE(b.mensaje.isEmpty());
  const double q = 1.2;
  // Time runs from the shifted date: 15/02/2020 to 15/02/2025 is exactly 5 years, where the issue
  // date itself would give a month more.
  const double a_final = std::pow(1.04, 5);                           // 5 years, 0 months
  // From 15/02/2020 to 20/05/2022, whole years compound, whole months accrue linearly and the 5
  // days left over are dropped: 1.0816 x 1.01 = 1.092416, a par of 1092.416 before indexing.
  const double a_calculo = std::pow(1.04, 2) * (1 + 4.0 / 1200 * 3);  // 2 years, 3 months
  EXPECT_DOUBLE_EQ(b.final_um, q * 1000 * a_final);
  EXPECT_DOUBLE_EQ(b.par_um, 1000 * a_calculo);
  EXPECT_DOUBLE_EQ(b.par_mc, q * 1000 * a_calculo);
  const double d = F(2025, 2, 15).Dias() - F(2022, 5, 20).Dias();
  // Discounting uses actual days over 365, here 1002, unlike the years and months of the accrual.
  // The index ratio q cancels between the final value and par.
  const double p = Redondea(6, q * 1000 * a_final / std::pow(1.05, d / 365) / (q * 1000 * a_calculo));
  EXPECT_DOUBLE_EQ(b.porcentaje, p * 100);
  // The value comes from the rounded percentage, not from the raw ratio, so rounding has to happen
  // before this product.
  EXPECT_DOUBLE_EQ(b.inv_um, q * 1000 * a_calculo * p);
  EXPECT_DOUBLE_EQ(b.tasa, 5);
}

TEST_F(BonoIPC, BordesDelBonoIndexado) {
  IPC(F(2020, 2, 29), 100);  // 31/01/2020 one month later: cut to February's end
  IPC(F(2020, 2, 10), 101);
  IPC(F(2021, 9, 24), 110);
  IPC(F(2021, 9, 27), 110);
  // Before the shifted issue date the par values are the nominal.
  TBono b = Bono(4, 5, 1000, F(2020, 2, 10), F(2025, 1, 31), F(2020, 1, 31));
  ASSERT_TRUE(b.ok) << b.mensaje.toStdString();
  EXPECT_EQ(b.par_um, 1000);
  // The index has moved from 100 to 101, yet par in currency stays at 1000 rather than 1010:
  // before the shifted date no indexation applies.
  EXPECT_EQ(b.par_mc, 1000);
  // k = 0: no accrual, the final value is q x nominal.
  b = Bono(0, 5, 1000, F(2021, 9, 27), F(2025, 1, 31), F(2020, 1, 31));
  ASSERT_TRUE(b.ok) << b.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(b.final_um, 1.1 * 1000);
  EXPECT_DOUBLE_EQ(b.par_mc, 1.1 * 1000);
  // Percentage of par to 4 decimals before 27/09/2021, to 6 from it.
  for (const TFecha calculo : {F(2021, 9, 24), F(2021, 9, 27)}) {
    b = Bono(0, 3.7, 1000, calculo, F(2025, 1, 31), F(2020, 1, 31));
    ASSERT_TRUE(b.ok) << b.mensaje.toStdString();
    const double d = F(2025, 1, 31).Dias() - calculo.Dias();
    // With k = 0 the final value and par are both q x nominal, so their ratio is the discount
    // factor alone.
    const double ratio = 1 / std::pow(1.037, d / 365);
    const int n = calculo < F(2021, 9, 27) ? 4 : 6;
    EXPECT_DOUBLE_EQ(b.porcentaje, Redondea(n, ratio) * 100) << calculo.Texto().toStdString();
    // Guards the test itself: if both roundings agreed, the check above could not tell which
    // number of decimals was applied.
    EXPECT_NE(Redondea(4, ratio), Redondea(6, ratio));
  }
}

TEST_F(BonoIPC, BonoIndexadoMensajesYDecisiones) {
  IPC(F(2020, 2, 15), 100);
  IPC(F(2022, 5, 20), 120);
  IPC(F(2022, 5, 23), 0);
  // Missing index at the shifted issue date, then at the calculation date.
  TBono b = Bono(4, 5, 1000, F(2022, 5, 20), F(2025, 2, 15), F(2020, 2, 15));
  // The row stored for 15/02/2020, the issue date itself, does not help: the lookup wants
  // 15/03/2020.
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.titulo, "Valorización Bono");
  EXPECT_EQ(b.mensaje, "¡No se encontró valor de IPC!\n vigente al 15/03/2020 (por Fecha Emisión)");
  b = Bono(4, 5, 1000, F(2022, 5, 21), F(2025, 2, 15), F(2020, 1, 15));
  // The index of 20/05/2022 is not carried forward to the next day; the lookup needs a row for the
  // exact date.
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.titulo, "Valorización Bono");
  EXPECT_EQ(b.mensaje, "¡No se encontró valor de IPC!\n vigente al 21/05/2022 (por Fecha Calculo)");
  // An index of 0 is no index (no infinite ratio).
  b = Bono(4, 5, 1000, F(2022, 5, 23), F(2025, 2, 15), F(2020, 1, 15));
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.mensaje, "¡No se encontró valor de IPC!\n vigente al 23/05/2022 (por Fecha Calculo)");
  // A rate of -100 or less has no discount factor.
  b = Bono(4, -100, 1000, F(2022, 5, 20), F(2025, 2, 15), F(2020, 1, 15));
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.titulo, "Valorización Bono");
  EXPECT_EQ(b.mensaje, "Tasa de descuento no válida (menor o igual a -100): -100");
  // A par value of 0 gives a percentage of 0, not a stale one.
  b = Bono(4, 5, 0, F(2022, 5, 20), F(2025, 2, 15), F(2020, 1, 15));
  EXPECT_TRUE(b.ok);
  EXPECT_EQ(b.porcentaje, 0);
  EXPECT_EQ(b.inv_um, 0);
}

TEST_F(BonoIPC, BonoIndexadoEnMemoria) {
  // In memory mode the index of the month before, on its last day.
  IPC(F(2020, 1, 31), 100);
  IPC(F(2022, 4, 30), 125);
  sValoriza_Memoria = "SI";
  Carga_IPC_Mem(F(2022, 5, 20));
  TBono b = Bono(0, 5, 1000, F(2022, 5, 20), F(2025, 2, 15), F(2020, 1, 15));
  ASSERT_TRUE(b.ok) << b.mensaje.toStdString();
  // The issue shifts to 15/02/2020 and reads 31/01/2020; the calculation date reads 30/04/2022. So
  // 125 / 100 x 1000 = 1250.
  EXPECT_DOUBLE_EQ(b.final_um, 1250);
  b = Bono(0, 5, 1000, F(2022, 6, 20), F(2025, 2, 15), F(2020, 1, 15));
  EXPECT_FALSE(b.ok);
  // The message names the month end that was looked up, not the calculation date of 20/06/2022.
  EXPECT_EQ(b.mensaje, "¡No se encontró valor de IPC!\n vigente al 31/05/2022 (por Fecha Calculo)");
}

// The recognition bond "A151010125": kind "B", issue 01/05/2017 (index from 01/06/2017), maturity
// 01/01/2025; "CBR-150385": kind "C", issue 30/06/1979, maturity 15/03/1985.
TEST_F(BonoIPC, BonoDeReconocimiento) {
  // The rows for 01/06/2017 and 30/07/1979 are the two issue dates moved one month on; the other
  // three are calculation dates.
  IPC(F(2017, 6, 1), 100);
  IPC(F(2020, 3, 2), 110);
  IPC(F(2025, 1, 1), 130);
  IPC(F(1979, 7, 30), 10);
  IPC(F(1984, 1, 2), 20);
  struct {
    const char* codigo;
    TFecha calculo;
    // The accrual rate the code's kind should imply. Valoriza_BR is not given it, so the test
    // supplies it only to the comparison bond.
    double k;
  } casos[] = {
      {"A151010125", F(2020, 3, 2), 4},
      {"A151010125", F(2025, 1, 1), 4},  // on the maturity: in range
      {"CBR-150385", F(1984, 1, 2), 0},  // kind "C": no accrual
  };
  for (const auto& c : casos) {
    TRegistro_Valoriza_Out r;
    r.Nominales = 1000;
    r.TasaCalculo = 4.123456;
    r.ValorInvertidoUM = 1;
    bool ok = false;
    QString mensaje, titulo;
    // The record and references to its own fields go into the same call, so the results are read
    // back from r.
    Valoriza_BR(c.codigo, "AMBOS", r, ok, mensaje, titulo, r.fValor_Final_UM, r.Valor_Par_MC, r.Valor_Par_UM,
                r.ValorInvertidoUM, r.PorcentajePar, r.TasaCalculo, c.calculo);
    ASSERT_TRUE(ok) << c.codigo << " " << mensaje.toStdString();
    // The reported rate is rounded to 4 decimals, while the comparison bond below receives the
    // full 4.123456.
    EXPECT_EQ(r.TasaCalculo, 4.1235) << c.codigo;
    TFecha emision, vencimiento;
    QString tipo, t2, m2;
    bool ok2 = false;
    // Issue and maturity come from the decoder, so the comparison bond is built on the dates the
    // code itself carries.
    Decodifica_Nemotecnico_BR(c.codigo, tipo, emision, vencimiento, t2, m2, ok2);
    const TBono b = Bono(c.k, 4.123456, 1000, c.calculo, vencimiento, emision, 1);
    EXPECT_DOUBLE_EQ(r.fValor_Final_UM, b.final_um) << c.codigo;
    EXPECT_DOUBLE_EQ(r.Valor_Par_UM, b.par_um) << c.codigo;
    EXPECT_DOUBLE_EQ(r.Valor_Par_MC, b.par_mc) << c.codigo;
    EXPECT_DOUBLE_EQ(r.ValorInvertidoUM, b.inv_um) << c.codigo;
    EXPECT_DOUBLE_EQ(r.PorcentajePar, b.porcentaje) << c.codigo;
  }
}

TEST_F(BonoIPC, BonoDeReconocimientoMensajes) {
  // Only the shifted issue date has an index, so a case that passes the date checks must stop at
  // the calculation date's lookup.
  IPC(F(2017, 6, 1), 100);
  struct {
    const char* codigo;
    TFecha calculo;
    const char *titulo, *mensaje;
  } casos[] = {
      {"A151010125", F(2017, 4, 30), "Valorizacion General (Valoriza BR)",
       "Calculo fuera de vigencia del instrumento BR: A151010125"},
      {"A151010125", F(2025, 1, 2), "Valorizacion General (Valoriza BR)",
       "Calculo fuera de vigencia del instrumento BR: A151010125"},
      {"EXAU010101", F(2005, 1, 1), "Valorizacion General (Valoriza BR)",
       "Fecha Emisión es mayor que Fecha Vencimiento BR: EXAU010101"},
      // On the issue date it is in range: the bond formula runs (and lacks the index).
      {"A151010125", F(2017, 5, 1), "Valorización Bono",
       "¡No se encontró valor de IPC!\n vigente al 01/05/2017 (por Fecha Calculo)"},
  };
  for (const auto& c : casos) {
    TRegistro_Valoriza_Out r;
    r.Nominales = 1000;
    // Starts true so that the expectation below proves the failure was written.
    bool ok = true;
    QString mensaje, titulo;
    Valoriza_BR(c.codigo, "AMBOS", r, ok, mensaje, titulo, r.fValor_Final_UM, r.Valor_Par_MC, r.Valor_Par_UM,
                r.ValorInvertidoUM, r.PorcentajePar, r.TasaCalculo, c.calculo);
    EXPECT_FALSE(ok) << c.codigo;
    EXPECT_EQ(titulo, c.titulo) << c.codigo;
    EXPECT_EQ(mensaje, c.mensaje) << c.codigo;
  }
  // A code that does not decode fails under the decoder's title.
  TRegistro_Valoriza_Out r;
  bool ok = true;
  QString mensaje, titulo;
  Valoriza_BR("XX", "AMBOS", r, ok, mensaje, titulo, r.fValor_Final_UM, r.Valor_Par_MC, r.Valor_Par_UM,
              r.ValorInvertidoUM, r.PorcentajePar, r.TasaCalculo, F(2020, 1, 1));
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Decodificación Nemotécnico Bono Reconocimiento");
  EXPECT_FALSE(mensaje.isEmpty());
}

TEST_F(BonoIPC, CoraAnclaYFormula) {
  IPC(F(2020, 1, 15), 100);
  IPC(F(2022, 7, 20), 112);
  // I1 = I0 and t = 0: 100 per 100 exactly.
  TCora c = Cora(100, 5, 3, 1000, F(2025, 1, 15), F(2020, 1, 15), F(2020, 1, 15));
  ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
  EXPECT_EQ(c.titulo, "CALCULO PTE CORA");
  // With q = 1 and t = 0 both interest terms vanish, leaving 100 x 1, hence the exact comparison.
  EXPECT_EQ(c.par_base, 100);
  EXPECT_EQ(c.par_um, 1000);
  const double m0 = F(2025, 1, 15).Dias() - F(2020, 1, 15).Dias();
  // The final flow per 100 is 100 plus 5 years of 3, so 1150 on 1000 nominal. Over 1827 days at 5
  // % the ratio is about 0.9008, a percentage of 90.08.
  double p = Redondea(4, (100 + 15.0) / 100 * 1000 / (std::pow(std::pow(1.05, 1.0 / 365), m0) * 1000));
  EXPECT_DOUBLE_EQ(c.porcentaje, p * 100);
  EXPECT_DOUBLE_EQ(c.inv_mc, 1000 * p);

  // A general case: q = 1.12, t days since issue, n = 5 whole years; 2 years and 6 months left.
  c = Cora(100, 5, 3, 1000, F(2025, 1, 15), F(2020, 1, 15), F(2022, 7, 20));
  ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
  const double q = 1.12, t = F(2022, 7, 20).Dias() - F(2020, 1, 15).Dias(), n = 5;
  // Indexed principal, plus simple interest on 100, plus interest on half of the indexation: 112 +
  // 7.537 + 0.452, about 119.989 with t = 917. Par is then rounded to 1199.89.
  const double V = 100 * q + t * 3 / 365 + (q - 1) * 100 * 0.5 * t * 0.03 / 365;
  EXPECT_DOUBLE_EQ(c.par_base, V);
  const double par_um = Redondea(2, V * 1000 / 100);
  EXPECT_DOUBLE_EQ(c.par_um, par_um);
  // Dividing by q takes par back to the index level of the issue, the same level as S, which is
  // divided by G.
  const double P = par_um / q;
  // Only the 6 months beyond the 2 whole years enter X. Z is the yearly growth over n years, and
  // raising it to n again brings G back to about q x X, 1.1367.
  const double X = std::pow(1.03, 6.0 / 12), Z = std::pow(q * X, 1 / n), G = std::pow(1 + ((Z - 1) * 100) / 100, n);
  const double S = (100 * G + 3 * n + 3 * n / 2 * (G - 1)) / 100 * 1000 / G;
  const double m = F(2025, 1, 15).Dias() - F(2022, 7, 20).Dias();
  p = Redondea(4, S / (std::pow(std::pow(1.05, 1.0 / 365), m) * P));
  EXPECT_DOUBLE_EQ(c.porcentaje, p * 100);
  // The percentage is measured against the deflated P but applied to the indexed par_um.
  EXPECT_DOUBLE_EQ(c.inv_mc, par_um * p);
}

TEST_F(BonoIPC, CoraMensajesYDecisiones) {
  IPC(F(2020, 1, 15), 100);
  IPC(F(2022, 7, 20), 112);
  struct {
    int base;
    double r;
    TFecha vencimiento, emision, calculo;
    const char* tasa;
    const char *titulo, *mensaje;
  } casos[] = {
      {100, 5, F(2025, 1, 15), F(2020, 1, 16), F(2022, 7, 20), "CORA365", "CALCULO PTE CORA",
       "¡No se encontró valor de IPC !\n Vigente al 16/01/2020 (por Fecha Emisión )"},
      {100, 5, F(2025, 1, 15), F(2020, 1, 15), F(2022, 7, 21), "CORA365", "CALCULO PTE CORA",
       "¡No se encontró valor de IPC !\n Vigente al 21/07/2022 (por Fecha de Cálculo )"},
      // Conversion base 0 would divide the par value by zero.
      {0, 5, F(2025, 1, 15), F(2020, 1, 15), F(2022, 7, 20), "CORA365", "Valuación",
       "Base Conversión de Instrumento no puede ser igual a cero"},
      // Less than a whole year from issue to maturity: Y ^ (1/0).
      {100, 5, F(2020, 12, 15), F(2020, 1, 15), F(2020, 1, 15), "CORA365", "CALCULO PTE CORA",
       "Plazo entre emisión y vencimiento menor a un año"},
      {100, -100, F(2025, 1, 15), F(2020, 1, 15), F(2022, 7, 20), "CORA365", "CALCULO PTE CORA",
       "Tasa de descuento no válida (menor o igual a -100): -100"},
  };
  // The coupon rate of 3 and the nominal of 1000 stay fixed, so each case fails only through the
  // fields in its row. Base 0 is reported under a title of its own.
  for (const auto& c : casos) {
    const TCora r = Cora(c.base, c.r, 3, 1000, c.vencimiento, c.emision, c.calculo, c.tasa);
    EXPECT_FALSE(r.ok) << c.mensaje;
    EXPECT_EQ(r.titulo, c.titulo) << c.mensaje;
    EXPECT_EQ(r.mensaje, c.mensaje);
  }
  // The rate definition's own failure passes through.
  TCora r = Cora(100, 5, 3, 1000, F(2025, 1, 15), F(2020, 1, 15), F(2022, 7, 20), "NOEXISTE");
  EXPECT_FALSE(r.ok);
  // The text belongs to the rate lookup, so the test only requires that some message arrives.
  EXPECT_FALSE(r.mensaje.isEmpty());
  // A nominal of 0 leaves a deflated par of 0: the percentage is 0, not a division by zero.
  r = Cora(100, 5, 3, 0, F(2025, 1, 15), F(2020, 1, 15), F(2022, 7, 20));
  EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_EQ(r.porcentaje, 0);
  EXPECT_EQ(r.inv_mc, 0);
}

}  // namespace bono_ipc_cora
