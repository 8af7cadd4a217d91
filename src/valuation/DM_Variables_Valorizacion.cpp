#include "DM_Variables_Valorizacion.h"

// iUltimo_Cupon lives with the development table (Tabla_Mem_Desarr.cpp).
