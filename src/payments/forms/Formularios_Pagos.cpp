#include "Formularios_Pagos.h"

#include "Frm_ActualizaFoliosVctos.h"
#include "Frm_LiquidacionPorContraparte.h"
#include "Frm_PagosTesoreria.h"

void Instala_Formularios_Pagos() {
  Registra_Pantalla_Actualiza_Folios_Vctos();
  Registra_Pantalla_Liquidacion_Por_Contraparte();
  Registra_Pantalla_Pagos_Tesoreria();
}
