#pragma once
// What XRT holds of the flows a saved settlement paid, read from the tables the XRT generation
// writes: its "ZEV" rows of KX_XRT_MOVIMIENTOS (a flow's transfer, by its treasury transaction and
// folio) and the current-account movements of KX_TES_CTACTE that XRT, or a user, confirmed.
#include <QString>
#include <QStringList>

struct TEnvio_XRT_Liquidacion {
  // "TRANSACCION-FOLIO" of each flow whose transfer stands sent: some operation number of it
  // whose "ZEV" amounts do not add up to zero (neither reversed nor withdrawn), in key order.
  QStringList enviados;
  // The first flow whose current-account movement is confirmed, and who confirmed it; empty
  // when none is.
  QString sConfirmada, sConfirmado_Por;
};

// The flows of the settlement folio of the company (its links to flows); database errors reach
// the caller.
TEnvio_XRT_Liquidacion Lee_Envio_XRT_Liquidacion(const QString& sEmpresa, const QString& sFolio);
