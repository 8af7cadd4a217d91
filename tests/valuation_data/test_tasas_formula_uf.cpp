// "ICP-UF": the camera-index rate net of the UF variation over the same days; and the formula
// answers that would be NaN or would walk the calendar for ever, refused with a message.
#include <cmath>
#include <map>

#include "DM_Global_Var.h"
#include "Memoria_Prueba.h"
#include "Redondeo.h"
#include "Registros_Valorizacion.h"
#include "Tasas_Formula.h"

namespace {

// Checks the formula-rate calculation against rates worked out by hand in the fixture. SetUp
// stores rate definitions, formulas and 70 days of index values in the test database, and keeps
// the same values in icp_ and uf_; ICP_UF computes the expected rate from those maps, while
// Calcula runs the real routine on the tables. The tests then compare the two, or check that input
// with no usable answer returns ok false with a title, a message and a rate that is not NaN.
class TasasFormulaUF : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    sPais_Usuario = QStringLiteral("CL");
    QStringList s{
        "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'Chile', 'N')",
        "INSERT INTO KX_SYS_PAIS VALUES ('US', 'Estados Unidos', NULL)",
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('ICP', 'I', 'Indice camara', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de fomento', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('SOFRINDX', 'I', 'Indice SOFR', 'USD', 'US', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TICPUF', 'T', 'Tasa ICP real', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TICP', 'T', 'Tasa ICP', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TSOFR', 'T', 'Tasa SOFR', 'USD', 'US', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TICPUF', 360, 'S', 30, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TICP', 360, 'S', 30, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TSOFR', 360, 'S', 30, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TICPUF', " + L(2020, 1, 1) + ", 'ICP-UF')",
        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TICP', " + L(2020, 1, 1) + ", 'ICP')",
        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TSOFR', " + L(2020, 1, 1) + ", 'SOFR COMP')",
        // No base-rate definition.
        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TSOFR2', " + L(2020, 1, 1) + ", 'SOFR COMP')",
        "INSERT INTO KX_SYS_FERIADOS VALUES ('US', 2025, 2, 28, 'Feriado de prueba')",
    };
    // ICP grows 0.02 % a day and UF 0.01 % a day from 20/02/2025; SOFRINDX like ICP.
    double icp = 1000, uf = 38000;
    // Covers k = 0 to 69, that is 20/02/2025 to 30/04/2025. Tests that need a value after 30/04
    // must insert it themselves, and a missing UF value is provoked by asking for a later date.
    for (int k = 0; k < 70; ++k) {
      const TFecha d = F(2025, 2, 20).Suma_Dias(k);
      icp_[k] = icp;
      // The map keeps the growing value even for 05/04/2025, where the table gets 0, so ICP_UF
      // does not show what the routine reads on that day.
      uf_[k] = uf;
      // Each index is stored with its own code as parity currency, hence %2 twice, whereas the UF
      // below is stored against CLP. Seventeen significant digits bring back the same double, so
      // the expected and the calculated rate start from equal numbers.
      for (const char* codigo : {"ICP", "SOFRINDX"})
        s << QStringLiteral("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('%1', '%2', 'BC', '%2', %3, NULL)")
                 .arg(d.Texto_Almacen(), QLatin1String(codigo))
                 .arg(icp, 0, 'g', 17);
      // UF on 05/04/2025 is stored as 0.
      s << QStringLiteral("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('%1', 'UF', 'BC', 'CLP', %2, NULL)")
               .arg(d.Texto_Almacen())
               .arg(d == F(2025, 4, 5) ? 0 : uf, 0, 'g', 17);
      // Growing after the insert leaves the starting values, 1000 and 38000, on the first day.
      icp *= 1.0002;
      uf *= 1.0001;
    }
    Ejecuta(s);
    // Later than every date the tests use.
    dFecha_Hora_Log = F(2025, 12, 31);
  }
  // Puts the global date back to null so that it does not reach the tests that run afterwards.
  void TearDown() override {
    dFecha_Hora_Log = TFecha();
    TPruebaMemoria::TearDown();
  }
  // Position of a day in the maps: 20/02/2025 is 0 and 03/03/2025 is 11. Outside 0 to 69 the at()
  // calls in ICP_UF throw.
  static int K(TFecha d) { return d.Dia_Entero() - F(2025, 2, 20).Dia_Entero(); }
  // The rate of the formula for the days from t0 to te (act/360).
  double ICP_UF(TFecha t0, TFecha te) const {
    // A double, so that 360 / n is not cut to an integer. With te equal to t0 it would be 0, which
    // is why the case on the start date expects a literal 0 instead of calling this function.
    const double n = te.Dia_Entero() - t0.Dia_Entero();
    // The camera rate is rounded as a fraction before the UF is taken out, and the order shows in
    // the result. From 03/03 to 12/03, n = 9: 1.0002^9 - 1 = 0.0018014, times 40 is 0.07206,
    // rounded to 0.0721.
    const double r = Redondea(4, (icp_.at(K(te)) / icp_.at(K(t0)) - 1) * 360 / n);
    const double q = uf_.at(K(te)) / uf_.at(K(t0));
    // Takes the rounded rate back to the growth of the period, removes the UF growth, deflates by
    // q and annualises as a percentage. For the same 9 days: (0.0018025 - 0.00090036) / 1.00090036
    // * 40 * 100 = 3.6053.
    return ((r * n / 360) - (q - 1)) / q * (360 / n) * 100;
  }
  struct TResultado {
    QString formula, titulo, mensaje;
    double tasa = 0;
    bool ok = false;
  };
  // Runs the routine with the arguments these tests do not vary held fixed; t0 is the start, tv
  // the maturity and tc the calculation date.
  static TResultado Calcula(const char* tasa, TFecha t0, TFecha tv, TFecha tc) {
    TResultado r;
    TReg_descriptor des;
    Obtener_Valor_Tasa_Formula(QString::fromLatin1(tasa), QStringLiteral("PROYSIMPLE"), false, t0, tv, des, false, 0,
                               tc, r.formula, r.tasa, r.titulo, r.mensaje, r.ok);
    return r;
  }
  std::map<int, double> icp_, uf_;
};

TEST_F(TasasFormulaUF, ICPNetoDeLaVariacionDeLaUF) {
  // Monday 03/03/2025 to Thursday 03/04/2025.
  const TFecha t0 = F(2025, 3, 3), tv = F(2025, 4, 3);
  struct {
    const char* nombre;
    TFecha tc;
    double tasa;
  } casos[] = {
      {"after the maturity: up to it", F(2025, 4, 10), ICP_UF(t0, tv)},
      {"inside the period: up to the calculation date", F(2025, 3, 12), ICP_UF(t0, F(2025, 3, 12))},
      {"on a Saturday: up to Monday", F(2025, 3, 15), ICP_UF(t0, F(2025, 3, 17))},
      {"on the start: no days, rate 0", t0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TResultado r = Calcula("TICPUF", t0, tv, c.tc);
    // Stops at a refusal and prints its message, since the rate would mean nothing.
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.formula, "ICP-UF");
    EXPECT_NEAR(r.tasa, c.tasa, 1e-9);
  }
  // The UF variation lowers the camera rate by about its own annualised growth.
  EXPECT_LT(ICP_UF(t0, tv), Calcula("TICP", t0, tv, F(2025, 4, 10)).tasa);
}

TEST_F(TasasFormulaUF, SinValorDeLaUFOConValorCeroNoHayTasa) {
  // The zero is met once at the end of the period and once at its start; both must be refused,
  // because the formula divides by the start value and by the ratio of the two.
  struct {
    TFecha t0, tv;
    const char* mensaje;
  } casos[] = {
      {F(2025, 3, 3), F(2025, 5, 5), "No se encontro Valor para UF. Con Fecha :05/05/2025"},
      {F(2025, 3, 3), F(2025, 4, 5), "Valor para UF no puede ser cero. Con Fecha: 05/04/2025"},
      {F(2025, 4, 5), F(2025, 4, 20), "Valor para UF no puede ser cero. Con Fecha: 05/04/2025"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensaje);
    // ICP is on hand up to 30/04: a maturity after it is read at the maturity, so give one.
    if (c.tv == F(2025, 5, 5))
      Ejecuta(QStringLiteral("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (%1, 'ICP', 'BC', 'ICP', 1020, NULL)")
                  .arg(L(2025, 5, 5)));
    // The calculation date is after all three maturities, so the period runs to the maturity and
    // the UF is needed there.
    const TResultado r = Calcula("TICPUF", c.t0, c.tv, F(2025, 6, 1));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.titulo, "Obtención de Valores Tasa");
    EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    EXPECT_FALSE(std::isnan(r.tasa));
  }
}

TEST_F(TasasFormulaUF, SOFRSinDiasOSinTasaBaseNoEsNaN) {
  const QString titulo = QStringLiteral("Determina Tasa SOFR_COMP");
  // The first case loses its days when both dates are moved back. Landing on 27/02 and not on
  // Friday 28/02 shows that the US holidays are the ones used. The second has days left, so only
  // the missing base rate stops it.
  struct {
    const char* tasa;
    TFecha t0, tc;
    const char* mensaje;
  } casos[] = {
      // Monday 03/03 and Tuesday 04/03 both go back to Thursday 27/02 (Friday 28 is a US holiday).
      {"TSOFR", F(2025, 3, 3), F(2025, 3, 4),
       "No se puede calcular tasa para 'TSOFR'. Dias entre 27/02/2025 y 27/02/2025 es cero"},
      {"TSOFR2", F(2025, 3, 3), F(2025, 3, 20), "No se encontro Definición Tasa Base para TSOFR2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensaje);
    const TResultado r = Calcula(c.tasa, c.t0, F(2025, 4, 2), c.tc);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.titulo, titulo);
    EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    EXPECT_FALSE(std::isnan(r.tasa));
  }
}

// The search gives up after 3660 days, so the holidays must reach that far both ways: about
// 20/03/2035 going forward from 12/03/2025, and 22/02/2015 going back from 01/03/2025. A shorter
// range would let it find a business day.
TEST_F(TasasFormulaUF, UnCalendarioSinDiasHabilesNoSeRecorrePorSiempre) {
  // Every day a holiday in both divisions from 2015 to 2035.
  for (const char* division : {"CL", "US"})
    Ejecuta(QStringLiteral(
                "INSERT OR IGNORE INTO KX_SYS_FERIADOS WITH RECURSIVE d(x) AS (SELECT '2015-01-01' UNION ALL "
                "SELECT date(x, '+1 day') FROM d WHERE x < '2035-12-31') SELECT '%1', "
                "CAST(strftime('%Y', x) AS INT), CAST(strftime('%m', x) AS INT), CAST(strftime('%d', x) AS INT), "
                "'Todo el año' FROM d")
                .arg(QLatin1String(division)));
  // Each message names the day where the search began: the calculation date for TICP, and two days
  // before the start of 03/03 for TSOFR.
  struct {
    const char *tasa, *titulo, *mensaje;
  } casos[] = {
      {"TICP", "Obtención de Valores Tasa con formula",
       "No se encontró día hábil en 3660 días a partir del 12/03/2025\nDivisión: CL\nRevise la definición de "
       "feriados"},
      {"TSOFR", "Determina Tasa SOFR_COMP",
       "No se encontró día hábil en 3660 días a partir del 01/03/2025\nDivisión: US\nRevise la definición de "
       "feriados"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tasa);
    const TResultado r = Calcula(c.tasa, F(2025, 3, 3), F(2025, 4, 3), F(2025, 3, 12));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
  }
}

}  // namespace
