#pragma once
// The About box: the product, its maker and the workstation's physical memory.
#include <QDialog>
#include <QLabel>
#include <QStringList>

#include "Componentes.h"

class QPushButton;
class QTimer;

// The credits panel: its lines scroll upwards in a loop while it is active, under three
// fixed title lines.
class TSecretPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TSecretPanel(QWidget* parent = nullptr);

  QStringList Titulos;  // the three title lines on top
  QStringList Lines;    // the credits
  bool Active() const;
  void Active(bool activo);

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  QTimer* timer_;
  int desplazamiento_ = 0;
};

class TfrmAcercaDe : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAcercaDe(QWidget* parent = nullptr);

  TImagen* Image1;
  QLabel* Acercade;
  QPushButton* BitBtn1;
  TSecretPanel* SecretPanel1;

 protected:
  void showEvent(QShowEvent* evento) override;
};

// Opens the About box modally and returns its modal result; the box is freed when it closes.
int Abre_Acerca_De();
