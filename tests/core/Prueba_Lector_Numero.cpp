// The strict reader of typed numbers: the field's picture, the regional separators, and the
// texts it refuses (never read as 0).
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "Lector_Numero.h"

namespace {

const QString kMonto = QStringLiteral("###,###,###,###,###,###.####");
const TSeparadores kPunto{QLatin1Char('.'), QLatin1Char(',')};  // C, en_US
const TSeparadores kComa{QLatin1Char(','), QLatin1Char('.')};   // es_CL

struct TCaso {
  const char* texto;
  const TSeparadores* sep;
  bool ok;
  double valor;       // when read
  const char* error;  // a part of the message when refused
};

TEST(Lector_Numero, Monto_Con_Los_Separadores_Regionales) {
  const TCaso casos[] = {
      // The same amounts in each locale's own form.
      {"1500.5", &kPunto, true, 1500.5, ""},
      {"1,500.5", &kPunto, true, 1500.5, ""},
      {"1,500,000.50", &kPunto, true, 1500000.5, ""},
      {"1500,5", &kComa, true, 1500.5, ""},
      {"1.500,5", &kComa, true, 1500.5, ""},
      {"1.500.000,50", &kComa, true, 1500000.5, ""},
      {"  -12,25 ", &kComa, true, -12.25, ""},
      {"+7", &kPunto, true, 7, ""},
      {",5", &kComa, true, 0.5, ""},
      {"5.", &kPunto, true, 5, ""},
      {"", &kPunto, true, 0, ""},
      {"-0", &kPunto, true, 0, ""},
      // Picture limits: 18 integer digits (leading zeros aside) and 4 decimals.
      {"999999999999999999", &kPunto, true, 999999999999999999.0, ""},
      {"000000000000000000001", &kPunto, true, 1, ""},
      {"1.50000", &kPunto, false, 0, "más de 4 decimales"},  // a zero written is a decimal
      {"1.5000", &kPunto, true, 1.5, ""},
      {"1.2345", &kPunto, true, 1.2345, ""},
      {"1234567890123456789", &kPunto, false, 0, "más de 18 dígitos enteros"},
      {"123456789012345678901234567890", &kPunto, false, 0, "más de 18 dígitos enteros"},
      {"1.23456", &kPunto, false, 0, "más de 4 decimales"},
      // Group separators only every three digits before the decimal mark.
      // The example is the field's edit form: what typed or pasted it takes as written.
      {"1,5", &kPunto, false, 0, "Escriba el número en la forma 1500000.50"},
      {"1.5", &kComa, false, 0, "Escriba el número en la forma 1500000,50"},
      {"1.500,50", &kPunto, false, 0, "separadores de miles"},
      {"1,500.5", &kComa, false, 0, "separadores de miles"},
      {"12,34,567", &kPunto, false, 0, "separadores de miles"},
      {",500", &kPunto, false, 0, "separadores de miles"},
      {"1,,500", &kPunto, false, 0, "separadores de miles"},
      {"1234,567", &kPunto, false, 0, "separadores de miles"},
      // What is no number at all.
      {"12abc", &kPunto, false, 0, "\"12abc\" no es un número válido"},
      {"abc", &kComa, false, 0, "no es un número válido"},
      {"-", &kPunto, false, 0, "no es un número válido"},
      {".", &kPunto, false, 0, "no es un número válido"},
      {"1e5", &kPunto, false, 0, "no es un número válido"},
      {"1 500", &kPunto, false, 0, "no es un número válido"},
      {"--1", &kPunto, false, 0, "no es un número válido"},
      {"1-", &kPunto, false, 0, "no es un número válido"},
      {"inf", &kPunto, false, 0, "no es un número válido"},
      {"nan", &kPunto, false, 0, "no es un número válido"},
      {"١٢", &kPunto, false, 0, "no es un número válido"},  // digits of another script
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.texto);
    const TLectura_Numero l = Lee_Numero_Mascara(QString::fromUtf8(c.texto), kMonto, *c.sep);
    EXPECT_EQ(l.bOk, c.ok) << l.sError.toStdString();
    if (c.ok) {
      EXPECT_DOUBLE_EQ(l.fValor, c.valor);
      EXPECT_FALSE(std::signbit(l.fValor) && l.fValor == 0);
      EXPECT_TRUE(l.sError.isEmpty());
    } else {
      EXPECT_EQ(l.fValor, 0);
      EXPECT_TRUE(l.sError.contains(QString::fromUtf8(c.error))) << l.sError.toStdString();
    }
  }
}

TEST(Lector_Numero, La_Mascara_Decide_Digitos_Decimales_Y_Agrupacion) {
  struct TCaso_Mascara {
    const char* mascara;
    const char* texto;
    bool ok;
    double valor;
  };
  const TCaso_Mascara casos[] = {
      {"###,###,###.####", "123,456,789.1234", true, 123456789.1234},
      {"###,###,###.####", "1234567890", false, 0},  // 9 integer digits
      {"######", "123456", true, 123456},
      {"######", "1,234", false, 0},  // the picture does not group
      {"######", "12.5", false, 0},   // nor has decimals
      {"#,##0.00", "1,234.56", true, 1234.56},
      {"#,##0.00", "1.234", false, 0},
      {"", "123456789012345678901234", true, 1.23456789012345678901234e23},  // no picture, no limit
  };
  for (const TCaso_Mascara& c : casos) {
    SCOPED_TRACE(std::string(c.mascara) + " " + c.texto);
    const TLectura_Numero l = Lee_Numero_Mascara(QString::fromUtf8(c.texto), QString::fromUtf8(c.mascara), kPunto);
    EXPECT_EQ(l.bOk, c.ok) << l.sError.toStdString();
    if (c.ok) {
      EXPECT_DOUBLE_EQ(l.fValor, c.valor);
    }
  }
}

// What is shown is read back to the same value, in either locale.
// One example per field, in the form the field takes and within its digits; "el monto" for an
// amount, "el valor" for a rate, a count or days; the thousands notice for a thousands key
// before three digits.
TEST(Lector_Numero, Un_Ejemplo_Por_Campo_En_Su_Forma) {
  struct TCaso_Aviso {
    const char* mascara;
    const TSeparadores* sep;
    bool monto;
    bool marca_miles;
    const char* texto;
    const char* aviso;
  };
  const TCaso_Aviso casos[] = {
      {"###,###,###,###.##", &kComa, true, false, "1,5,5", "Ingrese el monto sin separador de miles: 1500000,50"},
      {"###,###,###,###.##", &kComa, true, true, "1,500", "Ingrese el monto sin separador de miles: 1500000,50"},
      {"###,###,###,###.##", &kComa, true, false, "1,505", "Ingrese a lo más 2 decimales: 1500000,50"},
      {"###,###,###,###.####", &kPunto, true, true, "10.000", "Ingrese el monto sin separador de miles: 1500000.50"},
      {"###,###,###,###.####", &kPunto, true, true, "1.2345", ""},  // the decimal mark: a number
      {"###,###,###,###", &kComa, true, false, "1500,5", "El monto no admite decimales: 1500000"},
      {"##,###", &kComa, false, false, "1,5", "El valor no admite decimales: 15000"},
      {"##,###", &kComa, false, false, "1500000", "Ingrese a lo más 5 dígitos enteros: 15000"},
      {"#####.####", &kPunto, false, true, "1.500", "Ingrese el valor sin separador de miles: 15000.50"},
      {"###.#", &kPunto, true, false, "1.25", "Ingrese a lo más 1 decimal: 150.5"},
      {"###,###.####", &kComa, false, false, "abc", ""},  // the reader's own message
  };
  for (const TCaso_Aviso& c : casos) {
    SCOPED_TRACE(std::string(c.mascara) + " " + c.texto);
    EXPECT_EQ(Aviso_Edicion(QString::fromUtf8(c.texto), QString::fromUtf8(c.mascara), *c.sep, c.monto, c.marca_miles),
              QString::fromUtf8(c.aviso));
    // The example reads back in its field, as typed or pasted.
    const QString ejemplo = Ejemplo_Edicion(QString::fromUtf8(c.mascara), *c.sep);
    EXPECT_TRUE(Lee_Numero_Mascara(ejemplo, QString::fromUtf8(c.mascara), *c.sep).bOk) << ejemplo.toStdString();
  }
  EXPECT_TRUE(Lee_Numero_Mascara(QStringLiteral("abc"), QStringLiteral("##,###"), kComa)
                  .sError.endsWith(QStringLiteral("Escríbalo en la forma 15000")));
}

// A thousands group typed with the decimal key looks like one: one to three digits not led by
// a zero, the mark, exactly three digits.
TEST(Lector_Numero, Parece_Grupo_De_Miles) {
  for (const char* t : {"1,500", "10,000", "999,999", "-1,500", " 12,345 "})
    EXPECT_TRUE(Parece_Grupo_De_Miles(QString::fromUtf8(t), kComa)) << t;
  for (const char* t : {"1,5", "1,25", "1,2345", "1500,000", "0,500", ",500", "1,500,000", "1.500", "1,50a", ""})
    EXPECT_FALSE(Parece_Grupo_De_Miles(QString::fromUtf8(t), kComa)) << t;
}

TEST(Lector_Numero, Lo_Mostrado_Se_Lee_Igual) {
  const double valores[] = {0, 1500.5, -1500000.5, 0.0001, 12345678901.1234, 999999999999999.0, -0.5};
  for (const TSeparadores* sep : {&kPunto, &kComa})
    for (double v : valores) {
      const QString texto = Muestra_Numero_Mascara(v, kMonto, *sep);
      SCOPED_TRACE(texto.toStdString());
      const TLectura_Numero l = Lee_Numero_Mascara(texto, kMonto, *sep);
      ASSERT_TRUE(l.bOk) << l.sError.toStdString();
      EXPECT_DOUBLE_EQ(l.fValor, v);
    }
  EXPECT_EQ(Muestra_Numero_Mascara(1500000.5, kMonto, kComa), QStringLiteral("1.500.000,5"));
  EXPECT_EQ(Muestra_Numero_Mascara(1500000.5, kMonto, kPunto), QStringLiteral("1,500,000.5"));
}

TEST(Lector_Numero, Separadores_Fijados_Al_Inicio_No_Siguen_Al_Locale) {
  const QLocale anterior;
  EXPECT_EQ(Separadores_De_Locale(QLocale(QLocale::Spanish, QLocale::Chile)).decimal, QLatin1Char(','));
  EXPECT_EQ(Separadores_De_Locale(QLocale(QLocale::Spanish, QLocale::Chile)).miles, QLatin1Char('.'));
  EXPECT_EQ(Separadores_De_Locale(QLocale::c()).decimal, QLatin1Char('.'));
  EXPECT_EQ(Separadores_De_Locale(QLocale::c()).miles, QLatin1Char(','));

  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Chile));
  EXPECT_EQ(Separadores_Regionales().decimal, QLatin1Char(','));  // not fixed: follows the locale
  Fija_Separadores_Regionales(kPunto);
  // The program's Spanish locale for Qt's widgets does not change how amounts are read.
  EXPECT_EQ(Separadores_Regionales().decimal, QLatin1Char('.'));
  EXPECT_TRUE(Lee_Numero_Mascara(QStringLiteral("1,500.5"), kMonto).bOk);
  EXPECT_EQ(Tecla_Numero(QLatin1Char(',')), QLatin1Char('.'));
  Libera_Separadores_Regionales();
  EXPECT_EQ(Tecla_Numero(QLatin1Char('.')), QLatin1Char(','));
  EXPECT_EQ(Tecla_Numero(QLatin1Char('7')), QLatin1Char('7'));
  QLocale::setDefault(anterior);
}

}  // namespace
