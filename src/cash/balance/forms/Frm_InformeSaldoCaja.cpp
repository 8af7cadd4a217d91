/*
 * Prints the consolidated balance table from a query on the local connection. One column table
 * drives both the page header and the detail line, so titles and values stay aligned. Abre opens
 * the query, binds it and sets the date line; Muestra wraps it with error handling, the modal
 * preview and the closing of the query. The rows must have been built in the
 * TSaldo_Caja_Consolidado beforehand.
 */
#include "Frm_InformeSaldoCaja.h"

#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "Error_Base_Datos.h"
#include "Formato.h"
#include "RPreview.h"
#include "Saldo_Caja_Consolidado.h"

namespace {
const QString kTitulo = QStringLiteral("INFORME SALDO CAJA CONSOLIDADO");
const QString kMonto = QStringLiteral("%2.2n");
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo_Fuente{QStringLiteral("Arial"), 12, true, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 8, true};
const TFuente kDetalle{QStringLiteral("Arial"), 8};
constexpr double kAncho = 259.4;  // Letter across, inside 10 mm margins

// The columns: field, title, left edge and width (mm), amount or date.
const struct {
  // Used three ways: the field read from the query, the bracketed expression of the cell and the
  // cell's name.
  const char* campo;
  const char* titulo;
  // A left-aligned column after an amount starts 4 mm beyond it (62 + 30 = 92, next at 96), so the
  // two do not touch. The last one ends at 226 + 33.4 = 259.4, exactly kAncho.
  double x, ancho;
  bool monto;
} kColumnas[] = {
    {"descripcion", "CUENTA BANCO", 0, 62, false},
    {"saldo", "SALDO", 62, 30, true},
    {"fecha_inicio", "FECHA INICIO", 96, 22, false},
    {"depositos", "DEPOSITOS", 118, 30, true},
    {"tasa", "TASA", 148, 16, true},
    {"fecha_vencimiento", "FECHA VENCIMIENTO", 168, 30, false},
    {"valor_hoy", "VALOR HOY", 198, 28, true},
    {"saldo_disponible", "SALDO DISPONIBLE", 226, 33.4, true},
};
}  // namespace

TFrmInformeSaldoCaja::TFrmInformeSaldoCaja(QWidget* owner)
    : QWidget(owner), Qry_Saldo_Caja(TdmBaseDatos::Nombre_Conexion_Local()) {
  setObjectName(QStringLiteral("FrmInformeSaldoCaja"));
  // The widget just holds the query and the report; what the user sees is the preview.
  hide();
  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Horizontal;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Vista_Previa.Botones = kBotones_Vista_Defecto;

  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 42;
  h.Encabezado_Empresa(kAncho, 140, kMemo);
  h.Texto(40, 16, kAncho - 80, 7, kTitulo, kTitulo_Fuente, Qt::AlignCenter).Nombre = QStringLiteral("Lbl_Titulo");
  h.Texto(40, 23, kAncho - 80, 5, QString(), kEncabezado, Qt::AlignCenter).Nombre = QStringLiteral("Lbl_Fecha");
  h.Linea(0, 31, kAncho);
  for (const auto& c : kColumnas)
    h.Texto(c.x, 32, c.ancho, 8, QString::fromUtf8(c.titulo), kEncabezado,
            int(c.monto ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter)
        .Ajuste = true;
  h.Linea(0, 41, kAncho);

  TBanda& d = r.Detalle;
  d.Alto = 4.5;
  for (const auto& c : kColumnas) {
    TElemento& e = d.Texto(c.x, 0, c.ancho, 4.5, QStringLiteral("[") + QLatin1String(c.campo) + QStringLiteral("]"),
                           kDetalle, int(c.monto ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    e.Nombre = QLatin1String(c.campo);
    if (c.monto) e.Mascara = kMonto;
  }
}

// Covers a caller that used Abre alone, or an exception that left Muestra before its own Close.
TFrmInformeSaldoCaja::~TFrmInformeSaldoCaja() { Qry_Saldo_Caja.Close(); }

QString TFrmInformeSaldoCaja::Linea_Fecha(TFecha dFecha) {
  // The quoted "de" is literal text in the mask; unquoted, its d could be read as a day.
  return QStringLiteral("al ") + Formatea_Fecha(dFecha, QStringLiteral("dd \"de\" mmmm \"de\" yyyy"));
}

void TFrmInformeSaldoCaja::Abre(TSaldo_Caja_Consolidado& saldos, TFecha dFecha) {
  saldos.Abre_Consulta(Qry_Saldo_Caja);
  frxReport1.Datos(Qry_Saldo_Caja);
  frxReport1.Asigna_Texto(QStringLiteral("Lbl_Fecha"), Linea_Fecha(dFecha));
}

int TFrmInformeSaldoCaja::Muestra(TSaldo_Caja_Consolidado& saldos, TFecha dFecha, QWidget* owner) {
  try {
    Abre(saldos, dFecha);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    // Keeps a failed read apart from the preview's own result.
    return -1;
  }
  TFuente_Vista_Previa fuente;
  fuente.Nombre_Reporte = TSaldo_Caja_Consolidado::kCaption;
  // Without an owner the preview goes to the parent, as this widget is itself hidden.
  const int r = Muestra_Vista_Previa(frxReport1, kTitulo, fuente, owner ? owner : parentWidget());
  // Closed after the modal preview has returned, since the report draws its rows from this query.
  Qry_Saldo_Caja.Close();
  return r;
}
