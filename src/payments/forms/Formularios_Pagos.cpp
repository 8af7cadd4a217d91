#include "Formularios_Pagos.h"

#include "Frm_ActualizaFoliosVctos.h"

void Instala_Formularios_Pagos() { Registra_Pantalla_Actualiza_Folios_Vctos(); }
