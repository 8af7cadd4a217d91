// Repos accrued or discounted at their base rate, and currency forwards from spot, points or
// term structure.
#include <cmath>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "Pactos_Forwards.h"

namespace pactos_forwards {

TFecha F(int a, int m, int d) { return TFecha::Desde(a, m, d); }
QString L(int a, int m, int d) { return QStringLiteral("'") + F(a, m, d).Texto_Almacen() + "'"; }

class PactosForwards : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', 'US', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('EUR', 'M', 'Euro', 'EUR', 'EU', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('BRL', 'M', 'Real', 'BRL', 'BR', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('PAC30', 'T', 'Pacto 30 dias', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('PACC', 'T', 'Pacto compuesto', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('PAC30', 30, 'S', 30, 30, 1, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('PACC', 360, 'C', 30, 360, 12, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
        "('PAC30', 'N', 1, 'V', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
        "('PACC', 'E', 12, 'V', 100)",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', " + L(2000, 1, 1) + ", 0, 'R')",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('USD', " + L(2000, 1, 1) + ", 2, 'R')",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('UF', " + L(2000, 1, 1) + ", 4, 'R')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 3, 15) + ", 'UF', 'BC', 'CLP', 37000, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 3, 15) + ", 'USD', 'BC', 'CLP', 950, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 3, 15) + ", 'EUR', 'BC', 'CLP', 1030, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 3, 15) + ", 'BRL', 'BC', 'CLP', 190, NULL)",
        "INSERT INTO KX_SYS_VAL_TRAMO VALUES ('USD', 'BOLSA', 'BC', 'CLP', " + L(2024, 3, 15) + ", 0, 2000, 2.35)",
        "INSERT INTO KX_SYS_VAL_TRAMO VALUES ('EUR', 'CURVA', 'BC', 'CLP', " + L(2024, 3, 15) + ", 0, 400, 1041.5)",
    });
  }
  void TearDown() override {
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }

  struct TPacto {
    double par_um = 1000000, par_mc = 0, inv_um = -1, inv_mc = -1;
    bool ok = false;
    QString mensaje, titulo;
  };
  using TRutina = decltype(&Valoriza_Pacto);
  TPacto Pacto(TRutina rutina, const QString& tipo, const QString& um = "CLP", const QString& mc = "CLP",
               const QString& tasa = "PAC30", double r = 0.5, double par_um = 1000000, double par_mc = 0) {
    TPacto p;
    p.par_um = par_um;
    p.par_mc = par_mc;
    rutina(p.par_um, p.par_mc, um, p.ok, p.mensaje, p.titulo, p.inv_mc, p.inv_um, F(2024, 3, 1), F(2024, 3, 31),
           F(2024, 3, 15), tasa, mc, tipo, r);
    return p;
  }

  struct TForward {
    double inv_um = -1, fwd = -1, puntos = -1, spot = -1;
    bool ok = false;
    QString mensaje, titulo;
  };
  TForward Forward(const QString& metodo, const QString& um, const QString& mc, TFecha vencimiento,
                   const QString& origen = "BOLSA", double par = 1000) {
    TForward f;
    Valoriza_Forward(metodo, um, f.ok, f.mensaje, f.titulo, f.inv_um, f.fwd, f.puntos, f.spot, origen, vencimiento,
                     F(2024, 3, 15), mc, par);
    return f;
  }

  std::unique_ptr<TdmComunInversiones> inversiones;
};

// 1,000,000 CLP at 0.5 % per 30 days simple, 01/03 to 31/03 valued on 15/03: 30 days from the
// operation, 16 from the calculation date.
TEST_F(PactosForwards, PactoPorTipoDeProceso) {
  const double f_op = 1 + 0.005 * 30 / 30, f_calc = 1 + 0.005 * 16 / 30;
  struct {
    TRutina rutina;
    const char* nombre;
    const char* tipo;
    double inv_um, inv_mc, par_mc;
  } casos[] = {
      // "B": the par amount is the amount at maturity, discounted to the calculation date and
      // rounded by the currency's rule; the "R" form discounts to the operation date, 3 decimals.
      {&Valoriza_Pacto, "Valoriza_Pacto", "B", 997340, 997340, 0},
      {&Valoriza_Pacto_R, "Valoriza_Pacto_R", "B", 995024.876, 995024.876, 0},
      // "I": carried from the operation to the calculation date, unrounded in the unit.
      {&Valoriza_Pacto, "Valoriza_Pacto", "I", 1000000 * f_op / f_calc, 1002327, 1000000},
      {&Valoriza_Pacto_R, "Valoriza_Pacto_R", "I", 1000000 * f_op / f_calc, 1002327.128, 1000000},
      // Any other type: accrued to maturity.
      {&Valoriza_Pacto, "Valoriza_Pacto", "", 1005000, 1005000, 1000000},
      {&Valoriza_Pacto_R, "Valoriza_Pacto_R", "V", 1005000, 1005000, 1000000},
  };
  for (const auto& c : casos) {
    const TPacto p = Pacto(c.rutina, c.tipo);
    EXPECT_TRUE(p.ok) << c.nombre << " " << c.tipo << " " << p.mensaje.toStdString();
    EXPECT_NEAR(p.inv_um, c.inv_um, 1e-6) << c.nombre << " " << c.tipo;
    EXPECT_NEAR(p.inv_mc, c.inv_mc, 1e-6) << c.nombre << " " << c.tipo;
    EXPECT_DOUBLE_EQ(p.par_mc, c.par_mc) << c.nombre << " " << c.tipo;
    EXPECT_EQ(p.titulo, "Cálculo Pacto :") << c.nombre << " " << c.tipo;
  }
  EXPECT_NEAR(Pacto(&Valoriza_Pacto, "I").inv_um, 1002327.1277, 1e-4);
}

TEST_F(PactosForwards, PactoEnUfConvierteYCompletaElPar) {
  // The par in CLP only: the UF par is computed and rounded by the UF rule.
  TPacto p = Pacto(&Valoriza_Pacto, "", "UF", "CLP", "PAC30", 0.5, 0, 37000000);
  ASSERT_TRUE(p.ok) << p.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(p.par_um, 1000);
  EXPECT_DOUBLE_EQ(p.inv_um, 1005);
  EXPECT_DOUBLE_EQ(p.inv_mc, 37185000);
  // "B" in UF: UF rule on the amount in the unit, CLP rule on its conversion.
  p = Pacto(&Valoriza_Pacto, "B", "UF", "CLP", "PAC30", 0.5, 1000);
  ASSERT_TRUE(p.ok) << p.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(p.inv_um, 997.3404);
  EXPECT_DOUBLE_EQ(p.inv_mc, 36901595);
  // Compound rate of the definition: (1 + 6/100) ^ (30 / 360).
  p = Pacto(&Valoriza_Pacto_R, "", "CLP", "CLP", "PACC", 6);
  ASSERT_TRUE(p.ok) << p.mensaje.toStdString();
  EXPECT_NEAR(p.inv_um, 1000000 * std::pow(1.06, 30.0 / 360), 1e-6);
}

// The par pair is completed in each currency's own rule: a CLP repo in a USD portfolio keeps
// the cents of its USD par, as of its USD value; the "R" form keeps 3 decimals of both.
TEST_F(PactosForwards, ParCompletadoConLaReglaDeSuMoneda) {
  const struct {
    TRutina rutina;
    const char* nombre;
    double par_mc, inv_mc;
  } casos[] = {
      {&Valoriza_Pacto, "Valoriza_Pacto", 1052.63, 1057.89},
      {&Valoriza_Pacto_R, "Valoriza_Pacto_R", 1052.632, 1057.895},
  };
  for (const auto& c : casos) {
    const TPacto p = Pacto(c.rutina, "", "CLP", "USD");
    ASSERT_TRUE(p.ok) << c.nombre << " " << p.mensaje.toStdString();
    EXPECT_DOUBLE_EQ(p.par_mc, c.par_mc) << c.nombre;
    EXPECT_DOUBLE_EQ(p.inv_mc, c.inv_mc) << c.nombre;
    EXPECT_DOUBLE_EQ(p.inv_um, 1005000) << c.nombre;
  }
  // The par in USD only: the CLP par takes the peso rule.
  const TPacto p = Pacto(&Valoriza_Pacto, "", "CLP", "USD", "PAC30", 0.5, 0, 1052.631);
  ASSERT_TRUE(p.ok) << p.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(p.par_um, 999999);
}

TEST_F(PactosForwards, PactoMensajes) {
  // A blank currency fails before anything else, amounts cleared.
  TPacto p = Pacto(&Valoriza_Pacto, "B", "  ");
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.mensaje, " No se ha ingresado Moneda Pacto ");
  EXPECT_EQ(p.titulo, "Cálculo Pacto :");
  EXPECT_EQ(p.inv_um, 0);
  EXPECT_EQ(p.inv_mc, 0);
  // Types other than "B" need the rate code; "B" goes straight to its definition.
  p = Pacto(&Valoriza_Pacto_R, "I", "CLP", "CLP", " ");
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.mensaje, " ¡No se a especificado Tasa Base Pacto Correcta ! ");
  EXPECT_EQ(p.titulo, "Cálculo Pacto :");
  p = Pacto(&Valoriza_Pacto, "B", "CLP", "CLP", "NOEXISTE");
  EXPECT_FALSE(p.ok);
  EXPECT_NE(p.mensaje, " ¡No se a especificado Tasa Base Pacto Correcta ! ");
  EXPECT_FALSE(p.mensaje.isEmpty());
  // A compound factor that cannot be computed is 0: it fails instead of dividing by it.
  p = Pacto(&Valoriza_Pacto, "B", "CLP", "CLP", "PACC", -200);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.mensaje, " Factor de interés igual a cero, Tasa Base Pacto: PACC");
  EXPECT_EQ(p.titulo, "Cálculo Pacto :");
  p = Pacto(&Valoriza_Pacto_R, "I", "CLP", "CLP", "PACC", -200);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.mensaje, " Factor de interés igual a cero, Tasa Base Pacto: PACC");
}

// A conversion that fails is no copy of the amount in another currency.
TEST_F(PactosForwards, PactoConversionFallidaFalla) {
  for (auto rutina : {&Valoriza_Pacto, &Valoriza_Pacto_R}) {
    for (const char* tipo : {"B", "I", ""}) {
      const TPacto q = Pacto(rutina, tipo, "EUR", "GBP");
      EXPECT_FALSE(q.ok) << tipo;
      EXPECT_FALSE(q.mensaje.isEmpty()) << tipo;
      EXPECT_NE(q.titulo, "Cálculo Pacto :") << tipo;
    }
  }
}

TEST_F(PactosForwards, ForwardPorMetodo) {
  struct {
    const char* metodo;
    TFecha vencimiento;
    double fwd, puntos, inv_um;
  } casos[] = {
      {"FW TC+FX", F(2024, 6, 13), 952.35, 2.35, 952350},
      // On its maturity no points are read.
      {"FW TC+FX", F(2024, 3, 15), 950, 0, 950000},
      {"FW TC", F(2024, 6, 13), 950, 0, 950000},
      {"OTRO", F(2024, 6, 13), 950, 0, 950000},
  };
  for (const auto& c : casos) {
    const TForward f = Forward(c.metodo, "USD", "CLP", c.vencimiento);
    EXPECT_TRUE(f.ok) << c.metodo << " " << f.mensaje.toStdString();
    EXPECT_DOUBLE_EQ(f.spot, 950) << c.metodo;
    EXPECT_DOUBLE_EQ(f.puntos, c.puntos) << c.metodo;
    EXPECT_DOUBLE_EQ(f.fwd, c.fwd) << c.metodo;
    EXPECT_DOUBLE_EQ(f.inv_um, c.inv_um) << c.metodo;
  }
  // From the term structure of the origin; the spot is still recorded.
  const TForward f = Forward("FW TC-TR", "EUR", "CLP", F(2024, 6, 13), "CURVA", 100);
  EXPECT_TRUE(f.ok) << f.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(f.spot, 1030);
  EXPECT_DOUBLE_EQ(f.fwd, 1041.5);
  EXPECT_DOUBLE_EQ(f.inv_um, 104150);
}

// A spot below 1 is quoted the other way round: the forward is the inverse of the inverse spot
// plus the inverse points, never 1/spot + 1/points (nor a division by missing points).
TEST_F(PactosForwards, ForwardConSpotMenorQueUno) {
  TForward f = Forward("FW TC+FX", "CLP", "USD", F(2024, 6, 13), "BOLSA", 1000000);
  ASSERT_TRUE(f.ok) << f.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(f.spot, 1.0 / 950);
  EXPECT_DOUBLE_EQ(f.fwd, 1 / 952.35);
  EXPECT_DOUBLE_EQ(f.inv_um, 1050.03);
  f = Forward("FW TC", "CLP", "USD", F(2024, 6, 13), "BOLSA", 1000000);
  ASSERT_TRUE(f.ok) << f.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(f.fwd, 1.0 / 950);
  EXPECT_DOUBLE_EQ(f.inv_um, 1052.63);
}

TEST_F(PactosForwards, ForwardMensajes) {
  struct {
    const char *metodo, *um, *mc, *origen;
    TFecha vencimiento;
    const char* mensaje;
  } casos[] = {
      {"FW TC+FX", "GBP", "CLP", "BOLSA", F(2024, 6, 13),
       "No se encontró valor de cambio de GBP a CLP. Con fecha : 15/03/2024"},
      {"FW TC-TR", "GBP", "CLP", "CURVA", F(2024, 6, 13),
       "No se encontró valor de cambio de GBP a CLP. Con fecha : 15/03/2024"},
      // Days with the thousands mark.
      {"FW TC+FX", "BRL", "CLP", "BOLSA", F(2027, 3, 15),
       "No se encontró FX Points BOLSA de BRL a CLP para 1,095 días. Con fecha : 15/03/2024"},
      {"FW TC-TR", "BRL", "CLP", "CURVA", F(2027, 3, 15),
       "No se encontró Tipo Cambio CURVA por tramo de BRL a CLP para 1,095 días. Con fecha : 15/03/2024"},
      // Below 1, the inverse points are looked up.
      {"FW TC+FX", "CLP", "BRL", "BOLSA", F(2027, 3, 15),
       "No se encontró FX Points BOLSA de BRL a CLP para 1,095 días. Con fecha : 15/03/2024"},
  };
  for (const auto& c : casos) {
    const TForward f = Forward(c.metodo, c.um, c.mc, c.vencimiento, c.origen);
    EXPECT_FALSE(f.ok) << c.mensaje << " " << f.fwd;
    EXPECT_EQ(f.mensaje, c.mensaje);
    EXPECT_EQ(f.titulo, "Cálculo Forward") << c.mensaje;
  }
}

}  // namespace pactos_forwards
