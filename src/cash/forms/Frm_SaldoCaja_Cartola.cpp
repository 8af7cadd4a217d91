// The bank statements of the cash-balance screen.
#include "Frm_SaldoCaja.h"

void TFrmSaldoCaja::CatolaDetallada1Click() {}

void TFrmSaldoCaja::CatolaDetallada2Click() {}
