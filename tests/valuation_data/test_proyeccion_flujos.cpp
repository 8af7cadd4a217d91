// Coupons projected by the curve of the equivalent rate (forward rates and fixed-curve rates),
// and the recalculated purchase rates of a purchase's coupons.
#include <cmath>

#include "Proyeccion_Flujos.h"
#include "Tasas_Flotantes.h"
#include "Tasas_Flotantes_Prueba.h"
#include "Transaccion.h"

namespace {

// Checks how coupon rates are projected from a rate curve and how recalculated purchase rates are
// saved and read back. SetUp stores a curve with three band starts and makes it the equivalent of
// TAB, while Curva and Descuento compute the same curve in closed form, so expected rates come
// from a separate formula. Proyecta runs the projection on the fixture's own coupon table, which
// the call fills in and the tests then read. The last test leaves the curve aside and works on one
// table of saved rates, first alone and then inside a caller's transaction.
class ProyeccionFlujos : public TPruebaTasasFlotantes {
 protected:
  void SetUp() override {
    TPruebaTasasFlotantes::SetUp();
    // The curve of TAB on 15/06/2025 (compound act/360): band starts 0 -> 5, 100 -> 6, 400 -> 8.
    QStringList s{
        "UPDATE KX_FIN_TASA_CONVER SET Tasa_Equiv = 'CURVA' WHERE Cod_Tasa_Base = 'TAB'",
        "UPDATE KX_FIN_TASA_CONVER SET Tasa_Equiv = 'CURVA0' WHERE Cod_Tasa_Base = 'TVACIA'",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('CURVA', 360, 'C', 0, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('CURVA0', 0, 'C', 0, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TCERO', 0, 'S', 0, 1, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('CURVA', 'N', 3, 'V', 100, NULL)",
        "INSERT INTO KX_FIN_TASA_CONVER VALUES ('TCERO', 'N', 3, 'V', 100, 'CURVA')",
    };
    for (const auto& [desde, hasta, valor] : {std::tuple{0, 99, 5}, {100, 399, 6}, {400, 9999, 8}})
      s << QStringLiteral(
               "INSERT INTO KX_FIN_VALOR_TRAMO (Codigo, Fecha, Origen, Dias_Desde, Dias_Hasta, Valor) "
               "VALUES ('CURVA', '%1', 'BC', %2, %3, %4)")
               .arg(F(2025, 6, 15).Texto_Almacen())
               .arg(desde)
               .arg(hasta)
               .arg(valor);
    Ejecuta(s);
    // Multiplying by 1 leaves a projected rate unchanged, so the first test can expect the same
    // number in Valor_Tasa and Tasa_Flujo.
    for (int k = 1; k <= 4; ++k) {
      tabla[k].Operacion = QStringLiteral("*");
      tabla[k].Factor = 1;
    }
  }
  // The curve's rate for the days, and its discount factor.
  static double Curva(double d) { return d < 100 ? 5 + d / 100 : 6 + (d - 100) * 2 / 300; }
  // For 78 days the rate is 5.78 and the factor is 1.0578^(-78/360), about 0.9879. Curva joins the
  // points at 0, 100 and 400 days, so use both helpers only up to 400 days.
  static double Descuento(double d) { return 1 / std::pow(1 + Curva(d) / 100, d / 360); }
  struct TRespuesta {
    bool ok = false;
    QString titulo, mensaje;
  };
  // Projects from coupon r to the end of the table. The results land in tabla, and only the status
  // and texts are returned.
  TRespuesta Proyecta(int r, const char* metodo) {
    TRespuesta x;
    Proyeccion_Flujos_Curvas(des, fechas, r, tabla, QString::fromLatin1(metodo), x.titulo, x.mensaje, x.ok);
    return x;
  }
};

TEST_F(ProyeccionFlujos, CurvasDaLaTasaForwardEntreLosFinesDeCadaCupon) {
  // Days from 15/06/2025 to the maturities of coupons 2, 3, 4: 78, 169, 259; coupon lengths 91, 90.
  TRegistro_TasFlot f = Pedido(3);
  bool todos = false, ok = false;
  double tasa = 0;
  QString titulo, mensaje;
  Obtener_Valor_Tasa_Flujo(f, des, fechas, "CURVAS", QString(), 365, "S", tabla, todos, tasa, titulo, mensaje, ok);
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_TRUE(todos);
  const double fd2 = Descuento(78), fd3 = Descuento(169), fd4 = Descuento(259);
  EXPECT_NEAR(tabla[2].FD_Proyeccion_fin, fd2, 1e-15);
  // The forward rate is the simple act/360 rate that links two discount factors. For coupon 3, fd2
  // / fd3 is about 1.01736 over 91 days, which gives about 6.87.
  const double t3 = (fd2 / fd3 - 1) / (91.0 / 360) * 100, t4 = (fd3 / fd4 - 1) / (90.0 / 360) * 100;
  EXPECT_NEAR(tabla[3].Tasa_Flujo, t3, 1e-10);
  EXPECT_NEAR(tabla[4].Tasa_Flujo, t4, 1e-10);
  EXPECT_NEAR(tabla[3].Valor_Tasa, t3, 1e-10);
  EXPECT_NEAR(tabla[4].FD_Proyeccion_Inicio, fd3, 1e-15);
  EXPECT_DOUBLE_EQ(tabla[4].Dias_Proyeccion, 259);
  EXPECT_NEAR(tabla[4].Tasa_Proyeccion, Curva(259), 1e-12);
  EXPECT_DOUBLE_EQ(tasa, tabla[3].Valor_Tasa);
  for (int k = 3; k <= 4; ++k) {
    EXPECT_EQ(tabla[k].Real_Estimado, "CURVAS");
    EXPECT_EQ(tabla[k].Curva_Proy_utilizada, "CURVA");
  }
  EXPECT_DOUBLE_EQ(tabla[2].Tasa_Flujo, 0) << "the previous coupon only gives its discount factor";
}

TEST_F(ProyeccionFlujos, CurvaFijaDaLaTasaDeLaCurvaAlVencimiento) {
  // Starting at coupon 1 works here because a fixed-curve rate needs no previous coupon. CURVAS
  // refuses that start, as the failure cases below show.
  for (int r : {1, 3}) {
    SCOPED_TRACE(r);
    Tabla(4);
    const TRespuesta x = Proyecta(r, "CURVA_FIJA");
    ASSERT_TRUE(x.ok) << x.mensaje.toStdString();
    // Indexed by coupon number, so element 0 is a filler. Coupon 1 counts as 0 days and gets the
    // curve's first value, 5.
    const double dias[] = {0, 0, 78, 169, 259};
    for (int k = r; k <= 4; ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(tabla[k].Tasa_Flujo, Curva(dias[k]), 1e-12);
      EXPECT_EQ(tabla[k].Real_Estimado, "CURVA_FIJA");
    }
  }
}

TEST_F(ProyeccionFlujos, Fallas) {
  // A day base of 0 is refused by the base-rate lookup itself, with its own title.
  struct {
    int cupon;
    const char *tasa, *metodo, *titulo, *mensaje;
  } casos[] = {
      {1, "TAB", "CURVAS", "Proyección de flujos por curvas", "No se puede proyectar el primer flujo"},
      {2, "TPAR", "CURVAS", "Proyección de flujos por curvas",
       "No esta definida tasa equivalente (curva proyección) para: TPAR"},
      {2, "TVACIA", "CURVA_FIJA", "Obtener Tasa Base", " Definición incorrecta Tasa Base: CURVA0 Dias_Base"},
      {2, "TCERO", "CURVAS", "Obtener Tasa Base", " Definición incorrecta Tasa Base: TCERO Dias_Base"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensaje);
    Tabla(4);
    // Only the projected coupon changes its rate. TVACIA fails on the day base of its curve
    // CURVA0, while TCERO fails on its own although its curve is valid, so both definitions are
    // checked.
    tabla[c.cupon].Tipo_Tasa = QString::fromLatin1(c.tasa);
    const TRespuesta x = Proyecta(c.cupon, c.metodo);
    EXPECT_FALSE(x.ok);
    EXPECT_EQ(x.titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(x.mensaje, QString::fromUtf8(c.mensaje));
  }
}

TEST_F(ProyeccionFlujos, TasaRecalculadaSeReemplazaYNoConfirmaLaTransaccionDelLlamador) {
  double tasa = -1;
  bool hallada = false;
  // For coupon 1 the purchase rate passed in, 4.5, is itself the answer, so no statement runs.
  // Coupon 2 needs a stored row and gives 0 when there is none.
  EXPECT_EQ(Sentencias([&] { Lee_Tasa_Recalculada("E1", "CPA", "F1", 1, 4.5, 1, tasa, hallada); }), 0);
  EXPECT_TRUE(hallada);
  EXPECT_DOUBLE_EQ(tasa, 4.5);
  Lee_Tasa_Recalculada("E1", "CPA", "F1", 1, 4.5, 2, tasa, hallada);
  EXPECT_FALSE(hallada);
  EXPECT_DOUBLE_EQ(tasa, 0);

  bool ok = true;
  // Both saves use the same key with different rates. The count of 1 and the values 4.7 and 6.2
  // prove that the second replaced the first.
  Graba_Tasa_Recalculada("E1", "CPA", "F1", 1, 2, F(2025, 9, 1), 4.6, 6.1, ok);
  Graba_Tasa_Recalculada("E1", "CPA", "F1", 1, 2, F(2025, 9, 1), 4.7, 6.2, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TRA_OMD_TASA_REC"), "1");
  EXPECT_EQ(Valor("SELECT Tasa_Cupon FROM KX_TRA_OMD_TASA_REC"), "6.2");
  EXPECT_FALSE(Valor("SELECT Fecha_Hora_Registro FROM KX_TRA_OMD_TASA_REC").isEmpty());
  Lee_Tasa_Recalculada("E1", "CPA", "F1", 1, 4.5, 2, tasa, hallada);
  EXPECT_TRUE(hallada);
  EXPECT_DOUBLE_EQ(tasa, 4.7);
  Lee_Tasa_Recalculada("E1", "CPA", "F1", 2, 4.5, 2, tasa, hallada);
  EXPECT_FALSE(hallada) << "another item";

  {
    // The row is visible inside the open transaction, but the save must not commit it. If it did,
    // Deshacer could not bring the count back to 1.
    TTransaccion llamador;
    Graba_Tasa_Recalculada("E1", "CPA", "F1", 1, 3, F(2025, 12, 1), 4.8, 6.3, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TRA_OMD_TASA_REC"), "2");
    EXPECT_TRUE(llamador.Deshacer());
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TRA_OMD_TASA_REC"), "1") << "left to the caller, who undid it";

  Ejecuta("DROP TABLE KX_TRA_OMD_TASA_REC");
  // A database error comes back as ok false plus a dialog, not as an exception.
  Graba_Tasa_Recalculada("E1", "CPA", "F1", 1, 2, F(2025, 9, 1), 4.7, 6.2, ok);
  EXPECT_FALSE(ok);
  ASSERT_FALSE(dialogos->mensajes.empty());
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
}

}  // namespace
