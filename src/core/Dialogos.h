#pragma once
// The one seam through which logic asks the user: message boxes, file choices and modal
// forms. The Qt implementation shows them; the test implementation answers from a script.
// The exit seam does the same for "the run ends".
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

// Dialog types of a message box.
enum class TTipoDialogo { Advertencia, Error, Informacion, Confirmacion, Personalizado };

// Button kinds, in the order in which a message dialog creates its buttons.
enum class TBoton {
  Si,
  No,
  Aceptar,
  Cancelar,
  Abortar,
  Reintentar,
  Ignorar,
  Todos,
  No_A_Todo,
  Si_A_Todos,
  Ayuda,
  Cerrar
};
using TBotones = QList<TBoton>;

// Modal results of the dialogs (the platform's codes: Yes gives 6).
enum TResultadoModal : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrClose = 8,
  mrHelp = 9,
  mrAll = 12,
  mrNoToAll = 13,
  mrYesToAll = 14
};
int Resultado_Modal(TBoton boton);
// The caption the platform gives a button before it is relabelled.
QString Caption_Plataforma(TBoton boton);
// Every button kind in creation order.
const TBotones& Todos_Los_Botones();

struct TBotonMensaje {
  TBoton tipo;
  QString caption;
};

struct TMensaje {
  QString texto;
  QString titulo;
  TTipoDialogo tipo = TTipoDialogo::Informacion;
  QList<TBotonMensaje> botones;  // in creation order, with the captions they show
  TBoton defecto = TBoton::Aceptar;
  QString detalle;  // shown on request below the text (the cause of a failure); empty for none
};

// What logic asks through a form (a date, a number, a reason, a search): the data the form
// shows and, after it closes, the answer it gives. Each kind names itself; the form that
// answers a kind is made by the factory registered for it.
class TPedido_Formulario {
 public:
  virtual ~TPedido_Formulario() = default;
  virtual QString Tipo() const = 0;
};

class IDialogos {
 public:
  virtual ~IDialogos() = default;
  // Shows the box modally and returns the modal result of the button pressed.
  virtual int Mostrar_Mensaje(const TMensaje& mensaje) = 0;
  // The chosen path, or empty when the user cancels. Filters are "Texto|patrón|Texto|patrón".
  virtual QString Elegir_Archivo_Abrir(const QString& titulo, const QString& carpeta, const QString& filtro) = 0;
  virtual QString Elegir_Archivo_Guardar(const QString& titulo, const QString& carpeta, const QString& filtro) = 0;
  virtual QString Elegir_Carpeta(const QString& titulo, const QString& carpeta) = 0;
  // Shows a form modally and returns its modal result.
  virtual int Ejecutar_Modal(QDialog* formulario) = 0;
  // Asks through the form of the request's kind; returns its modal result, the answer left in
  // the request.
  virtual int Ejecutar_Formulario(TPedido_Formulario& pedido) = 0;
  // The warning beep that comes with the database-error boxes.
  virtual void Sonido_Advertencia() = 0;
};

IDialogos& Dialogos();
// Installs the implementation in use; the caller keeps ownership.
void Establece_Dialogos(IDialogos* dialogos);

// The factories of the forms, one per request kind, installed by the forms libraries at program
// entry. A factory builds the form for the request, shows it through Ejecutar_Modal and puts the
// answer back into the request.
using TFabrica_Formulario = std::function<int(TPedido_Formulario&)>;
// An empty factory removes the kind's.
void Registra_Formulario(const QString& sTipo, TFabrica_Formulario fabrica);
template <class TPedido>
void Registra_Formulario(std::function<int(TPedido&)> fabrica) {
  if (!fabrica) return Registra_Formulario(QLatin1String(TPedido::kTipo), TFabrica_Formulario());
  Registra_Formulario(QLatin1String(TPedido::kTipo),
                      [fabrica](TPedido_Formulario& p) { return fabrica(static_cast<TPedido&>(p)); });
}
bool Existe_Formulario(const QString& sTipo);
// Runs the factory of the request's kind; mrCancel, with the request untouched, when none is
// registered.
int Ejecuta_Fabrica_Formulario(TPedido_Formulario& pedido);

class ISalida {
 public:
  virtual ~ISalida() = default;
  // Asks the program to end: the message loop stops as soon as it runs.
  virtual void Terminar_Ejecucion() = 0;
  virtual bool Terminacion_Solicitada() const = 0;
};

ISalida& Salida();
void Establece_Salida(ISalida* salida);

// Ends the run through the exit seam.
void Terminar_Ejecucion();
