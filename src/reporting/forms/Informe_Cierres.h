#pragma once
// The closes report "CIERRES CONTABLES" shown in a preview window, answering the report
// requests of the closes screen.
class QDialog;
struct TPedido_Informe_Cierres;

// Prepares the report of the request and shows it modally.
int Muestra_Informe_Cierres(TPedido_Informe_Cierres& pedido);
// Answers the closes-report requests of the dialog seam.
void Registra_Informe_Cierres();
