/*
 * Keeps the dialog service and the exit service that the program currently uses, each behind a
 * pointer that starts at a built-in default. Callers reach them through Dialogos() and Salida(),
 * so a user interface can be installed or withdrawn without changing the callers. A separate
 * registry maps a form kind to the factory that runs it, and button choices are turned into modal
 * result codes here.
 */
#include "Dialogos.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>

namespace {

// Answers nothing and shows nothing: what a program without a user interface gets.
class TDialogosNulos final : public IDialogos {
 public:
  // The message's default button counts as pressed: a message whose default is No returns mrNo.
  int Mostrar_Mensaje(const TMensaje& m) override { return Resultado_Modal(m.defecto); }
  QString Elegir_Archivo_Abrir(const QString&, const QString&, const QString&) override { return {}; }
  QString Elegir_Archivo_Guardar(const QString&, const QString&, const QString&) override { return {}; }
  QString Elegir_Carpeta(const QString&, const QString&) override { return {}; }
  int Ejecutar_Modal(QDialog*) override { return mrCancel; }
  int Ejecutar_Formulario(TPedido_Formulario&) override { return mrCancel; }
  void Sonido_Advertencia() override {}
};

class TSalidaAplicacion final : public ISalida {
 public:
  void Terminar_Ejecucion() override {
    // The flag is set first and never cleared, so code still running can see the request. The exit
    // itself is queued: the current call finishes, and a request made before the event loop starts
    // still takes effect once it runs. Without an application object only the flag remains.
    solicitada_ = true;
    if (auto* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  }
  bool Terminacion_Solicitada() const override { return solicitada_; }

 private:
  bool solicitada_ = false;
};

// Built on first use, so a form may register from another file's static initialiser.
QHash<QString, TFabrica_Formulario>& Fabricas() {
  static QHash<QString, TFabrica_Formulario> fabricas;
  return fabricas;
}

TDialogosNulos g_dialogos_nulos;
// Neither pointer owns its object: nothing here deletes an installed service, which must outlive
// its use.
IDialogos* g_dialogos = &g_dialogos_nulos;
TSalidaAplicacion g_salida_aplicacion;
ISalida* g_salida = &g_salida_aplicacion;
}  // namespace

int Resultado_Modal(TBoton boton) {
  switch (boton) {
    case TBoton::Si: return mrYes;
    case TBoton::No: return mrNo;
    case TBoton::Aceptar: return mrOk;
    case TBoton::Cancelar: return mrCancel;
    case TBoton::Abortar: return mrAbort;
    case TBoton::Reintentar: return mrRetry;
    case TBoton::Ignorar: return mrIgnore;
    case TBoton::Todos: return mrAll;
    case TBoton::No_A_Todo: return mrNoToAll;
    case TBoton::Si_A_Todos: return mrYesToAll;
    case TBoton::Ayuda: return mrHelp;
    case TBoton::Cerrar: return mrClose;
  }
  // Reached only by a value outside the cases above. Leaving out a default case lets compilers
  // warn about an enumerator not handled.
  return mrNone;
}

// "&" marks the shortcut letter: "&No" takes N and "N&o to All" takes O, so the two can share a
// dialog.
QString Caption_Plataforma(TBoton boton) {
  switch (boton) {
    case TBoton::Si: return QStringLiteral("&Yes");
    case TBoton::No: return QStringLiteral("&No");
    case TBoton::Aceptar: return QStringLiteral("OK");
    case TBoton::Cancelar: return QStringLiteral("Cancel");
    case TBoton::Abortar: return QStringLiteral("&Abort");
    case TBoton::Reintentar: return QStringLiteral("&Retry");
    case TBoton::Ignorar: return QStringLiteral("&Ignore");
    case TBoton::Todos: return QStringLiteral("&All");
    case TBoton::No_A_Todo: return QStringLiteral("N&o to All");
    case TBoton::Si_A_Todos: return QStringLiteral("Yes to &All");
    case TBoton::Ayuda: return QStringLiteral("&Help");
    case TBoton::Cerrar: return QStringLiteral("&Close");
  }
  return {};
}

const TBotones& Todos_Los_Botones() {
  static const TBotones todos{TBoton::Si,        TBoton::No,         TBoton::Aceptar, TBoton::Cancelar,
                              TBoton::Abortar,   TBoton::Reintentar, TBoton::Ignorar, TBoton::Todos,
                              TBoton::No_A_Todo, TBoton::Si_A_Todos, TBoton::Ayuda,   TBoton::Cerrar};
  return todos;
}

IDialogos& Dialogos() { return *g_dialogos; }
// Passing null brings the silent default back; do so before destroying an installed object.
void Establece_Dialogos(IDialogos* dialogos) { g_dialogos = dialogos ? dialogos : &g_dialogos_nulos; }

// A second registration of a kind replaces the first, and an empty factory removes it.
void Registra_Formulario(const QString& sTipo, TFabrica_Formulario fabrica) {
  if (fabrica)
    Fabricas().insert(sTipo, std::move(fabrica));
  else
    Fabricas().remove(sTipo);
}

bool Existe_Formulario(const QString& sTipo) { return Fabricas().contains(sTipo); }

int Ejecuta_Fabrica_Formulario(TPedido_Formulario& pedido) {
  const auto it = Fabricas().constFind(pedido.Tipo());
  // An unregistered kind gives the same result as a cancelled form; Existe_Formulario tells the
  // two apart.
  if (it == Fabricas().constEnd()) return mrCancel;
  // A copy: the factory may register or remove kinds while its form is open.
  const TFabrica_Formulario fabrica = it.value();
  return fabrica(pedido);
}

ISalida& Salida() { return *g_salida; }
// Each service keeps its own request flag, so an exit already asked for does not carry over to the
// new one.
void Establece_Salida(ISalida* salida) { g_salida = salida ? salida : &g_salida_aplicacion; }

void Terminar_Ejecucion() { Salida().Terminar_Ejecucion(); }
