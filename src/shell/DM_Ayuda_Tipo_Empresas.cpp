/*
 * Lists the identities that have a given company type on a given date and returns the code of the
 * chosen one. The constructor writes the SQL and the dialog columns once; each call then binds
 * type and date, loads the rows, closes the query and runs the dialog.
 */
#include "DM_Ayuda_Tipo_Empresas.h"

#include "Instancia.h"

TdmAyuda_Tipo_Empresa* dmAyuda_Tipo_Empresa = nullptr;

TdmAyuda_Tipo_Empresa::TdmAyuda_Tipo_Empresa() {
  // One identity can have several type rows that cover the date, and DISTINCT keeps it from being
  // listed more than once.
  Qry_Tipo_Empresa.SQL.Add(QStringLiteral("SELECT DISTINCT i.CODIGO_IDENTIDAD, i.RAZON_SOCIAL_PAT"));
  Qry_Tipo_Empresa.SQL.Add(QStringLiteral("FROM KX_SYS_IDENTIDAD i, KX_SYS_ID_TIPO t"));
  Qry_Tipo_Empresa.SQL.Add(QStringLiteral("WHERE t.Codigo_Identidad = i.Codigo_Identidad AND t.Tipo_Empresa = :Tipo"));
  // Both ends of the period count as valid, and a null Fecha_Hasta means that it has no end. The
  // name :Fecha appears twice but is bound once.
  Qry_Tipo_Empresa.SQL.Add(
      QStringLiteral("AND t.Fecha_Desde <= :Fecha AND (t.Fecha_Hasta IS NULL OR t.Fecha_Hasta >= :Fecha)"));
  Qry_Tipo_Empresa.SQL.Add(QStringLiteral("ORDER BY i.CODIGO_IDENTIDAD"));
  Search_Tipo_Empresa.Nombre = QStringLiteral("Search_Tipo_Empresa");
  Search_Tipo_Empresa.Columnas = {{QStringLiteral("CODIGO_IDENTIDAD"), 12, QStringLiteral("Codigo")},
                                  {QStringLiteral("RAZON_SOCIAL_PAT"), 50, QStringLiteral("Razon Social")}};
}

namespace {
TdmAyuda_Tipo_Empresa& Modulo() { return Instancia(dmAyuda_Tipo_Empresa); }
}  // namespace

void Ayuda_Empresas_Tipo(QString& sCodigo, const QString& sTipo_Empresa, bool& bElegido, TFecha dFecha) {
  bElegido = false;
  TdmAyuda_Tipo_Empresa& m = Modulo();
  TQuery& q = m.Qry_Tipo_Empresa;
  q.ParamByName(QStringLiteral("Tipo")).AsString(sTipo_Empresa);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  m.Search_Tipo_Empresa.Carga(q);
  q.Close();
  m.Search_Tipo_Empresa.Caption = QStringLiteral("Empresas segun tipo :") + sTipo_Empresa;
  m.Search_Tipo_Empresa.Posiciona(QStringLiteral("CODIGO_IDENTIDAD"), sCodigo);
  if (m.Search_Tipo_Empresa.Ejecutar()) {
    sCodigo = m.Search_Tipo_Empresa.Texto(QStringLiteral("CODIGO_IDENTIDAD"));
    bElegido = true;
  }
  Cursor_Por_Defecto();
  m.Search_Tipo_Empresa.Limpia();
}
