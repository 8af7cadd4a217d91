#include "DM_Variables_Valorizacion.h"

int iUltimo_Cupon = 0;
