#pragma once
// The screen "Informe Cupones Lagunas": the coupon-gap report over the shared filter panel, with
// a progress bar over the rows of the selection.
#include <QWidget>

#include "Panel_Filtro_Control.h"

class QProgressBar;
class QPushButton;

class TFrmCuponesLagunas : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmCuponesLagunas(QWidget* parent = nullptr);

  TPanel_Filtro_Control* Panel;
  QPushButton* BTN_Informe;
  QPushButton* BTN_Salir;
  QProgressBar* ProgressBar1;

  void Informe();

 protected:
  void showEvent(QShowEvent* evento) override;
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Cupones_Lagunas();
