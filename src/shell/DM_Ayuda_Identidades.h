#pragma once
// Identity checks.
#include <QString>

#include "Consulta.h"

class TdmAyuda_Identidades {
 public:
  TdmAyuda_Identidades() = default;
  TdmAyuda_Identidades(const TdmAyuda_Identidades&) = delete;
  TdmAyuda_Identidades& operator=(const TdmAyuda_Identidades&) = delete;

  TQuery Qry_Existe_Identidad{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Existe_Identidad")};
};

extern TdmAyuda_Identidades* dmAyuda_Identidades;

// True when the identity exists with that legal/natural kind.
bool Existe_Identidad(const QString& sIdentidad, const QString& sJuridico_Natural);
