#pragma once
// The scripted dialog seam: records every box, answers from a script.
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <ostream>

#include "Dialogos.h"

class TDialogosPrueba final : public IDialogos {
 public:
  TDialogosPrueba();            // installs itself
  ~TDialogosPrueba() override;  // puts back the previous seam

  // Answers for the next boxes, by modal result; without one, the default button answers.
  QList<int> respuestas;
  // Answers for the file and folder choices, in order; empty means cancel.
  QStringList archivos;
  // What a modal form does; without it the form is answered with mrCancel unseen.
  std::function<int(QDialog*)> al_modal;
  // Answers per request kind. A kind without one goes to the form a forms library registered
  // (which al_modal then drives), or is cancelled when none is registered.
  QHash<QString, std::function<int(TPedido_Formulario&)>> guiones;
  template <class TPedido>
  void Guion(std::function<int(TPedido&)> guion) {
    if (!guion) {
      guiones.remove(QLatin1String(TPedido::kTipo));
      return;
    }
    guiones.insert(QLatin1String(TPedido::kTipo),
                   [guion](TPedido_Formulario& p) { return guion(static_cast<TPedido&>(p)); });
  }

  QList<TMensaje> mensajes;
  QStringList pedidos_archivo;   // titles of the file choices asked
  QStringList carpetas_archivo;  // the folder (or file) each of them starts in
  QStringList formularios;       // kinds of the forms asked, in order
  int pitidos = 0;

  // The texts of the boxes shown, in order.
  QStringList Textos() const;
  const TMensaje& Ultimo() const { return mensajes.back(); }

  int Mostrar_Mensaje(const TMensaje& mensaje) override;
  QString Elegir_Archivo_Abrir(const QString& titulo, const QString& carpeta, const QString& filtro) override;
  QString Elegir_Archivo_Guardar(const QString& titulo, const QString& carpeta, const QString& filtro) override;
  QString Elegir_Carpeta(const QString& titulo, const QString& carpeta) override;
  int Ejecutar_Modal(QDialog* formulario) override;
  int Ejecutar_Formulario(TPedido_Formulario& pedido) override;
  void Sonido_Advertencia() override { ++pitidos; }

 private:
  QString Siguiente_Archivo(const QString& titulo);
};

// Records "the run ends" instead of ending it.
class TSalidaPrueba final : public ISalida {
 public:
  TSalidaPrueba();
  ~TSalidaPrueba() override;
  void Terminar_Ejecucion() override { ++veces; }
  bool Terminacion_Solicitada() const override { return veces > 0; }
  int veces = 0;
};

// Readable Qt texts in test failures.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }
inline void PrintTo(const QStringList& lista, std::ostream* os) {
  *os << '{';
  for (const QString& t : lista) *os << "\"" << t.toStdString() << "\" ";
  *os << '}';
}
