/*
 * Prints the gaps found between coupons, reading them through a local SQL query over an in-memory
 * table. The constructor defines the table's columns, chooses the name under which it is published
 * and lays out the report with the header routine shared with the difference report. Muestra fills
 * the table, publishes it, opens the query on it and shows the preview. The query depends on the
 * published table and the table on this object, so the query is closed before a refill and before
 * the table is withdrawn.
 */
#include "Report_LagunaDividendo.h"

#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "Error_Base_Datos.h"
#include "Instancia.h"
#include "RPreview.h"
#include "Report_DiferenciaDividendo.h"

namespace {
const QString kNombre = QStringLiteral("Informe Laguna de Cupones");
const QString kMonto = QStringLiteral("%2.2n");
const QString kTotal = QStringLiteral("###,###,##0.00");
const TFuente kNegrita{QStringLiteral("Arial"), 7, true};
const TFuente kDetalle{QStringLiteral("Arial"), 7};
constexpr int kDerecha = int(Qt::AlignRight | Qt::AlignVCenter);

// Both totals are plain sums by the report's expressions and take one line, so this band needs no
// stretching. The positions 72 and 95 and the widths 22 and 28 repeat those of the two amount
// columns and must move with them.
void Pie(TGrupo& g, const QString& sTexto, double ancho) {
  g.Pie.Alto = 7;
  g.Pie.Linea(60, 0.5, ancho - 60);
  g.Pie.Texto(20, 1.5, 50, 5, sTexto, kNegrita);
  g.Pie.Texto(72, 1.5, 22, 5, QStringLiteral("[SUM(Monto_UM_Movimiento)]"), kNegrita, kDerecha).Mascara = kTotal;
  g.Pie.Texto(95, 1.5, 28, 5, QStringLiteral("[SUM(Monto_MC_Movimiento)]"), kNegrita, kDerecha).Mascara = kTotal;
}
}  // namespace

TqrLagunaDividendo::TqrLagunaDividendo(QWidget* owner)
    : QWidget(owner),
      T_Paradox(nullptr, QStringLiteral("T_Paradox")),
      Qry_Paradox(TdmBaseDatos::Nombre_Conexion_Local()) {
  setObjectName(QStringLiteral("qrLagunaDividendo"));
  setWindowTitle(QStringLiteral("Informe Laguna Dividendo"));
  hide();
  // The columns are defined once, here, before the table is filled or published; Muestra later
  // takes the export columns from the same definition.
  TLaguna_Dividendo::Define_Tabla(T_Paradox);
  // One name per form, so that two open screens never share a published table.
  sTabla_ = QStringLiteral("T_Laguna_%1").arg(quintptr(this), 0, 16);
  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  r.Margen_Izquierdo = r.Margen_Superior = r.Margen_Inferior = 10;
  // The right margin is half the left one because the ten columns end at 181 + 19 = 200. A Letter
  // page is 215.9 mm wide, which leaves 200.9 with margins of 10 and 5 but only 195.9 with 10 on
  // both sides.
  r.Margen_Derecho = 5;
  // The 15 is the left margin of 10 plus the right one of 5 and has to follow them.
  const double ancho = r.Tamano_Pagina().width() - 15;
  Arma_Encabezado_Control(r, QStringLiteral("Informe Cupones Laguna"), false,
                          {{0, 15, "EMISOR", ""},
                           {16, 28, "NEMOTECNICO", ""},
                           {45, 10, "NUMERO", "CUPON", true},
                           {56, 16, "FECHA", "VENCIMIENTO"},
                           {72, 22, "VALOR UM", "CUPON", true},
                           {95, 28, "VALOR MC", "CUPON", true},
                           {124, 17, "NRO CUPON", "ANTERIOR", true},
                           {143, 18, "FECHA CUPON", "ANTERIOR"},
                           {162, 17, "NRO CUPON", "SIGUIENTE", true},
                           {181, 19, "FECHA CUPON", "SIGUIENTE"}});
  TGrupo cartera, instrumento, emisor;
  cartera.Campo = QStringLiteral("Cartera");
  cartera.Encabezado.Alto = 6;
  cartera.Encabezado.Texto(0, 0.5, 150, 5, QString(), kNegrita).Calculo = [](const TContexto_Reporte& ctx) {
    return QVariant(Titulo_Cartera(ctx));
  };
  Pie(cartera, QStringLiteral("TOTAL CARTERA :"), ancho);
  instrumento.Campo = QStringLiteral("Instrumento");
  instrumento.Encabezado.Alto = 6;
  instrumento.Encabezado.Texto(5, 0.5, 150, 5, QStringLiteral("[Nom_Instrumento(Instrumento)]"), kNegrita);
  Pie(instrumento, QStringLiteral("TOTAL INTRUMENTO :"), ancho);
  emisor.Campo = QStringLiteral("Emisor");
  Pie(emisor, QStringLiteral("TOTAL EMISOR :"), ancho);
  // The nesting runs from the outermost group inwards, here portfolio, instrument, issuer, so it
  // differs from the difference report, where the instrument comes first.
  r.Grupos = {cartera, instrumento, emisor};

  // Each x and width repeats the entry of the same column in the header list above; the two lists
  // have to be kept in step.
  TBanda& d = r.Detalle;
  d.Alto = 5;
  d.Texto(0, 0.5, 15, 4, QStringLiteral("[Emisor]"), kDetalle);
  d.Texto(16, 0.5, 28, 4, QStringLiteral("[Nemotecnico]"), kDetalle);
  d.Texto(45, 0.5, 10, 4, QStringLiteral("[Nro_cupon]"), kDetalle, kDerecha);
  d.Texto(56, 0.5, 16, 4, QStringLiteral("[fecha_Mov]"), kDetalle);
  d.Texto(72, 0.5, 22, 4, QStringLiteral("[Monto_UM_Movimiento]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(95, 0.5, 28, 4, QStringLiteral("[Monto_MC_Movimiento]"), kDetalle, kDerecha).Mascara = kMonto;
  d.Texto(124, 0.5, 17, 4, QStringLiteral("[cupon_anterior]"), kDetalle, kDerecha);
  d.Texto(143, 0.5, 18, 4, QStringLiteral("[fecha_pago_anterior]"), kDetalle);
  d.Texto(162, 0.5, 17, 4, QStringLiteral("[cupon_siguiente]"), kDetalle, kDerecha);
  d.Texto(181, 0.5, 19, 4, QStringLiteral("[fecha_pago_siguiente]"), kDetalle);
}

TqrLagunaDividendo::~TqrLagunaDividendo() {
  // The query reads the published table: closed before the table is withdrawn.
  Qry_Paradox.Close();
  // The table is registered by pointer, so the name must be withdrawn before T_Paradox is
  // destroyed. The data module is tested first because there is nothing to withdraw from when it
  // is null.
  if (dmBaseDatos) dmBaseDatos->Retira_Tabla_Local(sTabla_);
}

int TqrLagunaDividendo::Muestra(const TFiltro_Control& f, const TAvance_Laguna& avance, QWidget* owner) {
  // A query left open from an earlier run would still be reading T_Paradox while Ejecuta refills
  // it.
  Qry_Paradox.Close();
  TLaguna_Dividendo().Ejecuta(f, T_Paradox, avance);
  QString sError;
  // The table must be published before the query opens, since sTabla_ is the name in its FROM
  // clause. If publishing fails the error is shown and -1 returned, with no preview opened.
  if (!Instancia(dmBaseDatos).Registra_Tabla_Local(sTabla_, &T_Paradox, &sError)) {
    Muestra_Error_SQL(EErrorBaseDatos(sError));
    return -1;
  }
  Qry_Paradox.SQL.Clear();
  Qry_Paradox.SQL.Add(QStringLiteral("SELECT a.* FROM ") + sTabla_ + QStringLiteral(" a"));
  Qry_Paradox.Open();
  Llena_Encabezado_Control(frxReport1, f, false);
  frxReport1.Datos(Qry_Paradox);
  // The export gets its column definitions from the work table and not from the printed bands, so
  // it also covers columns that the report does not print.
  std::vector<TDefCampo> columnas;
  for (int i = 0; i < T_Paradox.FieldCount(); ++i) columnas.push_back(T_Paradox.Campo(i));
  const int r = Muestra_Vista_Previa(frxReport1, kNombre, TFuente_Vista_Previa{2, nullptr, &Qry_Paradox, columnas},
                                     owner ? owner : parentWidget());
  // The preview reads and exports through the query, so it is closed only once the preview has
  // returned. The table stays published until the destructor runs.
  Qry_Paradox.Close();
  return r;
}
