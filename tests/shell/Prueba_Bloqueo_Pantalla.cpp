// The lock screen: the unlock flow against the login table, the screen driven headless from
// the main window's input hook, and the status bar panels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Archivo_Ini.h"
#include "Barra_Estado.h"
#include "Base_Datos_Prueba.h"
#include "Cifrado.h"
#include "Clave_Acceso.h"
#include "Credenciales.h"
#include "DM_Global_Var.h"
#include "Desbloqueo.h"
#include "Dialogos_Qt.h"
#include "Estado_Ventana.h"
#include "Frm_BloqueoPantalla.h"
#include "Menu_Tesoreria.h"
#include "Plataforma.h"

namespace {

const QString kDebe = QStringLiteral("¡Debe Ingresar Clave! ");
const QString kIncorrecta = QStringLiteral("¡Clave Incorrecta! ");

// Each test starts locked against a login table holding one row, so a cleared lock flag can only
// come from the unlock code under test. The helpers write the two inputs that code reads: the
// login row and the General section of the ini file.
class PruebaDesbloqueo : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    bPantalla_Bloqueada = true;
  }
  // The login row of PRUEBA; null texts are written as NULL.
  void Fija_Login(const QString& password, const QString& empresa = QStringLiteral("001"),
                  const QString& expiracion = QString(), const QString& estado = QStringLiteral("ACTIVO")) {
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    // Emptying the table first lets a test call this repeatedly and still have exactly one login
    // row. An ASSERT here returns from the helper only; the calling test goes on.
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM KX_SYS_LOGIN")));
    // There is no column list, so the values follow the table's own column order: a column added
    // or moved there breaks this insert.
    q.prepare(QStringLiteral("INSERT INTO KX_SYS_LOGIN VALUES ('PRUEBA', ?, ?, 'prueba', ?, ?)"));
    q.addBindValue(password);
    // An invalid QVariant is bound as NULL, while an empty but non-null string would be stored as
    // text. The null test therefore has to be isNull(), not isEmpty().
    q.addBindValue(empresa.isNull() ? QVariant() : QVariant(empresa));
    q.addBindValue(expiracion.isNull() ? QVariant() : QVariant(expiracion));
    q.addBindValue(estado);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
  }
  void Fija_General(const QString& clave, const QString& valor) {
    TArchivoIni(sArchivo_Ini).Escribe_Texto(QStringLiteral("General"), clave, valor);
  }
  static QString Fecha_Almacen(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }
};

TEST_F(PruebaDesbloqueo, ContraLaTablaDeLogins) {
  // Both dates are taken from the current clock, so the expired and not yet expired cases stay
  // true whenever the test runs.
  const QString ayer = Fecha_Almacen(QDateTime::currentDateTime().addDays(-1));
  const QString manana = Fecha_Almacen(QDateTime::currentDateTime().addDays(1));
  struct TCaso {
    const char* nombre;
    QString guardada, empresa, expiracion, estado;
    QString escrita;
    TResultado_Desbloqueo resultado;
    QString mensaje;  // empty: none
  };
  const QString e = QStringLiteral("001");
  const QString activo = QStringLiteral("ACTIVO");
  // The rows also fix the order of the checks. The password is judged before expiry and state:
  // "vencida y mala" reports a wrong password and stays locked, while the same expired row with
  // the right password ends the run. One blank counts as nothing typed, two blanks as a wrong
  // password, and a login with a NULL company refuses even the right one.
  const std::vector<TCaso> casos = {
      {"correcta", "secreta", e, {}, activo, "secreta", TResultado_Desbloqueo::Desbloqueada, {}},
      {"vacia", "secreta", e, {}, activo, "", TResultado_Desbloqueo::Sigue_Bloqueada, kDebe},
      {"un blanco", "secreta", e, {}, activo, " ", TResultado_Desbloqueo::Sigue_Bloqueada, kDebe},
      {"dos blancos", "secreta", e, {}, activo, "  ", TResultado_Desbloqueo::Sigue_Bloqueada, kIncorrecta},
      {"incorrecta", "secreta", e, {}, activo, "otra", TResultado_Desbloqueo::Sigue_Bloqueada, kIncorrecta},
      // Compared in code: letter case counts, as it would not in a case-blind collation.
      {"mayusculas", "secreta", e, {}, activo, "SECRETA", TResultado_Desbloqueo::Sigue_Bloqueada, kIncorrecta},
      {"comodin", "secreta", e, {}, activo, "%", TResultado_Desbloqueo::Sigue_Bloqueada, kIncorrecta},
      {"inyeccion", "secreta", e, {}, activo, "' OR '1'='1", TResultado_Desbloqueo::Sigue_Bloqueada, kIncorrecta},
      {"sin empresa", "secreta", {}, {}, activo, "secreta", TResultado_Desbloqueo::Sigue_Bloqueada, kIncorrecta},
      {"vence manana", "secreta", e, manana, activo, "secreta", TResultado_Desbloqueo::Desbloqueada, {}},
      // Expired or blocked with the right password: the run ends at once, without a message.
      {"vencida", "secreta", e, ayer, activo, "secreta", TResultado_Desbloqueo::Termina, {}},
      {"bloqueada", "secreta", e, {}, "BLOQUEADO", "secreta", TResultado_Desbloqueo::Termina, {}},
      {"vencida y mala", "secreta", e, ayer, activo, "mala", TResultado_Desbloqueo::Sigue_Bloqueada, kIncorrecta},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Fija_Login(c.guardada, c.empresa, c.expiracion, c.estado);
    // The recorded messages and the exit counter outlive a case. Without this reset the second
    // case with a message would find two, and every case after the first Termina would see a count
    // left over from before.
    dialogos->mensajes.clear();
    salida->veces = 0;
    bPantalla_Bloqueada = true;
    TDesbloqueo_Pantalla d;
    EXPECT_EQ(d.Acepta(c.escrita), c.resultado);
    // Termina leaves the flag set as well: ending the run is not an unlock, so only Desbloqueada
    // may clear it.
    EXPECT_EQ(bPantalla_Bloqueada, c.resultado != TResultado_Desbloqueo::Desbloqueada);
    // The exit is requested exactly once when the run must end, and not at all for the other two
    // results.
    EXPECT_EQ(salida->veces, c.resultado == TResultado_Desbloqueo::Termina ? 1 : 0);
    if (c.mensaje.isEmpty()) {
      EXPECT_TRUE(dialogos->mensajes.isEmpty());
    } else {
      // ASSERT rather than EXPECT, since the next lines read the last message and need one to
      // exist.
      ASSERT_EQ(dialogos->mensajes.size(), 1);
      EXPECT_EQ(dialogos->Ultimo().texto, c.mensaje);
      EXPECT_EQ(dialogos->Ultimo().titulo, QStringLiteral("Pantalla Bloqueada"));
    }
  }
}

// The missing login is noticed before the empty password. In the other order this call would show
// the "Debe Ingresar Clave" message and stay locked instead of ending the run.
TEST_F(PruebaDesbloqueo, SinLoginTerminaAunConClaveVacia) {
  Fija_Login(QStringLiteral("secreta"));
  sLogin_sistema.clear();
  TDesbloqueo_Pantalla d;
  EXPECT_EQ(d.Acepta(QString()), TResultado_Desbloqueo::Termina);
  EXPECT_EQ(salida->veces, 1);
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(PruebaDesbloqueo, LaClaveSeCodificaComoLaGuardada) {
  // Crypt = 0 with CrypKey = 1 compares as typed.
  Fija_General(QStringLiteral("Crypt"), QStringLiteral("0"));
  // Fija_General keeps what earlier steps wrote, so each stage of this test only changes the
  // switches that differ from the stage before.
  Fija_General(QStringLiteral("CrypKey"), QStringLiteral("1"));
  Fija_Login(QStringLiteral("secreta"));
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QStringLiteral("secreta")), TResultado_Desbloqueo::Desbloqueada);

  Fija_General(QStringLiteral("Crypt"), QStringLiteral("1"));
  Fija_General(QStringLiteral("CrypKey"), QStringLiteral("0"));
  // With these switches the row holds the password as Invierte_Caracteres returns it, and the
  // typed text has to be put through the same change before the two are compared.
  Fija_Login(Invierte_Caracteres(QStringLiteral("secreta")));
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QStringLiteral("secreta")), TResultado_Desbloqueo::Desbloqueada);
  // Typing the stored form itself is refused, so reading the table does not give a usable
  // password. This attempt also leaves the first of the two kIncorrecta messages counted further
  // down.
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(Invierte_Caracteres(QStringLiteral("secreta"))),
            TResultado_Desbloqueo::Sigue_Bloqueada);

  // Both on: the encryption control with the key of the remote registry.
  QFile reg(QDir(Carpeta()).filePath(QStringLiteral("LLAVES.reg")));
  ASSERT_TRUE(reg.open(QIODevice::WriteOnly));
  // Login.ini points at this export piece by piece: Maquina is the file's base name, Directorio
  // and Path joined give the section, and VALUE names the entry whose text is the encryption key.
  reg.write("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\ZEV]\r\n\"Clave\"=\"k-2026\"\r\n");
  reg.close();
  const QString login = QDir(Carpeta()).filePath(QStringLiteral("Login.ini"));
  TArchivoIni l(login);
  l.Escribe_Texto(QStringLiteral("Key"), QStringLiteral("Maquina"), QStringLiteral("LLAVES"));
  l.Escribe_Texto(QStringLiteral("Key"), QStringLiteral("Directorio"), QStringLiteral("HKEY_LOCAL_MACHINE"));
  l.Escribe_Texto(QStringLiteral("Key"), QStringLiteral("Path"), QStringLiteral("Software\\ZEV"));
  l.Escribe_Texto(QStringLiteral("Key"), QStringLiteral("VALUE"), QStringLiteral("Clave"));
  Fija_General(QStringLiteral("sPathLogin"), login);
  // Crypt is still 1 from the stage above, so now both switches are on. The 7 shows that CrypKey
  // does not have to be exactly 1 to count as on.
  Fija_General(QStringLiteral("CrypKey"), QStringLiteral("7"));
  // The key goes first and the text second. The row must be encrypted with the same key the
  // registry export holds, or the right password would not match.
  Fija_Login(TControl_Cifrado().EncryptString(QStringLiteral("k-2026"), QStringLiteral("secreta")));
  bPantalla_Bloqueada = true;
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QStringLiteral("secreta")), TResultado_Desbloqueo::Desbloqueada);
  // One letter short is refused even though the line above has already cleared the lock flag, so
  // the answer rests on the password and not on the flag.
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QStringLiteral("secret")), TResultado_Desbloqueo::Sigue_Bloqueada);
  EXPECT_EQ(dialogos->Textos(), (QStringList{kIncorrecta, kIncorrecta}));

  // The key cannot be read: the fatal message, and the run ends without unlocking.
  l.Escribe_Texto(QStringLiteral("Key"), QStringLiteral("Maquina"), QStringLiteral("NINGUNA"));
  // The successful unlock above left the flag false and the list holds two messages, so both are
  // put back before the failing attempt is checked.
  dialogos->mensajes.clear();
  bPantalla_Bloqueada = true;
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QStringLiteral("secreta")), TResultado_Desbloqueo::Termina);
  EXPECT_TRUE(bPantalla_Bloqueada);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_TRUE(dialogos->Ultimo().texto.contains(QStringLiteral("Error en conexión a: NINGUNA")));
}

// With ActiveDirectory on and a WinNT path, an attempt first shows the notice and then goes on to
// the login table, which decides the result.
TEST_F(PruebaDesbloqueo, UnaRutaWinNTSeValidaContraLaTablaDeLoginsConAviso) {
  Fija_General(QStringLiteral("ActiveDirectory"), QStringLiteral("Si"));
  Fija_General(QStringLiteral("PathLoginAD"), QStringLiteral("WinNT://ZEV"));
  Fija_Login(QStringLiteral("secreta"));
  const QString aviso = Texto_Sin_Directorio_WinNT(QStringLiteral("WinNT://ZEV"));
  EXPECT_TRUE(aviso.contains(QStringLiteral("WinNT://ZEV")));
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QStringLiteral("mala")), TResultado_Desbloqueo::Sigue_Bloqueada);
  EXPECT_EQ(dialogos->Textos(), (QStringList{aviso, kIncorrecta}));
  EXPECT_EQ(TDesbloqueo_Pantalla().Acepta(QStringLiteral("secreta")), TResultado_Desbloqueo::Desbloqueada);
  // The list is not cleared between the two attempts: the first adds the notice and the wrong
  // password message, the second adds only its own notice.
  EXPECT_EQ(dialogos->Textos(), (QStringList{aviso, kIncorrecta, aviso}));
}

// The main window with its hook; the lock screen is driven by the scripted modal seam.
class PruebaPantallaBloqueo : public PruebaDesbloqueo {
 protected:
  void SetUp() override {
    PruebaDesbloqueo::SetUp();
    // Undoes the locked start of the base fixture: these tests begin unlocked and expect the
    // user's input to bring up the screen.
    bPantalla_Bloqueada = false;
    ventana = std::make_unique<TfrmTesoreria>(TfrmTesoreria::TSin_Inicio{});
    frmTesoreria = ventana.get();
    ventana->show();
    Fija_Login(QStringLiteral("secreta"));
  }
  void TearDown() override {
    // The window is destroyed first, while the global pointer and the database fixture it may use
    // are still there. Only then is the pointer cleared, so that it never dangles into the next
    // test.
    ventana.reset();
    frmTesoreria = nullptr;
    PruebaDesbloqueo::TearDown();
  }
  // The key is sent to the window's MDI area, not to the lock screen, so it stands for ordinary
  // work in the main window passing through the hook.
  void Tecla() { QTest::keyClick(ventana->MDIClient, Qt::Key_X); }
  std::unique_ptr<TfrmTesoreria> ventana;
};

TEST_F(PruebaPantallaBloqueo, LaPrimeraEntradaTrasElPeriodoBloqueaHastaLaClaveCorrecta) {
  fTiempo_Bloqueo = 60;
  // The idle count is set by hand to one second over the 60 second period, which saves waiting for
  // real ticks.
  ventana->Estado->Inactividad.iSegundos_Inactivo = 61;
  int pantallas = 0;
  // This function stands in for the modal loop: it receives the dialog, acts as the user, and its
  // return value serves as the modal result. Nothing is shown unless it calls show() itself.
  dialogos->al_modal = [&](QDialog* d) {
    ++pantallas;
    auto* frm = qobject_cast<TFrm_BloqueoPantalla*>(d);
    EXPECT_NE(frm, nullptr);
    // ASSERT cannot be used here because it expands to a plain return, which does not compile in a
    // lambda that returns int. EXPECT followed by a return does the same job.
    if (!frm) return int(mrCancel);
    EXPECT_TRUE(bPantalla_Bloqueada);
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Pantalla Bloqueada"));
    EXPECT_EQ(frm->size(), QSize(336, 138));
    EXPECT_EQ(frm->parentWidget(), ventana.get());
    EXPECT_EQ(frm->ed_clave->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(frm->Btn_Aceptar->isDefault());
    frm->show();
    // Neither the close box nor Escape close it while locked; the password is cleared.
    QTest::keyClicks(frm->ed_clave, QStringLiteral("abc"));
    EXPECT_FALSE(frm->close());
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(frm->ed_clave->text().isEmpty());
    QTest::keyClicks(frm->ed_clave, QStringLiteral("abc"));
    QTest::keyClick(frm->ed_clave, Qt::Key_Escape);
    EXPECT_TRUE(frm->isVisible());
    // Input while the screen is up never starts a second one.
    Tecla();
    // The hook sees this key and this movement while the flag is set. A second screen would call
    // the function again and raise the count checked after the outer key.
    QTest::mouseMove(ventana->MDIClient, QPoint(10, 10));

    // The "abc" typed before Escape is gone too: this click reports an empty password, not a wrong
    // one.
    frm->Btn_Aceptar->click();
    QTest::keyClicks(frm->ed_clave, QStringLiteral("mala"));
    frm->Btn_Aceptar->click();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(frm->ed_clave->text().isEmpty());
    EXPECT_EQ(dialogos->Textos(), (QStringList{kDebe, kIncorrecta}));
    // Failed attempts must leave the result at mrNone, since a modal result would end the dialog
    // with the program still locked.
    EXPECT_EQ(frm->result(), int(mrNone));

    QTest::keyClicks(frm->ed_clave, QStringLiteral("secreta"));
    // Return in the password field reaches the default button, so it takes the same path as the
    // click.
    QTest::keyClick(frm->ed_clave, Qt::Key_Return);
    EXPECT_FALSE(bPantalla_Bloqueada);
    EXPECT_FALSE(frm->isVisible());
    return frm->result();
  };
  Tecla();
  EXPECT_EQ(pantallas, 1);
  EXPECT_FALSE(bPantalla_Bloqueada);
  // Counting again: the next input within the period only resets.
  Tecla();
  EXPECT_EQ(pantallas, 1);
  // The key that follows the unlock sets the count back to 0, so a new full period has to pass
  // before the next lock.
  EXPECT_EQ(ventana->Estado->Inactividad.iSegundos_Inactivo, 0);
}

// With the Qt seam the screen runs its own modal loop inside the hook; the key that brought it
// up reaches its field once the screen is unlocked.
TEST_F(PruebaPantallaBloqueo, ConElDialogoModalDeQtLaTeclaLlegaTrasDesbloquear) {
  // The subwindow takes ownership of the field, and the MDI area of the subwindow, so nothing here
  // needs deleting.
  auto* campo = new QLineEdit;
  ventana->MDIClient->addSubWindow(campo)->show();
  fTiempo_Bloqueo = 60;
  ventana->Estado->Inactividad.iSegundos_Inactivo = 61;
  TDialogosQt qt;
  Establece_Dialogos(&qt);
  // The starting values are the failing ones. If the timer never finds the lock screen, all three
  // checks below fail instead of passing unnoticed.
  bool modal = false, sigue_tras_cerrar = false, texto_antes = true;
  // A zero timer fires only when an event loop runs. Here that is the dialog's own loop, entered
  // from inside the keyClick below, so it has to be set before the key is sent.
  QTimer::singleShot(0, [&] {
    auto* frm = qobject_cast<TFrm_BloqueoPantalla*>(QApplication::activeModalWidget());
    if (!frm) return;
    modal = frm->isModal() && frm->isVisible();
    frm->close();
    sigue_tras_cerrar = frm->isVisible();
    texto_antes = !campo->text().isEmpty();
    frm->ed_clave->setText(QStringLiteral("secreta"));
    // The right password is what ends the modal loop; without it keyClick would not return and the
    // test would hang.
    frm->Btn_Aceptar->click();
  });
  // This call blocks while the screen is up and delivers the key to the field after the unlock.
  QTest::keyClick(campo, Qt::Key_X);
  // The fixture's dialogs are put back before the local object goes out of scope, or the program
  // would keep a pointer to a destroyed one.
  Establece_Dialogos(dialogos.get());
  EXPECT_TRUE(modal);
  EXPECT_TRUE(sigue_tras_cerrar);
  EXPECT_FALSE(texto_antes);
  EXPECT_FALSE(bPantalla_Bloqueada);
  EXPECT_EQ(campo->text(), QStringLiteral("x"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PruebaPantallaBloqueo, ElMovimientoDelRatonTambienBloquea) {
  fTiempo_Bloqueo = 120;
  ventana->Estado->Inactividad.iSegundos_Inactivo = 121;
  int pantallas = 0;
  dialogos->al_modal = [&](QDialog*) {
    ++pantallas;
    // The real unlock never runs in this test, so the function clears the flag in its place. The
    // second movement then finds an unlocked program with a fresh count.
    bPantalla_Bloqueada = false;
    return int(mrOk);
  };
  QTest::mouseMove(ventana->MDIClient, QPoint(20, 20));
  QTest::mouseMove(ventana->MDIClient, QPoint(30, 30));
  EXPECT_EQ(pantallas, 1);
}

TEST_F(PruebaPantallaBloqueo, UnPeriodoDeUnSegundoOMenosNuncaBloquea) {
  int pantallas = 0;
  dialogos->al_modal = [&](QDialog*) {
    ++pantallas;
    return int(mrCancel);
  };
  // The limit itself is included: exactly 1.0 turns locking off, just as 0.5 and 0.0 do, however
  // long the idle time.
  for (double periodo : {1.0, 0.5, 0.0}) {
    fTiempo_Bloqueo = periodo;
    ventana->Estado->Inactividad.iSegundos_Inactivo = 100000;
    Tecla();
    QTest::mouseMove(ventana->MDIClient, QPoint(5, 5));
    // With locking off the hook does not even reset the count, which stays at 100000 after a key
    // and a movement.
    EXPECT_EQ(ventana->Estado->Inactividad.iSegundos_Inactivo, 100000);
  }
  EXPECT_EQ(pantallas, 0);
  EXPECT_FALSE(bPantalla_Bloqueada);
}

TEST_F(PruebaPantallaBloqueo, UnLoginVencidoTerminaYLaPantallaSeCierra) {
  Fija_Login(QStringLiteral("secreta"), QStringLiteral("001"), Fecha_Almacen(QDateTime::currentDateTime().addSecs(-5)));
  fTiempo_Bloqueo = 60;
  ventana->Estado->Inactividad.iSegundos_Inactivo = 61;
  dialogos->al_modal = [&](QDialog* d) {
    auto* frm = static_cast<TFrm_BloqueoPantalla*>(d);
    frm->show();
    QTest::keyClicks(frm->ed_clave, QStringLiteral("secreta"));
    frm->Btn_Aceptar->click();
    // Termina does not clear the lock flag, yet the screen has to close here, so its refusal to
    // close must give way when the run is ending.
    EXPECT_FALSE(frm->isVisible());
    return frm->result();
  };
  Tecla();
  EXPECT_EQ(salida->veces, 1);
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(PruebaPantallaBloqueo, UnErrorDeBaseDeDatosSeMuestraYLaPantallaSigue) {
  fTiempo_Bloqueo = 60;
  ventana->Estado->Inactividad.iSegundos_Inactivo = 61;
  dialogos->al_modal = [&](QDialog* d) {
    auto* frm = static_cast<TFrm_BloqueoPantalla*>(d);
    frm->show();
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    // The table is dropped after the screen is up, so the failure happens inside the unlock query
    // itself.
    EXPECT_TRUE(q.exec(QStringLiteral("DROP TABLE KX_SYS_LOGIN")));
    QTest::keyClicks(frm->ed_clave, QStringLiteral("secreta"));
    frm->Btn_Aceptar->click();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(bPantalla_Bloqueada);
    EXPECT_TRUE(frm->ed_clave->text().isEmpty());
    // The screen refuses to close while the flag is set, so the test clears it by hand to get out.
    bPantalla_Bloqueada = false;
    frm->close();
    return frm->result();
  };
  Tecla();
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, QStringLiteral("Error SQL"));
}

TEST_F(PruebaPantallaBloqueo, LaBarraDeEstadoMuestraUsuarioFechaHoraYCompilacion) {
  QStatusBar* barra = ventana->StatusBar1;
  // The loop indexes this list up to kPaneles_Estado, so a new panel needs its initial text added
  // here.
  const QStringList iniciales = {"ZEV", "Usuario", "Fecha:", "Hora:", "Fecha Modulo:"};
  for (int i = 0; i < kPaneles_Estado; ++i)
    EXPECT_EQ(barra->findChild<QLabel*>(QStringLiteral("StatusBar1_Panel%1").arg(i))->text(), iniciales[i]);
  EXPECT_EQ(ventana->Estado->Timer1->interval(), 1000);
  EXPECT_TRUE(ventana->Estado->Timer1->isActive());
  EXPECT_TRUE(ventana->Estado->Timer2->isActive());

  sempresa_usuario = QStringLiteral("001");
  snombre_usuario = QStringLiteral("Ana Pérez");
  const int antes = ventana->Estado->Inactividad.iSegundos_Inactivo;
  // The slot is called directly to get exactly one tick: it adds one second of idle time and
  // rewrites the panel texts.
  ventana->Estado->Timer1Timer();
  EXPECT_EQ(ventana->Estado->Inactividad.iSegundos_Inactivo, antes + 1);
  EXPECT_EQ(ventana->Estado->Paneles[0]->text(), QStringLiteral("ZEV"));
  EXPECT_EQ(ventana->Estado->Paneles[1]->text(), QStringLiteral("Usuario: PRUEBA - 001 - Ana Pérez"));
  const QString fecha = ventana->Estado->Paneles[2]->text();
  // Midnight may pass between the tick and this check, in which case the panel still holds
  // yesterday's date.
  EXPECT_TRUE(fecha == QStringLiteral("Fecha: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) ||
              fecha ==
                  QStringLiteral("Fecha: ") + QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")))
      << fecha.toStdString();
  EXPECT_TRUE(ventana->Estado->Paneles[3]->text().startsWith(QStringLiteral("Hora: ")));
  EXPECT_TRUE(ventana->Estado->Paneles[4]->text().startsWith(QStringLiteral("Fecha Compilacion: ")));
  // Every text shows whole ("15/12/2026", not "15/12/202").
  ventana->resize(1400, 700);
  ventana->show();
  // The new size reaches the panels through pending layout events, so these must run before any
  // width is measured.
  QCoreApplication::processEvents();
  // The last panel is left out of the width check.
  for (int i = 0; i < kPaneles_Estado - 1; ++i) {
    const QLabel* panel = ventana->Estado->Paneles[i];
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()))
        << panel->text().toStdString();
  }
}

TEST(TextoCompilacion, ProduccionSoloEnLaUnidadZ) {
  EXPECT_EQ(Texto_Compilacion("01/02/2026 10:00:00", "812", "Z:\\Fuentes\\Tesoreria", "jperez"),
            QStringLiteral("Fecha Compilacion: 01/02/2026 10:00:00 Version SVN= 812 Prod"));
  EXPECT_EQ(Texto_Compilacion("01/02/2026 10:00:00", "812", "/home/jperez/build", "jperez"),
            QStringLiteral("Fecha Compilacion: 01/02/2026 10:00:00 Version SVN= 812 jperez"));
  // A Z elsewhere in the path does not count: only the drive decides between "Prod" and the user's
  // name.
  EXPECT_EQ(Texto_Compilacion("x", "1", "C:\\Z", "u"), QStringLiteral("Fecha Compilacion: x Version SVN= 1 u"));
}

TEST_F(PruebaDesbloqueo, ElArchivoFrontSeBuscaEnDirAppEnCadaTick) {
  const QString dir = QDir(Carpeta()).filePath(QStringLiteral("app"));
  QDir().mkpath(dir);
  Fija_General(QStringLiteral("DirApp"), dir);
  Lee_Archivo_Front();
  EXPECT_EQ(sArchivo_Front, dir + QLatin1Char('/') + kArchivo_Front);
  // The path is set even though the file does not exist yet, and -1 marks the missing date.
  EXPECT_EQ(iFecha_Archivo_Front, -1);

  QFile front(sArchivo_Front);
  ASSERT_TRUE(front.open(QIODevice::WriteOnly));
  front.close();
  const QDateTime cuando(QDate(2025, 7, 14), QTime(16, 45, 31));
  // setFileTime works only on an open file, hence the second open. The time chosen has no
  // milliseconds, so the comparison in whole seconds below is exact.
  ASSERT_TRUE(front.open(QIODevice::ReadWrite));
  ASSERT_TRUE(front.setFileTime(cuando, QFileDevice::FileModificationTime));
  front.close();
  // The setting is unchanged, so the second call shows that the file is looked up again each time
  // and a file that appears later is picked up.
  Lee_Archivo_Front();
  EXPECT_EQ(iFecha_Archivo_Front, cuando.toSecsSinceEpoch());
}

}  // namespace
