/*
 * Lays out and previews two reports on unpaid instalments: a landscape one with totals by folio
 * and stock mark, and a portrait one with totals by issuer, folio and item. Each constructor
 * builds its layout once, leaving named labels empty. Each Muestra then copies the caller's rows
 * into its own T_Paradox, fills those labels and opens the preview, so the caller's table is never
 * changed. The helpers at the top hold what both share: table definition, page heading, column
 * titles and preview.
 */
#include "Frm_InformeDivImp.h"

#include "DM_Funciones_Report.h"
#include "RPreview.h"

namespace {
const QString kMonto = QStringLiteral("%2.2n");
const QString kTotal = QStringLiteral("###,###,##0.00");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo_Fuente{QStringLiteral("Arial"), 11, true};
const TFuente kNegrita{QStringLiteral("Arial"), 7, true};
const TFuente kDetalle{QStringLiteral("Arial"), 7};
constexpr int kDerecha = int(Qt::AlignRight | Qt::AlignVCenter);

// The fields of the work table that a report keeps, in order.
void Copia_Definicion(const TTablaMemoria& origen, TTablaMemoria& destino, const QStringList& fuera) {
  // Starting from an empty definition lets the same report be shown again, with a source whose
  // fields have changed too.
  destino.Limpia_Definicion();
  for (int i = 0; i < origen.FieldCount(); ++i) {
    const TDefCampo& c = origen.Campo(i);
    if (fuera.contains(c.Nombre, Qt::CaseInsensitive)) continue;
    TDefCampo& d = destino.Agrega_Campo(c.Nombre, c.Tipo, c.Tamano, c.Etiqueta);
    // The display mask is not among the arguments of Agrega_Campo, so it has to be carried over
    // separately.
    d.Mascara = c.Mascara;
  }
}

void Encabezado(TReporte& r, double ancho, const QString& sTitulo, const QString& sEntre) {
  TBanda& h = r.Encabezado_Pagina;
  // The texts that are empty here get a name so that Asigna_Texto can find them later.
  // Fija_Encabezado fills the portfolio and the two dates by these names, so a rename must be made
  // in both places.
  h.Texto(0, 0, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(ancho - 45, 0, 45, 4.5, QStringLiteral("Página : [Page#]"), kMemo);
  h.Texto(ancho - 45, 4.5, 45, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(ancho - 45, 9, 45, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  // Title and dates on one line.
  h.Texto(0, 15, ancho * 0.62, 6, sTitulo, kTitulo_Fuente, kDerecha).Nombre = QStringLiteral("QRLabel1");
  // The places follow from the width. With ancho 200 the title ends at 124, right-aligned against
  // the dates; the first date starts at 126, the separator at 148 and the second date at 156,
  // ending at 181.
  h.Texto(ancho * 0.62 + 2, 15, 22, 6, QString(), kTitulo_Fuente).Nombre = QStringLiteral("Lbl_fecha_Desde");
  h.Texto(ancho * 0.62 + 24, 15, 8, 6, sEntre, kTitulo_Fuente, Qt::AlignCenter);
  h.Texto(ancho * 0.62 + 32, 15, 25, 6, QString(), kTitulo_Fuente).Nombre = QStringLiteral("Lbl_fecha_hasta");
  h.Texto(0, 22, 100, 4.5, QString(), kMemo).Nombre = QStringLiteral("Lbl_Cartera");
}

// Draws the column titles between two rules; each entry gives left edge, width, text and whether
// it is right-aligned. The rules lie at y and y + 9, so with y = 28 the block ends at 37 and the
// band height of 38 set by both reports holds it.
void Columnas(TBanda& h, double y, const std::vector<std::tuple<double, double, QString, bool>>& c, double ancho) {
  h.Linea(0, y, ancho);
  for (const auto& [x, w, t, derecha] : c)
    h.Texto(x, y + 0.5, w, 8, t, kNegrita, derecha ? kDerecha : int(Qt::AlignLeft | Qt::AlignVCenter)).Ajuste = true;
  h.Linea(0, y + 9, ancho);
}

void Fija_Encabezado(TReporte& r, const TEncabezado_DivImp& e) {
  r.Asigna_Texto(QStringLiteral("Lbl_Cartera"), QStringLiteral("Cartera       : ") + e.sCartera);
  r.Asigna_Texto(QStringLiteral("Lbl_fecha_Desde"), e.sFecha_Desde);
  r.Asigna_Texto(QStringLiteral("Lbl_fecha_hasta"), e.sFecha_Hasta);
}

// Goes back to the first row before the report takes the table, since filling or sorting it may
// have left it on another one.
int Muestra_Reporte(TReporte& r, TTablaMemoria& T, QWidget* owner) {
  T.First();
  r.Datos(T);
  // The report's name is a blank.
  return Muestra_Vista_Previa(r, QStringLiteral(" "), TFuente_Vista_Previa{1, &T, nullptr, {}}, owner);
}

// Joins folio and item with a slash. The item is a double, and the default number format drops the
// empty decimals: folio 1234 with item 2.0 gives "1234/2".
QString Folio_Item(const TContexto_Reporte& ctx) {
  return ctx.Campo(QStringLiteral("Folio_Interno")).toString().trimmed() + QLatin1Char('/') +
         QString::number(ctx.Campo(QStringLiteral("Item_omd")).toDouble());
}
}  // namespace

TFrmInformeDivImp::TFrmInformeDivImp(QWidget* owner) : QWidget(owner), T_Paradox(nullptr, QStringLiteral("T_Paradox")) {
  setObjectName(QStringLiteral("FrmInformeDivImp"));
  hide();
  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Horizontal;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  // The 20 is the left and right margins of 10 each. The last column ends at 240 + 19 = 259, so
  // wider columns need room taken from the others.
  const double ancho = r.Tamano_Pagina().width() - 20;
  Encabezado(r, ancho, QStringLiteral("INFORME DIVIDENDOS IMPAGOS HIPOTECARIOS DESDE"), QStringLiteral("-"));
  TBanda& h = r.Encabezado_Pagina;
  Columnas(h, 28,
           {{0, 22, "Folio OMD", false},
            {23, 22, "Mutuo Hipotecario", false},
            {46, 55, "Nombre Deudor", false},
            {102, 14, "Nro.Div. Impago", true},
            {117, 22, "Div. Impago UM", true},
            {140, 28, "Div. Impago MC", true},
            {169, 28, "Div. Impago al", true},
            {198, 18, "Fecha Vcto. Dividendo", false},
            {217, 22, "Nro. Mutuo", false},
            {240, 19, "Nominales UM", true}},
           ancho);
  // Sits in the column "Div. Impago al" and completes its title with the closing date, which
  // Muestra sets apart from the common labels.
  h.Texto(169, 33, 28, 4, QString(), kNegrita, kDerecha).Nombre = QStringLiteral("Lbl_fecha_hasta2");
  h.Alto = 38;
  // Writes the three sums at the left edges and widths of their detail columns, 117, 140 and 169,
  // so the totals line up under the amounts. Both group footers and the summary use it; a column
  // moved in the detail must be moved here and in the titles too.
  const auto sumas = [](TBanda& b, double y) {
    b.Texto(117, y, 22, 4.5, QStringLiteral("[SUM(Div_Impago_UM)]"), kNegrita, kDerecha).Mascara = kTotal;
    b.Texto(140, y, 28, 4.5, QStringLiteral("[SUM(Div_Impago_MC)]"), kNegrita, kDerecha).Mascara = kTotal;
    b.Texto(169, y, 28, 4.5, QStringLiteral("[SUM(Div_Impago_Al)]"), kNegrita, kDerecha).Mascara = kTotal;
  };
  TGrupo folio, marca;
  folio.Campo = QStringLiteral("Folio_Item");
  folio.Pie.Alto = 6;
  folio.Pie.Texto(46, 0.5, 50, 4.5, QStringLiteral("TOTAL OMD"), kNegrita);
  sumas(folio.Pie, 0.5);
  marca.Campo = QStringLiteral("Cod_Marca");
  marca.Encabezado.Alto = 5;
  marca.Encabezado.Texto(0, 0.5, 60, 4, QStringLiteral("FOLIOS CON STOCK"), kNegrita);
  marca.Pie.Alto = 6;
  marca.Pie.Texto(46, 0.5, 50, 4.5, QStringLiteral("TOTAL STOCK"), kNegrita);
  sumas(marca.Pie, 0.5);
  // The list takes copies of the groups, so their bands must be complete before this line; a later
  // change to folio or marca would not reach the report.
  r.Grupos = {folio, marca};
  TBanda& d = r.Detalle;
  d.Alto = 4.5;
  d.Texto(0, 0.25, 22, 4, QStringLiteral("[Folio_Item]"), kDetalle);
  d.Texto(23, 0.25, 22, 4, QStringLiteral("[Emisor]"), kDetalle);
  d.Texto(46, 0.25, 55, 4, QStringLiteral("[Nombre_Deudor]"), kDetalle);
  d.Texto(102, 0.25, 14, 4, QStringLiteral("[Nro_Cupon]"), kDetalle, kDerecha);
  d.Texto(117, 0.25, 22, 4, QStringLiteral("[Div_Impago_UM]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(140, 0.25, 28, 4, QStringLiteral("[Div_Impago_MC]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(169, 0.25, 28, 4, QStringLiteral("[Div_Impago_Al]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(198, 0.25, 18, 4, QStringLiteral("[Fecha_Vcto]"), kDetalle);
  d.Texto(217, 0.25, 22, 4, QStringLiteral("[Nemotecnico]"), kDetalle);
  d.Texto(240, 0.25, 19, 4, QStringLiteral("[Nominales]"), kDetalle, kDerecha).Mascara = kMonto;
  r.Resumen.Alto = 7;
  r.Resumen.Linea(100, 0.5, ancho - 100);
  r.Resumen.Texto(46, 1.5, 40, 4.5, QStringLiteral("TOTAL General"), kNegrita);
  r.Resumen.Texto(86, 1.5, 30, 4.5, QStringLiteral("[COUNT()]"), kNegrita, kDerecha);
  sumas(r.Resumen, 1.5);
}

int TFrmInformeDivImp::Muestra(const TTablaMemoria& T_Tmp_DivImp, const TEncabezado_DivImp& e, QWidget* owner) {
  // The definition must be in place before the rows are copied. No sort follows, so the groups by
  // Folio_Item and Cod_Marca depend on the order in which the caller's table holds its rows.
  Copia_Definicion(T_Tmp_DivImp, T_Paradox, {QStringLiteral("Registro"), QStringLiteral("Empresa")});
  T_Paradox.Copia_Desde(T_Tmp_DivImp);
  Fija_Encabezado(frxReport1, e);
  frxReport1.Asigna_Texto(QStringLiteral("Lbl_fecha_hasta2"), e.sFecha_Hasta);
  return Muestra_Reporte(frxReport1, T_Paradox, owner ? owner : parentWidget());
}

TFrmInformeDivImpEmisor::TFrmInformeDivImpEmisor(QWidget* owner)
    : QWidget(owner), T_Paradox(nullptr, QStringLiteral("T_Paradox")) {
  setObjectName(QStringLiteral("FrmInformeDivImpEmisor"));
  hide();
  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  const double ancho = r.Tamano_Pagina().width() - 20;
  Encabezado(r, ancho, QStringLiteral("INFORME DIVIDENDOS  IMPAGOS MUTUOS HIPOTECARIOS  DEL "), QStringLiteral("AL"));
  TBanda& h = r.Encabezado_Pagina;
  Columnas(h, 28,
           {{0, 20, "Folio OMD", false},
            {21, 16, "Fecha Vcto. Dividendo", false},
            {38, 10, "Nro.Div. Impago", true},
            {49, 17, "Div. Impago UM", true},
            {67, 22, "Div. Impago MC", true},
            {90, 17, "Retasacion UM", true},
            {108, 14, "Valor Par UM", true},
            {123, 20, "RUT", false},
            {144, 52, "Nombre Deudor", false}},
           ancho);
  h.Alto = 38;
  // Used by the three group footers and by the summary, so every level shows the same count and
  // sums, in the places of the detail columns.
  const auto totales = [](TBanda& b, const QString& sTexto, double y) {
    b.Texto(0, y, 30, 4.5, sTexto, kNegrita);
    b.Texto(30, y, 18, 4.5, QStringLiteral("[COUNT()]"), kNegrita, kDerecha);
    b.Texto(49, y, 17, 4.5, QStringLiteral("[SUM(Div_Impago_UM)]"), kNegrita, kDerecha).Mascara = kTotal;
    b.Texto(67, y, 22, 4.5, QStringLiteral("[SUM(Div_Impago_MC)]"), kNegrita, kDerecha).Mascara = kTotal;
    b.Texto(90, y, 17, 4.5, QStringLiteral("[SUM(Valor_Retasacion)]"), kNegrita, kDerecha).Mascara = kTotal;
    b.Texto(108, y, 14, 4.5, QStringLiteral("[SUM(Valor_Par_UM)]"), kNegrita, kDerecha).Mascara = kTotal;
  };
  TGrupo emisor, folio, item;
  emisor.Campo = QStringLiteral("Emisor");
  emisor.Encabezado.Alto = 6;
  emisor.Encabezado.Texto(0, 0.5, 150, 5, QString(), kNegrita).Calculo = [](const TContexto_Reporte& ctx) {
    const QString sEmisor = ctx.Campo(QStringLiteral("Emisor")).toString().trimmed();
    // The list carries arguments in and results out: the issuer code goes in first, and the name
    // is read back from p[2]. If that stays empty, the heading shows the code alone.
    QVariantList p{sEmisor, QStringLiteral(" "), QString(), QString(), QString(), QString(), false};
    Ejecuta_Funcion(QStringLiteral("LEER_IDENTIDAD"), p);
    return QVariant(sEmisor + QStringLiteral("  ") + p[2].toString());
  };
  emisor.Pie.Alto = 6;
  totales(emisor.Pie, QStringLiteral("TOTAL EMISOR"), 0.5);
  folio.Campo = QStringLiteral("Folio_Interno");
  folio.Pie.Alto = 6;
  totales(folio.Pie, QStringLiteral("TOTAL OMD"), 0.5);
  item.Campo = QStringLiteral("Item_omd");
  item.Pie.Alto = 6;
  totales(item.Pie, QStringLiteral("TOTAL ITEM"), 0.5);
  r.Grupos = {emisor, folio, item};
  TBanda& d = r.Detalle;
  d.Alto = 4.5;
  // Worked out for each row, because Muestra leaves the field Folio_Item out of this report's
  // table; a "[Folio_Item]" text would have no field to read.
  d.Texto(0, 0.25, 20, 4, QString(), kDetalle).Calculo = [](const TContexto_Reporte& ctx) {
    return QVariant(Folio_Item(ctx));
  };
  d.Texto(21, 0.25, 16, 4, QStringLiteral("[Fecha_Vcto]"), kDetalle);
  d.Texto(38, 0.25, 10, 4, QStringLiteral("[Nro_Cupon]"), kDetalle, kDerecha);
  d.Texto(49, 0.25, 17, 4, QStringLiteral("[Div_Impago_UM]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(67, 0.25, 22, 4, QStringLiteral("[Div_Impago_MC]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(90, 0.25, 17, 4, QStringLiteral("[Valor_Retasacion]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(108, 0.25, 14, 4, QStringLiteral("[Valor_Par_UM]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(123, 0.25, 20, 4, QStringLiteral("[Credencial]"), kDetalle);
  d.Texto(144, 0.25, 52, 4, QStringLiteral("[Nombre_Deudor]"), kDetalle);
  r.Resumen.Alto = 7;
  r.Resumen.Linea(0, 0.5, ancho);
  totales(r.Resumen, QStringLiteral("TOTAL"), 1.5);
}

int TFrmInformeDivImpEmisor::Muestra(const TTablaMemoria& T_Tmp_DivImp, const TEncabezado_DivImp& e, QWidget* owner) {
  Copia_Definicion(T_Tmp_DivImp, T_Paradox,
                   {QStringLiteral("Registro"), QStringLiteral("Empresa"), QStringLiteral("Folio_Item"),
                    QStringLiteral("Cod_Marca"), QStringLiteral("Administradora")});
  T_Paradox.Copia_Desde(T_Tmp_DivImp);
  // Same fields and order as the groups set in the constructor. Rows of one issuer, folio and item
  // must lie together, or their totals would be split over several footers; the sort comes after
  // the copy, since it works on the rows already in T_Paradox.
  T_Paradox.Ordena(QStringLiteral("Emisor;Folio_Interno;Item_omd"));
  Fija_Encabezado(frxReport1, e);
  return Muestra_Reporte(frxReport1, T_Paradox, owner ? owner : parentWidget());
}
