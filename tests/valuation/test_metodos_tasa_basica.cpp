// The two basic-rate methods end to end on the demo floating bond (four semiannual coupons
// 15/07/2024 .. 15/01/2026, base 100, interest 3 a coupon from the test's flows): the projected
// basic rates, the discount rates written, the purchase value given back, and the failures.
#include <cmath>

#include "Busqueda_TIR.h"
#include "DM_Global_Var.h"
#include "Proyecciones_Tasa_Basica.h"
#include "Tabla_Desarrollo_Prueba.h"
#include "Tabla_Mem_Desarr.h"
#include "Valor_Par_Presente.h"

namespace metodos_tasa_basica {

const QString kNemotecnico = QStringLiteral("BFLFL10124");
const double kNominales = 1e6;
const double kFlujos[] = {0, 3, 3, 3, 103};  // by row, per base 100

// The floating flows of the loads: interest 3 on each coupon at a flow rate of 4.75, every row
// estimated.
void Flujos_Prueba(TReg_descriptor&, TRegistro_Fechas, const QString&, TArray_Mem_Desarr& t, bool& bOk, QString&,
                   QString&) {
  for (int k = 1; k <= iUltimo_Cupon; ++k) {
    t[static_cast<size_t>(k)].Interes = 3;
    t[static_cast<size_t>(k)].Valor_Cupon = 3 + t[static_cast<size_t>(k)].Amortizacion;
    t[static_cast<size_t>(k)].Real_Estimado = QStringLiteral("FUTUROIMP");
    t[static_cast<size_t>(k)].Tasa_Flujo = 4.75;
  }
  bOk = true;
}

using TMetodo = void (*)(const QString&, const TRegFormulaPAR&, const TRegFormulaTIR&, bool&, QString&, QString&,
                         const QString&, double, bool, double, const TRegistro_Fechas&, const TReg_descriptor&,
                         const QString&, TArray_Mem_Desarr&, const QString&);

// The implied forward of the second segment over the first, and the first's own: F(i) =
// (1 + v_i / 100) ^ (m_i / 6), stored as (implied - 1) x 100.
struct TImplicitas {
  double i1, i2;
};
TImplicitas Implicitas(double v30, double v180) {
  const double f1 = std::pow(1 + v30 / 100, 1 / 6.0), f2 = std::pow(1 + v180 / 100, 6 / 6.0);
  return {(f1 - 1) * 100, (f2 / f1 - 1) * 100};
}

class MetodosTasaBasica : public TPruebaTablaDesarrollo {
 protected:
  void SetUp() override {
    TPruebaTablaDesarrollo::SetUp();
    instalado = Calculo_Valores_Tasa_Flotante;
    Calculo_Valores_Tasa_Flotante = &Flujos_Prueba;
    guardado = iUltimo_Cupon;
    // TB30 -> TB180 -> TB360 -> TB540 -> TB720, values on the purchase and the calculation date.
    Tasa("TB30", 30, 1, "TB180", 6.0, 5.0);
    Tasa("TB180", 180, 6, "TB360", 6.6, 5.4);
    Tasa("TB360", 360, 12, "TB540", 7.0, 5.8);
    Tasa("TB540", 540, 18, "TB720", 7.3, 6.0);
    Tasa("TB720", 720, 24, "", 7.5, 6.1);
    // Present-value rates, compound on 365 actual days: effective annual, and nominal semiannual
    // (the search converts its yield to the latter).
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TPE', 'T', 'Tasa', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TPN', 'T', 'Tasa', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TPE', 365, 'C', 30, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TPN', 365, 'C', 30, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
        "VALUES ('TPE', 'E', 12, 'V', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) "
        "VALUES ('TPN', 'N', 6, 'V', 100)",
        "UPDATE KX_FIN_DEF_DESFLOT SET Tipo_Tasa = 'TB30' WHERE Codigo_Instrumento = 'BFL'",
    });
    des = Descriptor("BCH", "BFL", "FL1");
    des.TASA_VALOR_PTE = QStringLiteral("TPE");
  }
  void TearDown() override {
    Calculo_Valores_Tasa_Flotante = instalado;
    iUltimo_Cupon = guardado;
    TPruebaTablaDesarrollo::TearDown();
  }
  void Tasa(const QString& codigo, int vigencia, int meses, const QString& equivalente, double compra, double calculo) {
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_MONEDAS VALUES ('" + codigo + "', 'T', 'Tasa', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('" + codigo + "', 360, 'S', 30, " + QString::number(vigencia) + ", " +
            QString::number(meses) + ", 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual, Tasa_Equiv) "
        "VALUES ('" +
            codigo + "', 'N', " + QString::number(meses) + ", 'V', 100, " +
            (equivalente.isEmpty() ? QString("NULL") : "'" + equivalente + "'") + ")",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 3, 1) + ", '" + codigo + "', 'BC', '" + codigo + "', " +
            QString::number(compra) + ", NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 9, 1) + ", '" + codigo + "', 'BC', '" + codigo + "', " +
            QString::number(calculo) + ", NULL)",
    });
  }
  // The caller's table and dates: loaded as of the calculation date, bought on the purchase date.
  TArray_Mem_Desarr Carga(TFecha calculo, TFecha compra) {
    fechas = {};
    fechas.Fecha_Calculo = calculo;
    fechas.Fecha_Compra = compra;
    fechas.Fecha_Emision = des.FECHA_EMISION;
    TArray_Mem_Desarr t;
    bool ok = false;
    QString mensaje, titulo;
    Carga_Tabla_Desarrollo(t, kNemotecnico, des, fechas, QString(), true, true, ok, mensaje, titulo);
    EXPECT_TRUE(ok) << mensaje.toStdString();
    EXPECT_EQ(iUltimo_Cupon, 4);
    return t;
  }
  // Value in the unit of the nominal, flows from row desde discounted chained from the date at
  // tasas[row], compound on 365 actual days.
  double Valor_A_Mano(const TArray_Mem_Desarr& t, TFecha fecha, int desde, const double* tasas) const {
    double suma = 0, factor = 1;
    TFecha inicio = fecha;
    for (int i = desde; i <= 4; ++i) {
      const TFecha vcto = t[static_cast<size_t>(i)].Fecha_Vcto;
      factor *= std::pow(1 + tasas[i] / 100, (vcto.Dias() - inicio.Dias()) / 365.0);
      inicio = vcto;
      suma += kFlujos[i] / factor;
    }
    return kNominales * suma / 100;
  }
  struct TResultado {
    bool ok = false;
    QString mensaje, titulo;
  };
  TResultado Metodo(TMetodo metodo, double valor_compra, TArray_Mem_Desarr& t) {
    TRegFormulaPAR par;
    par.Codigo_Formula = des.COD_CALC_PAR_D;
    TRegFormulaTIR tir;
    tir.Codigo_Formula = des.COD_CALC_TIR_D;
    TResultado r;
    metodo(QString(), par, tir, r.ok, r.mensaje, r.titulo, QString(), valor_compra, true, kNominales, fechas, des,
           kNemotecnico, t, QStringLiteral("S"));
    return r;
  }
  // The position re-valued on the table's own discount rates (rate 0, chained) at the date.
  double Revalua(TArray_Mem_Desarr& t, TFecha fecha) {
    TRegistro_Fechas f = fechas;
    f.Fecha_Calculo = fecha;
    double base = 0, um = 0, pct = 0, imp = 0;
    bool ok = false;
    QString mensaje, titulo;
    Calcula_Valor_Presente({}, {}, QStringLiteral("S"), t, kNemotecnico, des, 0, 0, f, kNominales, 0, kNominales, true,
                           true, QStringLiteral("TIR"), QStringLiteral("N"), QString(), kNominales, 0, QString(), base,
                           um, pct, imp, ok, mensaje, titulo);
    EXPECT_TRUE(ok) << mensaje.toStdString();
    return um;
  }

  TCalcula_Valores_Tasa_Flotante instalado = nullptr;
  int guardado = 0;
  TReg_descriptor des;
  TRegistro_Fechas fechas;
};

// Purchase date = calculation date: no reload, the caller's table is the searched copy (its
// discounted flows add up to the purchase value), every row from the current coupon on
// discounts at the yield as the search converts it, also when the rows bring discount rates of
// an earlier valuation.
TEST_F(MetodosTasaBasica, ProyeccionSimpleMismaFecha) {
  const double y = 6.5;
  struct {
    const char* pte;
    double tasa;    // the yield in the form of the present-value rate
    double previa;  // discount rate left on the rows
  } casos[] = {{"TPE", y, 0}, {"TPN", 2 * (std::sqrt(1 + y / 100) - 1) * 100, 0}, {"TPE", y, 3}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.pte) + " " + std::to_string(c.previa));
    des.TASA_VALOR_PTE = c.pte;
    TArray_Mem_Desarr t = Carga(F(2024, 3, 1), F(2024, 3, 1));
    for (int i = 1; i <= 4; ++i) t[static_cast<size_t>(i)].Tasa_de_Descuento = c.previa;
    const double tasas[] = {0, y, y, y, y};
    const double compra = Valor_A_Mano(t, F(2024, 3, 1), 1, tasas);
    t[4].Referencia = QStringLiteral("DEL LLAMADOR");  // a reload would lose it
    const TResultado r = Metodo(&Proyeccion_Simple, compra, t);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(iUltimo_Cupon, 4);
    EXPECT_EQ(t[4].Referencia, "DEL LLAMADOR");
    double descontado = 0;
    for (int i = 1; i <= 4; ++i) {
      EXPECT_NEAR(t[static_cast<size_t>(i)].Tasa_de_Descuento, c.tasa, 1e-7) << i;
      descontado += t[static_cast<size_t>(i)].Factor_Descuento;
    }
    EXPECT_NEAR(kNominales * descontado / 100, compra, 1e-4);
    if (c.pte == QLatin1String("TPE")) {
      EXPECT_NEAR(Revalua(t, F(2024, 3, 1)), compra, 1e-4);
    }
  }
}

// Purchase before the calculation date: the table of the purchase date is loaded for the search;
// the caller's table keeps its rows and gets the yield from its current coupon (row 2) on.
TEST_F(MetodosTasaBasica, ProyeccionSimpleOtraFecha) {
  const double y = 6.5, tasas[] = {0, y, y, y, y};
  TArray_Mem_Desarr de_compra = Carga(F(2024, 3, 1), F(2024, 3, 1));
  const double compra = Valor_A_Mano(de_compra, F(2024, 3, 1), 1, tasas);
  TArray_Mem_Desarr t = Carga(F(2024, 9, 1), F(2024, 3, 1));
  const TArray_Mem_Desarr antes = t;
  const TResultado r = Metodo(&Proyeccion_Simple, compra, t);
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_EQ(iUltimo_Cupon, 4);
  ASSERT_EQ(t.size(), antes.size());
  EXPECT_EQ(t[1].Tasa_de_Descuento, 0);
  for (int i = 2; i <= 4; ++i) EXPECT_NEAR(t[static_cast<size_t>(i)].Tasa_de_Descuento, y, 1e-7) << i;
  for (size_t i = 1; i < t.size(); ++i) {
    TRegArrayMemDesarr fila = t[i];
    fila.Tasa_de_Descuento = antes[i].Tasa_de_Descuento;
    EXPECT_EQ(Diferencias_Fila(fila, antes[i]), "") << i;
  }
  // At the calculation date the rows discount at the purchase yield.
  EXPECT_NEAR(Revalua(t, F(2024, 9, 1)), Valor_A_Mano(t, F(2024, 9, 1), 2, tasas), 1e-3);
}

// Purchase date = calculation date (01/03/2024, mid-period, coupon 1 current): each row's basic
// rate projected from the strip, the spread that gives back the purchase value, discount =
// basic rate + spread. With the rows estimated one projection sets every row: 136 days fall in
// [30, 180), L + (136 - 30 x 4) x (H - L) / 30 on the implied rates; later coupons lie beyond
// the kept segments and take the last one's. Without the marker each row is projected on its
// own from the rates themselves, interpolated inside the period of its first kept segment.
TEST_F(MetodosTasaBasica, FuturosImplicitosMismaFecha) {
  const double s = 1.25;
  const TImplicitas m = Implicitas(6.0, 6.6);
  const double con_marca[] = {0, m.i1 + 16 * (m.i2 - m.i1) / 30, m.i2, m.i2, m.i2};
  const double sin_marca[] = {0, 6.0 + 16 * (6.6 - 6.0) / 30, 6.6 + 140 * (7.0 - 6.6) / 180,
                              7.0 + 141 * (7.3 - 7.0) / 360, 7.3 + 145 * (7.5 - 7.3) / 540};
  struct {
    const char* pte;
    bool marca;
    const double* basicas;
  } casos[] = {{"TPE", true, con_marca}, {"TPN", true, con_marca}, {"TPE", false, sin_marca}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.pte) + (c.marca ? " con marca" : " sin marca"));
    des.TASA_VALOR_PTE = c.pte;
    TArray_Mem_Desarr t = Carga(F(2024, 3, 1), F(2024, 3, 1));
    if (!c.marca)
      for (int i = 1; i <= 4; ++i) t[static_cast<size_t>(i)].Real_Estimado.clear();
    double tasas[5] = {};
    for (int i = 1; i <= 4; ++i) tasas[i] = c.basicas[i] + s;
    const double compra = Valor_A_Mano(t, F(2024, 3, 1), 1, tasas);
    t[4].Referencia = QStringLiteral("DEL LLAMADOR");  // a reload would lose it
    const TResultado r = Metodo(&Futuros_Implicitos, compra, t);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(iUltimo_Cupon, 4);
    EXPECT_EQ(t[4].Referencia, "DEL LLAMADOR");
    double descontado = 0;
    for (int i = 1; i <= 4; ++i) {
      const TRegArrayMemDesarr& f = t[static_cast<size_t>(i)];
      EXPECT_NEAR(f.Tasa_Basica, c.basicas[i], 1e-12) << i;
      // The unconverted trial rate: a converted one (TPN) would not give back the value.
      EXPECT_NEAR(f.Tasa_Riesgo - f.Tasa_Basica, s, 1e-7) << i;
      EXPECT_EQ(f.Tasa_de_Descuento, f.Tasa_Riesgo) << i;
      descontado += f.Factor_Descuento;
    }
    EXPECT_NEAR(kNominales * descontado / 100, compra, 1e-4);
    EXPECT_NEAR(Revalua(t, F(2024, 3, 1)), compra, 1e-4);
  }
}

// Purchase 01/03/2024, calculation 01/09/2024: the spread is searched on the table of the
// purchase date with the strip of that date; the caller's table is projected from its current
// coupon (row 2) with the strip of the calculation date and keeps every other field.
TEST_F(MetodosTasaBasica, FuturosImplicitosOtraFecha) {
  const double s = 1.25;
  const TImplicitas mc = Implicitas(6.0, 6.6), mv = Implicitas(5.0, 5.4);
  TArray_Mem_Desarr de_compra = Carga(F(2024, 3, 1), F(2024, 3, 1));
  const double a_compra[] = {0, mc.i1 + 16 * (mc.i2 - mc.i1) / 30 + s, mc.i2 + s, mc.i2 + s, mc.i2 + s};
  const double compra = Valor_A_Mano(de_compra, F(2024, 3, 1), 1, a_compra);
  TArray_Mem_Desarr t = Carga(F(2024, 9, 1), F(2024, 3, 1));
  const TArray_Mem_Desarr antes = t;
  const TResultado r = Metodo(&Futuros_Implicitos, compra, t);
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_EQ(iUltimo_Cupon, 4);
  ASSERT_EQ(t.size(), antes.size());
  // 136 days to coupon 2 (row 1's days not counted: 0), 317 and 501 to the next ones.
  const double basicas[] = {0, 0, mv.i1 + 16 * (mv.i2 - mv.i1) / 30, mv.i2, mv.i2};
  const double dias[] = {0, 0, 136, 317, 501};
  for (size_t i = 1; i < t.size(); ++i) {
    TRegArrayMemDesarr fila = t[i];
    EXPECT_NEAR(fila.Tasa_Basica, basicas[i], 1e-12) << i;
    EXPECT_EQ(fila.Dias_Al_Vcto, dias[i]) << i;
    if (i >= 2) {
      EXPECT_NEAR(fila.Tasa_Riesgo - fila.Tasa_Basica, s, 1e-7) << i;
      EXPECT_EQ(fila.Tasa_de_Descuento, fila.Tasa_Riesgo) << i;
    }
    fila.Tasa_Basica = antes[i].Tasa_Basica;
    fila.Tasa_Riesgo = antes[i].Tasa_Riesgo;
    fila.Tasa_de_Descuento = antes[i].Tasa_de_Descuento;
    fila.Dias_Al_Vcto = antes[i].Dias_Al_Vcto;
    EXPECT_EQ(Diferencias_Fila(fila, antes[i]), "") << i;
  }
}

// On a coupon's maturity, with the coupon: the coupon paid on the date keeps its flow rate and
// the projection starts with the next one, 184 days off. Off mid-period the segment before the
// first of at least the payment period is kept too: [0, 30) and [30, 180); the next coupon takes
// the low rate, the later ones the last kept segment's.
TEST_F(MetodosTasaBasica, CuponQueVenceEnLaFechaDeCalculo) {
  const double valores[] = {5.5, 6.2, 6.5, 6.8, 7.0};
  const char* codigos[] = {"TB30", "TB180", "TB360", "TB540", "TB720"};
  for (int i = 0; i < 5; ++i)
    Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 7, 15) + ", '" + codigos[i] + "', 'BC', '" + codigos[i] +
            "', " + QString::number(valores[i]) + ", NULL)");
  TArray_Mem_Desarr t = Carga(F(2024, 7, 15), F(2024, 7, 15));
  const TResultado r = Metodo(&Futuros_Implicitos, 1e6, t);
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  const TImplicitas m = Implicitas(5.5, 6.2);
  const double basicas[] = {0, 4.75, m.i1, m.i2, m.i2};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(t[static_cast<size_t>(i)].Tasa_Basica, basicas[i], 1e-12) << i;
    EXPECT_NEAR(t[static_cast<size_t>(i)].Tasa_de_Descuento - basicas[i], t[1].Tasa_Riesgo - 4.75, 1e-12) << i;
  }
}

// Rows past the table's count (left from a longer table) are never scanned: neither the
// projection loop nor the mid-period test reach a row 5 with its number, a rate code without
// definition and a maturity on the calculation date.
TEST_F(MetodosTasaBasica, FilasTrasLaUltimaNoSeRecorren) {
  const TImplicitas m = Implicitas(6.0, 6.6);
  for (bool marca : {true, false}) {
    SCOPED_TRACE(marca ? "con marca" : "sin marca");
    TArray_Mem_Desarr t = Carga(F(2024, 3, 1), F(2024, 3, 1));
    t.resize(6);
    t[5].Nro_Cupon = 5;
    t[5].Tipo_Tasa = QStringLiteral("NOEXISTE");
    t[5].Fecha_Vcto = F(2024, 3, 1);
    if (!marca)
      for (int i = 1; i <= 4; ++i) t[static_cast<size_t>(i)].Real_Estimado.clear();
    const TResultado r = Metodo(&Futuros_Implicitos, 1e6, t);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(iUltimo_Cupon, 4);
    EXPECT_NEAR(t[1].Tasa_Basica, marca ? m.i1 + 16 * (m.i2 - m.i1) / 30 : 6.0 + 16 * (6.6 - 6.0) / 30, 1e-12);
    EXPECT_NEAR(t[4].Tasa_Basica, marca ? m.i2 : 7.3 + 145 * (7.5 - 7.3) / 540, 1e-12);
    EXPECT_EQ(t[5].Tasa_Basica, 0);
    EXPECT_EQ(t[5].Tasa_de_Descuento, 0);
  }
}

// A failure ends the method with its message and title; the caller's table and row count are
// as they were, also when the failed load of the purchase date counted 5 rows.
TEST_F(MetodosTasaBasica, FallasDejanLaTablaDelLlamador) {
  TArray_Mem_Desarr de_compra = Carga(F(2024, 3, 1), F(2024, 3, 1));
  const double tasas[] = {0, 7, 7, 7, 7};
  const double compra = Valor_A_Mano(de_compra, F(2024, 3, 1), 1, tasas);
  TArray_Mem_Desarr llamador = Carga(F(2024, 9, 1), F(2024, 3, 1));
  struct {
    const char* caso;
    TMetodo metodo;
    QString sentencia;  // what breaks, run before the call
    double compra;
    const char *mensaje, *titulo;  // a null message: the load's own
  } casos[] = {
      {"sin vigencia en la cadena", &Futuros_Implicitos,
       "UPDATE KX_FIN_TASA_BASE SET VIGENCIA_VALOR = NULL WHERE COD_TASA_BASE = 'TB360'", compra,
       "No existe definición de Vigencia. Para tasa : TB360", "Metodo Obtención de Tasas Equivalentes"},
      {"valor de compra 0, simple", &Proyeccion_Simple, "", 0, "No se pudo determinar Tasa", "Tasa Interna de Retorno"},
      {"valor de compra 0, futuros", &Futuros_Implicitos,
       "UPDATE KX_FIN_TASA_BASE SET VIGENCIA_VALOR = 360 WHERE COD_TASA_BASE = 'TB360'", 0,
       "No se pudo determinar Tasa", "Tasa Interna de Retorno"},
      {"tabla de la compra, simple", &Proyeccion_Simple,
       "UPDATE KX_FIN_DEF_DESFLOT SET Cupon_Hasta = 5 WHERE Cupon_Desde = 4", compra, nullptr, nullptr},
      {"tabla de la compra, futuros", &Futuros_Implicitos, "", compra, nullptr, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    if (!c.sentencia.isEmpty()) Ejecuta(c.sentencia);
    QString mensaje = QString::fromUtf8(c.mensaje), titulo = QString::fromUtf8(c.titulo);
    if (!c.mensaje) {
      // What the load of the purchase-date table says.
      TReg_descriptor d = des;
      TRegistro_Fechas f = fechas;
      f.Fecha_Calculo = f.Fecha_Compra;
      TArray_Mem_Desarr x;
      bool ok = true;
      Carga_Tabla_Desarrollo(x, kNemotecnico, d, f, QString(), true, true, ok, mensaje, titulo);
      ASSERT_FALSE(ok);
      iUltimo_Cupon = 4;
    }
    TArray_Mem_Desarr t = llamador;
    const TResultado r = Metodo(c.metodo, c.compra, t);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensaje.startsWith(mensaje)) << r.mensaje.toStdString();
    EXPECT_EQ(r.titulo, titulo);
    EXPECT_EQ(iUltimo_Cupon, 4);
    ASSERT_EQ(t.size(), llamador.size());
    for (size_t i = 1; i < t.size(); ++i) EXPECT_EQ(Diferencias_Fila(t[i], llamador[i]), "") << i;
  }
}

}  // namespace metodos_tasa_basica
