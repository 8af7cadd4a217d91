#pragma once
// Fixture of the in-memory table tests: the test database plus the memory, investment and
// address modules, every table unloaded before and after each test.
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Identidad_Direccion.h"
#include "Fechas_Prueba.h"

class TPruebaMemoria : public TPruebaBaseDatos {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Statements run by fn.
  template <typename Fn>
  qint64 Sentencias(Fn&& fn) {
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    fn();
    return TQuery::Sentencias_Ejecutadas() - antes;
  }

  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TdmIdentidad_Direccion> direcciones;
};
