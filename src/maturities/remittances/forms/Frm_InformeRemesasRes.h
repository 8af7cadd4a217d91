#pragma once
// The screen "Informe Remesas Resumido": the remittances of the user's company paid between two
// dates, one row per folio and payment date, written into a workbook.
#include <QString>
#include <QWidget>

#include "Consulta.h"
#include "Tabla_Memoria.h"

class QLineEdit;
class QPushButton;

class TFrm_InformeRemesasRes : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_InformeRemesasRes(QWidget* parent = nullptr);
  ~TFrm_InformeRemesasRes() override;

  TTablaMemoria T_Resumen;
  TQuery Qry_Grupo;  // local SQL over T_Resumen

  QLineEdit* Edfecha_Desde;
  QLineEdit* Edfecha_Hasta;
  QPushButton* Btn_Resumen;
  QPushButton* BTN_Salir;

  // The workbook; returns its path (empty when nothing was written).
  QString Btn_ResumenClick();

 private:
  QString sTabla_;
};
