/*
 * Asks the user through a modal form where a large export goes, and turns a result other than Yes
 * or No into a cancelled, false answer.
 */
#include "Consulta_Genera_Excel.h"

#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"

bool Consulta_Genera_Excel(int iMax_Rows, bool& bConsultar, bool& bCancelado) {
  TPedido_Genera_Excel pedido;
  pedido.iMax_Rows = iMax_Rows;
  pedido.bOculta_Consulta = transaccion_implica_Mem(sempresa_usuario, QStringLiteral("EXCEL"));
  bCancelado = false;
  const int resultado = Dialogos().Ejecutar_Formulario(pedido);
  // Copied before the result is checked, so the check box state comes back after a cancel too.
  bConsultar = pedido.bConsultar;
  if (resultado != mrYes && resultado != mrNo) {
    bCancelado = true;
    return false;
  }
  return resultado == mrYes;
}
