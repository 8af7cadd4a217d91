#pragma once
// The error list of the shell's batch loads: (module, message) rows under the company's header,
// listed by module, then message. Never shown itself; callers copy their rows into T_Paradox
// and show the report in the preview window.
#include <QWidget>

#include "Reporte.h"
#include "Tabla_Memoria.h"

class TFrmReportErrores : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmReportErrores(QWidget* owner = nullptr);

  TTablaMemoria T_Paradox;  // Modulo (60, not shown in grids), Error (200, "Mensajes")
  TReporte Report_Errores;

  // Empties T_Paradox and copies the rows of a table with the same two fields.
  void Copia_Errores(const TTablaMemoria& errores);
  // The preview with T_Paradox in mode 1, the header memos, the title and the report's name.
  int Muestra(const QString& sTitulo, QWidget* owner = nullptr);
  // The whole protocol for the table with a new instance of the form and an empty title.
  static int Lista_Errores_FIFO(const TTablaMemoria& errores);
};
