#pragma once
// The screen of the maturity-folio renumbering: "Procesar" runs it, the progress line shows
// "Registro n de m".
#include <QWidget>

#include "Actualiza_Folios_Vctos.h"

class QLabel;
class QPushButton;

class TFrmActualizaFoliosVctos : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmActualizaFoliosVctos(QWidget* parent = nullptr);

  TActualiza_Folios_Vctos Refoliacion;

  QPushButton* Button1;
  QLabel* Lbl_Registro;
  QPushButton* BTN_Salir;

  void Button1Click();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Muestra_Registro(int iRegistro, int iTotal);
  bool ocupado_ = false;
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Actualiza_Folios_Vctos();
