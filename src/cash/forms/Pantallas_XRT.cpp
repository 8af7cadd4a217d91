/*
 * Registers screens under their component names; the template supplies a factory that builds the
 * form only when asked.
 */
#include "Pantallas_XRT.h"

#include "FrmCargaXRT.h"
#include "FrmCompara_ZEV_XRT.h"
#include "FrmGeneraXRT.h"
#include "Movimientos_CtaCte_Frm.h"
#include "Registro_Pantallas.h"
#include "TipoFlujos.h"

namespace {
template <class TPantalla>
void Registra(const char* sComponente) {
  Registra_Pantalla(QLatin1String(sComponente), [] {
    auto* f = new TPantalla;
    // The factory keeps no pointer, so the form frees itself on closing; callers must not use it
    // after that.
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
  });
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
