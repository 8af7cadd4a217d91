// Flow discounting and the accrual formulas over development tables filled in the test: the
// bullet, a UF series with an exchange-variation coupon, a monthly mortgage and a floating row.
#include <cmath>
#include <functional>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Variables_Valorizacion.h"
#include "Formato_Numero.h"
#include "Funciones_Valorizacion.h"
#include "Tabla_Desarrollo_Prueba.h"

namespace funciones_valorizacion {

// Days as the test counts them, apart from the program's day counts.
double Exactos(TFecha a, TFecha b) { return b > a ? b.Dias() - a.Dias() : 0; }
// Counts 30/360 days with both day numbers capped at 30, so month ends do not add a day. From
// 31/01 to 29/02 gives 30 + 29 - 30 = 29, and from 31/01 to 31/03 gives 60 + 30 - 30 = 60.
double Treinta_E(TFecha a, TFecha b) {
  // Equal or reversed dates give 0, the same rule as Exactos, so either function can be handed to
  // Descuento_Prueba.
  if (!(b > a)) return 0;
  const QDate x = a.A_QDate(), y = b.A_QDate();
  return (y.year() - x.year()) * 360.0 + (y.month() - x.month()) * 30.0 + std::min(y.day(), 30) - std::min(x.day(), 30);
}

// Builds the smallest descriptor the formulas need. The default effective rate of 5.0625 % is two
// half-years at 2.5 % compounded (1.025 x 1.025 = 1.050625), which matches the coupons of Bala.
// The one rate code goes to both the par and the present value fields.
TReg_descriptor Descriptor(int cupones, const QString& tasa = QStringLiteral("TC365"), double efectiva = 5.0625) {
  TReg_descriptor d;
  d.CODIGO_EMISOR = QStringLiteral("EMI");
  d.CODIGO_INSTRUMENTO = QStringLiteral("BONO");
  d.SERIE = QStringLiteral("A");
  d.NRO_CUPONES = cupones;
  d.BASE_ORIGINAL = d.BASE_CONVERSION = 100;
  d.TASA_EFECTIVA = efectiva;
  d.TASA_VALOR_PAR = d.TASA_VALOR_PTE = tasa;
  d.PERIODO_PAGO = 6;
  // This is the key under which the discount looks up a coupon range.
  // RangoDeCuponesConAmbosExtremos inserts a range for it and then switches to another code.
  d.COD_CALC_TIR_D = QStringLiteral("TIRB");
  d.TIPO_AJUSTE = QStringLiteral("N");
  return d;
}

// Engine I's bullet: 5 %, 4 semiannual coupons from 2024-01-15.
const TFecha kEmision = F(2024, 1, 15);
// A row is given as due date, interest, amortization and balance after payment. The rows start at
// index 1, so t[1] is the first coupon and t[4] the one that repays the 100.
TArray_Mem_Desarr Bala() {
  return Tabla(kEmision, {{F(2024, 7, 15), 2.5, 0, 100},
                          {F(2025, 1, 15), 2.5, 0, 100},
                          {F(2025, 7, 15), 2.5, 0, 100},
                          {F(2026, 1, 15), 2.5, 100, 0}});
}

// The UF series: 5 x 20 amortization, 1.5 % of the balance, coupon 3 indexed by 1.05.
TArray_Mem_Desarr UF() {
  // Interest is 1.5 % of the balance before the payment: 100, 80, 60, 40 and 20 give 1.5, 1.2,
  // 0.9, 0.6 and 0.3.
  TArray_Mem_Desarr t = Tabla(kEmision, {{F(2024, 7, 15), 1.5, 20, 80},
                                         {F(2025, 1, 15), 1.2, 20, 60},
                                         {F(2025, 7, 15), 0.9, 20, 40},
                                         {F(2026, 1, 15), 0.6, 20, 20},
                                         {F(2026, 7, 15), 0.3, 20, 0}});
  // The current columns of row 3 are indexed by hand: 0.9 x 1.05 = 0.945, 20 x 1.05 = 21, and
  // together 21.945. The original coupon column is left at 20.9, so a test can tell from the
  // result which set of columns was read.
  TRegArrayMemDesarr& r = t[3];
  r.Factor_Varcam = 1.05;
  r.Interes = 0.945;
  r.Amortizacion = 21;
  r.Valor_Cupon = 21.945;
  return t;
}

// A monthly mortgage of 12 French-annuity coupons at 6 % a year, 30/360.
TArray_Mem_Desarr Hipoteca() {
  std::vector<TFila> filas;
  // The constant instalment is 100 x 0.005 / (1 - 1.005^-12), about 8.61, with 6 % a year taken as
  // 0.5 % a month.
  const double i = 0.005, cuota = 100 * i / (1 - std::pow(1 + i, -12));
  double saldo = 100;
  for (int k = 1; k <= 12; ++k) {
    // The last coupon amortizes whatever balance is left, so floating-point residue from the
    // earlier rows cannot leave the mortgage partly unpaid.
    const double interes = saldo * i, amortizacion = k == 12 ? saldo : cuota - interes;
    saldo -= amortizacion;
    // Months are added to the fixed start of 31/01 and not to the previous due date. Otherwise
    // February's 29 would carry into the later months; this way the dates run 29/02, 31/03, 30/04.
    filas.push_back({TFecha::Desde(QDate(2024, 1, 31).addMonths(k)), interes, amortizacion, k == 12 ? 0 : saldo});
  }
  // The day base of 360 must agree with the 30/360 count used for this series.
  return Tabla(F(2024, 1, 31), filas, 360);
}

// Sum of flows / factor over the future rows, computed here.
double Descuento_Prueba(const TArray_Mem_Desarr& t, TFecha fecha, bool con_cupon, double tasa,
                        const std::function<double(TFecha, TFecha)>& dias, double base, bool compuesto,
                        bool original = false) {
  // Independent reference for Descuento_Flujos: it shares the table but takes its day count, base
  // and interest type from the caller, so an error in the program's rate definitions shows up as a
  // difference.
  double suma = 0;
  for (size_t k = 1; k < t.size(); ++k) {
    const TRegArrayMemDesarr& r = t[k];
    // Rows already due are skipped. A row due on the date itself counts with con_cupon, and the
    // last row counts even without it, so the final repayment is not dropped on its own due date.
    if (r.Fecha_Vcto < fecha || (r.Fecha_Vcto == fecha && !con_cupon && k + 1 < t.size())) continue;
    const double n = dias(fecha, r.Fecha_Vcto);
    // At 6 % and half a base year the compound factor is 1.06^0.5 = 1.02956, while the simple one
    // is 1 + 0.06 x 0.5 = 1.03.
    const double f = compuesto ? std::pow(1 + tasa / 100, n / base) : 1 + tasa / 100 * n / base;
    suma += (original ? r.Valor_Cupon_Original : r.Valor_Cupon) / f;
  }
  return suma;
}

// Collects the output parameters of a formula. The value starts at -1, which no successful case
// here returns, so a test can check that a failed call left it untouched.
struct TSalida {
  double valor = -1;
  bool ok = false;
  QString mensaje, titulo;
};

// Common fixture: it loads the rate definitions into the test database, publishes the module
// object through its global pointer and wraps the long parameter lists of the formulas.
// DevengoFlotante extends it.
class FuncionesValorizacion : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    // The formulas reach this module through a global pointer, while the fixture keeps ownership.
    dmComunInversiones = inversiones.get();
    // The last coupon number is global state shared between tests, so its value is kept here and
    // put back in TearDown.
    guardado = iUltimo_Cupon;
    QStringList filas;
    // Code, days base, interest type, validity, day count, percentage base.
    const struct {
      const char* codigo;
      int dias;
      const char* tipo;
      int vigencia;
      const char* calculo;
      int base;
    } tasas[] = {
        {"TC365", 365, "C", 0, "EXACTOS", 100},  {"TS360", 360, "S", 0, "EXACTOS", 100},
        {"TE360", 360, "C", 0, "360 E", 100},    {"TC1", 365, "C", 0, "EXACTOS", 1},
        {"TAB30", 360, "S", 30, "EXACTOS", 100},
    };
    // A rate code needs its three rows together: the currency entry, the base definition with
    // days, interest type and day count, and the conversion with the percentage base. TC1 has a
    // percentage base of 1, so there a rate of 6 means 600 %.
    for (const auto& t : tasas) {
      const QString c = QString::fromLatin1(t.codigo);
      // One call to arg replaces every %1 in the text, so the code fills both the key and the
      // later column.
      filas << QStringLiteral("INSERT INTO KX_SYS_MONEDAS VALUES ('%1', 'T', 'Tasa', '%1', 'CL', 'DIA', 'D')").arg(c)
            << QStringLiteral("INSERT INTO KX_FIN_TASA_BASE VALUES ('%1', %2, '%3', 30, %4, 0, '%5')")
                   .arg(c)
                   .arg(t.dias)
                   .arg(QString::fromLatin1(t.tipo))
                   .arg(t.vigencia)
                   .arg(QString::fromLatin1(t.calculo))
            << QStringLiteral(
                   "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
                   "VALUES ('%1', 'E', 12, 'V', %2)")
                   .arg(c)
                   .arg(t.base);
    }
    Ejecuta(filas);
  }
  void TearDown() override {
    iUltimo_Cupon = guardado;
    // The global is cleared before the object is destroyed, so it does not point to freed memory.
    // The database base class is torn down last.
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }

  // The table is taken by reference because the discount writes Factor_Descuento, the discounted
  // flow, into its rows, and tests read it afterwards. A fresh TSalida is used per call, so a
  // failure leaves the value at -1.
  TSalida Descuento(TArray_Mem_Desarr& t, const TReg_descriptor& d, TFecha fecha, bool con_cupon, double tasa,
                    bool encadenado = false, const QString& codigo = QStringLiteral("TC365"),
                    const QString& componentes = QString(), const QString& original = QStringLiteral("N"),
                    bool solo_primero = false) {
    TSalida s;
    Descuento_Flujos(t, d, codigo, componentes, original, solo_primero, encadenado, con_cupon, fecha, tasa, s.valor,
                     s.ok, s.mensaje, s.titulo);
    return s;
  }
  // Takes no rate: the accrual uses the effective rate of the descriptor. The issue date is filled
  // in because the first coupon has no earlier due date to accrue from.
  TSalida Par_Fijo(const TArray_Mem_Desarr& t, const TReg_descriptor& d, TFecha fecha, bool con_cupon,
                   const QString& original = QStringLiteral("N"), const QString& componentes = QString()) {
    TSalida s;
    TRegistro_Fechas f;
    f.Fecha_Calculo = fecha;
    f.Fecha_Emision = kEmision;
    Valor_Par_Devengado_Fijo(t, d, f, con_cupon, componentes, original, s.valor, s.ok, s.mensaje, s.titulo);
    return s;
  }

  std::unique_ptr<TdmComunInversiones> inversiones;
  // Holds the global last coupon number found on entry, for TearDown.
  int guardado = 0;
};

// Expected error text for a rate with no usable factor. The number goes through the program's own
// formatter, so the test does not fix a number of decimals itself.
QString Mensaje_Tasa(double tasa) {
  return QStringLiteral("No se puede realizar calculo con una tasa de ") + Float_A_Texto(tasa);
}

// ---- Descuento_Flujos ----

TEST_F(FuncionesValorizacion, BalaDescontadaAl6PorCiento) {
  // On the first due date the two values differ by exactly the 2.5 coupon: 101.185 with it, 98.685
  // without it. One day later the coupon is gone and 98.685 grows by 1.06^(1/365) to 98.701.
  const struct {
    TFecha fecha;
    bool con_cupon;
    double esperado;
  } casos[] = {
      {F(2024, 3, 1), true, 99.011976237135},
      {F(2024, 7, 15), true, 101.185146232116},
      {F(2024, 7, 15), false, 98.6851462321156},
      {F(2024, 7, 16), true, 98.7009016697399},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha.Texto().toStdString() + (c.con_cupon ? " con cupon" : " sin cupon"));
    // A new table per case, because a discounted flow written for one date would still be in the
    // rows for the next.
    TArray_Mem_Desarr t = Bala();
    const TSalida s = Descuento(t, Descriptor(4), c.fecha, c.con_cupon, 6);
    ASSERT_TRUE(s.ok) << s.mensaje.toStdString();
    EXPECT_NEAR(s.valor, c.esperado, 1e-11);
    // Each included row keeps its discounted flow; the sum is theirs.
    double suma = 0;
    // All four rows are added, so this also requires a row left out of the valuation to hold 0,
    // such as row 1 the day after its due date.
    for (int k = 1; k <= 4; ++k) suma += t[static_cast<size_t>(k)].Factor_Descuento;
    EXPECT_NEAR(suma, s.valor, 1e-12);
  }
}

// Values three series the day before, on and the day after one of their coupons, with and without
// it. The flag can change the result just on the due date itself, where the included coupon has 0
// days and enters undiscounted.
TEST_F(FuncionesValorizacion, SeriesDescontadasAntesEnYDespuesDeUnCupon) {
  const auto exactos = [](TFecha a, TFecha b) { return Exactos(a, b); };
  const auto treinta = [](TFecha a, TFecha b) { return Treinta_E(a, b); };
  const struct {
    const char* serie;
    std::function<TArray_Mem_Desarr()> tabla;
    int cupones;
    const char* codigo;
    std::function<double(TFecha, TFecha)> dias;
    double base;
    bool compuesto;
    TFecha cupon;
  } series[] = {
      {"UF", UF, 5, "TC365", exactos, 365, true, F(2025, 7, 15)},
      {"UF simple", UF, 5, "TS360", exactos, 360, false, F(2025, 1, 15)},
      {"hipoteca", Hipoteca, 12, "TE360", treinta, 360, true, F(2024, 6, 30)},
  };
  for (const auto& s : series) {
    for (const int desplazamiento : {-1, 0, 1}) {
      for (const bool con_cupon : {true, false}) {
        const TFecha fecha = s.cupon.Suma_Dias(desplazamiento);
        SCOPED_TRACE(std::string(s.serie) + " " + fecha.Texto().toStdString() + (con_cupon ? " con" : " sin"));
        TArray_Mem_Desarr t = s.tabla();
        const TSalida r =
            Descuento(t, Descriptor(s.cupones), fecha, con_cupon, 4.5, false, QString::fromLatin1(s.codigo));
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        // The expected sum is recomputed with the test's own day counts. For the mortgage that is
        // 30/360, where an actual-day count would give another value around the month ends.
        EXPECT_NEAR(r.valor, Descuento_Prueba(t, fecha, con_cupon, 4.5, s.dias, s.base, s.compuesto), 1e-10);
      }
    }
  }
}

TEST_F(FuncionesValorizacion, ColumnasOriginalesSinVariacion) {
  // "S" reads the original coupon (20.9) of the indexed row 3, capital from the purchase column.
  TArray_Mem_Desarr t = UF();
  // The purchase column is set to 19 so that it differs from both the plain 20 and the indexed 21;
  // the result then shows which column the capital came from.
  t[3].Amortizaciones_Segun_Fecha_de_Compra = 19;
  const TReg_descriptor d = Descriptor(5);
  const TFecha fecha = F(2025, 3, 1);
  TSalida s = Descuento(t, d, fecha, true, 4, false, QStringLiteral("TC365"), QString(), QStringLiteral("S"));
  ASSERT_TRUE(s.ok);
  EXPECT_NEAR(s.valor, Descuento_Prueba(t, fecha, true, 4, Exactos, 365, true, true), 1e-10);
  // 136 days separate the valuation from coupon 3, so the flow is 20.9 / 1.04^(136/365). The
  // indexed 21.945 would point to the current columns.
  EXPECT_NEAR(t[3].Factor_Descuento, 20.9 / std::pow(1.04, Exactos(fecha, t[3].Fecha_Vcto) / 365), 1e-12);

  s = Descuento(t, d, fecha, true, 4, false, QStringLiteral("TC365"), QStringLiteral("AMORTIZACION"),
                QStringLiteral("S"));
  ASSERT_TRUE(s.ok);
  EXPECT_NEAR(t[3].Factor_Descuento, 19 / std::pow(1.04, Exactos(fecha, t[3].Fecha_Vcto) / 365), 1e-12);
  s = Descuento(t, d, fecha, true, 4, false, QStringLiteral("TC365"), QStringLiteral("AMORTIZACION"));
  // With "N" the same capital component comes from the indexed amortization, 21, and not from the
  // purchase column.
  EXPECT_NEAR(t[3].Factor_Descuento, 21 / std::pow(1.04, Exactos(fecha, t[3].Fecha_Vcto) / 365), 1e-12);
}

TEST_F(FuncionesValorizacion, EncadenadoMultiplicaLosFactoresDesdeCadaVencimiento) {
  // Simple interest: chained and unchained differ.
  TArray_Mem_Desarr t = Bala();
  const TFecha fecha = F(2024, 3, 1);
  // At a constant compound rate the chained factors multiply back to the unchained one, so just
  // simple interest can show the difference.
  const TSalida encadenado = Descuento(t, Descriptor(4), fecha, true, 6, true, QStringLiteral("TS360"));
  ASSERT_TRUE(encadenado.ok);
  double esperado = 0, acumulado = 1;
  TFecha inicio = fecha;
  // Trace of the first two coupons: 136 days give 1.022667 and the next 184 days 1.030667, chained
  // 1.054028. Counted directly, 320 days give 1.053333.
  for (int k = 1; k <= 4; ++k) {
    acumulado *= 1 + 0.06 * Exactos(inicio, t[static_cast<size_t>(k)].Fecha_Vcto) / 360;
    inicio = t[static_cast<size_t>(k)].Fecha_Vcto;
    esperado += t[static_cast<size_t>(k)].Valor_Cupon / acumulado;
  }
  EXPECT_NEAR(encadenado.valor, esperado, 1e-11);
  const TSalida plano = Descuento(t, Descriptor(4), fecha, true, 6, false, QStringLiteral("TS360"));
  EXPECT_NEAR(plano.valor, Descuento_Prueba(t, fecha, true, 6, Exactos, 360, false), 1e-11);
  // Guards the test itself: if both modes gave the same number, the two checks above would prove
  // nothing about chaining.
  EXPECT_GT(std::fabs(plano.valor - encadenado.valor), 1e-3);

  // First flow only: the current coupon alone.
  const TSalida primero =
      Descuento(t, Descriptor(4), fecha, true, 6, false, QStringLiteral("TC365"), QString(), QStringLiteral("N"), true);
  // Coupon 1 falls due in 136 days, so the value is 2.5 / 1.06^(136/365) and the later flows,
  // including the 100 of capital, stay out.
  EXPECT_NEAR(primero.valor, 2.5 / std::pow(1.06, Exactos(fecha, F(2024, 7, 15)) / 365), 1e-12);
}

TEST_F(FuncionesValorizacion, TasaDeDescuentoDeCadaFilaSeSuma) {
  TArray_Mem_Desarr t = Bala();
  // The row's own rate is a spread in percentage points on top of the rate passed in: row 2 is
  // discounted at 6 + 1 = 7 %, the others at 6 %.
  t[2].Tasa_de_Descuento = 1;
  const TFecha fecha = F(2024, 3, 1);
  const TSalida s = Descuento(t, Descriptor(4), fecha, true, 6);
  ASSERT_TRUE(s.ok);
  double esperado = 0;
  for (int k = 1; k <= 4; ++k)
    esperado += t[static_cast<size_t>(k)].Valor_Cupon /
                std::pow(k == 2 ? 1.07 : 1.06, Exactos(fecha, t[static_cast<size_t>(k)].Fecha_Vcto) / 365);
  EXPECT_NEAR(s.valor, esperado, 1e-11);
}

TEST_F(FuncionesValorizacion, RangoDeCuponesConAmbosExtremos) {
  // On 2024-01-15 the range [+6 months, +12 months] holds coupons 1 and 2 exactly.
  Ejecuta(QStringList{
      "INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, "
      "dia) VALUES ('DESDE6', 6, 'MES', 'N', 'D', 'FECCALC', 'CL', 0)",
      "INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, "
      "dia) VALUES ('HASTA12', 12, 'MES', 'N', 'D', 'FECCALC', 'CL', 0)",
      "INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, "
      "dia) VALUES ('PAGO', 0, 'DIA', 'N', 'D', 'FECPAGO', 'CL', 0)",
      "INSERT INTO KX_FIN_RANGO_CUPONES VALUES ('TIRB', 'DESDE6', 'HASTA12')",
      "INSERT INTO KX_FIN_RANGO_CUPONES VALUES ('TIRP', 'PAGO', 'HASTA12')",
  });
  TArray_Mem_Desarr t = Bala();
  const TSalida s = Descuento(t, Descriptor(4), kEmision, true, 6);
  ASSERT_TRUE(s.ok) << s.mensaje.toStdString();
  // Both limits are inclusive. Coupon 1 falls due after 182 days, exactly six months, and coupon 2
  // after 366, exactly twelve, since the span contains 29 February.
  EXPECT_NEAR(s.valor, 2.5 / std::pow(1.06, 182.0 / 365) + 2.5 / std::pow(1.06, 366.0 / 365), 1e-12);
  // Coupon 3 lies beyond the upper limit, so its discounted flow stays at 0.
  EXPECT_EQ(t[3].Factor_Descuento, 0);

  // A treatment without its reference date stops with its message.
  TReg_descriptor d = Descriptor(4);
  // This range starts at a treatment based on the payment date, which the discount has no value
  // for. The failure comes from the date treatment, and its title and message are passed up
  // unchanged.
  d.COD_CALC_TIR_D = QStringLiteral("TIRP");
  const TSalida f = Descuento(t, d, kEmision, true, 6);
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(f.titulo, QStringLiteral("Tratamiento Fecha (Modulo Comun Inversiones)"));
  EXPECT_EQ(f.mensaje, QStringLiteral("No existe fecha para: PAGO"));
}

TEST_F(FuncionesValorizacion, TasaBaseVariableDivideLaTasaYCambiaLaBase) {
  // Each row takes the days of the coupon current at its period start as day base, and the
  // rate over the periods of a year (12 / 6 = 2).
  Ejecuta(QStringList{
      "INSERT INTO KX_SYS_MONEDAS VALUES ('TVAR', 'T', 'Tasa', 'TVAR', 'CL', 'DIA', 'D')",
      "INSERT INTO KX_FIN_TASA_BASE VALUES ('TVAR', 365, 'C', 30, 0, 0, 'EXACTOS')",
      "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
      "('TVAR', 'E', 6, 'V', 100)",
      "INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, "
      "dia) VALUES ('INIPER', 0, 'DIA', 'N', 'D', 'FECINIPER', 'CL', 0)",
      "INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, "
      "dia) VALUES ('VCTPER', 0, 'DIA', 'N', 'D', 'FECVCTPER', 'CL', 0)",
      "INSERT INTO KX_FIN_TASA_BASE_VARIABLE VALUES ('TVAR', " + L(2020, 1, 1) +
          ", NULL, 'EXACTOS', 'INIPER', 'VCTPER', 'S', 'N')",
      "INSERT INTO KX_SYS_MONEDAS VALUES ('TVAR2', 'T', 'Tasa', 'TVAR2', 'CL', 'DIA', 'D')",
      "INSERT INTO KX_FIN_TASA_BASE VALUES ('TVAR2', 365, 'C', 30, 0, 0, 'EXACTOS')",
      "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
      "('TVAR2', 'E', 6, 'V', 100)",
      "INSERT INTO KX_FIN_TASA_BASE_VARIABLE VALUES ('TVAR2', " + L(2020, 1, 1) +
          ", NULL, NULL, 'INIPER', 'VCTPER', 'S', 'N')",
  });
  TArray_Mem_Desarr t = Bala();
  const TFecha fecha = F(2024, 3, 1);
  TSalida s = Descuento(t, Descriptor(4), fecha, true, 6, false, QStringLiteral("TVAR"));
  ASSERT_TRUE(s.ok) << s.titulo.toStdString() << ": " << s.mensaje.toStdString();
  double esperado = 0;
  for (int k = 1; k <= 4; ++k) {
    // A period starts on the previous coupon's due date, when that previous coupon is still the
    // current one, so its days are used. Rows 1 and 2 take 182 days from coupon 1, row 3 takes 184
    // and row 4 takes 181.
    const TRegArrayMemDesarr& v = t[static_cast<size_t>(std::max(1, k - 1))];
    const double base = Exactos(v.Fecha_Vcto_Anterior, v.Fecha_Vcto);
    // The rate of 6 % over two periods a year is 3 % a period, hence 1.03, and the exponent counts
    // periods: days to the flow over the days of one period.
    esperado += t[static_cast<size_t>(k)].Valor_Cupon /
                std::pow(1.03, Exactos(fecha, t[static_cast<size_t>(k)].Fecha_Vcto) / base);
  }
  EXPECT_NEAR(s.valor, esperado, 1e-11);

  // A payment period that gives no positive number of periods is a divisor of the rate.
  TReg_descriptor negativo = Descriptor(4);
  // 12 / -6 gives -2 periods, which cannot divide the rate. The message reports the rate as it was
  // passed in, 6, not a divided one.
  negativo.PERIODO_PAGO = -6;
  s = Descuento(t, negativo, fecha, true, 6, false, QStringLiteral("TVAR"));
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.titulo, QStringLiteral("Calculo Descuento de Flujos"));
  EXPECT_EQ(s.mensaje, Mensaje_Tasa(6));

  // A definition without day count stops with its message.
  s = Descuento(t, Descriptor(4), fecha, true, 6, false, QStringLiteral("TVAR2"));
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.titulo, QStringLiteral("Obtener Tasa Base Variable"));
  EXPECT_EQ(s.mensaje, QStringLiteral("No Existe Definición de Tipo Cálculo Días, Para : TVAR2"));
}

TEST_F(FuncionesValorizacion, CostoAmortizadoGuardaElCapitalDescontado) {
  TArray_Mem_Desarr t = UF();
  // The array is global and may hold the rows of an earlier valuation. It starts here too short
  // for five coupons and filled with 9s, so the call must both enlarge it and clear it.
  Array_Mem_Amortizacion_Actual_Cost.assign(3, {9, 9});  // shorter, with stale rows
  const TFecha fecha = F(2025, 3, 1);
  const TSalida s =
      Descuento(t, Descriptor(5), fecha, true, 4, false, QStringLiteral("TC365"), QStringLiteral("AMORTIZ_TIRK"));
  ASSERT_TRUE(s.ok);
  ASSERT_GE(Array_Mem_Amortizacion_Actual_Cost.size(), 6u);
  // Coupons 1 and 2 are already due on the valuation date, so they have no present value and their
  // old 9s must be gone.
  for (int k : {1, 2}) {
    EXPECT_EQ(Array_Mem_Amortizacion_Actual_Cost[static_cast<size_t>(k)].Nro_Cupon, 0) << k;
    EXPECT_EQ(Array_Mem_Amortizacion_Actual_Cost[static_cast<size_t>(k)].ValorPteCupon, 0) << k;
  }
  double suma = 0;
  for (int k = 3; k <= 5; ++k) {
    // Index and coupon number agree, with row 0 unused, which is why five coupons need a size of
    // at least 6.
    const TArrayMemAmortizacionActualCost& c = Array_Mem_Amortizacion_Actual_Cost[static_cast<size_t>(k)];
    EXPECT_EQ(c.Nro_Cupon, k);
    // Capital alone is discounted, from the current column, so the indexed row 3 contributes 21
    // and not 20.
    EXPECT_NEAR(c.ValorPteCupon,
                t[static_cast<size_t>(k)].Amortizacion /
                    std::pow(1.04, Exactos(fecha, t[static_cast<size_t>(k)].Fecha_Vcto) / 365),
                1e-12);
    suma += c.ValorPteCupon;
  }
  EXPECT_NEAR(s.valor, suma, 1e-12);
}

TEST_F(FuncionesValorizacion, CuponVigentePasadoLaUltimaFilaDaCero) {
  // Every coupon after the second is cut: the current coupon lies past the last row.
  TArray_Mem_Desarr t = Bala();
  // Coupons 1 and 2 are past due on 01/02/2025 and the rest are cut, so there is nothing left to
  // discount. For the discount this is a valid result of 0; the accrual formulas in the next test
  // treat the same table as an error.
  t[3].Cupon_Cortado = t[4].Cupon_Cortado = true;
  TSalida s = Descuento(t, Descriptor(4), F(2025, 2, 1), true, 6);
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.valor, 0);

  // After the last maturity there is no current coupon.
  s = Descuento(t, Descriptor(4), F(2026, 2, 1), true, 6);
  // Here it is the date that lies past every due date, and that is an error: the lookup of the
  // current coupon fails and the value is not written.
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.titulo, QStringLiteral("Cupon vigente en Tabla de Desarrollo"));
  EXPECT_TRUE(s.mensaje.startsWith(QStringLiteral("No se encontro cupon vigente con fecha:01/02/2026")));
  EXPECT_EQ(s.valor, -1);
}

TEST_F(FuncionesValorizacion, LasTresFormulasDeDevengoNoLeenPasadaLaUltimaFila) {
  // Coupons 3 and 4 cut: on 01/02/2025 the current coupon would be row 5 of a 4-row table.
  TArray_Mem_Desarr t = Bala();
  t[3].Cupon_Cortado = t[4].Cupon_Cortado = true;
  const TReg_descriptor d = Descriptor(4, QStringLiteral("TS360"));
  const TFecha fecha = F(2025, 2, 1);
  TRegistro_Fechas f;
  f.Fecha_Calculo = fecha;
  f.Fecha_Emision = kEmision;
  // Separate outputs per formula, so that one formula's message or value cannot pass for another's
  // in the loop below.
  TSalida fijo, saldo, flotante;
  Valor_Par_Devengado_Fijo(t, d, f, true, QString(), QStringLiteral("N"), fijo.valor, fijo.ok, fijo.mensaje,
                           fijo.titulo);
  Valor_Saldo_Insoluto(QStringLiteral("TS360"), t, d, QString(), QStringLiteral("N"), kEmision, fecha, 6, saldo.valor,
                       saldo.ok, saldo.mensaje, saldo.titulo);
  Valor_Par_Devengado_Flotante(t, d, f, true, QString(), QStringLiteral("N"), flotante.valor, flotante.ok,
                               flotante.mensaje, flotante.titulo);
  // The three must stop alike: same title, same text with issuer, instrument and series, and no
  // value written.
  for (const TSalida* s : {&fijo, &saldo, &flotante}) {
    EXPECT_FALSE(s->ok);
    EXPECT_EQ(s->titulo, QStringLiteral("Cupon vigente en Tabla de Desarrollo"));
    EXPECT_EQ(s->mensaje, QStringLiteral("No se encontro cupon vigente con fecha:01/02/2025\nPara Emisor      : EMI\n"
                                         "     Instrumento : BONO\n     Serie       : A."));
    EXPECT_EQ(s->valor, -1);
  }
}

TEST_F(FuncionesValorizacion, TasasQueNoSePuedenCalcular) {
  // The last two cases by numbers: 720 days on base 360 at -50 % give 1 - 0.5 x 2 = 0. With
  // percentage base 1, a rate of -5 gives 1 - 5 = -4, raised to 731 / 365, a fractional power of a
  // negative number.
  const struct {
    const char* caso;
    double tasa;
    double tasa_fila2;
    const char* codigo;
    double tasa_mensaje;
    int cajas;
  } casos[] = {
      {"bajo -99", -99.5, 0, "TC365", -99.5, 0},
      {"la fila la lleva bajo -99", -99, -0.5, "TC365", -99.5, 0},
      // 1 - 50 % x 2 years: a zero simple factor.
      {"factor cero", -50, 0, "TS360", -50, 0},
      // (1 - 5 / 1) ^ (d / 365): the power fails and shows its own box.
      {"potencia", -5, 0, "TC1", -5, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The dialog list belongs to the fixture, so it is emptied to count the boxes of this case
    // alone.
    dialogos->mensajes.clear();
    TArray_Mem_Desarr t = Tabla(F(2024, 1, 1), {{F(2026, 1, 1), 0, 100, 0}});
    // The table has a single coupon, so the spread goes on row 1. In the second case -99 - 0.5 =
    // -99.5 crosses the limit, and the message shows that sum and not the rate passed in.
    t[1].Tasa_de_Descuento = c.tasa_fila2;
    // With 720 days of a 360 base for the zero factor.
    const TFecha fecha = QString::fromLatin1(c.codigo) == QLatin1String("TS360") ? F(2024, 1, 12) : F(2024, 1, 1);
    const TSalida s = Descuento(t, Descriptor(1), fecha, true, c.tasa, false, QString::fromLatin1(c.codigo));
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.titulo, QStringLiteral("Calculo Descuento de Flujos"));
    EXPECT_EQ(s.mensaje, Mensaje_Tasa(c.tasa_mensaje));
    EXPECT_EQ(s.valor, -1);
    // Just the failed power opens a box of its own; the other cases report through the output
    // message alone.
    ASSERT_EQ(dialogos->mensajes.size(), c.cajas);
    if (c.cajas) {
      EXPECT_EQ(dialogos->Ultimo().titulo, QStringLiteral("Calculo de Interes Compuesto"));
    }
  }
}

TEST_F(FuncionesValorizacion, DefinicionDeTasaInexistente) {
  TArray_Mem_Desarr t = Bala();
  // An unknown code fails while its definition is being read, before any flow is discounted, so
  // the value stays at -1.
  const TSalida s = Descuento(t, Descriptor(4), F(2024, 3, 1), true, 6, false, QStringLiteral("NOEXISTE"));
  EXPECT_FALSE(s.ok);
  EXPECT_FALSE(s.mensaje.isEmpty());
  EXPECT_EQ(s.valor, -1);
}

TEST_F(FuncionesValorizacion, AtajosDelDescuento) {
  TArray_Mem_Desarr t = Bala();
  // The effective rate is set to 6 instead of 5.0625 so that the par value at the end must
  // reproduce the 6 % figure of the direct discount.
  TReg_descriptor d = Descriptor(4, QStringLiteral("TC365"), 6);
  TSalida s;
  // This shortcut has no coupon flag. On a due date it includes the coupon, giving the 101.185 of
  // the direct call with it.
  Descuenta_Flujos_Futuros(QStringLiteral("TC365"), t, d, QString(), QStringLiteral("N"), F(2024, 7, 15), 6, s.valor,
                           s.ok, s.mensaje, s.titulo);
  ASSERT_TRUE(s.ok);
  EXPECT_NEAR(s.valor, 101.185146232116, 1e-11);
  // The par value over the future flows: TASA_EFECTIVA under TASA_VALOR_PAR, with or without coupon.
  TRegistro_Fechas f;
  f.Fecha_Calculo = F(2024, 7, 15);
  Valor_Par_Flujos_Futuros(t, d, f, false, QString(), QStringLiteral("N"), s.valor, s.ok, s.mensaje, s.titulo);
  ASSERT_TRUE(s.ok);
  // The rate is not an argument here but the descriptor's effective rate, and the flag is false,
  // hence 98.685 without the 2.5 coupon.
  EXPECT_NEAR(s.valor, 98.6851462321156, 1e-11);
}

// ---- Accrual at a fixed rate ----

TEST_F(FuncionesValorizacion, ParDevengadoDeLaBala) {
  // After 46 days the value is 100 x 1.050625^(46/365) = 100.624. On the due date 182 days give
  // 102.493, short of 102.5 because 182 days are less than half of 365. Without the coupon,
  // accrual restarts with 0 days at 100.
  const struct {
    TFecha fecha;
    bool con_cupon;
    double esperado;
  } casos[] = {
      {F(2024, 3, 1), true, 100.624330004957},
      {F(2024, 7, 15), true, 102.493066007725},
      {F(2024, 7, 15), false, 100},
      {F(2024, 7, 16), true, 100.013531114052},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha.Texto().toStdString());
    const TSalida s = Par_Fijo(Bala(), Descriptor(4), c.fecha, c.con_cupon);
    ASSERT_TRUE(s.ok) << s.mensaje.toStdString();
    EXPECT_NEAR(s.valor, c.esperado, 1e-11);
  }
}

TEST_F(FuncionesValorizacion, ParDevengadoDeLaSerieUF) {
  // Coupon 3 carries the variation factor: balance 60 x 1.05, or 60 with the original columns.
  const TFecha fecha = F(2025, 3, 1);
  // Accrual runs from the due date of coupon 2, 45 days earlier, and not from the issue date.
  const double factor = std::pow(1.050625, Exactos(F(2025, 1, 15), fecha) / 365);
  TSalida s = Par_Fijo(UF(), Descriptor(5), fecha, true);
  ASSERT_TRUE(s.ok);
  EXPECT_NEAR(s.valor, 63 * factor, 1e-11);
  s = Par_Fijo(UF(), Descriptor(5), fecha, true, QStringLiteral("S"));
  EXPECT_NEAR(s.valor, 60 * factor, 1e-11);
  // Capital only: the balance itself.
  s = Par_Fijo(UF(), Descriptor(5), fecha, true, QStringLiteral("N"), QStringLiteral("AMORTIZ_TIRK"));
  // With the capital component the result is the indexed balance, 63, with no interest factor at
  // all.
  EXPECT_NEAR(s.valor, 63, 1e-12);
  // The first coupon's base is BASE_ORIGINAL.
  s = Par_Fijo(UF(), Descriptor(5), F(2024, 3, 1), true);
  // Within the first coupon there is no previous row to take a balance from, so the value equals
  // that of the bullet: base 100 at the same rate for 46 days.
  EXPECT_NEAR(s.valor, 100.624330004957, 1e-11);
}

TEST_F(FuncionesValorizacion, ParDevengadoSaltaCuponesCortados) {
  // Coupon 2 is cut: on its due date (without coupon) the accrual moves to coupon 3 and its date.
  TArray_Mem_Desarr t = Bala();
  t[2].Cupon_Cortado = true;
  TSalida s = Par_Fijo(t, Descriptor(4), F(2024, 7, 15), false);
  ASSERT_TRUE(s.ok);
  // Coupon 1 is excluded and coupon 2 is cut, so coupon 3 becomes current and the calculation date
  // moves to its due date. The factor therefore covers its whole period of 181 days and not the 0
  // days a date of 15/07/2024 would suggest.
  EXPECT_NEAR(s.valor, 100 * std::pow(1.050625, Exactos(F(2025, 1, 15), F(2025, 7, 15)) / 365), 1e-11);

  // Every later row cut: the current coupon would lie past the last row.
  t[3].Cupon_Cortado = t[4].Cupon_Cortado = true;
  // With no uncut row after coupon 1 there is none to move to, and the formula fails instead of
  // reading beyond the table.
  s = Par_Fijo(t, Descriptor(4), F(2024, 7, 15), false);
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.titulo, QStringLiteral("Cupon vigente en Tabla de Desarrollo"));
  EXPECT_TRUE(s.mensaje.startsWith(QStringLiteral("No se encontro cupon vigente con fecha:")));
  EXPECT_EQ(s.valor, -1);
}

TEST_F(FuncionesValorizacion, PrimerCuponSinInteresDaLaBase) {
  TArray_Mem_Desarr t = Bala();
  // A first coupon that pays no interest accrues nothing, so the result is exactly the base and
  // not the 100.624 of the ordinary case on this date.
  t[1].Interes = 0;
  const TSalida s = Par_Fijo(t, Descriptor(4), F(2024, 3, 1), true);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.valor, 100);
}

TEST_F(FuncionesValorizacion, BaseDeDiasCeroNoDaValor) {
  TArray_Mem_Desarr t = Bala();
  // The par accrual takes its day base from the table row, so a 0 here leaves the exponent without
  // a divisor even though the rate code defines 365.
  t[1].Dias_Base_PAR = 0;
  TSalida s = Par_Fijo(t, Descriptor(4), F(2024, 3, 1), true);
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.titulo, QStringLiteral("Calculo Descuento de Flujos"));
  EXPECT_EQ(s.mensaje, Mensaje_Tasa(5.0625));
  EXPECT_EQ(s.valor, -1);

  // The previous failure is cleared so the second formula has to set its own result and message.
  s = TSalida();
  Valor_Saldo_Insoluto(QStringLiteral("TC365"), t, Descriptor(4), QString(), QStringLiteral("N"), kEmision,
                       F(2024, 3, 1), 6, s.valor, s.ok, s.mensaje, s.titulo);
  EXPECT_FALSE(s.ok);
  // The outstanding balance formula also depends on the row's day base, but it reports the rate it
  // was given, 6, where the par accrual reported the descriptor's 5.0625.
  EXPECT_EQ(s.mensaje, Mensaje_Tasa(6));
}

TEST_F(FuncionesValorizacion, SaldoInsolutoDevengado) {
  // In the last case the code TS360 supplies simple interest, but the divisor is 365: the day base
  // comes from the table row and not from the 360 of the code's definition.
  const struct {
    TFecha fecha;
    const char* codigo;
    double esperado;
  } casos[] = {
      {F(2024, 3, 1), "TC365", 100 * std::pow(1.06, 46.0 / 365)},
      // On a due date the coupon is included: it accrues to its end.
      {F(2024, 7, 15), "TC365", 100 * std::pow(1.06, 182.0 / 365)},
      {F(2024, 7, 16), "TS360", 100 * (1 + 0.06 * 1 / 365)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha.Texto().toStdString());
    TSalida s;
    Valor_Saldo_Insoluto(QString::fromLatin1(c.codigo), Bala(), Descriptor(4), QString(), QStringLiteral("N"), kEmision,
                         c.fecha, 6, s.valor, s.ok, s.mensaje, s.titulo);
    ASSERT_TRUE(s.ok) << s.mensaje.toStdString();
    EXPECT_NEAR(s.valor, c.esperado, 1e-11);
  }
}

// ---- Accrual at a floating rate ----

class DevengoFlotante : public FuncionesValorizacion {
 protected:
  // The base fixture goes first, since it opens the database and loads the TAB30 code that the
  // values below belong to. Those values sit 30 and 60 days after the issue, where its 30-day
  // validity runs out.
  void SetUp() override {
    FuncionesValorizacion::SetUp();
    direcciones = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones.get();
    // The log date is set well after every date used by these tests.
    dFecha_Hora_Log = F(2030, 1, 1);
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_PERIODO (Tipo_Unidad, Unidad, Tipo_Variacion) VALUES ('DIA', 'D', 'D')",
        "INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, "
        "Codigo_Pais, dia) VALUES ('INIPER', 0, 'DIA', 'N', 'D', 'FECINIPER', 'CL', 0)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 2, 14) + ", 'TAB30', 'BC', 'TAB30', 7, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 3, 15) + ", 'TAB30', 'BC', 'TAB30', 8, NULL)",
    });
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the global pointer, its object, then the base fixture
    // with the database.
    dmIdentidad_Direccion = nullptr;
    direcciones.reset();
    FuncionesValorizacion::TearDown();
  }
  // A floating table of 2 quarterly coupons at 6 %, simple 360, with its own rate code.
  static TArray_Mem_Desarr Tabla_Flotante(bool tasa_propia) {
    // The rows carry a day base of 360, in line with the simple TS360 code of the descriptor. Six
    // per cent for a quarter gives the coupon of 1.5.
    TArray_Mem_Desarr t = Tabla(kEmision, {{F(2024, 4, 15), 1.5, 0, 100}, {F(2024, 7, 15), 1.5, 100, 0}}, 360);
    for (int k = 1; k <= 2; ++k) {
      TRegArrayMemDesarr& r = t[static_cast<size_t>(k)];
      r.Valor_Tasa = 6;
      // Without a code the row has just its fixed 6 %, so there is nothing to look up during the
      // accrual. With one, the rate is asked again on the start date of a piece when its validity
      // ends.
      if (!tasa_propia) continue;
      r.Tipo_Tasa = QStringLiteral("TAB30");
      r.Tratamiento = QStringLiteral("INIPER");
      r.Operacion = QStringLiteral("+");
    }
    return t;
  }
  // The table is not const because the accrual records in the row the date of the last rate it
  // used. The current coupon is included on its due date.
  TSalida Par_Flotante(TArray_Mem_Desarr& t, TFecha fecha, const QString& original = QStringLiteral("N")) {
    TSalida s;
    TRegistro_Fechas f;
    f.Fecha_Calculo = fecha;
    f.Fecha_Emision = kEmision;
    Valor_Par_Devengado_Flotante(t, Descriptor(2, QStringLiteral("TS360")), f, true, QString(), original, s.valor, s.ok,
                                 s.mensaje, s.titulo);
    return s;
  }
  std::unique_ptr<TdmIdentidad_Direccion> direcciones;
};

TEST_F(DevengoFlotante, VigenciaDe30DiasEnTresTramos) {
  // 75 days: 30 at the row's 6 %, 30 at 7 % (asked on 14/02), 15 at 8 % (asked on 15/03).
  TArray_Mem_Desarr t = Tabla_Flotante(true);
  const TSalida s = Par_Flotante(t, F(2024, 3, 30));
  ASSERT_TRUE(s.ok) << s.titulo.toStdString() << ": " << s.mensaje.toStdString();
  // The pieces add up under simple interest and do not compound: 0.5 + 0.5833 + 0.3333 gives
  // 101.4167. The first piece needs no lookup, and no value is loaded for its date.
  EXPECT_NEAR(s.valor, 100 * (1 + 0.06 * 30 / 360 + 0.07 * 30 / 360 + 0.08 * 15 / 360), 1e-11);
  // The row keeps the start of the last piece, the date on which 8 % was asked, not the
  // calculation date.
  EXPECT_EQ(t[1].Fecha_Tasa_Flotante, F(2024, 3, 15));
}

TEST_F(DevengoFlotante, SinCodigoPropioAntesEnYDespuesDelCupon) {
  // Without a rate code of its own one piece at the row's rate, from the start of the current
  // coupon; the second coupon starts from the first one's balance.
  TArray_Mem_Desarr t = Tabla_Flotante(false);
  // The original balance is set to 90 while the current one stays at 100, so the value one day
  // into coupon 2 shows that the base is the original column.
  t[1].Saldo_Insoluto_Original = 90;
  const struct {
    TFecha fecha;
    double esperado;
  } casos[] = {
      {F(2024, 3, 30), 100 * (1 + 0.06 * 75 / 360)},
      {F(2024, 4, 14), 100 * (1 + 0.06 * 90 / 360)},
      {F(2024, 4, 15), 100 * (1 + 0.06 * 91 / 360)},
      {F(2024, 4, 16), 90 * (1 + 0.06 * 1 / 360)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha.Texto().toStdString());
    const TSalida s = Par_Flotante(t, c.fecha);
    ASSERT_TRUE(s.ok) << s.mensaje.toStdString();
    EXPECT_NEAR(s.valor, c.esperado, 1e-11);
  }
}

TEST_F(DevengoFlotante, FactorDeVariacionDelPrimerCuponSoloConN) {
  TArray_Mem_Desarr t = Tabla_Flotante(false);
  t[1].Factor_Varcam = 1.1;
  // The interest part is the same in all cases, 75 days at 6 %; what varies is the base it
  // multiplies, 100 x 1.1 = 110 or plain 100.
  const double factor = 1 + 0.06 * 75 / 360;
  const struct {
    const char* original;
    double base;
  } casos[] = {{"N", 110}, {"S", 100}, {"", 100}};
  // Of the three values, "N" applies the variation factor. The empty text behaves like "S", so
  // leaving the argument blank does not mean "N".
  for (const auto& c : casos) {
    SCOPED_TRACE(c.original);
    const TSalida s = Par_Flotante(t, F(2024, 3, 30), QString::fromLatin1(c.original));
    ASSERT_TRUE(s.ok);
    EXPECT_NEAR(s.valor, c.base * factor, 1e-11);
  }
}

TEST_F(DevengoFlotante, TasaDelTramoQueNoSeEncuentra) {
  // No value for the second reset: the lookup's failure stops the accrual.
  Ejecuta(QStringLiteral("DELETE FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = ") + L(2024, 2, 14));
  // The value for the third piece is still loaded, but the second piece needs its own and the
  // accrual does not skip ahead or reuse the 6 %.
  TArray_Mem_Desarr t = Tabla_Flotante(true);
  const TSalida s = Par_Flotante(t, F(2024, 3, 30));
  EXPECT_FALSE(s.ok);
  EXPECT_FALSE(s.mensaje.isEmpty());
  EXPECT_EQ(s.valor, -1);
}

TEST_F(DevengoFlotante, LimiteSinFechaHastaTerminaConElPeriodo) {
  // A discount limit of 6 % from 01/02 with no end: 8 % breaks it, so the period accrues at 8 %
  // up to 01/02 and at the limit after it (the open window ends with the period).
  Ejecuta(QStringLiteral("INSERT INTO KX_FIN_DESAGIO VALUES ('', 'BONO', 'EMI', 'A', ") + L(2024, 2, 1) +
          ", NULL, 'TS360', 6, '>')");
  TArray_Mem_Desarr t = Tabla_Flotante(false);
  TRegistro_TasFlot flujo;
  TRegistro_Fechas f;
  f.Fecha_Calculo = F(2024, 3, 1);
  double factor = -1;
  QString marca;
  TSalida s;
  // Called directly to choose the rate of 8 % by hand. The dates span 46 days, split by the start
  // of the limit into 17 before it and 29 from it on.
  Factor_Devengo_Flotante(Descriptor(2, QStringLiteral("TS360")), flujo, f, kEmision, F(2024, 3, 1), t, false,
                          QStringLiteral("TS360"), 8, 360, QStringLiteral("S"), QStringLiteral("V"), 100,
                          QStringLiteral("EXACTOS"), QStringLiteral("CL"), true, 0, QString(), QString(), factor, marca,
                          s.ok, s.mensaje, s.titulo);
  ASSERT_TRUE(s.ok) << s.titulo.toStdString() << ": " << s.mensaje.toStdString();
  // The result is the interest fraction without the leading 1: 0.003778 + 0.004833 = 0.008611.
  EXPECT_NEAR(factor, 0.08 * 17 / 360 + 0.06 * 29 / 360, 1e-13);

  // A rate under the limit does not break it: one plain piece.
  Factor_Devengo_Flotante(Descriptor(2, QStringLiteral("TS360")), flujo, f, kEmision, F(2024, 3, 1), t, false,
                          QStringLiteral("TS360"), 5, 360, QStringLiteral("S"), QStringLiteral("V"), 100,
                          QStringLiteral("EXACTOS"), QStringLiteral("CL"), true, 0, QString(), QString(), factor, marca,
                          s.ok, s.mensaje, s.titulo);
  ASSERT_TRUE(s.ok);
  // The limit applies to rates above 6 %, as its ">" says, so 5 % runs unsplit over the 46 days.
  EXPECT_NEAR(factor, 0.05 * 46 / 360, 1e-13);
}

TEST_F(DevengoFlotante, CompuestoSalvoTipoS) {
  TArray_Mem_Desarr t = Tabla_Flotante(false);
  TRegistro_TasFlot flujo;
  TRegistro_Fechas f;
  double factor = -1;
  QString marca;
  TSalida s;
  // Any type other than "S" compounds.
  for (const char* tipo : {"C", "X", ""}) {
    SCOPED_TRACE(tipo);
    Factor_Devengo_Flotante(Descriptor(2), flujo, f, kEmision, F(2024, 3, 1), t, false, QStringLiteral("TC365"), 6, 365,
                            QString::fromLatin1(tipo), QString(), 100, QStringLiteral("EXACTOS"), QStringLiteral("CL"),
                            false, 0, QString(), QString(), factor, marca, s.ok, s.mensaje, s.titulo);
    ASSERT_TRUE(s.ok);
    // One is subtracted because this function returns the accrued interest alone, also when it
    // compounds.
    EXPECT_NEAR(factor, std::pow(1.06, 46.0 / 365) - 1, 1e-13);
  }
  // A day base of 0 has no factor.
  factor = -1;
  Factor_Devengo_Flotante(Descriptor(2), flujo, f, kEmision, F(2024, 3, 1), t, false, QStringLiteral("TC365"), 6, 0,
                          QStringLiteral("S"), QString(), 100, QStringLiteral("EXACTOS"), QStringLiteral("CL"), false,
                          0, QString(), QString(), factor, marca, s.ok, s.mensaje, s.titulo);
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.titulo, QStringLiteral("Calculo Descuento de Flujos"));
  // The -1 set before the call is still there, so a failure does not write the factor.
  EXPECT_EQ(factor, -1);
}

}  // namespace funciones_valorizacion

// The interest type read from a fixed-width column may carry blanks: "C " still compounds, as
// the yield search reads it.
TEST(FactorDescuento, TipoDeInteresConBlancos) {
  // Half a base year separates the two types: 1.02956 compound against 1.03 simple. Blanks around
  // the "C" are ignored. An empty type is simple here, whereas Factor_Devengo_Flotante compounds
  // it, so the two functions cannot be swapped for blank types.
  struct Caso {
    const char* tipo;
    double esperado;
  } casos[] = {{"C", std::pow(1.06, 0.5)},
               {"C ", std::pow(1.06, 0.5)},
               {" C", std::pow(1.06, 0.5)},
               {"S", 1 + 0.06 * 0.5},
               {"", 1 + 0.06 * 0.5}};
  for (const Caso& c : casos) {
    bool ok = false;
    QString mensaje, titulo;
    // The days are 182.5 over a base of 365, exactly 0.5, and the rate of 6 is read against a
    // percentage base of 100.
    EXPECT_NEAR(Factor_Descuento(QString::fromLatin1(c.tipo), 6, 100, 182.5, 365, ok, mensaje, titulo), c.esperado,
                1e-14)
        << c.tipo;
    EXPECT_TRUE(ok);
  }
}
