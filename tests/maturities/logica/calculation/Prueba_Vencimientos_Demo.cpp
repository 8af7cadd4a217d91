// The calculation on the demo database with the valuation engine's development tables: the
// three holdings of portfolio "CUI" of company "001" at the close of 31/12/2024.
#include <QSqlQuery>

#include "DM_Base_Datos.h"
#include "DM_FuncionesMemory.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Futuros_Implicitos.h"
#include "Vencimientos_Prueba.h"

namespace {

class VencimientosDemo : public TPruebaVencimientos {
 protected:
  void SetUp() override {
    TPruebaVencimientos::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Abre_Base_Demo());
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

// The demo book with a partially paid deposit whose due date moved, a mortgage-bond series whose
// only descriptor version starts after the close, and a UF bond whose conversion base is 0.
TEST_F(VencimientosDemo, PagoParcialVersionPosteriorYBaseCero) {
  QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
  for (const char* sql :
       {"INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
        "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, FECHA_PAGO, TRANSACCION_OMD, "
        "FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON) VALUES ('001', 'VCTO', '77', 'I', 'CUI', '2025-09-29 00:00:00.000', "
        "53000000, 53000000, 40000000, 40000000, '2025-09-29 00:00:00.000', 'COMPRA', 502, 1, 1)",
        "UPDATE KX_FIN_DESCRIPTOR SET FECHA_VIG = '2025-02-01 00:00:00.000' WHERE CODIGO_EMISOR = 'BST' AND "
        "SERIE = 'A1'",
        "UPDATE KX_FIN_DESCRIPTOR SET BASE_CONVERSION = 0 WHERE CODIGO_EMISOR = 'BCH' AND SERIE = 'F'"})
    ASSERT_TRUE(q.exec(sql)) << sql;
  TParametros_Vencimientos p;
  p.sCartera = "CUI";
  p.dFecha_Cierre = TFecha::Desde(2024, 12, 31);
  p.dFecha_Desde = TFecha::Desde(2025, 1, 1);
  p.dFecha_Hasta = TFecha::Desde(2025, 12, 31);
  EXPECT_EQ(calculo.Ejecuta(p), TResultado_Vencimientos::Finalizado);
  const QStringList v = Vencimientos();
  bool deposito = false, hipotecario = false;
  for (const QString& f : v) {
    const QStringList c = f.split(':');
    deposito = deposito || (c[0] == "FNBCH-0925" && c[2] == "2025-09-30" && c[8] == "2025-09-29");
    hipotecario = hipotecario || (c[0] == "LHST-A1" && c[1] == "24");
  }
  EXPECT_TRUE(deposito) << v.join(" / ").toStdString();
  EXPECT_TRUE(hipotecario) << v.join(" / ").toStdString();
  EXPECT_EQ(Valor("SELECT MONTO_UM_PAGADO || '|' || MONTO_MC_PAGADO FROM KX_TES_EGRING WHERE FOLIO_INTERNO_OMD = 502"),
            "40000000.0|40000000.0");
  EXPECT_EQ(Errores(), QStringList{"BCHIF0621 | Valuación | Base Conversión de Instrumento no puede ser igual a cero"});
}

}  // namespace
