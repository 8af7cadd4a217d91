/*
 * Checks the date arithmetic through tables of worked cases: 360-day counts, differences split
 * into days, months and years, months with a quarter fraction, day shifts and the check of typed
 * dates. Each table row holds the inputs and the expected results, and a loop runs the functions
 * on it.
 */
#include <gtest/gtest.h>

#include "Calendario.h"
#include "Dialogos_Prueba.h"

namespace {
TFecha F(int a, int m, int d) { return TFecha::Desde(a, m, d); }
}  // namespace

TEST(Calendario, Dias360) {
  struct Caso {
    TFecha inicio, fin;
    int europeo, us;
  };
  // From 28/02 to 31/03 the European count caps the end at 30: 30 + (30 - 28) = 32. The US count
  // also takes the last day of February as 30, giving 30. From 15/01 to 31/03 the US end stays 31,
  // so 76 against 75. Reversed dates give 0.
  const Caso casos[] = {{F(2025, 2, 28), F(2025, 3, 31), 32, 30},     {F(2025, 1, 31), F(2025, 2, 28), 28, 28},
                        {F(2025, 1, 15), F(2025, 3, 31), 75, 76},     {F(2024, 2, 29), F(2024, 3, 31), 31, 30},
                        {F(2025, 12, 15), F(2026, 12, 31), 375, 376}, {F(2025, 3, 1), F(2025, 3, 1), 0, 0},
                        {F(2025, 3, 2), F(2025, 3, 1), 0, 0}};
  for (const Caso& c : casos) {
    EXPECT_EQ(Dias_360(true, c.inicio, c.fin), c.europeo) << c.inicio.Texto().toStdString();
    EXPECT_EQ(Dias_360(false, c.inicio, c.fin), c.us) << c.inicio.Texto().toStdString();
  }
}

TEST(Calendario, MesesYDiferencias) {
  struct Caso {
    TFecha desde, hasta;
    int dias, meses, anos;
    double fraccion;
  };
  // Leftover days add quarters: 6 add 0.25, 7 add 0.5, 17 add 0.75 and 21 a whole month, while 1
  // or -2 add nothing. The -2 is 1 - 31 + 28, borrowing February's days.
  const Caso casos[] = {
      {F(2026, 1, 10), F(2026, 3, 27), 17, 2, 0, 2.75},
      {F(2026, 3, 27), F(2026, 1, 10), 17, 2, 0, 2.75},  // either order
      {F(2025, 1, 31), F(2025, 3, 1), -2, 1, 0, 1.0},    // short February: nothing wraps
      {F(2025, 5, 20), F(2026, 5, 21), 1, 0, 1, 12.0},
      {F(2025, 11, 30), F(2026, 1, 6), 7, 1, 0, 1.5},
      {F(2025, 11, 30), F(2026, 1, 5), 6, 1, 0, 1.25},
      {F(2025, 1, 1), F(2025, 1, 8), 7, 0, 0, 0.5},
      {F(2025, 1, 1), F(2025, 1, 22), 21, 0, 0, 1.0},
  };
  for (const Caso& c : casos) {
    int d = 0, m = 0, a = 0;
    Diferencia_Fechas(c.desde, c.hasta, d, m, a);
    EXPECT_EQ(d, c.dias) << c.desde.Texto().toStdString();
    EXPECT_EQ(m, c.meses);
    EXPECT_EQ(a, c.anos);
    EXPECT_DOUBLE_EQ(Meses_Fraccion(c.desde, c.hasta), c.fraccion);
  }
}

TEST(Calendario, DiasCorridosYMeses) {
  const TFecha con_hora(F(2026, 1, 30).Dias() + 0.5);
  // The 1.5 days move the date by two whole days and keep its time of day.
  EXPECT_EQ(Suma_Dias(con_hora, 1.5), TFecha(con_hora.Dias() + 2));
  EXPECT_EQ(Suma_Dias(con_hora, 0), con_hora);
  // A negative count leaves the date as it was instead of adding days.
  EXPECT_EQ(Resta_Dias(con_hora, -3), con_hora);
  EXPECT_EQ(Resta_Dias(F(2026, 3, 1), 1), F(2026, 2, 28));
  EXPECT_EQ(Dias_Del_Mes(2, 2024), 29);
  EXPECT_EQ(Dias_Del_Mes(12, 2025), 31);
  EXPECT_EQ(Primer_Dia_Mes(con_hora), F(2026, 1, 1));
  EXPECT_EQ(Ultimo_Dia_Mes(F(2024, 2, 3)), F(2024, 2, 29));
  EXPECT_EQ(Solo_Fecha(con_hora), F(2026, 1, 30));
  EXPECT_TRUE(Es_Fecha_Valida("29/02/2024"));
  EXPECT_FALSE(Es_Fecha_Valida("29/02/2025"));
  EXPECT_FALSE(Es_Fecha_Valida("30/12/1899"));
  EXPECT_FALSE(Es_Fecha_Valida("mañana"));
}

// Only "dd/MM/yyyy" is a date: a trailing time or another shape is refused.
TEST(Calendario, Es_Fecha_Valida_Solo_Con_El_Formato_Del_Programa) {
  const struct {
    const char* texto;
    bool valida;
  } casos[] = {
      {"01/02/2025", true},        {" 01/02/2025 ", true}, {"31/12/9999", true},  {"01/02/2025 10:00:00", false},
      {"01/02/2025 00:00", false}, {"01/02/2025 ", true},  {"1/2/2025", false},   {"01/2/2025", false},
      {"01/02/25", false},         {"2025-02-01", false},  {"01-02-2025", false}, {"31/02/2025", false},
      {"00/01/2025", false},       {"01/13/2025", false},  {"", false},           {"30/12/1899", false},
      {"01/02/2025x", false},      {"+1/02/2025", false}};
  for (const auto& c : casos) EXPECT_EQ(Es_Fecha_Valida(QString::fromUtf8(c.texto)), c.valida) << c.texto;
}
