#pragma once
// The screen "Carga Dividendo con Fecha de Pago". It builds its widgets in code with their
// component names and hands the validation and the load to its TCarga_Dividendo_Fecha; it
// keeps "&Carga" in step with the engine's validation and opens the error report.
#include <QWidget>

#include "Carga_Dividendo_Fecha.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmCargaDividendoFecha : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmCargaDividendoFecha(QWidget* parent = nullptr);

  TCarga_Dividendo_Fecha Carga;

  QLineEdit* FilenameEdit;
  QToolButton* BtnArchivo;  // the file choice of FilenameEdit
  QLineEdit* fnro_eliminar;
  QGroupBox* RG_Archivo;
  QButtonGroup* Grupo_Archivo;  // ids: 0 "CSV", 1 "Plano"
  QLabel* Lbl_Registro;
  QPushButton* SpeedButton1;
  QPushButton* BTN_Errores;
  QPushButton* BtnGenera;
  QPushButton* BTN_Salir;

  // The fields as the passes read them.
  TParametros_Carga_Fecha Parametros() const;
  // What the screen does on its buttons.
  void Elige_Archivo();
  void SpeedButton1Click();
  void BtnGeneraClick();
  void BTN_ErroresClick() { Muestra_Errores_Carga(1); }
  // The error table in the error-list report: flag 1 lists the errors, any other value the
  // clean file.
  void Muestra_Errores_Carga(int iFlag);

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void Cambio_Campo();
  void Ocupado(bool bOcupado);
  bool ocupado_ = false;
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Carga_Dividendo_Fecha();
