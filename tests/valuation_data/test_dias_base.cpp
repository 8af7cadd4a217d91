// Day counts, month arithmetic and the component library's date step.
#include "DM_ComunInversiones.h"
#include "Memoria_Prueba.h"

namespace {

struct TDias {
  double dias, anos, fraccion, meses;
};
class DiasBase : public TPruebaMemoria {};

TDias Dias(const char* codigo, TFecha inicio, TFecha fin, const char* division = "CL") {
  TDias r{-1, -1, -1, -1};
  Calcula_Dias_Base(codigo, division, r.dias, inicio, fin, r.anos, r.fraccion, r.meses);
  return r;
}

TEST_F(DiasBase, CasosDeCadaConvencion) {
  struct {
    const char* codigo;
    TFecha inicio, fin;
    double dias;
  } casos[] = {
      {"360 HP", F(2025, 1, 15), F(2025, 3, 31), 76},  // the end moves to 1 April
      {"360 HP", F(2025, 1, 30), F(2025, 3, 31), 60},
      {"360 HP", F(2025, 1, 31), F(2025, 2, 28), 28},
      {"360 HP", F(2025, 12, 15), F(2025, 12, 31), 16},  // December's end moves into January
      {"DIAS 365", F(2024, 3, 1), F(2024, 12, 31), 305},
      {"DIAS 365", F(2024, 2, 28), F(2024, 3, 1), 1},  // 29 February counts as 1 March
      {"DIAS 365", F(2024, 2, 29), F(2024, 3, 1), 0},
      {"DIAS 365", F(2023, 6, 15), F(2025, 6, 15), 730},
      {"EXACTOS", F(2024, 2, 28), F(2024, 3, 1), 2},
      {"360 E", F(2025, 1, 31), F(2025, 3, 31), 60},
      {"360 US", F(2025, 2, 28), F(2025, 3, 31), 30},  // the last day of February counts as the 30th
      {"360 US", F(2025, 1, 15), F(2025, 3, 31), 76},
      {"HABILES", F(2025, 3, 14), F(2025, 3, 17), 1},  // Friday to Monday
      {"OTRO", F(2025, 1, 1), F(2025, 2, 1), 0},
      {"exactos", F(2025, 1, 1), F(2025, 2, 1), 0},  // codes compared exactly
      {"EXACTOS", F(2025, 2, 1), F(2025, 1, 1), 0},  // an end before the start
  };
  for (const auto& c : casos)
    EXPECT_EQ(Dias(c.codigo, c.inicio, c.fin).dias, c.dias)
        << c.codigo << " " << c.inicio.Texto().toStdString() << " " << c.fin.Texto().toStdString();
  for (const char* codigo : {"EXACTOS", "360 HP", "DIAS 365", "360 E", "360 US", "HABILES"})
    EXPECT_EQ(Dias(codigo, F(2025, 5, 5), F(2025, 5, 5)).dias, 0) << codigo;
}

TEST_F(DiasBase, HorasAnosMesesYFraccion) {
  EXPECT_DOUBLE_EQ(Dias("EXACTOS", TFecha(45000.25), TFecha(45001.75)).dias, 1.5);
  const TDias d = Dias("EXACTOS", F(2023, 11, 15), F(2024, 2, 10));
  EXPECT_EQ(d.anos, 0);
  EXPECT_EQ(d.meses, 3);
  EXPECT_DOUBLE_EQ(d.fraccion, 0.24);
  // An end before the start: no days, a negative fraction, years kept at 0.
  const TDias atras = Dias("EXACTOS", F(2025, 6, 1), F(2024, 6, 1));
  EXPECT_EQ(atras.dias, 0);
  EXPECT_EQ(atras.anos, 0);
  EXPECT_DOUBLE_EQ(atras.fraccion, -1);
  // The moved end month of "360 HP" feeds the months.
  EXPECT_EQ(Dias("360 HP", F(2025, 1, 15), F(2025, 3, 31)).meses, 3);
  EXPECT_EQ(Dias("EXACTOS", F(2025, 1, 15), F(2025, 3, 31)).meses, 2);
}

TEST_F(DiasBase, SumaMesesEIncrementaFecha) {
  EXPECT_EQ(Suma_Meses(1, 31, F(2024, 1, 15)), F(2024, 2, 29));
  EXPECT_EQ(Suma_Meses(14, 0, F(2023, 11, 10)), F(2025, 1, 31));
  EXPECT_EQ(Suma_Meses(0, 5, F(2024, 6, 20)), F(2024, 6, 5));
  EXPECT_EQ(Suma_Meses(24, 29, F(2023, 2, 1)), F(2025, 2, 28));
  EXPECT_EQ(Dias_Meses(0, 12, true), 365);
  EXPECT_EQ(Dias_Meses(1, 3, false), 60);
  EXPECT_EQ(Dias_Meses(3, 3, true), 0);
  struct {
    TFecha fecha;
    int dias, meses, anos;
    TFecha resultado;
  } casos[] = {
      {F(2024, 1, 31), 0, 1, 0, F(2024, 2, 29)},  // the day lowered to the month
      {F(2024, 1, 31), 1, 1, 0, F(2024, 3, 1)},   // then the days added
      {F(2024, 2, 29), 0, 0, 1, F(2025, 2, 28)},    {F(2024, 3, 31), 0, -1, 0, F(2024, 2, 29)},
      {F(2024, 1, 15), 0, -13, 0, F(2022, 12, 15)}, {F(2024, 12, 15), 0, 1, 0, F(2025, 1, 15)},
      {F(2024, 5, 10), -10, 0, 0, F(2024, 4, 30)},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Incrementa_Fecha(c.fecha, c.dias, c.meses, c.anos).Texto(), c.resultado.Texto())
        << c.fecha.Texto().toStdString() << " " << c.dias << " " << c.meses << " " << c.anos;
  // The time of day stays.
  EXPECT_DOUBLE_EQ(Incrementa_Fecha(TFecha(F(2024, 1, 31).Dias() + 0.5), 0, 1, 0).Dias(), F(2024, 2, 29).Dias() + 0.5);
}

}  // namespace
