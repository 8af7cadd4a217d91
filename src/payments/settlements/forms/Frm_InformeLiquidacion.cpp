/*
 * Builds an in-memory table from the rows of the settlement screen and prints it as a landscape
 * report in a preview. The constructor defines the table's fields and the whole layout once;
 * Muestra then fills the table row by row, completes the columns the screen does not hold, writes
 * the header texts and opens the preview. Layout and data meet only through field names: the same
 * literal stands in the field list, in a column's bracketed text or calculation and in Muestra, so
 * a renamed field must change in all of them. An amount is paired with its own currency field,
 * because one report can mix currencies.
 */
#include "Frm_InformeLiquidacion.h"

#include "Calculos_Moneda.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Formato.h"
#include "Lectura_Pagado.h"
#include "Pago_Flujo.h"
#include "RPreview.h"

namespace {
// Passed to the preview only; the heading printed on the page is the separate text "INFORME
// LIQUIDACION DE TESORERIA" set in the constructor.
const QString kTitulo = QStringLiteral("INFORME PAGOS DE TESORERIAS");
const QString kMonto = QStringLiteral("%2.2n");
const QString kTotal = QStringLiteral("###,###,##0.00");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo_Fuente{QStringLiteral("Arial"), 12, true, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 7, true};
const TFuente kDetalle{QStringLiteral("Arial"), 7};
constexpr Qt::Alignment kDerecha = Qt::AlignRight | Qt::AlignVCenter;
// Taken from both sides of a column, so a column 26 mm wide prints its text over 24 mm.
constexpr double kMargen_Columna = 1.0;  // mm

// The difference in the currency of the amount due, or "sin conversión" when the paid amount
// could not be brought into it.
QVariant Diferencia_Con_Moneda(const TContexto_Reporte& x) {
  // Muestra leaves the field unset when the paid amount cannot be converted, so null and zero mean
  // different things here: zero is a real result and prints as a figure.
  const QVariant v = x.Campo(QStringLiteral("Diferencia_MC"));
  if (v.isNull()) return QStringLiteral("sin conversión");
  const QString m = x.Campo(QStringLiteral("MONEDA_CARTERA")).toString().trimmed();
  // Without a currency the separating blank goes too, and the figure stands alone.
  return Formatea_Numero(v.toDouble(), kTotal) + (m.isEmpty() ? QString() : " " + m);
}
}  // namespace

// The fields are defined before the layout refers to them and before Muestra can append a row. The
// header texts whose content depends on the run are created empty and named, to be filled later by
// that name.
TFrmInformeLiquidacion::TFrmInformeLiquidacion(QWidget* owner)
    : QWidget(owner), T_inf_pagos(nullptr, QStringLiteral("T_inf_pagos")) {
  setObjectName(QStringLiteral("FrmInformeLiquidacion"));
  // Three shorthands, one per field type; only text fields carry a size.
  auto texto = [this](const char* c, int n) { T_inf_pagos.Agrega_Campo(QLatin1String(c), TTipoCampo::Texto, n); };
  auto numero = [this](const char* c) { T_inf_pagos.Agrega_Campo(QLatin1String(c), TTipoCampo::Flotante); };
  auto fecha = [this](const char* c) { T_inf_pagos.Agrega_Campo(QLatin1String(c), TTipoCampo::Fecha); };
  texto("EMPRESA", 10);
  texto("CARTERA", 10);
  texto("FOLIO_INTERNO", 15);
  texto("FOLIO_LIQUIDACION", 15);
  texto("TRANSACCION", 10);
  texto("TIPO_MOVIMIENTO", 10);
  fecha("FECHA_MOV");
  texto("TRANSACCION_OMD", 10);
  texto("FOLIO_INTERNO_OMD", 15);
  numero("NRO_CUPON");
  numero("ITEM_OMD");
  texto("NEMOTECNICO", 30);
  fecha("FECHA_PAGO");
  numero("MONTO_UM_MOVIMIENTO");
  numero("MONTO_MC_MOVIMIENTO");
  texto("MONEDA_CARTERA", 15);  // of the amounts due
  numero("MONTO_UM_PAGADO");
  numero("MONTO_MC_PAGADO");
  texto("MONEDA_MC_PAGADO", 15);
  texto("NOMBRE_DEUDOR", 60);
  texto("MONEDA_INSTRUM", 15);
  texto("CODIGO_BANCO", 10);
  texto("CUENTA_BANCO", 30);
  texto("EMISOR", 10);
  texto("INSTRUMENTO", 10);
  texto("SERIE", 30);
  texto("contraparte", 10);
  // The one amount here that Muestra may leave empty, which the "Diferencia" column reads as a
  // failed conversion.
  numero("Diferencia_MC");
  texto("Folio_Mov", 15);
  texto("ACTIVO_EN_GARANTIA", 1);
  // The folio and item as the detail line prints them.
  T_inf_pagos.Agrega_Campo(QStringLiteral("Folio_Item"), TTipoCampo::Texto, 30).Visible = false;

  TReporte& r = frxReport1;
  // Letter paper on its side is 279.4 mm wide; less the two margins of 10 mm it leaves 259.4 mm,
  // the length of the rules drawn below. Another paper or margin needs new column positions as
  // well.
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Horizontal;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Vista_Previa.Botones = kBotones_Vista_Defecto;
  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 56;
  h.Texto(0, 0, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(210, 0, 50, 4.5, QStringLiteral("Página : [Page#]"), kMemo);
  h.Texto(210, 4.5, 50, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(210, 9, 50, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  h.Texto(60, 14, 140, 7, QStringLiteral("INFORME LIQUIDACION DE TESORERIA"), kTitulo_Fuente, Qt::AlignCenter).Nombre =
      QStringLiteral("Lbl_Titulo_Informe");
  // Muestra fills this text and the five after it through Asigna_Texto, so their names must match
  // the ones used there.
  h.Texto(0, 24, 100, 4.5, QString(), kMemo).Nombre = QStringLiteral("Lbl_Cartera");
  h.Texto(0, 28.5, 100, 4.5, QString(), kMemo).Nombre = QStringLiteral("Lbl_fecha_Desde");
  h.Texto(0, 33, 100, 4.5, QString(), kMemo).Nombre = QStringLiteral("Lbl_fecha_hasta");
  h.Texto(130, 24, 100, 4.5, QString(), kMemo).Nombre = QStringLiteral("Lbl_Instrumento");
  h.Texto(130, 28.5, 100, 4.5, QString(), kMemo).Nombre = QStringLiteral("Lbl_Emisor");
  h.Texto(130, 33, 100, 4.5, QString(), kMemo).Nombre = QStringLiteral("Lbl_Pendiente_Pago");
  h.Linea(0, 40, 259.4);
  // A mask also decides alignment: a column with one is set to the right, heading included. That
  // is why the calculated columns name a mask although their text comes from the calculation.
  struct TColumna {
    double x, ancho;
    const char *titulo, *campo;
    const char* mascara;
    TCalculo calculo = {};  // when set, the text instead of the field
  };
  // Each x is the x before it plus the width before it (50 + 10 = 60 for "Fecha Vencimiento"), and
  // the last column ends at 228 + 31 = 259, just inside the rule. A changed width shifts every
  // column after it, and the totals too, which repeat the positions 78 and 162.
  const TColumna columnas[] = {
      {0, 22, "Folio OMD", "[Folio_Item]", nullptr},
      {22, 28, "Nemotécnico", "[NEMOTECNICO]", nullptr},
      {50, 10, "Cupón", "[NRO_CUPON]", nullptr},
      {60, 18, "Fecha Vencimiento", "[FECHA_MOV]", nullptr},
      {78, 26, "Valor Vencimiento", "", "%2.2n",
       Monto_Con_Moneda(QStringLiteral("MONTO_MC_MOVIMIENTO"), QStringLiteral("MONEDA_CARTERA"), kMonto)},
      {104, 18, "Fecha Pago", "[FECHA_PAGO]", nullptr},
      {122, 14, "Moneda Inst.", "[MONEDA_INSTRUM]", nullptr},
      {136, 26, "Monto UM Pagado", "[MONTO_UM_PAGADO]", "%2.2n"},
      {162, 26, "Monto MC Pagado", "", "%2.2n",
       Monto_Con_Moneda(QStringLiteral("MONTO_MC_PAGADO"), QStringLiteral("MONEDA_MC_PAGADO"), kMonto)},
      {188, 24, "Diferencia", "", "###,###,##0.00", Diferencia_Con_Moneda},
      {212, 16, "Banco", "[CODIGO_BANCO]", nullptr},
      {228, 31, "Cuenta", "[CUENTA_BANCO]", nullptr},
  };
  TBanda& d = r.Detalle;
  d.Alto = 5;
  // Heading and value are placed from the same x and width in two different bands, which keeps
  // each value under its title.
  for (const TColumna& c : columnas) {
    const Qt::Alignment a = c.mascara ? kDerecha : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Each text keeps clear of its column's edges: neighbours never touch.
    const double x = c.x + kMargen_Columna, ancho = c.ancho - 2 * kMargen_Columna;
    h.Texto(x, 42, ancho, 9, QString::fromUtf8(c.titulo), kEncabezado, a | Qt::TextWordWrap);
    TElemento& e = d.Texto(x, 0.25, ancho, 4.5, QString::fromUtf8(c.campo), kDetalle, a);
    // The calculation wins over the mask, since its result is already a formatted text with a
    // currency.
    if (c.calculo)
      e.Calculo = c.calculo;
    else if (c.mascara)
      e.Mascara = QLatin1String(c.mascara);
  }
  h.Linea(0, 52, 259.4);
  TBanda& s = r.Resumen;
  // The totals per currency: amounts of two currencies are never added.
  s.Alto = 8;
  // A total holds one figure per currency and may need more room than the single line planned for
  // it; the band stretches and the two total texts adjust for that.
  s.Estirar = true;
  s.Linea(0, 0.5, 259.4);
  s.Texto(0, 1.5, 40, 5, QStringLiteral("TOTALES"), kEncabezado);
  // Position and width repeat the "Valor Vencimiento" column, so the total stands under its
  // amounts; the paid total does the same with "Monto MC Pagado".
  TElemento& vcto = s.Texto(78 + kMargen_Columna, 1.5, 26 - 2 * kMargen_Columna, 5, QString(), kEncabezado, kDerecha);
  vcto.Ajuste = true;
  vcto.Calculo = Total_Por_Moneda(QStringLiteral("MONTO_MC_MOVIMIENTO"), QStringLiteral("MONEDA_CARTERA"), kTotal);
  TElemento& pagado =
      s.Texto(162 + kMargen_Columna, 1.5, 26 - 2 * kMargen_Columna, 5, QString(), kEncabezado, kDerecha);
  pagado.Ajuste = true;
  pagado.Calculo = Total_Por_Moneda(QStringLiteral("MONTO_MC_PAGADO"), QStringLiteral("MONEDA_MC_PAGADO"), kTotal);
}

// Rows are appended to whatever T_inf_pagos already holds, so each report needs a fresh form, as
// the screen gives it. Returns -1 after the box of a database error, otherwise the result of the
// preview.
int TFrmInformeLiquidacion::Muestra(const std::vector<TFila_Liquidacion>& filas,
                                    const TParametros_Informe_Liquidacion& p, QWidget* owner) {
  try {
    // One statement serves the whole loop; only its parameters change from row to row.
    TQuery folio;
    folio.SQL.Add(QStringLiteral(
        "SELECT FOLIO_INTERNO FROM KX_TES_EGRING WHERE Empresa = :Empresa AND Cartera = :Cartera AND"
        " Transaccion_Omd = :Transaccion_Omd AND Folio_Interno_Omd = :Folio_Interno_Omd AND Item_Omd = :Item_Omd AND"
        " Nro_Cupon = :Nro_Cupon ORDER BY FOLIO_INTERNO"));
    TMonedas_Pago monedas;
    for (const TFila_Liquidacion& f : filas) {
      T_inf_pagos.Append();
      auto t = [this](const char* c, const QString& v) { T_inf_pagos.FieldByName(QLatin1String(c)).AsString(v); };
      auto n = [this](const char* c, double v) { T_inf_pagos.FieldByName(QLatin1String(c)).AsFloat(v); };
      // A zero date is not written, so the field stays empty instead of holding a false day.
      auto d = [this](const char* c, TFecha v) {
        if (!v.Es_Nula()) T_inf_pagos.FieldByName(QLatin1String(c)).AsDateTime(v);
      };
      t("EMPRESA", f.sEmpresa);
      t("CARTERA", f.sCartera);
      t("FOLIO_INTERNO", f.sFolio_Interno);
      t("FOLIO_LIQUIDACION", f.sFolio_Liquidacion);
      t("TRANSACCION", f.sTransaccion);
      t("TIPO_MOVIMIENTO", f.sTipo_Movimiento);
      d("FECHA_MOV", f.dFecha_Mov);
      t("TRANSACCION_OMD", f.sTransaccion_Omd);
      t("FOLIO_INTERNO_OMD", f.sFolio_Interno_Omd);
      n("NRO_CUPON", f.iNro_Cupon);
      n("ITEM_OMD", f.iItem_Omd);
      t("NEMOTECNICO", f.sNemotecnico);
      d("FECHA_PAGO", f.dFecha_Pago);
      n("MONTO_UM_MOVIMIENTO", f.fMonto_UM_Movimiento);
      n("MONTO_MC_MOVIMIENTO", f.fMonto_MC_Movimiento);
      // A summary row names no flow: its amounts are in its own currency.
      QString sMoneda_Vcto = f.sMoneda_Cartera.trimmed();
      if (sMoneda_Vcto.isEmpty() && f.Resumen()) sMoneda_Vcto = f.sMoneda_Instrum.trimmed();
      // Last resort, the portfolio's own currency. A summary row with a blank portfolio currency
      // and "USD" as instrument currency has already taken "USD" above; an ordinary row in the
      // same state comes here.
      if (sMoneda_Vcto.isEmpty()) sMoneda_Vcto = monedas.Cartera(f.sEmpresa, f.sCartera).trimmed();
      t("MONEDA_CARTERA", sMoneda_Vcto);
      n("MONTO_UM_PAGADO", f.fMonto_UM_Pagado);
      n("MONTO_MC_PAGADO", f.fMonto_MC_Pagado);
      // A summary row carries the currency its settled flows were paid in (none when they differ).
      const QString sMoneda_Pagado = f.Resumen() ? f.Base_MC.sMoneda.trimmed() : f.Moneda_MC_Pagado();
      t("MONEDA_MC_PAGADO", sMoneda_Pagado);
      t("NOMBRE_DEUDOR", f.sNombre_Deudor);
      t("MONEDA_INSTRUM", f.sMoneda_Instrum);
      t("CODIGO_BANCO", f.sCodigo_Banco);
      t("CUENTA_BANCO", f.sCuenta_Banco);
      t("EMISOR", f.sEmisor);
      t("INSTRUMENTO", f.sInstrumento);
      t("SERIE", f.sSerie);
      t("contraparte", f.sContraparte);
      // Paid minus due in the currency due: the paid MC is first brought into it at the rate of
      // the payment day; left empty when it cannot be.
      double fPagado = f.fMonto_MC_Pagado;
      QString sMotivo;
      // A zero payment needs no rate, so it is tested first: an unpaid row due for 1,000 shows
      // -1,000 even where no conversion exists. With 1,000 USD due and a payment that converts to
      // 990 USD, the difference is -10. When the conversion fails nothing is written.
      if (f.fMonto_MC_Pagado == 0 ||
          Convierte_Leido(sMoneda_Pagado, sMoneda_Vcto, f.dFecha_Pago, f.fMonto_MC_Pagado, fPagado, sMotivo))
        n("Diferencia_MC", fPagado - f.fMonto_MC_Movimiento);
      t("ACTIVO_EN_GARANTIA", f.bActivo_En_Garantia ? QStringLiteral("S") : QStringLiteral("N"));
      t("Folio_Item", f.sFolio_Interno_Omd.trimmed() + "/" + QString::number(f.iItem_Omd));
      QString sFolio_Mov;
      // A row without an OMD folio, such as a summary, has no flow to look up, and its Folio_Mov
      // stays empty.
      if (!f.sFolio_Interno_Omd.trimmed().isEmpty()) {
        folio.ParamByName(QStringLiteral("Empresa")).AsString(f.sEmpresa);
        folio.ParamByName(QStringLiteral("Cartera")).AsString(f.sCartera);
        folio.ParamByName(QStringLiteral("Transaccion_Omd")).AsString(f.sTransaccion_Omd);
        folio.ParamByName(QStringLiteral("Folio_Interno_Omd")).AsString(f.sFolio_Interno_Omd);
        folio.ParamByName(QStringLiteral("Item_Omd")).AsInteger(f.iItem_Omd);
        folio.ParamByName(QStringLiteral("Nro_Cupon")).AsInteger(f.iNro_Cupon);
        folio.Open();
        // Several flows can match the same operation, item and coupon; the ORDER BY makes the
        // first folio in sort order the one printed.
        sFolio_Mov = folio.FieldByName(QStringLiteral("FOLIO_INTERNO")).AsString();
        folio.Close();
      }
      t("Folio_Mov", sFolio_Mov);
    }
  } catch (const EErrorBaseDatos& e) {
    // The rows copied so far are left in the table, but no preview opens on a partial list.
    Muestra_Error_SQL(e);
    return -1;
  }
  TReporte& r = frxReport1;
  r.Asigna_Texto(QStringLiteral("Lbl_Cartera"), "Cartera       : " + p.sCartera);
  r.Asigna_Texto(QStringLiteral("Lbl_fecha_Desde"), "Fecha Inicial : " + p.sDesde);
  r.Asigna_Texto(QStringLiteral("Lbl_fecha_hasta"), "Fecha Final   : " + p.sHasta);
  r.Asigna_Texto(QStringLiteral("Lbl_Instrumento"), p.sInstrumento.trimmed().isEmpty()
                                                        ? QStringLiteral("     Instrumento : TODOS")
                                                        : "     Instrumento : " + p.sInstrumento);
  r.Asigna_Texto(QStringLiteral("Lbl_Emisor"), p.sEmisor.trimmed().isEmpty()
                                                   ? QStringLiteral("          Emisor : TODOS")
                                                   : "          Emisor : " + p.sEmisor);
  r.Asigna_Texto(QStringLiteral("Lbl_Pendiente_Pago"),
                 p.bPendientes ? QStringLiteral("  Pendiente Pago : SI") : QStringLiteral("  Pendiente Pago : NO"));
  r.Datos(T_inf_pagos);
  // Without an owner from the caller the preview belongs to this form.
  return Muestra_Vista_Previa(r, kTitulo, TFuente_Vista_Previa{1, &T_inf_pagos, nullptr, {}}, owner ? owner : this);
}
