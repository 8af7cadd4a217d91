/*
 * Shows the errors of a valuation run as a printable list in the preview window. The constructor
 * defines a two-column memory table and a report layout bound to it; Copia_Errores fills the
 * table, and Muestra sorts it and opens the preview. Lista_Errores_FIFO does all of this in one
 * call.
 */
#include "Frm_ReportErrores.h"

#include "RPreview.h"

namespace {
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo{QStringLiteral("Arial"), 11, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 8, true};
const TFuente kDetalle{QStringLiteral("Arial"), 8};
constexpr int kArriba = int(Qt::AlignLeft | Qt::AlignTop);
}  // namespace

TFrmReportErrores::TFrmReportErrores(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FrmReportErrores"));
  setWindowTitle(QStringLiteral("Errores en Valorización"));
  T_Paradox.setObjectName(QStringLiteral("T_Paradox"));
  T_Paradox.Limpia_Definicion();
  // Not marked visible, yet the detail band prints this column and Muestra sorts by it.
  T_Paradox.Agrega_Campo(QStringLiteral("Modulo"), TTipoCampo::Texto, 60).Visible = false;
  T_Paradox.Agrega_Campo(QStringLiteral("Error"), TTipoCampo::Texto, 200, QStringLiteral("Mensajes"));

  TReporte& r = Report_Errores;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  r.Margen_Izquierdo = r.Margen_Derecho = 5;
  r.Margen_Superior = r.Margen_Inferior = 10;
  r.Vista_Previa.Botones = pbPrint | pbSave | pbExport | pbZoom | pbFind | pbPageSetup | pbNavigator;

  // Letter width less the two 5 mm side margins: 205.9 mm.
  const double ancho = 215.9 - 10;
  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 34;
  h.Texto(0, 0, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(0, 16, ancho, 6, QStringLiteral("ERRORES EN EL PROCESO DE VALORIZACION"), kTitulo, Qt::AlignCenter).Nombre =
      QStringLiteral("Lbl_Titulo");
  // Starting at 160.9 mm, these three texts end exactly at the right margin.
  h.Texto(ancho - 45, 0, 45, 4.5, QStringLiteral("Pagina : [Page#] de [TotalPages#]"), kMemo);
  h.Texto(ancho - 45, 4.5, 45, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(ancho - 45, 9, 45, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  h.Linea(0, 26, ancho);
  h.Texto(2, 27.5, 70, 5, QStringLiteral("Comentario(Módulo Error)"), kEncabezado);
  h.Texto(75, 27.5, 120, 5, QStringLiteral("Error"), kEncabezado);
  h.Linea(0, 33.5, ancho);

  TBanda& d = r.Detalle;
  d.Alto = 5;
  d.Estirar = true;
  d.Texto(2, 0.5, 70, 4, QStringLiteral("[Modulo]"), kDetalle, kArriba).Ajuste = true;
  // The box is 128.9 mm wide and ends at 203.9, 2 mm before the right edge.
  d.Texto(75, 0.5, ancho - 77, 4, QStringLiteral("[Error]"), kDetalle, kArriba).Ajuste = true;

  r.Pie_Pagina.Alto = 4;
  r.Pie_Pagina.Linea(0, 1, ancho);
  // The report reads from this member table, so rows copied later need no new binding.
  r.Datos(T_Paradox);
}

// Emptying first keeps the errors of an earlier call out of the list.
void TFrmReportErrores::Copia_Errores(const TTablaMemoria& errores) {
  T_Paradox.EmptyTable();
  T_Paradox.Copia_Desde(errores);
}

// Sorting by module and then by message puts the errors of one module together. Without an owner,
// this form serves as the preview's owner.
int TFrmReportErrores::Muestra(const QString& sTitulo, QWidget* owner) {
  T_Paradox.Ordena(QStringLiteral("Modulo;Error"));
  return Muestra_Vista_Previa(Report_Errores, sTitulo, TFuente_Vista_Previa{1, &T_Paradox, nullptr},
                              owner ? owner : this);
}

// The form is local, so its table and report last just until Muestra returns.
int TFrmReportErrores::Lista_Errores_FIFO(const TTablaMemoria& errores) {
  TFrmReportErrores frm;
  frm.Copia_Errores(errores);
  return frm.Muestra(QString());
}
