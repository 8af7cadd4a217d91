// The control reports on the demo database: each lists the lines that the demo's mortgage bond
// was given for it.
#include <gtest/gtest.h>

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Diferencia_Dividendo.h"
#include "Dividendos_Impagos.h"
#include "Laguna_Dividendo.h"
#include "Vencimientos_Prueba.h"

namespace {

class ControlesDemo : public TPruebaVencimientos {
 protected:
  void SetUp() override {
    TPruebaVencimientos::SetUp();
    // An ASSERT leaves only the function it stands in, so a fatal failure in the base SetUp has to
    // be looked for here before the demo database is opened.
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Abre_Base_Demo());
    sempresa_usuario = "001";
  }
  TFiltro_Control Filtro(const QString& sPorcentaje = {}) {
    TFiltro_Control f;
    f.sFecha_Desde = "01/01/2023";
    f.sFecha_Hasta = "31/12/2024";
    f.sPorcentaje = sPorcentaje;
    EXPECT_TRUE(Valida_Datos_Informe(f, true));
    return f;
  }
};

TEST_F(ControlesDemo, CadaInformeListaSuLinea) {
  TDividendos_Impagos impagos;
  TParametros_DivImp p;
  p.sCartera = "CUI";
  p.dFecha_Desde = TFecha::Desde(2023, 1, 1);
  p.dFecha_Hasta = TFecha::Desde(2024, 12, 31);
  p.sFecha_Hasta = "31/12/2024";
  ASSERT_EQ(impagos.Verifica(p), TCampo_DivImp::Ninguno) << Mensajes().join("|").toStdString();
  ASSERT_TRUE(impagos.Selecciona(p));
  TTablaMemoria& t = impagos.T_Tmp_DivImp;
  QStringList cupones;
  for (t.First(); !t.Eof(); t.Next()) cupones << t.FieldByName("Nro_Cupon").AsString();
  // The demo's gap and the instalment paid after the to date (other demo files may add more).
  for (const char* c : {"5", "6", "7", "10"}) EXPECT_TRUE(cupones.contains(c)) << c;
  // Coupon 9 was paid 10 units short, as the difference report below lists it, yet it is not
  // unpaid: a partial payment keeps a coupon out of this selection.
  for (const char* c : {"4", "8", "9"}) EXPECT_FALSE(cupones.contains(c)) << c;
  ASSERT_TRUE(t.Locate("Nro_Cupon", 10.0));
  EXPECT_EQ(t.FieldByName("Seguro_Descontado_UM").AsFloat(), -1.25);
  EXPECT_EQ(t.FieldByName("Emisor").AsString(), "BST");
  EXPECT_EQ(t.FieldByName("Valor_Retasacion").AsFloat(), 2950);
  // The expected name is read from the debtor's own row; requiring it to be non-empty keeps two
  // blanks from passing as a match.
  const QString deudor =
      Valor("SELECT NOMBRE_DEUDOR FROM KX_TRA_OMD_DAT_BRAIZ WHERE Folio_Interno = 503 AND Item_Omd = 1");
  EXPECT_FALSE(deudor.isEmpty());
  EXPECT_EQ(t.FieldByName("Nombre_Deudor").AsString(), deudor);
  EXPECT_EQ(t.FieldByName("Credencial").AsString(),
            TDividendos_Impagos::Formatea_Credencial(
                Valor("SELECT CREDENCIAL FROM KX_TRA_OMD_DAT_BRAIZ WHERE Folio_Interno = 503 AND Item_Omd = 1")));
  EXPECT_FALSE(t.FieldByName("Codigo_MH").AsString().isEmpty());

  TQuery q;
  Abre_Diferencia_Dividendo(q, Filtro("5"), 5);
  QStringList diferencias;
  for (; !q.Eof(); q.Next())
    diferencias << q.FieldByName("Nro_cupon").AsString() + ":" + q.FieldByName("Diferencia_Pago_UM").AsString();
  EXPECT_TRUE(diferencias.contains("9:10")) << diferencias.join(" ").toStdString();

  TTablaMemoria lagunas;
  EXPECT_GE(TLaguna_Dividendo().Ejecuta(Filtro(), lagunas), 1);
  // The gap is found under its first missing coupon: 4 comes before it and 8 after it, so 5, 6 and
  // 7 are missing, the same coupons the unpaid list must contain.
  ASSERT_TRUE(lagunas.Locate("Nro_cupon", 5.0));
  EXPECT_EQ(lagunas.FieldByName("cupon_anterior").AsFloat(), 4);
  EXPECT_EQ(lagunas.FieldByName("cupon_siguiente").AsFloat(), 8);
}

}  // namespace
