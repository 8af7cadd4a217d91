#include "Formularios_Pagos.h"

#include "Frm_PagosTesoreria.h"

void Instala_Formularios_Pagos() { Registra_Pantalla_Pagos_Tesoreria(); }
