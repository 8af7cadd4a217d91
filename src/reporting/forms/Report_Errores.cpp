/*
 * Lays out a printed error list once, in the constructor, and shows it on demand. The detail row
 * names the columns of T_Paradox in brackets, and the report is tied to that table while it is
 * still empty. Callers therefore add their rows first and call Muestra afterwards, which hands
 * both report and table to the preview.
 */
#include "Report_Errores.h"

#include "RPreview.h"

namespace {
const TFuente kMemo{QStringLiteral("Arial"), 8};
const TFuente kTitulo{QStringLiteral("Arial"), 12, true, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 8, true};
const TFuente kDetalle{QStringLiteral("Arial"), 7};
// Top alignment keeps the cells of one row level when a wrapped text makes the row taller.
constexpr int kArriba = int(Qt::AlignLeft | Qt::AlignTop);
}  // namespace

TFrmReport_Errores::TFrmReport_Errores(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FrmReport_Errores"));
  setWindowTitle(QStringLiteral("Errores en Valorización"));
  T_Paradox.setObjectName(QStringLiteral("T_Paradox"));
  // Copia_Errores relies on these column names and the detail band prints them as [Name], so a
  // rename must reach both.
  T_Paradox.Agrega_Campo(QStringLiteral("Error"), TTipoCampo::Texto, 250);
  T_Paradox.Agrega_Campo(QStringLiteral("Nemotecnico"), TTipoCampo::Texto, 30);
  T_Paradox.Agrega_Campo(QStringLiteral("Emisor"), TTipoCampo::Texto, 10);
  T_Paradox.Agrega_Campo(QStringLiteral("Instrumento"), TTipoCampo::Texto, 10);
  T_Paradox.Agrega_Campo(QStringLiteral("Serie"), TTipoCampo::Texto, 30);
  T_Paradox.Agrega_Campo(QStringLiteral("Modulo"), TTipoCampo::Texto, 60);
  T_Paradox.Agrega_Campo(QStringLiteral("Modulo_Error"), TTipoCampo::Texto, 250);

  TReporte& r = frxReport1;
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Horizontal;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Vista_Previa.Botones = kBotones_Vista_Defecto;
  r.Vista_Previa.Zoom = 1.0;

  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 38;
  // These memos start empty and are filled by object name when the preview is shown, as is
  // Lbl_Titulo.
  h.Texto(0, 0, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kMemo).Nombre = QStringLiteral("Label_Ubicacion");
  h.Texto(30, 17, 199.4, 7, QStringLiteral("ERRORES EN CARGA DE ARCHIVO DCV"), kTitulo, Qt::AlignCenter).Nombre =
      QStringLiteral("Lbl_Titulo");
  h.Texto(214, 0, 45, 4.5, QStringLiteral("Pagina : [Page#] de [TotalPages#]"), kMemo);
  h.Texto(214, 4.5, 45, 4.5, QStringLiteral("Fecha : [Date]"), kMemo);
  h.Texto(214, 9, 45, 4.5, QStringLiteral("Hora : [Time]"), kMemo);
  // Letter paper in landscape is 279.4 mm wide; less two margins of 10 that leaves 259.4.
  h.Linea(0, 29, 259.4);
  const struct {
    const char* nombre;
    double x, ancho;
    const char* texto;
  } titulos[] = {{"QRLabel2", 3, 77, "Error"},      {"QRLabel3", 83.5, 25, "Nemotécnico"},
                 {"QRLabel9", 113.5, 25, "Emisor"}, {"QRLabel4", 144.5, 25, "Instrumento"},
                 {"QRLabel5", 173.5, 25, "Serie"},  {"QRLabel6", 201.5, 53, "Comentario(Módulo Error)"}};
  // The x positions repeat those of the detail texts below, so a column moves in both places.
  for (const auto& t : titulos)
    h.Texto(t.x, 30.5, t.ancho, 5, QString::fromUtf8(t.texto), kEncabezado).Nombre = QLatin1String(t.nombre);
  h.Linea(0, 36.5, 259.4);

  // One row per error, growing with long texts; Modulo is not printed.
  TBanda& d = r.Detalle;
  d.Alto = 7;
  d.Estirar = true;
  d.Texto(3, 1, 77, 5, QStringLiteral("[Error]"), kDetalle, kArriba).Ajuste = true;
  d.Texto(83.5, 1, 25, 5, QStringLiteral("[Nemotecnico]"), kDetalle, kArriba);
  d.Texto(113.5, 1, 25, 5, QStringLiteral("[Emisor]"), kDetalle, kArriba);
  d.Texto(144.5, 1, 25, 5, QStringLiteral("[Instrumento]"), kDetalle, kArriba);
  d.Texto(173.5, 1, 25, 5, QStringLiteral("[Serie]"), kDetalle, kArriba);
  d.Texto(201.5, 1, 53, 5, QStringLiteral("[Modulo_Error]"), kDetalle, kArriba).Ajuste = true;
  r.Datos(T_Paradox);
}

// Mode 1 makes T_Paradox the export source, Modulo included. The table is not emptied here, so
// rows of an earlier showing stay in it.
int TFrmReport_Errores::Muestra(const QString& sTitulo, QWidget* owner, const QString& sNombre) {
  TFuente_Vista_Previa fuente{1, &T_Paradox, nullptr};
  fuente.Nombre_Reporte = sNombre;
  return Muestra_Vista_Previa(frxReport1, sTitulo, fuente, owner ? owner : this);
}
