#pragma once
// The summary of an automatic dividend read: lines read and loaded, and the amounts paid per
// instrument currency, by local SQL over the read's memory table.
#include <QList>
#include <QWidget>

#include "Carga_Dividendos_Auto.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"

class TFrmInformeResumenDividendos : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmInformeResumenDividendos(QWidget* owner = nullptr);
  ~TFrmInformeResumenDividendos() override;

  TTablaMemoria T_Dividendos;  // Moneda_Instrum, Monto_Pagado_UM, Monto_Pagado_MC
  TQuery Qry_Resumen;
  TReporte frxReport1;

  // Fills the table, runs the grouped query and shows it in the preview (export mode 2).
  // Returns the preview's modal result; -1 when the local query failed (its error shown).
  int Muestra(const QList<TFila_Dividendo>& dividendos, int iLeidos, int iCargados, QWidget* owner = nullptr);

 private:
  QString sTabla_;  // the name under which the table is published while shown
};
