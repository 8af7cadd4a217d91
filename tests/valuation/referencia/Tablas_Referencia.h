#pragma once
// The generated fixed-rate tables of the QuantLib cross-checks, the rate codes they are valued
// under (one per day count, compound and simple) and the fixture that defines those codes.
#include <QDate>
#include <algorithm>
#include <memory>
#include <ql/cashflows/simplecashflow.hpp>
#include <ql/settings.hpp>
#include <ql/time/daycounters/actual360.hpp>
#include <ql/time/daycounters/actual365fixed.hpp>
#include <ql/time/daycounters/thirty360.hpp>
#include <random>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_Variables_Valorizacion.h"

namespace referencia {

namespace ql = QuantLib;

inline ql::Date Q(const QDate& d) { return ql::Date(d.day(), static_cast<ql::Month>(d.month()), d.year()); }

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

inline std::vector<TCaso> Genera_Casos(int n) {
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

// Every flow of a table as a leg of simple cash flows.
inline ql::Leg Pierna(const TCaso& c) {
  ql::Leg pierna;
  for (int k = 1; k <= static_cast<int>(c.descriptor.NRO_CUPONES); ++k) {
    const TRegArrayMemDesarr& r = c.tabla[static_cast<size_t>(k)];
    pierna.push_back(ql::ext::make_shared<ql::SimpleCashFlow>(r.Valor_Cupon, Q(r.Fecha_Vcto.A_QDate())));
  }
  return pierna;
}

// Rate codes "C0".."C2" (compound) and "S0".."S2" (simple), one per day count, each with an
// effective annual conversion of base 100.
class TPruebaReferencia : public TPruebaBaseDatos {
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
  static QStringList Codigos() { return {"C0", "C1", "C2", "S0", "S1", "S2"}; }
  static QString Codigo(const TCaso& c) { return (c.compuesto ? "C" : "S") + QString::number(c.convencion); }

  std::unique_ptr<TdmComunInversiones> inversiones;
  int guardado = 0;
};

}  // namespace referencia
