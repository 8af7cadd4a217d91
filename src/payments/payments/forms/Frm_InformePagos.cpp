/*
 * Lays out the treasury payments report in code and previews it. The constructor defines the
 * in-memory table and places the page header, the detail row and the summary once; every call of
 * Muestra then empties and refills that table from the payment rows, writes the filters into the
 * header and opens the preview. The two halves meet through names: header texts are found by their
 * element name, and detail cells by the table's field names, so a rename must be made on both
 * sides.
 */
#include "Frm_InformePagos.h"

#include "Formato.h"
#include "Informe_Pagos.h"
#include "Lectura_Pagado.h"
#include "Pagos_Tesoreria.h"
#include "RPreview.h"

namespace {
const QString kTitulo = QStringLiteral("INFORME PAGOS DE TESORERIA");
const QString kNombre = QStringLiteral("INFORME PAGOS DE TESORERIAS");
// Row amounts use this picture; the difference and the totals use kTotal.
const QString kMonto = QStringLiteral("%2.2n");
const QString kTotal = QStringLiteral("###,###,##0.00");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo_Fuente{QStringLiteral("Arial"), 12, true, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 7, true};
const TFuente kDetalle{QStringLiteral("Arial"), 7};
constexpr int kDerecha = int(Qt::AlignRight | Qt::AlignVCenter);

}  // namespace

TFrmInformePagos::TFrmInformePagos(TPagos_Tesoreria& pagos, const TFiltros_Pagos& filtros, QWidget* owner)
    : QWidget(owner), pagos_(pagos), filtros_(filtros) {
  setObjectName(QStringLiteral("FrmInformePagos"));
  T_inf_pagos.setObjectName(QStringLiteral("T_inf_pagos"));
  Define_Informe_Pagos(T_inf_pagos);

  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Horizontal;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  // Measures are in millimetres: a letter sheet on its side is 279.4 wide, less the two margins of
  // 10, which leaves 259.4. The last column ends at 234 + 25 = 259, so there is no room for
  // another without narrowing some.
  const double ancho = 279.4 - 20;

  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 62;
  h.Texto(0, 0, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(ancho - 45, 0, 45, 4.5, QStringLiteral("Página : [Page#]"), kMemo);
  h.Texto(ancho - 45, 4.5, 45, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(ancho - 45, 9, 45, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  h.Texto(60, 15, ancho - 120, 7, kTitulo, kTitulo_Fuente, Qt::AlignCenter);
  // The order decides the place: the first three go in the left column and the rest in the right
  // one. Lbl_Instrumento, at index 4, lands at x = 140 and y = 24 + 1 * 5 = 29. The loop's limit
  // must follow the length of this list.
  const char* parametros[] = {"Lbl_Cartera", "Lbl_fecha_Desde", "Lbl_fecha_hasta",
                              "Lbl_Emisor",  "Lbl_Instrumento", "Lbl_Pendiente_Pago"};
  for (int i = 0; i < 6; ++i)
    h.Texto(i < 3 ? 10 : 140, 24 + (i % 3) * 5, 120, 4.5, QString(), kMemo).Nombre = QLatin1String(parametros[i]);
  h.Linea(0, 41, ancho);
  struct TColumna {
    const char* sTitulo;
    double x, w;
    bool bDerecha;
  };
  // Position, width and alignment of each title. The detail cells below repeat the same numbers by
  // hand, and the totals repeat those at 86 and 170, so moving a column means changing all of
  // them.
  const TColumna columnas[] = {
      {"Folio OMD", 0, 24, false},          {"Nemotécnico", 24, 30, false},      {"Cupón", 54, 10, true},
      {"Fecha Vencimiento", 66, 20, false}, {"Valor Vencimiento", 86, 26, true}, {"Fecha Pago", 114, 18, false},
      {"Moneda Inst.", 132, 14, false},     {"Monto UM Pagado", 146, 24, true},  {"Monto MC Pagado", 170, 26, true},
      {"Diferencia", 196, 22, true},        {"Banco", 220, 14, false},           {"Cuenta", 234, 25, false}};
  // The titles are narrow literals with accents, hence fromUtf8: read as Latin-1 they would print
  // garbled.
  for (const TColumna& c : columnas)
    h.Texto(c.x, 43, c.w, 8, QString::fromUtf8(c.sTitulo), kEncabezado, c.bDerecha ? kDerecha : int(Qt::AlignLeft))
        .Ajuste = true;
  h.Linea(0, 52, ancho);

  TBanda& d = r.Detalle;
  d.Alto = 5;
  TElemento& folio = d.Texto(0, 0.5, 24, 4, QString(), kDetalle);
  // Joins folio and item into one cell: a folio "1234 " with item 2 prints "1234/2". The cast to a
  // whole number keeps decimals out of the item.
  folio.Calculo = [](const TContexto_Reporte& x) -> QVariant {
    return (x.Texto_Campo(QStringLiteral("FOLIO_INTERNO_OMD")).trimmed() + "/" +
            QString::number(qint64(x.Campo(QStringLiteral("ITEM_OMD")).toDouble())))
        .trimmed();
  };
  d.Texto(24, 0.5, 30, 4, QStringLiteral("[NEMOTECNICO]"), kDetalle);
  // Calculated rather than bound to the field, so that the coupon number prints as a whole number.
  d.Texto(54, 0.5, 10, 4, QString(), kDetalle, kDerecha).Calculo = [](const TContexto_Reporte& x) -> QVariant {
    return QString::number(qint64(x.Campo(QStringLiteral("NRO_CUPON")).toDouble()));
  };
  d.Texto(66, 0.5, 20, 4, QStringLiteral("[FECHA_MOV]"), kDetalle);
  // The due amount goes with the portfolio's currency, whereas the paid one further on goes with
  // MONEDA_MC_PAGADO, since a payment may be held in another currency.
  d.Texto(86, 0.5, 26, 4, QString(), kDetalle, kDerecha).Calculo =
      Monto_Con_Moneda(QStringLiteral("MONTO_MC_MOVIMIENTO"), QStringLiteral("MONEDA_CARTERA"), kMonto);
  d.Texto(114, 0.5, 18, 4, QStringLiteral("[FECHA_PAGO]"), kDetalle);
  d.Texto(132, 0.5, 14, 4, QStringLiteral("[MONEDA_INSTRUM]"), kDetalle);
  d.Texto(146, 0.5, 24, 4, QStringLiteral("[MONTO_UM_PAGADO]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(170, 0.5, 26, 4, QString(), kDetalle, kDerecha).Calculo =
      Monto_Con_Moneda(QStringLiteral("MONTO_MC_PAGADO"), QStringLiteral("MONEDA_MC_PAGADO"), kMonto);
  // The difference arrives already worked out in the table; the summary has no total for it.
  d.Texto(196, 0.5, 22, 4, QStringLiteral("[Diferencia_MC]"), kDetalle, kDerecha).Mascara = kTotal;
  d.Texto(220, 0.5, 14, 4, QStringLiteral("[CODIGO_BANCO]"), kDetalle);
  d.Texto(234, 0.5, 25, 4, QStringLiteral("[CUENTA_BANCO]"), kDetalle);

  // The totals per currency: amounts of two currencies are never added.
  TBanda& s = r.Resumen;
  s.Alto = 8;
  // A total can hold several figures, one for each currency, so the band is allowed to grow beyond
  // its height of 8.
  s.Estirar = true;
  s.Linea(0, 0.5, ancho);
  s.Texto(54, 1.5, 30, 5, QStringLiteral("TOTALES"), kEncabezado);
  // Stands under the due amounts, at the same x and width. Rows of 100 in one currency and 50 in
  // another give two figures here, not 150.
  TElemento& vcto = s.Texto(86, 1.5, 26, 5, QString(), kEncabezado, kDerecha);
  vcto.Ajuste = true;
  vcto.Calculo = Total_Por_Moneda(QStringLiteral("MONTO_MC_MOVIMIENTO"), QStringLiteral("MONEDA_CARTERA"), kTotal);
  TElemento& pagado = s.Texto(170, 1.5, 26, 5, QString(), kEncabezado, kDerecha);
  pagado.Ajuste = true;
  pagado.Calculo = Total_Por_Moneda(QStringLiteral("MONTO_MC_PAGADO"), QStringLiteral("MONEDA_MC_PAGADO"), kTotal);
}

int TFrmInformePagos::Muestra(QWidget* owner) {
  // Emptying first lets the report be shown again: otherwise the rows of the previous call would
  // be printed and totalled along with the new ones.
  T_inf_pagos.EmptyTable();
  Llena_Informe_Pagos(pagos_.Filas, T_inf_pagos);
  TReporte& r = frxReport1;
  // For a consolidated selection this prints the word CONSOLIDA held in the filter, not the
  // portfolios it covers.
  r.Asigna_Texto(QStringLiteral("Lbl_Cartera"), "Cartera       : " + filtros_.sCartera);
  r.Asigna_Texto(QStringLiteral("Lbl_fecha_Desde"), "Fecha Inicial : " + filtros_.dDesde.Texto());
  r.Asigna_Texto(QStringLiteral("Lbl_fecha_hasta"), "Fecha Final   : " + filtros_.dHasta.Texto());
  r.Asigna_Texto(QStringLiteral("Lbl_Instrumento"), filtros_.bInstrumento
                                                        ? "     Instrumento : " + filtros_.sInstrumento
                                                        : QStringLiteral("     Instrumento : TODOS"));
  r.Asigna_Texto(QStringLiteral("Lbl_Emisor"), filtros_.bEmisor ? "          Emisor : " + filtros_.sEmisor
                                                                : QStringLiteral("          Emisor : TODOS"));
  r.Asigna_Texto(QStringLiteral("Lbl_Pendiente_Pago"), filtros_.bPendientes ? QStringLiteral("  Pendiente Pago : SI")
                                                                            : QStringLiteral("  Pendiente Pago : NO"));
  r.Datos(T_inf_pagos);
  // The preview's answer is returned as it comes; without an owner this form becomes the parent.
  return Muestra_Vista_Previa(r, kNombre, TFuente_Vista_Previa{1, &T_inf_pagos}, owner ? owner : this);
}
