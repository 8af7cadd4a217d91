// The renumbering screen, headless, by its component names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Frm_ActualizaFoliosVctos.h"
#include "Registro_Pantallas.h"

namespace {

// Checks that the renumbering screen gives the flows new folios in date order and reports its
// progress. The test plants a folio counter and two flows, opens the screen, answers its prompt,
// and reads the result from the label and the table.
class PantallaActualizaFoliosVctos : public TPruebaBaseDatos {};

TEST_F(PantallaActualizaFoliosVctos, ProcesarMuestraElAvance) {
  sempresa_usuario = "001";
  Ejecuta(
      QStringLiteral("INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, "
                     "Codigo_Entidad, Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'VCTO', "
                     "'I', ' ', '2000-01-01 00:00:00.000', NULL, 50, NULL)"));
  // The old folios run against the dates: 20 falls in April and 10 in May. The expected 1 for
  // April and 2 for May therefore prove ordering by date, and a start at 1 although the counter is
  // planted at 50.
  for (const char* f : {"'20', '2025-04-01 00:00:00.000'", "'10', '2025-05-01 00:00:00.000'"})
    Ejecuta(QStringLiteral("INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, Fecha_Mov, "
                           "MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, TIPO_MOVIMIENTO, CARTERA, MONTO_MC_MOVIMIENTO, "
                           "MONTO_MC_PAGADO) VALUES ('001', 'VCTO', %1, 1, 0, 'I', 'CUI', 1, 0)")
                .arg(QLatin1String(f)));

  Registra_Pantalla_Actualiza_Folios_Vctos();
  std::unique_ptr<QWidget> w(Fabrica_Pantalla("FrmActualizaFoliosVctos")());
  Registra_Pantalla("FrmActualizaFoliosVctos", {});
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  QApplication::processEvents();
  EXPECT_EQ(w->windowTitle(), "FrmActualizaFoliosVctos");
  auto* procesar = w->findChild<QPushButton*>("Button1");
  ASSERT_NE(procesar, nullptr);
  EXPECT_EQ(procesar->text(), "Procesar");
  // Queued first, because the prompt comes up inside the click.
  dialogos->respuestas = {mrOk};
  procesar->click();
  EXPECT_EQ(w->findChild<QLabel*>("Lbl_Registro")->text(), "Registro 2 de 2");
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO || '@' || substr(Fecha_Mov, 1, 10), ',') FROM (SELECT * FROM "
                  "KX_TES_EGRING ORDER BY Fecha_Mov)"),
            "1@2025-04-01,2@2025-05-01");
  EXPECT_TRUE(procesar->isEnabled());
  w->findChild<QPushButton*>("BTN_Salir")->click();
  EXPECT_FALSE(w->isVisible());
}

}  // namespace
