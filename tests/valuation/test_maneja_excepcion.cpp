// Exchange-variation exceptions of the development table, the variation factor and the two
// formula parameter readers of the exception module.
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Maneja_Excepcion.h"
#include "Tabla_Mem_Desarr.h"

namespace maneja_excepcion {

TFecha F(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia); }
// Wraps the storage form of a date in single quotes, so the result can be pasted straight into the
// SQL texts below as a literal.
QString L(TFecha f) { return QStringLiteral("'") + f.Texto_Almacen() + "'"; }

struct TFila {
  double interes, amortizacion, saldo;
};

// Fixture that gives each test its own database rows, module objects and coupon table. A test
// builds the flows with Tabla, stores exceptions with Excepcion, sets fechas.Fecha_Calculo and
// then calls Aplica, which changes tabla in place. GoogleTest creates a new fixture object per
// test, so tabla and fechas start fresh, while the globals set in SetUp have to be undone in
// TearDown.
class ManejaExcepcion : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    Reg_Excepcion_Cambiaria.Libera();
    inversiones = std::make_unique<TdmComunInversiones>();
    // The globals are plain pointers to objects that the fixture owns through its unique_ptr
    // members; they are valid only between SetUp and TearDown.
    dmComunInversiones = inversiones.get();
    excepciones = std::make_unique<TdmManejaExcepcion>();
    dmManejaExcepcion = excepciones.get();
    sPais_Usuario = QStringLiteral("CL");
    // The index values are chosen for easy arithmetic: UF is 100 on 15/01/2024 and 15/01/2025,
    // then 110 on 01/03/2025 and 15/07/2025, so a variation between them is 10 %. SINV has no
    // value rows at all, and IDX0 has a 5 between two zeros, which lets either end of a variation
    // fall on a zero.
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('SINV', 'I', 'Sin valores', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('IDX0', 'I', 'Indice en cero', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(F(2024, 1, 15)) + ", 'UF', 'BC', 'CLP', 100, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(F(2025, 1, 15)) + ", 'UF', 'BC', 'CLP', 100, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(F(2025, 3, 1)) + ", 'UF', 'BC', 'CLP', 110, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(F(2025, 7, 15)) + ", 'UF', 'BC', 'CLP', 110, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(F(2025, 1, 15)) + ", 'IDX0', 'BC', 'CLP', 0, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(F(2025, 7, 15)) + ", 'IDX0', 'BC', 'CLP', 5, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(F(2025, 8, 1)) + ", 'IDX0', 'BC', 'CLP', 0, NULL)",
        // Start and end of the coupon period, and the exception's own dates.
        "INSERT INTO KX_SYS_TRATAM VALUES ('INIPER', 0, 'DIA', 'N', 'D', 'FECINIPER', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('VCTPER', 0, 'DIA', 'N', 'D', 'FECVCTPER', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('FGEN', 0, 'DIA', 'N', 'D', 'FECHA', 'CL', 0, 'N', NULL)",
    });
    fechas.Fecha_Emision = F(2024, 1, 15);
  }
  void TearDown() override {
    // Exceptions are held outside the fixture, so they are released here too and none reaches the
    // next test. Each global pointer is then cleared before its object is destroyed, so it never
    // points to a deleted one.
    Reg_Excepcion_Cambiaria.Libera();
    dmManejaExcepcion = nullptr;
    excepciones.reset();
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }
  // Semiannual coupons from the issue date, 15/01/2024.
  void Tabla(const std::vector<TFila>& filas) {
    const int n = static_cast<int>(filas.size());
    // Coupons are numbered from 1 and the coupon number is the index, hence one element more than
    // there are rows; element 0 belongs to no coupon. The global iUltimo_Cupon is set to the same
    // n.
    tabla.assign(static_cast<size_t>(n) + 1, TRegArrayMemDesarr{});
    iUltimo_Cupon = n;
    Inicializa_Tabla_Desarrollo(tabla);
    TFecha anterior = fechas.Fecha_Emision;
    for (int k = 1; k <= n; ++k) {
      TRegArrayMemDesarr& f = tabla[k];
      f.Nro_Cupon = k;
      f.Interes = filas[k - 1].interes;
      f.Amortizacion = filas[k - 1].amortizacion;
      f.Saldo_Insoluto = filas[k - 1].saldo;
      f.Valor_Cupon = f.Interes + f.Amortizacion;
      f.Fecha_Vcto_Anterior = anterior;
      // Each due date becomes the previous due date of the next coupon, so the periods join
      // without gaps: coupon 1 runs from 15/01/2024 to 15/07/2024, coupon 3 from 15/01/2025 to
      // 15/07/2025, and coupon 5 ends on 15/07/2026.
      f.Fecha_Vcto = anterior = Incrementa_Fecha(anterior, 0, 6, 0);
    }
  }
  // The UF series: five amortizations of 20, interest 1.5 % of the balance.
  void Serie_UF() { Tabla({{1.5, 20, 80}, {1.2, 20, 60}, {0.9, 20, 40}, {0.6, 20, 20}, {0.3, 20, 0}}); }
  // Stores one exception for coupons desde to hasta, under the same EMI, BCU, A key that Aplica
  // uses. Null dates are written as NULL, for exceptions whose dates come from the coupon period.
  // The switches named in interruptores become 'SI' and the others 'NO'.
  void Excepcion(int desde, int hasta, double porcentaje, const char* indice, const char* inicio, const char* termino,
                 TFecha fecha_inicio = Fecha_Nula, TFecha fecha_termino = Fecha_Nula,
                 const QString& interruptores = {}) {
    // Looks for the switch name anywhere in the text, so several can be given in one string; this
    // works because none of the four names is contained in another.
    auto si = [&](const char* nombre) { return interruptores.contains(nombre) ? "'SI'" : "'NO'"; };
    auto fecha = [](TFecha f) { return f.Es_Nula() ? QStringLiteral("NULL") : L(f); };
    Ejecuta(QStringLiteral("INSERT INTO KX_FIN_EXCP_VARCAM VALUES ('EMI', 'BCU', 'A', NULL, %1, %2, %3, '%4', '%5', "
                           "'%6', %7, NULL, %8, %9, %10, %11, %12, %13)")
                .arg(desde)
                .arg(hasta)
                .arg(porcentaje)
                .arg(indice, inicio, termino, L(F(2020, 1, 1)), fecha(fecha_inicio), fecha(fecha_termino))
                .arg(si("PAGA"), si("INTERES"), si("VCTOS"), si("NEGATIVOS")));
    // Drops the exceptions already loaded, so that the row just inserted counts in the next
    // Aplica, also when a test adds several.
    Reg_Excepcion_Cambiaria.Libera();
  }
  // Runs the routine on the fixture's tabla and fechas. The result starts as false, so a true can
  // only come from the routine; message and title are handed over only to callers that ask for
  // them.
  bool Aplica(QString* mensaje = nullptr, QString* titulo = nullptr) {
    bool ok = false;
    QString m, t;
    Aplica_Excepcion_Cambiaria(tabla, "EMI", "BCU", "A", fechas, ok, m, t);
    if (mensaje) *mensaje = m;
    if (titulo) *titulo = t;
    return ok;
  }

  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TdmManejaExcepcion> excepciones;
  TArray_Mem_Desarr tabla;
  TRegistro_Fechas fechas;
};

TEST_F(ManejaExcepcion, ExcepcionDelCuponTresDeLaSerieUF) {
  Serie_UF();
  Excepcion(3, 3, 50, "UF", "INIPER", "VCTPER");
  fechas.Fecha_Calculo = F(2025, 8, 1);
  ASSERT_TRUE(Aplica());
  const TRegArrayMemDesarr& c3 = tabla[3];
  // Half of the UF variation over the coupon's own period: (110 / 100 - 1) * 0.50 + 1 = 1.05.
  // Interest becomes 0.9 * 1.05 = 0.945 and amortization 20 * 1.05 = 21.
  EXPECT_NEAR(c3.Factor_Varcam, 1.05, 1e-12);
  EXPECT_NEAR(c3.Interes, 0.945, 1e-12);
  EXPECT_NEAR(c3.Amortizacion, 21, 1e-12);
  EXPECT_NEAR(c3.Valor_Cupon, 21.945, 1e-12);
  EXPECT_EQ(c3.Reajuste_Capital_Pagado, 0);
  // The factor multiplies the flows of the coupon, not its outstanding balance, which stays at 40.
  EXPECT_EQ(c3.Saldo_Insoluto, 40);
  EXPECT_EQ(c3.Cod_Moneda_Ind, "UF");
  EXPECT_EQ(c3.Cod_Tratam_Inicio, "INIPER");
  EXPECT_EQ(c3.Cod_Tratam_Termino, "VCTPER");
  EXPECT_EQ(c3.Valor_Ind_Inicio, 100);
  EXPECT_EQ(c3.Valor_Ind_Termino, 110);
  EXPECT_EQ(c3.Fecha_Inicio.Texto(), "15/01/2025");
  EXPECT_EQ(c3.Fecha_Termino.Texto(), "15/07/2025");
  const double intereses[] = {1.5, 1.2, 0.9, 0.6, 0.3};
  // The comparisons are exact on purpose: coupons outside the range 3 to 3 must keep their values
  // untouched, and no index, value or date may be recorded in them.
  for (int k : {1, 2, 4, 5}) {
    const TRegArrayMemDesarr& f = tabla[k];
    EXPECT_EQ(f.Factor_Varcam, 1) << k;
    EXPECT_EQ(f.Interes, intereses[k - 1]) << k;
    EXPECT_EQ(f.Amortizacion, 20) << k;
    EXPECT_EQ(f.Valor_Cupon, intereses[k - 1] + 20) << k;
    EXPECT_TRUE(f.Cod_Moneda_Ind.isEmpty()) << k;
    EXPECT_EQ(f.Valor_Ind_Inicio, 0) << k;
    EXPECT_TRUE(f.Fecha_Inicio.Es_Nula()) << k;
  }
  // The caller's calculation date has to come out of the call as it went in.
  EXPECT_EQ(fechas.Fecha_Calculo.Texto(), "01/08/2025");
}

// An exception for every coupon (coupon 0) from 15/01/2024 (100) to the calculation date
// 01/03/2025 (110): coupons 1 and 2 are due, 3 and 4 are not.
TEST_F(ManejaExcepcion, Interruptores) {
  struct TCupon {
    double interes, amortizacion, reajuste, valor, factor;
  };
  // The flows before the exception are interest 2, 2, 2, 1 and amortization 0, 0, 50, 50. At 50 %
  // the factor is 1.05, so 2 becomes 2.1 and 50 becomes 52.5. PAGA adds 100 * 0.05 = 5 to coupons
  // 1 and 2, giving 7.1. At -2100 % the factor is 0.1 * -21 + 1 = -1.1, which NEGATIVOS replaces
  // by 1. INTERES spares the interest but keeps the factor at 1.05, and VCTOS leaves the coupons
  // not yet due at 1.
  struct {
    const char* interruptores;
    double porcentaje;
    TCupon c[4];
  } casos[] = {
      {"",
       50,
       {{2.1, 0, 0, 2.1, 1.05}, {2.1, 0, 0, 2.1, 1.05}, {2.1, 52.5, 0, 54.6, 1.05}, {1.05, 52.5, 0, 53.55, 1.05}}},
      {"VCTOS", 50, {{2.1, 0, 0, 2.1, 1.05}, {2.1, 0, 0, 2.1, 1.05}, {2, 50, 0, 52, 1}, {1, 50, 0, 51, 1}}},
      {"INTERES", 50, {{2, 0, 0, 2, 1.05}, {2, 0, 0, 2, 1.05}, {2, 52.5, 0, 54.5, 1.05}, {1, 52.5, 0, 53.5, 1.05}}},
      // Coupons without amortization pay the indexation of their balance.
      {"PAGA",
       50,
       {{2.1, 0, 5, 7.1, 1.05}, {2.1, 0, 5, 7.1, 1.05}, {2.1, 52.5, 0, 54.6, 1.05}, {1.05, 52.5, 0, 53.55, 1.05}}},
      {"",
       -2100,
       {{-2.2, 0, 0, -2.2, -1.1}, {-2.2, 0, 0, -2.2, -1.1}, {-2.2, -55, 0, -57.2, -1.1}, {-1.1, -55, 0, -56.1, -1.1}}},
      {"NEGATIVOS", -2100, {{2, 0, 0, 2, 1}, {2, 0, 0, 2, 1}, {2, 50, 0, 52, 1}, {1, 50, 0, 51, 1}}},
  };
  fechas.Fecha_Calculo = F(2025, 3, 1);
  for (const auto& c : casos) {
    // Cases must not add up: the previous exception is deleted, and the table is built again below
    // because Aplica has already multiplied its flows.
    Ejecuta("DELETE FROM KX_FIN_EXCP_VARCAM");
    Excepcion(0, 0, c.porcentaje, "UF", "FGEN", "FGEN", F(2024, 1, 15), F(2025, 7, 15), c.interruptores);
    Tabla({{2, 0, 100}, {2, 0, 100}, {2, 50, 50}, {1, 50, 0}});
    ASSERT_TRUE(Aplica()) << c.interruptores;
    for (int k = 1; k <= 4; ++k) {
      const TRegArrayMemDesarr& f = tabla[k];
      const TCupon& e = c.c[k - 1];
      const std::string caso = std::string(c.interruptores) + " cupon " + std::to_string(k);
      EXPECT_NEAR(f.Interes, e.interes, 1e-12) << caso;
      EXPECT_NEAR(f.Amortizacion, e.amortizacion, 1e-12) << caso;
      EXPECT_NEAR(f.Reajuste_Capital_Pagado, e.reajuste, 1e-12) << caso;
      EXPECT_NEAR(f.Valor_Cupon, e.valor, 1e-12) << caso;
      EXPECT_NEAR(f.Factor_Varcam, e.factor, 1e-12) << caso;
      // The variation found is recorded also where a switch keeps the flows.
      EXPECT_EQ(f.Valor_Ind_Inicio, 100) << caso;
      EXPECT_EQ(f.Valor_Ind_Termino, 110) << caso;
      // The exception itself ends on 15/07/2025, a date with its own UF value, so 01/03/2025 can
      // only come from limiting the end to the calculation date.
      EXPECT_EQ(f.Fecha_Termino.Texto(), "01/03/2025") << caso;
    }
  }
}

// An exception for coupon 0 serves as the default and one for a specific coupon takes precedence
// over it. Coupon 2 therefore gets the full variation, 1.1, instead of 1.05; the two are not
// combined. The calculation date lies after the last due date, 15/07/2026.
TEST_F(ManejaExcepcion, ElCuponCeroValeParaLosCuponesSinExcepcionPropia) {
  Serie_UF();
  Excepcion(0, 0, 50, "UF", "FGEN", "FGEN", F(2024, 1, 15), F(2025, 3, 1));
  Excepcion(2, 2, 100, "UF", "FGEN", "FGEN", F(2024, 1, 15), F(2025, 3, 1));
  fechas.Fecha_Calculo = F(2026, 8, 1);
  ASSERT_TRUE(Aplica());
  const double factores[] = {1.05, 1.1, 1.05, 1.05, 1.05};
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(tabla[k].Factor_Varcam, factores[k - 1], 1e-12) << k;
}

TEST_F(ManejaExcepcion, UnFactorFallidoTerminaLaRutina) {
  Serie_UF();
  Excepcion(1, 2, 50, "UF", "FGEN", "FGEN", F(2024, 1, 15), F(2025, 3, 1));
  Excepcion(3, 5, 50, "SINV", "INIPER", "VCTPER");
  fechas.Fecha_Calculo = F(2026, 8, 1);
  QString mensaje, titulo;
  EXPECT_FALSE(Aplica(&mensaje, &titulo));
  EXPECT_EQ(titulo, "Factor de Variación");
  // The date is the start of coupon 3, the first one that needs SINV.
  EXPECT_EQ(mensaje, "No se encontro valor para 'SINV\nA fecha : 15/01/2025");
  EXPECT_NEAR(tabla[1].Factor_Varcam, 1.05, 1e-12);
  EXPECT_NEAR(tabla[2].Valor_Cupon, (1.2 + 20) * 1.05, 1e-12);
  for (int k = 3; k <= 5; ++k) {
    EXPECT_EQ(tabla[k].Factor_Varcam, 1) << k;
    EXPECT_EQ(tabla[k].Amortizacion, 20) << k;
    EXPECT_TRUE(tabla[k].Cod_Moneda_Ind.isEmpty()) << k;
  }
}

TEST_F(ManejaExcepcion, FactorDeVariacion) {
  // With an end before the start the factor is 1, unless FECHA_INVERSA is set; then 100 / 110 at
  // 50 % gives about 0.9545. In the projected case the start, 01/02/2025, takes the 110 of
  // 01/03/2025 because the reference date is 05/03/2025, and 110 / 110 gives 1. The end of
  // 01/01/2020 precedes both the start and every UF value, and the missing value prevails over the
  // factor of 1.
  struct {
    const char* caso;
    const char* indice;
    TFecha inicio, termino, referencia;
    double porcentaje;
    bool fecha_inversa;
    bool ok;
    double factor;
    QString inicio_usado, termino_usado, mensaje;
  } casos[] = {
      {"50 % de 100 a 110", "UF", F(2025, 1, 15), F(2025, 7, 15), F(2025, 8, 1), 50, false, true, 1.05, "15/01/2025",
       "15/07/2025", ""},
      {"término antes del inicio", "UF", F(2025, 7, 15), F(2025, 1, 15), F(2025, 8, 1), 50, false, true, 1,
       "15/07/2025", "15/01/2025", ""},
      {"término antes del inicio con FECHA_INVERSA", "UF", F(2025, 7, 15), F(2025, 1, 15), F(2025, 8, 1), 50, true,
       true, (100.0 / 110 - 1) * 0.5 + 1, "15/07/2025", "15/01/2025", ""},
      // Without a value the start takes the last one as of the reference date, the end the last
      // one as of itself; both dates become those of the values used.
      {"valores proyectados", "UF", F(2025, 2, 1), F(2025, 7, 20), F(2025, 3, 5), 100, false, true, 1, "01/03/2025",
       "15/07/2025", ""},
      {"sin valor al inicio", "SINV", F(2025, 2, 1), F(2025, 7, 20), F(2025, 3, 5), 100, false, false, 0, "01/02/2025",
       "20/07/2025", "No se encontro valor para 'SINV\nA fecha : 01/02/2025"},
      {"sin valor al término", "UF", F(2025, 1, 15), F(2020, 1, 1), F(2025, 3, 5), 100, false, false, 0, "15/01/2025",
       "01/01/2020", "No se encontro valor para 'UF'\nA fecha : 01/01/2020"},
      {"inicio en cero", "IDX0", F(2025, 1, 15), F(2025, 7, 15), F(2025, 1, 15), 100, false, false, 0, "15/01/2025",
       "15/07/2025", "Error al determinar Factor de Variación\nValor en 0 (cero) para 'IDX0'\nA fecha : 15/01/2025"},
      {"término en cero", "IDX0", F(2025, 7, 15), F(2025, 8, 1), F(2025, 8, 1), 100, false, false, 0, "15/07/2025",
       "01/08/2025", "Error al determinar Factor de Variación\nValor en 0 (cero) para 'IDX0'\nA fecha : 01/08/2025"},
  };
  for (const auto& c : casos) {
    Ejecuta("DELETE FROM KX_SYS_TRAN_IMPLIC");
    if (c.fecha_inversa) Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('VARCAM', 'FECHA_INVERSA')");
    // The option is kept in memory, so it is released after the rows change; otherwise a case
    // could run with the setting of the one before.
    Reg_Tran_Implic.Libera();
    // Working copies, because Factor_Variacion replaces both dates by those of the values it used.
    TFecha inicio = c.inicio, termino = c.termino;
    double v0 = -1, v1 = -1, factor = 0;
    // Starts as the opposite of the expected result, so a routine that never sets it fails the
    // check.
    bool ok = !c.ok;
    QString mensaje, titulo;
    Factor_Variacion(c.indice, inicio, termino, c.referencia, c.porcentaje, v0, v1, factor, ok, mensaje, titulo);
    EXPECT_EQ(ok, c.ok) << c.caso;
    EXPECT_EQ(inicio.Texto(), c.inicio_usado) << c.caso;
    EXPECT_EQ(termino.Texto(), c.termino_usado) << c.caso;
    // The factor is compared only on success; the 0 in the failing cases is just a filler.
    if (c.ok) {
      EXPECT_NEAR(factor, c.factor, 1e-12) << c.caso;
    } else {
      EXPECT_EQ(titulo, "Factor de Variación") << c.caso;
      EXPECT_EQ(mensaje, c.mensaje) << c.caso;
    }
  }
}

TEST_F(ManejaExcepcion, FallaDelTratamientoDeFechas) {
  TRegistro_Fechas f;
  f.Fecha_Calculo = F(2025, 3, 1);
  TFecha inicio, termino;
  double v0 = 0, v1 = 0, factor = 0;
  bool ok = true;
  QString mensaje, titulo;
  // The start treatment reads the period start, which the record does not have.
  Calcula_Factor_Variacion("UF", "INIPER", "VCTPER", 50, f, inicio, termino, v0, v1, factor, ok, mensaje, titulo);
  EXPECT_FALSE(ok);
  // The message names the treatment that failed, not the date field it was looking for.
  EXPECT_EQ(mensaje, "No existe fecha para: INIPER");
  // With the period filled in, the same call succeeds, and ok has to return from false to true.
  f.Fecha_Inicio_Periodo = F(2025, 1, 15);
  f.Fecha_Fin_Periodo = F(2025, 7, 15);
  Calcula_Factor_Variacion("UF", "INIPER", "VCTPER", 50, f, inicio, termino, v0, v1, factor, ok, mensaje, titulo);
  EXPECT_TRUE(ok) << mensaje.toStdString();
  EXPECT_NEAR(factor, 1.05, 1e-12);
  EXPECT_EQ(inicio.Texto(), "15/01/2025");
  // The end stays at 15/07/2025 although the calculation date is 01/03/2025, so this call does not
  // limit it.
  EXPECT_EQ(termino.Texto(), "15/07/2025");
}

TEST_F(ManejaExcepcion, MetodoSinTasaDeReferenciaIgualAlDeMemoria) {
  // FOR1 has two consecutive periods, the second open-ended through its NULL, and FOR2 has a row
  // whose method is NULL.
  Ejecuta(QStringList{
      "INSERT INTO Kx_Fin_Met_SinTRef VALUES ('FOR1', " + L(F(2024, 1, 1)) + ", " + L(F(2024, 12, 31)) +
          ", 'PROYSIMPLE')",
      "INSERT INTO Kx_Fin_Met_SinTRef VALUES ('FOR1', " + L(F(2025, 1, 1)) + ", NULL, 'ULTIMOVCTO')",
      "INSERT INTO Kx_Fin_Met_SinTRef VALUES ('FOR2', " + L(F(2024, 1, 1)) + ", NULL, NULL)",
  });
  struct {
    const char* formula;
    TFecha fecha;
    QString metodo;
  } casos[] = {
      {"FOR1", F(2024, 6, 1), "PROYSIMPLE"}, {"FOR1", F(2024, 12, 31), "PROYSIMPLE"},
      {"FOR1", F(2026, 1, 1), "ULTIMOVCTO"}, {"FOR1", F(2023, 6, 1), ""},
      {"FOR2", F(2024, 6, 1), ""},           {"FOR9", F(2024, 6, 1), ""},
  };
  for (const auto& c : casos) {
    // The earlier content must not survive: when no period covers the date, the formula is unknown
    // or its method is NULL, the reader leaves the text empty.
    QString metodo = "previo", memoria;
    EXPECT_EQ(Metodo_Sin_Tasa_Referencia(c.formula, metodo, c.fecha), c.metodo) << c.formula;
    EXPECT_EQ(metodo, c.metodo) << c.formula;
    EXPECT_EQ(Metodo_Sin_Tasa_Referencia_Mem(c.formula, memoria, c.fecha), c.metodo) << c.formula;
  }
}

// The database reader and the memory reader must agree on the same row. Its validity includes both
// ends: 31/12/2024 finds it, while 01/01/2025 and 31/12/2023 do not.
TEST_F(ManejaExcepcion, ParametrosDeMargenIgualesAlDeMemoria) {
  Ejecuta("INSERT INTO KX_FIN_MET_PMARGEN VALUES ('MRG', " + L(F(2024, 1, 1)) + ", " + L(F(2024, 12, 31)) +
          ", 'FECCALC', 'VAL1', 'TB1', 'I', 'P1D', 'P1H', 'TODOS', 'FECVCTO', 'VAL2', 'TB2', 'N', 'P2D', 'P2H', "
          "'ULT', '+', '*', '-', 'R', 4, 9, 1.5, 2.5, 'TC1', 'TC2')");
  struct {
    TFecha fecha;
    bool encontrado;
  } casos[] = {{F(2024, 6, 1), true}, {F(2024, 12, 31), true}, {F(2025, 1, 1), false}, {F(2023, 12, 31), false}};
  for (const auto& c : casos) {
    TRegParamMargen base, memoria;
    base.Cod_Valor1 = memoria.Cod_Valor1 = "previo";
    bool encontrado = !c.encontrado, en_memoria = !c.encontrado;
    Parametros_Margen("MRG", base, encontrado, c.fecha);
    Parametros_Margen_Mem("MRG", memoria, en_memoria, c.fecha);
    EXPECT_EQ(encontrado, c.encontrado) << c.fecha.Texto().toStdString();
    EXPECT_EQ(en_memoria, c.encontrado);
    if (!c.encontrado) {
      // When nothing is found the record keeps its earlier content, unlike the method reader
      // above, so callers have to look at the flag before using the fields.
      EXPECT_EQ(base.Cod_Valor1, "previo");
      continue;
    }
    // No two texts in the stored row are equal, so a reader that swaps two columns shows up in the
    // comparison.
    const QStringList textos_base{
        base.Fecha_Aplica_1,     base.Cod_Valor1,         base.Tasa_Base_1,       base.Interpolacion_1,
        base.Periodo_Aplica_D_1, base.Periodo_Aplica_H_1, base.Aplica_Flujo_1,    base.Fecha_Aplica_2,
        base.Cod_Valor2,         base.Tasa_Base_2,        base.Interpolacion_2,   base.Periodo_Aplica_D_2,
        base.Periodo_Aplica_H_2, base.Aplica_Flujo_2,     base.Operacion,         base.Operacion_1,
        base.Operacion_2,        base.Redondeo_Truncado,  base.Tasa_Conversion_1, base.Tasa_Conversion_2};
    EXPECT_EQ(textos_base,
              (QStringList{"FECCALC", "VAL1", "TB1", "I",   "P1D", "P1H", "TODOS", "FECVCTO", "VAL2", "TB2",
                           "N",       "P2D",  "P2H", "ULT", "+",   "*",   "-",     "R",       "TC1",  "TC2"}));
    EXPECT_EQ(base.Numero_Decimales, 4);
    EXPECT_EQ(base.Constante_1, 1.5);
    EXPECT_EQ(base.Constante_2, 2.5);
    const QStringList textos_memoria{
        memoria.Fecha_Aplica_1,     memoria.Cod_Valor1,         memoria.Tasa_Base_1,       memoria.Interpolacion_1,
        memoria.Periodo_Aplica_D_1, memoria.Periodo_Aplica_H_1, memoria.Aplica_Flujo_1,    memoria.Fecha_Aplica_2,
        memoria.Cod_Valor2,         memoria.Tasa_Base_2,        memoria.Interpolacion_2,   memoria.Periodo_Aplica_D_2,
        memoria.Periodo_Aplica_H_2, memoria.Aplica_Flujo_2,     memoria.Operacion,         memoria.Operacion_1,
        memoria.Operacion_2,        memoria.Redondeo_Truncado,  memoria.Tasa_Conversion_1, memoria.Tasa_Conversion_2};
    // Comparing with the list already checked against the stored row verifies the memory reader as
    // well.
    EXPECT_EQ(textos_base, textos_memoria);
    EXPECT_EQ(memoria.Numero_Decimales, base.Numero_Decimales);
    EXPECT_EQ(memoria.Constante_1, base.Constante_1);
    EXPECT_EQ(memoria.Constante_2, base.Constante_2);
  }
}

}  // namespace maneja_excepcion
