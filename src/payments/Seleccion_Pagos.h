#pragma once
// The work table KX_TES_EGRING_PAGOS of the payments and settlement screens: one row per
// selected cash flow of one run, keyed by the run key in PID and stamped with the screen's
// opening time in FECHA_CREACION.
#include <QString>

#include "Fecha.h"

class TSeleccion_Pagos {
 public:
  // The run key of the screen's rows (the program's run key unless a caller sets another).
  explicit TSeleccion_Pagos(QString sPid = {});

  const QString& Pid() const { return sPid_; }

  // Deletes the run's rows and every row created more than one day before fecha. A database
  // error of either statement is ignored: the other one still runs.
  void Borra_Pagos_Temporales(TFecha fecha);

 private:
  QString sPid_;
};
