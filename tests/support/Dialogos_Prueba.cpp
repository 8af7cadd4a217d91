/*
 * Replaces the user in tests: each box, file choice or form that the program asks for arrives
 * here, is recorded and gets an answer without waiting. Every request first passes the
 * open-transaction check, then takes its answer from a queue, a callback or a script per form
 * kind. Both classes install themselves when built, so an instance must live as long as the code
 * that asks.
 */
#include "Dialogos_Prueba.h"

#include <gtest/gtest.h>

#include <QDialog>

#include "DM_Base_Datos.h"

namespace {
// Nothing may wait for the user while the database is held: a box, question, file choice or
// form asked inside an open transaction fails the running test.
void Rechaza_En_Transaccion(const char* sQue, const QString& sTexto) {
  // Without a database module there is nothing to check. ADD_FAILURE does not stop the test, so
  // the request is still recorded and answered.
  if (dmBaseDatos && dmBaseDatos->En_Transaccion())
    ADD_FAILURE() << sQue << " inside an open transaction: \"" << sTexto.toStdString() << '"';
}
}  // namespace

TDialogosPrueba::TDialogosPrueba() { Establece_Dialogos(this); }
TDialogosPrueba::~TDialogosPrueba() { Establece_Dialogos(nullptr); }

QStringList TDialogosPrueba::Textos() const {
  QStringList t;
  for (const TMensaje& m : mensajes) t << m.texto;
  return t;
}

int TDialogosPrueba::Mostrar_Mensaje(const TMensaje& mensaje) {
  Rechaza_En_Transaccion("Box", mensaje.texto);
  mensajes << mensaje;
  // Answers are used up in order: with two queued, the third box gets the result of its own
  // default button.
  if (!respuestas.isEmpty()) return respuestas.takeFirst();
  return Resultado_Modal(mensaje.defecto);
}

QString TDialogosPrueba::Siguiente_Archivo(const QString& titulo) {
  Rechaza_En_Transaccion("File choice", titulo);
  pedidos_archivo << titulo;
  return archivos.isEmpty() ? QString() : archivos.takeFirst();
}

QString TDialogosPrueba::Elegir_Archivo_Abrir(const QString& titulo, const QString& carpeta, const QString&) {
  // Each choice adds one folder here and one title in Siguiente_Archivo, so equal positions in
  // both lists describe the same request.
  carpetas_archivo << carpeta;
  return Siguiente_Archivo(titulo);
}
QString TDialogosPrueba::Elegir_Archivo_Guardar(const QString& titulo, const QString& carpeta, const QString&) {
  carpetas_archivo << carpeta;
  return Siguiente_Archivo(titulo);
}
QString TDialogosPrueba::Elegir_Carpeta(const QString& titulo, const QString& carpeta) {
  carpetas_archivo << carpeta;
  return Siguiente_Archivo(titulo);
}

int TDialogosPrueba::Ejecutar_Modal(QDialog* formulario) {
  Rechaza_En_Transaccion("Modal form", formulario ? formulario->objectName() : QString());
  return al_modal ? al_modal(formulario) : mrCancel;
}

int TDialogosPrueba::Ejecutar_Formulario(TPedido_Formulario& pedido) {
  const QString tipo = pedido.Tipo();
  Rechaza_En_Transaccion("Form", tipo);
  formularios << tipo;
  const auto guion = guiones.constFind(tipo);
  if (guion != guiones.constEnd()) {
    const auto accion = guion.value();  // a copy: the script may replace itself
    return accion(pedido);
  }
  return Ejecuta_Fabrica_Formulario(pedido);
}

TSalidaPrueba::TSalidaPrueba() { Establece_Salida(this); }
TSalidaPrueba::~TSalidaPrueba() { Establece_Salida(nullptr); }
