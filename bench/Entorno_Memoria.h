#pragma once
// Setting of the benchmarks of the in-memory tables: a fresh database built from the schema
// and the commands in a temporary folder, opened as the main connection, with the common and
// the in-memory modules installed. It lives as long as the benchmark program.
#include <QTemporaryDir>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"

class TEntorno_Memoria {
 public:
  explicit TEntorno_Memoria(const QString& nombre_base) {
    const QString archivo = dir_.filePath(nombre_base);
    Crea_Base_Prueba(archivo, {});
    base_ = std::make_unique<TdmBaseDatos>();
    dmBaseDatos = base_.get();
    base_->Abre_Local(archivo);
    comun_ = std::make_unique<TDataModule_Comun>();
    DataModule_Comun = comun_.get();
    memoria_ = std::make_unique<TDMFuncionesMemory>();
    DMFuncionesMemory = memoria_.get();
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<TdmBaseDatos> base_;
  std::unique_ptr<TDataModule_Comun> comun_;
  std::unique_ptr<TDMFuncionesMemory> memoria_;
};
