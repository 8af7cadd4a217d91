// The workbook of bank movements summarised by portfolio.
#include "Frm_SaldoCaja.h"
#include "Resumen_Cartera.h"

void TFrmSaldoCaja::CartolaResumidaporCartera1Click() {
  if (Movimientos_Resumidos_Cartera(Proceso, Parametros()).isEmpty() && Proceso.Foco() != TCampo_Saldo_Caja::Ninguno)
    Enfoca(Proceso.Foco());
}
