#pragma once
// The application object of the programs with a user interface. A database error that escapes
// a slot or an event handler is caught once, at the event dispatch, and shown; the program
// goes on with its next event. Memory that large work asks to give back (Memoria_Proceso.h) goes
// back when the event it was asked in ends, after its handler freed what it held.
#include <QApplication>
#include <functional>

#include "Error_Base_Datos.h"

class QTranslator;

class TAplicacion final : public QApplication {
 public:
  using TAviso_Error = std::function<void(const EErrorBaseDatos&)>;
  // aviso shows the error (the "Error SQL" box of the common module).
  TAplicacion(int& argc, char** argv, TAviso_Error aviso);

  bool notify(QObject* receptor, QEvent* evento) override;

 private:
  TAviso_Error aviso_;
};

// Loads Qt's own Spanish texts (standard buttons, print and file dialogs) from Qt's
// translations folder into the running application. The translator, owned by the
// application, or null when the translation is not installed.
QTranslator* Instala_Traduccion_Qt();

// The program's language at start: the regional separators of the process's locale are fixed
// for the run (amounts are read and shown with them), then Qt's own widgets and texts are set
// to Spanish (calendar, file and print dialogs) whatever the process's locale.
void Establece_Idioma_Programa();
