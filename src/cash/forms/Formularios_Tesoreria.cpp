#include "Formularios_Tesoreria.h"

#include "Frm_Compromiso_Ctas.h"
#include "Frm_Detalle_Cuentas.h"
#include "Frm_Libro_Movimientos.h"
#include "Frm_Libro_Operac_Compromiso.h"
#include "Frm_Mov_Interbancarios.h"
#include "Frm_SaldoCaja.h"
#include "Movimiento.h"
#include "Registro_Pantallas.h"

void Instala_Formularios_Tesoreria() {
  Registra_Abre_Movimiento([](const QString& sTransaccion) { Abre_Movimiento(sTransaccion); });
  Registra_Detalle_Ctas_Dgl();
  // Inter-bank movements, commitments and their books.
  Registra_Mov_Interbancarios();
  Registra_Compromiso_Ctas();
  Registra_Libro_Operac_Compromiso();
  Registra_Libro_Movimientos();
  // The daily cash balance.
  Registra_Pantalla_Saldo_Caja();
}
