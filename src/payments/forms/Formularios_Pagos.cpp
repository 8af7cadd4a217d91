#include "Formularios_Pagos.h"

void Instala_Formularios_Pagos() {}
