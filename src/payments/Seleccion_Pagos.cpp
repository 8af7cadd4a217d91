/*
 * Clears payment work rows in two independent deletions: those of the run key, then old ones of
 * whatever key.
 */
#include "Seleccion_Pagos.h"

#include "Consulta.h"
#include "DM_Global_Var.h"

TSeleccion_Pagos::TSeleccion_Pagos(QString sPid) : sPid_(sPid.isEmpty() ? sClave_Ejecucion : std::move(sPid)) {}

void TSeleccion_Pagos::Borra_Pagos_Temporales(TFecha fecha) {
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING_PAGOS  WHERE PID = :Pid "));
    q.ParamByName(QStringLiteral("Pid")).AsString(sPid_);
    q.ExecSQL();
  } catch (const EErrorBaseDatos&) {
  }
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING_PAGOS  WHERE FECHA_CREACION < :fecha_aux "));
    // For a fecha of 10 March the limit is 9 March; a row stamped exactly then stays.
    q.ParamByName(QStringLiteral("fecha_aux")).AsDateTime(fecha.Suma_Dias(-1));
    q.ExecSQL();
  } catch (const EErrorBaseDatos&) {
  }
}
