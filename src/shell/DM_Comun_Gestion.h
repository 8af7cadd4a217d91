#pragma once
// Equity instrument codes on a date.
#include <QString>

#include "Consulta.h"
#include "Fecha.h"

class TDm_Comun_Gestion_F {
 public:
  TDm_Comun_Gestion_F() = default;
  TDm_Comun_Gestion_F(const TDm_Comun_Gestion_F&) = delete;
  TDm_Comun_Gestion_F& operator=(const TDm_Comun_Gestion_F&) = delete;

  // The query of Datos_Nemotecnico alone.
  TQuery Qry_Varios{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Varios")};
};

extern TDm_Comun_Gestion_F* Dm_Comun_Gestion_F;

// The code's row valid on the date; without one issuer, instrument, series and sector read
// "***" and country, tax identifier and currency empty.
void Datos_Nemotecnico(const QString& sNemotecnico, QString& sEmisor, QString& sInstrumento, TFecha dFecha,
                       QString& sSerie, QString& sSector, QString& sPais, QString& sRun, QString& sMoneda,
                       bool& bEncontrado);
