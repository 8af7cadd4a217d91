#pragma once
// What the main window keeps running: the status bar panels and the first timer that
// refreshes them and counts idle seconds, the second timer of the keep-alive, and the
// application's input hook that brings up the lock screen.
#include <QObject>

#include "Barra_Estado.h"
#include "Inactividad.h"

class QLabel;
class QStatusBar;
class QTimer;
class QWidget;

class TEstado_Ventana : public QObject {
 public:
  // Adds the panels to the bar and starts both timers (1000 ms). The lock screen's owner is
  // the window.
  TEstado_Ventana(QWidget* ventana, QStatusBar* StatusBar1, QLabel* Label3);

  QTimer* Timer1;
  QTimer* Timer2;
  QLabel* Paneles[kPaneles_Estado];
  TControl_Inactividad Inactividad;
  TControl_Conexion Conexion;

  // Installs the application's input hook.
  void Instala_Vigilancia();

  void Timer1Timer();
  void Timer2Timer();

 private:
  QWidget* ventana_;
  QLabel* label3_;
  TFiltro_Entrada* filtro_ = nullptr;
};
