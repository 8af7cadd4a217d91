#pragma once
// The screen "Informe Remesas Detallado": one remittance chosen in the search, its rows per loan
// and instalment written into a workbook.
#include <QString>
#include <QWidget>

#include "Consulta.h"
#include "Remesas.h"
#include "Tabla_Memoria.h"

class QLineEdit;
class QPushButton;
class QToolButton;

// The remittance chosen on the detailed report, kept for the rest of the run.
extern TRemesa Remesa_Informe;

class TFrm_InformeRemesasDet : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_InformeRemesasDet(QWidget* parent = nullptr);
  ~TFrm_InformeRemesasDet() override;

  TQuery Qry_Remesas;
  TTablaMemoria T_Detalle;
  TQuery Qry_Grupo;  // local SQL over T_Detalle

  QLineEdit* edFolio;
  QToolButton* BTN_Buscar_Remesa;
  QPushButton* Btn_Resumen;
  QPushButton* BTN_Salir;

  void BTN_Buscar_RemesaClick();
  // The workbook; returns its path (empty when nothing was written).
  QString Btn_ResumenClick();

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  QString sTabla_;
};
