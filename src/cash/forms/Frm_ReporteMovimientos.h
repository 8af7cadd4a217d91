#pragma once
// "Parámetros Movimientos de Tesorería" and "Parámetros Movimientos Interbancarios": two dates
// and "&Excel", over TReporte_Movimientos. The window stays open after an export.
#include <QDialog>

#include "Reporte_Movimientos.h"

class QPushButton;
class TEditFecha;

class TFrmReporteMovimientos : public QDialog {
  Q_OBJECT
 public:
  // The treasury movements of the transaction code.
  explicit TFrmReporteMovimientos(const QString& sParametro, QWidget* parent = nullptr);

  TReporte_Movimientos Reporte;
  TEditFecha* Ed_Fecha_Desde;
  TEditFecha* Ed_Fecha_Hasta;
  QPushButton* Btn_Excel;
  QPushButton* Btn_Cerrar;

 protected:
  TFrmReporteMovimientos(TTipo_Reporte_Movimientos tipo, const QString& sParametro, QWidget* parent);

 private:
  void Construye();
};

class TFrmReporteMovInterbancarios final : public TFrmReporteMovimientos {
  Q_OBJECT
 public:
  explicit TFrmReporteMovInterbancarios(QWidget* parent = nullptr);
};
