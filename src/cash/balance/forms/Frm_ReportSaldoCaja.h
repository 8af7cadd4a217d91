#pragma once
// The screen "Informe Saldo de Caja Consolidado": a portfolio, or with "Carteras" the run's
// selected portfolios, a date and an instrument classification; the rows go to a workbook or to
// the printed report. The checks and the rows are TSaldo_Caja_Consolidado's.
#include <QWidget>

#include "Saldo_Caja_Consolidado.h"
#include "Tabla_Memoria.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TEditFecha;

class TFrmReportSaldoCaja : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmReportSaldoCaja(QWidget* parent = nullptr);

  TSaldo_Caja_Consolidado Saldos;
  TTablaMemoria T_Carteras;       // Cod_Cartera, Cod_Empresa, Descripcion
  TTablaMemoria T_Clasificacion;  // CODIGO_OBJETO, DESCRIPCION_OBJETO

  QComboBox* Combo_Cartera;
  QCheckBox* CheckBoxConsolida;
  TEditFecha* Ed_Fecha_Saldo;
  QComboBox* Combo_Clasificacion;
  QPushButton* Btn_Excel;
  QPushButton* Btn_Imprimir;
  QPushButton* BTN_Salir;

  TCampos_Saldo_Consolidado Campos() const;
  void Btn_ExcelClick();
  void Btn_ImprimirClick();
  void CheckBoxConsolidaClick(bool bMarcado);

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Carga_Listas();
  void Enfoca(TCampo_Saldo_Consolidado campo);
  // Both buttons' first step; a close asked for while the rows were built happens after it.
  bool Prepara(const TCampos_Saldo_Consolidado& c);
  bool preparada_ = false;
  bool cerrar_ = false;
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Report_Saldo_Caja();
