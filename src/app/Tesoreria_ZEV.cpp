#include "Tesoreria_ZEV.h"

#include <QApplication>
#include <QTimer>
#include <memory>

#include "DMAce.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Ayuda_Empresas_Holding.h"
#include "DM_Ayuda_Identidades.h"
#include "DM_Ayuda_Monedas.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Ayuda_RelEmp_Empresas.h"
#include "DM_Ayuda_Tipo_Empresas.h"
#include "DM_Base_Datos.h"
#include "DM_Carteras.h"
#include "DM_Codigos_Generales.h"
#include "DM_Comun.h"
#include "DM_Comun_Gestion.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"
#include "Dialogos.h"
#include "Dlg_Busqueda.h"
#include "DriversView.h"
#include "Menu_Tesoreria.h"

namespace {

// Everything the entry creates, freed in the reverse order when the run ends.
struct TModulos_Programa {
  std::unique_ptr<TdmBaseDatos> base_datos;
  std::unique_ptr<TdmPaises> paises;
  std::unique_ptr<TDataModule_Comun> comun;
  std::unique_ptr<TfrmTesoreria> menu;
  std::unique_ptr<TdmIdentidad_Direccion> identidad_direccion;
  std::unique_ptr<TdmCarteras> carteras;
  std::unique_ptr<TdmCodigos_Generales> codigos_generales;
  std::unique_ptr<TdmAyuda_Tipo_Empresa> ayuda_tipo_empresa;
  std::unique_ptr<TdmAyuda_Nemotecnicos> ayuda_nemotecnicos;
  std::unique_ptr<TdmAyuda_Identidades> ayuda_identidades;
  std::unique_ptr<TDMAyuda_Monedas> ayuda_monedas;
  std::unique_ptr<TdmAyuda_RelEmpEmp> ayuda_relempemp;
  std::unique_ptr<TdmAyuda_Custodios> ayuda_custodios;
  std::unique_ptr<TdmAyuda_Emp_Holding> ayuda_emp_holding;
  std::unique_ptr<TDm_Comun_Gestion_F> comun_gestion;
  std::unique_ptr<TDM_Ace> ace;
  std::unique_ptr<TDriversView> drivers_view;

  ~TModulos_Programa() {
    drivers_view.reset();
    DM_Ace = nullptr;
    ace.reset();
    Dm_Comun_Gestion_F = nullptr;
    comun_gestion.reset();
    dmAyuda_Emp_Holding = nullptr;
    ayuda_emp_holding.reset();
    dmAyuda_Custodios = nullptr;
    ayuda_custodios.reset();
    dmAyuda_RelEmpEmp = nullptr;
    ayuda_relempemp.reset();
    DMAyuda_Monedas = nullptr;
    ayuda_monedas.reset();
    dmAyuda_Identidades = nullptr;
    ayuda_identidades.reset();
    dmAyuda_Nemotecnicos = nullptr;
    ayuda_nemotecnicos.reset();
    dmAyuda_Tipo_Empresa = nullptr;
    ayuda_tipo_empresa.reset();
    dmCodigos_Generales = nullptr;
    codigos_generales.reset();
    dmCarteras = nullptr;
    carteras.reset();
    dmIdentidad_Direccion = nullptr;
    identidad_direccion.reset();
    menu.reset();
    frmTesoreria = nullptr;
    comun.reset();
    DataModule_Comun = nullptr;
    dmPaises = nullptr;
    paises.reset();
    base_datos.reset();
    dmBaseDatos = nullptr;
  }
};

}  // namespace

int Tesoreria_ZEV(const QStringList& argumentos, const std::function<void()>& al_mostrar) {
  Genera_Clave_Ejecucion();
  Instala_Dialogo_Busqueda();
  TModulos_Programa m;

  // Creation order: connection, geography, in-memory tables, common module, then the main
  // window, whose creation runs the start-up while only those modules exist; after it the
  // lookup and business modules and the hidden forms.
  m.base_datos = std::make_unique<TdmBaseDatos>();
  dmBaseDatos = m.base_datos.get();
  m.paises = std::make_unique<TdmPaises>();
  dmPaises = m.paises.get();
  m.comun = std::make_unique<TDataModule_Comun>();
  DataModule_Comun = m.comun.get();
  m.menu = std::make_unique<TfrmTesoreria>(argumentos);
  frmTesoreria = m.menu.get();
  if (Salida().Terminacion_Solicitada() || !frmTesoreria->Inicio_Completo()) return 1;

  m.identidad_direccion = std::make_unique<TdmIdentidad_Direccion>();
  dmIdentidad_Direccion = m.identidad_direccion.get();
  m.carteras = std::make_unique<TdmCarteras>();
  dmCarteras = m.carteras.get();
  m.codigos_generales = std::make_unique<TdmCodigos_Generales>();
  dmCodigos_Generales = m.codigos_generales.get();
  m.ayuda_tipo_empresa = std::make_unique<TdmAyuda_Tipo_Empresa>();
  dmAyuda_Tipo_Empresa = m.ayuda_tipo_empresa.get();
  m.ayuda_nemotecnicos = std::make_unique<TdmAyuda_Nemotecnicos>();
  dmAyuda_Nemotecnicos = m.ayuda_nemotecnicos.get();
  m.ayuda_identidades = std::make_unique<TdmAyuda_Identidades>();
  dmAyuda_Identidades = m.ayuda_identidades.get();
  m.ayuda_monedas = std::make_unique<TDMAyuda_Monedas>();
  DMAyuda_Monedas = m.ayuda_monedas.get();
  m.ayuda_relempemp = std::make_unique<TdmAyuda_RelEmpEmp>();
  dmAyuda_RelEmpEmp = m.ayuda_relempemp.get();
  m.ayuda_custodios = std::make_unique<TdmAyuda_Custodios>();
  dmAyuda_Custodios = m.ayuda_custodios.get();
  m.ayuda_emp_holding = std::make_unique<TdmAyuda_Emp_Holding>();
  dmAyuda_Emp_Holding = m.ayuda_emp_holding.get();
  m.comun_gestion = std::make_unique<TDm_Comun_Gestion_F>();
  Dm_Comun_Gestion_F = m.comun_gestion.get();
  m.ace = std::make_unique<TDM_Ace>();
  DM_Ace = m.ace.get();
  m.drivers_view = std::make_unique<TDriversView>();

  frmTesoreria->showMaximized();
  if (al_mostrar) QTimer::singleShot(0, frmTesoreria, al_mostrar);
  return QApplication::exec();
}
