// Flow discounting, duration and convexity against QuantLib: generated fixed-rate tables become
// legs of simple cash flows, priced with CashFlows::npv, duration and convexity at the same rate
// and day count.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <memory>
#include <ql/cashflows/cashflows.hpp>
#include <ql/cashflows/simplecashflow.hpp>
#include <ql/interestrate.hpp>
#include <ql/settings.hpp>
#include <ql/time/daycounters/actual360.hpp>
#include <ql/time/daycounters/actual365fixed.hpp>
#include <ql/time/daycounters/thirty360.hpp>
#include <random>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_Variables_Valorizacion.h"
#include "Duration_Convexidad.h"
#include "Funciones_Valorizacion.h"

namespace {

namespace ql = QuantLib;

ql::Date Q(const QDate& d) { return ql::Date(d.day(), static_cast<ql::Month>(d.month()), d.year()); }

// A day count of the program and its QuantLib twin.
struct TConvencion {
  const char* calculo;
  int base;
  ql::DayCounter contador;
};

// One generated table and the date and rate it is valued at.
struct TCaso {
  TArray_Mem_Desarr tabla;
  TReg_descriptor descriptor;
  QDate fecha;
  double tasa = 0;
  bool con_cupon = true;
  int convencion = 0;
  bool compuesto = true;
};

std::vector<TCaso> Genera_Casos(int n) {
  std::mt19937 azar(20240115);
  auto entero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
  auto real = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(azar); };
  std::vector<TCaso> casos;
  for (int i = 0; i < n; ++i) {
    TCaso c;
    const int cupones = entero(1, 20);
    const int meses = std::vector<int>{1, 3, 6, 12}[static_cast<size_t>(entero(0, 3))];
    const double tasa_cupon = real(0, 10);
    const bool amortiza = entero(0, 1) == 1;
    const QDate mes(entero(2015, 2030), entero(1, 12), 1);
    const QDate emision = mes.addDays(std::min(entero(1, 31), mes.daysInMonth()) - 1);
    c.tabla.resize(static_cast<size_t>(cupones) + 1);
    double saldo = 100;
    QDate anterior = emision;
    for (int k = 1; k <= cupones; ++k) {
      TRegArrayMemDesarr& r = c.tabla[static_cast<size_t>(k)];
      const double interes = saldo * tasa_cupon / 100 * meses / 12;
      const double amortizacion = amortiza ? 100.0 / cupones : (k == cupones ? 100 : 0);
      saldo -= amortizacion;
      r.Nro_Cupon = k;
      r.Fecha_Vcto_Anterior = TFecha::Desde(anterior);
      anterior = emision.addMonths(k * meses);
      r.Fecha_Vcto = TFecha::Desde(anterior);
      r.Interes = r.Interes_Original = interes;
      r.Amortizacion = r.Amortizacion_Original = amortizacion;
      r.Valor_Cupon = r.Valor_Cupon_Original = interes + amortizacion;
      r.Saldo_Insoluto = r.Saldo_Insoluto_Original = std::max(saldo, 0.0);
      r.Factor_Varcam = 1;
    }
    TReg_descriptor& d = c.descriptor;
    d.NRO_CUPONES = cupones;
    d.BASE_ORIGINAL = d.BASE_CONVERSION = 100;
    d.PERIODO_PAGO = meses;
    c.convencion = entero(0, 2);
    c.compuesto = entero(0, 3) != 0;
    // Dates around coupons: on a due date, a day either side, or anywhere in a period.
    const int k = entero(1, cupones);
    const QDate vcto = c.tabla[static_cast<size_t>(k)].Fecha_Vcto.A_QDate();
    switch (entero(0, 3)) {
      case 0: c.fecha = vcto; break;
      case 1: c.fecha = vcto.addDays(-1); break;
      case 2: c.fecha = k < cupones ? vcto.addDays(1) : vcto; break;
      default: c.fecha = vcto.addDays(-entero(2, meses * 28)); break;
    }
    if (c.fecha < emision) c.fecha = emision;
    // Without coupon a coupon due on the date is left out, except the last one.
    c.con_cupon = entero(0, 1) == 1 || c.fecha == c.tabla[static_cast<size_t>(cupones)].Fecha_Vcto.A_QDate();
    c.tasa = i < 3 ? std::vector<double>{-1, 0, 15}[static_cast<size_t>(i)] : real(-1, 15);
    casos.push_back(std::move(c));
  }
  return casos;
}

class DescuentoReferencia : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    guardado = iUltimo_Cupon;
    QStringList filas;
    for (const QString& c : Codigos()) {
      const bool compuesto = c.startsWith(QLatin1Char('C'));
      const TConvencion& v = Convenciones()[static_cast<size_t>(c.mid(1).toInt())];
      filas << QStringLiteral("INSERT INTO KX_SYS_MONEDAS VALUES ('%1', 'T', 'Tasa', '%1', 'CL', 'DIA', 'D')").arg(c)
            << QStringLiteral("INSERT INTO KX_FIN_TASA_BASE VALUES ('%1', %2, '%3', 30, 0, 0, '%4')")
                   .arg(c)
                   .arg(v.base)
                   .arg(compuesto ? "C" : "S")
                   .arg(QString::fromLatin1(v.calculo))
            << QStringLiteral(
                   "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
                   "VALUES ('%1', 'E', 12, 'V', 100)")
                   .arg(c);
    }
    Ejecuta(filas);
    // No flow is on the evaluation date: only the settlement flag decides.
    ql::Settings::instance().evaluationDate() = ql::Date(1, ql::January, 1990);
  }
  void TearDown() override {
    iUltimo_Cupon = guardado;
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }
  static const std::vector<TConvencion>& Convenciones() {
    static const std::vector<TConvencion> v{{"EXACTOS", 365, ql::Actual365Fixed()},
                                            {"EXACTOS", 360, ql::Actual360()},
                                            {"360 E", 360, ql::Thirty360(ql::Thirty360::European)}};
    return v;
  }
  // Rate codes "C0".."C2" (compound) and "S0".."S2" (simple), one per day count.
  static QStringList Codigos() { return {"C0", "C1", "C2", "S0", "S1", "S2"}; }
  static QString Codigo(const TCaso& c) { return (c.compuesto ? "C" : "S") + QString::number(c.convencion); }

  static ql::Leg Pierna(const TCaso& c) {
    ql::Leg pierna;
    for (int k = 1; k <= static_cast<int>(c.descriptor.NRO_CUPONES); ++k) {
      const TRegArrayMemDesarr& r = c.tabla[static_cast<size_t>(k)];
      pierna.push_back(ql::ext::make_shared<ql::SimpleCashFlow>(r.Valor_Cupon, Q(r.Fecha_Vcto.A_QDate())));
    }
    return pierna;
  }

  std::unique_ptr<TdmComunInversiones> inversiones;
  int guardado = 0;
};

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
