#pragma once
// Instrument types.
#include <QString>

#include "Consulta.h"

class TDM_Ace {
 public:
  TDM_Ace() = default;
  TDM_Ace(const TDM_Ace&) = delete;
  TDM_Ace& operator=(const TDM_Ace&) = delete;

  // The query of Nom_Instrumento alone.
  TQuery Qry_Aux{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Aux")};
};

extern TDM_Ace* DM_Ace;

// The instrument type's name; "<code> *SIN INFORMACION*" when it has none, "*SIN INFORMACION*"
// after a database error (shown in the "Error SQL" box).
void Nom_Instrumento(const QString& sInstrumento, QString& sNombre);
