/*
 * Builds the comparative ZEV / XRT report and opens it in the preview. The constructor defines the
 * table's fields, the report's variables and its bands once, then binds the report to
 * Tabla_Comparacion; the bracketed names in the texts refer to those fields and variables. A
 * caller fills the table through Copia_Comparacion before Muestra, since the preview reads the
 * member table and not the caller's. The balances are not fields of the table: two functions
 * called from the group's header and footer work with the Ap_ and Ci_ variables that the texts
 * print.
 */
#include "FrmReportXRT.h"

#include "RPreview.h"

namespace {
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo{QStringLiteral("Arial"), 12, true, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 8, true};
const TFuente kDetalle{QStringLiteral("Arial"), 7};
const QString kMascara_Saldo = QStringLiteral("###,###,###,##0.00");
constexpr int kDerecha = int(Qt::AlignRight | Qt::AlignVCenter);
}  // namespace

TFrmReporteXRT::TFrmReporteXRT(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FrmReporteXRT"));
  Tabla_Comparacion.setObjectName(QStringLiteral("Tabla_Comparacion"));
  // These names must match the bracketed ones in the texts below, such as [Importe_ZEV], and
  // Fecha_Analisis is also the group's field; renaming one here means changing it there.
  Tabla_Comparacion.Agrega_Campo(QStringLiteral("Fecha_Analisis"), TTipoCampo::Fecha);
  Tabla_Comparacion.Agrega_Campo(QStringLiteral("Numero_Operacion"), TTipoCampo::Texto, 10);
  Tabla_Comparacion.Agrega_Campo(QStringLiteral("Contraparte"), TTipoCampo::Texto, 10);
  Tabla_Comparacion.Agrega_Campo(QStringLiteral("Fecha_ZEV"), TTipoCampo::Fecha);
  Tabla_Comparacion.Agrega_Campo(QStringLiteral("Importe_ZEV"), TTipoCampo::Flotante).Mascara =
      QStringLiteral("##,###,###,##0.0000");
  Tabla_Comparacion.Agrega_Campo(QStringLiteral("Fecha_XRT"), TTipoCampo::Fecha);
  Tabla_Comparacion.Agrega_Campo(QStringLiteral("Importe_XRT"), TTipoCampo::Flotante).Mascara =
      QStringLiteral("##,###,###,##0.0000");

  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  r.Vista_Previa.Botones = kBotones_Vista_Defecto;
  // Left unset, as the template has it: the opening balances take the day's own movements.
  r.Variables.insert(QStringLiteral("FrxFechaInicial"), 0.0);
  // Start values for the variables passed to the two balance functions: the Ap_ pair for the
  // opening, the Ci_ pair for the closing.
  for (const char* v : {"Ap_ZEV", "Ap_XRT", "Ci_ZEV", "Ci_XRT"}) r.Variables.insert(QLatin1String(v), 0.0);

  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 40;
  h.Texto(0, 0, 110, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 110, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 110, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(150, 0, 45, 4.5, QStringLiteral("Página : [Page#]"), kMemo);
  h.Texto(150, 4.5, 45, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(150, 9, 45, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  h.Texto(0, 16, 195, 7, QStringLiteral("INFORME COMPARATIVO XRT"), kTitulo, Qt::AlignCenter).Nombre =
      QStringLiteral("Lbl_Titulo");
  h.Linea(0, 26, 195);
  h.Texto(95, 27, 50, 4.5, QStringLiteral("ZEV"), kEncabezado, Qt::AlignCenter);
  h.Texto(145, 27, 50, 4.5, QStringLiteral("XRT"), kEncabezado, Qt::AlignCenter);
  // The headings share their left edges and widths with the group and detail texts further down.
  // The last column starts at 165 and is 30 wide, so it ends at 195, the length of the rules.
  h.Texto(0, 32, 25, 5, QStringLiteral("Fecha Analisis"), kEncabezado);
  h.Texto(30, 32, 30, 5, QStringLiteral("Contraparte"), kEncabezado);
  h.Texto(62, 32, 30, 5, QStringLiteral("Nro. OPeracion"), kEncabezado);
  h.Texto(95, 32, 20, 5, QStringLiteral("Fecha"), kEncabezado);
  h.Texto(115, 32, 30, 5, QStringLiteral("Importe"), kEncabezado, kDerecha);
  h.Texto(145, 32, 20, 5, QStringLiteral("Fecha"), kEncabezado);
  h.Texto(165, 32, 30, 5, QStringLiteral("Importe"), kEncabezado, kDerecha);
  h.Linea(0, 38, 195);

  TGrupo g;
  g.Campo = QStringLiteral("Fecha_Analisis");
  g.Encabezado.Alto = 6;
  g.Encabezado.Texto(0, 0.5, 25, 5, QStringLiteral("[Fecha_Analisis]"), kEncabezado);
  // A text of no size, present for its call: the function gets the day and the Ap_ variables,
  // which later texts of this header print. Keep it ahead of them.
  g.Encabezado.Texto(0, 0, 0, 0,
                     QStringLiteral("[aperturaComparativoZEV_XRT(FrxFechaInicial, Fecha_Analisis, Ap_ZEV, "
                                    "Ap_XRT)]"));
  g.Encabezado.Texto(62, 0.5, 30, 5, QStringLiteral("Saldo Inicial :"), kEncabezado);
  g.Encabezado.Texto(115, 0.5, 30, 5, QStringLiteral("[Ap_ZEV]"), kEncabezado, kDerecha).Mascara = kMascara_Saldo;
  g.Encabezado.Texto(165, 0.5, 30, 5, QStringLiteral("[Ap_XRT]"), kEncabezado, kDerecha).Mascara = kMascara_Saldo;
  g.Pie.Alto = 7;
  g.Pie.Texto(0, 0, 0, 0, QStringLiteral("[cierreComparativoZEV_XRT(Fecha_Analisis, Ci_ZEV, Ci_XRT)]"));
  g.Pie.Texto(62, 0.5, 30, 5, QStringLiteral("Saldo Final :"), kEncabezado);
  g.Pie.Texto(115, 0.5, 30, 5, QStringLiteral("[Ci_ZEV]"), kEncabezado, kDerecha).Mascara = kMascara_Saldo;
  g.Pie.Texto(165, 0.5, 30, 5, QStringLiteral("[Ci_XRT]"), kEncabezado, kDerecha).Mascara = kMascara_Saldo;
  g.Pie.Linea(0, 6.5, 195);
  // The group is complete by now: g is a local, and what is added to it after this line would not
  // reach the report.
  r.Grupos.push_back(g);

  TBanda& d = r.Detalle;
  d.Alto = 5;
  d.Texto(30, 0, 30, 5, QStringLiteral("[Contraparte]"), kDetalle);
  d.Texto(62, 0, 30, 5, QStringLiteral("[Numero_Operacion]"), kDetalle);
  d.Texto(95, 0, 20, 5, QStringLiteral("[Fecha_ZEV]"), kDetalle);
  d.Texto(115, 0, 30, 5, QStringLiteral("[Importe_ZEV]"), kDetalle, kDerecha).Mascara = QStringLiteral("%2.2n");
  d.Texto(145, 0, 20, 5, QStringLiteral("[Fecha_XRT]"), kDetalle);
  d.Texto(165, 0, 30, 5, QStringLiteral("[Importe_XRT]"), kDetalle, kDerecha).Mascara = QStringLiteral("%2.2n");
  r.Datos(Tabla_Comparacion);
}

// t must not be Tabla_Comparacion itself, as the table is emptied before the copy is made.
void TFrmReporteXRT::Copia_Comparacion(const TTablaMemoria& t) {
  Tabla_Comparacion.EmptyTable();
  Tabla_Comparacion.Copia_Desde(t);
}

// The preview gets the address of the member table, so this object has to live as long as the
// preview uses it. Without an owner the form itself serves as one.
int TFrmReporteXRT::Muestra(const QString& sHasta, QWidget* owner) {
  return Muestra_Vista_Previa(frxReport1, QStringLiteral("INFORME COMPARATIVO XRT AL ") + sHasta,
                              TFuente_Vista_Previa{1, &Tabla_Comparacion, nullptr}, owner ? owner : this,
                              [this](TFrmRPreview&) { frxReport1.Nombre = QStringLiteral("COMPARATIVO XRT"); });
}
