#pragma once
// The closes report "CIERRES CONTABLES" shown in the preview window, answering the report
// requests of the closes screen.
struct TPedido_Informe_Cierres;

// Shows the report of the request modally in a preview window that exports its query's rows.
int Muestra_Informe_Cierres(TPedido_Informe_Cierres& pedido);
// Answers the closes-report requests of the dialog seam.
void Registra_Informe_Cierres();
