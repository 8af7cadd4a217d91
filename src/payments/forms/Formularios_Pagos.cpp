#include "Formularios_Pagos.h"

#include "Frm_ActualizaFoliosVctos.h"
#include "Frm_PagosTesoreria.h"

void Instala_Formularios_Pagos() {
  Registra_Pantalla_Pagos_Tesoreria();
  // The maturity-folio renumbering (hidden menu item).
  Registra_Pantalla_Actualiza_Folios_Vctos();
}
