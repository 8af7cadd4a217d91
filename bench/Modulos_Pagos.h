/*
 * Builds five data modules in its constructor and publishes each through a global pointer, so code
 * that reads those globals finds them while the object lives. The unique_ptr members own the
 * modules and the globals only borrow them; the destructor undoes the work in reverse order.
 */
#pragma once
// The modules the payments and settlement logic uses, over one database file, for the benchmarks
// that run those screens; they are released, and the caches emptied, when it goes.
#include <QString>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"

// Keep one object alive at a time: a second would overwrite the same globals, and whichever went
// first would set them to null for both.
class TModulos_Pagos {
 public:
  explicit TModulos_Pagos(const QString& archivo) {
    Descarga_Todas_Las_Tablas();
    base_ = std::make_unique<TdmBaseDatos>();
    dmBaseDatos = base_.get();
    base_->Abre_Local(archivo);
    paises_ = std::make_unique<TdmPaises>();
    dmPaises = paises_.get();
    memoria_ = std::make_unique<TDMFuncionesMemory>();
    DMFuncionesMemory = memoria_.get();
    comun_ = std::make_unique<TDataModule_Comun>();
    DataModule_Comun = comun_.get();
    custodios_ = std::make_unique<TdmAyuda_Custodios>();
    dmAyuda_Custodios = custodios_.get();
    sDriver = QStringLiteral("LOCAL");
    sempresa_usuario = QStringLiteral("001");
  }
  ~TModulos_Pagos() {
    Descarga_Todas_Las_Tablas();
    // Each global is cleared before its module is freed, so none is left pointing at a freed
    // module.
    dmAyuda_Custodios = nullptr;
    custodios_.reset();
    DataModule_Comun = nullptr;
    comun_.reset();
    DMFuncionesMemory = nullptr;
    memoria_.reset();
    dmPaises = nullptr;
    paises_.reset();
    dmBaseDatos = nullptr;
    base_.reset();
  }
  TModulos_Pagos(const TModulos_Pagos&) = delete;
  TModulos_Pagos& operator=(const TModulos_Pagos&) = delete;
  TdmBaseDatos& Base() { return *base_; }

 private:
  std::unique_ptr<TdmBaseDatos> base_;
  std::unique_ptr<TdmPaises> paises_;
  std::unique_ptr<TDMFuncionesMemory> memoria_;
  std::unique_ptr<TDataModule_Comun> comun_;
  std::unique_ptr<TdmAyuda_Custodios> custodios_;
};
