// The payments screen's logic on a database the release before schema versions made (its
// schema and demo data), once the program has opened it.
#include <gtest/gtest.h>

#include "DM_Global_Var.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

class PagosBaseAnterior : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    const QString base = Carpeta() + "/anterior.db";
    QString error;
    ASSERT_TRUE(Crea_Base_Anterior(base, true, {}, &error)) << error.toStdString();
    ASSERT_TRUE(dmBaseDatos->Abre_Local(base, &error)) << error.toStdString();
  }
};

TEST_F(PagosBaseAnterior, SeleccionaMarcaTodoYGraba) {
  TPagos_Tesoreria pagos{"99"};
  ASSERT_TRUE(pagos.Prepara());
  pagos.Filtros.sCartera = "CUI";
  pagos.Filtros.dDesde = TFecha::Desde(2024, 12, 1);
  pagos.Filtros.dHasta = TFecha::Desde(2024, 12, 31);
  pagos.Filtros.bCompras_Ventas = true;
  ASSERT_TRUE(pagos.Seleccion()) << Mensajes().join(" / ").toStdString();
  ASSERT_GE(pagos.Filas.Filas(), 5);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_PAGOS WHERE PID = '99' AND LIQUIDADO = 'N'").toInt(),
            pagos.Filas.Filas());
  Mensajes();
  pagos.Marca_Todo_Pagado(pagos.Filtros.dHasta);
  EXPECT_EQ(Mensajes(), QStringList{"Marca Finalizada"});
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_TRUE(r.Completa()) << Mensajes().join(" / ").toStdString();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE EMPRESA = '001' AND CARTERA = 'CUI' AND FECHA_MOV "
                  "BETWEEN '2024-12-01' AND '2024-12-31 23:59' AND FECHA_PAGO IS NULL"),
            "0");
  EXPECT_TRUE(pagos.Sale());
}

}  // namespace
