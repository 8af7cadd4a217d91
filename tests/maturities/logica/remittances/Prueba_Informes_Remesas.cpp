// The remittance reports read an instalment's paid MC in the currency it was paid in: converted
// into pesos at its payment day's rate before it enters a peso column or a sum, or, without a
// rate, left out of the pesos and named.
#include <gtest/gtest.h>

#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Informes_Remesas.h"
#include "Remesas_Prueba.h"

namespace {

const QString kDividendo_Informes = "3915;0.1176;1733302;52.0637;72224;2.1694;6658;0.2;0;0;0;0";

class InformesRemesas : public TPruebaRemesas {
 protected:
  void SetUp() override {
    TPruebaRemesas::SetUp();
    if (HasFatalFailure()) return;
    sempresa_usuario = "001";
    Ejecuta("INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'USD', 'US', 'DIA', 'D')");
    ASSERT_EQ(Carga({Linea(kDividendo_Informes)}), TResultado_Carga_Remesas::Finalizado);
    Mensajes();
  }
  // The three reports of folio 1 paid on 18/02/2025, as "detail|period|load summary" lines, and
  // the instalments each could not convert.
  struct TInformes {
    QString sDetalle, sPeriodo, sResumen;
    QStringList sin_detalle, sin_periodo;
  };
  TInformes Informes() {
    TInformes r;
    auto numero = [](const TQuery& q, const char* c) {
      return q.FieldByName(QLatin1String(c)).IsNull()
                 ? QString("-")
                 : QString::number(q.FieldByName(QLatin1String(c)).AsFloat(), 'f', 2);
    };
    TTablaMemoria detalle, periodo, resumen;
    Define_Detalle_Remesa(detalle);
    Define_Resumen_Periodo(periodo);
    Define_Resumen_Remesa(resumen);
    TQuery grupo(TdmBaseDatos::Nombre_Conexion_Local());
    Informe_Detalle_Remesa({"001", "REMESA", "1", ""}, detalle, "T_Detalle_Prueba", grupo, &r.sin_detalle);
    r.sDetalle = numero(grupo, "Dividendo_Pesos") + " " + numero(grupo, "Dividendo_UF");
    grupo.Close();
    TQuery grupo_periodo(TdmBaseDatos::Nombre_Conexion_Local());
    Informe_Resumen_Periodo(TFecha::Desde(2025, 2, 18), TFecha::Desde(2025, 2, 18), periodo, "T_Periodo_Prueba",
                            grupo_periodo, &r.sin_periodo);
    r.sPeriodo = numero(grupo_periodo, "monto_vencimiento") + " " + numero(grupo_periodo, "neto");
    grupo_periodo.Close();
    dmBaseDatos->Retira_Tabla_Local("T_Detalle_Prueba");
    dmBaseDatos->Retira_Tabla_Local("T_Periodo_Prueba");
    Llena_Resumen_Remesa("001", "1", resumen);
    for (resumen.First(); !resumen.Eof(); resumen.Next())
      if (resumen.FieldByName("Concepto_Movimiento").AsString().startsWith("DIVIDENDO"))
        r.sResumen =
            resumen.FieldByName("Concepto_Movimiento").AsString() + " " +
            (resumen.FieldByName("Monto").IsNull() ? QString("-")
                                                   : QString::number(resumen.FieldByName("Monto").AsFloat(), 'f', 2));
    return r;
  }
  // The instalment paid by another writer in dollars on the remittance's date.
  void Pagada_En_Dolares() {
    Ejecuta(
        "UPDATE KX_TES_EGRING SET MONTO_MC_PAGADO = 1824.5, MONEDA_MC_PAGADO = 'USD', ORIGEN_PAGO = 'P' WHERE "
        "FOLIO_INTERNO = 'V2'");
  }
};

// The load's own payment, written without its currency: the file's pesos, as they were.
TEST_F(InformesRemesas, ElPagoDeLaCargaEstaEnPesos) {
  const TInformes r = Informes();
  EXPECT_EQ(r.sDetalle, "1733302.00 52.06");
  // neto: the dividend, interest, returned insurance and the administration commission.
  EXPECT_EQ(r.sPeriodo, "1733302.00 " + QString::number(1733302 + 3915 + 72224 - 6658, 'f', 2));
  EXPECT_EQ(r.sResumen, "DIVIDENDO 1733302.00");
  EXPECT_EQ(r.sin_detalle, QStringList{});
}

// Paid in dollars (1,824.50 USD at 950 pesos on the 18th): every report shows its 1,733,275 pesos,
// never 1,824.50 "pesos".
TEST_F(InformesRemesas, UnDividendoPagadoEnDolaresSeConvierteAPesos) {
  Pagada_En_Dolares();
  Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 2, 18) + "', 'USD', 'BC', 'CLP', 950, NULL)");
  const TInformes r = Informes();
  EXPECT_EQ(r.sDetalle, "1733275.00 52.06");
  EXPECT_EQ(r.sPeriodo, "1733275.00 " + QString::number(1733275 + 3915 + 72224 - 6658, 'f', 2));
  EXPECT_EQ(r.sResumen, "DIVIDENDO 1733275.00");
  EXPECT_EQ(r.sin_detalle, QStringList{});
  EXPECT_EQ(r.sin_periodo, QStringList{});
}

// Without the day's rate the dividend has no peso amount (nor its instalment's sums), and each
// report names it with its dollars and the reason.
TEST_F(InformesRemesas, SinCambioDelDiaElDividendoQuedaSinPesosYSeNombra) {
  Pagada_En_Dolares();
  const TInformes r = Informes();
  EXPECT_EQ(r.sDetalle, "- 52.06");
  EXPECT_EQ(r.sPeriodo, "- -");
  ASSERT_EQ(r.sin_detalle.size(), 1);
  EXPECT_TRUE(r.sin_detalle[0].startsWith("Mutuo M1 dividendo 2: 1,824.50 USD (No se registra paridad"))
      << r.sin_detalle[0].toStdString();
  ASSERT_EQ(r.sin_periodo.size(), 1);
  EXPECT_TRUE(r.sin_periodo[0].startsWith("Remesa 1 del 18/02/2025: 1,824.50 USD")) << r.sin_periodo[0].toStdString();
  EXPECT_TRUE(r.sResumen.startsWith("DIVIDENDO (1,824.50 USD, sin conversión a CLP: No se registra paridad"))
      << r.sResumen.toStdString();
  EXPECT_TRUE(r.sResumen.endsWith(") -")) << r.sResumen.toStdString();
}

}  // namespace
