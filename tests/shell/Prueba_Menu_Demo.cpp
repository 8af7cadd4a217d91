// The main window on the demo database: the demo profile SUP sees the whole menu but the
// settlement, the profile LIQ (as "scripts/demo LIQ" starts it) the settlement in place of the
// payments. With
// TESORERIA_CAPTURA set to a file name, the window is also rendered to that PNG.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos_Prueba.h"
#include "Menu_Tesoreria.h"

namespace {

class PruebaMenuDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    Restablece_Variables_Globales();
    ASSERT_TRUE(dir_.isValid());
    const QString archivo = dir_.filePath(QStringLiteral("demo.db"));
    QString error;
    ASSERT_TRUE(Crea_Base_Demo(archivo, &error)) << error.toStdString();
    base_ = std::make_unique<TdmBaseDatos>();
    dmBaseDatos = base_.get();
    ASSERT_TRUE(base_->Abre_Local(archivo, &error)) << error.toStdString();
    comun_ = std::make_unique<TDataModule_Comun>();
    DataModule_Comun = comun_.get();
    // As the demo command starts the program.
    sDriver = QStringLiteral("LOCAL");
    sempresa_usuario = QStringLiteral("001");
    sperfil_usuario = QStringLiteral("SUP");
    sIdentifica_Instancia = QStringLiteral("DEMO");
    sArchivo_Ini = dir_.filePath(QStringLiteral("SysZev.ini"));
    ventana_ = std::make_unique<TfrmTesoreria>(TfrmTesoreria::TSin_Inicio{});
    ventana_->setWindowTitle(QStringLiteral("Tesorería ZEV-i DEMO"));
  }
  void TearDown() override {
    ventana_.reset();
    comun_.reset();
    DataModule_Comun = nullptr;
    base_.reset();
    dmBaseDatos = nullptr;
    Restablece_Variables_Globales();
  }

  TDialogosPrueba dialogos_;
  QTemporaryDir dir_;
  std::unique_ptr<TdmBaseDatos> base_;
  std::unique_ptr<TDataModule_Comun> comun_;
  std::unique_ptr<TfrmTesoreria> ventana_;
};

TEST_F(PruebaMenuDemo, Perfil_De_Demostracion_Ve_El_Menu_Completo) {
  const auto ocultos = [this] {
    ventana_->FormActivate();
    QStringList o;
    for (QAction* a : ventana_->findChildren<QAction*>())
      if (a->objectName().startsWith(QLatin1String("ZEV")) && !a->isVisible()) o << a->objectName();
    return o;
  };
  // No profile may run the settlement: the payments screen is there.
  EXPECT_EQ(ocultos(), QStringList{QStringLiteral("ZEV_TE_09_01")});
  EXPECT_TRUE(ventana_->Item_Menu(QStringLiteral("ZEV_TE_01_02"))->isEnabled());
  EXPECT_TRUE(ventana_->ZEV_TE_01_01b->isEnabled());
  EXPECT_TRUE(dialogos_.mensajes.isEmpty());

  // The settlement profile, as scripts/demo starts it: the settlement in place of the payments,
  // for every user while it may run it.
  TQuery q;
  q.SQL.Add(
      "UPDATE KX_SYS_PERFIL_OPC SET EJECUTA_SN = 'S' WHERE COD_PERFIL = 'LIQ' AND NOMBRE_PROGRAMA = 'ZEV_TE_09_01'");
  q.ExecSQL();
  sperfil_usuario = QStringLiteral("LIQ");
  EXPECT_EQ(ocultos(), QStringList{QStringLiteral("ZEV_TE_01_02")});
  sperfil_usuario = QStringLiteral("SUP");
  EXPECT_EQ(ocultos(), (QStringList{QStringLiteral("ZEV_TE_01_02"), QStringLiteral("ZEV_TE_09_01")}));
  q.SQL.Clear();
  q.SQL.Add(
      "UPDATE KX_SYS_PERFIL_OPC SET EJECUTA_SN = 'N' WHERE COD_PERFIL = 'LIQ' AND NOMBRE_PROGRAMA = 'ZEV_TE_09_01'");
  q.ExecSQL();

  const QString captura = qEnvironmentVariable("TESORERIA_CAPTURA");
  if (captura.isEmpty()) return;
  ventana_->resize(1024, 600);
  ventana_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana_.get()));
  ventana_->FormActivate();
  QImage imagen = ventana_->grab().toImage();
  // The "Transacciones" menu dropped down under its title.
  QAction* transacciones = ventana_->Item_Menu(QStringLiteral("MenuItem4"));
  QMenu* menu = transacciones->menu();
  menu->adjustSize();
  menu->setActiveAction(ventana_->Item_Menu(QStringLiteral("ZEV_TE_01_01")));
  const QRect titulo = ventana_->MainMenu1->actionGeometry(transacciones);
  const QPoint origen = ventana_->MainMenu1->mapTo(ventana_.get(), titulo.bottomLeft());
  QPainter p(&imagen);
  p.drawPixmap(origen + QPoint(0, 1), menu->grab());
  p.end();
  ASSERT_TRUE(imagen.save(captura, "PNG")) << captura.toStdString();
}

}  // namespace
