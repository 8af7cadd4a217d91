/*
 * Prints the coupon payment differences and supplies the page header and portfolio title that the
 * coupon-gap report uses too. The constructor fixes the layout once: header with named empty
 * memos, three nested groups with totals, and the detail band. Each Muestra call then fills
 * T_Diferencia, writes the filter texts into the named memos, hands the table to the report and
 * opens the preview. Amounts in UM are summed by the report's own expressions, while those in MC
 * go through Total_MC because they can be in different currencies or missing.
 */
#include "Report_DiferenciaDividendo.h"

#include "DM_Funciones_Report.h"
#include "DM_Global_Var.h"
#include "Diferencia_Dividendo.h"
#include "Formato.h"
#include "Lectura_Pagado.h"
#include "RPreview.h"

namespace {
const QString kNombre = QStringLiteral("Informe de Diferencias");
const QString kMonto = QStringLiteral("%2.2n");
const QString kTotal = QStringLiteral("###,###,##0.00");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo_Fuente{QStringLiteral("Arial"), 12, true};
const TFuente kNegrita{QStringLiteral("Arial"), 7, true};
const TFuente kDetalle{QStringLiteral("Arial"), 7};
constexpr int kDerecha = int(Qt::AlignRight | Qt::AlignVCenter);

// The MC differences of the band's rows, one line per currency, and how many rows have none.
QString Total_MC(const TContexto_Reporte& ctx) {
  const TFuente_Datos& d = *ctx.Fuente;
  // The column positions are looked up once, outside the loop over the rows from Desde up to but
  // not including Hasta.
  const int iDiferencia = d.Indice_Campo(QStringLiteral("Diferencia_Pago_MC"));
  const int iMoneda = d.Indice_Campo(QStringLiteral("Moneda_MC"));
  TTotales_Moneda totales;
  int iSin_Conversion = 0;
  for (int i = ctx.Desde; i < ctx.Hasta; ++i) {
    // A null difference means the row has no conversion. It is counted instead of being added as
    // 0, which would make the total look complete.
    const QVariant v = d.Valor(i, iDiferencia);
    if (v.isNull())
      ++iSin_Conversion;
    else
      totales.Suma(d.Valor(i, iMoneda).toString(), v.toDouble());
  }
  QStringList l;
  // The totals are left out only when every row lacks a conversion. Rows of 50, null and null give
  // the total line of the one currency followed by "2 sin conversión"; three nulls give just "3
  // sin conversión". With no rows at all the text of the empty totals is used.
  if (!totales.Vacio() || iSin_Conversion == 0) l << totales.Texto(kTotal, QStringLiteral("\n"));
  if (iSin_Conversion > 0) l << QString::number(iSin_Conversion) + QStringLiteral(" sin conversión");
  return l.join(QLatin1Char('\n'));
}

// Builds the footer shared by the three groups; only the caption differs. The positions 135 and
// 163 repeat those of the two difference columns, so moving a column means moving its total here
// as well.
void Pie(TGrupo& g, const QString& sTexto, double ancho) {
  g.Pie.Alto = 7;
  // The MC total takes one line per currency plus possibly the line of unconverted rows, so its
  // height is not known in advance. The band may stretch and the memo wraps; with the fixed height
  // of 7 further lines would not fit.
  g.Pie.Estirar = true;
  g.Pie.Linea(100, 0.5, ancho - 100);
  g.Pie.Texto(60, 1.5, 50, 5, sTexto, kNegrita);
  g.Pie.Texto(135, 1.5, 27, 5, QStringLiteral("[SUM(Diferencia_Pago_UM)]"), kNegrita, kDerecha).Mascara = kTotal;
  TElemento& mc = g.Pie.Texto(163, 1.5, 32, 5, QString(), kNegrita, kDerecha);
  mc.Ajuste = true;
  mc.Calculo = [](const TContexto_Reporte& ctx) { return QVariant(Total_MC(ctx)); };
}
}  // namespace

// Memos with an empty text are placeholders, found later by their Nombre. Llena_Encabezado_Control
// uses the same names, so a renamed label has to be changed in both places.
void Arma_Encabezado_Control(TReporte& r, const QString& sTitulo, bool bPorcentaje,
                             const std::vector<TColumna_Control>& columnas) {
  // The usable width comes from the page and its margins, so paper, orientation and margins must
  // be set on the report before this call.
  const double ancho = r.Tamano_Pagina().width() - r.Margen_Izquierdo - r.Margen_Derecho;
  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 58;
  h.Texto(0, 0, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(ancho - 45, 0, 45, 4.5, QStringLiteral("Página : [Page#]"), kMemo);
  h.Texto(ancho - 45, 4.5, 45, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(ancho - 45, 9, 45, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  h.Texto(0, 15, ancho, 7, sTitulo, kTitulo_Fuente, Qt::AlignCenter).Nombre = QStringLiteral("QRLabel1");
  double y = 22;
  // The tolerance line pushes everything below it down by 4.5, which is why the positions from
  // here on are computed from y and not fixed.
  if (bPorcentaje) {
    h.Texto(0, y, ancho, 4.5, QString(), kMemo, Qt::AlignCenter).Nombre = QStringLiteral("QRLabel15");
    y += 4.5;
  }
  h.Texto(0, y, ancho, 4.5, QString(), kMemo, Qt::AlignCenter).Nombre = QStringLiteral("Label_Fechas");
  y += 5;
  // Each pair joins a printed caption to the name of the memo beside it. The order here is the
  // printed order, and the names decide which filter value lands on which line.
  const std::pair<const char*, const char*> filtros[] = {
      {"EMISOR", "QRLabel7"}, {"SERIE", "QRLabel8"}, {"INSTRUMENTO", "QRLabel11"}, {"NEMOTECNICO", "QRLabel12"}};
  for (const auto& [titulo, nombre] : filtros) {
    h.Texto(10, y, 30, 4, QLatin1String(titulo), kNegrita);
    h.Texto(40, y, 60, 4, QString(), kMemo).Nombre = QLatin1String(nombre);
    y += 4;
  }
  y += 1;
  h.Linea(0, y, ancho);
  for (const TColumna_Control& c : columnas) {
    const int a = c.bDerecha ? kDerecha : int(Qt::AlignLeft | Qt::AlignVCenter);
    h.Texto(c.x, y + 0.5, c.ancho, 4, c.sLinea_1, kNegrita, a);
    h.Texto(c.x, y + 4.5, c.ancho, 4, c.sLinea_2, kNegrita, a);
  }
  h.Linea(0, y + 9, ancho);
  // Replaces the height set at the start with the real one. With the tolerance line y runs 22,
  // 26.5, 31.5, 47.5 after four filters and 48.5 after the gap, giving 58.5; without it the result
  // is 54.
  h.Alto = y + 10;
}

// bPorcentaje must match the value given to Arma_Encabezado_Control, because QRLabel15 exists only
// when the header was built with the tolerance line. The filter texts are printed as they stand in
// f, so f should already have passed the entry check.
void Llena_Encabezado_Control(TReporte& r, const TFiltro_Control& f, bool bPorcentaje) {
  r.Asigna_Texto(QStringLiteral("Label_Fechas"),
                 QStringLiteral("Desde ") + f.sFecha_Desde + QStringLiteral(" Hasta ") + f.sFecha_Hasta);
  if (bPorcentaje) r.Asigna_Texto(QStringLiteral("QRLabel15"), QStringLiteral("Porcentaje ") + f.sPorcentaje + "%");
  r.Asigna_Texto(QStringLiteral("QRLabel7"), f.sEmisor);
  r.Asigna_Texto(QStringLiteral("QRLabel8"), f.sSerie);
  r.Asigna_Texto(QStringLiteral("QRLabel11"), f.sInstrumento);
  r.Asigna_Texto(QStringLiteral("QRLabel12"), f.sNemotecnico);
  // The engine evaluates the quoted code.
  r.Variables.insert(QStringLiteral("FrxEmpresa_Usuario"), QStringLiteral("'") + sempresa_usuario + "'");
}

QString Titulo_Cartera(const TContexto_Reporte& ctx) {
  const QString sCartera = ctx.Campo(QStringLiteral("Cartera")).toString();
  // The parameters work by position: company and code go in at 0 and 1, the description comes back
  // at 2 and the success flag at 6. The flag starts as false, so a call that sets nothing counts
  // as not found.
  QVariantList p{
      ctx.Variable(QStringLiteral("FrxEmpresa_Usuario")), sCartera, QString(), QString(), QString(), QString(), false};
  Ejecuta_Funcion(QStringLiteral("LEER_CARTERA"), p);
  // Falls back to the bare code when the portfolio is not found, so the group still has a heading.
  // For code "A1 " described as "Renta" the found case gives "Cartera: A1 - Renta".
  if (!p[6].toBool()) return QStringLiteral("Cartera: ") + sCartera;
  return QStringLiteral("Cartera: ") + sCartera.trimmed() + QStringLiteral(" - ") + p[2].toString();
}

TqrDiferenciaDividendo::TqrDiferenciaDividendo(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("qrDiferenciaDividendo"));
  setWindowTitle(QStringLiteral("Informe Diferencia"));
  hide();
  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  // The 20 is the sum of the left and right margins set just above; changing them means changing
  // this too, or the footer lines no longer match the header.
  const double ancho = r.Tamano_Pagina().width() - 20;
  Arma_Encabezado_Control(r, QStringLiteral("Informe de Diferencias de Cupones"), true,
                          {{0, 16, "EMISOR", ""},
                           {17, 30, "NEMOTECNICO", ""},
                           {48, 12, "NUMERO", "CUPON", true},
                           {62, 18, "FECHA", "VENCIMIENTO"},
                           {81, 16, "FECHA", "PAGO"},
                           {97, 19, "VALOR", "VENCIMIENTO", true},
                           {117, 17, "VALOR", "PAGADO", true},
                           {135, 27, "DIFERENCIA", "UM", true},
                           {163, 32, "DIFERENCIA ", "(PESOS)", true}});
  TGrupo instrumento, cartera, emisor;
  instrumento.Campo = QStringLiteral("Codigo_Instrumento");
  instrumento.Encabezado.Alto = 6;
  instrumento.Encabezado.Texto(0, 0.5, 150, 5, QStringLiteral("[Nom_Instrumento(Codigo_Instrumento)]"), kNegrita);
  Pie(instrumento, QStringLiteral("TOTAL INTRUMENTO :"), ancho);
  cartera.Campo = QStringLiteral("Cartera");
  cartera.Encabezado.Alto = 6;
  // The heading is computed by a function because the description needs a lookup, which a field
  // expression would not provide. The lambda captures nothing, so it stays valid when the group is
  // copied into the report.
  cartera.Encabezado.Texto(5, 0.5, 150, 5, QString(), kNegrita).Calculo = [](const TContexto_Reporte& ctx) {
    return QVariant(Titulo_Cartera(ctx));
  };
  Pie(cartera, QStringLiteral("TOTAL CARTERA :"), ancho);
  emisor.Campo = QStringLiteral("Emisor");
  Pie(emisor, QStringLiteral("TOTAL EMISOR :"), ancho);
  // The order is the nesting, outermost first: issuers within a portfolio within an instrument.
  // The groups are copied here, so they must be complete by now; later changes to the local
  // variables would not reach the report.
  r.Grupos = {instrumento, cartera, emisor};

  TBanda& d = r.Detalle;
  d.Alto = 5;
  d.Texto(0, 0.5, 16, 4, QStringLiteral("[Emisor]"), kDetalle);
  d.Texto(17, 0.5, 30, 4, QStringLiteral("[Nemotecnico]"), kDetalle);
  d.Texto(48, 0.5, 12, 4, QStringLiteral("[Nro_cupon]"), kDetalle, kDerecha);
  d.Texto(62, 0.5, 18, 4, QStringLiteral("[Fecha_Mov]"), kDetalle).Mascara = QStringLiteral("dd/mm/yyyy");
  d.Texto(81, 0.5, 16, 4, QStringLiteral("[Fecha_Pago]"), kDetalle).Mascara = QStringLiteral("dd/mm/yyyy");
  d.Texto(97, 0.5, 19, 4, QStringLiteral("[Monto_UM_Movimiento]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(117, 0.5, 17, 4, QStringLiteral("[Monto_UM_Pagado]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(135, 0.5, 27, 4, QStringLiteral("[Diferencia_Pago_UM]"), kDetalle, kDerecha).Mascara = kMonto;
  // The MC difference in the currency of the amount due, or why it has none.
  d.Texto(163, 0.5, 32, 4, QString(), kDetalle, kDerecha).Calculo = [](const TContexto_Reporte& ctx) {
    const QVariant v = ctx.Campo(QStringLiteral("Diferencia_Pago_MC"));
    if (v.isNull()) return QVariant(QStringLiteral("sin conversión"));
    return QVariant(Formatea_Numero(v.toDouble(), kMonto) + QLatin1Char(' ') +
                    ctx.Campo(QStringLiteral("Moneda_MC")).toString().trimmed());
  };
}

// The rows are filled first, using the tolerance already read as a number, whereas the header
// prints the percentage as text from f. Both should come from the same entry. The result is
// whatever the preview returns.
int TqrDiferenciaDividendo::Muestra(const TFiltro_Control& f, double fTolerancia, QWidget* owner) {
  Llena_Diferencia_Dividendo(T_Diferencia, f, fTolerancia);
  Llena_Encabezado_Control(frxReport1, f, true);
  frxReport1.Datos(T_Diferencia);
  const int r =
      Muestra_Vista_Previa(frxReport1, kNombre, TFuente_Vista_Previa{1, &T_Diferencia}, owner ? owner : parentWidget());
  // Emptied only after the preview has returned, because the preview holds a pointer to this table
  // for its export.
  T_Diferencia.EmptyTable();
  return r;
}
