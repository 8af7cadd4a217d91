#include "Pantallas_XRT.h"

#include "FrmCargaXRT.h"
#include "FrmGeneraXRT.h"
#include "Registro_Pantallas.h"

namespace {
template <class TPantalla>
void Registra(const char* sComponente) {
  Registra_Pantalla(QLatin1String(sComponente), [] {
    auto* f = new TPantalla;
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
  });
}
}  // namespace

void Registra_Pantallas_XRT() {
  Registra<TFrmGeneracionXRT>("FrmGeneracionXRT");
  Registra<TFrm_CargaXRT>("Frm_CargaXRT");
}
