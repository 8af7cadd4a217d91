#include "Tesoreria_ZEV.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "ConsultaGeneracionExcel.h"
#include "DMAce.h"
#include "DMLeer_valor_Cambio.h"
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
#include "DM_ComunInversiones.h"
#include "DM_Comun_Gestion.h"
#include "DM_FuncionesMemory.h"
#include "DM_Funciones_Report.h"
#include "DM_Funciones_Valorizacion.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"
#include "DM_Rutinas_Informes.h"
#include "Dialogos.h"
#include "Dlg_1_Float.h"
#include "DriversView.h"
#include "Formularios_Pagos.h"
#include "Formularios_Shell.h"
#include "Formularios_Tesoreria.h"
#include "Frm_AnulacionRemesas.h"
#include "Frm_CalculoVctosTesoreria.h"
#include "Frm_CargaDividendoFecha.h"
#include "Frm_CargaDividendos.h"
#include "Frm_Carga_Remesas.h"
#include "Frm_Cierre_Contable.h"
#include "Frm_CuponesLagunas.h"
#include "Frm_DidivendosImpagos.h"
#include "Frm_DiferenciaDividendo.h"
#include "Informe_Cierres.h"
#include "Maneja_Excepcion.h"
#include "Menu_Tesoreria.h"
#include "Tabla_Mem_Desarr_TFija.h"

namespace {

// Everything the entry creates, each published in its global variable; freed in the
// reverse order of creation when the run ends.
class TModulos_Programa {
 public:
  template <class T, class... Args>
  T* Crea(T*& global, Args&&... args) {
    auto objeto = std::make_shared<T>(std::forward<Args>(args)...);
    global = objeto.get();
    liberaciones_.push_back([objeto, &global]() mutable {
      global = nullptr;
      objeto.reset();
    });
    return global;
  }
  ~TModulos_Programa() {
    for (auto it = liberaciones_.rbegin(); it != liberaciones_.rend(); ++it) (*it)();
  }

 private:
  std::vector<std::function<void()>> liberaciones_;
};

// The hidden instances that nothing shows.
TDriversView* DriversView = nullptr;
TFrmDlg1Float* FrmDlg1Float = nullptr;

}  // namespace

int Tesoreria_ZEV(const QStringList& argumentos, const std::function<void()>& al_mostrar) {
  Genera_Clave_Ejecucion();
  Instala_Formularios_Shell();
  Registra_Pantalla_Cierre_Contable();
  Registra_Informe_Cierres();
  Registra_Consulta_Genera_Excel();
  Instala_Formularios_Tesoreria();
  Instala_Formularios_Pagos();
  Registra_Pantalla_Calculo_Vencimientos();
  Registra_Pantalla_Carga_Dividendo_Fecha();
  Registra_Pantalla_Carga_Dividendos();
  Registra_Pantallas_Remesas();
  Registra_Pantalla_Diferencia_Dividendo();
  Registra_Pantalla_Cupones_Lagunas();
  Registra_Pantalla_Dividendos_Impagos();
  TModulos_Programa m;

  // Fixed creation order. The main window is created while only the connection, geography,
  // in-memory and common modules exist: its creation runs the start-up sequence.
  m.Crea(dmBaseDatos);
  m.Crea(dmPaises);
  m.Crea(DMFuncionesMemory);
  m.Crea(DataModule_Comun);
  m.Crea(frmTesoreria, argumentos);
  if (Salida().Terminacion_Solicitada() || !frmTesoreria->Inicio_Completo()) return 1;

  m.Crea(dmIdentidad_Direccion);
  m.Crea(dmCarteras);
  m.Crea(dmCodigos_Generales);
  m.Crea(dmComunInversiones);
  m.Crea(DM_Leer_Valor_Cambio);
  m.Crea(dmAyuda_Tipo_Empresa);
  m.Crea(dmAyuda_Nemotecnicos);
  m.Crea(dmAyuda_Identidades);
  // Created twice: the second instance replaces the first in its global.
  m.Crea(DM_Tabla_Mem_Desarr_TFija);
  m.Crea(DM_Tabla_Mem_Desarr_TFija);
  m.Crea(dmManejaExcepcion);
  m.Crea(dmFunciones_Valorizacion);
  m.Crea(DMAyuda_Monedas);
  m.Crea(DM_Rutinas_Informes);
  m.Crea(FrmDlg1Float);
  m.Crea(dmAyuda_RelEmpEmp);
  m.Crea(dmAyuda_Custodios);
  m.Crea(dmAyuda_Emp_Holding);
  m.Crea(Dm_Comun_Gestion_F);
  m.Crea(DM_Ace);
  m.Crea(DriversView);
  m.Crea(frmConsultaGeneraExcel);
  m.Crea(Frm_AnulacionRemesas);

  frmTesoreria->showMaximized();
  if (al_mostrar) QTimer::singleShot(0, frmTesoreria, al_mostrar);
  const int iCodigo = QApplication::exec();
  Libera_Modulo_Funciones_Report();  // its queries before the connection
  // A run ended through the exit seam (a fatal error, a login that may no longer work) ends with 1.
  return Salida().Terminacion_Solicitada() ? 1 : iCodigo;
}
