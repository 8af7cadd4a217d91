#pragma once
// The lock screen: a modal screen that only the current login's password (or directory
// account) opens again. It cannot be closed while the screen is locked.
#include <QDialog>

#include "Desbloqueo.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_BloqueoPantalla : public QDialog {
  Q_OBJECT
 public:
  explicit TFrm_BloqueoPantalla(QWidget* owner);

  QLabel* Image1;
  QLabel* Label1;
  QLineEdit* ed_clave;
  QPushButton* Btn_Aceptar;

  // The checks behind "Aceptar" (with the screen's query QRY_consulta).
  TDesbloqueo_Pantalla Desbloqueo;

  void Btn_AceptarClick();
  // While locked every way of closing only clears the password and keeps the screen up.
  void done(int r) override;

 protected:
  bool event(QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

 private:
  void Limpia_Clave();
  bool terminando_ = false;
};

// Creates the lock screen with the owner, sizes it 336 x 138, centres it on the screen and
// shows it modally through the dialog seam. It frees itself when it closes.
void Muestra_Pantalla_Bloqueo(QWidget* owner);
