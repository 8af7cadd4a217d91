#pragma once
// What every screen of the menu shares, in one place. A screen starts at its designed size,
// never smaller than its layout needs with this platform's fonts; and it is freed controls
// first: its own connections from its controls are cut and its controls freed while its
// members still live, so that a field check that runs as its field loses the focus never
// reaches a member already destroyed.
#include <QEvent>
#include <QWidget>
#include <utility>

#include "Registro_Pantallas.h"

// Grows the screen (and the MDI frame that holds it) to what its layout and its whole caption
// need; a fixed size stays fixed, at the larger size. A screen given no size keeps Qt's own
// sizing at its show.
void Ajusta_Tamano_Pantalla(QWidget* pantalla);
// Cuts the connections from the screen's controls to the screen, then frees its controls.
void Libera_Controles(QWidget* pantalla);

// The screen T as the menu and its tests create it.
template <class T>
class TPantalla final : public T {
 public:
  template <class... Args>
  explicit TPantalla(Args&&... args) : T(std::forward<Args>(args)...) {
    Ajusta_Tamano_Pantalla(this);
  }
  ~TPantalla() override { Libera_Controles(this); }

  bool event(QEvent* evento) override {
    const bool bHecho = T::event(evento);
    // After the screen's own show, which may fill its lists.
    if (evento->type() == QEvent::Show && !evento->spontaneous()) Ajusta_Tamano_Pantalla(this);
    return bHecho;
  }
};

// A new screen T, freed when closed.
template <class T, class... Args>
T* Crea_Pantalla(Args&&... args) {
  T* pantalla = new TPantalla<T>(std::forward<Args>(args)...);
  pantalla->setAttribute(Qt::WA_DeleteOnClose);
  return pantalla;
}

// Registers the screen T under its component name, created by Crea_Pantalla.
template <class T>
void Registra_Pantalla_De(const QString& sComponente) {
  Registra_Pantalla(sComponente, [] { return static_cast<QWidget*>(Crea_Pantalla<T>()); });
}
