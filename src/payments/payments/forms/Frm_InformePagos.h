#pragma once
// The payments report "INFORME PAGOS DE TESORERIA": the rows of the screen's list as edited,
// landscape Letter, shown in the preview window with the memory table as its export data.
#include <QWidget>

#include "Calculos_Moneda.h"
#include "Reporte.h"
#include "Seleccion_Pagos.h"
#include "Tabla_Memoria.h"

class TPagos_Tesoreria;

class TFrmInformePagos : public QWidget {
  Q_OBJECT
 public:
  TFrmInformePagos(TPagos_Tesoreria& pagos, const TFiltros_Pagos& filtros, QWidget* owner = nullptr);

  TTablaMemoria T_inf_pagos;
  TReporte frxReport1;

  // Fills the table and the parameter lines and shows the preview; its modal result.
  int Muestra(QWidget* owner = nullptr);

 private:
  TPagos_Tesoreria& pagos_;
  TFiltros_Pagos filtros_;
};
