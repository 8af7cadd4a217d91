/*
 * Produces the book of treasury movements for a range of dates, from checking the parameters to
 * laying out the report. The portfolios come from KX_SYS_PARAM_EMPRESA under iClave_Ejecucion and
 * the user's company, so they must be stored there before Abre_Libro_Movimientos opens the query.
 * Define_Libro_Movimientos then binds that query to the bands, whose fields must carry the names
 * of its columns. The query repeats a movement for each of its bank accounts, so the totals go
 * through Suma_Movimientos, which counts it once.
 */
#include "Libro_Movimientos.h"

#include <QSet>

#include "Consulta.h"
#include "DM_Carteras.h"
#include "DM_Global_Var.h"
#include "Formato.h"
#include "Mensajes.h"
#include "Reporte.h"

const QString kNombre_Libro_Movimientos = QStringLiteral("Libro de Movimientos");

namespace {

// The unit's own number format: "." decimals whatever the regional settings.
const TSeparadores kSeparadores_Libro{};
const QString kCaption = QStringLiteral("Libro Movimientos");

// The sum of the amounts of the band's rows, each movement (transaction and folio) once.
double Suma_Movimientos(const TContexto_Reporte& c) {
  // Without a data source the total is 0.
  const TFuente_Datos* f = c.Fuente;
  if (!f) return 0;
  const int monto = f->Indice_Campo(QStringLiteral("Monto_UM_Cartera"));
  const int transaccion = f->Indice_Campo(QStringLiteral("Transaccion"));
  const int folio = f->Indice_Campo(QStringLiteral("Folio_Interno"));
  QSet<QString> vistos;
  double suma = 0;
  // Desde is included and Hasta is not, so an empty range adds up to 0.
  for (int i = c.Desde; i < c.Hasta; ++i) {
    // The separator keeps pairs apart: A1 with 23 gives "A1|23" and A12 with 3 gives "A12|3". The
    // company is not in the key because the query reads a single one.
    const QString clave =
        f->Valor(i, transaccion).toString().trimmed() + QLatin1Char('|') + f->Valor(i, folio).toString().trimmed();
    // A movement of 1000 over two accounts comes as two rows with 1000 each; the second is skipped
    // and the sum stays 1000.
    if (vistos.contains(clave)) continue;
    vistos.insert(clave);
    suma += f->Valor(i, monto).toDouble();
  }
  return suma;
}
}  // namespace

// Looks for rows under the same run key and company that the book's query uses to choose
// portfolios. The result is meant for bCarteras in Valida_Libro_Movimientos.
bool Carteras_Seleccionadas() {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COUNT(*) AS N FROM KX_SYS_PARAM_EMPRESA WHERE pid = :Pid AND empresa = :Empresa"));
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.Open();
  // A COUNT without grouping returns one row even when nothing matches, so the field can be read
  // without testing for the end.
  const bool hay = q.FieldByName(QStringLiteral("N")).AsInteger() > 0;
  q.Close();
  return hay;
}

// Unlike a check that stops at the first failure, this shows a box for each problem found. With no
// portfolio and two unreadable dates the user sees three boxes.
bool Valida_Libro_Movimientos(const TParametros_Libro_Movimientos& p, bool bCarteras) {
  bool ok = true;
  const auto falla = [&ok](const char* texto) {
    Mensaje_Opciones(QString::fromUtf8(texto), kCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
    ok = false;
  };
  if (!bCarteras) falla("Debe seleccionar Cartera(s)");
  // A blank date ends the checks here, since reading it further down would only bring a second box
  // about the same field.
  if (p.sDesde.trimmed().isEmpty() || p.sHasta.trimmed().isEmpty()) {
    falla("Debe ingresar fecha desde y fecha hasta");
    return false;
  }
  bool bDesde = false, bHasta = false;
  const TFecha dDesde = TFecha::Desde_Texto(p.sDesde.trimmed(), &bDesde);
  const TFecha dHasta = TFecha::Desde_Texto(p.sHasta.trimmed(), &bHasta);
  if (!bDesde) falla("No ha ingresado fecha desde valida");
  if (!bHasta) falla("No ha ingresado fecha hasta valida");
  // The dates are compared only if nothing failed before, because an unreadable one has no value
  // to compare. Equal dates pass, for a book of one day.
  if (ok && dHasta < dDesde) falla("Fecha desde no puede ser mayor que fecha hasta");
  return ok;
}

QString Titulo_Libro_Movimientos(TOpcion_Libro_Movimientos opcion) {
  switch (opcion) {
    case TOpcion_Libro_Movimientos::Nulos: return QStringLiteral("LIBRO DE Movimientos ANULADOS");
    case TOpcion_Libro_Movimientos::Todos: return QStringLiteral("LIBRO DE Movimientos (nulos Y no nulos)");
    // Vigentes leaves the switch for the return below, which also gives the function a result
    // after the last case.
    case TOpcion_Libro_Movimientos::Vigentes: break;
  }
  return QStringLiteral("LIBRO DE Movimientos VIGENTES");
}

// Describes the query's fourteen columns without running it. Names and order repeat the SELECT
// list of Abre_Libro_Movimientos, so a column added there must be added here too.
std::vector<TDefCampo> Columnas_Libro_Movimientos() {
  const auto columna = [](const char* sNombre, TTipoCampo tipo) {
    return TDefCampo{QLatin1String(sNombre), tipo, 0, QLatin1String(sNombre), true, QString()};
  };
  std::vector<TDefCampo> c;
  c.push_back(columna("Folio_Interno", TTipoCampo::Texto));
  c.push_back(columna("Fecha_Movimiento", TTipoCampo::Fecha));
  for (const char* s : {"Tipo_Movimiento", "Cartera", "Motivo_Operacion", "Moneda_Movimiento"})
    c.push_back(columna(s, TTipoCampo::Texto));
  c.push_back(columna("Monto_UM_Cartera", TTipoCampo::Flotante));
  for (const char* s : {"Observacion", "Por_Cuenta_de"}) c.push_back(columna(s, TTipoCampo::Texto));
  for (const char* s : {"Valor_Cuota", "Nro_Cuotas"}) c.push_back(columna(s, TTipoCampo::Flotante));
  for (const char* s : {"Banco", "Cta_Cte", "Transaccion"}) c.push_back(columna(s, TTipoCampo::Texto));
  return c;
}

// The dates are converted without looking at the result, so the parameters must have passed
// Valida_Libro_Movimientos first.
void Abre_Libro_Movimientos(TQuery& q, const TParametros_Libro_Movimientos& p) {
  // Empties the text, so a query used before can be opened again with other parameters.
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT a.Folio_Interno, a.Fecha_Movimiento, a.Tipo_Movimiento, a.Cartera,"));
  q.SQL.Add(QStringLiteral("  a.Motivo_Operacion, a.Moneda_Movimiento, a.Monto_UM_Cartera, a.Observacion,"));
  q.SQL.Add(QStringLiteral("  b.Por_Cuenta_de, b.Valor_Cuota, b.Nro_Cuotas, c.Banco, c.Cta_Cte, a.Transaccion"));
  q.SQL.Add(QStringLiteral("FROM KX_TES_TRANSACC a"));
  // Outer joins keep the movements that have no additional data or no bank accounts; their columns
  // from b and c come as null.
  q.SQL.Add(QStringLiteral("LEFT OUTER JOIN KX_TES_TRAN_DATADI b ON b.Empresa = a.Empresa"));
  q.SQL.Add(QStringLiteral("  AND b.Transaccion = a.Transaccion AND b.Folio_Interno = a.Folio_Interno"));
  q.SQL.Add(QStringLiteral("LEFT OUTER JOIN KX_TES_TRAN_DET_CTA c ON c.Empresa = a.Empresa"));
  q.SQL.Add(QStringLiteral("  AND c.Transaccion = a.Transaccion AND c.Folio_Interno = a.Folio_Interno"));
  q.SQL.Add(QStringLiteral("WHERE a.Fecha_Movimiento BETWEEN :Fecha_Desde AND :Fecha_Hasta AND a.Empresa = :Empresa"));
  q.SQL.Add(QStringLiteral("AND a.cartera in ( SELECT z.Cartera FROM KX_SYS_PARAM_EMPRESA z"));
  q.SQL.Add(QStringLiteral("  WHERE z.Empresa = :Empresa AND z.Pid = :Pid )"));
  const QString sAnulacion = QStringLiteral(
      "EXISTS (SELECT 1 FROM KX_CTR_ANULACION d WHERE a.empresa = d.Empresa AND a.transaccion = d.transaccion"
      " AND a.folio_interno = d.folio)");
  if (p.Opcion == TOpcion_Libro_Movimientos::Vigentes) q.SQL.Add(QStringLiteral("AND NOT ") + sAnulacion);
  if (p.Opcion == TOpcion_Libro_Movimientos::Nulos) q.SQL.Add(QStringLiteral("AND ") + sAnulacion);
  // LIKE lets the text hold wildcards: "ING%" finds the types that begin with ING. The parameter
  // exists only when bTipo is set, so the binding further down repeats the same test.
  if (p.bTipo) q.SQL.Add(QStringLiteral("AND a.Tipo_Movimiento LIKE :Tipo_Movimiento"));
  if (p.bMotivo) q.SQL.Add(QStringLiteral("AND a.Motivo_Operacion LIKE :Motivo_Operacion"));
  // Portfolio and then date is the order of the report's groups; in another order the rows of one
  // group would not be together. The folio comes next, which keeps the accounts of a movement side
  // by side.
  q.SQL.Add(QStringLiteral("ORDER BY a.Cartera, a.Fecha_Movimiento, a.Folio_Interno, c.Banco, c.Cta_Cte"));
  q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(TFecha::Desde_Texto(p.sDesde.trimmed()));
  q.ParamByName(QStringLiteral("Fecha_Hasta")).AsDateTime(TFecha::Desde_Texto(p.sHasta.trimmed()));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  if (p.bTipo) q.ParamByName(QStringLiteral("Tipo_Movimiento")).AsString(p.sTipo.trimmed());
  if (p.bMotivo) q.ParamByName(QStringLiteral("Motivo_Operacion")).AsString(p.sMotivo.trimmed());
  q.Open();
}

// Only describes the report: headings and totals that depend on the rows are left as functions to
// be called with a context. The query must have the columns named in the bands.
void Define_Libro_Movimientos(TReporte& r, const TQuery& q, const TParametros_Libro_Movimientos& p) {
  r.Nombre = kNombre_Libro_Movimientos;
  r.Orientacion = TOrientacion::Horizontal;
  r.Margen_Izquierdo = r.Margen_Derecho = r.Margen_Superior = r.Margen_Inferior = 10;
  r.Datos(q);
  // The single quotes are part of the value, so a company ABC is stored as 'ABC' with its quotes.
  r.Variables.insert(QStringLiteral("FrxEmpresa_Usuario"),
                     QStringLiteral("'") + sempresa_usuario + QStringLiteral("'"));
  r.Variables.insert(QStringLiteral("Frxconsolidacion"),
                     p.bConsolidacion ? QStringLiteral("'S'") : QStringLiteral("'N'"));

  TFuente normal;
  TFuente negrita;
  negrita.Negrita = true;
  TFuente titulo = negrita;
  titulo.Puntos = 11;
  const int derecha = int(Qt::AlignRight | Qt::AlignVCenter);
  const int centro = int(Qt::AlignCenter);

  TBanda& e = r.Encabezado_Pagina;
  e.Alto = 30;
  // These three texts start empty and are given names, by which they can be found and filled.
  e.Texto(0, 0, 150, 4, QString(), negrita).Nombre = QStringLiteral("Label_Razon_Social");
  e.Texto(0, 4, 150, 4, QString(), normal).Nombre = QStringLiteral("Label_Direccion");
  e.Texto(0, 8, 150, 4, QString(), normal).Nombre = QStringLiteral("Label_Ubicacion");
  e.Texto(200, 0, 57, 4, QStringLiteral("Página : [Page#] de [TotalPages#]"), normal, derecha);
  e.Texto(200, 4, 57, 4, QStringLiteral("Fecha : [Date]"), normal, derecha);
  e.Texto(200, 8, 57, 4, QStringLiteral("Hora : [Time]"), normal, derecha);
  e.Texto(0, 14, 257, 6, Titulo_Libro_Movimientos(p.Opcion), titulo, centro).Nombre = QStringLiteral("Lbl_Titulo");
  const QString mascara = QStringLiteral("dd \"de\" mmmm \"de\" yyyy");
  e.Texto(0, 20, 257, 5,
          QStringLiteral("Realizadas desde el ") + Formatea_Fecha(TFecha::Desde_Texto(p.sDesde.trimmed()), mascara) +
              QStringLiteral(" hasta el ") + Formatea_Fecha(TFecha::Desde_Texto(p.sHasta.trimmed()), mascara),
          normal, centro);

  struct TColumna {
    double x, ancho;
    const char* arriba;
    const char* abajo;
    const char* campo;
    const char* mascara;
    bool derecha;
  };
  // Each column starts one unit after the previous one ends: 0 + 20 leads to 21, and 21 + 20 to
  // 42. The last ends at 230 + 27 = 257, the width of the title and of the line under the
  // headings. A changed width means moving the columns to its right.
  const TColumna columnas[] = {
      {0, 20, "FECHA", "MOVTO.", "Fecha_Movimiento", "dd/mm/yyyy", false},
      {21, 20, "FOLIO", "INTERNO", "Folio_Interno", "", false},
      {42, 80, "OBSERVACION", "", "Observacion", "", false},
      {123, 14, "TIPO", "MOVTO.", "Tipo_Movimiento", "", false},
      {138, 16, "MONEDA", "", "Moneda_Movimiento", "", false},
      {155, 22, "MOTIVO", "OPERACION", "Motivo_Operacion", "", false},
      {178, 30, "MONTO", "MOVIMIENTO", "Monto_UM_Cartera", "#,##0.00", true},
      {209, 20, "NUMERO", "CUOTAS", "Nro_Cuotas", "#,##0", true},
      {230, 27, "VALOR", "CUOTA", "Valor_Cuota", "#,##0.00", true},
  };
  TBanda& t = r.Encabezado_Columnas;
  t.Alto = 10;
  TBanda& d = r.Detalle;
  d.Alto = 4.5;
  // One entry gives both heading lines and the detail field, so they share position, width and
  // alignment. The heading lines take 4.5 each, 9 in total, which leaves room for the line at 9.5
  // within the height of 10.
  for (const TColumna& c : columnas) {
    const int al = c.derecha ? derecha : int(Qt::AlignLeft | Qt::AlignVCenter);
    t.Texto(c.x, 0, c.ancho, 4.5, QLatin1String(c.arriba), negrita, al);
    t.Texto(c.x, 4.5, c.ancho, 4.5, QLatin1String(c.abajo), negrita, al);
    d.Texto(c.x, 0, c.ancho, 4.5, QStringLiteral("[") + QLatin1String(c.campo) + QStringLiteral("]"), normal, al)
        .Mascara = QLatin1String(c.mascara);
  }
  t.Linea(0, 9.5, 257);

  TGrupo cartera;
  cartera.Campo = QStringLiteral("Cartera");
  cartera.Encabezado.Alto = 6;
  // A reference into the local group, so its function must be set before the group is copied into
  // the report at the end.
  TElemento& cab = cartera.Encabezado.Texto(0, 1, 200, 5, QString(), negrita);
  // Copied so that the function holds its own value: p is a reference and may be gone when the
  // heading is computed.
  const bool consolidado = p.bConsolidacion;
  cab.Calculo = [consolidado](const TContexto_Reporte& c) -> QVariant {
    const QString sCartera = c.Campo(QStringLiteral("Cartera")).toString().trimmed();
    QString sDescripcion, sEntidad, sMoneda, sProrrateo;
    bool bEncontrado = false;
    Leer_Cartera(sempresa_usuario, sCartera, sDescripcion, sEntidad, sMoneda, sProrrateo, bEncontrado);
    // The consolidated heading is used only for a code that is not found as a portfolio; a
    // portfolio found shows its code and description even in a consolidated book.
    if (bEncontrado) return QStringLiteral("CARTERA : ") + sCartera + QStringLiteral(" - ") + sDescripcion.trimmed();
    if (consolidado) return QStringLiteral("CARTERA : CONSOLIDADO");
    return QStringLiteral("CARTERA : ") + sCartera;
  };
  // Gives both groups the same footer. The line and the sum stand at 178 with width 30, exactly
  // under the amount column, and the label ends at 177 just before them.
  const auto pie = [&](TBanda& b, const QString& sTexto) {
    b.Alto = 6;
    b.Linea(178, 0.5, 30);
    b.Texto(100, 1, 77, 5, sTexto, negrita, derecha);
    // The function captures nothing and sums the rows of the context it receives, so the same one
    // serves the portfolio and the date totals.
    b.Texto(178, 1, 30, 5, QString(), negrita, derecha).Calculo = [](const TContexto_Reporte& c) -> QVariant {
      return Formatea_Numero(Suma_Movimientos(c), QStringLiteral("#,##0.00"), kSeparadores_Libro);
    };
  };
  pie(cartera.Pie, QStringLiteral("TOTAL CARTERA"));
  TGrupo fecha;
  fecha.Campo = QStringLiteral("Fecha_Movimiento");
  pie(fecha.Pie, QStringLiteral("TOTAL FECHA "));
  // The outer group goes first, matching the query's order. The groups are copied here, so later
  // changes to the two local variables would not reach the report.
  r.Grupos = {cartera, fecha};
}
