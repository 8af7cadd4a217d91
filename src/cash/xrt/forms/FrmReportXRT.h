#pragma once
// The report of the ZEV / XRT comparison: a group per analysis day with the opening and closing
// balances of the report functions, a line per movement sent beside the one returned.
#include <QWidget>

#include "Reporte.h"
#include "Tabla_Memoria.h"

class TFrmReporteXRT : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmReporteXRT(QWidget* owner = nullptr);

  TTablaMemoria Tabla_Comparacion;  // its own copy of the comparison table
  TReporte frxReport1;

  void Copia_Comparacion(const TTablaMemoria& t);
  // The preview with the print dialog; title "INFORME COMPARATIVO XRT AL " + sHasta.
  int Muestra(const QString& sHasta, QWidget* owner = nullptr);
};
