// Flow discounting, duration and convexity against QuantLib: generated fixed-rate tables become
// legs of simple cash flows, priced with CashFlows::npv, duration and convexity at the same rate
// and day count.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <ql/cashflows/cashflows.hpp>
#include <ql/interestrate.hpp>

#include "Duration_Convexidad.h"
#include "Funciones_Valorizacion.h"
#include "Tablas_Referencia.h"

namespace {

using namespace referencia;

using DescuentoReferencia = TPruebaReferencia;

// CashFlows::npv discounts step by step from one flow to the next: the chained discounting.
// The plain discounting is the sum of the legs of one flow each.
TEST_F(DescuentoReferencia, ValorPresenteComoCashFlowsNpv) {
  int comparados = 0;
  for (TCaso& c : Genera_Casos(200)) {
    SCOPED_TRACE(Codigo(c).toStdString() + " " + c.fecha.toString(Qt::ISODate).toStdString() + " tasa " +
                 std::to_string(c.tasa) + (c.con_cupon ? " con cupon" : " sin cupon"));
    iUltimo_Cupon = static_cast<int>(c.descriptor.NRO_CUPONES);
    const ql::InterestRate tasa(c.tasa / 100, Convenciones()[static_cast<size_t>(c.convencion)].contador,
                                c.compuesto ? ql::Compounded : ql::Simple, ql::Annual);
    const ql::Date dia = Q(c.fecha);
    const ql::Leg pierna = Pierna(c);
    double suma_flujos = 0;
    for (const auto& flujo : pierna) suma_flujos += ql::CashFlows::npv(ql::Leg{flujo}, tasa, c.con_cupon, dia, dia);
    // Without coupon the coupon due on the date leaves the sum of the legs too.
    const double encadenado_ql = ql::CashFlows::npv(pierna, tasa, c.con_cupon, dia, dia);
    for (const bool encadenado : {false, true}) {
      double valor = 0;
      bool ok = false;
      QString mensaje, titulo;
      Descuento_Flujos(c.tabla, c.descriptor, Codigo(c), QString(), QStringLiteral("N"), false, encadenado, c.con_cupon,
                       TFecha::Desde(c.fecha), c.tasa, valor, ok, mensaje, titulo);
      ASSERT_TRUE(ok) << mensaje.toStdString();
      const double referencia = encadenado ? encadenado_ql : suma_flujos;
      EXPECT_NEAR(valor, referencia, 1e-10 * std::max(1.0, std::fabs(referencia))) << (encadenado ? "encadenado" : "");
    }
    ++comparados;
  }
  EXPECT_EQ(comparados, 200);
}

TEST_F(DescuentoReferencia, DuracionYConvexidadComoCashFlows) {
  for (TCaso& c : Genera_Casos(200)) {
    SCOPED_TRACE(std::to_string(c.convencion) + " " + c.fecha.toString(Qt::ISODate).toStdString() + " tasa " +
                 std::to_string(c.tasa));
    const TConvencion& v = Convenciones()[static_cast<size_t>(c.convencion)];
    double d = -1, dm = -1, cx = -1;
    bool ok = false;
    QString mensaje, titulo;
    Calcula_Duration_Convexidad_Tabla(c.tabla, static_cast<int>(c.descriptor.NRO_CUPONES), c.descriptor,
                                      QStringLiteral("GEN"), TFecha::Desde(c.fecha), c.tasa, 100, v.base,
                                      QString::fromLatin1(v.calculo), QStringLiteral("CL"), d, dm, cx, ok, mensaje,
                                      titulo);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    const ql::InterestRate tasa(c.tasa / 100, v.contador, ql::Compounded, ql::Annual);
    const ql::Leg pierna = Pierna(c);
    const ql::Date dia = Q(c.fecha);
    const double mac = ql::CashFlows::duration(pierna, tasa, ql::Duration::Macaulay, true, dia, dia);
    const double mod = ql::CashFlows::duration(pierna, tasa, ql::Duration::Modified, true, dia, dia);
    const double con = ql::CashFlows::convexity(pierna, tasa, true, dia, dia);
    EXPECT_NEAR(d, mac, 1e-10 * std::max(1.0, std::fabs(mac)));
    EXPECT_NEAR(dm, mod, 1e-10 * std::max(1.0, std::fabs(mod)));
    EXPECT_NEAR(cx, con, 1e-10 * std::max(1.0, std::fabs(con)));
  }
}

}  // namespace
