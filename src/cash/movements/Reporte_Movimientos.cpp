/*
 * Exports treasury or inter-bank movements to Excel for a date range, with Tipo choosing between
 * the two. One column table per kind feeds both the SELECT list and the field definitions given to
 * the export, so a column is added or moved in one place. Excel checks the two typed dates, lets
 * Abre fill and open a query, passes it on with Columnas, and closes it. A refused date leaves the
 * field to correct in sFoco and stops before any query runs.
 */
#include "Reporte_Movimientos.h"

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Empresas_Permitidas.h"
#include "Exporta_Datos.h"
#include "Mensajes.h"

namespace {
const QString kCaption_Mensajes = QStringLiteral("Movimientos de Tesorería");

// The treasury export's 24 columns, in order, with their kinds.
struct TColumna {
  // The prefix in sql has to be an alias that Abre declares in its FROM clause: a, b or c for
  // treasury, a alone for inter-bank.
  const char* sql;
  // Serves as the AS name in the query and as the name in the field definition, which keeps the
  // result set and the export's columns matched.
  const char* nombre;
  TTipoCampo tipo;
};
// The b and c columns come from outer joins, so they are null for a movement with no additional
// data or no account rows.
const TColumna kTesoreria[] = {
    {"a.empresa", "empresa", TTipoCampo::Texto},
    {"a.transaccion", "transaccion", TTipoCampo::Texto},
    {"a.folio_interno", "folio_interno", TTipoCampo::Texto},
    {"a.fecha_movimiento", "fecha_movimiento", TTipoCampo::Fecha},
    {"a.tipo_movimiento", "tipo_movimiento", TTipoCampo::Texto},
    {"a.cartera", "cartera", TTipoCampo::Texto},
    {"a.moneda_cartera", "moneda_cartera", TTipoCampo::Texto},
    {"a.monto_um_cartera", "monto_um_cartera", TTipoCampo::Flotante},
    {"a.login_usuario", "login_usuario", TTipoCampo::Texto},
    {"a.folio_preimpreso", "folio_preimpreso", TTipoCampo::Texto},
    {"a.observacion", "observacion", TTipoCampo::Texto},
    {"a.fecha_hora", "fecha_hora", TTipoCampo::Fecha},
    {"a.Incluye_Omd", "Incluye_Omd", TTipoCampo::Texto},
    {"a.Folio_Transaccion", "Folio_Transaccion", TTipoCampo::Texto},
    {"a.Item_Omd", "Item_Omd", TTipoCampo::Flotante},
    {"a.Motivo_Operacion", "Motivo_Operacion", TTipoCampo::Texto},
    {"a.En_Calce", "En_Calce", TTipoCampo::Texto},
    {"a.Moneda_Movimiento", "Moneda_Movimiento", TTipoCampo::Texto},
    {"b.Por_Cuenta_De", "Por_Cuenta_De", TTipoCampo::Texto},
    {"b.Valor_Cuota", "Valor_Cuota", TTipoCampo::Flotante},
    {"b.Nro_Cuotas", "Nro_Cuotas", TTipoCampo::Flotante},
    {"c.Banco", "Banco", TTipoCampo::Texto},
    {"c.Cta_Cte", "Cta_Cte", TTipoCampo::Texto},
    {"c.Monto", "Monto", TTipoCampo::Flotante},
};
const TColumna kInterbancarios[] = {
    {"a.Empresa", "Empresa", TTipoCampo::Texto},
    {"a.Transaccion", "Transaccion", TTipoCampo::Texto},
    {"a.Folio_Interno", "Folio_Interno", TTipoCampo::Texto},
    {"a.Cartera", "Cartera", TTipoCampo::Texto},
    {"a.Fecha_Cierre", "Fecha_Cierre", TTipoCampo::Fecha},
    {"a.Banco_Origen", "Banco_Origen", TTipoCampo::Texto},
    {"a.Cta_Cte_Origen", "Cta_Cte_Origen", TTipoCampo::Texto},
    {"a.Moneda_Origen", "Moneda_Origen", TTipoCampo::Texto},
    {"a.Monto_Origen", "Monto_Origen", TTipoCampo::Flotante},
    {"a.Banco_Destino", "Banco_Destino", TTipoCampo::Texto},
    {"a.Cta_Cte_Destino", "Cta_Cte_Destino", TTipoCampo::Texto},
    {"a.Moneda_Destino", "Moneda_Destino", TTipoCampo::Texto},
    {"a.Monto_Destino", "Monto_Destino", TTipoCampo::Flotante},
    {"a.Cartera_Destino", "Cartera_Destino", TTipoCampo::Texto},
    {"a.Nro_Carta", "Nro_Carta", TTipoCampo::Texto},
    {"a.Nota", "Nota", TTipoCampo::Texto},
};

// N is deduced from the array, so a table can grow without a count to maintain. The treasury list
// starts "a.empresa AS empresa, a.transaccion AS transaccion".
template <std::size_t N>
QString Lista_Sql(const TColumna (&columnas)[N]) {
  QStringList l;
  for (const TColumna& c : columnas) l << QLatin1String(c.sql) + QStringLiteral(" AS ") + QLatin1String(c.nombre);
  return l.join(QStringLiteral(", "));
}

// Walks the table in the same order as Lista_Sql, so definition i describes selected column i.
template <std::size_t N>
std::vector<TDefCampo> Definiciones(const TColumna (&columnas)[N]) {
  std::vector<TDefCampo> d;
  for (const TColumna& c : columnas)
    d.push_back({QLatin1String(c.nombre), c.tipo, 0, QLatin1String(c.nombre), true, QString()});
  return d;
}

// The result is false in every case, so a check can show its box and leave the caller in one
// return statement.
bool Falla(const QString& sTexto) {
  Mensaje_Opciones(sTexto, kCaption_Mensajes, TTipoDialogo::Advertencia, {TBoton::Aceptar});
  return false;
}
}  // namespace

TReporte_Movimientos::TReporte_Movimientos(TTipo_Reporte_Movimientos tipo, const QString& sParametro_Dado)
    : Tipo(tipo), sParametro(sParametro_Dado) {}

QString TReporte_Movimientos::Caption() const {
  return Tipo == TTipo_Reporte_Movimientos::Tesoreria ? QStringLiteral("Parámetros Movimientos de Tesorería")
                                                      : QStringLiteral("Parámetros Movimientos Interbancarios");
}

std::vector<TDefCampo> TReporte_Movimientos::Columnas() const {
  return Tipo == TTipo_Reporte_Movimientos::Tesoreria ? Definiciones(kTesoreria) : Definiciones(kInterbancarios);
}

// Leaves q open on the first row for the caller to read and close. Both end dates belong to the
// range.
void TReporte_Movimientos::Abre(TQuery& q, TFecha dDesde, TFecha dHasta) const {
  // Treasury rows span the permitted companies, inter-bank rows only the user's own. This one list
  // sizes the condition and later supplies its values, so it must stay unchanged between the two.
  const QStringList empresas =
      Tipo == TTipo_Reporte_Movimientos::Tesoreria ? Empresas_Permitidas() : QStringList{sempresa_usuario};
  q.SQL.Clear();
  if (Tipo == TTipo_Reporte_Movimientos::Tesoreria) {
    q.SQL.Add(QStringLiteral("SELECT ") + Lista_Sql(kTesoreria));
    q.SQL.Add(QStringLiteral("FROM KX_TES_TRANSACC a"));
    // Outer joins keep movements that lack additional data or accounts. A movement with three
    // account rows comes out as three lines, each repeating monto_um_cartera, so adding up that
    // column would count the amount three times.
    q.SQL.Add(QStringLiteral("LEFT OUTER JOIN KX_TES_TRAN_DATADI b ON b.Empresa = a.Empresa"));
    q.SQL.Add(QStringLiteral("  AND b.Transaccion = a.Transaccion AND b.Folio_Interno = a.Folio_Interno"));
    q.SQL.Add(QStringLiteral("LEFT OUTER JOIN KX_TES_TRAN_DET_CTA c ON c.Empresa = a.Empresa"));
    q.SQL.Add(QStringLiteral("  AND c.Transaccion = a.Transaccion AND c.Folio_Interno = a.Folio_Interno"));
    q.SQL.Add(
        QStringLiteral("WHERE a.Transaccion = :Transaccion AND a.Fecha_Movimiento BETWEEN :Fecha_Desde AND"
                       " :Fecha_Hasta"));
    q.SQL.Add(QStringLiteral("AND ") + Condicion_Empresas(QStringLiteral("a.Empresa"), empresas.size()));
    q.SQL.Add(QStringLiteral("ORDER BY a.Empresa, a.Fecha_Movimiento, a.Folio_Interno, c.Banco, c.Cta_Cte"));
    // Bound inside this branch because the inter-bank text has no :Transaccion parameter.
    q.ParamByName(QStringLiteral("Transaccion")).AsString(sParametro);
  } else {
    q.SQL.Add(QStringLiteral("SELECT ") + Lista_Sql(kInterbancarios));
    q.SQL.Add(QStringLiteral("FROM KX_TES_TRAN_INTERBANC a"));
    q.SQL.Add(QStringLiteral("WHERE a.Fecha_Cierre BETWEEN :Fecha_Desde AND :Fecha_Hasta"));
    q.SQL.Add(QStringLiteral("AND ") + Condicion_Empresas(QStringLiteral("a.Empresa"), empresas.size()));
    q.SQL.Add(QStringLiteral("ORDER BY a.Fecha_Cierre, a.Folio_Interno, a.Banco_Origen"));
  }
  // Both texts use the same date parameter names, so the binding is shared. It has to follow the
  // last SQL.Add and precede Open.
  q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(dDesde);
  q.ParamByName(QStringLiteral("Fecha_Hasta")).AsDateTime(dHasta);
  Liga_Empresas(q, empresas);
  q.Open();
}

bool TReporte_Movimientos::Excel(const QString& sDesde, const QString& sHasta) {
  // Clears the field left by an earlier refused attempt, so an empty sFoco after the call means
  // the dates passed.
  sFoco.clear();
  bool bDesde = false, bHasta = false;
  const TFecha dDesde = TFecha::Desde_Texto(sDesde.trimmed(), &bDesde);
  const TFecha dHasta = TFecha::Desde_Texto(sHasta.trimmed(), &bHasta);
  // A text may parse and still give the null date, so both the flag and the value are tested.
  if (!bDesde || dDesde.Es_Nula()) {
    sFoco = QStringLiteral("Ed_Fecha_Desde");
    return Falla(QStringLiteral("¡Fecha de Movimiento Desde no es válida!"));
  }
  if (!bHasta || dHasta.Es_Nula()) {
    sFoco = QStringLiteral("Ed_Fecha_Hasta");
    return Falla(QStringLiteral("¡Fecha de Movimiento Hasta no es válida!"));
  }
  // Comparing makes sense only now that both dates are known to be valid. Equal dates pass and
  // export a single day; from the 10th to the 5th of one month is refused.
  if (dHasta < dDesde) {
    sFoco = QStringLiteral("Ed_Fecha_Desde");
    return Falla(QStringLiteral("¡Fecha de Movimiento Hasta no puede ser menor a Fecha Desde!"));
  }
  TQuery q;
  Abre(q, dDesde, dHasta);
  // The title carries the user's company in brackets: with company "01", treasury gives
  // "Movimientos de Tesorería (01)".
  const bool bEscrito = Exporta_Query_Excel(
      q, Columnas(),
      (Tipo == TTipo_Reporte_Movimientos::Tesoreria ? QStringLiteral("Movimientos de Tesorería (")
                                                    : QStringLiteral("Movimientos Interbancarios (")) +
          sempresa_usuario + QStringLiteral(")"));
  // Only a file written is told so: a cancelled choice says nothing, a failure has shown its box.
  if (bEscrito)
    Mensaje_Opciones(QStringLiteral("Archivo Generado"), Caption(), TTipoDialogo::Informacion, {TBoton::Aceptar});
  q.Close();
  // Reports that the dates were accepted and the export was attempted, so it is true even when
  // bEscrito is false.
  return true;
}
