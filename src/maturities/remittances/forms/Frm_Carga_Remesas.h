#pragma once
// The screen "Carga de Remesas" over its TCarga_Remesas, and the holder of the load summary
// ("Informe Resumen Carga Remesas"). The screen builds its widgets in code with their component
// names; it cannot be closed while a load runs.
#include <QElapsedTimer>
#include <QWidget>

#include "Carga_Remesas.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;

// The load summary of one remittance folio: amounts per company, payment date and concept.
class TFrm_InformeResumen : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_InformeResumen(QWidget* owner = nullptr);

  TTablaMemoria T_Paradox;  // Empresa, Fecha_Pago, Concepto_Movimiento, Monto
  TReporte frxReport1;

  // Fills the table with the remittance's summary and shows it in the preview.
  int Muestra(const QString& sEmpresa, const QString& sFolio, QWidget* owner = nullptr);
};

class TFrm_Carga_Remesas : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_Carga_Remesas(QWidget* parent = nullptr);

  TCarga_Remesas Carga;

  QLineEdit* FilenameEdit1;
  QToolButton* BtnArchivo;
  QPushButton* BtnTXT;
  QPushButton* Btn_Carga;
  QPushButton* BTN_Errores;
  QPushButton* Btn_Resumen;
  QPushButton* BTN_Salir;
  QProgressBar* ProgressBar1;
  QStatusBar* Barra_de_Estado;
  QLabel* Panel0;
  QLabel* Panel1;
  QTimer* Timer1;

  void BtnTXTClick();
  void Btn_CargaClick();
  void BTN_ErroresClick();
  void Btn_ResumenClick();
  void Timer1Timer();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  QElapsedTimer inicio_;
  bool cargado_ = false;
};

// Registers the four remittance screens for the menu options that open them.
void Registra_Pantallas_Remesas();
