/*
 * Pins down the arithmetic of amounts with tables of inputs and expected results: rounding with
 * halves away from zero, truncation towards zero, the choice between them by a letter code, and
 * the operators that combine two amounts. The functions are called directly, with no database or
 * window. Where a value must come back unchanged the comparison is exact; elsewhere a small
 * tolerance absorbs the binary error of the decimals.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Dialogos_Prueba.h"
#include "Redondeo.h"

// 1.005 is stored just below the half and rounds down; 2.345 is stored just above it.
TEST(Redondeo, RedondeaYTrunca) {
  struct Caso {
    int decimales;
    double valor, redondeado, truncado;
  };
  // Halves go away from zero on both signs: 2.5 gives 3 and -0.5 gives -1, where truncation gives
  // 2 and 0. 2.125 is exact in binary, so it is a true half.
  const Caso casos[] = {
      {2, 2.125, 2.13, 2.12},
      {2, -2.125, -2.13, -2.12},
      {0, 2.5, 3, 2},
      {0, -0.5, -1, 0},
      {2, 1.005, 1.0, 1.0},
      {2, 2.345, 2.35, 2.34},
      {2, 2.349, 2.35, 2.34},
      {0, -7.9, -8, -7},
      {2, -1.239, -1.24, -1.23},
      {4, 0, 0, 0},
      {6, 1234567.1234565, 1234567.123457, 1234567.123456},
  };
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(Redondea(c.decimales, c.valor), c.redondeado) << c.valor;
    EXPECT_DOUBLE_EQ(Trunca(c.decimales, c.valor), c.truncado) << c.valor;
  }
  // "N" leaves the value alone, "R" rounds and "T" truncates; an empty code truncates too.
  EXPECT_DOUBLE_EQ(Ajusta_Decimales("N", 2, 1.23456), 1.23456);
  EXPECT_DOUBLE_EQ(Ajusta_Decimales("R", 2, 1.23556), 1.24);
  EXPECT_DOUBLE_EQ(Ajusta_Decimales("T", 2, 1.23556), 1.23);
  EXPECT_DOUBLE_EQ(Ajusta_Decimales("", 2, 1.23556), 1.23);
}

// The scale of every number of decimals is the float power of ten, from the table or computed:
// the same result as the power itself, on both sides of the table's end.
TEST(Redondeo, LaEscalaEsLaPotenciaEnFloat) {
  for (int d = -3; d <= 14; ++d) {
    // The power is taken in float and only then widened, because the two differ once a float
    // cannot hold it: the float nearest to 10 to the 11th is 99999997952. A scale computed in
    // double would fail the exact comparison below.
    const double p = static_cast<double>(std::pow(10.0f, static_cast<float>(d)));
    // The whole part of the scaled value plus its doubled fraction, truncated, gives the rounding.
    // With 5/9 and two decimals, 55.55 gives 55, the fraction 0.55 doubled is 1.11 and adds 1, and
    // 56 / 100 is 0.56.
    for (double v : {1.0 / 3.0, -2.0 / 7.0, 5.0 / 9.0, 1234.5678901234567, -0.987654321012345})
      EXPECT_EQ(Calcula_Redondeo(d, v), (std::trunc(v * p) + std::trunc((v * p - std::trunc(v * p)) * 2.0)) / p)
          << d << " " << v;
  }
}

// A value exact to the decimals asked for keeps them, whatever double stores it
// (0.29 is 0.28999999999999998), on both signs.
TEST(Redondeo, TruncaDejaIgualLoQueYaTieneLosDecimales) {
  int cambiados = 0;
  for (int k = 0; k <= 10000; ++k) {
    // In double, 0.29 * 100 is 28.999999999999996, so a plain truncation of the product would turn
    // 0.29 into 0.28.
    const double monto = k / 100.0;
    if (Trunca(2, monto) != monto || Trunca(2, -monto) != -monto) {
      // Counts every failure but reports the first five only, to keep the output readable.
      if (++cambiados <= 5) ADD_FAILURE() << "Trunca(2, " << monto << ") = " << Trunca(2, monto);
    }
  }
  EXPECT_EQ(cambiados, 0);
  // Steps of 7 sample the rates with four decimals up to 9.9995. Asking for six decimals, more
  // than the value has, must leave it alone as well.
  for (int k = 0; k <= 100000; k += 7) {
    const double tasa = k / 10000.0;
    EXPECT_EQ(Trunca(4, tasa), tasa) << k;
    EXPECT_EQ(Trunca(6, tasa), tasa) << k;
  }
  for (double v : {0.29, 1.15, 19.99, 4.35, 1234567.89, 98765432109.87}) EXPECT_EQ(Trunca(2, v), v) << v;
}

// Every other value goes towards zero, at the decimals asked for.
TEST(Redondeo, TruncaHaciaCero) {
  struct Caso {
    int decimales;
    double valor, truncado;
  };
  // Whatever keeps 1.15 whole must not lift 1.149999999 up to it: that one still gives 1.14. At
  // 1e20 a double has no decimals left to cut, so the value returns as it is.
  const Caso casos[] = {
      {2, 0.299999, 0.29},
      {2, -0.299999, -0.29},
      {2, 1.149999999, 1.14},
      {2, 19.98999, 19.98},
      {2, 2.349, 2.34},
      {0, -7.9, -7},
      {2, -1.239, -1.23},
      {0, 0.999999, 0},
      {2, 0.001, 0},
      {3, 1e-7, 0},
      {1, 123456789012.36, 123456789012.3},
      {2, 1e20, 1e20},
      {0, 2.5, 2},
      {4, 1.23456789, 1.2345},
  };
  for (const Caso& c : casos) EXPECT_EQ(Trunca(c.decimales, c.valor), c.truncado) << c.decimales << " " << c.valor;
  // NaN never equals itself, so it needs isnan; the infinities keep their sign.
  EXPECT_TRUE(std::isnan(Trunca(2, std::nan(""))));
  EXPECT_EQ(Trunca(2, HUGE_VAL), HUGE_VAL);
  EXPECT_EQ(Trunca(2, -HUGE_VAL), -HUGE_VAL);
}

TEST(Redondeo, AplicaOperacion) {
  struct Caso {
    const char* op;
    double a, b, base, decimales;
    const char* tipo;
    double esperado;
  };
  // "F*F" compounds two rates over the base: (1.05 * 1.03 - 1) * 100 is 8.15. The number of
  // decimals arrives as a double and loses its fraction: 1.9 counts as 1, so "T" gives 8.1.
  const Caso casos[] = {
      {"+", 5, 3, 0, 0, "N", 8},        {"-", 5, 3, 0, 0, "N", 2},         {"*", 5, 3, 0, 0, "N", 15},
      {"/", 6, 3, 0, 0, "N", 2},        {"%", 200, 10, 0, 0, "N", 20},     {"%", -200, 10, 0, 0, "N", -380},
      {">", 5, 3, 0, 0, "N", 5},        {"<", 5, 3, 0, 0, "N", 3},         {">", 4, 4, 0, 0, "N", 4},
      {"F*F", 5, 3, 100, 0, "N", 8.15}, {"F*F", 5, 3, 100, 1.9, "T", 8.1}, {"F*F", 5, 3, 100, 0, "R", 8},
  };
  for (const Caso& c : casos) {
    double r = -1;
    QString titulo, mensaje;
    bool ok = false;
    Aplica_Operacion(c.op, c.tipo, r, c.a, c.b, c.base, c.decimales, titulo, mensaje, ok);
    EXPECT_TRUE(ok) << c.op;
    EXPECT_NEAR(r, c.esperado, 1e-12) << c.op;
  }
}

TEST(Redondeo, AplicaOperacionErrores) {
  // A failed operation must leave the result as it was, so 42 has to survive all the calls below.
  double r = 42;
  QString titulo, mensaje;
  bool ok = true;
  Aplica_Operacion("/", "N", r, 1, 0, 0, 0, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Aplica Operación");
  EXPECT_EQ(mensaje, "Error en definición. Se produce división por cero.");
  EXPECT_EQ(r, 42);
  // Here the operands are valid and the base of 0 is the divisor, which has a message of its own.
  Aplica_Operacion("F*F", "N", r, 1, 2, 0, 0, titulo, mensaje, ok);
  EXPECT_EQ(mensaje, "Error en base porcentual de factorización. Se produce división por cero.");
  // An unknown operator touches nothing.
  titulo = "t";
  mensaje = "m";
  ok = false;
  Aplica_Operacion("^", "N", r, 1, 2, 0, 0, titulo, mensaje, ok);
  EXPECT_EQ(r, 42);
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "t");
}
