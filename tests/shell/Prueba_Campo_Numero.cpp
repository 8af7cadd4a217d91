// The number field with a value the program gave it: it reads as that value, not as the text
// its picture shows, until the user edits the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QWidget>

#include "Campo_Numero.h"

namespace {

const TSeparadores kChile{QLatin1Char(','), QLatin1Char('.')};

TEST(CampoNumero, ElValorDadoSeLeeComoEsHastaQueElUsuarioLoEdita) {
  struct TCaso {
    const char* nombre;
    const char* mascara;
    int decimales;  // the currency's, -1: the picture's own
    double valor;
    const char* visto;    // grouped, the field not focused
    const char* edicion;  // the edit form, the field focused
    const char* teclas;   // what the user then types over it
    double tecleado;      // what that reads as
  };
  const TCaso casos[] = {
      // A payment's stored amount with more decimals than its currency's picture.
      {"monto de seis decimales en pesos", "#,###,###,###,##0.####", 0, 8405216.864178, "8.405.217", "8405217",
       "8405216", 8405216},
      // A commitment line typed before its currency, reopened under the peso.
      {"linea de 1,5 en pesos", "#,###,###,###,###.####", 0, 1.5, "2", "2", "2", 2},
      {"dos decimales de cuatro", "#,###,###,###,##0.00", -1, 10.125, "10,13", "10,13", "10,12", 10.12},
      // A total past the picture's digits.
      {"total mas alla de sus digitos", "###,###.##", -1, 12345678.5, "12.345.678,5", "12345678,5", "1234,5", 1234.5},
      {"valor que el dibujo tiene", "#,###,###,###,##0.00", -1, 1500000.5, "1.500.000,50", "1500000,50", "3", 3},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QWidget ventana;
    auto* campo = new TCampo_Numero(QString::fromLatin1(c.mascara), kChile, &ventana);
    campo->Fija_Decimales(c.decimales);
    campo->Muestra(c.valor);
    EXPECT_EQ(campo->text(), QString::fromUtf8(c.visto));
    EXPECT_FALSE(campo->Invalido());
    ASSERT_TRUE(campo->Lectura().bOk);
    EXPECT_DOUBLE_EQ(campo->Lectura().fValor, c.valor);
    // Entering and leaving the field changes its form, not its value.
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &entra);
    EXPECT_EQ(campo->text(), QString::fromUtf8(c.edicion));
    EXPECT_DOUBLE_EQ(campo->Lectura().fValor, c.valor);
    QApplication::sendEvent(campo, &sale);
    EXPECT_EQ(campo->text(), QString::fromUtf8(c.visto));
    EXPECT_DOUBLE_EQ(campo->Lectura().fValor, c.valor);
    // Typed over, it reads as what was typed.
    QApplication::sendEvent(campo, &entra);
    campo->selectAll();
    QTest::keyClicks(campo, QString::fromLatin1(c.teclas));
    ASSERT_TRUE(campo->Lectura().bOk) << campo->text().toStdString();
    EXPECT_DOUBLE_EQ(campo->Lectura().fValor, c.tecleado);
  }
}

// A text of the user's with the same digits as the value shown is read as typed: one key typed
// and erased again is an edit.
TEST(CampoNumero, UnaTeclaBorradaEsUnaEdicion) {
  QWidget ventana;
  auto* campo = new TCampo_Numero(QStringLiteral("#,###,###,###,##0"), kChile, &ventana);
  campo->Muestra(1.5);
  EXPECT_EQ(campo->text(), "2");
  QTest::keyClick(campo, Qt::Key_End);
  QTest::keyClicks(campo, "0");
  QTest::keyClick(campo, Qt::Key_Backspace);
  EXPECT_EQ(campo->text(), "2");
  EXPECT_DOUBLE_EQ(campo->Lectura().fValor, 2);
}

}  // namespace
