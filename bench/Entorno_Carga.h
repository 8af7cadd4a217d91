/*
 * Each object replaces the program's global module pointers with modules of its own and sets them
 * to null when it ends, so only one may be alive at a time. Construction goes from the file to the
 * connection and then to the modules; destruction runs the other way.
 */
#pragma once
// The loads' benchmarks: a fresh copy of a template book for one measured run, opened as the main
// connection with the modules the loads use (company "001", driver "LOCAL", a new run key); the
// copy is removed and every module released afterwards.
#include <QFile>
#include <QString>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Base_Datos.h"
#include "DM_Carteras.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"

class TEntorno_Carga {
 public:
  TEntorno_Carga(const QString& sPlantilla, const QString& sArchivo) {
    archivo_ = sArchivo;
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first or it would
    // be opened in place of a fresh copy.
    QFile::remove(archivo_);
    QFile::copy(sPlantilla, archivo_);
    Descarga_Todas_Las_Tablas();
    base_ = std::make_unique<TdmBaseDatos>();
    dmBaseDatos = base_.get();
    base_->Abre_Local(archivo_);
    paises_ = std::make_unique<TdmPaises>();
    dmPaises = paises_.get();
    memoria_ = std::make_unique<TDMFuncionesMemory>();
    DMFuncionesMemory = memoria_.get();
    cambio_ = std::make_unique<TDM_Leer_Valor_Cambio>();
    DM_Leer_Valor_Cambio = cambio_.get();
    comun_ = std::make_unique<TDataModule_Comun>();
    DataModule_Comun = comun_.get();
    // These four are constructed together, once the database is open and the other global modules
    // are set.
    modulos_ = std::make_unique<TModulos>();
    dmIdentidad_Direccion = &modulos_->identidad;
    dmCarteras = &modulos_->carteras;
    dmComunInversiones = &modulos_->inversiones;
    dmAyuda_Nemotecnicos = &modulos_->nemotecnicos;
    // These settings are global too, and the destructor leaves them as they are.
    sDriver = QStringLiteral("LOCAL");
    sempresa_usuario = QStringLiteral("001");
    Genera_Clave_Ejecucion();
  }
  ~TEntorno_Carga() {
    Descarga_Todas_Las_Tablas();
    // Each pointer is cleared before its module is destroyed, so nothing reaches a dead module
    // through it.
    dmIdentidad_Direccion = nullptr;
    dmCarteras = nullptr;
    dmComunInversiones = nullptr;
    dmAyuda_Nemotecnicos = nullptr;
    modulos_.reset();
    DataModule_Comun = nullptr;
    comun_.reset();
    DM_Leer_Valor_Cambio = nullptr;
    cambio_.reset();
    DMFuncionesMemory = nullptr;
    memoria_.reset();
    dmPaises = nullptr;
    paises_.reset();
    dmBaseDatos = nullptr;
    base_.reset();
    // Comes after base_ is released, so the file is not deleted under a live connection module.
    QFile::remove(archivo_);
  }

 private:
  struct TModulos {
    TdmIdentidad_Direccion identidad;
    TdmCarteras carteras;
    TdmComunInversiones inversiones;
    TdmAyuda_Nemotecnicos nemotecnicos;
  };
  QString archivo_;
  std::unique_ptr<TdmBaseDatos> base_;
  std::unique_ptr<TdmPaises> paises_;
  std::unique_ptr<TDMFuncionesMemory> memoria_;
  std::unique_ptr<TDM_Leer_Valor_Cambio> cambio_;
  std::unique_ptr<TDataModule_Comun> comun_;
  std::unique_ptr<TModulos> modulos_;
};
