// The recognition-bond code decoder over its layouts, year tables and messages.
#include <gtest/gtest.h>

#include "DM_ComunInversiones.h"
#include "Dialogos_Prueba.h"
#include "Fechas_Prueba.h"

namespace {

// Decodes recognition-bond codes and checks the type, the dates and the messages. In the ordinary
// layout the third character gives the issue month, the fourth the issue year and the last six the
// maturity as day, month and two-digit year. The second character selects the year table: '1' is
// 1981 after a letter but 2017 after a digit. Valid codes are compared date by date, and the
// failing ones show how far decoding got before it stopped.
TEST(NemotecnicoBR, CodigosValidos) {
  struct {
    const char* codigo;
    TFecha emision, vencimiento;
  } b[] = {
      // Second character a letter: the older table.
      {"AA11010180", F(1981, 1, 1), F(1980, 1, 1)},
      {"BB09311299", F(1989, 10, 1), F(1999, 12, 31)},  // "0" is October, "9" the year 1989
      {"CLA0290200", F(1990, 11, 1), F(2000, 2, 29)},   // "A" November, "0" 1990; 29 February 2000
      {"DUBA150679", F(1991, 12, 1), F(2079, 6, 15)},   // "A" 1991
      {"EXAU010101", F(2011, 11, 1), F(2001, 1, 1)},    // "U" 2011
      // Second character a digit: the recent table.
      {"A151010125", F(2017, 5, 1), F(2025, 1, 1)},
      {"A300031130", F(2026, 10, 1), F(2030, 11, 3)},
      {"B21A010140", F(2027, 1, 1), F(2040, 1, 1)},
      {"C31R010150", F(2044, 1, 1), F(2050, 1, 1)},
      {"D11S010150", F(2045, 1, 1), F(2050, 1, 1)},
      {"E11W010150", F(2049, 1, 1), F(2050, 1, 1)},
      {"A11X010150", F(2050, 1, 1), F(2050, 1, 1)},
      {"A11Z010160", F(2052, 1, 1), F(2060, 1, 1)},
  };
  // Two-digit maturity years from 80 up fall in the 1900s and lower ones in the 2000s, so "80" is
  // 1980 and "79" is 2079. Issue and maturity are not compared: the first code matures before its
  // issue and is still accepted.
  for (const auto& c : b) {
    QString codigo = c.codigo;
    QString tipo = "-", titulo, mensaje;
    TFecha emision, vencimiento;
    bool ok = false;
    Decodifica_Nemotecnico_BR(codigo, tipo, emision, vencimiento, titulo, mensaje, ok);
    EXPECT_TRUE(ok) << codigo.toStdString() << " " << mensaje.toStdString();
    EXPECT_EQ(tipo, "B") << codigo.toStdString();
    EXPECT_EQ(emision.Texto(), c.emision.Texto()) << codigo.toStdString();
    EXPECT_EQ(vencimiento.Texto(), c.vencimiento.Texto()) << codigo.toStdString();
    EXPECT_EQ(titulo, "Decodificación Nemotécnico Bono Reconocimiento");
  }
  // These codes give type "C" and a fixed issue date, 30/06/1979, which is not read from their
  // characters.
  for (const char* codigo : {"CBR-150385", "CBXX280279"}) {
    QString tipo, titulo, mensaje;
    TFecha emision, vencimiento;
    bool ok = false;
    Decodifica_Nemotecnico_BR(codigo, tipo, emision, vencimiento, titulo, mensaje, ok);
    EXPECT_TRUE(ok) << codigo;
    EXPECT_EQ(tipo, "C");
    EXPECT_EQ(emision, F(1979, 6, 30));
  }
}

TEST(NemotecnicoBR, CadaMensaje) {
  // The last column tells whether the issue date was already written when decoding failed. It is
  // set before the maturity is examined, so a caller can receive a new issue date together with a
  // false result.
  struct {
    const char* codigo;
    const char* mensaje;
    bool emision_decodificada;
  } casos[] = {
      {"AA1101018", "¡Código Nemotécnico: 'AA1101018'.No tiene largo valido", false},
      {"FA11010180", "¡Caractér inicial Nemotécnico: 'FA11010180'.No es valido", false},
      {"A411010180", "¡Caractér Nro.2 No es Valido! (A411010180)", false},
      {"AF11010180", "¡Caractér Nro.2 No es Valido! (AF11010180)", false},
      {"AAC1010180", "¡Caractér Nro.3 (Mes Emisión). No es Valido! (AAC1010180)", false},
      {"AA1V010180", "-", false},  // "V" is no year of the older table: no message
      {"A11*010180", "-", false},
      {"AA11X10180", "¡Caractér Nro.5debe ser numerico! (AA11X10180)", true},
      {"CBR-15038X", "¡Caractér Nro.10debe ser numerico! (CBR-15038X)", true},
      {"AA11011380", "¡Mes de Vencimiento (13).No es valido! (AA11011380)", true},
      {"AA11000180", "¡Día de Vencimiento (0).No es valido! (AA11000180)", true},
      {"AA11290201", "¡Día de Vencimiento (29).No es valido! (AA11290201)", true},  // 2001 is no leap year
      {"AA11310480", "¡Día de Vencimiento (31).No es valido! (AA11310480)", true},
  };
  for (const auto& c : casos) {
    // The marker "-" reveals the failures that leave the message untouched, and ok starts true so
    // that the decoder has to clear it.
    QString tipo = "-", titulo, mensaje = "-";
    TFecha emision = F(2000, 1, 1), vencimiento = F(2000, 1, 1);
    bool ok = true;
    Decodifica_Nemotecnico_BR(c.codigo, tipo, emision, vencimiento, titulo, mensaje, ok);
    EXPECT_FALSE(ok) << c.codigo;
    EXPECT_EQ(mensaje, QString::fromUtf8(c.mensaje)) << c.codigo;
    // What was not decoded keeps the caller's value.
    EXPECT_EQ(vencimiento, F(2000, 1, 1)) << c.codigo;
    EXPECT_EQ(emision != F(2000, 1, 1), c.emision_decodificada) << c.codigo;
  }
}

}  // namespace
