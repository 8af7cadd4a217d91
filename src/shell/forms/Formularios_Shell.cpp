/*
 * Calls the registration function of each form in turn, so that later requests to the dialog seam
 * find a form to answer them.
 */
#include "Formularios_Shell.h"

#include "Anular_Transaccion.h"
#include "Dlg_1_Date.h"
#include "Dlg_1_Float.h"
#include "Dlg_Busqueda.h"
#include "FrmConsolidaEmp.h"
#include "Frm_Calendario.h"
#include "Frm_Seleccion_Datos.h"

void Instala_Formularios_Shell() {
  Registra_Dlg_1_Float();
  Registra_Dlg_1_Date();
  Registra_Frm_Calendario();
  Registra_Anular_Transaccion();
  Instala_Dialogo_Busqueda();
  Registra_Frm_Consolida_Empresa();
  Registra_Frm_Seleccion_Datos();
}
