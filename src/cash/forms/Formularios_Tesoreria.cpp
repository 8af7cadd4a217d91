/*
 * Fills, in one call, the registries through which other code reaches the cash screens without
 * including their headers; nothing is opened here.
 */
#include "Formularios_Tesoreria.h"

#include "Frm_Compromiso_Ctas.h"
#include "Frm_Detalle_Cuentas.h"
#include "Frm_Libro_Movimientos.h"
#include "Frm_Libro_Operac_Compromiso.h"
#include "Frm_Mov_Interbancarios.h"
#include "Frm_ReportSaldoCaja.h"
#include "Frm_ResumenPagos.h"
#include "Frm_SaldoCaja.h"
#include "Frm_TipoClasificacion.h"
#include "Interfaz_Reporte_Tesoreria.h"
#include "Movimiento.h"
#include "Pantallas_XRT.h"
#include "Registro_Pantallas.h"

void Instala_Formularios_Tesoreria() {
  // The lambda fixes the registered signature to the transaction code alone and keeps any result
  // of Abre_Movimiento out of the registry.
  Registra_Abre_Movimiento([](const QString& sTransaccion) { Abre_Movimiento(sTransaccion); });
  Registra_Detalle_Ctas_Dgl();
  // Inter-bank movements, commitments and their books.
  Registra_Mov_Interbancarios();
  Registra_Compromiso_Ctas();
  Registra_Libro_Operac_Compromiso();
  Registra_Libro_Movimientos();
  Registra_Pantalla_Interfaz_Reporte_Tesoreria();
  Registra_Pantallas_XRT();
  // The daily cash balance.
  Registra_Pantalla_Saldo_Caja();
  Registra_Pantalla_Report_Saldo_Caja();
  Registra_Resumen_Pagos();
  Registra_Tipo_Clasificacion();
}
