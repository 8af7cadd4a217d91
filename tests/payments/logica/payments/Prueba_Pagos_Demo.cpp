// The payments screen's logic on the demo database: the unpaid flows of December 2024.
#include <gtest/gtest.h>

#include "DM_Global_Var.h"
#include "Informe_Pagos.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

class PagosDemo : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Abre_Base_Demo());
  }
};

// A new user (profile SUP, as scripts/demo starts the program) selects December 2024 with purchases and sales, pays one
// row, marks all paid, saves and prints: every flow of the month is written paid.
TEST_F(PagosDemo, SeleccionaPagaMarcaTodoYGraba) {
  TPagos_Tesoreria pagos{"99"};
  ASSERT_TRUE(pagos.Prepara());
  pagos.Filtros.sCartera = "CUI";
  pagos.Filtros.dDesde = TFecha::Desde(2024, 12, 1);
  pagos.Filtros.dHasta = TFecha::Desde(2024, 12, 31);
  pagos.Filtros.bCompras_Ventas = true;
  ASSERT_TRUE(pagos.Seleccion());
  QStringList filas;
  for (int i = 0; i < pagos.Filas.Filas(); ++i)
    filas << pagos.Filas.Fila(i).sTransaccion + ":" + pagos.Filas.Fila(i).sFolio_Interno;
  filas.sort();
  for (const char* f : {"COMP:9005", "COMPRA:513", "DIVIDENDO:241226", "VCTO:9001", "VCTO:9002"})
    EXPECT_TRUE(filas.contains(QLatin1String(f))) << f << " en " << filas.join(", ").toStdString();

  pagos.Filas.Actual(0);
  pagos.Pago(
      [](TEditor_Pago& e) {
        e.Abre();
        e.Sale_Fecha(e.Fila.dFecha_Mov);
        return int(mrOk);
      },
      pagos.Filtros.dHasta);
  Mensajes();
  pagos.Marca_Todo_Pagado(pagos.Filtros.dHasta);
  EXPECT_EQ(Mensajes(), QStringList{"Marca Finalizada"});
  // The company pays through bank accounts: each flow gets the account of its operation or its
  // own (the Banco de Chile peso account of the December flows), without a box.
  for (int i = 0; i < pagos.Filas.Filas(); ++i) {
    const TFila_Pago& f = pagos.Filas.Fila(i);
    EXPECT_TRUE(f.sCodigo_Banco.trimmed() == "BCH" && !f.sCuenta_Banco.trimmed().isEmpty() && f.Modificada())
        << f.sTransaccion.toStdString() << ":" << f.sFolio_Interno.toStdString();
  }
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_TRUE(r.Completa()) << Mensajes().join(" / ").toStdString();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE EMPRESA = '001' AND CARTERA = 'CUI' AND FECHA_MOV "
                  "BETWEEN '2024-12-01' AND '2024-12-31 23:59' AND FECHA_PAGO IS NULL"),
            "0");
  TTablaMemoria informe;
  Llena_Informe_Pagos(pagos.Filas, informe);
  EXPECT_EQ(informe.RecordCount(), pagos.Filas.Filas());
  EXPECT_TRUE(pagos.Sale());
  EXPECT_EQ(Folios_Trabajo("99"), QStringList{});
}

}  // namespace
