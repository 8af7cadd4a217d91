#pragma once
// The valuation engine's own declarations beside the shared valuation records.
#include "Registros_Valorizacion.h"

// Rows of the development table loaded last, by any loader, for any instrument: rows 1 to
// iUltimo_Cupon of a TArray_Mem_Desarr hold the coupons.
extern int iUltimo_Cupon;
