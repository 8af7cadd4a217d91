// The workbook of bank movements summarised by portfolio.
#include "Frm_SaldoCaja.h"
#include "Resumen_Cartera.h"

void TFrmSaldoCaja::CartolaResumidaporCartera1Click() { Movimientos_Resumidos_Cartera(Proceso, Parametros()); }
