// The grid menu's "Movimientos Bancarios Resumidos por Cartera", headless, by component names.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <memory>

#include "Abre_Archivo.h"
#include "DM_Identidad_Direccion.h"
#include "Frm_Calendario.h"
#include "Frm_SaldoCaja.h"
#include "Pantalla_Prueba.h"
#include "Registro_Pantallas.h"
#include "Saldo_Caja_Prueba.h"

namespace {

// Triggers the menu entry that writes the movements per portfolio to a workbook and opens it, once
// with valid dates and once with reversed ones. The fixture sends the output to the test's folder
// and replaces the file opener, so the path lands in abiertos and no program is started. An empty
// abiertos therefore means that no workbook was opened.
class PantallaResumenCartera : public TPruebaPantalla<TFrmSaldoCaja, TPruebaSaldoCaja> {
 protected:
  void SetUp() override {
    TPruebaPantalla::SetUp();
    if (HasFatalFailure()) return;
    sDirExcel = Carpeta() + "/";
    sExtencion = "XLSX";
    // Returns true so that the caller takes the file as opened.
    Plataforma::Establece_Abre_Archivo([this](const QString& archivo, bool) {
      abiertos << archivo;
      return true;
    });
  }
  void TearDown() override {
    // The hook captures this, so it has to be removed before the fixture is destroyed.
    Plataforma::Establece_Abre_Archivo({});
    TPruebaPantalla::TearDown();
  }
  QStringList abiertos;
};

TEST_F(PantallaResumenCartera, ElMenuEscribeYAbreElLibro) {
  const QString pid = QString::number(iClave_Ejecucion);
  // An opening under this run's pid, written by hand so that the flag can be set without
  // generating anything.
  Ejecuta(
      "INSERT INTO KX_TEMP_APERTURA_SALDO_CAJA (Banco, Cta_Cte, Fecha_Mov, Moneda, Cartera, Movimiento, Monto, "
      "pid, fecha_creacion) VALUES ('BCO1', 'CTA1', '" +
      F(2025, 2, 28) + "', 'CLP', 'CUI', 'SALDO INICIAL ( , )', 1000, " + pid + ", '" + F(2025, 3, 3) + "')");
  Abre("FrmSaldoCaja", Registra_Pantalla_Saldo_Caja);
  pantalla->findChild<TEditFecha*>("Ed_Fecha_Desde")->Fecha(QDate(2025, 3, 1));
  pantalla->findChild<TEditFecha*>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 3));
  // The openings of this range are there already.
  pantalla->Proceso.bCartola_Generada = true;
  auto* accion = pantalla->findChild<QAction*>("CartolaResumidaporCartera1");
  // findChild gives null for an unknown name, and the action is used right after.
  ASSERT_NE(accion, nullptr);
  EXPECT_TRUE(accion->isVisible());
  accion->trigger();
  EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join("\n").toStdString();
  ASSERT_EQ(abiertos.size(), 1);
  EXPECT_TRUE(abiertos[0].startsWith(Carpeta() + "/MovBancResCart_"));
  EXPECT_TRUE(QFile::exists(abiertos[0]));
  // The working table has to be empty again once the workbook is written.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TMP_SALDOS_CTACTE"), "0");
}

// Reversed dates: the statements' box, the focus on "Fecha Desde", no workbook.
TEST_F(PantallaResumenCartera, FechasInvertidasSeRechazan) {
  Abre("FrmSaldoCaja", Registra_Pantalla_Saldo_Caja);
  pantalla->findChild<TEditFecha*>("Ed_Fecha_Desde")->Fecha(QDate(2025, 3, 3));
  pantalla->findChild<TEditFecha*>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 1));
  // Leaves only the action's own box for the comparison.
  dialogos->mensajes.clear();
  pantalla->findChild<QAction*>("CartolaResumidaporCartera1")->trigger();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Fecha Desde debe ser menor a Fecha Hasta "});
  EXPECT_EQ(pantalla->Proceso.Foco(), TCampo_Saldo_Caja::Fecha_Desde);
  EXPECT_TRUE(abiertos.isEmpty());
}

}  // namespace
