#pragma once
// The dialog "Selección de Parámetros": values moved between the available and the selected lists.
#include <QDialog>

#include "Seleccion_Datos.h"

class QListWidget;
class QPushButton;
class QToolButton;

class TFrmSeleccionDatos : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmSeleccionDatos(TPedido_Seleccion_Datos& pedido, QWidget* parent = nullptr);

  QListWidget* ListSource;
  QListWidget* ListTarget;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton4;
  QPushButton* BTN_Aceptar;
  QPushButton* BTN_Cancelar;
  QString sTipo_Proceso;

  QStringList Seleccionados() const;

 private:
  TPedido_Seleccion_Datos& pedido_;
};

// Answers the selection requests of the dialog seam with this form.
void Registra_Frm_Seleccion_Datos();
