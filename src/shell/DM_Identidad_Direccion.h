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

  // One query per routine (and per form of its statement), its text set once.
  TQuery Qry_Leer_Identidad{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Leer_Identidad")};
  TQuery Qry_Leer_Identidad_Juridico{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Leer_Identidad_Juridico")};
  TQuery Qry_Razon_Social_Direccion{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Razon_Social_Direccion")};
  TQuery Qry_Leer_Identidad_Direccion{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Leer_Identidad_Direccion")};
  TQuery Qry_Direccion_Default_Identidad{QStringLiteral("ZEVSERVER"),
                                         QStringLiteral("Qry_Direccion_Default_Identidad")};
  TQuery Qry_Direccion_Principal_Identidad{QStringLiteral("ZEVSERVER"),
                                           QStringLiteral("Qry_Direccion_Principal_Identidad")};
  TQuery Qry_Codigo_Geo_Direccion{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Codigo_Geo_Direccion")};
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
