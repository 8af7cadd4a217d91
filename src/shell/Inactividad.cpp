/*
 * Decides when user input must bring up the lock screen and when a timer tick must query the
 * server to keep the connection in use. The event filter passes user input to the idle control and
 * runs the lock callback on Bloquea. The control shares bPantalla_Bloqueada and fTiempo_Bloqueo
 * with the rest of the program; the flag is set here but not cleared here.
 */
#include "Inactividad.h"

#include <QCoreApplication>

#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Formato.h"

bool Es_Entrada_Usuario(QEvent::Type tipo) {
  switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: return true;
    default: return false;
  }
}

TAccion_Entrada TControl_Inactividad::Registra_Entrada() {
  if (fTiempo_Bloqueo <= 1) return TAccion_Entrada::Ninguna;
  // With a period of 300, an input at count 300 still resets it and one at 301 locks.
  if (iSegundos_Inactivo <= fTiempo_Bloqueo || bPantalla_Bloqueada) {
    iSegundos_Inactivo = 0;
    return TAccion_Entrada::Reinicia;
  }
  // Set before the callback runs, so input arriving while the lock screen is open takes the branch
  // above and does not ask for a second one.
  bPantalla_Bloqueada = true;
  return TAccion_Entrada::Bloquea;
}

TFiltro_Entrada::TFiltro_Entrada(TControl_Inactividad& control, std::function<void()> Muestra_Bloqueo, QObject* parent)
    : QObject(parent), control_(control), muestra_bloqueo_(std::move(Muestra_Bloqueo)) {}

void TFiltro_Entrada::Instala() {
  if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool TFiltro_Entrada::eventFilter(QObject* objeto, QEvent* evento) {
  if (Es_Entrada_Usuario(evento->type()) && control_.Registra_Entrada() == TAccion_Entrada::Bloquea &&
      muestra_bloqueo_) {
    muestra_bloqueo_();
    // The screen's own inputs reset the count; the other deliveries of the input that brought
    // it up find the count reset too.
    control_.iSegundos_Inactivo = 0;
  }
  return QObject::eventFilter(objeto, evento);
}

bool TControl_Conexion::Cuenta_Segundo(QString& sFecha_Hora) {
  ++iSegundos_Conexion;
  // With a period of 60, the read happens on the tick that brings the count to 61.
  if (iTiempo_Conexion <= 0 || iSegundos_Conexion <= iTiempo_Conexion || en_curso_) return false;
  en_curso_ = true;
  try {
    const TFecha fecha = Obtiene_Fecha_Servidor();
    en_curso_ = false;
    sFecha_Hora = Formatea_Fecha(fecha, QStringLiteral("dd/MM/yyyy HH:nn"));
    iSegundos_Conexion = 0;
    return true;
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    iSegundos_Conexion = 0;
    en_curso_ = false;
    return false;
  }
}
