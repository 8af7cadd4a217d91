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
