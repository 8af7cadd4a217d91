/*
 * Finds, for one settlement folio, the flows whose transfer still stands in KX_XRT_MOVIMIENTOS and
 * the first flow whose KX_TES_CTACTE movement names a confirmer. Both queries join the same
 * subquery of the settlement's links, so they look at the same flows, and both name a flow through
 * Clave. It only reads, and fields with nothing found stay empty.
 */
#include "Envio_XRT_Liquidacion.h"

#include "Consulta.h"
#include "Dialecto_SQL.h"

namespace {

// The settlement's flows, by the treasury key the XRT generation stores (one row per flow).
const QString kFlujos = QStringLiteral(
    "(SELECT DISTINCT EMPRESA, TRANSACCION_EGRING, FOLIO_INTERNO_EGRING FROM KX_TES_EGRING_LIQUIDACION"
    " WHERE EMPRESA = :Empresa AND TRANSACCION = 'LIQTES' AND FOLIO_INTERNO = :Folio) l");

// Trims both parts, so padded column values give the same key: "AB " and "12 " become "AB-12".
QString Clave(const QString& sTransaccion, const QString& sFolio) {
  return sTransaccion.trimmed() + QLatin1Char('-') + sFolio.trimmed();
}

}  // namespace

TEnvio_XRT_Liquidacion Lee_Envio_XRT_Liquidacion(const QString& sEmpresa, const QString& sFolio) {
  TEnvio_XRT_Liquidacion r;
  {
    // A reversal sent beside a transfer brings its number's sum to zero; a withdrawn transfer
    // leaves no row.
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT x.TRANSACCION_TES_ZEV, x.FOLIO_INTERNO_TES_ZEV FROM ") + kFlujos);
    q.SQL.Add(QStringLiteral(
        "JOIN KX_XRT_MOVIMIENTOS x ON x.Empresa = l.EMPRESA AND x.origen = 'ZEV'"
        " AND x.TRANSACCION_TES_ZEV = l.TRANSACCION_EGRING AND x.FOLIO_INTERNO_TES_ZEV = l.FOLIO_INTERNO_EGRING"));
    // Amounts of 500 and -500 under one operation number sum to zero and drop out; 300 under
    // another number of the same flow keeps the flow listed.
    q.SQL.Add(QStringLiteral(
        "GROUP BY x.TRANSACCION_TES_ZEV, x.FOLIO_INTERNO_TES_ZEV, x.Numero_Operacion HAVING SUM(x.Importe) <> 0"));
    q.SQL.Add(QStringLiteral("ORDER BY 1, 2"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
    q.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      const QString s = Clave(q.Fields(0).AsString(), q.Fields(1).AsString());
      // A flow with two standing operation numbers returns two rows, but is listed once.
      if (!r.enviados.contains(s)) r.enviados << s;
    }
    q.Close();
  }
  {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT c.TRANSACCION_TES, c.FOLIO_INTERNO_TES, c.CONFIRMADO_POR FROM ") + kFlujos);
    q.SQL.Add(
        QStringLiteral("JOIN KX_TES_CTACTE c ON c.EMPRESA = l.EMPRESA AND c.TRANSACCION_TES = l.TRANSACCION_EGRING"
                       " AND c.FOLIO_INTERNO_TES = l.FOLIO_INTERNO_EGRING"));
    q.SQL.Add(QStringLiteral("WHERE NOT ") + Dialecto().Blanco_O_Nulo(QStringLiteral("c.CONFIRMADO_POR")));
    q.SQL.Add(QStringLiteral("ORDER BY 1, 2"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
    q.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
    q.Open();
    // Just the first row in key order is taken, as one confirmed movement is enough for the
    // result.
    if (!q.Eof()) {
      r.sConfirmada = Clave(q.Fields(0).AsString(), q.Fields(1).AsString());
      r.sConfirmado_Por = q.Fields(2).AsString().trimmed();
    }
    q.Close();
  }
  return r;
}
