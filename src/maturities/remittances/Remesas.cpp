/*
 * Lists the loaded remittances, lets the user pick one of them, and builds the SQL test of whether
 * a remittance paid an instalment. The list has to be opened before it is searched, and the search
 * reads the chosen row by the column names the list query gives, so the two change together. Both
 * SQL texts take an annulment from a matching 'I' row in KX_CTR_ANULACION, since the header itself
 * is not asked for it.
 */
#include "Remesas.h"

#include "Busqueda.h"

void Abre_Remesas(TQuery& q) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral(
      "SELECT r.EMPRESA, r.TRANSACCION, CAST(r.FOLIO_INTERNO AS INT) AS Folio_Interno, r.FECHA_HORA, r.USUARIO,"
      " r.NOMBRE_ARCHIVO,"));
  q.SQL.Add(QStringLiteral(
      " CASE WHEN EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = r.EMPRESA AND n.Transaccion ="
      " r.TRANSACCION AND n.Folio = r.FOLIO_INTERNO AND n.Tipo_Folio = 'I') THEN :Anulado ELSE :Vigente END AS "
      "Estado"));
  q.SQL.Add(QStringLiteral("FROM KX_TES_EGRING_REMESAS r"));
  // Ordering by the number matters: compared as text in descending order, folio 9 would come
  // before folio 10.
  q.SQL.Add(QStringLiteral("ORDER BY CAST(r.FOLIO_INTERNO AS INT) DESC, r.EMPRESA"));
  q.ParamByName(QStringLiteral("Anulado")).AsString(kEstado_Anulado);
  // Ten blanks match the width of kEstado_Anulado, so both outcomes of the CASE have the same
  // length.
  q.ParamByName(QStringLiteral("Vigente")).AsString(QString(10, QLatin1Char(' ')));
  q.Open();
}

bool Busca_Remesa(const TQuery& Qry_Remesas, TRemesa& r) {
  TBusqueda b;
  b.Nombre = QStringLiteral("SearchRemesas");
  b.Caption = QStringLiteral("Remesas");
  b.Columnas = {{QStringLiteral("Folio_Interno"), 15, QStringLiteral("Folio")},
                {QStringLiteral("EMPRESA"), 10, QStringLiteral("Empresa")},
                {QStringLiteral("FECHA_HORA"), 18, QStringLiteral("Fecha Hora Carga")},
                {QStringLiteral("NOMBRE_ARCHIVO"), 150, QStringLiteral("Nombre Archivo")},
                {QStringLiteral("Estado"), 10, QStringLiteral("Estado")}};
  b.Carga(Qry_Remesas);
  // A cancelled search returns before any field of r is written, so the caller keeps its earlier
  // choice.
  if (!b.Ejecutar()) return false;
  r.sEmpresa = b.Texto(QStringLiteral("EMPRESA")).trimmed();
  r.sTransaccion = b.Texto(QStringLiteral("TRANSACCION")).trimmed();
  r.sFolio = QString::number(b.Valor(QStringLiteral("Folio_Interno")).toLongLong());
  // Left untrimmed, unlike the company and transaction, because kEstado_Anulado carries its
  // trailing blanks.
  r.sEstado = b.Texto(QStringLiteral("Estado"));
  return true;
}

// Both arguments are pasted into the SQL text, so they must be identifiers fixed in code; the
// caller binds the time. With "e" and "Desde" the text tests e.TRANSACCION and rh.FECHA_HORA >=
// :Desde. A null PAGA_DIVIDENDO counts as 'S', and the outer parentheses let the condition be
// joined to others.
QString Condicion_Pagada_Por_Remesa_Desde(const QString& a, const QString& sParametro) {
  return "(" + a +
         ".TRANSACCION = 'VCTO' AND EXISTS (SELECT 1 FROM KX_TES_EGRING_REMESAS_DET rd JOIN"
         " KX_TES_EGRING_REMESAS rh ON rh.EMPRESA = rd.EMPRESA AND rh.TRANSACCION = rd.TRANSACCION AND"
         " rh.FOLIO_INTERNO = rd.FOLIO_INTERNO WHERE rd.EMPRESA = " +
         a + ".EMPRESA AND rd.TRANSACCION_OMD = " + a + ".TRANSACCION_OMD AND rd.FOLIO_INTERNO_OMD = " + a +
         ".FOLIO_INTERNO_OMD AND rd.ITEM_OMD = " + a + ".ITEM_OMD AND rd.NUMERO_CUPON = " + a +
         ".NRO_CUPON AND COALESCE(rd.PAGA_DIVIDENDO, 'S') <> 'N' AND rh.FECHA_HORA >= :" + sParametro +
         " AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION rn WHERE rn.Empresa = rd.EMPRESA AND rn.Transaccion ="
         " rd.TRANSACCION AND rn.Folio = rd.FOLIO_INTERNO AND rn.Tipo_Folio = 'I')))";
}
