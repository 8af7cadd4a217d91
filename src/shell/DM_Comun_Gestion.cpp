/*
 * Finds the attributes of an instrument code as they stood on a given date. Its one function uses
 * the module's only query, writes the text on the first call and afterwards changes just the
 * parameters.
 */
#include "DM_Comun_Gestion.h"

#include "Instancia.h"

TDm_Comun_Gestion_F* Dm_Comun_Gestion_F = nullptr;

namespace {
TQuery& Consulta() { return Instancia(Dm_Comun_Gestion_F).Qry_Varios; }
}  // namespace

void Datos_Nemotecnico(const QString& sNemotecnico, QString& sEmisor, QString& sInstrumento, TFecha dFecha,
                       QString& sSerie, QString& sSector, QString& sPais, QString& sRun, QString& sMoneda,
                       bool& bEncontrado) {
  TQuery& q = Consulta();
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Codigo_Identidad, Codigo_Instrumento, Serie, Sector, Pais, Run, Moneda"));
    q.SQL.Add(QStringLiteral("FROM KX_FIN_NEM_RVARI WHERE codigo_nemotecnico = :Nemotecnico"));
    // Both ends of the period are included, and a null end date means it is still open. A row from
    // 01/01 to 31/03 is valid on 31/03 but not on 01/04.
    q.SQL.Add(QStringLiteral("AND fecha_desde <= :Fecha AND (fecha_hasta >= :Fecha OR fecha_hasta IS NULL)"));
  }
  q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  bEncontrado = !q.IsEmpty();
  if (bEncontrado) {
    sEmisor = q.FieldByName(QStringLiteral("Codigo_Identidad")).AsString();
    sInstrumento = q.FieldByName(QStringLiteral("Codigo_Instrumento")).AsString();
    sSerie = q.FieldByName(QStringLiteral("Serie")).AsString();
    sSector = q.FieldByName(QStringLiteral("Sector")).AsString();
    sPais = q.FieldByName(QStringLiteral("Pais")).AsString();
    sRun = q.FieldByName(QStringLiteral("Run")).AsString();
    sMoneda = q.FieldByName(QStringLiteral("Moneda")).AsString();
  } else {
    // The outputs are overwritten on a miss too, so values from an earlier code cannot linger;
    // bEncontrado is the reliable sign.
    sEmisor = sInstrumento = sSerie = sSector = QStringLiteral("***");
    sPais.clear();
    sRun.clear();
    sMoneda.clear();
  }
  q.Close();
}
