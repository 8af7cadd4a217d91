#pragma once
// Geographic divisions: a tree of divisions (commune, city or region, country) whose top
// carries the parent "TOP" or none.
#include <QString>

#include "Consulta.h"

class TdmPaises {
 public:
  TdmPaises() = default;
  TdmPaises(const TdmPaises&) = delete;
  TdmPaises& operator=(const TdmPaises&) = delete;

  TQuery Qry_Division_Geografica_Padre{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Division_Geografica_Padre")};
  TQuery Qry_Leer_Descripcion_Geo{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Leer_Descripcion_Geo")};
};

extern TdmPaises* dmPaises;

// Levels a walk up the geographic tree climbs before it stops with a message.
inline constexpr int iMaximo_Niveles_Geo = 100;

// The "Sistema" box of a walk that climbed iMaximo_Niveles_Geo levels from the code.
void Avisa_Jerarquia_Geografica_Ciclica(const QString& sCodigo);

// Replaces the code by its parent's; false (code unchanged) at the top or for an unknown code.
bool Division_Geografica_Padre(QString& sCodigo);
// The top-most division above the code (the code itself when it has no parent). A walk that
// climbs more than iMaximo_Niveles_Geo levels (a cycle) stops with a message at the code reached.
QString Division_Geografica_Raiz(const QString& sCodigo);
void Leer_Descripcion_Geo(const QString& sCodigo, QString& sDescripcion, bool& bEncontrado);
