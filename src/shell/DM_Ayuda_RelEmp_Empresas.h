#pragma once
// Companies related to an identity's address item, climbing the identity's address structure
// until some relation is found.
#include <QString>

#include "Busqueda.h"
#include "Consulta.h"

class TdmAyuda_RelEmpEmp {
 public:
  TdmAyuda_RelEmpEmp();
  TdmAyuda_RelEmpEmp(const TdmAyuda_RelEmpEmp&) = delete;
  TdmAyuda_RelEmpEmp& operator=(const TdmAyuda_RelEmpEmp&) = delete;

  TQuery Qry_Relaciones{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Relaciones")};
  TBusqueda Search_RelEmpEmp;
};

extern TdmAyuda_RelEmpEmp* dmAyuda_RelEmpEmp;

// Levels the search climbs the address structure before it stops with a message.
inline constexpr int iMaximo_Niveles_Direccion = 100;

// Offers the relations of the address item, else of its parent items, else (relation type not
// " ") those of relation type " "; the chosen row gives the related company and its address item.
void Ayuda_Empresas_Relacionadas(const QString& sIdentidad, const QString& sSistema, const QString& sRelacion,
                                 bool& bElegido, double& fItem_Dir_Relacion, QString& sEmpresa,
                                 const QString& sTipo_Relacion, double fItem_Dir);
