/*
 * Builds the closes report and its query from a request and shows them in the modal preview; the
 * registered handler leads to the same function.
 */
#include "Informe_Cierres.h"

#include <QApplication>

#include "Cierre_Contable.h"
#include "Consulta.h"
#include "RPreview.h"
#include "Reporte_Cierre_Ctble.h"

int Muestra_Informe_Cierres(TPedido_Informe_Cierres& p) {
  // The query and the report are locals that the window reads while it is open.
  // Muestra_Vista_Previa returns after its modal loop ends, so both outlive it.
  TQuery q;
  TReporte reporte;
  Arma_Informe_Cierres(reporte, q, {p.sEmpresa, p.sTipo_Contabilidad, p.sProceso, p.dDesde, p.dHasta});
  // The preview exports the rows of the query.
  return Muestra_Vista_Previa(reporte, QStringLiteral("CIERRES CONTABLES"), {2, nullptr, &q, Columnas_Datos_Cierres()},
                              QApplication::activeWindow(), [](TFrmRPreview& frm) {
                                frm.setObjectName(QStringLiteral("Report_Cierre_Ctble"));
                                frm.setWindowTitle(QStringLiteral("Informe Cierre Contable"));
                              });
}

void Registra_Informe_Cierres() {
  Registra_Formulario<TPedido_Informe_Cierres>([](TPedido_Informe_Cierres& p) { return Muestra_Informe_Cierres(p); });
}
