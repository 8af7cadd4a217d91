/*
 * Reads currency data by code and checks whether a code has a given type. Each function has its
 * own query object in the module, fills its SQL on first use and afterwards only binds new
 * parameters, opens, reads and closes.
 */
#include "DM_Ayuda_Monedas.h"

#include "Instancia.h"

TDMAyuda_Monedas* DMAyuda_Monedas = nullptr;

void Lee_Moneda(const QString& sMoneda, QString& sTipo_Moneda, QString& sDescripcion, QString& sUnidad_Conversion) {
  // A blank code names no currency (on Oracle a blank bound is NULL: the key finds none either).
  if (sMoneda.trimmed().isEmpty()) {
    // The outputs are the caller's variables and may hold an earlier currency, so they are cleared
    // rather than left alone.
    sTipo_Moneda.clear();
    sDescripcion.clear();
    sUnidad_Conversion.clear();
    return;
  }
  TQuery& q = Instancia(DMAyuda_Monedas).Qry_Lee_Moneda;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion FROM KX_SYS_MONEDAS"));
    q.SQL.Add(QStringLiteral("WHERE Cod_Moneda = :Moneda"));
  }
  q.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda.trimmed());
  q.Open();
  sTipo_Moneda = q.FieldByName(QStringLiteral("Tipo_Moneda")).AsString();
  sDescripcion = q.FieldByName(QStringLiteral("Descripcion_Moneda")).AsString();
  sUnidad_Conversion = q.FieldByName(QStringLiteral("Unidad_Conversion")).AsString();
  q.Close();
}

// A currency stored under another type gives false, just as an unknown code does.
bool Lee_Moneda_Tipo(const QString& sMoneda, const QString& sTipo_Moneda) {
  if (sMoneda.trimmed().isEmpty()) return false;
  TQuery& q = Instancia(DMAyuda_Monedas).Qry_Lee_Moneda_Tipo;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Cod_Moneda FROM KX_SYS_MONEDAS"));
    q.SQL.Add(QStringLiteral("WHERE Cod_Moneda = :Moneda AND Tipo_Moneda = :Tipo"));
  }
  q.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda.trimmed());
  q.ParamByName(QStringLiteral("Tipo")).AsString(sTipo_Moneda.trimmed());
  q.Open();
  // Both sides are trimmed, so padding in a fixed-width column does not hide a match.
  const bool existe =
      !q.IsEmpty() && q.FieldByName(QStringLiteral("Cod_Moneda")).AsString().trimmed() == sMoneda.trimmed();
  q.Close();
  return existe;
}
