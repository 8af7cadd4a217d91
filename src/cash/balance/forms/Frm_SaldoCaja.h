#pragma once
// The screen "Saldo de Caja por Cuenta Corriente": the date range and the portfolio selection,
// the run of its TProceso_Saldo_Caja, the balances of "Fecha Hasta" per currency, bank and
// account, and the error report of the last run.
#include <QWidget>

#include "Posicion_Total.h"
#include "Saldo_Caja.h"
#include "Tabla_Memoria.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class TEditFecha;

class TFrmSaldoCaja : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmSaldoCaja(QWidget* parent = nullptr);

  TProceso_Saldo_Caja Proceso;
  TTablaMemoria Qry_Saldo;
  // The total position: the classification codes last accepted and the position rows.
  TPosicion_Total Posicion;

  TEditFecha* Ed_Fecha_Desde;
  TEditFecha* Ed_Fecha_Saldo;
  QCheckBox* CheckBoxConsolida;
  QPushButton* BTN_Proceso;
  QPushButton* BTN_Seleccion;
  QPushButton* BTN_Errores;
  QPushButton* Btn_Posicion;
  QRadioButton* RG_Opciones_Resumido;
  QRadioButton* RG_Opciones_Detallado;
  QCheckBox* Chk_Agrupa;
  QPushButton* BTN_Salir;
  QTableView* Grid_Detalle;
  QProgressBar* ProgressBar1;
  QProgressBar* ProgressBar2;
  QLabel* Label1;
  // The grid's pop-up menu.
  QMenu* Menu_Det;
  QAction* ReumendePagos1;
  QAction* CatolaDetallada1;
  QAction* CatolaDetallada2;
  QAction* CartolaResumidaporCartera1;

  TParametros_Saldo_Caja Parametros() const;
  void BTN_ProcesoClick();
  void BTN_SeleccionClick();
  void BTN_ErroresClick();
  void CheckBoxConsolidaClick(bool bMarcado);
  // "Resumen de Pagos" of the grid's current row; "&Posición Total".
  void ReumendePagos1Click();
  void Btn_PosicionClick();
  // The bank statements: the grid's current account, or every account.
  void CatolaDetallada1Click();
  void CatolaDetallada2Click();
  // The workbook of bank movements summarised by portfolio.
  void CartolaResumidaporCartera1Click();

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Enfoca(TCampo_Saldo_Caja campo);
  void Define_Qry_Saldo();
  QString mascara_saldo_;
  bool preparada_ = false;
  bool sin_consolidacion_ = false;  // the profile's consolidation warning was shown
  bool cerrar_ = false;             // closed during a run: the window goes once the run has returned
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Saldo_Caja();
