// The purchase yield search and the present value it revalues, over a bullet table filled in
// the test, and the percentage of par.
#include <cmath>

#include "Base_Datos_Prueba.h"
#include "Busqueda_TIR.h"
#include "DM_ComunInversiones.h"
#include "DM_Variables_Valorizacion.h"
#include "Formato_Numero.h"
#include "Funciones_Valorizacion.h"
#include "Maneja_Excepcion.h"
#include "Valor_Par_Presente.h"

namespace busqueda_tir {

TFecha D(int a, int m, int d) { return TFecha::Desde(a, m, d); }

// 5 %, 4 semiannual coupons from 2024-01-15, base 100.
TArray_Mem_Desarr Bala() {
  const TFecha v[] = {D(2024, 7, 15), D(2025, 1, 15), D(2025, 7, 15), D(2026, 1, 15)};
  TArray_Mem_Desarr t(5);
  TFecha anterior = D(2024, 1, 15);
  for (size_t k = 1; k <= 4; ++k) {
    TRegArrayMemDesarr& r = t[k];
    r.Nro_Cupon = static_cast<double>(k);
    r.Fecha_Vcto_Anterior = anterior;
    r.Fecha_Vcto = v[k - 1];
    r.Interes = r.Interes_Original = 2.5;
    r.Amortizacion = r.Amortizacion_Original = k == 4 ? 100 : 0;
    r.Valor_Cupon = r.Valor_Cupon_Original = r.Interes + r.Amortizacion;
    r.Saldo_Insoluto = r.Saldo_Insoluto_Original = k == 4 ? 0 : 100;
    r.Factor_Varcam = 1;
    r.Dias_Base_PAR = 365;
    anterior = v[k - 1];
  }
  iUltimo_Cupon = 4;
  return t;
}

// 5 %, n annual coupons from 2024-01-15, base 100.
TArray_Mem_Desarr Bala_Anual(int n) {
  TArray_Mem_Desarr t(static_cast<size_t>(n) + 1);
  TFecha anterior = D(2024, 1, 15);
  for (int k = 1; k <= n; ++k) {
    TRegArrayMemDesarr& r = t[static_cast<size_t>(k)];
    r.Nro_Cupon = k;
    r.Fecha_Vcto_Anterior = anterior;
    r.Fecha_Vcto = anterior = D(2024 + k, 1, 15);
    r.Interes = r.Interes_Original = 5;
    r.Amortizacion = r.Amortizacion_Original = k == n ? 100 : 0;
    r.Valor_Cupon = r.Valor_Cupon_Original = r.Interes + r.Amortizacion;
    r.Saldo_Insoluto = r.Saldo_Insoluto_Original = k == n ? 0 : 100;
    r.Factor_Varcam = 1;
    r.Dias_Base_PAR = 365;
  }
  iUltimo_Cupon = n;
  return t;
}

// 5 %, n quarterly coupons from 2024-01-15, base 100.
TArray_Mem_Desarr Bala_Trimestral(int n) {
  TArray_Mem_Desarr t(static_cast<size_t>(n) + 1);
  TFecha anterior = D(2024, 1, 15);
  for (int k = 1; k <= n; ++k) {
    TRegArrayMemDesarr& r = t[static_cast<size_t>(k)];
    const int mes = 3 * k;  // months after January 2024
    r.Nro_Cupon = k;
    r.Fecha_Vcto_Anterior = anterior;
    r.Fecha_Vcto = anterior = D(2024 + mes / 12, mes % 12 + 1, 15);
    r.Interes = r.Interes_Original = 1.25;
    r.Amortizacion = r.Amortizacion_Original = k == n ? 100 : 0;
    r.Valor_Cupon = r.Valor_Cupon_Original = r.Interes + r.Amortizacion;
    r.Saldo_Insoluto = r.Saldo_Insoluto_Original = k == n ? 0 : 100;
    r.Factor_Varcam = 1;
    r.Dias_Base_PAR = 365;
  }
  iUltimo_Cupon = n;
  return t;
}

TReg_descriptor Descriptor(const QString& tasa) {
  TReg_descriptor d;
  d.CODIGO_EMISOR = QStringLiteral("EMI");
  d.CODIGO_INSTRUMENTO = QStringLiteral("BONO");
  d.SERIE = QStringLiteral("A");
  d.NRO_CUPONES = 4;
  d.BASE_ORIGINAL = d.BASE_CONVERSION = 100;
  d.TASA_EFECTIVA = 5;
  d.TASA_VALOR_PAR = d.TASA_VALOR_PTE = tasa;
  return d;
}

class BusquedaTIR : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    excepciones = std::make_unique<TdmManejaExcepcion>();
    dmManejaExcepcion = excepciones.get();
    guardado = iUltimo_Cupon;
    QStringList filas;
    for (const auto& [c, tipo] : {std::pair{"TC365", "C"}, std::pair{"TS365", "S"}}) {
      const QString k = QString::fromLatin1(c);
      filas << QStringLiteral("INSERT INTO KX_SYS_MONEDAS VALUES ('%1', 'T', 'Tasa', '%1', 'CL', 'DIA', 'D')").arg(k)
            << QStringLiteral("INSERT INTO KX_FIN_TASA_BASE VALUES ('%1', 365, '%2', 30, 0, 0, 'EXACTOS')")
                   .arg(k, QString::fromLatin1(tipo))
            << QStringLiteral(
                   "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
                   "VALUES ('%1', 'E', 12, 'V', 100)")
                   .arg(k);
    }
    Ejecuta(filas);
    f.Fecha_Calculo = D(2024, 3, 1);
    f.Fecha_Emision = D(2024, 1, 15);
    f.Fecha_Vencimiento = D(2026, 1, 15);
  }
  void TearDown() override {
    iUltimo_Cupon = guardado;
    dmManejaExcepcion = nullptr;
    excepciones.reset();
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }
  // Present value of 1,000,000 nominal at the rate.
  double Valor(TArray_Mem_Desarr& t, const TReg_descriptor& d, double tasa, const TRegFormulaTIR& tir = {},
               const QString& tipo = QStringLiteral("S"), bool encadenado = false) {
    double base = 0, um = 0, pct = 0, imp = 0;
    bool ok = false;
    QString m, ti;
    Calcula_Valor_Presente({}, tir, tipo, t, QStringLiteral("BONO-A"), d, tasa, 0, f, 1e6, 0, 1e6, true, encadenado,
                           QStringLiteral("TIR"), QStringLiteral("N"), QString(), 1e6, 0, QString(), base, um, pct, imp,
                           ok, m, ti);
    EXPECT_TRUE(ok) << m.toStdString();
    return um;
  }
  struct TResultado {
    double tasa = 0, valor = 0, ensayo = 0;  // ensayo: the trial rate found, before its conversion
    double porcentaje = 0, base = 0;
    int iteraciones = -1;
    bool ok = false;
    QString mensaje, titulo;
  };
  TResultado Busca(TArray_Mem_Desarr& t, const TReg_descriptor& d, double objetivo, double tasa_inicial = 0,
                   const TRegFormulaTIR& tir = {}, const QString& tipo = QStringLiteral("S"), bool encadenado = false) {
    TResultado r;
    r.valor = objetivo;
    r.tasa = tasa_inicial;
    Busqueda_TIR_Compra({}, tir, tipo, t, d, f, QStringLiteral("BONO-A"), 1e6, 1e6, 100, true, encadenado, QString(),
                        QString(), r.valor, r.tasa, r.porcentaje, r.base, r.ok, r.mensaje, r.titulo, &r.iteraciones,
                        &r.ensayo);
    return r;
  }
  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TdmManejaExcepcion> excepciones;
  int guardado = 0;
  TRegistro_Fechas f;
};

TEST(PorcentajePar, DecimalesPorFechaYParCero) {
  const struct {
    TFecha fecha;
    double pv, par, esperado;
  } casos[] = {
      {D(2021, 9, 26), 983977.123, 1e6, 98.40},
      {D(2021, 9, 27), 983977.123, 1e6, 98.3977},
      {D(2024, 3, 1), 5, 0, 0},
  };
  for (const auto& c : casos) EXPECT_NEAR(Porcentaje_Par(c.pv, c.par, c.fecha), c.esperado, 1e-9);
}

TEST_F(BusquedaTIR, ElPuntoMedioTerminaEnUnaIteracion) {
  // Also for a value past the range of a 64-bit key (about 9e15 with a base of 1e-8).
  for (const double base : {100.0, 1e-8}) {
    TArray_Mem_Desarr t = Bala();
    TReg_descriptor d = Descriptor(QStringLiteral("TC365"));
    d.BASE_CONVERSION = base;
    const double objetivo = Valor(t, d, 10.5);
    const TResultado r = Busca(t, d, objetivo);
    EXPECT_TRUE(r.ok) << base << " " << r.mensaje.toStdString();
    EXPECT_EQ(r.iteraciones, 1) << base;
    EXPECT_DOUBLE_EQ(r.tasa, 10.5) << base;
  }
}

TEST_F(BusquedaTIR, EncuentraLaTasaConLaQueSeValoro) {
  TArray_Mem_Desarr t = Bala();
  const TReg_descriptor d = Descriptor(QStringLiteral("TC365"));
  for (double tasa : {-3.25, 0.0, 6.0, 27.7}) {
    const double objetivo = Valor(t, d, tasa);
    const TResultado r = Busca(t, d, objetivo);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_NEAR(r.tasa, tasa, 1e-4) << tasa;
    EXPECT_EQ(std::nearbyint(r.valor * 1e4), std::nearbyint(objetivo * 1e4));
  }
}

TEST_F(BusquedaTIR, FallasConSuTitulo) {
  TArray_Mem_Desarr t = Bala();
  const TReg_descriptor d = Descriptor(QStringLiteral("TC365"));
  // A yield outside [-29, 50] is never reached: the trials close in on the nearer limit, whose
  // value the message reports as the one computed.
  for (const double tasa : {60.0, -35.0}) {
    const double objetivo = Valor(t, d, tasa);
    const TResultado r = Busca(t, d, objetivo);
    EXPECT_FALSE(r.ok) << tasa;
    EXPECT_EQ(r.iteraciones, 100) << tasa;
    EXPECT_EQ(r.titulo, QStringLiteral("Tasa Interna de Retorno"));
    const double limite = Valor(t, d, tasa > 0 ? 50 : -29);
    EXPECT_NEAR(r.valor, limite, 1e-6) << tasa;
    EXPECT_EQ(r.mensaje, QStringLiteral("No se pudo determinar Tasa\nIteraciones: 100\nBuscado: ") +
                             Float_A_Texto(std::nearbyint(objetivo * 1e4) / 1e4) + QStringLiteral("\nCalculado: ") +
                             Float_A_Texto(std::nearbyint(r.valor * 1e4) / 1e4))
        << tasa;
  }
  const TResultado cero = Busca(t, d, 0, 7);
  EXPECT_FALSE(cero.ok);
  EXPECT_EQ(cero.iteraciones, 0);
  EXPECT_EQ(cero.titulo, QStringLiteral("Tasa Interna de Retorno"));
}

TEST_F(BusquedaTIR, TasaSimpleNegativaNoAnulaFactores) {
  // Under simple interest a trial of -29 % turns the two-year factor negative: without the
  // bound the search narrows on a wrong branch.
  TArray_Mem_Desarr t = Bala();
  const TReg_descriptor d = Descriptor(QStringLiteral("TS365"));
  const double objetivo = Valor(t, d, -0.37);
  const TResultado r = Busca(t, d, objetivo);
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_NEAR(r.tasa, -0.37, 1e-3);
}

TEST_F(BusquedaTIR, TasaSimpleSigueLaBiseccionDondeLosFactoresSonPositivos) {
  // Ten annual coupons under simple interest at 6 %: no trial of the plain bisection on
  // [-29, 50] zeroes a factor (the lowest, -9.25, leaves the ten-year factor at about 0.09), so
  // the search takes its trials one by one and ends with its count and its rate.
  TArray_Mem_Desarr t = Bala_Anual(10);
  TReg_descriptor d = Descriptor(QStringLiteral("TS365"));
  d.NRO_CUPONES = 10;
  f.Fecha_Vencimiento = D(2034, 1, 15);
  const double objetivo = Valor(t, d, 6);
  double inferior = -29, superior = 50, tasa = 0, clave = 0;
  int iteraciones = 0;
  while (iteraciones < 100 && clave != std::nearbyint(objetivo * 1e4)) {
    tasa = (inferior + superior) / 2;
    const double valor = Valor(t, d, tasa);
    clave = std::nearbyint(valor * 1e4);
    (valor <= objetivo ? superior : inferior) = tasa;
    ++iteraciones;
  }
  ASSERT_LT(iteraciones, 100);
  TResultado r = Busca(t, d, objetivo);
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_EQ(r.iteraciones, iteraciones);
  EXPECT_EQ(r.ensayo, tasa);

  // Thirty years of quarterly coupons at -0.5 %: unchained, the second trial, -9.25, turns the
  // factors beyond about 10.8 years negative; it counts as a value too high and the search goes
  // on to the yield. Chained, every factor spans a quarter and stays positive.
  t = Bala_Trimestral(120);
  d.NRO_CUPONES = 120;
  f.Fecha_Vencimiento = D(2054, 1, 15);
  for (const bool encadenado : {false, true}) {
    const double negativo = Valor(t, d, -0.5, {}, QStringLiteral("S"), encadenado);
    r = Busca(t, d, negativo, 0, {}, QStringLiteral("S"), encadenado);
    ASSERT_TRUE(r.ok) << encadenado << " " << r.mensaje.toStdString();
    EXPECT_NEAR(r.tasa, -0.5, 1e-4) << encadenado;
    EXPECT_EQ(std::nearbyint(r.valor * 1e4), std::nearbyint(negativo * 1e4)) << encadenado;
  }
}

// Discounts kept for reuse give, bit for bit, what a fresh discount gives, also after the date,
// the chaining, the table or the rate code of the call change in between.
TEST_F(BusquedaTIR, DescuentoReusadoIgualAlNuevo) {
  TArray_Mem_Desarr bala = Bala(), anual = Bala_Anual(4);
  const TReg_descriptor compuesta = Descriptor(QStringLiteral("TC365")), simple = Descriptor(QStringLiteral("TS365"));
  struct TLlamada {
    TArray_Mem_Desarr* tabla;
    const TReg_descriptor* d;
    TFecha fecha;
    bool encadenado;
    double tasa;
  };
  const TLlamada llamadas[] = {
      {&bala, &compuesta, D(2024, 3, 1), false, 6},   {&bala, &compuesta, D(2024, 3, 1), false, 2.5},
      {&bala, &compuesta, D(2024, 9, 1), false, 2.5}, {&bala, &compuesta, D(2024, 9, 1), true, 2.5},
      {&anual, &compuesta, D(2024, 9, 1), true, 2.5}, {&anual, &simple, D(2024, 9, 1), true, -1.5},
      {&anual, &simple, D(2024, 9, 1), true, 7},      {&bala, &compuesta, D(2024, 3, 1), false, 6},
  };
  auto Descuenta = [](const TLlamada& c, std::vector<double>& filas) {
    double valor = 0;
    bool ok = false;
    QString m, ti;
    Descuento_Flujos(*c.tabla, *c.d, c.d->TASA_VALOR_PTE, QString(), QStringLiteral("N"), false, c.encadenado, true,
                     c.fecha, c.tasa, valor, ok, m, ti);
    EXPECT_TRUE(ok) << m.toStdString();
    filas.clear();
    for (const TRegArrayMemDesarr& r : *c.tabla) filas.push_back(r.Factor_Descuento);
    return valor;
  };
  // The same calls in the same order, fresh and then with reuse (the rows that one call leaves
  // out keep what the one before wrote, in both passes alike).
  std::vector<double> nuevos;
  std::vector<std::vector<double>> filas_nuevas(std::size(llamadas));
  for (size_t i = 0; i < std::size(llamadas); ++i) nuevos.push_back(Descuenta(llamadas[i], filas_nuevas[i]));
  const TReuso_Descuento reuso;
  std::vector<double> filas;
  for (size_t i = 0; i < std::size(llamadas); ++i) {
    EXPECT_EQ(Descuenta(llamadas[i], filas), nuevos[i]) << i;
    EXPECT_EQ(filas, filas_nuevas[i]) << i;
  }
}

// A discount kept for reuse that fails at a rate fails as a fresh one: same message, and the
// rows before the failing one written alike. The later rows carry a discount rate of their own,
// so that only they fall below -99 %.
TEST_F(BusquedaTIR, DescuentoReusadoFallaComoElNuevo) {
  const TReg_descriptor d = Descriptor(QStringLiteral("TC365"));
  const TArray_Mem_Desarr original = [] {
    TArray_Mem_Desarr t = Bala();
    t[3].Tasa_de_Descuento = t[4].Tasa_de_Descuento = -60;
    return t;
  }();
  struct TSalida {
    double valor = -1;
    bool ok = true;
    QString mensaje, titulo;
    std::vector<double> filas;
  };
  auto Descuenta = [&](TArray_Mem_Desarr& t, double tasa) {
    TSalida s;
    Descuento_Flujos(t, d, d.TASA_VALOR_PTE, QString(), QStringLiteral("N"), false, false, true, f.Fecha_Calculo, tasa,
                     s.valor, s.ok, s.mensaje, s.titulo);
    for (const TRegArrayMemDesarr& r : t) s.filas.push_back(r.Factor_Descuento);
    return s;
  };
  for (const double tasa : {-45.0, -150.0}) {
    TArray_Mem_Desarr nueva = original, reusada = original;
    const TSalida esperada = Descuenta(nueva, tasa);
    ASSERT_FALSE(esperada.ok) << tasa;
    const TReuso_Descuento reuso;
    ASSERT_TRUE(Descuenta(reusada, 5).ok);
    for (TRegArrayMemDesarr& r : reusada) r.Factor_Descuento = 0;
    const TSalida s = Descuenta(reusada, tasa);
    EXPECT_FALSE(s.ok) << tasa;
    EXPECT_EQ(s.mensaje, esperada.mensaje) << tasa;
    EXPECT_EQ(s.titulo, esperada.titulo) << tasa;
    EXPECT_EQ(s.filas, esperada.filas) << tasa;
  }
}

// The search ends on a valuation at the trial rate it found: the value, the percentage of par,
// the value per base and the discounted rows it leaves are, bit for bit, those of the present
// value computed directly at that rate on a fresh table.
TEST_F(BusquedaTIR, UltimoEnsayoIgualAlValorDirecto) {
  const struct {
    const char* nombre;
    const char* codigo;
    TFecha fecha;
    bool encadenado;
    const char* sobre;
    double tasa_propia;  // of rows 3 and 4
    const char* tipo;
    double tasa;
    bool flotante = false;
  } casos[] = {
      {"compuesta", "TC365", D(2024, 3, 1), false, "", 0, "S", 6.3},
      {"simple encadenada", "TS365", D(2024, 9, 1), true, "", 0, "S", 4.1},
      {"en un vencimiento", "TC365", D(2025, 1, 15), false, "", 0, "S", -2.6},
      {"sobre el porcentaje", "TC365", D(2024, 11, 3), false, "PORCENPAR", 0, "S", 3.7},
      {"tasa propia", "TC365", D(2024, 3, 1), true, "", 1.5, "S", 2.2},
      {"sin descriptor", "TS365", D(2024, 3, 1), false, "", 0, "U", 5.5},
      {"tasa flotante", "TC365", D(2024, 5, 20), true, "", 0.75, "S", 8.8, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    f.Fecha_Calculo = c.fecha;
    TReg_descriptor d = Descriptor(QString::fromLatin1(c.codigo));
    if (c.flotante) d.TASA_FLOTANTE = QStringLiteral("S");
    const QString tipo = QString::fromLatin1(c.tipo);
    TRegFormulaTIR tir;
    tir.Valoriza_Sobre = QString::fromLatin1(c.sobre);
    TArray_Mem_Desarr t = Bala();
    t[3].Tasa_de_Descuento = t[4].Tasa_de_Descuento = c.tasa_propia;
    TArray_Mem_Desarr fresca = t, buscada = t;
    const double objetivo = Valor(t, d, c.tasa, tir, tipo, c.encadenado);
    const TResultado r = Busca(buscada, d, objetivo, 0, tir, tipo, c.encadenado);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    ASSERT_GT(r.iteraciones, 1);

    double base = 0, um = 0, pct = 0, imp = 0;
    bool ok = false;
    QString m, ti;
    Calcula_Valor_Presente({}, tir, tipo, fresca, QStringLiteral("BONO-A"), d, r.ensayo, 0, f, 1e6, 100, 1e6, true,
                           c.encadenado, QStringLiteral("TIR"), QStringLiteral("N"), QString(), 1e6, 0, QString(), base,
                           um, pct, imp, ok, m, ti);
    ASSERT_TRUE(ok) << m.toStdString();
    EXPECT_EQ(r.valor, um);
    EXPECT_EQ(r.porcentaje, pct);
    EXPECT_EQ(r.base, base);
    for (size_t k = 1; k < fresca.size(); ++k) EXPECT_EQ(buscada[k].Factor_Descuento, fresca[k].Factor_Descuento) << k;
  }
}

TEST_F(BusquedaTIR, SinDescriptorLaCotaSigueAlDescuento) {
  // Without a descriptor every future flow is discounted from the date, unchained whatever the
  // caller's chained flag: a trial of -9.25 % turns the 20-year factor negative. Under
  // "SALINSOL" only the accrual of the current coupon (46 days) depends on the rate, so a yield
  // of -15 % is reachable although the last flow's factor would be negative.
  TArray_Mem_Desarr t = Bala_Anual(20);
  TReg_descriptor d = Descriptor(QStringLiteral("TS365"));
  d.NRO_CUPONES = 20;
  f.Fecha_Vencimiento = D(2044, 1, 15);
  const struct {
    const char* sobre;
    bool encadenado;
    double tasa;
  } casos[] = {{"", true, -0.37}, {"SALINSOL", false, -15}};
  for (const auto& c : casos) {
    TRegFormulaTIR tir;
    tir.Valoriza_Sobre = QString::fromLatin1(c.sobre);
    const double objetivo = Valor(t, d, c.tasa, tir, QStringLiteral("U"), c.encadenado);
    const TResultado r = Busca(t, d, objetivo, 0, tir, QStringLiteral("U"), c.encadenado);
    EXPECT_TRUE(r.ok) << c.sobre << " " << r.mensaje.toStdString();
    EXPECT_NEAR(r.tasa, c.tasa, 1e-3) << c.sobre;
  }
}

TEST_F(BusquedaTIR, SaldoInsolutoRechazadoConDescriptor) {
  TArray_Mem_Desarr t = Bala();
  {
    TRegFormulaTIR tir;
    tir.Valoriza_Sobre = QStringLiteral("SALINSOL");
    const TResultado r = Busca(t, Descriptor(QStringLiteral("TC365")), 1e6, 0, tir);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.iteraciones, 1);
    EXPECT_EQ(r.titulo, QStringLiteral("Funciones Valorización"));
  }
  const TReg_descriptor d = Descriptor(QStringLiteral("TC365"));
  TRegFormulaTIR tir;
  tir.Valoriza_Sobre = QStringLiteral("SALINSOL");
  double base = 1, um = 0, pct = 0, imp = 0;
  bool ok = true;
  QString m, ti;
  Calcula_Valor_Presente({}, tir, QStringLiteral("S"), t, QString(), d, 5, 0, f, 1e6, 0, 1e6, true, false,
                         QStringLiteral("TIR"), QStringLiteral("N"), QString(), 0, 0, QString(), base, um, pct, imp, ok,
                         m, ti);
  EXPECT_FALSE(ok);
  EXPECT_EQ(base, 0);
  EXPECT_EQ(ti, QStringLiteral("Funciones Valorización"));
  EXPECT_EQ(m,
            QStringLiteral(
                "Error en definción de Formula (Parametro : SALINSOL NO PERMITIDO PARA INSTRUMENTOS CON DESCRIPTOR)"));
}

}  // namespace busqueda_tir
