#pragma once
// The screen "Informe Diferencias Dividendo": the payment-difference control report of the
// dividend loads over the shared filter panel, with the tolerance.
#include <QWidget>

#include "Panel_Filtro_Control.h"

class QPushButton;
class TqrDiferenciaDividendo;

class TFrmDiferenciaDividendo : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmDiferenciaDividendo(QWidget* parent = nullptr);
  ~TFrmDiferenciaDividendo() override;

  TPanel_Filtro_Control* Panel;
  QPushButton* BTN_Informe;
  QPushButton* BTN_Salir;
  TqrDiferenciaDividendo* qrDiferencia = nullptr;  // made on the first report, the screen's

  void Informe();

 protected:
  void showEvent(QShowEvent* evento) override;
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Diferencia_Dividendo();
