#pragma once
// The dialog seam shown with Qt widgets, and the exit seam that ends the message loop.
#include "Dialogos.h"

class TDialogosQt final : public IDialogos {
 public:
  int Mostrar_Mensaje(const TMensaje& mensaje) override;
  QString Elegir_Archivo_Abrir(const QString& titulo, const QString& carpeta, const QString& filtro) override;
  QString Elegir_Archivo_Guardar(const QString& titulo, const QString& carpeta, const QString& filtro) override;
  QString Elegir_Carpeta(const QString& titulo, const QString& carpeta) override;
  int Ejecutar_Modal(QDialog* formulario) override;
  int Ejecutar_Formulario(TPedido_Formulario& pedido) override;
  void Sonido_Advertencia() override;
};

// "Texto|*.txt|Todos|*.*" in the Qt form "Texto (*.txt);;Todos (*.*)".
QString Filtro_Qt(const QString& filtro);

class QAbstractProxyModel;
class QObject;
// The file list of the file dialogs with its dates in the program's locale (Qt's own shows
// them in the process's, English month names under "C").
QAbstractProxyModel* Crea_Lista_Archivos(QObject* padre);
