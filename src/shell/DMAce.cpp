/*
 * Looks up an instrument type's name through one query kept in the shared module DM_Ace.
 */
#include "DMAce.h"

#include "DM_Comun.h"
#include "Instancia.h"

TDM_Ace* DM_Ace = nullptr;

namespace {
TQuery& Consulta() { return Instancia(DM_Ace).Qry_Aux; }
}  // namespace

void Nom_Instrumento(const QString& sInstrumento, QString& sNombre) {
  sNombre = QStringLiteral("*SIN INFORMACION*");
  TQuery& q = Consulta();
  try {
    // The SQL text is set on the first call only; later calls just bind another code.
    if (q.SQL.Vacio())
      q.SQL.Add(QStringLiteral("SELECT Nom_Instrumento FROM KX_FIN_INSTRUM WHERE Cod_Instrumento = :Instrumento"));
    q.ParamByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
    q.Open();
    const TCampo nombre = q.FieldByName(QStringLiteral("Nom_Instrumento"));
    if (nombre.IsNull())
      sNombre = sInstrumento + QStringLiteral(" *SIN INFORMACION*");
    else
      sNombre = nombre.AsString().trimmed();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    sNombre = QStringLiteral("*SIN INFORMACION*");
  }
  // Outside the try, so the shared query is closed after an error too.
  q.Close();
}
