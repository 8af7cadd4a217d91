/*
 * Pins down how numbers, dates and variant values turn into text under a mask. Number cases sit in
 * a table that feeds one parameterized test, while separators, dates and type dispatch have plain
 * tests of their own. The tests share no state, so they can run in any order. Expected strings are
 * exact, including leading blanks and empty results.
 */
#include <gtest/gtest.h>

#include "Formato.h"

namespace {

struct TCasoNumero {
  const char* mascara;
  double valor;
  const char* esperado;
};

// Empty because the table supplies everything; the base class is what makes GetParam() available
// to TEST_P.
class FormatoNumero : public ::testing::TestWithParam<TCasoNumero> {};

TEST_P(FormatoNumero, Mascara) {
  const TCasoNumero& c = GetParam();
  // Mask and value are streamed because the generated test name carries only the case's index.
  EXPECT_EQ(Formatea_Numero(c.valor, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado))
      << c.mascara << " " << c.valor;
}

// Each entry becomes a separate test. 999.995 expects "1,000.00", so grouping must follow the
// carry from rounding. 2.675 is stored as a double slightly below that value, so rounding the raw
// binary number would give 2.67 instead of the expected 2.68.
INSTANTIATE_TEST_SUITE_P(
    Casos, FormatoNumero,
    ::testing::Values(
        // thousands grouping, extra integer digits beyond the placeholders
        TCasoNumero{"###,###,##0.00", 1234567.891, "1,234,567.89"},
        TCasoNumero{"###,###,##0.00", 123456789012.345, "123,456,789,012.35"},
        TCasoNumero{"###,###,##0.00", 999.995, "1,000.00"}, TCasoNumero{"#,##0.00", 1000, "1,000.00"},
        TCasoNumero{"#,##0.00", 0.5, "0.50"}, TCasoNumero{"###,###,###", 12345678, "12,345,678"},
        TCasoNumero{"###,###,###", 1234.5, "1,235"},
        // negatives
        TCasoNumero{"###,###,##0.00", -1234.5, "-1,234.50"}, TCasoNumero{"#,##0.00", -1000000, "-1,000,000.00"},
        TCasoNumero{"#,##0.00;(#,##0.00)", -5, "(5.00)"},
        // rounding of the last digit: half away from zero on 15 significant digits
        TCasoNumero{"###,###,##0.00", 2.675, "2.68"}, TCasoNumero{"###,###,##0.00", 1.005, "1.01"},
        TCasoNumero{"#,##0.00", 0.125, "0.13"}, TCasoNumero{"#,##0.00", -0.125, "-0.13"},
        TCasoNumero{"#,##0.00", 0.124999, "0.12"}, TCasoNumero{"##########.00000", 1.234565, "1.23457"},
        // zero, and values that round to zero (never "-0.00")
        TCasoNumero{"###,###,##0.00", 0, "0.00"}, TCasoNumero{"#,##0.00", -0.004, "0.00"},
        TCasoNumero{"###,###,###", 0, ""}, TCasoNumero{"#,###", 0, ""}, TCasoNumero{"0.00;-0.00;'cero'", 0, "cero"},
        // "#" decimals drop trailing zeros and the mark itself
        TCasoNumero{"###,###,###,###.##", 1234.5, "1,234.5"}, TCasoNumero{"###,###,###,###.##", 1234, "1,234"},
        TCasoNumero{"###,###,###,###.##", 0.5, ".5"}, TCasoNumero{"0000000", 42, "0000042"},
        TCasoNumero{"'$ '#,##0", 1500, "$ 1,500"},
        // the "%" form
        TCasoNumero{"%2.2n", 1234.567, "1,234.57"}, TCasoNumero{"%2.2n", 0, "0.00"},
        TCasoNumero{"%2.2n", -1234567.5, "-1,234,567.50"}, TCasoNumero{"%2.2n", 2.675, "2.68"},
        TCasoNumero{"%2.2n", 0.005, "0.01"}, TCasoNumero{"%2.2n", -0.001, "0.00"}, TCasoNumero{"%8.2n", 5, "    5.00"},
        TCasoNumero{"%.4f", 1234.5, "1234.5000"}, TCasoNumero{"%d", 42.6, "43"},
        TCasoNumero{"Total %2.2n %%", 10, "Total 10.00 %"}));

TEST(Formato, SeparadoresDelUsuario) {
  // Decimal mark first, thousands mark second. The masks below still write "," for grouping and
  // "." for decimals; only the output swaps them.
  const TSeparadores sep{QLatin1Char(','), QLatin1Char('.')};
  EXPECT_EQ(Formatea_Numero(1234.5, "#,##0.00", sep), "1.234,50");
  EXPECT_EQ(Formatea_Numero(-1234567.891, "%2.2n", sep), "-1.234.567,89");
}

TEST(Formato, Fechas) {
  // Month 3 and minute 7 differ, so the "mm" cases show which was taken: "dd/mm/yyyy hh:mm"
  // expects 03 in the date and 07 after the hour. Single-digit day and month also expose missing
  // padding.
  const TFecha f = TFecha::Desde(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  struct {
    const char* mascara;
    const char* esperado;
  } casos[] = {
      {"dd/MM/yyyy", "05/03/2024"},
      {"dd/mm/yyyy", "05/03/2024"},
      {"d/m/yy", "5/3/24"},
      {"hh:nn:ss", "14:07:09"},
      {"dd/mm/yyyy hh:mm", "05/03/2024 14:07"},
      {"yyyymmdd", "20240305"},
      {"", "05/03/2024"},
      // The month's name in Spanish, beside quoted text whose blanks are kept (the voucher's and the
      // book's forms).
      {" d \" de \" mmmm \" de \" yyyy", " 5  de  marzo  de  2024"},
      {"dd \"de\" mmmm \"de\" yyyy", "05 de marzo de 2024"},
      {"dd-mmm-yy", "05-mar-24"},
      // The letter's long date: the month's name, not its number.
      {", d \"de\" mmmm \"de\" yyyy", ", 5 de marzo de 2024"},
      {"dd-mmm-yyyy", "05-mar-2024"},
  };
  for (const auto& c : casos) EXPECT_EQ(Formatea_Fecha(f, c.mascara), c.esperado) << c.mascara;
}

TEST(Formato, ValoresPorTipo) {
  EXPECT_EQ(Formatea_Valor(QVariant()), "");
  EXPECT_EQ(Formatea_Valor(QVariant(QDate(2023, 12, 31))), "31/12/2023");
  // Without a mask, a number gets no grouping and no padded decimals.
  EXPECT_EQ(Formatea_Valor(QVariant(1234.5)), "1234.5");
  EXPECT_EQ(Formatea_Valor(QVariant(1234.5), "#,##0.00"), "1,234.50");
  EXPECT_EQ(Formatea_Valor(QVariant(qint64(7)), "000"), "007");
  // Text ignores a numeric mask and comes back unchanged.
  EXPECT_EQ(Formatea_Valor(QVariant(QStringLiteral("ABC")), "#,##0.00"), "ABC");
  EXPECT_TRUE(Es_Mascara_Fecha("dd/mm/yyyy"));
  EXPECT_FALSE(Es_Mascara_Fecha("###,##0.00"));
}

}  // namespace
