#pragma once
// The screen "Interfaz Reporte Tesoreria". It builds its widgets in code with their component
// names and hands the parameters, checks and run to its TInterfaz_Reporte_Tesoreria; it shows
// the status texts and opens the error report.
#include <QWidget>
#include <functional>

#include "Interfaz_Reporte.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TCampo_Numero;
class TEditFecha;

class TFrmInterfazReporteTesoreria : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmInterfazReporteTesoreria(QWidget* parent = nullptr);

  TInterfaz_Reporte_Tesoreria Interfaz;

  TEditFecha* Ed_Fecha;
  QComboBox* Moneda_Presentacion;
  QCheckBox* Chk_Proyeccion;
  QLabel* Label4;
  TCampo_Numero* Ed_Dias_Proyeccion;
  QPushButton* BTN_Calculo;
  QPushButton* BtnErrores;
  QPushButton* BTN_Salir;
  QLabel* Lb_Mensaje;

  // Hears each status text of a run after the screen shows it.
  std::function<void(const QString&)> Al_Estado;

  // What the screen does on its buttons.
  void BTN_CalculoClick();
  void BtnErroresClick();
  void Chk_ProyeccionClick();

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Verifica_Moneda();
  bool preparada_ = false;
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Interfaz_Reporte_Tesoreria();
