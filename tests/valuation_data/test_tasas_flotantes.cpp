// The rate of a floating coupon: known values, simple projection, last maturity, carried
// projections and formula rates, with the flow's operation, the conversion to the par rate's day
// base and the rounding; and the simple projection itself.
#include "Tasas_Flotantes.h"
#include "Tasas_Flotantes_Prueba.h"

namespace {

struct TRespuesta {
  double tasa = -1;
  bool todos = false, ok = false;
  QString titulo, mensaje;
};

class TasasFlotantes : public TPruebaTasasFlotantes {
 protected:
  TRespuesta Tasa(TRegistro_TasFlot& f, const char* metodo = "PROYSIMPLE") {
    TRespuesta r;
    Obtener_Valor_Tasa_Flujo(f, des, fechas, QString::fromLatin1(metodo), QString(), 365, QStringLiteral("S"), tabla,
                             r.todos, r.tasa, r.titulo, r.mensaje, r.ok);
    return r;
  }
};

TEST_F(TasasFlotantes, UnFlujoPorCaso) {
  struct {
    const char* nombre;
    const char *codigo, *operacion;
    double factor;
    int cupon;
    TFecha inicio, corte;
    bool ok;
    double tasa, tasa_flujo;
    const char* real_estimada;
    TFecha fecha_valor;
    const char *titulo, *mensaje;
  } casos[] = {
      // Known on the period start: 5 + 0.5 on act/365.
      {"conocida", "TAB", "+", 0.5, 1, F(2025, 3, 1), F(2025, 12, 31), true, A_Par(5.5), 5, "", F(2025, 3, 1), "", ""},
      {"conocida en el dia", "TAB", "*", 1, 2, F(2025, 6, 1), F(2025, 12, 31), true, A_Par(6), 6, "", F(2025, 6, 1), "",
       ""},
      // F*F: 100 x (1.05 x 1.01 - 1), rounded, no day-base conversion.
      {"F*F", "TAB", "F*F", 1, 1, F(2025, 3, 1), F(2025, 12, 31), true, 6.05, 5, "", F(2025, 3, 1), "", ""},
      // No rate code: the operation over 0 and the factor, no rounding.
      {"sin codigo", "", "+", 2.123456, 1, F(2025, 3, 1), F(2025, 12, 31), true, 2.123456, 0, "", TFecha(), "", ""},
      {"un blanco", " ", "+", 2.123456, 1, F(2025, 3, 1), F(2025, 12, 31), true, 2.123456, 0, "", TFecha(), "", ""},
      // Date passed, value missing.
      {"sin valor", "TAB", "*", 1, 1, F(2025, 3, 2), F(2025, 12, 31), false, -1, 0, "", F(2025, 3, 2),
       "Obtención de Valores Tasa", "No se encontro Valor para TAB. Con Fecha :02/03/2025"},
      // Not yet fixed: the last value on or before the calculation date.
      {"futura", "TAB", "*", 1, 3, F(2025, 9, 1), F(2025, 12, 31), true, A_Par(6.5), 6.5, "PROYSIMPLE", F(2025, 6, 15),
       "", ""},
      // Past the cut-off: projected as of the cut-off.
      {"tras el corte", "TAB", "*", 1, 2, F(2025, 6, 1), F(2025, 5, 31), true, A_Par(5), 5, "PROYSIMPLE", F(2025, 3, 1),
       "", ""},
      {"sin tipo de variacion", "TSINVAR", "*", 1, 3, F(2025, 9, 1), F(2025, 12, 31), false, -1, 0, "", TFecha(),
       "Obtención Valor (PROYECCION SIMPLE)",
       "No se encontro el tipo variación (periodos) para TSINVAR\nCon Fecha : 15/06/2025."},
      {"sin valores", "TVACIA", "*", 1, 3, F(2025, 9, 1), F(2025, 12, 31), false, -1, 0, "", TFecha(),
       "Obtención Valor Tasa (PROYECCION SIMPLE)", "No se encontro valor para TVACIA\nCon Fecha : 15/06/2025."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Tabla(4);
    dFecha_Hora_Log = c.corte;
    TRegistro_TasFlot f = Pedido(c.cupon, c.codigo, c.operacion, c.factor);
    fechas.Fecha_Inicio_Periodo = c.inicio;
    const TRespuesta r = Tasa(f);
    EXPECT_EQ(r.ok, c.ok) << r.mensaje.toStdString();
    EXPECT_FALSE(r.todos);
    EXPECT_EQ(fechas.Fecha_Valor_Tasa, c.fecha_valor);
    if (!c.ok) {
      EXPECT_EQ(r.titulo, QString::fromUtf8(c.titulo));
      EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
      continue;
    }
    EXPECT_NEAR(r.tasa, c.tasa, 1e-12);
    EXPECT_DOUBLE_EQ(f.Tasa_Flujo, c.tasa_flujo);
    EXPECT_EQ(f.Real_Estimada, QString::fromLatin1(c.real_estimada));
    if (QString::fromLatin1(c.codigo).trimmed().isEmpty()) continue;
    EXPECT_EQ(tabla[c.cupon].Fecha_Tasa_Flotante, c.inicio);
  }
}

TEST_F(TasasFlotantes, UltimoVencimientoCopiaElFlujoAnteriorEnLosRestantes) {
  // Coupon 2 known (the engine stored it), coupon 3 not yet fixed.
  tabla[2].Valor_Tasa = A_Par(6);
  tabla[2].Tasa_Flujo = 6;
  tabla[2].Fecha_Tasa = F(2025, 6, 1);
  TRegistro_TasFlot f = Pedido(3);
  const TRespuesta r = Tasa(f, "ULTIMOVCTO");
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_TRUE(r.todos);
  EXPECT_DOUBLE_EQ(r.tasa, A_Par(6));
  EXPECT_EQ(f.Real_Estimada, "ULTIMOVCTO");
  for (int k = 3; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(tabla[k].Valor_Tasa, A_Par(6));
    EXPECT_DOUBLE_EQ(tabla[k].Tasa_Flujo, 6);
    EXPECT_EQ(tabla[k].Fecha_Tasa, F(2025, 6, 1));
    EXPECT_EQ(tabla[k].Real_Estimado, "ULTIMOVCTO");
  }
  EXPECT_TRUE(tabla[2].Real_Estimado.isEmpty());

  // The first coupon has no previous one: it is projected simply (as of 15/02: the value of 01/02).
  Tabla(4);
  fechas.Fecha_Calculo = F(2025, 2, 15);
  TRegistro_TasFlot p = Pedido(1);
  const TRespuesta r1 = Tasa(p, "ULTIMOVCTO");
  ASSERT_TRUE(r1.ok) << r1.mensaje.toStdString();
  EXPECT_FALSE(r1.todos);
  EXPECT_DOUBLE_EQ(r1.tasa, A_Par(4));
  EXPECT_EQ(p.Real_Estimada, "PROYSIMPLE");
  EXPECT_EQ(fechas.Fecha_Valor_Tasa, F(2025, 2, 1));
}

TEST_F(TasasFlotantes, ProyeccionSimpleSeArrastraAlCuponSiguiente) {
  // The previous coupon was projected with another value than a new projection would give (6.5).
  tabla[3].Real_Estimado = QStringLiteral("PROYSIMPLE");
  tabla[3].Tasa_Flujo = 6.25;
  tabla[3].Valor_Tasa = A_Par(6.25);
  tabla[3].Fecha_Tasa = F(2025, 6, 14);
  TRegistro_TasFlot f = Pedido(4, "TAB", "+", 1);
  const TRespuesta r = Tasa(f);
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_FALSE(r.todos);
  EXPECT_DOUBLE_EQ(r.tasa, A_Par(7.25));
  EXPECT_DOUBLE_EQ(f.Tasa_Flujo, 6.25);
  EXPECT_EQ(f.Real_Estimada, "PROYSIMPLE");
  EXPECT_EQ(fechas.Fecha_Valor_Tasa, F(2025, 6, 14));
  EXPECT_DOUBLE_EQ(tabla[4].Valor_Tasa, 6.25);
  EXPECT_EQ(tabla[4].Fecha_Tasa, F(2025, 6, 14));
  EXPECT_EQ(tabla[4].Real_Estimado, "PROYSIMPLE");
}

TEST_F(TasasFlotantes, TasaConFormula) {
  // A formula rate is read on the previous maturity; on the issue date it is 0.
  fechas.Fecha_Emision = fechas.Fecha_Calculo;
  TRegistro_TasFlot f = Pedido(2, "TICP", "+", 1);
  const TRespuesta r = Tasa(f);
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_DOUBLE_EQ(r.tasa, A_Par(1));
  EXPECT_DOUBLE_EQ(f.Tasa_Flujo, 0);
  EXPECT_EQ(fechas.Fecha_Valor_Tasa, F(2025, 6, 1));
  EXPECT_TRUE(tabla[2].Fecha_Tasa_Flotante.Es_Nula()) << "no treatment for a formula rate";

  // Not yet fixed under PROYSIMPLE: like the last maturity, marked PROYSIMPLE.
  tabla[2].Valor_Tasa = 4.4;
  tabla[2].Tasa_Flujo = 4.3;
  tabla[2].Fecha_Tasa = F(2025, 6, 1);
  TRegistro_TasFlot g = Pedido(3, "TICP");
  const TRespuesta s = Tasa(g);
  ASSERT_TRUE(s.ok) << s.mensaje.toStdString();
  EXPECT_TRUE(s.todos);
  EXPECT_DOUBLE_EQ(s.tasa, 4.4);
  for (int k = 3; k <= 4; ++k) {
    EXPECT_DOUBLE_EQ(tabla[k].Valor_Tasa, 4.4);
    EXPECT_DOUBLE_EQ(tabla[k].Tasa_Flujo, 4.3);
    EXPECT_EQ(tabla[k].Real_Estimado, "PROYSIMPLE");
  }

  // On the first coupon it is projected simply; no value of the formula rate: "(Calcular)".
  Tabla(4);
  fechas.Fecha_Calculo = F(2025, 2, 15);
  TRegistro_TasFlot h = Pedido(1, "TICP");
  const TRespuesta t = Tasa(h);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.titulo, "Obtención Valor Tasa (PROYECCION SIMPLE)");
  EXPECT_EQ(t.mensaje, "No se encontro valor para TICP\nCon Fecha : 15/02/2025.(Calcular)");
}

TEST_F(TasasFlotantes, ProyeccionSimpleAnualEsEstrictamenteAnterior) {
  struct {
    const char* codigo;
    TFecha fecha;
    double valor;
    TFecha fecha_valor;
  } casos[] = {
      {"TAB", F(2025, 6, 15), 6.5, F(2025, 6, 15)},
      {"TAB", F(2025, 6, 14), 6, F(2025, 6, 1)},
      {"TANUAL", F(2025, 6, 15), 2.5, F(2025, 6, 1)},
      {"TANUAL", F(2025, 6, 16), 3, F(2025, 6, 15)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " " + c.fecha.Texto().toStdString());
    TReg_Fechas d;
    QString metodo = QStringLiteral("x"), titulo, mensaje;
    double valor = 0;
    bool ok = false;
    Obtener_Valor_Proyeccion_Simple(QString::fromLatin1(c.codigo), d, metodo, c.fecha, valor, titulo, mensaje, ok);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_DOUBLE_EQ(valor, c.valor);
    EXPECT_EQ(d.Fecha_Valor_Tasa, c.fecha_valor);
    EXPECT_EQ(metodo, "PROYSIMPLE");
  }
  TReg_Fechas d;
  QString metodo = QStringLiteral("x"), titulo, mensaje;
  double valor = 0;
  bool ok = true;
  Obtener_Valor_Proyeccion_Simple(QStringLiteral("TANUAL"), d, metodo, F(2025, 6, 1), valor, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(metodo.isEmpty());
  EXPECT_EQ(titulo, "Obtención Valor Tasa (PROYECCION SIMPLE)");
  EXPECT_EQ(mensaje, "No se encontro valor para TANUAL\nCon Fecha : 01/06/2025.");
}

}  // namespace
