/*
 * Lets the user choose which values of a column a run works with, and stores the choice under the
 * run key and the kind. Seleccion_Datos reads the values not yet chosen and those already stored,
 * hands both lists to the dialog, and passes the accepted list to Graba_Seleccion_Datos. The
 * stored rows are the only state between calls, so sClave_Ejecucion must be set beforehand and
 * stay the same.
 */
#include "Seleccion_Datos.h"

#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Transaccion.h"

void Seleccion_Datos(const QString& sTabla, const QString& sCampo, const QString& sCondicion,
                     const QString& sTipo_Proceso, const std::function<void(TQuery&)>& Liga_Condicion) {
  TPedido_Seleccion_Datos pedido;
  pedido.sTipo_Proceso = sTipo_Proceso;
  pedido.sCaption = sTipo_Proceso == QLatin1String("CUSTODIAS") ? QStringLiteral("Selección de Custodias")
                                                                : QStringLiteral("Selección de Parámetros");
  TQuery q;
  // The dialect's preliminary statement, when it has one, has to stand before the SELECT and be
  // closed by its own semicolon.
  if (const QString previo = Dialecto().Previo_Fechas_Texto(); !previo.isEmpty()) q.SQL.Add(previo + QLatin1Char(';'));
  q.SQL.Add(QStringLiteral("SELECT DISTINCT ") + sCampo + QStringLiteral(" FROM ") + sTabla);
  q.SQL.Add(QStringLiteral("WHERE ") + sCampo + QStringLiteral(" NOT IN (SELECT Valor FROM KX_SYS_PARAM_PROCESO"));
  // NULL values are kept out of the subquery because NOT IN against a list holding a NULL is never
  // true, and the dialog would then offer nothing.
  q.SQL.Add(QStringLiteral("  WHERE Proceso = :Proceso AND Parametro = :Parametro AND Valor IS NOT NULL)"));
  // Joined with a bare AND: a condition with an OR at its top level must bring its own
  // parentheses.
  if (!sCondicion.trimmed().isEmpty()) q.SQL.Add(QStringLiteral(" AND ") + sCondicion);
  q.SQL.Add(QStringLiteral("ORDER BY ") + sCampo);
  q.ParamByName(QStringLiteral("Proceso")).AsString(sClave_Ejecucion);
  q.ParamByName(QStringLiteral("Parametro")).AsString(sTipo_Proceso);
  // Called once the text is complete, so the parameters named by sCondicion exist, and before
  // Open, which needs them bound.
  if (Liga_Condicion) Liga_Condicion(q);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) pedido.lDisponibles << q.Fields(0).AsString();
  // Read from the stored rows and not from sTabla: a value chosen earlier still shows as chosen
  // after it has left the table.
  pedido.lSeleccionados = Valores_Seleccionados(sTipo_Proceso);

  // Any answer other than OK leaves the stored rows as they were.
  if (Dialogos().Ejecutar_Formulario(pedido) == mrOk) Graba_Seleccion_Datos(sTipo_Proceso, pedido.lSeleccionados);
}

QStringList Valores_Seleccionados(const QString& sTipo_Proceso) {
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = :Proceso AND Parametro = :Parametro"));
  q.ParamByName(QStringLiteral("Proceso")).AsString(sClave_Ejecucion);
  q.ParamByName(QStringLiteral("Parametro")).AsString(sTipo_Proceso);
  q.Open();
  QStringList valores;
  for (q.First(); !q.Eof(); q.Next()) valores << q.Fields(0).AsString();
  return valores;
}

bool Graba_Seleccion_Datos(const QString& sTipo_Proceso, const QStringList& lValores) {
  try {
    // Lives inside the try block, so it is already destroyed when the handler shows the error box,
    // and the box does not wait on an open transaction of this function.
    TTransaccion transaccion;
    TQuery borra;
    borra.SQL.Add(
        QStringLiteral("DELETE FROM KX_SYS_PARAM_PROCESO WHERE Proceso = :Proceso AND Parametro = :Parametro"));
    borra.ParamByName(QStringLiteral("Proceso")).AsString(sClave_Ejecucion);
    borra.ParamByName(QStringLiteral("Parametro")).AsString(sTipo_Proceso);
    // The old rows go before the new ones are inserted, in the same transaction. An empty list
    // therefore ends with no row of this kind for the run.
    borra.ExecSQL();
    TQuery inserta;
    inserta.SQL.Add(QStringLiteral("INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor)"));
    inserta.SQL.Add(QStringLiteral("VALUES (:Proceso, :Parametro, :Valor)"));
    for (const QString& valor : lValores) {
      inserta.ParamByName(QStringLiteral("Proceso")).AsString(sClave_Ejecucion);
      inserta.ParamByName(QStringLiteral("Parametro")).AsString(sTipo_Proceso);
      inserta.ParamByName(QStringLiteral("Valor")).AsString(valor);
      inserta.ExecSQL();
    }
    if (!transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
    return true;
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
}
