// The workbook of bank movements summarised by portfolio.
#include "Frm_SaldoCaja.h"

void TFrmSaldoCaja::CartolaResumidaporCartera1Click() {}
