// The main window: menu tree, permissions on activation, screen openers and the menu dump.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "Archivo_Ini.h"
#include "Base_Datos_Prueba.h"
#include "Componentes.h"
#include "DM_Global_Var.h"
#include "Dlg_1_Float.h"
#include "Impresora_Ejecucion.h"
#include "Menu_Tesoreria.h"
#include "Registro_Pantallas.h"

namespace {

// Gives each test a fresh main window over the test database, with helpers to grant rights,
// register fake screens and trigger options. Tests change rows through Concede or Ejecuta, then
// call FormActivate or show the window to have the rights applied.
class PruebaMenu : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    ventana = std::make_unique<TfrmTesoreria>(TfrmTesoreria::TSin_Inicio{});
    // The global only borrows the window that ventana owns. Screen openers reach the window
    // through it, so it must be set before an option is triggered and cleared once the window is
    // gone.
    frmTesoreria = ventana.get();
  }
  // The screen registry and the movement opener outlive the fixture, so they are emptied here or
  // the next test would find these factories. The window goes before the base fixture is torn
  // down.
  void TearDown() override {
    for (const QString& c : registradas_) Registra_Pantalla(c, {});
    Registra_Abre_Movimiento({});
    ventana.reset();
    frmTesoreria = nullptr;
    TPruebaBaseDatos::TearDown();
  }

  // Adds one row of rights; ejecuta is the flag that decides whether the profile may run the
  // option. The tests use SUP as the profile of the current user and other names for everybody
  // else.
  void Concede(const QString& perfil, const QString& codigo, const QString& ejecuta = QStringLiteral("S")) {
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    q.prepare(QStringLiteral("INSERT INTO KX_SYS_PERFIL_OPC VALUES (?, ?, ?, 'N', 'N', 'N')"));
    q.addBindValue(perfil);
    q.addBindValue(codigo);
    q.addBindValue(ejecuta);
    ASSERT_TRUE(q.exec());
  }
  void Concede_Todo(const QString& perfil) {
    for (const QString& codigo : Codigos_Menu()) Concede(perfil, codigo);
  }
  // The codes are read from the window's own actions, so a new ZEV option enters the tests that
  // loop over them without a list to maintain. The contains check keeps a repeated name from being
  // granted twice.
  QStringList Codigos_Menu() const {
    QStringList codigos;
    for (QAction* a : ventana->findChildren<QAction*>())
      if (a->objectName().startsWith(QLatin1String("ZEV")) && !codigos.contains(a->objectName()))
        codigos << a->objectName();
    return codigos;
  }
  // Reads the action's own flag, which can be true while the menu above it is hidden. An unknown
  // name is reported as a failure and answers false instead of being dereferenced.
  bool Visible(const char* nombre) const {
    QAction* a = ventana->Item_Menu(QString::fromLatin1(nombre));
    EXPECT_NE(a, nullptr) << nombre;
    return a && a->isVisible();
  }
  // Registers a screen factory that counts its creations.
  int* Registra(const QString& componente, QSize tamano = {300, 200}) {
    // The factory and cuentas_ share the counter, so the raw pointer returned stays valid until
    // the fixture is destroyed, even after the factory has been unregistered.
    auto cuenta = std::make_shared<int>(0);
    cuentas_ << cuenta;
    registradas_ << componente;
    Registra_Pantalla(componente, [componente, cuenta, tamano] {
      ++*cuenta;
      auto* w = new QWidget;
      w->setObjectName(componente);
      w->resize(tamano);
      return w;
    });
    return cuenta.get();
  }
  // Triggering works on a hidden option too, which is why the screen tests need not grant any
  // rights first.
  void Dispara(const char* opcion) {
    QAction* a = ventana->Item_Menu(QString::fromLatin1(opcion));
    ASSERT_NE(a, nullptr) << opcion;
    a->trigger();
  }
  int Hijos() const { return static_cast<int>(ventana->MDIClient->subWindowList().size()); }

  std::unique_ptr<TfrmTesoreria> ventana;

 private:
  QStringList registradas_;
  QList<std::shared_ptr<int>> cuentas_;
};

TEST_F(PruebaMenu, Arbol_Del_Menu_Con_Nombres_Captions_Y_Atajos) {
  QStringList superiores;
  for (QAction* a : ventana->MainMenu1->actions()) superiores << a->objectName() + QLatin1Char('=') + a->text();
  EXPECT_EQ(superiores,
            (QStringList{"MenuItem1=&Archivo", "MenuItem4=&Transacciones", "ZEV_TE_03_00=Cuenta Corriente",
                         "MenuItem23=XRT", "MenuItem28=Informe", "MenuItem33=Ventana", "MenuItem36=Ayuda"}));
  QStringList transacciones;
  for (QAction* a : ventana->Item_Menu("MenuItem4")->menu()->actions()) transacciones << a->objectName();
  EXPECT_EQ(transacciones,
            (QStringList{"ZEV_TE_01_01", "ZEV_TE_01_02", "ZEV_TE_09_01", "ZEV_TE_01_014", "ZEV_TE_01_015", "MenuItem9",
                         "ZEV_TE_01_088", "ZEV_TE_01_099", "MenuItem12", "MenuItem13", "ZEV_TE_11_01", "ZEV_TE_05_01",
                         "ZEV_TE_10_01", "ZEV_TE_12_01", "ZEV_TE_12_03", "ZEV_TE_12_05"}));
  EXPECT_TRUE(ventana->Item_Menu("MenuItem9")->isSeparator());
  EXPECT_FALSE(ventana->Item_Menu("MenuItem12")->isVisible());
  // The trailing blank here and the double blank in the next caption are part of the expected
  // texts.
  EXPECT_EQ(ventana->Item_Menu("ZEV_TE_07_01")->text(), QStringLiteral("Consulta Saldo Cuenta "));
  EXPECT_EQ(ventana->Item_Menu("ZEV_TE_02_02")->text(), QStringLiteral("Genera  Archivo XRT"));
  EXPECT_EQ(ventana->Item_Menu("MenuItem34")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F5));
  EXPECT_EQ(ventana->Item_Menu("MenuItem35")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
  EXPECT_EQ(ventana->Item_Menu("MenuItem35")->text(), QStringLiteral("&Mosaico"));
  EXPECT_EQ(ventana->Item_Menu("ZEV_TE_04_10_02")->parent()->objectName(), QStringLiteral("ZEV_TE_04_10"));
  for (const char* nombre : {"Panel1", "ZEV_TE_01_01b", "Panel4", "btnCC", "Panel2", "Image1", "Panel3", "Panel5",
                             "StatusBar1", "Label3", "MainMenu1", "MDIClient"})
    EXPECT_NE(ventana->findChild<QWidget*>(QString::fromLatin1(nombre)), nullptr) << nombre;
  EXPECT_EQ(ventana->Panel5->size(), QSize(10, 12));
  EXPECT_EQ(ventana->ZEV_TE_01_01b->toolTip(), QStringLiteral("Movimiento de Tesorería"));
}

// The starting state is denial: until rights have been read the ZEV options are hidden and the
// quick button is disabled. Plain menu items such as MenuItem1 do not depend on rights.
TEST_F(PruebaMenu, Antes_De_Leer_Derechos_Todo_Negado) {
  for (const QString& codigo : Codigos_Menu())
    EXPECT_FALSE(ventana->Item_Menu(codigo)->isVisible()) << codigo.toStdString();
  EXPECT_FALSE(ventana->ZEV_TE_01_01b->isEnabled());
  EXPECT_TRUE(ventana->Item_Menu("MenuItem1")->isVisible());
}

// Granting everything includes ZEV_TE_09_01, and a profile able to run that option takes
// ZEV_TE_01_02 off the menu. It is therefore the one code expected to be hidden.
TEST_F(PruebaMenu, Perfil_Completo_Ve_Todo_Menos_Pagos_Si_Alguien_Liquida) {
  Concede_Todo(QStringLiteral("SUP"));
  ventana->FormActivate();
  for (const QString& codigo : Codigos_Menu())
    EXPECT_EQ(ventana->Item_Menu(codigo)->isVisible(), codigo != QLatin1String("ZEV_TE_01_02")) << codigo.toStdString();
  EXPECT_TRUE(ventana->ZEV_TE_01_01b->isEnabled());
}

TEST_F(PruebaMenu, Sin_ZEV_TE_03_00_Se_Pierde_Todo_Cuenta_Corriente) {
  Concede_Todo(QStringLiteral("SUP"));
  // Only the row of the menu's own code is removed; the rows of the options below it stay.
  Ejecuta(QStringLiteral("DELETE FROM KX_SYS_PERFIL_OPC WHERE NOMBRE_PROGRAMA = 'ZEV_TE_03_00'"));
  ventana->FormActivate();
  EXPECT_FALSE(Visible("ZEV_TE_03_00"));
  EXPECT_TRUE(Visible("ZEV_TE_03_011"));  // granted, but its menu is gone
  EXPECT_TRUE(Visible("MenuItem23"));
}

TEST_F(PruebaMenu, Liquidacion_De_Cualquier_Perfil_Oculta_Pagos) {
  Concede(QStringLiteral("SUP"), QStringLiteral("ZEV_TE_01_02"));
  ventana->FormActivate();
  EXPECT_TRUE(Visible("ZEV_TE_01_02"));
  EXPECT_FALSE(Visible("ZEV_TE_09_01"));
  // OTRO gains the right to ZEV_TE_09_01, and ZEV_TE_01_02 leaves SUP's menu although SUP's own
  // row has not changed.
  Concede(QStringLiteral("OTRO"), QStringLiteral("ZEV_TE_09_01"));
  Concede(QStringLiteral("TERCERO"), QStringLiteral("ZEV_TE_09_01"), QStringLiteral("N"));
  ventana->FormActivate();
  EXPECT_FALSE(Visible("ZEV_TE_01_02"));
  EXPECT_FALSE(Visible("ZEV_TE_09_01"));  // SUP itself may not run it
}

TEST_F(PruebaMenu, Boton_Rapido_Se_Deshabilita_Sin_Ocultarse) {
  // A widget counts as visible only when its window is shown, so the check on the button below
  // needs this.
  ventana->show();
  Concede(QStringLiteral("SUP"), QStringLiteral("ZEV_TE_01_01"), QStringLiteral("N"));
  ventana->FormActivate();
  EXPECT_FALSE(ventana->ZEV_TE_01_01b->isEnabled());
  EXPECT_TRUE(ventana->ZEV_TE_01_01b->isVisible());
  EXPECT_FALSE(Visible("ZEV_TE_01_01"));
  // The same right drives both controls: the menu option is hidden or shown, the button only
  // disabled or enabled. The update needs no condition because the table holds a single row here.
  Ejecuta(QStringLiteral("UPDATE KX_SYS_PERFIL_OPC SET EJECUTA_SN = 'S'"));
  ventana->FormActivate();
  EXPECT_TRUE(ventana->ZEV_TE_01_01b->isEnabled());
  EXPECT_TRUE(Visible("ZEV_TE_01_01"));
}

TEST_F(PruebaMenu, Cambio_De_Derechos_Se_Ve_En_La_Siguiente_Activacion) {
  Concede(QStringLiteral("SUP"), QStringLiteral("ZEV_TE_04_01"));
  ventana->show();
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  EXPECT_TRUE(Visible("ZEV_TE_04_01"));
  Ejecuta(QStringLiteral("DELETE FROM KX_SYS_PERFIL_OPC"));
  Concede(QStringLiteral("SUP"), QStringLiteral("ZEV_TE_04_02"));
  EXPECT_TRUE(Visible("ZEV_TE_04_01"));  // nothing changes until the window is activated again
  // Another window has to take the activation away, since the main window gets a new activation
  // only after losing the earlier one.
  QWidget otra;
  otra.show();
  otra.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  EXPECT_FALSE(Visible("ZEV_TE_04_01"));
  EXPECT_TRUE(Visible("ZEV_TE_04_02"));
}

// The rights of every option and the settlement rule come in one statement, however many
// options the menu has.
TEST_F(PruebaMenu, Activacion_Lee_Todos_Los_Derechos_En_Una_Sentencia) {
  Concede_Todo(QStringLiteral("SUP"));
  Concede(QStringLiteral("OTRO"), QStringLiteral("ZEV_TE_09_01"));
  // Makes the count below meaningful: with more than 30 options, reading them one at a time could
  // not pass as one statement.
  ASSERT_GT(Codigos_Menu().size(), 30);
  // The second round shows that a later activation reads the table again, at the same cost as the
  // first.
  for (int vez = 0; vez < 2; ++vez) {
    // The counter keeps growing across the run, so only the difference around the call is
    // compared.
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    ventana->FormActivate();
    EXPECT_EQ(TQuery::Sentencias_Ejecutadas() - antes, 1);
  }
  for (const QString& codigo : Codigos_Menu())
    EXPECT_EQ(ventana->Item_Menu(codigo)->isVisible(), codigo != QLatin1String("ZEV_TE_01_02")) << codigo.toStdString();
}

// Without a window manager the window never becomes active: showing it applies the rights,
// before any event runs.
TEST_F(PruebaMenu, La_Primera_Muestra_Aplica_Los_Derechos_Sin_Activacion) {
  Concede(QStringLiteral("SUP"), QStringLiteral("ZEV_TE_04_01"));
  Concede(QStringLiteral("SUP"), QStringLiteral("ZEV_TE_01_01"));
  ventana->show();
  // No events have been processed since show, so the rights seen below come from showing the
  // window and not from an activation.
  EXPECT_FALSE(ventana->isActiveWindow());
  EXPECT_TRUE(Visible("ZEV_TE_04_01"));
  EXPECT_FALSE(Visible("ZEV_TE_04_02"));
  EXPECT_TRUE(ventana->ZEV_TE_01_01b->isEnabled());
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Both the showing and the activation apply the rights, yet a failing read must produce a single
// message for the pair.
TEST_F(PruebaMenu, Error_Al_Mostrar_Se_Avisa_Una_Vez) {
  Ejecuta(QStringLiteral("DROP TABLE KX_SYS_PERFIL_OPC"));
  ventana->show();
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, QStringLiteral("Error SQL"));
  EXPECT_FALSE(ventana->ZEV_TE_01_01b->isEnabled());
}

// The options are visible before the table disappears, so this proves that a failed read withdraws
// rights already given and does not just leave the last good state in place.
TEST_F(PruebaMenu, Error_Al_Leer_Derechos_Muestra_Error_Y_Deja_Oculto) {
  Concede_Todo(QStringLiteral("SUP"));
  ventana->FormActivate();
  ASSERT_TRUE(Visible("ZEV_TE_04_01"));
  Ejecuta(QStringLiteral("DROP TABLE KX_SYS_PERFIL_OPC"));
  ventana->FormActivate();
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, QStringLiteral("Error SQL"));
  for (const QString& codigo : Codigos_Menu())
    EXPECT_FALSE(ventana->Item_Menu(codigo)->isVisible()) << codigo.toStdString();
  EXPECT_FALSE(ventana->ZEV_TE_01_01b->isEnabled());
}

TEST_F(PruebaMenu, ExisteMDIChild_Ignora_Mayusculas_Y_Trae_La_Pantalla_Abierta) {
  int* creadas = Registra(QStringLiteral("FrmPagosTesoreria"));
  // Opened by hand under a lower-case name, so the option can find it only if the comparison
  // ignores case. The factory's counter would show a second screen being made.
  auto* ajena = new QWidget;
  ajena->setObjectName(QStringLiteral("frmpagostesoreria"));
  ventana->Hace_MDIChild(ajena)->show();
  auto* otra = new QWidget;
  otra->setObjectName(QStringLiteral("Otra"));
  QMdiSubWindow* sub_otra = ventana->Hace_MDIChild(otra);
  sub_otra->show();
  // Puts the other screen in front, so that the last check can only pass if the option brings this
  // one back.
  ventana->MDIClient->setActiveSubWindow(sub_otra);

  EXPECT_TRUE(ventana->ExisteMDIChild(QStringLiteral("FrmPagosTesoreria")));
  EXPECT_TRUE(ventana->ExisteMDIChild(QStringLiteral("FRMPAGOSTESORERIA")));
  // A leading part of the name is not enough; the whole name has to match.
  EXPECT_FALSE(ventana->ExisteMDIChild(QStringLiteral("FrmPagos")));
  Dispara("ZEV_TE_01_02");
  EXPECT_EQ(*creadas, 0);
  EXPECT_EQ(Hijos(), 2);
  EXPECT_EQ(ventana->MDIClient->activeSubWindow()->widget(), ajena);
}

TEST_F(PruebaMenu, Reubicar_Devuelve_La_Pantalla_Arriba_A_La_Izquierda_Con_Su_Tamano) {
  ventana->resize(1400, 900);
  ventana->show();
  int* creadas = Registra(QStringLiteral("FrmMovInterbancarios"));
  Dispara("ZEV_TE_06_01");
  ASSERT_EQ(Hijos(), 1);
  QMdiSubWindow* sub = ventana->Busca_MDIChild(QStringLiteral("FrmMovInterbancarios"));
  // The size comes from the option, not from the factory, whose widget is 300 by 200.
  EXPECT_EQ(sub->geometry(), QRect(0, 0, 1033, 359));
  // Moved and shrunk, the frame must return to the same rectangle without a second creation.
  sub->setGeometry(50, 60, 200, 100);
  Dispara("ZEV_TE_06_01");
  EXPECT_EQ(*creadas, 1);
  EXPECT_EQ(Hijos(), 1);
  EXPECT_EQ(sub->geometry(), QRect(0, 0, 1033, 359));

  // As designed: the form's own size, also when placed again.
  Registra(QStringLiteral("FrmSaldoCaja"), QSize(321, 123));
  Dispara("ZEV_TE_07_01");
  QMdiSubWindow* saldo = ventana->Busca_MDIChild(QStringLiteral("FrmSaldoCaja"));
  ASSERT_NE(saldo, nullptr);
  // Taken from the opened frame and not compared with 321 by 123, since the frame adds its own
  // borders and title.
  const QSize disenado = saldo->size();
  saldo->move(70, 80);
  Dispara("ZEV_TE_07_01");
  EXPECT_EQ(saldo->pos(), QPoint(0, 0));
  EXPECT_EQ(saldo->size(), disenado);
}

// Unlike the options that put their screen back in the corner, this one leaves an open screen
// where the user moved it and only brings it to the front.
TEST_F(PruebaMenu, Traer_Al_Frente_No_Mueve_Ni_Crea_Otra) {
  ventana->resize(1400, 900);
  ventana->show();
  int* creadas = Registra(QStringLiteral("FrmCargaDividendos"));
  Dispara("ZEV_TE_01_014");
  QMdiSubWindow* sub = ventana->Busca_MDIChild(QStringLiteral("FrmCargaDividendos"));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->geometry(), QRect(0, 0, 486, 278));
  Registra(QStringLiteral("FrmDividendosImpagos"));
  Dispara("ZEV_TE_01_015");
  EXPECT_NE(ventana->MDIClient->activeSubWindow(), sub);
  sub->move(40, 30);
  Dispara("ZEV_TE_01_014");
  EXPECT_EQ(*creadas, 1);
  EXPECT_EQ(Hijos(), 2);
  EXPECT_EQ(ventana->MDIClient->activeSubWindow(), sub);
  EXPECT_EQ(sub->pos(), QPoint(40, 30));

  // Closed, the screen is freed and the option creates a new one.
  sub->close();
  // Closing only schedules the deletion. No event loop runs in the test, so the deferred deletes
  // must be delivered by hand before the screen is looked for.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ventana->ExisteMDIChild(QStringLiteral("FrmCargaDividendos")));
  Dispara("ZEV_TE_01_014");
  EXPECT_EQ(*creadas, 2);
  EXPECT_TRUE(ventana->ExisteMDIChild(QStringLiteral("FrmCargaDividendos")));

  // A screen that closes itself leaves no empty frame behind.
  ventana->Busca_MDIChild(QStringLiteral("FrmCargaDividendos"))->widget()->close();
  // Deleting the inner screen can schedule the deletion of its frame, so several rounds are
  // delivered. The one window left is FrmDividendosImpagos.
  for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Hijos(), 1);
  Dispara("ZEV_TE_01_014");
  EXPECT_EQ(*creadas, 3);
  EXPECT_EQ(Hijos(), 2);
}

TEST_F(PruebaMenu, Movimiento_Tesoreria_Abre_Una_Pantalla_Nueva_Cada_Vez) {
  QStringList transacciones;
  // The opener holds a reference to the local list, so it must not be called once the test body
  // ends; TearDown unregisters it.
  Registra_Abre_Movimiento([&](const QString& transaccion) {
    transacciones << transaccion;
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("frmMovimiento"));
    QMdiSubWindow* sub = frmTesoreria->Hace_MDIChild(w);
    sub->move(0, 0);
    sub->show();
  });
  Dispara("ZEV_TE_01_01");
  Dispara("ZEV_TE_01_01");
  // Rights have not been read, so the button is still disabled and a click on it would do nothing.
  ventana->ZEV_TE_01_01b->setEnabled(true);
  ventana->ZEV_TE_01_01b->click();
  EXPECT_EQ(Hijos(), 3);
  EXPECT_EQ(transacciones, (QStringList{"MOVTES", "MOVTES", "MOVTES"}));
}

// One option goes through the screen registry and the other through the movement opener. With
// neither registered both give the same kind of notice and leave no window.
TEST_F(PruebaMenu, Pantalla_No_Construida_Avisa) {
  Dispara("ZEV_TE_02_03");
  Dispara("ZEV_TE_01_01");
  EXPECT_EQ(Hijos(), 0);
  EXPECT_EQ(dialogos->Textos(), (QStringList{"La pantalla \"Carga Archivo XRT\" aún no está disponible.",
                                             "La pantalla \"Movimiento Tesorería\" aún no está disponible."}));
}

TEST_F(PruebaMenu, Cierre_Tesoreria_Fija_Programa_Caption_Y_Proceso) {
  sNombre_Programa = QStringLiteral("OTRO");
  Dispara("ZEV_TE_10_01");  // not built yet: the code is set all the same
  EXPECT_EQ(sNombre_Programa, QStringLiteral("ZEV_TE_10_01"));

  // TESORE is the second entry of the combo, so finding it selected proves that the option chose
  // it; a new combo would stand on PARAME.
  Registra_Pantalla(QStringLiteral("frmCierreContable"), [] {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("frmCierreContable"));
    auto* combo = new QComboBox(w);
    combo->setObjectName(QStringLiteral("Combo_Proceso"));
    combo->addItems({QStringLiteral("PARAME"), QStringLiteral("TESORE"), QStringLiteral("CONTAB")});
    return w;
  });
  sNombre_Programa = QStringLiteral("OTRO");
  Dispara("ZEV_TE_10_01");
  // The screen already open no longer needs its factory. It was registered without the Registra
  // helper, so TearDown would not remove it.
  Registra_Pantalla(QStringLiteral("frmCierreContable"), {});
  QMdiSubWindow* sub = ventana->Busca_MDIChild(QStringLiteral("frmCierreContable"));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->widget()->windowTitle(), QStringLiteral("Cierre Tesoreria"));
  EXPECT_EQ(sub->widget()->findChild<QComboBox*>(QStringLiteral("Combo_Proceso"))->currentText(),
            QStringLiteral("TESORE"));
  // Triggering again with the screen open must still set the program code, and must not add a
  // window.
  sNombre_Programa = QStringLiteral("OTRO");
  Dispara("ZEV_TE_10_01");
  EXPECT_EQ(sNombre_Programa, QStringLiteral("ZEV_TE_10_01"));
  EXPECT_EQ(Hijos(), 1);
}

// A screen wider and taller than the window's area is reached with the area's scroll bars.
TEST_F(PruebaMenu, Pantalla_Mayor_Que_El_Area_Se_Alcanza_Con_Barras) {
  ventana->resize(800, 600);
  ventana->show();
  auto* ancha = new QWidget;
  ancha->resize(2400, 1800);
  QMdiSubWindow* sub = ventana->MDIClient->addSubWindow(ancha);
  sub->move(0, 0);
  sub->resize(2400, 1800);
  sub->show();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  QMdiArea* area = ventana->MDIClient;
  for (QScrollBar* barra : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
    EXPECT_TRUE(barra->isVisible());
    barra->setValue(barra->maximum());
  }
  QCoreApplication::processEvents();
  // Scrolled to the end, the screen's far corner is inside the area.
  const QRect marco = sub->geometry();
  // After scrolling to the maximum, the frame's far edges have to fall within the viewport, or
  // part of the screen would be out of reach.
  EXPECT_LE(marco.right(), area->viewport()->width());
  EXPECT_LE(marco.bottom(), area->viewport()->height());
}

TEST_F(PruebaMenu, Logo_Abre_Drivers_Y_btnCC_Cierra) {
  ventana->show();
  QStringList modales;
  // Stands in for the user: it notes which dialog was opened and cancels it, so the double click
  // does not block the test.
  dialogos->al_modal = [&](QDialog* d) {
    modales << d->objectName();
    return int(mrCancel);
  };
  QTest::mouseDClick(ventana->Image1, Qt::LeftButton);
  EXPECT_EQ(modales, QStringList{QStringLiteral("DriversView")});
  ventana->btnCC->click();
  EXPECT_FALSE(ventana->isVisible());
}

// The menu dump: the number dialog answers with the code typed.
class PruebaVolcadoMenu : public PruebaMenu {
 protected:
  // Points TMPDIR at a private directory before any dump, so the CSV is written there and its
  // presence or absence depends on this test alone.
  void SetUp() override {
    PruebaMenu::SetUp();
    ASSERT_TRUE(temporal_.isValid());
    tmpdir_anterior_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporal_.path().toUtf8());
  }
  // The variable belongs to the whole process; without this, later tests would go on using a
  // directory that is removed with the fixture.
  void TearDown() override {
    qputenv("TMPDIR", tmpdir_anterior_);
    PruebaMenu::TearDown();
  }
  // Installs the answer for the dialogs that follow. The code and the flag are captured by value
  // because the hook runs after this method has returned.
  void Responde(const QString& clave, bool acepta = true) {
    dialogos->al_modal = [this, clave, acepta](QDialog* d) {
      auto* dlg = qobject_cast<TFrmDlg1Float*>(d);
      EXPECT_NE(dlg, nullptr);
      if (!dlg) return int(mrCancel);
      // The texts are noted before the code is typed, so the last of the four is the value the
      // dialog opened with.
      titulos_ << dlg->windowTitle() << dlg->Label_Titulo_1->text() << dlg->Label_Titulo_2->text()
               << dlg->EditValor->text();
      dlg->EditValor->setText(clave);
      if (!acepta) return int(mrCancel);
      dlg->BTN_Aceptar->click();
      // The result is read back from the dialog after the click, so an entry that the dialog
      // itself refuses counts as cancelled.
      return dlg->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
  }
  QString Archivo() const { return temporal_.filePath(QStringLiteral("Menu-Tesoreria.csv")); }

  QStringList titulos_;

 private:
  QTemporaryDir temporal_;
  QByteArray tmpdir_anterior_;
};

TEST_F(PruebaVolcadoMenu, Clave_Correcta_Escribe_El_Arbol_En_ANSI_Con_CRLF) {
  Responde(QStringLiteral("52870825"));
  ventana->Panel5Click();
  EXPECT_EQ(titulos_, (QStringList{"Uso Interno", "Codigos de Menú", "Clave", "0"}));
  QFile f(Archivo());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray contenido = f.readAll();
  // The expected text is one byte per character, with \xED for the accented i. The literal is
  // split after it because the next letter, a, is also a hexadecimal digit and would be taken into
  // the escape.
  EXPECT_TRUE(
      contenido.startsWith("Archivo - MenuItem1\r\n;Impresoras - Impresoras1\r\n;Salir Alt F4 - Salir1\r\n"
                           "Transacciones - MenuItem4\r\n;Movimiento Tesorer\xED"
                           "a - ZEV_TE_01_01\r\n"))
      << contenido.left(200).toStdString();
  // A separator is written too, with "-" as its caption, which gives ";- - MenuItem9".
  EXPECT_TRUE(contenido.contains("\r\n;- - MenuItem9\r\n;Calculo de Vencimientos - ZEV_TE_01_088\r\n"));
  // MenuItem12 is hidden in the window but still appears in the dump.
  EXPECT_TRUE(contenido.contains("\r\n;Refoliacion de Vencimientos - MenuItem12\r\n"));
  EXPECT_TRUE(
      contenido.contains("\r\n;Informe Remesas - ZEV_TE_04_10\r\n;;Por Folio - ZEV_TE_04_10_01\r\n"
                         ";;Por Periodo - ZEV_TE_04_10_02\r\nVentana - MenuItem33\r\n;Cascada - MenuItem34\r\n"
                         ";Mosaico - MenuItem35\r\n"));
  EXPECT_TRUE(contenido.endsWith("Ayuda - MenuItem36\r\n;Acerca de - MenuItem37\r\n"));
  // Equal counts mean that each line feed has its carriage return.
  EXPECT_EQ(contenido.count("\r\n"), contenido.count("\n"));
  EXPECT_EQ(contenido.count("\r\n"), 46);
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// The first code differs from the accepted one in its last digit; the second is right but the
// dialog is cancelled. Neither is reported to the user.
TEST_F(PruebaVolcadoMenu, Clave_Incorrecta_O_Cancelada_No_Escribe_Nada) {
  Responde(QStringLiteral("52870826"));
  ventana->Panel5Click();
  Responde(QStringLiteral("52870825"), false);
  ventana->Panel5Click();
  EXPECT_FALSE(QFile::exists(Archivo()));
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// A code in the ini file replaces the usual one instead of adding to it: the code that works in
// the other tests is refused here and the configured one is accepted.
TEST_F(PruebaVolcadoMenu, La_Clave_Viene_Del_Archivo_De_Configuracion) {
  TArchivoIni ini(sArchivo_Ini);
  ASSERT_TRUE(ini.Escribe_Texto(QStringLiteral("General"), QStringLiteral("ClaveMenu"), QStringLiteral("1234")));
  Responde(QStringLiteral("52870825"));
  ventana->Panel5Click();
  EXPECT_FALSE(QFile::exists(Archivo()));
  Responde(QStringLiteral("1234"));
  ventana->Panel5Click();
  EXPECT_TRUE(QFile::exists(Archivo()));
}

TEST_F(PruebaVolcadoMenu, Un_Clic_En_Panel5_Pide_La_Clave) {
  ventana->show();
  Responde(QStringLiteral("52870825"));
  // Goes through a real mouse event, where the other tests call Panel5Click directly.
  QTest::mouseClick(ventana->Panel5, Qt::LeftButton);
  EXPECT_TRUE(QFile::exists(Archivo()));
}

// The printer chosen in "&Impresoras" is the printer of the run: the next print goes to it,
// the dialog opens on it again, and a cancelled dialog leaves it as it was.
TEST_F(PruebaMenu, La_Impresora_Elegida_Es_La_De_La_Siguiente_Impresion) {
  // The choice is kept outside the fixture, so it is cleared at both ends: no earlier test affects
  // this one and no later test prints to its file.
  Borra_Impresora_Ejecucion();
  QTemporaryDir dir;
  const QString elegido = dir.filePath(QStringLiteral("elegida.pdf"));
  // Collects the file name each opening starts with: empty the first time, the chosen file the
  // second.
  QStringList abiertos_en;
  dialogos->al_modal = [&](QDialog* d) {
    auto* dlg = qobject_cast<QPrintDialog*>(d);
    EXPECT_NE(dlg, nullptr);
    if (!dlg) return int(mrCancel);
    EXPECT_EQ(dlg->objectName(), QStringLiteral("PrintDialog1"));
    abiertos_en << dlg->printer()->outputFileName();
    // The user chooses printing to a file.
    dlg->printer()->setOutputFileName(elegido);
    return int(mrOk);
  };
  ventana->Item_Menu(QStringLiteral("Impresoras1"))->trigger();
  EXPECT_EQ(Impresora_Ejecucion().sArchivo, elegido);

  QPrinter siguiente;
  Prepara_Impresora(siguiente);
  // Only the file name was set in the dialog; its pdf suffix is what makes Qt select the PDF
  // format.
  EXPECT_EQ(siguiente.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(siguiente.outputFileName(), elegido);
  {
    // The inner block ends the painter, and with it the print job, before the file's size is
    // measured.
    QPainter pintor;
    ASSERT_TRUE(pintor.begin(&siguiente));
    pintor.drawText(100, 100, QStringLiteral("Prueba"));
  }
  EXPECT_GT(QFileInfo(elegido).size(), 0);

  dialogos->al_modal = [&](QDialog* d) {
    auto* dlg = qobject_cast<QPrintDialog*>(d);
    abiertos_en << dlg->printer()->outputFileName();
    // Changes the dialog's printer and then cancels, so the checks below show that only an
    // accepted dialog is remembered.
    dlg->printer()->setOutputFileName(dir.filePath(QStringLiteral("otra.pdf")));
    return int(mrCancel);
  };
  ventana->Item_Menu(QStringLiteral("Impresoras1"))->trigger();
  EXPECT_EQ(abiertos_en, (QStringList{QString(), elegido}));
  EXPECT_EQ(Impresora_Ejecucion().sArchivo, elegido);
  Borra_Impresora_Ejecucion();
}

TEST(VolcadoMenu, Niveles_Y_Separadores) {
  const QList<TItem_Menu> menu = {
      {"&Uno", "A", {{"-", "S1", {}}, {"&Dos && tres", "B", {{"Cuatro", "C", {{"Cinco", "D", {}}}}}}}},
      {"Seis", "E", {}}};
  // Each level adds one semicolon, so Cinco, three levels down, gets three. Every ampersand is
  // dropped, doubled ones included, which leaves two blanks in "Dos  tres".
  EXPECT_EQ(Lineas_Volcado_Menu(menu),
            (QStringList{"Uno - A", ";- - S1", ";Dos  tres - B", ";;Cuatro - C", ";;;Cinco - D", "Seis - E"}));
}

// The folder does not exist, so the file cannot be opened; the function answers false and puts the
// reason in error.
TEST(VolcadoMenu, Archivo_Que_No_Se_Puede_Crear_Informa_El_Error) {
  QString error;
  EXPECT_FALSE(Escribe_Volcado_Menu(QStringLiteral("/no-existe/carpeta/Menu-Tesoreria.csv"), {{"A", "B", {}}}, error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
