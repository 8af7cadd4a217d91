/*
 * Builds the accounting closes report: a query selects one company's closes within a date range,
 * and a fixed letter-size layout prints them as a table. A single column table drives both the
 * column titles and the detail fields, so the two stay aligned. The assembling function opens the
 * query, defines the bands, fills in the company heading by item name and attaches the rows;
 * preparation then turns the result into pages. The report only refers to the query's rows, so the
 * query has to stay alive and open until the pages are laid out.
 */
#include "Reporte_Cierre_Ctble.h"

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"

namespace {
const TFuente kTexto{QStringLiteral("Arial"), 6.5};
const TFuente kTitulo_Columna{QStringLiteral("Arial"), 6.5, true};
const TFuente kEncabezado{QStringLiteral("Arial"), 8};

// Positions and widths are in mm from the left margin. Each column starts 1 mm after the previous
// one ends: CARTERA covers 14 to 30 and PROCESO starts at 31.
struct TColumna {
  double x;
  double ancho;
  const char* titulo;
  const char* campo;  // empty: the company, shown by its group
  const char* mascara;
};
// Across 195.9 mm of letter paper less the margins.
const TColumna kColumnas[] = {
    {0, 13, "EMPRESA", "", ""},
    {14, 16, "CARTERA", "Cartera", ""},
    {31, 14, "PROCESO", "Proceso", ""},
    {46, 14, "ESTADO", "Estado", ""},
    {61, 17, "FECHA CIERRE", "Fecha_Cierre", "dd/mm/yyyy"},
    {79, 18, "LOGIN", "Login_Usuario", ""},
    {98, 13, "MOTIVO", "Motivo", ""},
    {112, 25, "FECHA HORA", "Fecha_Hora", "dd/mm/yyyy hh:nn:ss"},
    {138, 33, "OBSERVACION", "Observacion", ""},
    {172, 24, "FECHA ANULACION", "FECHA_HORA_ANULAR", "dd/mm/yyyy hh:nn:ss"},
};
constexpr double kAncho = 195.9;
}  // namespace

// The type and process filters are added only when their text is not blank; a blank one leaves the
// rows unrestricted. Sorting by Empresa first keeps each company's rows together, which the
// report's group needs because it breaks on every change of that field.
void Abre_Datos_Cierres(TQuery& q, const TDatos_Informe_Cierres& d) {
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT c.*, m.DESC_DETAIL AS Descripcion_Motivo FROM KX_CON_CIERRE c"));
  // The left join keeps closes whose Motivo has no match in the code table.
  q.SQL.Add(QStringLiteral("LEFT JOIN KX_SYS_COD_DET m ON m.COD_GENERAL = 'MOTANULA' AND m.COD_DETAIL = c.Motivo"));
  q.SQL.Add(QStringLiteral("WHERE c.Empresa = :Empresa AND c.Fecha_Cierre >= :Desde AND c.Fecha_Cierre < :Hasta"));
  if (!d.sTipo_Contabilidad.trimmed().isEmpty()) q.SQL.Add(QStringLiteral("AND c.Tipo_Contabilidad = :Tipo"));
  if (!d.sProceso.trimmed().isEmpty()) q.SQL.Add(QStringLiteral("AND c.Proceso = :Proceso"));
  q.SQL.Add(QStringLiteral("ORDER BY c.Empresa, c.Proceso, c.Fecha_Cierre DESC, c.Estado"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(d.sEmpresa);
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(d.dDesde.Solo_Fecha());
  // The whole last day: closes stored with a time of day are on it too.
  q.ParamByName(QStringLiteral("Hasta")).AsDateTime(d.dHasta.Solo_Fecha().Suma_Dias(1));
  // The parameter exists only if its clause was added above, hence the null test.
  if (TParametro* p = q.FindParam(QStringLiteral("Tipo"))) p->AsString(d.sTipo_Contabilidad.trimmed());
  if (TParametro* p = q.FindParam(QStringLiteral("Proceso"))) p->AsString(d.sProceso.trimmed());
  q.Open();
}

// These are the same three fields that carry date masks in kColumnas.
std::vector<TDefCampo> Columnas_Datos_Cierres() {
  std::vector<TDefCampo> c;
  for (const char* n : {"Fecha_Cierre", "Fecha_Hora", "FECHA_HORA_ANULAR"}) {
    TDefCampo d;
    d.Nombre = QLatin1String(n);
    d.Tipo = TTipoCampo::Fecha;
    c.push_back(d);
  }
  return c;
}

// Expects a fresh report: items are added to the bands without clearing them first.
void Define_Reporte_Cierre_Ctble(TReporte& r) {
  r.Nombre = QStringLiteral("CIERRES CONTABLES");
  r.Papel = TPapel::Carta;
  r.Orientacion = TOrientacion::Vertical;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Nombre_Archivo_Exportacion = QStringLiteral("cierre_cont");
  r.Impresion.Mostrar_Dialogo = true;

  TBanda& h = r.Encabezado_Pagina;
  h.Alto = 30;
  h.Texto(0, 0, 120, 4.5, QString(), kEncabezado).Nombre = QStringLiteral("Label_Razon_Social");
  h.Texto(0, 4.5, 120, 4.5, QString(), kEncabezado).Nombre = QStringLiteral("Label_Direccion");
  h.Texto(0, 9, 120, 4.5, QString(), kEncabezado).Nombre = QStringLiteral("Label_Ubicacion");
  // Showing the page total means the layout has to be run once beforehand just to count pages.
  h.Texto(150, 0, 45.9, 4.5, QStringLiteral("Pagina : [Page#] de [TotalPages#]"), kEncabezado);
  h.Texto(150, 4.5, 45.9, 4.5, QStringLiteral("Fecha : [Date]"), kEncabezado);
  h.Texto(150, 9, 45.9, 4.5, QStringLiteral("Hora : [Time]"), kEncabezado);
  h.Texto(0, 17, kAncho, 7, QStringLiteral("CIERRES CONTABLES"), TFuente{QStringLiteral("Arial"), 12, true},
          Qt::AlignCenter)
      .Nombre = QStringLiteral("Lbl_Titulo");

  TBanda& c = r.Encabezado_Columnas;
  c.Alto = 7;
  c.Linea(0, 0.5, kAncho);
  // The 5 mm titles run from 1 to 6 mm, between the rules at 0.5 and 6.5.
  for (const TColumna& col : kColumnas) c.Texto(col.x, 1, col.ancho, 5, QLatin1String(col.titulo), kTitulo_Columna);
  c.Linea(0, 6.5, kAncho);

  TGrupo empresa;
  empresa.Campo = QStringLiteral("Empresa");
  empresa.Mantener_Junto = true;
  empresa.Encabezado.Alto = 5;
  empresa.Encabezado.Texto(0, 0, 40, 5, QStringLiteral("[Empresa]"), kTitulo_Columna);
  empresa.Pie.Alto = 2;
  r.Grupos = {empresa};

  TBanda& d = r.Detalle;
  d.Alto = 4.5;
  d.Estirar = true;
  for (const TColumna& col : kColumnas) {
    // EMPRESA has no field here; the group header prints it once per company.
    if (!*col.campo) continue;
    // The reference points into the band's vector, so finish with it before adding another item.
    TElemento& e =
        d.Texto(col.x, 0, col.ancho, 4.5, QLatin1Char('[') + QLatin1String(col.campo) + QLatin1Char(']'), kTexto);
    e.Mascara = QLatin1String(col.mascara);
    // Only the remarks wrap; as the band stretches, a long one makes its row taller than 4.5 mm.
    e.Ajuste = QLatin1String(col.campo) == QLatin1String("Observacion");
  }
}

void Arma_Informe_Cierres(TReporte& r, TQuery& q, const TDatos_Informe_Cierres& datos) {
  Abre_Datos_Cierres(q, datos);
  QString sRazon_Social, sDireccion, sUbicacion;
  bool bOk = false;
  Leer_Identidad_Direccion(sempresa_usuario, fItem_Dir_Usuario, sRazon_Social, sDireccion, sUbicacion, bOk);
  // Has to come before the Asigna_Texto calls, which find the labels by the names given here.
  Define_Reporte_Cierre_Ctble(r);
  r.Asigna_Texto(QStringLiteral("Label_Razon_Social"), sRazon_Social);
  r.Asigna_Texto(QStringLiteral("Label_Direccion"), sDireccion);
  r.Asigna_Texto(QStringLiteral("Label_Ubicacion"), sUbicacion);
  r.Datos(q);
}

TReportePreparado Prepara_Informe_Cierres(const TDatos_Informe_Cierres& datos) {
  TQuery q;
  TReporte r;
  Arma_Informe_Cierres(r, q, datos);
  return r.Prepara();
}
