#pragma once
// The idle lock and the keep-alive of the main window, without the window: the idle count
// and its lock decision, the application-wide input filter, the keep-alive count.
#include <QEvent>
#include <QObject>
#include <functional>

// Keyboard and mouse input (key presses and releases, mouse moves, buttons and the wheel);
// timer, paint and other events are not input.
bool Es_Entrada_Usuario(QEvent::Type tipo);

// What an input does to the idle state.
enum class TAccion_Entrada {
  Ninguna,   // no lock period: the count goes on
  Reinicia,  // the idle count starts again
  Bloquea    // idle for longer than the period: the lock screen comes up
};

// Idle state machine: counting (each input resets the count) -> locked (bPantalla_Bloqueada,
// each input resets the count) -> counting again once the lock screen is unlocked.
class TControl_Inactividad {
 public:
  // Seconds since the last input; starts at 1.
  int iSegundos_Inactivo = 1;

  // A second of the first timer.
  void Cuenta_Segundo() { ++iSegundos_Inactivo; }
  // An input: a period (fTiempo_Bloqueo) of 1 second or less never locks and leaves the count
  // alone; an input within the period or while locked resets it; the first input after the
  // period sets bPantalla_Bloqueada and answers Bloquea (the count is left as it is: the inputs
  // of the lock screen reset it).
  TAccion_Entrada Registra_Entrada();
};

// The application's message hook: watches every event the application delivers, reports the
// user's input to the idle control and brings up the lock screen when it answers Bloquea. It
// never consumes an event: the input that brings up the lock screen is delivered after it
// closes, with the idle count at 0.
class TFiltro_Entrada : public QObject {
 public:
  TFiltro_Entrada(TControl_Inactividad& control, std::function<void()> Muestra_Bloqueo, QObject* parent = nullptr);
  // Installs the filter on the application (removed when the filter is destroyed).
  void Instala();
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  TControl_Inactividad& control_;
  std::function<void()> muestra_bloqueo_;
};

// The keep-alive: the second timer counts its ticks and, past the period (iTiempo_Conexion;
// 0 or less: none), reads the server's date so the connection stays in use.
class TControl_Conexion {
 public:
  // Ticks since the last keep-alive; starts at 1.
  int iSegundos_Conexion = 1;

  // A tick. True when a keep-alive ran and read the server's date: its text "dd/MM/yyyy HH:mm"
  // is left in sFecha_Hora. A database error is shown in the "Error SQL" box; the count then
  // starts again when the box is closed, so the next try waits a full period, and a tick that
  // comes while the box is up neither tries nor shows a second box.
  bool Cuenta_Segundo(QString& sFecha_Hora);

 private:
  bool en_curso_ = false;
};
