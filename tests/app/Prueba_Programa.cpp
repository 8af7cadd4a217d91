/*
 * Runs the whole program through Tesoreria_ZEV against a throwaway demo database and checks what
 * each run leaves behind. The callback passed to it acts while the main window is open. It copies
 * what it sees into locals and closes the window, and the expectations follow once the run has
 * returned. Dialogs and exits go to the fixture's doubles, so the runs need no user.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "Base_Datos_Prueba.h"
#include "Componentes.h"
#include "Credenciales.h"
#include "DM_Global_Var.h"
#include "Dialogos_Prueba.h"
#include "Esquema.h"
#include "Estado_Ventana.h"
#include "Menu_Tesoreria.h"
#include "Plataforma.h"
#include "Tesoreria_ZEV.h"

namespace {

class PruebaPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program writes its session into global variables, so they are reset both before and
    // after each test; otherwise one run's login would be visible to the next.
    Restablece_Variables_Globales();
    QString error;
    ASSERT_TRUE(Crea_Base_Demo(dir.filePath("demo.db"), &error)) << error.toStdString();
    const QDir db(Directorio_Scripts_BD());
    QFile::copy(db.filePath("demo/SysZev.ini"), dir.filePath("SysZev.ini"));
    Plataforma::Establece_Directorio_Windows(dir.filePath("windows"));
  }
  void TearDown() override { Restablece_Variables_Globales(); }

  QStringList Argumentos(const QString& base) { return Argumentos_Demo(base, dir.filePath("SysZev.ini")); }

  // googletest builds a new fixture object per test, so each run gets its own empty directory.
  // Declared first, it is destroyed after the two doubles.
  QTemporaryDir dir;
  TDialogosPrueba dialogos;
  TSalidaPrueba salida;
};

TEST_F(PruebaPrograma, AbreLaVentanaPrincipalSobreLaBaseDemo) {
  sArchivo_Desarrollo = dir.filePath("sin-desarrollo.ini");
  QString titulo;
  bool visible = false;
  bool mdi = false;
  const int rc = Tesoreria_ZEV(Argumentos(dir.filePath("demo.db")), [&] {
    titulo = frmTesoreria->windowTitle();
    visible = frmTesoreria->isVisible();
    mdi = frmTesoreria->findChild<QMdiArea*>("MDIClient") != nullptr;
    frmTesoreria->close();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(titulo, "Tesorería ZEV-i DEMO");
  EXPECT_TRUE(visible);
  EXPECT_TRUE(mdi);
  EXPECT_EQ(sLogin_Servidor, "demo");
  EXPECT_EQ(sPasswd_servidor, "");
  EXPECT_GT(iClave_Ejecucion, 0);
  EXPECT_EQ(sClave_Ejecucion, QString::number(iClave_Ejecucion));
  EXPECT_TRUE(dialogos.mensajes.isEmpty()) << dialogos.Textos().join("|").toStdString();
}

// The demo user's lock screen opens with the demo password; a run ended through the exit seam
// returns 1.
TEST_F(PruebaPrograma, LaPantallaBloqueadaDelDemoYElFinPorLaSalida) {
  sArchivo_Desarrollo = dir.filePath("sin-desarrollo.ini");
  int pantallas = 0;
  bool desbloqueada = false;
  // The handler stands in for the modal loop, so it must show the dialog itself. Without show(),
  // the later !isVisible() would hold even if the click had closed nothing.
  dialogos.al_modal = [&](QDialog* d) {
    ++pantallas;
    auto* clave = d->findChild<QLineEdit*>("ed_clave");
    auto* aceptar = d->findChild<QPushButton*>("Btn_Aceptar");
    if (!clave || !aceptar) return int(mrCancel);
    d->show();
    clave->setText("demo");
    aceptar->click();
    desbloqueada = !bPantalla_Bloqueada && !d->isVisible();
    return d->result();
  };
  double periodo = 0;
  const int rc = Tesoreria_ZEV(Argumentos(dir.filePath("demo.db")), [&] {
    periodo = fTiempo_Bloqueo;
    // Puts the idle count one second past the limit: with 30 * 60 = 1800 it becomes 1801, and the
    // key press that follows brings up the lock without waiting.
    frmTesoreria->Estado->Inactividad.iSegundos_Inactivo = int(fTiempo_Bloqueo) + 1;
    QTest::keyClick(frmTesoreria->MDIClient, Qt::Key_A);
    Terminar_Ejecucion();
    frmTesoreria->close();
  });
  EXPECT_EQ(periodo, 30 * 60.0);
  EXPECT_EQ(pantallas, 1);
  EXPECT_TRUE(desbloqueada);
  EXPECT_EQ(rc, 1);
  EXPECT_TRUE(dialogos.mensajes.isEmpty()) << dialogos.Textos().join("|").toStdString();
}

// The logo's animation runs from start-up: its frames follow one another.
TEST_F(PruebaPrograma, ElLogoSeAnimaDesdeElInicio) {
  sArchivo_Desarrollo = dir.filePath("sin-desarrollo.ini");
  bool animando = false;
  int cuadros = 0;
  QSet<int> vistos;
  const int rc = Tesoreria_ZEV(Argumentos(dir.filePath("demo.db")), [&] {
    auto* logo = frmTesoreria->findChild<TImagen*>("Image1");
    // EXPECT rather than ASSERT: an ASSERT would return from the callback before close() is
    // reached.
    EXPECT_NE(logo, nullptr);
    if (logo) {
      animando = logo->Animando();
      cuadros = logo->Cuadros();
      QElapsedTimer reloj;
      reloj.start();
      // The frames advance only while events are processed. The 5 second limit turns a stopped
      // animation into a failed count instead of an endless loop.
      while (vistos.size() < 3 && reloj.elapsed() < 5000) {
        vistos.insert(logo->Cuadro_Actual());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      }
    }
    frmTesoreria->close();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(animando);
  EXPECT_GT(cuadros, 1);
  EXPECT_GE(vistos.size(), 3);
}

TEST_F(PruebaPrograma, SinConexionLaEjecucionTerminaAntesDelBucle) {
  sArchivo_Desarrollo = dir.filePath("sin-desarrollo.ini");
  bool mostrada = false;
  // The folders are missing as well as the file: SQLite can create a missing file but not its
  // directory, so the open fails.
  const int rc = Tesoreria_ZEV(Argumentos(dir.filePath("no/hay/base.db")), [&] { mostrada = true; });
  EXPECT_NE(rc, 0);
  EXPECT_FALSE(mostrada);
  EXPECT_EQ(salida.veces, 1);
  EXPECT_EQ(dialogos.Textos(), QStringList{"¡Error en Conexión a Servidor!"});
}

}  // namespace
