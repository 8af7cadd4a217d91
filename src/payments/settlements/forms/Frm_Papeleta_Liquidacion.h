#pragma once
// The slip of one saved settlement, "PAPELETA DE LIQUIDACIONES": its flows from the query of the
// saved settlement, the four header memos, the operator's name and the signature block.
#include <QWidget>

#include "Consulta.h"
#include "Liquidaciones.h"
#include "Reporte.h"

class TFrmPapeltaLiquidacion : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmPapeltaLiquidacion(QWidget* owner = nullptr);
  TReporte frxReport1;
  TQuery Qry_Report;
  // Fills the query and the memos for the settlement of the row and shows the preview modally.
  int Muestra(const TFila_Liquidacion& fila, QWidget* owner);
};

// The operator who signs: the user's identity as a natural person (names and both surnames),
// otherwise the user's name of the run settings.
QString Nombre_Operador();
