// Text, number and file-name routines, one table of cases per routine.
#include <gtest/gtest.h>

#include "DM_Carteras.h"
#include "Rutinas_Texto.h"

namespace {

// One call of Separa_Campos with the fields it must give. The output is read from position 1, so
// campos[0] of the list is compared with slot 1 of the result.
struct TCaso_Separa {
  QChar separador;
  QChar quitar;
  QString texto;
  QStringList campos;  // fields 1.. (the rest must be empty)
};

TEST(Textos, Separa_Campos) {
  // In the third case the tab divides fields as well as the separator given: "1@|2\t3|" gives 1, 2
  // and 3, with the '@' dropped. Two separators in a row keep an empty field between them.
  const QList<TCaso_Separa> casos = {
      {';', ' ', "a; b;;c", {"a", "b", "", "c"}},
      {';', '"', "\"x\";\"y z\";", {"x", "y z", ""}},
      {'|', '@', "1@|2\t3|", {"1", "2", "3", ""}},
      {';', ' ', "", {}},
      {'-', '@', "solo", {"solo"}},
  };
  for (const TCaso_Separa& c : casos) {
    TCampos_Separados campos;
    // Junk in the slots beforehand makes the comparison fail wherever the routine leaves a slot
    // unwritten. Even an empty text must therefore clear every slot up to iMaximo_Campos.
    campos.fill(QStringLiteral("basura"));
    Separa_Campos(c.separador, c.quitar, c.texto, campos);
    for (int k = 1; k <= iMaximo_Campos; ++k) {
      const QString esperado = k <= c.campos.size() ? c.campos[k - 1] : QString();
      ASSERT_EQ(campos[k], esperado) << c.texto.toStdString() << " campo " << k;
    }
  }
}

TEST(Textos, Separa_Campos_Mas_De_200_Campos_Descarta_Los_Sobrantes) {
  QStringList partes;
  for (int i = 1; i <= 205; ++i) partes << QString::number(i);
  TCampos_Separados campos;
  // Five of the 205 parts have no slot. Field 200 must still read "200", so the surplus neither
  // overwrites the last slot nor is joined to it.
  Separa_Campos(';', ' ', partes.join(';'), campos);
  EXPECT_EQ(campos[1], "1");
  EXPECT_EQ(campos[200], "200");
}

TEST(Textos, Caracteres) {
  EXPECT_EQ(Quita_Caracter("1.234.567", "."), "1234567");
  EXPECT_EQ(Quita_Caracter("abc", ""), "abc");
  struct {
    QString texto, caracter, reemplazo, esperado;
  } casos[] = {{"a/b/c", "/", "-x", "a-b-c"}, {"a/b", "/", "", "a/b"}, {"sin", "/", "-", "sin"}};
  for (const auto& c : casos) {
    // Both routines run over the same table and must agree on each case.
    EXPECT_EQ(Reemplaza_Caracter(c.texto, c.caracter, c.reemplazo), c.esperado);
    EXPECT_EQ(Cambia_Caracter(c.texto, c.caracter, c.reemplazo), c.esperado);
  }
}

TEST(Textos, Contiene_Y_Es_Numerico) {
  EXPECT_TRUE(Contiene_Texto("PAGO CUOTA", "CUOTA"));
  EXPECT_FALSE(Contiene_Texto("PAGO CUOTA", "cuota"));
  EXPECT_FALSE(Contiene_Texto("", ""));
  // An empty part occurs at no position.
  EXPECT_FALSE(Contiene_Texto("PAGO CUOTA", ""));
  EXPECT_FALSE(Contiene_Texto("", "A"));
  // Only digits pass: a sign, a trailing blank or a decimal point makes the text not numeric, and
  // so does having no characters.
  struct {
    QString texto;
    bool esperado;
  } casos[] = {{"", false}, {"0012", true}, {"-1", false}, {"12 ", false}, {"1.5", false}, {"7", true}};
  for (const auto& c : casos) EXPECT_EQ(Es_Numerico(c.texto), c.esperado) << c.texto.toStdString();
}

TEST(Textos, Texto_A_Numero) {
  // Values keep ten decimals: 1.234567890123 becomes 1.2345678901. A comma is read as the decimal
  // mark even when "." is the separator passed, and the reverse. Blanks alone or a lone "-" count
  // as zero instead of raising.
  struct {
    QString texto, separador;
    double esperado;
  } casos[] = {
      {"1.234567890123", ",", 1.2345678901},
      {"1,5", ",", 1.5},
      {"1,5", ".", 1.5},
      {"  -2.25 ", ".", -2.25},
      {"-", ",", 0},
      {"   ", ".", 0},
      {"", ",", 0},
      {"100", ",", 100},
      {"3,123456789012", ".", 3.1234567890},
  };
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(Texto_A_Numero(c.texto, c.separador), c.esperado) << c.texto.toStdString();
  EXPECT_THROW(Texto_A_Numero("abc", ","), EConvertError);
  EXPECT_THROW(Texto_A_Numero("1.234,5", ","), EConvertError);
  EXPECT_THROW(Texto_A_Numero("12x", "."), EConvertError);
  // The user's own separator (the C locale of the tests gives ".").
  EXPECT_DOUBLE_EQ(Texto_A_Numero("2,5"), 2.5);
}

// Texts that a number parser takes for a value that is no amount, and grouped amounts, raise
// the conversion error under either decimal separator.
TEST(Textos, Texto_A_Numero_Rechaza_No_Finitos_Y_Miles) {
  // "1e999" is well formed but exceeds the range of a double, so it would turn into infinity if
  // only the syntax were checked.
  const char* malos[] = {"nan",    "NaN",     "inf",     "-inf",  "+inf", " inf ", "infinity", "-Infinity", "1e999",
                         "-1e999", "1.000,5", "1,000.5", "1 000", "e5",   "1e",    "+",        "."};
  for (const char* separador : {",", "."})
    for (const char* malo : malos)
      EXPECT_THROW(Texto_A_Numero(malo, separador), EConvertError) << malo << " con " << separador;
  // An exponent is accepted when digits stand on both sides of the "e": -1,5e2 is -1.5 times 100,
  // or -150.
  EXPECT_DOUBLE_EQ(Texto_A_Numero("1e3", "."), 1000);
  EXPECT_DOUBLE_EQ(Texto_A_Numero("-1,5e2", ","), -150);
  EXPECT_DOUBLE_EQ(Texto_A_Numero("+,5", ","), 0.5);
}

TEST(Textos, Nombre_Archivo_Y_Acentos) {
  // Blanks become "_" while the slash and the colon become "-", one character for one.
  EXPECT_EQ(Nombre_Archivo_Valido("Informe 01/2025: caja"), "Informe_01-2025-_caja");
  EXPECT_EQ(Nombre_Archivo_Valido("a\"b*c<d>e[f\\g]h{i|j}k"), "a-b-c-d-e-f-g-h-i-j-k");
  EXPECT_EQ(Quita_Acentos("Año Ñandú ÁÉÍÓÚ"), "Ano Nandu AEIOU");
  EXPECT_EQ(Quita_Acentos("a+b-c_#&%\".,:;*()/$<>!=z"), "a+b-c_#&%\".,:;*()/$<>!=z");
  // A character with no plain equivalent here becomes one blank, so the length is kept: four in,
  // four blanks out.
  EXPECT_EQ(Quita_Acentos("ü@ç~"), "    ");
}

TEST(Textos, StrFormatoMin) {
  // Mode "0" leaves a capital only at the start of the text; "1" and "2" also put one after a
  // blank or a point. Accented capitals must be lowered too, as in "ÁGIL" to "Ágil".
  struct {
    QString texto, modo, esperado;
  } casos[] = {
      {"JUAN PEREZ. GERENTE", "1", "Juan Perez. Gerente"},
      {"JUAN PEREZ. GERENTE", "0", "Juan perez. gerente"},
      {"pago.cuota", "1", "Pago.Cuota"},
      {"pago.cuota", "2", "Pago.Cuota"},
      {"", "1", ""},
      {"ÑANDU ÁGIL", "1", "Ñandu Ágil"},
  };
  for (const auto& c : casos) EXPECT_EQ(StrFormatoMin(c.texto, c.modo), c.esperado) << c.texto.toStdString();
}

TEST(Textos, Mascara_Decimales) {
  // The decimals of the mask are rebuilt, not extended: the old ones go and the count asked for is
  // added with the given character. A count of 20 is capped at 15, and zero, a negative count or a
  // character other than "0" and "#" leaves no decimal point.
  struct {
    QString mascara;
    int decimales;
    QString tipo, esperado;
  } casos[] = {
      {"#,##0.00", 3, "0", "#,##0.000"}, {"#,##0.00", 2, "#", "#,##0.##"}, {"#,##0", 20, "0", "#,##0.000000000000000"},
      {"#,##0.00", 0, "0", "#,##0"},     {"#,##0.00", 2, "X", "#,##0"},    {"#,##0.00", -1, "#", "#,##0"},
  };
  for (const auto& c : casos) {
    // The routine edits the mask in place, so it works on a copy and the message can still show
    // the original.
    QString m = c.mascara;
    Mascara_Decimales(m, c.decimales, c.tipo);
    EXPECT_EQ(m, c.esperado) << c.mascara.toStdString() << " " << c.decimales;
  }
}

}  // namespace
