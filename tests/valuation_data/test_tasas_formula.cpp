// Rates computed from index series: the growth of the index over the coupon period against the
// product of the daily factors that generated the series.
#include <cmath>
#include <map>

#include "DM_Global_Var.h"
#include "Memoria_Prueba.h"
#include "Registros_Valorizacion.h"
#include "Tasas_Formula.h"

namespace {

// Daily overnight rate (percent, act/360) of day k of the generated series.
double Tasa_Diaria(int k) { return 5.0 + 0.01 * (k % 17); }

class TasasFormula : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    sPais_Usuario = QStringLiteral("CL");
    QStringList s{
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('ICP', 'I', 'Indice camara', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('SOFRINDX', 'I', 'Indice SOFR', 'USD', 'US', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TICP', 'T', 'Tasa ICP', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TICP2', 'T', 'Tasa ICP2', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TSOFR', 'T', 'Tasa SOFR', 'USD', 'US', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TFIJA', 'T', 'Sin formula', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TICP', 360, 'S', 30, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TICP2', 360, 'S', 30, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TSOFR', 360, 'S', 30, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TICP', " + L(2020, 1, 1) + ", 'ICP')",
        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TICP2', " + L(2020, 1, 1) + ", 'ICP2')",
        "INSERT INTO KX_SYS_MON_FORMULA VALUES ('TSOFR', " + L(2020, 1, 1) + ", 'SOFR COMP')",
        "INSERT INTO KX_SYS_FERIADOS VALUES ('CL', 2025, 3, 17, 'Feriado de prueba')",
        "INSERT INTO KX_SYS_FERIADOS VALUES ('US', 2025, 2, 28, 'Feriado de prueba')",
    };
    // Both indices accrue every calendar day from 1000 on 20/02/2025.
    double valor = 1000;
    for (int k = 0; k < 70; ++k) {
      const TFecha d = F(2025, 2, 20).Suma_Dias(k);
      indice_[d.Dia_Entero()] = valor;
      for (const char* codigo : {"ICP", "SOFRINDX"})
        s << QStringLiteral("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('%1', '%2', 'BC', '%2', %3, NULL)")
                 .arg(d.Texto_Almacen(), QLatin1String(codigo))
                 .arg(valor, 0, 'g', 17);
      valor *= 1 + Tasa_Diaria(k) / 36000;
    }
    Ejecuta(s);
    Carga_Tasa_Base_Mem();
    dFecha_Hora_Log = F(2025, 12, 31);
  }
  void TearDown() override {
    dFecha_Hora_Log = TFecha();
    TPruebaMemoria::TearDown();
  }
  // The annualised growth, in percent, of the generated series from d0 to d1 (act/360).
  double Crecimiento(TFecha d0, TFecha d1) const {
    double producto = 1;
    for (int k = d0.Dia_Entero() - F(2025, 2, 20).Dia_Entero(); k < d1.Dia_Entero() - F(2025, 2, 20).Dia_Entero(); ++k)
      producto *= 1 + Tasa_Diaria(k) / 36000;
    return (producto - 1) * 360 / (d1.Dia_Entero() - d0.Dia_Entero()) * 100;
  }
  std::map<int, double> indice_;
};

struct TResultado {
  QString formula, titulo, mensaje;
  double tasa = 0;
  bool ok = false;
};

TResultado Calcula(const char* tasa, const char* metodo, TFecha t0, TFecha tv, TFecha tc) {
  TResultado r;
  TReg_descriptor des;
  Obtener_Valor_Tasa_Formula(QString::fromLatin1(tasa), QString::fromLatin1(metodo), false, t0, tv, des, false, 0, tc,
                             r.formula, r.tasa, r.titulo, r.mensaje, r.ok);
  return r;
}

TEST_F(TasasFormula, ICPCompuestoComoProductoDeFactoresDiarios) {
  // Monday 03/03/2025 to Thursday 03/04/2025.
  const TFecha t0 = F(2025, 3, 3), tv = F(2025, 4, 3);
  struct {
    TFecha tc, fin;
  } casos[] = {
      {F(2025, 4, 10), tv},              // after the maturity: up to the maturity
      {tv, tv},                          // on it
      {F(2025, 3, 12), F(2025, 3, 12)},  // a business day inside the period
      {F(2025, 3, 15), F(2025, 3, 18)},  // Saturday: Monday 17 is a holiday, read on Tuesday 18
      {F(2025, 3, 8), F(2025, 3, 10)},   // Saturday: read on Monday
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tc.Texto().toStdString());
    const TResultado r = Calcula("TICP", "PROYECCION", t0, tv, c.tc);
    EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.formula, "ICP");
    EXPECT_NEAR(r.tasa, Crecimiento(t0, c.fin), 1e-9);
  }
}

TEST_F(TasasFormula, RespuestasSinTasaYFallas) {
  const TFecha t0 = F(2025, 3, 3), tv = F(2025, 4, 3);
  struct {
    const char* tasa;
    TFecha t0, tc;
    bool ok;
    double tasa_esperada;
    const char* mensaje;
  } casos[] = {
      {"TFIJA", t0, F(2025, 3, 12), true, 0, ""},
      {"TICP", t0, t0, true, -999, ""},  // no days elapsed
      {"TICP", t0, F(2025, 3, 1), false, 0,
       "No se puede calcular tasa para flujo que vence el 03/04/2025 Inicio flujo mayor que el calculo"},
      {"TICP", F(2025, 1, 6), F(2025, 3, 12), false, 0, "No se encontro Valor para ICP. Con Fecha :06/01/2025"},
      {"TSOFR", t0, F(2025, 3, 1), true, -999, ""},  // calculation before the period
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tasa) + " " + c.tc.Texto().toStdString());
    const TResultado r = Calcula(c.tasa, "PROYECCION", c.t0, tv, c.tc);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    if (c.ok) EXPECT_DOUBLE_EQ(r.tasa, c.tasa_esperada);
  }
  // "CURVAS" projects the index with the curves: without an equivalent curve the projection's
  // own message ends the calculation.
  const TResultado curvas = Calcula("TICP", "CURVAS", t0, tv, F(2025, 3, 12));
  EXPECT_FALSE(curvas.ok);
  EXPECT_EQ(curvas.mensaje, "No esta definida tasa equivalente (curva proyección) para: TICP");
  EXPECT_TRUE(Calcula("TFIJA", "PROYECCION", t0, tv, F(2025, 3, 12)).formula.isEmpty());
  EXPECT_EQ(Calcula("TICP", "PROYECCION", t0, tv, t0.Suma_Dias(-2)).titulo, "Obtención de Valores Tasa con formula");
}

TEST_F(TasasFormula, ICP2PasoDelUltimoDiaHabil) {
  const TFecha t0 = F(2025, 3, 3), tv = F(2025, 4, 3);
  auto R2 = [](double x) { return std::round(x * 100) / 100; };
  auto I = [this](TFecha d) { return indice_.at(d.Dia_Entero()); };
  // On the first business day of the period.
  EXPECT_DOUBLE_EQ(Calcula("TICP2", "", t0, tv, t0).tasa, 0);
  // The day after the start: the growth of that one day.
  const TFecha ti = F(2025, 3, 4);
  EXPECT_DOUBLE_EQ(Calcula("TICP2", "", t0, tv, ti).tasa, R2((I(ti) / I(t0) - 1) * 360 * 100 / 1));
  // Later in the period: the step from the previous business day (Friday 07 to Monday 10).
  const TFecha tj = F(2025, 3, 10), tp = F(2025, 3, 7);
  const double u = R2((I(tj) / I(t0) - 1) * 360 * 100), v = R2((I(tp) / I(t0) - 1) * 360 * 100);
  const TResultado r = Calcula("TICP2", "", t0, tv, F(2025, 3, 9));
  EXPECT_TRUE(r.ok);
  EXPECT_DOUBLE_EQ(r.tasa, (u - v) / 3);
  // Past the rate cut-off: no rate yet.
  dFecha_Hora_Log = F(2025, 3, 5);
  const TResultado tarde = Calcula("TICP2", "", t0, tv, F(2025, 3, 9));
  EXPECT_TRUE(tarde.ok);
  EXPECT_DOUBLE_EQ(tarde.tasa, -999);
}

TEST_F(TasasFormula, SOFRCompuestoDosDiasHabilesAntes) {
  // Monday 03/03 starts on Thursday 27/02 (Saturday back to Friday 28, a US holiday here);
  // Wednesday 02/04 ends on Monday 31/03.
  struct {
    TFecha t0, tv, tc, s, e;
  } casos[] = {
      {F(2025, 3, 3), F(2025, 4, 2), F(2025, 4, 20), F(2025, 2, 27), F(2025, 3, 31)},
      {F(2025, 3, 5), F(2025, 4, 2), F(2025, 3, 20), F(2025, 3, 3), F(2025, 3, 18)},  // Wednesday: Monday
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.t0.Texto().toStdString());
    const TResultado r = Calcula("TSOFR", "", c.t0, c.tv, c.tc);
    EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_NEAR(r.tasa, Crecimiento(c.s, c.e), 1e-9);
  }
}

}  // namespace
