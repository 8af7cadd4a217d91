/*
 * Reads and replaces process parameters and answers which implications a company or transaction
 * has. The readers take two routes: most go to the database on each call, while
 * Transaccion_Implica asks the in-memory routine. Graba_Parametro_Proceso is the one writer and
 * works inside a TTransaccion.
 */
#include "Parametros_Proceso.h"

#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Transaccion.h"

namespace {
// Doubles inner quotes so that the text stays one SQL literal: O'B becomes 'O''B'.
QString Literal_SQL(const QString& texto) {
  QString t = texto;
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}
}  // namespace

void Leer_Parametro_Proceso(const QString& sProceso, const QString& sParametro, QString& sValor, bool& bEncontrado) {
  // The outputs are reset before the query runs, so an error in it leaves "not found" and not a
  // value from an earlier call.
  sValor.clear();
  bEncontrado = false;
  TQuery& q = Comun().Qry_Param_Proc;
  // The query is shared and its SQL is not set here: it must already carry the parameters Proceso
  // and Parametro and return Valor.
  q.Close();
  q.ParamByName(QStringLiteral("Proceso")).AsString(sProceso);
  q.ParamByName(QStringLiteral("Parametro")).AsString(sParametro);
  q.Open();
  if (!q.Eof()) {
    sValor = q.FieldByName(QStringLiteral("Valor")).AsString();
    // Found means that a row exists, even if its value is empty; callers must test the flag, not
    // the text.
    bEncontrado = true;
  }
  q.Close();
}

void Graba_Parametro_Proceso(const QString& sProceso, const QString& sParametro, const QString& sValor) {
  // Opened before the first statement so that the delete and the insert are confirmed together.
  // Deleting first also folds duplicate rows of the pair into one.
  TTransaccion transaccion;
  TQuery q;
  q.SQL.Add(QStringLiteral("DELETE FROM KX_SYS_PARAM_PROCESO"));
  q.SQL.Add(QStringLiteral("WHERE Proceso = :Proceso AND Parametro = :Parametro"));
  q.ParamByName(QStringLiteral("Proceso")).AsString(sProceso);
  q.ParamByName(QStringLiteral("Parametro")).AsString(sParametro);
  q.ExecSQL();
  // Without the clear, the INSERT lines would be added after the DELETE text.
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor)"));
  q.SQL.Add(QStringLiteral("VALUES (:Proceso, :Parametro, :Valor)"));
  q.ParamByName(QStringLiteral("Proceso")).AsString(sProceso);
  q.ParamByName(QStringLiteral("Parametro")).AsString(sParametro);
  q.ParamByName(QStringLiteral("Valor")).AsString(sValor);
  q.ExecSQL();
  q.Close();
  // A refused confirmation becomes an exception, so a caller that gets a normal return need not
  // check anything.
  if (!transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
}

bool Empresa_Tiene_Implicancia(const QString& sEstado) {
  TQuery& q = Comun().Qry_Empresa_Tiene_Implicancia;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Implicancia FROM KX_SYS_TRAN_IMPLIC"));
    q.SQL.Add(QStringLiteral("WHERE Codigo_Transaccion = :empresa AND Implicancia = :estado"));
  }
  q.ParamByName(QStringLiteral("empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("estado")).AsString(sEstado);
  q.Open();
  // The comparison is exact, whatever the collation of the column.
  const bool tiene = !q.Eof() && q.FieldByName(QStringLiteral("Implicancia")).AsString() == sEstado;
  q.Close();
  return tiene;
}

void Transacciones_Implicancia(const QString& sImplicancia, QString& sLista) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC"));
  q.SQL.Add(QStringLiteral("WHERE Implicancia = :Implicancia"));
  q.ParamByName(QStringLiteral("Implicancia")).AsString(sImplicancia);
  q.Open();
  if (q.Eof() || q.FieldByName(QStringLiteral("Codigo_Transaccion")).IsNull()) {
    // SQL does not accept an empty IN list in general, so a placeholder code keeps the caller's
    // statement well formed.
    sLista = QStringLiteral("('X')");
  } else {
    QStringList codigos;
    for (; !q.Eof(); q.Next()) codigos << Literal_SQL(q.FieldByName(QStringLiteral("Codigo_Transaccion")).AsString());
    // Each code is already quoted: the list reads " ( 'A','B' )".
    sLista = QStringLiteral(" ( ") + codigos.join(QLatin1Char(',')) + QStringLiteral(" )");
  }
  q.Close();
}

bool Transaccion_Implica(const QString& sTransaccion, const QString& sImplicancia) {
  return transaccion_implica_Mem(sTransaccion, sImplicancia);
}
