#pragma once
// The export windows "Parámetros Movimientos de Tesorería" (the treasury movements of a
// transaction code with their additional data and bank accounts) and "Parámetros Movimientos
// Interbancarios" (the inter-bank lines): a date range checked, the rows of the companies the
// screen allows, written by the export service under the window's title.
#include <QString>
#include <vector>

#include "Tabla_Memoria.h"

class TQuery;

enum class TTipo_Reporte_Movimientos { Tesoreria, Interbancarios };

class TReporte_Movimientos {
 public:
  explicit TReporte_Movimientos(TTipo_Reporte_Movimientos tipo, const QString& sParametro = QString());

  const TTipo_Reporte_Movimientos Tipo;
  QString sParametro;  // the movement screen's transaction code
  QString Caption() const;
  // Component name of the field the last "&Excel" sent the focus to (empty: none).
  QString sFoco;

  // "&Excel": the three date checks (each stops with its box and focus), the rows, the export
  // and "Archivo Generado" when a file was written. True when a file was asked for.
  bool Excel(const QString& sDesde, const QString& sHasta);
  // The rows of the range, and the kinds and labels of their columns.
  void Abre(TQuery& q, TFecha dDesde, TFecha dHasta) const;
  std::vector<TDefCampo> Columnas() const;
};
