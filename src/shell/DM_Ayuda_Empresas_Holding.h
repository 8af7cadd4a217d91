#pragma once
// Companies of the holding a company belongs to.
#include <QString>

#include "Busqueda.h"
#include "Consulta.h"

class TdmAyuda_Emp_Holding {
 public:
  TdmAyuda_Emp_Holding();
  TdmAyuda_Emp_Holding(const TdmAyuda_Emp_Holding&) = delete;
  TdmAyuda_Emp_Holding& operator=(const TdmAyuda_Emp_Holding&) = delete;

  TBusqueda Search_Holding;
};

extern TdmAyuda_Emp_Holding* dmAyuda_Emp_Holding;

// The holding's companies, or the company alone outside any holding; the flag is always true.
void Busca_Empresa_Holding(const QString& sEmpresa, QString& sCodigo, QString& sNombre, bool& bFlag);
