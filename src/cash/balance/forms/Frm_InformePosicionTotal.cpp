/*
 * Builds the landscape position report, grouped by portfolio with one line per currency, and
 * previews it. The constructor fixes the layout without data; Muestra supplies the title date and
 * binds the query owned by the TPosicion_Total it receives, which must already hold its rows. The
 * total column is not a field of the query: it is worked out for each line through Total_Posicion.
 */
#include "Frm_InformePosicionTotal.h"

#include <QApplication>

#include "Formato.h"
#include "Posicion_Total.h"
#include "RPreview.h"

namespace {
const QString kMonto = QStringLiteral("%2.2n");
const QString kTotal = QStringLiteral("###,###,###,##0.00");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo_Fuente{QStringLiteral("Arial"), 12, true, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 8, true};
const TFuente kDetalle{QStringLiteral("Arial"), 8};
constexpr int kDerecha = int(Qt::AlignRight | Qt::AlignVCenter);
// Moneda, then six amount columns.
constexpr double kAncho = 259.4;
constexpr double kAncho_Moneda = 25;
constexpr double kAncho_Monto = 39;
// Left edge in mm of an amount column, counted from 0: X(0) is 25 and X(5) is 25 + 5 * 39 = 220.
// Cells are 38 wide, so the last ends at 258, inside the 259.4 of the page, and 1 mm separates
// neighbouring figures.
double X(int columna) { return kAncho_Moneda + columna * kAncho_Monto; }
}  // namespace

double Total_Posicion(double fSaldo, double fDeposito, double fCuentas_por_Pagar, double fCuentas_por_Cobrar) {
  // Payables are expected as a positive amount, since they are subtracted here: 100 + 50 - 30 + 20
  // gives 140.
  return fSaldo + fDeposito - fCuentas_por_Pagar + fCuentas_por_Cobrar;
}

TFrmInformePosicionTotal::TFrmInformePosicionTotal(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FrmInformePosicionTotal"));
  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Horizontal;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Vista_Previa.Botones = kBotones_Vista_Defecto;

  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 26;
  h.Encabezado_Empresa(kAncho, 150, kMemo);
  h.Texto(40, 16, kAncho - 80, 7, QString(), kTitulo_Fuente, Qt::AlignCenter).Nombre = QStringLiteral("QRLabel1");

  TGrupo cartera;
  cartera.Campo = QStringLiteral("CARTERA");
  TBanda& g = cartera.Encabezado;
  g.Alto = 15;
  g.Texto(0, 1, 20, 5, QStringLiteral("Cartera :"), kEncabezado);
  g.Texto(20, 1, 60, 5, QStringLiteral("[CARTERA]"), kEncabezado);
  g.Linea(0, 7, kAncho);
  g.Texto(0, 8, kAncho_Moneda, 5, QStringLiteral("Moneda"), kEncabezado);
  const char* const titulos[] = {
      "Cash", "Depositos", "Certificado de Depositos", "Cuentas por Pagar", "Cuentas por Cobrar", "Total"};
  for (int i = 0; i < 6; ++i)
    g.Texto(X(i), 8, kAncho_Monto - 1, 5, QString::fromUtf8(titulos[i]), kEncabezado, kDerecha);
  g.Linea(0, 14, kAncho);
  cartera.Pie.Alto = 3;
  // The braces copy the group, so changes made to cartera or g after this line would not reach the
  // report.
  r.Grupos = {cartera};

  TBanda& d = r.Detalle;
  d.Alto = 5;
  d.Texto(0, 0.5, kAncho_Moneda, 4, QStringLiteral("[MONEDA]"), kDetalle);
  // Same order as the first five titles above, since both loops place their cells by index; the
  // sixth column is the computed total.
  const char* const campos[] = {"SALDO", "DEPOSITO", "CERTIFICADO_DEPOSITO", "CUENTAS_POR_PAGAR", "CUENTAS_POR_COBRAR"};
  for (int i = 0; i < 5; ++i)
    d.Texto(X(i), 0.5, kAncho_Monto - 1, 4, QStringLiteral("[%1]").arg(QLatin1String(campos[i])), kDetalle, kDerecha)
        .Mascara = kMonto;
  TElemento& total = d.Texto(X(5), 0.5, kAncho_Monto - 1, 4, QString(), kDetalle, kDerecha);
  total.Mascara = kTotal;
  // Runs when a line is printed, reading that line's fields from the context. It captures nothing
  // from the constructor, so it stays valid after the constructor ends.
  total.Calculo = [](const TContexto_Reporte& ctx) {
    const auto n = [&ctx](const char* campo) { return ctx.Campo(QLatin1String(campo)).toDouble(); };
    return QVariant(Formatea_Numero(
        Total_Posicion(n("SALDO"), n("DEPOSITO"), n("CUENTAS_POR_PAGAR"), n("CUENTAS_POR_COBRAR")), kTotal));
  };
}

int TFrmInformePosicionTotal::Muestra(TPosicion_Total& posicion, QWidget* owner) {
  const TFecha fecha = posicion.Fecha_Reporte();
  // A null date is not formatted; the title and the report name then end after their fixed text.
  const QString sFecha = fecha.Es_Nula() ? QString() : Formatea_Fecha(fecha, QStringLiteral("dd-mm-yyyy"));
  frxReport1.Asigna_Texto(QStringLiteral("QRLabel1"), QStringLiteral("POSICION TOTAL ") + sFecha);
  // Bound on each call because the query belongs to the caller's object, which must outlive the
  // modal preview.
  frxReport1.Datos(posicion.Qry_Reporte);
  std::vector<TDefCampo> columnas(8);
  const char* const nombres[] = {
      "CARTERA",          "MONEDA", "FECHA_SALDO", "SALDO", "DEPOSITO", "CERTIFICADO_DEPOSITO", "CUENTAS_POR_COBRAR",
      "CUENTAS_POR_PAGAR"};
  for (int i = 0; i < 8; ++i) {
    columnas[i].Nombre = QLatin1String(nombres[i]);
    // Index 0 and 1 are texts of size 10 and 15, index 2 is the date and 3 to 7 are amounts with
    // four decimals, against two on the printed page. Moving a name in the list above changes its
    // type too.
    columnas[i].Tipo = i < 2 ? TTipoCampo::Texto : i == 2 ? TTipoCampo::Fecha : TTipoCampo::Flotante;
    if (i < 2) columnas[i].Tamano = i == 0 ? 10 : 15;
    if (i > 2) columnas[i].Mascara = QStringLiteral("###,###,###,##0.0000");
  }
  TFuente_Vista_Previa fuente{2, nullptr, &posicion.Qry_Reporte, columnas};
  fuente.Nombre_Reporte = QStringLiteral("INFORME POSICION TOTAL ") + sFecha;
  // The title goes in QRLabel1: Lbl_Titulo is not on this report.
  const int resultado =
      Muestra_Vista_Previa(frxReport1, QStringLiteral("POSICION TOTAL ") + sFecha, fuente, owner ? owner : this);
  return resultado;
}
