#pragma once
// Identities (companies, banks, issuers, people), their address items and address structure.
#include <QString>

#include "Consulta.h"
#include "Fecha.h"

class TdmIdentidad_Direccion {
 public:
  TdmIdentidad_Direccion() = default;
  TdmIdentidad_Direccion(const TdmIdentidad_Direccion&) = delete;
  TdmIdentidad_Direccion& operator=(const TdmIdentidad_Direccion&) = delete;

  TQuery QRY_General{QStringLiteral("ZEVSERVER"), QStringLiteral("QRY_General")};
};

extern TdmIdentidad_Direccion* dmIdentidad_Direccion;

// sJuridico_Natural " " means any kind.
void Leer_Identidad(const QString& sIdentidad, const QString& sJuridico_Natural, QString& sRazon_Social,
                    QString& sNombre_Fantasia, QString& sNombres, QString& sCredencial, bool& bEncontrado);
// The three header lines of the reports: name, address and location ("division - parent").
void Leer_Identidad_Direccion(const QString& sIdentidad, double fItem_Dir, QString& sRazon_Social, QString& sDireccion,
                              QString& sUbicacion, bool& bOk);
// Lowest address item valid on the date; 0 when none.
double Direccion_Default_Identidad(const QString& sIdentidad, TFecha dFecha);
// Address item of the root node of the identity's address structure, else the default item.
double Direccion_Principal_Identidad(const QString& sIdentidad, TFecha dFecha);
// Division of the address item; empty when none.
QString Codigo_Geo_Direccion(const QString& sIdentidad, double fItem_Dir);
