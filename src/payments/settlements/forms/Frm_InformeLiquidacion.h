#pragma once
// The report of the rows the settlement screen shows, "INFORME LIQUIDACION DE TESORERIA".
#include <QWidget>
#include <vector>

#include "Liquidaciones.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"

// The screen's parameters the report's header shows.
struct TParametros_Informe_Liquidacion {
  QString sCartera, sDesde, sHasta, sInstrumento, sEmisor;
  bool bPendientes = false;
};

class TFrmInformeLiquidacion : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmInformeLiquidacion(QWidget* owner = nullptr);
  TReporte frxReport1;
  TTablaMemoria T_inf_pagos;
  // Copies the rows, completes Diferencia_MC, Folio_Mov and ACTIVO_EN_GARANTIA, and shows the
  // preview modally.
  int Muestra(const std::vector<TFila_Liquidacion>& filas, const TParametros_Informe_Liquidacion& p, QWidget* owner);
};
