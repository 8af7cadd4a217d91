/*
 * Prints the dividends of a read as totals per currency in the report preview. The constructor
 * lays out the page and defines an empty memory table; Muestra copies the rows into it, publishes
 * it to the local database under a name of the form's own, groups it with SQL and gives the open
 * query to the report. The detail fields, the query's aliases and the preview's columns have to
 * agree on the same three names. The table stays published until the destructor withdraws it.
 */
#include "Frm_InformeResumenDividendos.h"

#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "Error_Base_Datos.h"
#include "Instancia.h"
#include "RPreview.h"

namespace {
const QString kTitulo = QStringLiteral("RESUMEN DE DIVIDENDOS");
const QString kMonto = QStringLiteral("%2.2n");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo_Fuente{QStringLiteral("Arial"), 12, true, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 8, true};
const TFuente kDetalle{QStringLiteral("Arial"), 8};
}  // namespace

TFrmInformeResumenDividendos::TFrmInformeResumenDividendos(QWidget* owner)
    : QWidget(owner), Qry_Resumen(TdmBaseDatos::Nombre_Conexion_Local()) {
  setObjectName(QStringLiteral("FrmInformeResumenDividendos"));
  T_Dividendos.setObjectName(QStringLiteral("T_Dividendos"));
  T_Dividendos.Agrega_Campo(QStringLiteral("Moneda_Instrum"), TTipoCampo::Texto, 15);
  T_Dividendos.Agrega_Campo(QStringLiteral("Monto_Pagado_UM"), TTipoCampo::Flotante);
  T_Dividendos.Agrega_Campo(QStringLiteral("Monto_Pagado_MC"), TTipoCampo::Flotante);
  // One name per form, so that two open screens never share a published table.
  sTabla_ = QStringLiteral("T_Dividendos_%1").arg(quintptr(this), 0, 16);

  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  // Letter paper is 215.9 mm wide, so margins of 10 on both sides leave 195.9, the length of the
  // two rules in the heading.
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Vista_Previa.Botones = kBotones_Vista_Defecto;
  r.Vista_Previa.Zoom = 1.0;

  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 52;
  h.Texto(0, 0, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(20, 17, 150, 7, kTitulo, kTitulo_Fuente, Qt::AlignCenter).Nombre = QStringLiteral("Lbl_Titulo");
  h.Texto(150, 0, 45, 4.5, QStringLiteral("Pagina : [Page#] de [TotalPages#]"), kMemo);
  h.Texto(150, 4.5, 45, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(150, 9, 45, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  h.Texto(10, 28, 40, 4.5, QStringLiteral("Registros Leidos      :"), kEncabezado);
  // Left empty here and filled by Muestra through this name, as is QRLabel6 below; renaming either
  // one means changing the Asigna_Texto calls too.
  h.Texto(52, 28, 30, 4.5, QString(), kMemo).Nombre = QStringLiteral("QRLabel5");
  h.Texto(10, 33, 40, 4.5, QStringLiteral("Registros Cargados :"), kEncabezado);
  h.Texto(52, 33, 30, 4.5, QString(), kMemo).Nombre = QStringLiteral("QRLabel6");
  h.Linea(0, 42, 195.9);
  h.Texto(10, 44, 40, 5, QStringLiteral("Moneda"), kEncabezado);
  h.Texto(60, 44, 50, 5, QStringLiteral("Monto UM"), kEncabezado, Qt::AlignRight | Qt::AlignVCenter);
  h.Texto(120, 44, 50, 5, QStringLiteral("Monto Mc"), kEncabezado, Qt::AlignRight | Qt::AlignVCenter);
  h.Linea(0, 50, 195.9);

  TBanda& d = r.Detalle;
  d.Alto = 6;
  d.Texto(10, 0.5, 40, 5, QStringLiteral("[Moneda_Instrum]"), kDetalle);
  // The amounts repeat the left edge and width of their headings, so the right-aligned columns end
  // together: 60 + 50 = 110 and 120 + 50 = 170.
  d.Texto(60, 0.5, 50, 5, QStringLiteral("[Monto_Pagado_UM]"), kDetalle, Qt::AlignRight | Qt::AlignVCenter).Mascara =
      kMonto;
  d.Texto(120, 0.5, 50, 5, QStringLiteral("[Monto_Pagado_MC]"), kDetalle, Qt::AlignRight | Qt::AlignVCenter).Mascara =
      kMonto;
}

TFrmInformeResumenDividendos::~TFrmInformeResumenDividendos() {
  // The query reads the published table: closed before the table is withdrawn.
  Qry_Resumen.Close();
  if (dmBaseDatos) dmBaseDatos->Retira_Tabla_Local(sTabla_);
}

// The table takes one row per dividend and the query does the adding: rows of 100 and 50 in one
// currency and 20 in another print as two lines, 150 and 20.
int TFrmInformeResumenDividendos::Muestra(const QList<TFila_Dividendo>& dividendos, int iLeidos, int iCargados,
                                          QWidget* owner) {
  for (const TFila_Dividendo& f : dividendos) {
    T_Dividendos.Append();
    T_Dividendos.FieldByName(QStringLiteral("Moneda_Instrum")).AsString(f.Moneda_Instrum);
    T_Dividendos.FieldByName(QStringLiteral("Monto_Pagado_UM")).AsFloat(f.Monto_Pagado_UM);
    T_Dividendos.FieldByName(QStringLiteral("Monto_Pagado_MC")).AsFloat(f.Monto_Pagado_MC);
  }
  QString sError;
  // The database receives the address of a member, so the form has to outlive the publication. On
  // a refusal the query is not tried, since it would name a table that was not published.
  if (!Instancia(dmBaseDatos).Registra_Tabla_Local(sTabla_, &T_Dividendos, &sError)) {
    Muestra_Error_SQL(EErrorBaseDatos(sError));
    return -1;
  }
  try {
    Qry_Resumen.Close();
    Qry_Resumen.SQL.Clear();
    Qry_Resumen.SQL.Add(QStringLiteral("SELECT Moneda_Instrum, SUM(Monto_Pagado_UM) AS Monto_Pagado_UM,"));
    Qry_Resumen.SQL.Add(QStringLiteral("       SUM(Monto_Pagado_MC) AS Monto_Pagado_MC"));
    // A table name cannot be a bound parameter, so it is joined into the text: a fixed prefix and
    // the form's address in hexadecimal, such as T_Dividendos_1f40.
    Qry_Resumen.SQL.Add(QStringLiteral("  FROM ") + sTabla_);
    Qry_Resumen.SQL.Add(QStringLiteral(" GROUP BY Moneda_Instrum ORDER BY Moneda_Instrum"));
    Qry_Resumen.Open();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return -1;
  }
  frxReport1.Asigna_Texto(QStringLiteral("QRLabel5"), QString::number(iLeidos));
  frxReport1.Asigna_Texto(QStringLiteral("QRLabel6"), QString::number(iCargados));
  frxReport1.Datos(Qry_Resumen);
  std::vector<TDefCampo> columnas(3);
  columnas[0].Nombre = QStringLiteral("Moneda_Instrum");
  columnas[0].Tamano = 15;
  columnas[1].Nombre = QStringLiteral("Monto_Pagado_UM");
  columnas[2].Nombre = QStringLiteral("Monto_Pagado_MC");
  columnas[1].Tipo = columnas[2].Tipo = TTipoCampo::Flotante;
  // Qry_Resumen is left open on success because the report and the preview both take their rows
  // from it.
  return Muestra_Vista_Previa(frxReport1, kTitulo, TFuente_Vista_Previa{2, nullptr, &Qry_Resumen, columnas},
                              owner ? owner : this);
}
