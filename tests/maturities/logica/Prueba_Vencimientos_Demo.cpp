// The calculation on the demo database with the valuation engine's development tables: the
// three holdings of portfolio "CUI" of company "001" at the close of 31/12/2024.
#include <QSqlQuery>

#include "DM_Base_Datos.h"
#include "DM_FuncionesMemory.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Futuros_Implicitos.h"
#include "Precarga_Prueba.h"
#include "Vencimientos_Prueba.h"

namespace {

class VencimientosDemo : public TPruebaVencimientos {
 protected:
  void SetUp() override {
    TPruebaVencimientos::SetUp();
    if (HasFatalFailure()) return;
    QString error;
    const QString demo = Carpeta() + QStringLiteral("/demo.db");
    ASSERT_TRUE(Crea_Base_Demo(demo, &error)) << error.toStdString();
    ASSERT_TRUE(dmBaseDatos->Abre_Local(demo, &error)) << error.toStdString();
  }
  void TearDown() override {
    Libera_Precarga_Vencimientos();
    TPruebaVencimientos::TearDown();
  }
  // nemotecnico:coupon:due date:interest:amortization:UM:MC:folio:payment date of every "VCTO" row
  // due from 2025 on (the run's period).
  QStringList Vencimientos() {
    QStringList r;
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    q.exec(
        "SELECT NEMOTECNICO, NRO_CUPON, substr(FECHA_MOV, 1, 10), INTERESES_UM, AMORTIZACION_UM, "
        "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, FOLIO_INTERNO, COALESCE(substr(FECHA_PAGO, 1, 10), '') FROM "
        "KX_TES_EGRING WHERE TRANSACCION = 'VCTO' AND FECHA_MOV >= '2025-01-01' ORDER BY NEMOTECNICO, NRO_CUPON");
    while (q.next()) {
      QStringList c;
      for (int i = 0; i < 9; ++i) c << q.value(i).toString();
      r << c.join(':');
    }
    return r;
  }
  QStringList Errores() {
    QStringList e;
    for (const TError_Vencimiento& x : calculo.Errores())
      e << x.Nemotecnico + " | " + x.Modulo + " | " + QString(x.Error).replace(QLatin1Char(0x0a), QLatin1Char(0x20));
    return e;
  }
  TCalculo_Vencimientos calculo;
};

TEST_F(VencimientosDemo, CalculaLasTenenciasConLasTablasDelMotor) {
  TParametros_Vencimientos p;
  p.sCartera = "CUI";
  p.dFecha_Cierre = TFecha::Desde(2024, 12, 31);
  p.dFecha_Desde = TFecha::Desde(2025, 1, 1);
  p.dFecha_Hasta = TFecha::Desde(2025, 12, 31);
  ASSERT_EQ(calculo.Verifica(p), TCampo_Vencimientos::Ninguno) << Mensajes().join(" / ").toStdString();
  EXPECT_EQ(calculo.Ejecuta(p), TResultado_Vencimientos::Finalizado);
  const QStringList v = Vencimientos();
  // The settled last coupon of the UF bond is kept as it was.
  EXPECT_TRUE(v.contains("BCHIF0621:8:2025-06-01:18.75:1250:1268.75:49800000:900:2025-06-01"))
      << v.join(" / ").toStdString();
  // The mortgage bond's last instalment: (0.017443 + 4.360745) per 100 of 5000 nominal.
  bool hallada = false;
  for (const QString& f : v) {
    const QStringList c = f.split(':');
    if (c[0] != "LHST-A1" || c[1] != "24") continue;
    hallada = true;
    EXPECT_NEAR(c[3].toDouble(), 0.87215, 1e-6);
    EXPECT_NEAR(c[4].toDouble(), 218.03725, 1e-6);
    EXPECT_NEAR(c[5].toDouble(), 218.9094, 1e-6);
  }
  EXPECT_TRUE(hallada) << v.join(" / ").toStdString();
  // The deposit's single flow: 100 at 6 % simple over 365 days, base 360, on 50,000,000 nominal.
  hallada = false;
  for (const QString& f : v) {
    const QStringList c = f.split(':');
    if (c[0] != "FNBCH-0925") continue;
    hallada = true;
    EXPECT_EQ(c[1], "1");
    EXPECT_EQ(c[2], "2025-09-30");
    EXPECT_NEAR(c[3].toDouble(), 5e7 * 6 * 365 / 36000, 1e-4);
    EXPECT_NEAR(c[4].toDouble(), 5e7, 1e-6);
    EXPECT_EQ(c[6], "53041667");
    EXPECT_EQ(c[8], "2025-09-30");
  }
  EXPECT_TRUE(hallada) << v.join(" / ").toStdString();
  EXPECT_EQ(v.size(), 3) << v.join(" / ").toStdString();
  // The settled coupon's amounts differ from the engine's, which is reported, not rewritten.
  EXPECT_EQ(Errores(), QStringList{"BCHIF0621 | Registro Caja : | Vencimiento liquidado o pagado, no se recalcula. "
                                   "Folio: 900 Cupón: 8"});
}

}  // namespace
