#include <gtest/gtest.h>

#include "Credenciales.h"

TEST(Credenciales, SustitucionEsSuPropiaInversa) {
  EXPECT_EQ(Invierte_Caracteres(""), "");
  for (const QString texto : {"sa", "Clave_2026-x", "USR.tes#01!", "\\\"`'"}) {
    const QString una = Invierte_Caracteres(texto);
    EXPECT_EQ(una.size(), texto.size());
    EXPECT_NE(una, texto);
    EXPECT_EQ(Invierte_Caracteres(una), texto) << texto.toStdString();
  }
}

TEST(Credenciales, CaracterDeNingunAlfabetoSePierde) {
  // A blank and an accented letter become the last character of the second alphabet.
  const QString una = Invierte_Caracteres("a ñ");
  EXPECT_EQ(una[1], una[2]);
  EXPECT_NE(Invierte_Caracteres(una), "a ñ");
}
