/*
 * Declares the type search together with the module object that keeps its query and dialog between
 * calls.
 */
#pragma once
// Identities of one company type valid on a date.
#include <QString>

#include "Busqueda.h"
#include "Consulta.h"
#include "Fecha.h"

class TdmAyuda_Tipo_Empresa {
 public:
  TdmAyuda_Tipo_Empresa();
  TdmAyuda_Tipo_Empresa(const TdmAyuda_Tipo_Empresa&) = delete;
  TdmAyuda_Tipo_Empresa& operator=(const TdmAyuda_Tipo_Empresa&) = delete;

  TQuery Qry_Tipo_Empresa{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Tipo_Empresa")};
  TBusqueda Search_Tipo_Empresa;
};

extern TdmAyuda_Tipo_Empresa* dmAyuda_Tipo_Empresa;

// On cancel sCodigo keeps its value and bElegido is false.
void Ayuda_Empresas_Tipo(QString& sCodigo, const QString& sTipo_Empresa, bool& bElegido, TFecha dFecha);
