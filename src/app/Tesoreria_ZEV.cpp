#include "Tesoreria_ZEV.h"

#include <QApplication>
#include <QTimer>
#include <memory>

#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialogos.h"
#include "DriversView.h"
#include "Menu_Tesoreria.h"

namespace {

// Everything the entry creates, freed in the reverse order when the run ends.
struct TModulos_Programa {
  std::unique_ptr<TdmBaseDatos> base_datos;
  std::unique_ptr<TDMFuncionesMemory> funciones_memoria;
  std::unique_ptr<TDataModule_Comun> comun;
  std::unique_ptr<TfrmTesoreria> menu;
  std::unique_ptr<TdmComunInversiones> comun_inversiones;
  std::unique_ptr<TDriversView> drivers_view;

  ~TModulos_Programa() {
    drivers_view.reset();
    comun_inversiones.reset();
    dmComunInversiones = nullptr;
    menu.reset();
    frmTesoreria = nullptr;
    comun.reset();
    DataModule_Comun = nullptr;
    funciones_memoria.reset();
    DMFuncionesMemory = nullptr;
    base_datos.reset();
    dmBaseDatos = nullptr;
  }
};

}  // namespace

int Tesoreria_ZEV(const QStringList& argumentos, const std::function<void()>& al_mostrar) {
  Genera_Clave_Ejecucion();
  TModulos_Programa m;

  // Creation order: connection, geography, in-memory tables, common module, then the main
  // window, whose creation runs the start-up while only those modules exist; after it the
  // lookup and business modules and the hidden forms.
  m.base_datos = std::make_unique<TdmBaseDatos>();
  dmBaseDatos = m.base_datos.get();
  m.funciones_memoria = std::make_unique<TDMFuncionesMemory>();
  DMFuncionesMemory = m.funciones_memoria.get();
  m.comun = std::make_unique<TDataModule_Comun>();
  DataModule_Comun = m.comun.get();
  m.menu = std::make_unique<TfrmTesoreria>(argumentos);
  frmTesoreria = m.menu.get();
  if (Salida().Terminacion_Solicitada() || !frmTesoreria->Inicio_Completo()) return 1;

  m.comun_inversiones = std::make_unique<TdmComunInversiones>();
  dmComunInversiones = m.comun_inversiones.get();

  m.drivers_view = std::make_unique<TDriversView>();

  frmTesoreria->showMaximized();
  if (al_mostrar) QTimer::singleShot(0, frmTesoreria, al_mostrar);
  return QApplication::exec();
}
