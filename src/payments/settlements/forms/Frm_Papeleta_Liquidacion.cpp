/*
 * Draws the landscape slip of one saved settlement and shows it in the preview. The constructor
 * builds the fixed layout once and gives a name to each text whose content comes later. Muestra
 * then finds texts by those names, runs the query, adds up the paid amounts and hands report,
 * query and column types to the preview. The names are plain strings on both sides, so renaming a
 * text in the constructor means renaming it in Muestra too. The query is a member because the
 * preview works on it after Muestra has filled it.
 */
#include "Frm_Papeleta_Liquidacion.h"

#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Error_Base_Datos.h"
#include "Lectura_Pagado.h"
#include "RPreview.h"

namespace {
const QString kTitulo = QStringLiteral("PAPELETA LIQUIDACION");
// Mask of the amounts in the rows. The totals use kTotal, a digit picture, which is also the form
// handed to TTotales_Moneda::Texto.
const QString kMonto = QStringLiteral("%2.2n");
const QString kTotal = QStringLiteral("###,###,##0.00");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo_Fuente{QStringLiteral("Arial"), 12, true, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 8, true};
const TFuente kDetalle{QStringLiteral("Arial"), 7};
constexpr Qt::Alignment kDerecha = Qt::AlignRight | Qt::AlignVCenter;
// Taken off both sides of a column: one 30 mm wide leaves 28 mm of text.
constexpr double kMargen_Columna = 1.0;  // mm
}  // namespace

// Leer_Identidad fills the surnames before the names, while the signature puts the names first.
// Blank parts are dropped so that no double space appears: "Ana", "" and "Soto" give "Ana Soto".
// The user's name stands in only when no identity is found, not when its parts are blank.
QString Nombre_Operador() {
  QString sPaterno, sMaterno, sNombres, sCredencial;
  bool bEncontrado = false;
  Leer_Identidad(sidentidad_usuario, QStringLiteral("N"), sPaterno, sMaterno, sNombres, sCredencial, bEncontrado);
  if (!bEncontrado) return snombre_usuario;
  QStringList partes;
  for (const QString& s : {sNombres, sPaterno, sMaterno})
    if (!s.trimmed().isEmpty()) partes << s.trimmed();
  return partes.join(QLatin1Char(' '));
}

TFrmPapeltaLiquidacion::TFrmPapeltaLiquidacion(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FrmPapeltaLiquidacion"));
  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Horizontal;
  // Letter paper on its side is 279.4 mm wide; less the two margins of 10 this leaves the 259.4
  // used as the length of the full-width lines.
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Vista_Previa.Botones = kBotones_Vista_Defecto;

  TBanda& h = r.Encabezado_Pagina;
  // The height must hold everything down to the line at 48.5 that closes the column titles; the
  // rows start below it.
  h.Alto = 50;
  h.Texto(0, 0, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(210, 0, 50, 4.5, QStringLiteral("Página : [Page#]"), kMemo);
  h.Texto(210, 4.5, 50, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(210, 9, 50, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  h.Texto(60, 15, 140, 7, QStringLiteral("PAPELETA DE LIQUIDACIONES"), kTitulo_Fuente, Qt::AlignCenter).Nombre =
      QStringLiteral("Lbl_Titulo_Papeleta");
  h.Texto(10, 24, 100, 4.5, QString(), kEncabezado).Nombre = QStringLiteral("QRLabel8");
  h.Texto(10, 29, 100, 4.5, QString(), kEncabezado).Nombre = QStringLiteral("QRLabel11");
  h.Texto(130, 24, 100, 4.5, QString(), kEncabezado).Nombre = QStringLiteral("QRLabel12");
  h.Texto(130, 29, 100, 4.5, QString(), kEncabezado).Nombre = QStringLiteral("QRLabel13");
  h.Linea(0, 37, 259.4);
  struct TColumna {
    double x, ancho;
    const char *s1, *s2, *campo;
    bool bMonto;
  };
  // Each x is the x plus the width of the column before it (18 + 22 = 40), and the last column
  // ends at 258, inside the 259.4 available. Changing a width means moving the columns to its
  // right and the totals of the summary, which repeat these positions as numbers.
  static const TColumna columnas[] = {
      {0, 18, "Cartera", "", "[Cartera]", false},
      {18, 22, "Transaccion", "", "[Transaccion]", false},
      {40, 20, "Folio OMD", "", "[Folio_Interno]", false},
      {60, 14, "Item OMD", "", "[Item_OMD]", false},
      {74, 12, "Cupon", "", "[Nro_Cupon]", false},
      {86, 20, "Fecha", "Movimiento", "[Fecha_Mov]", false},
      {106, 30, "Valor UM", "Movimiento", "[Monto_UM_Movimiento]", true},
      {136, 30, "Valor MC", "Movimiento", "[Monto_MC_Movimiento]", true},
      {166, 18, "Moneda", "", "[Moneda_Cartera]", false},
      {184, 36, "Valor UM", "Pagado", "[Monto_UM_Pagado]", true},
      {220, 38, "Valor MC", "Pagado", "[Monto_MC_Pagado]", true},
  };
  TBanda& d = r.Detalle;
  d.Alto = 5;
  for (const TColumna& c : columnas) {
    const Qt::Alignment a = c.bMonto ? kDerecha : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Each text keeps clear of its column's edges: neighbours never touch.
    const double x = c.x + kMargen_Columna, ancho = c.ancho - 2 * kMargen_Columna;
    // A title of one word leaves the second line empty, so one loop serves both kinds of column.
    h.Texto(x, 39, ancho, 4.5, QLatin1String(c.s1), kEncabezado, a);
    h.Texto(x, 43.5, ancho, 4.5, QLatin1String(c.s2), kEncabezado, a);
    // The 0.25 centres a text 4.5 high in the row of 5.
    TElemento& e = d.Texto(x, 0.25, ancho, 4.5, QLatin1String(c.campo), kDetalle, a);
    if (c.bMonto) e.Mascara = kMonto;
  }
  h.Linea(0, 48.5, 259.4);

  TBanda& s = r.Resumen;
  s.Alto = 60;
  s.Linea(0, 1, 259.4);
  // Same left edge and width as the "Valor MC Movimiento" column, so the sum lines up with its
  // amounts. The paid total further down ends at 168 + 90 - 1 = 257, the right edge of the "Valor
  // MC Pagado" texts (220 + 38 - 1), and is wider to leave room for several currencies.
  s.Texto(136 + kMargen_Columna, 2, 30 - 2 * kMargen_Columna, 5, QStringLiteral("[SUM(Monto_MC_Movimiento)]"),
          kEncabezado, kDerecha)
      .Mascara = kTotal;
  // The paid MC per currency: the flows of one settlement may hold it in more than one.
  s.Texto(168 + kMargen_Columna, 2, 90 - 2 * kMargen_Columna, 5, QString(), kEncabezado, kDerecha).Nombre =
      QStringLiteral("sTotal_MC_Pagado");
  s.Texto(0, 16, 40, 4.5, QStringLiteral("FIRMA OPERADOR :"), kEncabezado);
  s.Texto(40, 16, 80, 4.5, QString(), kMemo).Nombre = QStringLiteral("sNombre_Operador");
  s.Texto(140, 16, 40, 4.5, QStringLiteral("Vº Bº INIC. Y F.  :"), kEncabezado);
  const char* const firmas[] = {"APODERADO A", "APODERADO B", "APODERADO C",
                                "APODERADO D", "OPERACIONES", "OPERACIONES"};
  // The limit must match the number of entries in firmas. The boxes are 36 wide with a gap of 6;
  // the last starts at 5 + 5 * 42 = 215 and ends at 251.
  for (int i = 0; i < 6; ++i) {
    const double x = 5 + i * 42;
    s.Linea(x, 45, 36);
    s.Texto(x, 46, 36, 4.5, QLatin1String(firmas[i]), kMemo, Qt::AlignCenter);
  }
}

// Gives back the preview's result, or -1 when the database fails, in which case no preview opens.
int TFrmPapeltaLiquidacion::Muestra(const TFila_Liquidacion& fila, QWidget* owner) {
  frxReport1.Asigna_Texto(QStringLiteral("QRLabel8"), "Folio Liquidacion : " + fila.sFolio_Liquidacion);
  frxReport1.Asigna_Texto(QStringLiteral("QRLabel11"),
                          "Fecha Liquidacion : " + (fila.dFecha_Pago.Es_Nula() ? QString() : fila.dFecha_Pago.Texto()));
  frxReport1.Asigna_Texto(QStringLiteral("QRLabel12"), "Banco : " + fila.sCodigo_Banco);
  frxReport1.Asigna_Texto(QStringLiteral("QRLabel13"), "Cuenta : " + fila.sCuenta_Banco);
  try {
    // The same object can show several settlements, so the statement and rows of the previous call
    // go first.
    Qry_Report.Close();
    Qry_Report.SQL.Clear();
    Qry_Report.SQL.Add(Sentencia_Liquidacion_Guardada(true));
    Qry_Report.ParamByName(QStringLiteral("Folio")).AsString(fila.sFolio_Liquidacion.trimmed());
    Qry_Report.ParamByName(QStringLiteral("Transaccion")).AsString(QStringLiteral("LIQTES"));
    Qry_Report.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
    Qry_Report.ParamByName(QStringLiteral("Tipo_Movimiento")).AsString(fila.sTipo_Movimiento);
    Qry_Report.Open();
    // Read inside the try, so that a database error raised by the identity look-up also ends in
    // Muestra_Error_SQL and -1.
    frxReport1.Asigna_Texto(QStringLiteral("sNombre_Operador"), Nombre_Operador());
    // A first pass over all the rows adds the paid MC by currency. The code is trimmed so that
    // "USD " and "USD" fall in one sum.
    TTotales_Moneda mc;
    for (Qry_Report.First(); !Qry_Report.Eof(); Qry_Report.Next())
      mc.Suma(Qry_Report.FieldByName(QStringLiteral("Moneda_MC_Pagado")).AsString().trimmed(),
              Qry_Report.FieldByName(QStringLiteral("Monto_MC_Pagado")).AsFloat());
    // The pass above left the query at its end; the report must receive it on the first row.
    Qry_Report.First();
    frxReport1.Asigna_Texto(QStringLiteral("sTotal_MC_Pagado"), mc.Texto(kTotal));
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return -1;
  }
  frxReport1.Datos(Qry_Report);
  std::vector<TDefCampo> columnas;
  for (const char* c :
       {"Cartera", "Transaccion", "Folio_Interno", "Item_OMD", "Nro_Cupon", "Fecha_Mov", "Monto_UM_Movimiento",
        "Monto_MC_Movimiento", "Moneda_Cartera", "Monto_UM_Pagado", "Monto_MC_Pagado"}) {
    TDefCampo d;
    d.Nombre = QLatin1String(c);
    // The two columns named here hold numbers although their names do not start with "Monto". A
    // column that matches no test keeps the default type of TDefCampo.
    if (d.Nombre.startsWith(QLatin1String("Monto")) || d.Nombre == QLatin1String("Item_OMD") ||
        d.Nombre == QLatin1String("Nro_Cupon"))
      d.Tipo = TTipoCampo::Flotante;
    if (d.Nombre == QLatin1String("Fecha_Mov")) d.Tipo = TTipoCampo::Fecha;
    columnas.push_back(d);
  }
  // The preview gets a pointer to Qry_Report, so the query has to stay open until this call
  // returns.
  return Muestra_Vista_Previa(frxReport1, kTitulo, TFuente_Vista_Previa{2, nullptr, &Qry_Report, columnas},
                              owner ? owner : this);
}
