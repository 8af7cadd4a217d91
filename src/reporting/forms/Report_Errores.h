#pragma once
// The error list of the batch processes (seven columns: message, instrument code, issuer,
// instrument, series, module, comment). It is never shown itself: callers copy their rows into
// T_Paradox, retitle the report and show it in the preview window.
#include <QWidget>

#include "Reporte.h"
#include "Tabla_Memoria.h"

class TFrmReport_Errores : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmReport_Errores(QWidget* owner = nullptr);

  TTablaMemoria T_Paradox;  // Error, Nemotecnico, Emisor, Instrumento, Serie, Modulo, Modulo_Error
  TReporte frxReport1;

  // Appends the rows of a table with the same column names.
  void Copia_Errores(const TTablaMemoria& errores) { T_Paradox.Copia_Desde(errores); }
  // The rest of the caller protocol: the preview with T_Paradox in mode 1, the header memos and
  // the title; `sNombre` names the report when its name is not the title. Returns the preview's
  // modal result.
  int Muestra(const QString& sTitulo, QWidget* owner = nullptr, const QString& sNombre = {});
};
