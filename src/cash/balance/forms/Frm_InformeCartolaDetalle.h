#pragma once
// "Informe Movimientos Bancarios": the bank statement of the cash balance on letter paper, each
// account's opening and movements with their running balance, then the annex of the pending
// receivables and payables without balance.
#include <QString>
#include <QWidget>

#include "Cartola_Saldo_Caja.h"
#include "Consulta.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"

class TFrmInformeCartolaDetalle : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmInformeCartolaDetalle(QWidget* owner = nullptr);

  TQuery Qry_Report;        // the statement query, which the preview exports
  TTablaMemoria T_Cartola;  // its rows with the running balance, which the report prints
  TReporte frxReport1;

  // Reads the statement of the range and puts "Fecha Hasta" as typed (sHasta) in the title.
  void Prepara(const TParametros_Saldo_Caja& p, const TOpciones_Cartola& o, const QString& sHasta);
  // The preview of the prepared statement, named after the range; its modal result.
  int Muestra(const QString& sDesde, const QString& sHasta, QWidget* owner = nullptr);
};
