// The treasury report interface on the demo database: the demo day of 02/06/2025 runs with and
// without the projection and writes its rows into the report database beside it.
#include <gtest/gtest.h>

#include "Interfaz_Prueba.h"

namespace {

class InterfazDemo : public TPruebaInterfaz {
 protected:
  void SetUp() override {
    TPruebaInterfaz::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Abre_Base_Demo());
  }
};

TEST_F(InterfazDemo, DiaDeDemostracionConYSinProyeccion) {
  const TFecha dia = TFecha::Desde(2025, 6, 2);
  ASSERT_EQ(Corre(Parametros(dia)), TResultado_Interfaz::Exitoso) << interfaz.Errores().join("\n").toStdString();
  const QStringList sin = Destino();
  EXPECT_EQ(sin.filter("|20250602|").size(), 7) << sin.join("\n").toStdString();
  for (const char* linea :
       {"001|CT|20250602|0001|OPERACIONES|-25000000", "001|VT|20250602|0001|OPERACIONES|15000000",
        "001|FCI|20250602|0001|OPERACIONES|12000000", "001|MM|20250602|||30000000", "001|FCIT+1|20250602|||12000000",
        "001|RFIJA|20250602|0001|OPERACIONES|2500000", "001|ACCION|20250602|0001|OPERACIONES|943680"})
    EXPECT_TRUE(sin.contains(QLatin1String(linea))) << linea << "\n" << sin.join("\n").toStdString();

  ASSERT_EQ(Corre(Parametros(dia, true, 60)), TResultado_Interfaz::Exitoso)
      << interfaz.Errores().join("\n").toStdString();
  const QStringList con = Destino();
  // The run replaces the company's rows: the day's again, the coupon of the bullet on
  // 15/07/2025, the deposit held in "USD" at its maturity and the purchase paid on 10/06/2025.
  EXPECT_EQ(con.filter("|20250602|"), sin.filter("|20250602|"));
  EXPECT_EQ(con.filter("|20250715|").size(), 1) << con.join("\n").toStdString();
  EXPECT_EQ(con.filter("001|RFIJA|20250620|").size(), 1) << con.join("\n").toStdString();
  EXPECT_TRUE(con.contains("001|CT|20250610|||-5000000")) << con.join("\n").toStdString();
}

}  // namespace
