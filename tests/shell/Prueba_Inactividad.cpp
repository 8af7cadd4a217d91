// The idle count and its lock decision, the application's input hook and the keep-alive.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSqlQuery>
#include <QTimerEvent>
#include <QWheelEvent>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Inactividad.h"

namespace {

struct TCaso_Entrada {
  const char* nombre;
  double fTiempo_Bloqueo;
  int iSegundos_Antes;
  bool bBloqueada_Antes;
  TAccion_Entrada accion;
  int iSegundos_Despues;
  bool bBloqueada_Despues;
};

class PruebaEntrada : public ::testing::TestWithParam<TCaso_Entrada> {
 protected:
  void TearDown() override { Restablece_Variables_Globales(); }
};

TEST_P(PruebaEntrada, DecideSegunPeriodoCuentaYBloqueo) {
  const TCaso_Entrada& c = GetParam();
  fTiempo_Bloqueo = c.fTiempo_Bloqueo;
  bPantalla_Bloqueada = c.bBloqueada_Antes;
  TControl_Inactividad control;
  control.iSegundos_Inactivo = c.iSegundos_Antes;
  EXPECT_EQ(control.Registra_Entrada(), c.accion);
  EXPECT_EQ(control.iSegundos_Inactivo, c.iSegundos_Despues);
  EXPECT_EQ(bPantalla_Bloqueada, c.bBloqueada_Despues);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PruebaEntrada,
    ::testing::Values(
        // No period (TIMER absent) or 1 second (TIMER not an integer): never a lock, count untouched.
        TCaso_Entrada{"SinPeriodo", 0, 5000, false, TAccion_Entrada::Ninguna, 5000, false},
        TCaso_Entrada{"PeriodoUno", 1, 5000, false, TAccion_Entrada::Ninguna, 5000, false},
        TCaso_Entrada{"PeriodoNegativo", -60, 5000, false, TAccion_Entrada::Ninguna, 5000, false},
        TCaso_Entrada{"DentroDelPeriodo", 60, 1, false, TAccion_Entrada::Reinicia, 0, false},
        TCaso_Entrada{"JustoEnElPeriodo", 60, 60, false, TAccion_Entrada::Reinicia, 0, false},
        TCaso_Entrada{"PasadoElPeriodo", 60, 61, false, TAccion_Entrada::Bloquea, 61, true},
        // While the lock screen is up every input only resets: no second lock screen.
        TCaso_Entrada{"YaBloqueada", 60, 5000, true, TAccion_Entrada::Reinicia, 0, true},
        TCaso_Entrada{"PeriodoJustoSobreUno", 2, 3, false, TAccion_Entrada::Bloquea, 3, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Inactividad, UnMinutoDeBloqueoCuentaDesdeUnoYReiniciaConCadaEntrada) {
  fTiempo_Bloqueo = 60;
  TControl_Inactividad control;
  // The count starts at 1: 59 ticks reach 60, which only resets.
  for (int i = 0; i < 59; ++i) control.Cuenta_Segundo();
  EXPECT_EQ(control.Registra_Entrada(), TAccion_Entrada::Reinicia);
  // From 0, 60 ticks reach 60 again: still within the period.
  for (int i = 0; i < 60; ++i) control.Cuenta_Segundo();
  EXPECT_EQ(control.Registra_Entrada(), TAccion_Entrada::Reinicia);
  // One tick more and the next input locks; the inputs of the lock screen reset the count.
  for (int i = 0; i < 61; ++i) control.Cuenta_Segundo();
  EXPECT_EQ(control.Registra_Entrada(), TAccion_Entrada::Bloquea);
  EXPECT_EQ(control.Registra_Entrada(), TAccion_Entrada::Reinicia);
  EXPECT_EQ(control.iSegundos_Inactivo, 0);
  Restablece_Variables_Globales();
}

// Records the events it receives, to show that the hook lets them through.
class TReceptor : public QObject {
 public:
  int recibidos = 0;
  bool event(QEvent* e) override {
    ++recibidos;
    QObject::event(e);
    return true;
  }
};

TEST(FiltroEntrada, SoloTecladoYRatonCuentanYNingunEventoSeConsume) {
  fTiempo_Bloqueo = 60;
  TControl_Inactividad control;
  int bloqueos = 0;
  TFiltro_Entrada filtro(control, [&] { ++bloqueos; });
  filtro.Instala();
  TReceptor receptor;

  struct TCaso {
    const char* nombre;
    std::function<std::unique_ptr<QEvent>()> crea;
    bool entrada;
  };
  const QPointF p(5, 5);
  const std::vector<TCaso> casos = {
      {"tecla", [] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"); }, true},
      {"tecla suelta", [] { return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"); },
       true},
      {"movimiento",
       [p] {
         return std::make_unique<QMouseEvent>(QEvent::MouseMove, p, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
       },
       true},
      {"boton",
       [p] {
         return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton,
                                              Qt::NoModifier);
       },
       true},
      {"rueda",
       [p] {
         return std::make_unique<QWheelEvent>(p, p, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                              Qt::NoScrollPhase, false);
       },
       true},
      {"reloj", [] { return std::make_unique<QTimerEvent>(1); }, false},
      {"pintado", [] { return std::make_unique<QPaintEvent>(QRect(0, 0, 1, 1)); }, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    control.iSegundos_Inactivo = 30;
    const int antes = receptor.recibidos;
    auto evento = c.crea();
    QCoreApplication::sendEvent(&receptor, evento.get());
    EXPECT_EQ(receptor.recibidos, antes + 1);
    EXPECT_EQ(control.iSegundos_Inactivo, c.entrada ? 0 : 30);
  }
  // Idle past the period: the first input brings up the lock once and is still delivered.
  control.iSegundos_Inactivo = 61;
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  const int antes = receptor.recibidos;
  QCoreApplication::sendEvent(&receptor, &tecla);
  QCoreApplication::sendEvent(&receptor, &tecla);
  EXPECT_EQ(bloqueos, 1);
  EXPECT_EQ(receptor.recibidos, antes + 2);
  Restablece_Variables_Globales();
}

// The keep-alive reads the server's date through the "MSSQL" command on the test database.
class PruebaConexionViva : public TPruebaBaseDatos {
 protected:
  void Fija_Comando(const QString& instruccion) {
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    q.prepare(
        QStringLiteral("UPDATE KX_SYS_COMANDOS SET Instruccion = ? WHERE Driver = 'MSSQL' AND "
                       "Comando = 'FECHAHORA'"));
    q.addBindValue(instruccion);
    ASSERT_TRUE(q.exec());
    sDriver = QStringLiteral("MSSQL");
  }
  // Ticks until the next keep-alive; -1 when none runs within the limit.
  static int Ticks_Hasta_Consulta(TControl_Conexion& control, QString& texto, int limite = 500) {
    for (int i = 1; i <= limite; ++i)
      if (control.Cuenta_Segundo(texto)) return i;
    return -1;
  }
};

TEST_F(PruebaConexionViva, PrimeraALos60TicksLuegoCada61ConLaFechaDelServidor) {
  Fija_Comando(QStringLiteral("SELECT '2026-12-15 09:07:45.000' AS Fecha_Servidor"));
  iTiempo_Conexion = 60;
  TControl_Conexion control;
  QString texto;
  EXPECT_EQ(Ticks_Hasta_Consulta(control, texto), 60);
  EXPECT_EQ(texto, QStringLiteral("15/12/2026 09:07"));
  EXPECT_EQ(Ticks_Hasta_Consulta(control, texto), 61);
  EXPECT_EQ(Ticks_Hasta_Consulta(control, texto), 61);
}

TEST_F(PruebaConexionViva, SinPeriodoNuncaConsulta) {
  Fija_Comando(QStringLiteral("SELECT no_existe FROM tabla_que_no_existe"));
  for (int periodo : {0, -5}) {
    iTiempo_Conexion = periodo;
    TControl_Conexion control;
    QString texto;
    EXPECT_EQ(Ticks_Hasta_Consulta(control, texto), -1);
  }
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Ticks the keep-alive again while its error box is up, as the timer does during a modal box.
class TDialogos_Con_Ticks final : public IDialogos {
 public:
  explicit TDialogos_Con_Ticks(TControl_Conexion& control) : control_(control) { Establece_Dialogos(this); }
  ~TDialogos_Con_Ticks() override { Establece_Dialogos(nullptr); }
  int Mostrar_Mensaje(const TMensaje& m) override {
    titulos << m.titulo;
    QString texto;
    for (int i = 0; i < 200; ++i) control_.Cuenta_Segundo(texto);
    return mrOk;
  }
  QString Elegir_Archivo_Abrir(const QString&, const QString&, const QString&) override { return {}; }
  QString Elegir_Archivo_Guardar(const QString&, const QString&, const QString&) override { return {}; }
  QString Elegir_Carpeta(const QString&, const QString&) override { return {}; }
  int Ejecutar_Modal(QDialog*) override { return mrCancel; }
  int Ejecutar_Formulario(TPedido_Formulario&) override { return mrCancel; }
  void Sonido_Advertencia() override {}
  QStringList titulos;

 private:
  TControl_Conexion& control_;
};

TEST_F(PruebaConexionViva, UnErrorEsperaUnPeriodoCompletoYNoApilaCajas) {
  Fija_Comando(QStringLiteral("SELECT no_existe FROM tabla_que_no_existe"));
  iTiempo_Conexion = 10;
  TControl_Conexion control;
  TDialogos_Con_Ticks cajas(control);
  QString texto;
  for (int i = 0; i < 10; ++i) control.Cuenta_Segundo(texto);
  // The tenth tick fails: one box, and the 200 ticks while it is up neither try nor stack boxes.
  EXPECT_EQ(cajas.titulos, QStringList{QStringLiteral("Error SQL")});
  EXPECT_EQ(control.iSegundos_Conexion, 0);
  // The next try comes a full period after the box closed.
  Fija_Comando(QStringLiteral("SELECT '2026-01-02 03:04:05.000' AS Fecha_Servidor"));
  EXPECT_EQ(Ticks_Hasta_Consulta(control, texto), 11);
  EXPECT_EQ(texto, QStringLiteral("02/01/2026 03:04"));
  EXPECT_EQ(cajas.titulos.size(), 1);
}

}  // namespace
