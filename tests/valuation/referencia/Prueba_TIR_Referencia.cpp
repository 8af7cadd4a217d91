// The purchase yield search against QuantLib: generated fixed-rate tables valued at a known
// rate, that value searched back with Busqueda_TIR_Compra and solved with CashFlows::yield at
// the same day count.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <ql/cashflows/cashflows.hpp>
#include <ql/interestrate.hpp>
#include <ql/math/solvers1d/brent.hpp>
#include <random>
#include <string>

#include "Busqueda_TIR.h"
#include "Tablas_Referencia.h"
#include "Valor_Par_Presente.h"

namespace {

using namespace referencia;

class TIRReferencia : public TPruebaReferencia {
 protected:
  // The series of a generated table valued under its own rate code.
  static void Prepara(TCaso& c, TRegistro_Fechas& f) {
    TReg_descriptor& d = c.descriptor;
    d.CODIGO_EMISOR = QStringLiteral("EMI");
    d.CODIGO_INSTRUMENTO = QStringLiteral("BONO");
    d.SERIE = QStringLiteral("R");
    d.TASA_VALOR_PAR = d.TASA_VALOR_PTE = Codigo(c);
    const int n = static_cast<int>(d.NRO_CUPONES);
    f.Fecha_Calculo = TFecha::Desde(c.fecha);
    f.Fecha_Emision = c.tabla[1].Fecha_Vcto_Anterior;
    f.Fecha_Vencimiento = c.tabla[static_cast<size_t>(n)].Fecha_Vcto;
  }
  // The position's value at the rate, as the search revalues it.
  static double Valor(TCaso& c, const TRegistro_Fechas& f, double nominales, bool encadenado, double tasa) {
    double base = 0, um = 0, pct = 0, imp = 0;
    bool ok = false;
    QString m, t;
    Calcula_Valor_Presente({}, {}, QStringLiteral("S"), c.tabla, QStringLiteral("BONO-R"), c.descriptor, tasa, 0, f,
                           nominales, 0, nominales, c.con_cupon, encadenado, QStringLiteral("TIR"), QStringLiteral("N"),
                           QString(), nominales, 0, QString(), base, um, pct, imp, ok, m, t);
    EXPECT_TRUE(ok) << m.toStdString();
    return um;
  }
};

// Compound rates are the same chained or not; simple ones chained are QuantLib's stepwise
// discounting, and unchained the sum of one-flow legs, solved by Brent. The search stops when
// the value meets the target to 1e-4, so the rates agree to 1e-4 / (DM x PV) in decimal.
TEST_F(TIRReferencia, TasaComoCashFlowsYield) {
  std::mt19937 azar(7);
  int comparados = 0, simples_sin_encadenar = 0;
  for (TCaso& c : Genera_Casos(240)) {
    if (comparados == 200) break;
    TRegistro_Fechas f;
    Prepara(c, f);
    // On the maturity date the value does not depend on the rate.
    if (f.Fecha_Calculo == f.Fecha_Vencimiento) continue;
    const double nominales = std::pow(10.0, std::uniform_real_distribution<double>(3, 6)(azar));
    const bool encadenado = comparados % 2 == 1;
    SCOPED_TRACE(Codigo(c).toStdString() + " " + c.fecha.toString(Qt::ISODate).toStdString() + " tasa " +
                 std::to_string(c.tasa) + " nominales " + std::to_string(nominales) +
                 (c.con_cupon ? " con cupon" : " sin cupon") + (encadenado ? " encadenado" : ""));
    iUltimo_Cupon = static_cast<int>(c.descriptor.NRO_CUPONES);
    const double objetivo = Valor(c, f, nominales, encadenado, c.tasa);

    double valor = objetivo, tasa = 0, pct = 0, base = 0, ensayo = 0;
    int iteraciones = 0;
    bool ok = false;
    QString mensaje, titulo;
    Busqueda_TIR_Compra({}, {}, QStringLiteral("S"), c.tabla, c.descriptor, f, QStringLiteral("BONO-R"), nominales,
                        nominales, 100, c.con_cupon, encadenado, QString(), QString(), valor, tasa, pct, base, ok,
                        mensaje, titulo, &iteraciones, &ensayo);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_LT(iteraciones, 100);
    EXPECT_EQ(std::nearbyint(valor * 1e4), std::nearbyint(objetivo * 1e4));
    // An effective annual definition: the conversion keeps the rate (up to its powers).
    EXPECT_NEAR(tasa, ensayo, 1e-12);

    const TConvencion& v = Convenciones()[static_cast<size_t>(c.convencion)];
    const ql::Leg pierna = Pierna(c);
    const ql::Date dia = Q(c.fecha);
    const ql::Compounding tipo = c.compuesto ? ql::Compounded : ql::Simple;
    const double escala = nominales / c.descriptor.BASE_CONVERSION;
    // The value per base of the leg at a decimal rate, as the program discounts it.
    auto npv = [&](double y) {
      const ql::InterestRate r(y, v.contador, tipo, ql::Annual);
      if (c.compuesto || encadenado) return ql::CashFlows::npv(pierna, r, c.con_cupon, dia, dia);
      double suma = 0;
      for (const auto& flujo : pierna) suma += ql::CashFlows::npv(ql::Leg{flujo}, r, c.con_cupon, dia, dia);
      return suma;
    };
    double referencia = 0;
    if (c.compuesto || encadenado) {
      referencia = ql::CashFlows::yield(pierna, objetivo / escala, v.contador, tipo, ql::Annual, c.con_cupon, dia, dia,
                                        1e-12, 100, 0.05);
    } else {
      ++simples_sin_encadenar;
      referencia = ql::Brent().solve([&](double y) { return npv(y) - objetivo / escala; }, 1e-12, 0.05, -0.02, 0.5);
    }
    referencia *= 100;
    // DM x PV = -dPV/dy of the position at the yield.
    const double h = 1e-6;
    const double dm_pv = (npv(referencia / 100 - h) - npv(referencia / 100 + h)) / (2 * h) * escala;
    ASSERT_GT(dm_pv, 0);
    EXPECT_NEAR(tasa, referencia, 1e-2 / dm_pv) << "DM x PV " << dm_pv;
    EXPECT_NEAR(tasa, c.tasa, 1e-2 / dm_pv);
    ++comparados;
  }
  EXPECT_EQ(comparados, 200);
  EXPECT_GT(simples_sin_encadenar, 10);
}

}  // namespace
