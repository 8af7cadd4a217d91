#pragma once
// The coupon-gap report: the gaps of the selection in the work table T_Paradox, read back by the
// local SQL engine as Qry_Paradox, in the report "Informe Cupones Laguna" grouped by portfolio,
// instrument and issuer with the amounts summed; the debtor columns reach the export only.
#include <QWidget>

#include "Consulta.h"
#include "Laguna_Dividendo.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"

class TqrLagunaDividendo : public QWidget {
  Q_OBJECT
 public:
  explicit TqrLagunaDividendo(QWidget* owner = nullptr);
  ~TqrLagunaDividendo() override;

  TTablaMemoria T_Paradox;
  TQuery Qry_Paradox;
  TReporte frxReport1;

  // Selection, gap detection and report (export mode 2); -1 when the local query failed.
  int Muestra(const TFiltro_Control& f, const TAvance_Laguna& avance = {}, QWidget* owner = nullptr);

 private:
  QString sTabla_;
};
