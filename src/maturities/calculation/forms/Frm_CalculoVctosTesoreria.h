#pragma once
// The screen "Cálculo Vencimientos de Tesorería". It builds its widgets in code with their
// component names, the portfolio and instrument filters as a TFiltros_Cartera over its
// TListas_Cartera; every other check, search and the run are its TCalculo_Vencimientos'; it only
// shows the progress and opens the error report.
#include <QWidget>

#include "Calculo_Vencimientos.h"
#include "Filtros_Cartera.h"
#include "Listas_Cartera.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TEditFecha;

class TFrmCalculoVctosTesoreria : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmCalculoVctosTesoreria(QWidget* parent = nullptr);

  TListas_Cartera Listas;
  TCalculo_Vencimientos Calculo;
  TFiltros_Cartera Filtros_Cartera{this, Listas, false};

  QComboBox* Cbo_Cartera;
  QCheckBox* CheckBoxConsolida;
  TEditFecha* Ed_FechaCierre;
  TEditFecha* Ed_fecha_Desde;
  TEditFecha* Ed_fecha_Hasta;
  QCheckBox* Chk_Instrumentos;
  QComboBox* Cbo_Emisor;
  QCheckBox* Chk_Emisor;
  QComboBox* Cbo_Instrumento;
  QCheckBox* Chk_Instrumento;
  QComboBox* edNemotecnico;
  QCheckBox* edNemotecnicoCHK;
  QPushButton* BTN_Proceso;
  QPushButton* BTN_Abortar;
  QPushButton* BtnErrores;
  QPushButton* BTN_Salir;
  QProgressBar* ProgressBar1;
  QLabel* Lbl_Mensaje;

  // The fields as the run reads them.
  TParametros_Vencimientos Parametros() const;
  // What the screen does on its buttons.
  void Proceso();
  void Abortar() { Calculo.bAbortar = true; }
  void Errores();

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Habilita(bool bHabilitado);
  void Cambia_Instrumentos(bool bMarcado);
  bool preparada_ = false;
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Calculo_Vencimientos();
