#include <gtest/gtest.h>

#include "Fecha.h"

TEST(Fecha, CuentaDiasDesdeElOrigen) {
  struct Caso {
    QDate fecha;
    double dias;
  };
  const Caso casos[] = {{QDate(1899, 12, 30), 0},
                        {QDate(1899, 12, 31), 1},
                        {QDate(1900, 1, 1), 2},
                        {QDate(2000, 1, 1), 36526},
                        {QDate(2026, 12, 15), 46371},
                        {QDate(1899, 12, 29), -1}};
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(TFecha::Desde(c.fecha).Dias(), c.dias) << c.fecha.toString().toStdString();
    EXPECT_EQ(TFecha(c.dias).A_QDate(), c.fecha);
  }
}

TEST(Fecha, LaFechaCeroEsSinFecha) {
  EXPECT_TRUE(Fecha_Nula.Es_Nula());
  EXPECT_EQ(Fecha_Nula.Texto(), "30/12/1899");
  EXPECT_TRUE(TFecha::Desde(QDate()).Es_Nula());
  EXPECT_FALSE(TFecha::Desde(2026, 1, 1).Es_Nula());
}

TEST(Fecha, HoraDelDiaComoFraccion) {
  const QDateTime dt(QDate(2026, 3, 31), QTime(18, 0, 0));
  const TFecha f = TFecha::Desde(dt);
  EXPECT_DOUBLE_EQ(f.Dias() - f.Solo_Fecha().Dias(), 0.75);
  EXPECT_EQ(f.A_QDateTime(), dt);
  EXPECT_EQ(f.Texto(), "31/03/2026");
  EXPECT_EQ(f.Texto_Fecha_Hora(), "31/03/2026 18:00:00");
  EXPECT_EQ(f.Solo_Fecha().Texto_Fecha_Hora(), "31/03/2026");
}

TEST(Fecha, FormaAlmacenadaIdaYVuelta) {
  const TFecha f = TFecha::Desde(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7, 123)));
  EXPECT_EQ(f.Texto_Almacen(), "2026-12-15 09:05:07.123");
  bool ok = false;
  EXPECT_EQ(TFecha::Desde_Texto_Almacen(f.Texto_Almacen(), &ok).Texto_Almacen(), f.Texto_Almacen());
  EXPECT_TRUE(ok);
  EXPECT_EQ(TFecha::Desde_Texto_Almacen("2026-12-15").Texto_Almacen(), "2026-12-15 00:00:00.000");
  TFecha::Desde_Texto_Almacen("15/12/2026", &ok);
  EXPECT_FALSE(ok);
  // Text order is date order in the stored form.
  EXPECT_LT(TFecha::Desde(2026, 2, 1).Texto_Almacen(), TFecha::Desde(2026, 10, 1).Texto_Almacen());
}

TEST(Fecha, LeeElFormatoDelPrograma) {
  bool ok = false;
  EXPECT_EQ(TFecha::Desde_Texto("05/01/2026", &ok), TFecha::Desde(2026, 1, 5));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(TFecha::Desde_Texto("31/02/2026", &ok).Es_Nula());
  EXPECT_FALSE(ok);
}
