// The payment summary and the total position of the cash-balance screen.
#include "Frm_SaldoCaja.h"

void TFrmSaldoCaja::ReumendePagos1Click() {}

void TFrmSaldoCaja::Btn_PosicionClick() {}
