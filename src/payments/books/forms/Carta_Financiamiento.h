#pragma once
// The screen "Emision Carta Financiamiento": the repo selection of a portfolio (or the
// consolidated one) by maturity or operation date, the ticks, and the two letters of every
// ticked operation, printed one after another; the screen closes after printing.
#include <QWidget>

#include "Cartas_Financiamiento.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QTableView;
class TEditFecha;

class TfrmCartaFinanciamiento : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmCartaFinanciamiento(QWidget* parent = nullptr);

  TCarta_Financiamiento_Logica Cartas;

  QComboBox* Cbo_Cartera;
  QCheckBox* CheckBoxConsolida;
  TEditFecha* Ed_Fecha_Desde;
  TEditFecha* Ed_Fecha_Hasta;
  QGroupBox* RadioGroup1;
  QRadioButton* Rb_Vencimiento;
  QRadioButton* Rb_Operacion;
  QPushButton* BTN_Seleccionar;
  QPushButton* BTN_Marca;
  QPushButton* BTN_Salir;
  QCheckBox* CheckBox1;
  QTableView* wwDBGrid1;

  TParametros_Carta Parametros() const;
  void Seleccionar();
  void Imprimir();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void Enfoca(TCampo_Carta campo);
  void Cambia_Consolida(bool bMarcado);
  bool preparada_ = false;
};

void Registra_Pantalla_Carta_Financiamiento();
