#include "Formularios_Tesoreria.h"

#include "Frm_Detalle_Cuentas.h"
#include "Movimiento.h"
#include "Pantallas_XRT.h"
#include "Registro_Pantallas.h"

void Instala_Formularios_Tesoreria() {
  Registra_Abre_Movimiento([](const QString& sTransaccion) { Abre_Movimiento(sTransaccion); });
  Registra_Detalle_Ctas_Dgl();
  Registra_Pantallas_XRT();
}
