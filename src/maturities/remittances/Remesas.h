#pragma once
// The loaded remittances as the report and annulment screens see them: the list of every
// company's remittances with their state, its search dialog ("Remesas"), and the remittance
// a screen has chosen.
#include <QString>

#include "Consulta.h"

// A chosen remittance: company, transaction ("REMESA"), folio and state ("ANULADO" or blank,
// ten characters).
struct TRemesa {
  QString sEmpresa, sTransaccion, sFolio, sEstado;
};

inline const QString kEstado_Anulado = QStringLiteral("ANULADO   ");

// Qry_Remesas: EMPRESA, TRANSACCION, Folio_Interno (as a number), FECHA_HORA, USUARIO,
// NOMBRE_ARCHIVO and Estado of every header, the greatest folio first.
void Abre_Remesas(TQuery& Qry_Remesas);
// SearchRemesas over the open list; true with the chosen row.
bool Busca_Remesa(const TQuery& Qry_Remesas, TRemesa& r);

// The condition, on a "VCTO" row of KX_TES_EGRING aliased as given, that a remittance loaded at
// or after the time bound as sParametro paid its instalment and is not annulled: its payment is
// then that remittance's.
QString Condicion_Pagada_Por_Remesa_Desde(const QString& sAlias, const QString& sParametro);
