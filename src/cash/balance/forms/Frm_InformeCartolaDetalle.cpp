/*
 * Lays out the bank statement report once, in the constructor, and binds it to T_Cartola, so later
 * calls change just rows and title. Prepara runs the query, copies its rows into T_Cartola and
 * writes the end date into QRLabel1; Muestra then previews the result, so Prepara has to come
 * first. The printed lines come from T_Cartola, while the preview's export source is Qry_Report
 * itself.
 */
#include "Frm_InformeCartolaDetalle.h"

#include "Formato.h"
#include "RPreview.h"

namespace {
const QString kTitulo = QStringLiteral("INFORME MOVIMIENTOS BANCARIOS  AL ");
const QString kAnexo = QStringLiteral("Anexo Cuentas por Cobrar y Pagar");
const QString kMascara_Saldo = QStringLiteral("###,###,###,##0.00");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo_Fuente{QStringLiteral("Arial"), 12, true, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 8, true};
const TFuente kDetalle{QStringLiteral("Arial"), 7};

// Tells annex rows from cash rows. The balance caption, the balance cell and the group footer all
// decide through this test, so a change to the "X" marker belongs here alone.
bool Es_Anexo(const TContexto_Reporte& c) { return c.Campo(QStringLiteral("Tipo")).toString().trimmed() == "X"; }
}  // namespace

TFrmInformeCartolaDetalle::TFrmInformeCartolaDetalle(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FrmInformeCartolaDetalle"));
  setWindowTitle(QStringLiteral("Informe Movimientos Bancarios"));
  T_Cartola.setObjectName(QStringLiteral("T_Cartola"));
  Define_Cartola(T_Cartola);

  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Vista_Previa.Botones = kBotones_Vista_Defecto;

  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 36;
  h.Encabezado_Empresa(195, 120, kMemo);
  h.Texto(10, 17, 175, 7, kTitulo, kTitulo_Fuente, Qt::AlignCenter).Nombre = QStringLiteral("QRLabel1");
  h.Linea(0, 28, 195.9);
  const int derecha = Qt::AlignRight | Qt::AlignVCenter;
  h.Texto(0, 29.5, 18, 5, QStringLiteral("Banco"), kEncabezado);
  h.Texto(18, 29.5, 32, 5, QStringLiteral("Cuenta"), kEncabezado);
  h.Texto(50, 29.5, 18, 5, QStringLiteral("Fecha"), kEncabezado);
  h.Texto(68, 29.5, 82, 5, QStringLiteral("Movimiento"), kEncabezado);
  h.Texto(150, 29.5, 22, 5, QStringLiteral("Monto"), kEncabezado, derecha);
  // The balance column's caption goes with its values: none on the annex's pages.
  h.Texto(172, 29.5, 23.9, 5, QStringLiteral("Saldo"), kEncabezado, derecha).Calculo = [](const TContexto_Reporte& c) {
    return Es_Anexo(c) ? QString() : QStringLiteral("Saldo");
  };
  h.Linea(0, 35, 195.9);

  TGrupo g;
  g.Campo = QStringLiteral("Tipo");
  g.Encabezado.Alto = 1;
  // Closes the cash lines; the annex follows it without balances.
  g.Pie.Alto = 9;
  g.Pie.Texto(0, 2, 120, 5, QString(), kEncabezado).Calculo = [](const TContexto_Reporte& c) {
    // Fila counts from 0. With 12 rows and the cash lines ending at Fila 8, 9 < 12 holds and the
    // annex title is printed; if they end at Fila 11, 12 < 12 fails and the footer stays blank.
    // The title follows a group other than "X" that has rows after it, so the annex rows must come
    // together at the end.
    const bool sigue_anexo = !Es_Anexo(c) && c.Fuente && c.Fila + 1 < c.Fuente->Filas();
    return sigue_anexo ? kAnexo : QString();
  };
  r.Grupos.push_back(std::move(g));

  TBanda& d = r.Detalle;
  d.Alto = 4.5;
  d.Estirar = true;
  d.Texto(0, 0, 18, 4.5, QStringLiteral("[Banco]"), kDetalle);
  d.Texto(18, 0, 32, 4.5, QStringLiteral("[Cta_Cte]"), kDetalle);
  d.Texto(50, 0, 18, 4.5, QStringLiteral("[Fecha_Mov]"), kDetalle);
  d.Texto(68, 0, 82, 4.5, QStringLiteral("[Movimiento]"), kDetalle).Ajuste = true;
  d.Texto(150, 0, 22, 4.5, QStringLiteral("[Monto]"), kDetalle, derecha).Mascara = QStringLiteral("%2.2n");
  d.Texto(172, 0, 23.9, 4.5, QString(), kDetalle, derecha).Calculo = [](const TContexto_Reporte& c) {
    if (Es_Anexo(c)) return QString();
    return Formatea_Numero(c.Campo(QStringLiteral("Saldo")).toDouble(), kMascara_Saldo);
  };
  r.Datos(T_Cartola);
}

void TFrmInformeCartolaDetalle::Prepara(const TParametros_Saldo_Caja& p, const TOpciones_Cartola& o,
                                        const QString& sHasta) {
  // The query stays open after the copy because Muestra passes its address to the preview. Nothing
  // is caught here, so an exception from either call reaches the caller before the title is
  // changed.
  Abre_Cartola(Qry_Report, p, o);
  Llena_Cartola(Qry_Report, T_Cartola);
  frxReport1.Asigna_Texto(QStringLiteral("QRLabel1"), kTitulo + sHasta);
}

int TFrmInformeCartolaDetalle::Muestra(const QString& sDesde, const QString& sHasta, QWidget* owner) {
  // Reads back the title that Prepara wrote, so the preview carries the same text as the page; the
  // rebuilt title serves just when the element is not found.
  const TElemento* titulo = frxReport1.Busca_Elemento(QStringLiteral("QRLabel1"));
  return Muestra_Vista_Previa(frxReport1, titulo ? titulo->Cadena : kTitulo + sHasta,
                              TFuente_Vista_Previa{2, nullptr, &Qry_Report, Columnas_Cartola(),
                                                   QStringLiteral("INFORME MOVIMIENTOS BANCARIOS DEL ") + sDesde +
                                                       QStringLiteral(" AL ") + sHasta},
                              owner ? owner : this);
}
