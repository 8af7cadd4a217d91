#pragma once
// The screen "Carga Automatica de Dividendos". It builds its widgets in code with their
// component names and hands the read and the save to its TCarga_Dividendos_Auto; the buttons
// follow the engine's control states and the error report opens after a read or save with errors.
#include <QWidget>

#include "Carga_Dividendos_Auto.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmCargaDividendos : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmCargaDividendos(QWidget* parent = nullptr);

  TCarga_Dividendos_Auto Carga;

  QLineEdit* FilenameEdit1;
  QToolButton* BtnArchivo;  // the file choice of FilenameEdit1
  QGroupBox* RG_CargaPor;
  QButtonGroup* Grupo_CargaPor;  // ids: TCarga_Por
  QCheckBox* Chk_SoloStock;
  QCheckBox* Chk_RegExistentes;
  QLabel* Lbl_Reg;
  QPushButton* Btn_Leer;
  QPushButton* Btn_Cancelar;
  QPushButton* BTN_Grabar;
  QPushButton* BTN_Imprimir;
  QPushButton* Btn_ImpResumen;
  QPushButton* BtnTXT;
  QPushButton* BTN_Salir;

  // The fields as the engine reads them.
  TParametros_Carga_Dividendos Parametros() const;
  void Elige_Archivo();
  void Btn_LeerClick();
  void BTN_GrabarClick();
  // The error list in the error report, its reference column named after the layout.
  void BTN_ImprimirClick();
  // The summary per instrument currency.
  void Btn_ImpResumenClick();
  // The sample layout file of the chosen layout.
  void BtnTXTClick();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void Aplica_Controles();
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Carga_Dividendos();
