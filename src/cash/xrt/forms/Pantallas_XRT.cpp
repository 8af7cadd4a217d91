/*
 * Registers five screen classes under their component names, and the movement entry dialog under
 * its request type through its own function; the registration must run before one of them is asked
 * for.
 */
#include "Pantallas_XRT.h"

#include "FrmCargaXRT.h"
#include "FrmCompara_ZEV_XRT.h"
#include "FrmGeneraXRT.h"
#include "Movimientos_CtaCte_Frm.h"
#include "Pantalla.h"
#include "TipoFlujos.h"

namespace {
template <class T>
void Registra(const char* sComponente) {
  Registra_Pantalla_De<T>(QLatin1String(sComponente));
}
}  // namespace

void Registra_Pantallas_XRT() {
  Registra<TFrmGeneracionXRT>("FrmGeneracionXRT");
  Registra<TFrm_CargaXRT>("Frm_CargaXRT");
  Registra<TFrmCompara_ZEVXRT>("FrmCompara_ZEVXRT");
  Registra<TfrmMovimientosCta>("frmMovimientosCta");
  Registra_Ingreso_Movimientos_Dlg();
  Registra<TfrmTipoFlujos>("frmTipoFlujos");
}
