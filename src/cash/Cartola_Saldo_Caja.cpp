// The opening lines of the bank statements of the cash balance.
#include "Saldo_Caja.h"

bool TProceso_Saldo_Caja::Genera_Aperturas_Cartola(const TParametros_Saldo_Caja&) { return bCartola_Generada; }
