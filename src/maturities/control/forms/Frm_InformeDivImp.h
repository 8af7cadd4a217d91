#pragma once
// The two reports of "Dividendos Impagos": by operation folio (TFrmInformeDivImp, landscape)
// and by debtor's issuer (TFrmInformeDivImpEmisor, portrait). Each copies the screen's work
// table into its T_Paradox and shows it in the preview, which exports T_Paradox (mode 1).
#include <QWidget>

#include "Reporte.h"
#include "Tabla_Memoria.h"

// The header texts that the screen hands the reports.
struct TEncabezado_DivImp {
  QString sCartera, sFecha_Desde, sFecha_Hasta;  // as typed
};

class TFrmInformeDivImp : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmInformeDivImp(QWidget* owner = nullptr);
  TTablaMemoria T_Paradox;
  TReporte frxReport1;
  int Muestra(const TTablaMemoria& T_Tmp_DivImp, const TEncabezado_DivImp& e, QWidget* owner = nullptr);
};

class TFrmInformeDivImpEmisor : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmInformeDivImpEmisor(QWidget* owner = nullptr);
  TTablaMemoria T_Paradox;
  TReporte frxReport1;
  int Muestra(const TTablaMemoria& T_Tmp_DivImp, const TEncabezado_DivImp& e, QWidget* owner = nullptr);
};
