#include "Formularios_Pagos.h"

#include "Carta_Financiamiento.h"
#include "Cuenta_Banco_Default.h"
#include "FrmLibroTesoreria.h"
#include "Frm_ActualizaFoliosVctos.h"
#include "Frm_LiquidacionPorContraparte.h"
#include "Frm_PagosBRTesoreria.h"
#include "Frm_PagosTesoreria.h"

void Instala_Formularios_Pagos() {
  Registra_Pantalla_Pagos_Tesoreria();
  Registra_Pantalla_Liquidacion_Por_Contraparte();
  // The maturity-folio renumbering (hidden menu item).
  Registra_Pantalla_Actualiza_Folios_Vctos();
  // Default bank accounts, payments book, recognition-bond collections and financing letters.
  Registra_Pantalla_Cuenta_Banco_Default();
  Registra_Pantalla_Pagos_BR();
  Registra_Pantalla_Carta_Financiamiento();
  Registra_Pantalla_Libro_Tesoreria();
}
