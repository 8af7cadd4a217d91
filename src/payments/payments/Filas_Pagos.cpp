/*
 * Keeps one run's payment rows from the work table KX_TES_EGRING_PAGOS in memory and offers them
 * to a grid as a Qt table model. Carga reads the rows of a PID. Asigna and Elimina then change
 * memory alone and note what is pending, and Aplica writes the pending changes in one transaction,
 * finding each work row by PID and flow key. The sets of edited, marked and unsaved rows refer to
 * rows by index, so a change to the row list has to adjust them too. A row also turns into a
 * TPago_Flujo for the payment rules and takes the result back, together with the base that says
 * what its paid MC was made for.
 */
#include "Filas_Pagos.h"

#include <algorithm>
#include <map>
#include <memory>

#include "Consulta.h"
#include "DM_Comun.h"
#include "Formato.h"
#include "Mensajes.h"
#include "Seleccion_Pagos.h"
#include "Sentencia_Lote.h"
#include "Tabla_Memoria.h"
#include "Transaccion.h"

// Serves as the default order in Carga and as the tail of a chosen one in Orden_Para. The
// semicolons are only separators for splitting; Carga joins the names with commas for the SQL.
const QString TFilas_Pagos::kOrden_Base = QStringLiteral("FOLIO_INTERNO_OMD;ITEM_OMD;NRO_CUPON;FOLIO_INTERNO");

namespace {

const QString kMascara_UM = QStringLiteral("###,###,###,###,##0.0000");

// Ignores case because order names arrive in mixed spellings, such as "Folio_Interno_omd" from
// Campo_Orden.
bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A posted row finds its work row by the run and the flow's identity (none of it is edited).
QString Clave_Trabajo(const TFila_Pago& f) {
  // The key condition is appended straight after the PID parameter, so it has to bring its own
  // connective. Its text depends on the form of the row's key, which is why Aplica keeps one
  // statement per form.
  return " WHERE PID = :Pid" +
         Condicion_Clave_Flujo(QStringLiteral("KX_TES_EGRING_PAGOS"), f.Clave_Flujo(), TLugar_Clave::Trabajo);
}

// A date as a result holds it: NULL, the stored text form (SQLite) or a date-time.
TFecha Fecha_Valor(const QVariant& v) {
  // NULL is tested first, since a null value can still carry the string type and would otherwise
  // be parsed as a stored date.
  if (v.isNull()) return Fecha_Nula;
  if (v.typeId() == QMetaType::QString) return TFecha::Desde_Texto_Almacen(v.toString());
  return TFecha::Desde(v.toDateTime());
}

// Binds what Clave_Trabajo put in the text. The row bound must have the same key form as the row
// the statement was built from.
void Asigna_Clave(TQuery& q, const TFila_Pago& f) {
  q.ParamByName(QStringLiteral("Pid")).AsString(f.sPid);
  Liga_Clave_Flujo(q, f.Clave_Flujo());
}

}  // namespace

TClave_Flujo TFila_Pago::Clave_Flujo() const {
  TClave_Flujo k;
  k.sEmpresa = sEmpresa;
  k.sCartera = sCartera;
  k.sTransaccion = sTransaccion;
  k.sFolio_Interno = sFolio_Interno;
  k.sTipo_Movimiento = sTipo_Movimiento;
  k.sMoneda_Cartera = sMoneda_Cartera;
  // The OMD part comes from the flow's own columns, not from sTransaccion_Omd, iItem_Omd and
  // iNro_Cupon, which are the values the grid shows. Toma_Pago changes none of the fields used
  // here, so an edited row still finds its work row.
  k.sTransaccion_Omd = sFlujo_Transaccion_Omd;
  k.fFolio_Interno_Omd = fFlujo_Folio_Interno_Omd;
  k.iItem_Omd = iFlujo_Item_Omd;
  k.iNro_Cupon = iFlujo_Nro_Cupon;
  k.dFecha_Mov = dFecha_Mov;
  k.sNemotecnico = sNemotecnico;
  return k;
}

namespace {

// The columns of Lee_Leidos_Y_Flujo and Lee_Base from a row as a TQuery's result holds it: each
// column's value (valor), as a text (a NULL as a null text) and as a number.
struct TColumnas_Consulta {
  const TQuery& q;
  int i;
  const QVariant& valor(int k) const { return q.Valor(i, k); }
  QString texto(int k) const { return valor(k).isNull() ? QString() : valor(k).toString(); }
  double numero(int k) const { return valor(k).toDouble(); }
};
// Offers the same three accessors as TColumnas_Consulta, so that the templates below compile for
// both sources. It takes no row index: the statement answers for the row it stands on.
struct TColumnas_Sentencia {
  TSentencia_Lote& s;
  QVariant valor(int k) const { return s.Valor_Consulta(k); }
  QString texto(int k) const { return s.Texto_Consulta(k); }
  double numero(int k) const { return s.Numero_Consulta(k); }
};

// Reads eleven consecutive columns, c to c + 10, so the SELECT must list Columnas_Leidas and then
// Columnas_Flujo in this very order. With c = 29, as in Carga, these are columns 29 to 39.
template <class TColumnas>
void Lee_Leidos_Y_Flujo_De(TFila_Pago& f, const TColumnas& r, int c) {
  // The values as read are kept apart from the editable payment fields, so an edit does not
  // overwrite them.
  f.dFecha_Pago_Leida = Fecha_Valor(r.valor(c));
  f.fMonto_UM_Pagado_Leido = r.numero(c + 1);
  f.fMonto_MC_Pagado_Leido = r.numero(c + 2);
  f.sCodigo_Banco_Leido = r.texto(c + 3);
  f.sCuenta_Banco_Leida = r.texto(c + 4);
  // Only an exact "S" counts as settled; NULL and any other text give false.
  f.bLiquidado = r.texto(c + 5) == QLatin1String("S");
  f.sMoneda_Cartera = r.texto(c + 6);
  f.sFlujo_Transaccion_Omd = r.texto(c + 7);
  f.fFlujo_Folio_Interno_Omd = r.numero(c + 8);
  f.iFlujo_Item_Omd = static_cast<int>(r.numero(c + 9));
  f.iFlujo_Nro_Cupon = static_cast<int>(r.numero(c + 10));
}

// Needs the row's paid amounts and its values as read to be filled already, because the base takes
// its amounts from one or the other. Call it after those fields and after Lee_Leidos_Y_Flujo.
template <class TColumnas>
void Lee_Base_De(TFila_Pago& f, const TColumnas& r, int c) {
  TBase_Pagado& b = f.Base_MC;
  b = {};
  const QString sOrigen = r.texto(c + 1).trimmed();
  b.origen = TBase_Pagado::Origen_De(sOrigen);
  b.sMoneda = r.texto(c).trimmed();
  if (sOrigen.isEmpty()) {
    // Written by no screen: the amounts are the flow's as the selection read them, in the currency
    // the selection read beside them.
    b.origen = TOrigen_Pagado::Leido;
    // Date, account and amounts are the ones read, not the current ones. If the selection read 100
    // and the row now holds 120, the base still says 100.
    b.dFecha = f.dFecha_Pago_Leida;
    b.sBanco = f.sCodigo_Banco_Leido.trimmed();
    b.sCuenta = f.sCuenta_Banco_Leida.trimmed();
    b.fUM = f.fMonto_UM_Pagado_Leido;
    b.fMC = f.fMonto_MC_Pagado_Leido;
    return;
  }
  b.dFecha = Fecha_Valor(r.valor(c + 2));
  b.sBanco = r.texto(c + 3).trimmed();
  b.sCuenta = r.texto(c + 4).trimmed();
  // The screen writes the base with the amounts it was made for.
  b.fUM = f.fMonto_UM_Pagado;
  // The base's amounts have no columns of their own; they are the row's paid amounts, which Aplica
  // writes in the same UPDATE as the base.
  b.fMC = f.fMonto_MC_Pagado;
}

}  // namespace

// Both overloads pass through one template, so a query result and a batch statement are read by
// the same column order; c is the index of the first column.
void TFila_Pago::Lee_Leidos_Y_Flujo(const TQuery& q, int i, int c) {
  Lee_Leidos_Y_Flujo_De(*this, TColumnas_Consulta{q, i}, c);
}
void TFila_Pago::Lee_Leidos_Y_Flujo(TSentencia_Lote& s, int c) {
  Lee_Leidos_Y_Flujo_De(*this, TColumnas_Sentencia{s}, c);
}

void TFila_Pago::Lee_Base(const TQuery& q, int i, int c) { Lee_Base_De(*this, TColumnas_Consulta{q, i}, c); }
void TFila_Pago::Lee_Base(TSentencia_Lote& s, int c) { Lee_Base_De(*this, TColumnas_Sentencia{s}, c); }

// Fills the five base parameters, which the statement's text must contain. Pass the same amounts
// the statement writes: Lee_Base_De later takes the base's amounts from those columns.
void Liga_Base(TQuery& q, const TBase_Pagado& b, double fUM, double fMC) {
  // A base that no longer matches its amounts is written as none: the row stays stale when read back.
  const bool bVigente = b.origen != TOrigen_Pagado::Ninguno && b.De(fUM, fMC);
  // "X" and not a blank marks a base that does not hold, since Lee_Base_De takes a blank origin to
  // mean amounts read from the flow and would give the row a base again.
  q.ParamByName(QStringLiteral("Origen_MC_Pagado")).AsString(bVigente ? b.Codigo() : QStringLiteral("X"));
  q.ParamByName(QStringLiteral("Moneda_MC_Pagado")).AsString(bVigente ? b.sMoneda : QString());
  q.ParamByName(QStringLiteral("Fecha_MC_Pagado")).AsFecha_O_Nulo(bVigente ? b.dFecha : Fecha_Nula);
  q.ParamByName(QStringLiteral("Banco_MC_Pagado")).AsString(bVigente ? b.sBanco : QString());
  q.ParamByName(QStringLiteral("Cuenta_MC_Pagado")).AsString(bVigente ? b.sCuenta : QString());
}

// Builds the payment as the money rules take it, with the account's text left untrimmed so that
// Toma_Pago gives back what was there. The caller supplies bCuenta_Manda; the editor passes its
// "MOVTO_CAJA" switch.
TPago_Flujo TFila_Pago::Pago(bool bCuenta_Manda, TMonedas_Pago& monedas) const {
  TPago_Flujo p;
  p.sEmpresa = sEmpresa;
  p.sMoneda_UM = sMoneda_Instrum.trimmed();
  // A row whose portfolio currency is NULL or only spaces takes the currency that monedas gives
  // for its company and portfolio.
  p.sMoneda_Flujo =
      sMoneda_Cartera.trimmed().isEmpty() ? monedas.Cartera(sEmpresa, sCartera) : sMoneda_Cartera.trimmed();
  p.bCuenta_Manda = bCuenta_Manda;
  p.dFecha_Mov = dFecha_Mov;
  p.dFecha_Pago = dFecha_Pago;
  p.fUM = fMonto_UM_Pagado;
  p.fMC = fMonto_MC_Pagado;
  p.sBanco = sCodigo_Banco;
  p.sCuenta = sCuenta_Banco;
  p.base = Base_MC;
  return p;
}

// Takes back only what a payment may change: date, both amounts, bank, account and base. It does
// not set sModificado, so the caller marks the row, as the editor does with Marca after Sella.
void TFila_Pago::Toma_Pago(const TPago_Flujo& p) {
  dFecha_Pago = p.dFecha_Pago;
  fMonto_UM_Pagado = p.fUM;
  fMonto_MC_Pagado = p.fMC;
  sCodigo_Banco = p.sBanco;
  sCuenta_Banco = p.sCuenta;
  Base_MC = p.base;
}

// Empty when nothing is paid in MC, when there is no base, or when the base was made for other
// amounts. For a base made for 100 UM on a row that now holds 250, no currency can be stated.
QString TFila_Pago::Moneda_MC_Pagado() const {
  if (fMonto_MC_Pagado == 0 || Base_MC.origen == TOrigen_Pagado::Ninguno ||
      !Base_MC.De(fMonto_UM_Pagado, fMonto_MC_Pagado))
    return {};
  return Base_MC.sMoneda.trimmed();
}

// Identifies the flow inside a message, for example "ABC 15 (Folio OMD 8 Item 1 Cupón 2,
// vencimiento ...)" with the due date at the end.
QString TFila_Pago::Texto_Flujo() const {
  return sTransaccion.trimmed() + " " + sFolio_Interno.trimmed() + " (Folio OMD " + sFolio_Interno_Omd.trimmed() +
         " Item " + QString::number(iItem_Omd) + " Cupón " + QString::number(iNro_Cupon) + ", vencimiento " +
         dFecha_Mov.Texto() + ")";
}

// Finds a field by column name in any case, as the grid list has "contraparte" and sort fields
// come in mixed case. An unknown name gives an invalid QVariant, which the grid shows as blank.
QVariant TFila_Pago::Valor(const QString& c) const {
  const QString u = c.toUpper();
  if (u == "EMPRESA") return sEmpresa;
  if (u == "CARTERA") return sCartera;
  if (u == "FOLIO_INTERNO") return sFolio_Interno;
  if (u == "TRANSACCION") return sTransaccion;
  if (u == "TIPO_MOVIMIENTO") return sTipo_Movimiento;
  // Dates leave here as day numbers, so keys compare them as numbers; data() turns them back into
  // a TFecha for display.
  if (u == "FECHA_MOV") return dFecha_Mov.Dias();
  if (u == "TRANSACCION_OMD") return sTransaccion_Omd;
  if (u == "FOLIO_INTERNO_OMD") return sFolio_Interno_Omd;
  if (u == "NRO_CUPON") return iNro_Cupon;
  if (u == "ITEM_OMD") return iItem_Omd;
  if (u == "NEMOTECNICO") return sNemotecnico;
  if (u == "FECHA_PAGO") return dFecha_Pago.Dias();
  if (u == "MONTO_UM_MOVIMIENTO") return fMonto_UM_Movimiento;
  if (u == "MONTO_MC_MOVIMIENTO") return fMonto_MC_Movimiento;
  if (u == "MONTO_UM_PAGADO") return fMonto_UM_Pagado;
  if (u == "MONTO_MC_PAGADO") return fMonto_MC_Pagado;
  if (u == "NOMBRE_DEUDOR") return sNombre_Deudor;
  if (u == "MONEDA_INSTRUM") return sMoneda_Instrum;
  if (u == "MODIFICADO") return sModificado;
  if (u == "CODIGO_BANCO") return sCodigo_Banco;
  if (u == "CUENTA_BANCO") return sCuenta_Banco;
  if (u == "INTERESES_UM") return fIntereses_UM;
  if (u == "AMORTIZACION_UM") return fAmortizacion_UM;
  if (u == "EMISOR") return sEmisor;
  if (u == "INSTRUMENTO") return sInstrumento;
  if (u == "SERIE") return sSerie;
  if (u == "CONTRAPARTE") return sContraparte;
  if (u == "PID") return sPid;
  if (u == "FECHA_CREACION") return dFecha_Creacion.Dias();
  if (u == "DIFERENCIA_MC") return Diferencia_MC();
  return {};
}

TFilas_Pagos::TFilas_Pagos(QObject* padre) : QAbstractTableModel(padre) {}

// Must stay parallel to Titulos_Grilla, 24 entries each, because a section's title is taken by the
// same index. The prefixes FECHA, MONTO_UM and MONTO_MC choose the format in data() and are
// compared with case, so write them in capitals.
const QStringList& TFilas_Pagos::Columnas_Grilla() {
  static const QStringList c{"TRANSACCION",
                             "FOLIO_INTERNO",
                             "TRANSACCION_OMD",
                             "FOLIO_INTERNO_OMD",
                             "ITEM_OMD",
                             "NRO_CUPON",
                             "TIPO_MOVIMIENTO",
                             "FECHA_MOV",
                             "NEMOTECNICO",
                             "MONTO_UM_MOVIMIENTO",
                             "MONTO_MC_MOVIMIENTO",
                             "MONEDA_INSTRUM",
                             "FECHA_PAGO",
                             "MONTO_UM_PAGADO",
                             "MONTO_MC_PAGADO",
                             "contraparte",
                             "CARTERA",
                             "CODIGO_BANCO",
                             "CUENTA_BANCO",
                             "EMISOR",
                             "INSTRUMENTO",
                             "SERIE",
                             "PID",
                             "FECHA_CREACION"};
  return c;
}

const QStringList& TFilas_Pagos::Titulos_Grilla() {
  static const QStringList t{"Mov.",
                             "Folio~Movimiento",
                             "Transaccion~OMD",
                             "Folio~OMD",
                             "Item",
                             "Cupón",
                             "Tipo~Mov.",
                             "Fecha~Vcto.",
                             "Nemotecnico",
                             "Valor~Vcto./Mov. UM",
                             "Valor~Vcto./Mov. MC",
                             "Mon.~Inst.",
                             "Fecha~Pago",
                             "Monto Pagado~UM",
                             "Monto Pagado~MC",
                             "Contraparte",
                             "Cartera",
                             "Banco",
                             "Cuenta",
                             "Emisor",
                             "Instrumento",
                             "Serie",
                             "PID",
                             "FECHA_CREACION"};
  return t;
}

// Brings three spellings of the OMD folio to one, so that the same field is not taken for two when
// names are compared as text.
QString TFilas_Pagos::Campo_Orden(const QString& sCampo) {
  if (sCampo == "Folio_Interno_omd" || sCampo == "Folio_interno_omd" || sCampo == "FOLIO_INTERNO_OMD")
    return QStringLiteral("Folio_Interno_omd");
  return sCampo;
}

// Puts the chosen field first and the base order after it to settle ties. "ITEM_OMD" gives
// "ITEM_OMD;FOLIO_INTERNO_OMD;NRO_CUPON;FOLIO_INTERNO": the chosen field is not repeated, whatever
// its case.
QString TFilas_Pagos::Orden_Para(const QString& sCampo) {
  if (sCampo.isEmpty()) return kOrden_Base;
  QStringList orden{sCampo};
  for (const QString& c : kOrden_Base.split(QLatin1Char(';')))
    if (c.toUpper() != sCampo.toUpper()) orden << c;
  return orden.join(QLatin1Char(';'));
}

// Pending changes and deletions are dropped unwritten; call Aplica first if they must be kept. A
// current row of -1 means there is none.
void TFilas_Pagos::Vacia() {
  beginResetModel();
  filas_.clear();
  por_aplicar_.clear();
  editadas_.clear();
  eliminadas_.clear();
  marcas_.clear();
  actual_ = -1;
  endResetModel();
}

void TFilas_Pagos::Carga(const QString& sPid, const QString& sOrden) {
  // The order's fields come from the fixed column list, never from user text.
  QStringList orden;
  for (const QString& c : sOrden.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString t = c.trimmed();
    if (std::any_of(Columnas_Pagos().begin(), Columnas_Pagos().end(), [&t](const QString& x) { return Igual(x, t); }))
      orden << t;
  }
  // Unknown names were dropped above; if none is left, the base order keeps the ORDER BY from
  // being empty.
  if (orden.isEmpty()) orden = kOrden_Base.split(QLatin1Char(';'));
  TQuery q;
  // The reading loop takes columns by position: indexes 0 to 28 are Columnas_Pagos, and the other
  // three lists follow in this order. A column added or moved in a list shifts the indexes below.
  q.SQL.Add("SELECT " +
            (Columnas_Pagos() + Columnas_Leidas() + Columnas_Flujo() + Columnas_Base()).join(QStringLiteral(", ")) +
            " FROM KX_TES_EGRING_PAGOS WHERE PID = :Pid ORDER BY " + orden.join(QStringLiteral(", ")));
  q.ParamByName(QStringLiteral("Pid")).AsString(sPid);
  q.Open();
  // The reset starts only once the query has run, so an exception from it leaves the model with
  // its old rows.
  beginResetModel();
  sPid_ = sPid;
  filas_.clear();
  filas_.reserve(q.RecordCount());
  editadas_.clear();
  eliminadas_.clear();
  marcas_.clear();
  const int n = q.RecordCount();
  auto texto = [&q](int fila, int c) { return q.Valor(fila, c).isNull() ? QString() : q.Valor(fila, c).toString(); };
  auto numero = [&q](int fila, int c) { return q.Valor(fila, c).toDouble(); };
  auto fecha = [&q](int fila, int c) { return Fecha_Valor(q.Valor(fila, c)); };
  for (int i = 0; i < n; ++i) {
    TFila_Pago f;
    f.sEmpresa = texto(i, 0);
    f.sCartera = texto(i, 1);
    f.sFolio_Interno = texto(i, 2);
    f.sTransaccion = texto(i, 3);
    f.sTipo_Movimiento = texto(i, 4);
    f.dFecha_Mov = fecha(i, 5);
    f.sTransaccion_Omd = texto(i, 6);
    f.sFolio_Interno_Omd = texto(i, 7);
    f.iNro_Cupon = static_cast<int>(numero(i, 8));
    f.iItem_Omd = static_cast<int>(numero(i, 9));
    f.sNemotecnico = texto(i, 10);
    f.dFecha_Pago = fecha(i, 11);
    f.fMonto_UM_Movimiento = numero(i, 12);
    f.fMonto_MC_Movimiento = numero(i, 13);
    f.fMonto_UM_Pagado = numero(i, 14);
    f.fMonto_MC_Pagado = numero(i, 15);
    f.sNombre_Deudor = texto(i, 16);
    f.sMoneda_Instrum = texto(i, 17);
    f.sModificado = texto(i, 18);
    f.sCodigo_Banco = texto(i, 19);
    f.sCuenta_Banco = texto(i, 20);
    f.fIntereses_UM = numero(i, 21);
    f.fAmortizacion_UM = numero(i, 22);
    f.sEmisor = texto(i, 23);
    f.sInstrumento = texto(i, 24);
    f.sSerie = texto(i, 25);
    f.sContraparte = texto(i, 26);
    f.sPid = texto(i, 27);
    f.dFecha_Creacion = fecha(i, 28);
    f.Lee_Leidos_Y_Flujo(q, i, 29);
    // The offset comes from the list sizes: with the eleven columns read just above, the base
    // starts at 29 + 11 = 40.
    f.Lee_Base(q, i, 29 + static_cast<int>(Columnas_Leidas().size() + Columnas_Flujo().size()));
    // The size before push_back is the index this row is about to get.
    if (f.Modificada()) editadas_.insert(static_cast<int>(filas_.size()));
    filas_.push_back(std::move(f));
  }
  // Rows just read equal the table, so none waits to be written. That differs from editadas_,
  // which holds rows whose own mark says modified, even when that mark was read from the table.
  por_aplicar_.assign(filas_.size(), false);
  actual_ = filas_.empty() ? -1 : 0;
  endResetModel();
}

// The index must be that of an existing row. The row is queued for writing even when the new
// values equal the old ones.
void TFilas_Pagos::Asigna(int i, const TFila_Pago& fila) {
  filas_[i] = fila;
  por_aplicar_[i] = true;
  // Works in both directions: a row put back without its mark leaves the edited set but is still
  // written by Aplica.
  if (fila.Modificada())
    editadas_.insert(i);
  else
    editadas_.erase(i);
  emit dataChanged(index(i, 0), index(i, columnCount() - 1));
}

void TFilas_Pagos::Elimina(int i) {
  if (i < 0 || i >= Filas()) return;
  beginRemoveRows({}, i, i);
  // The copy keeps the key that Aplica needs for its DELETE once the row has left the list.
  eliminadas_.push_back(filas_[i]);
  filas_.erase(filas_.begin() + i);
  por_aplicar_.erase(por_aplicar_.begin() + i);
  // Rows after the removed one move up by one. With {1, 3, 5} and row 3 removed the result is {1,
  // 4}; the order stays ascending, so inserting at the end is a correct hint.
  std::set<int> editadas;
  for (int e : editadas_)
    if (e != i) editadas.insert(editadas.end(), e > i ? e - 1 : e);
  editadas_ = std::move(editadas);
  // The removed row's mark goes before the others shift. With marks 3 and 4 and row 3 removed,
  // shifting first would turn 4 into 3 and both would be lost.
  marcas_.removeAll(i);
  for (int& m : marcas_)
    if (m > i) --m;
  endRemoveRows();
  // The row that moved into the gap becomes current, or the new last row if the last was removed;
  // when the list is empty this passes -1.
  Actual(std::min(i, Filas() - 1));
}

// Identifies a row by values instead of by index, so it can be found again after a reload or a new
// order. An index out of range gives an empty key.
TClave_Fila TFilas_Pagos::Clave(int i, const QString& sCampo_Orden) const {
  if (i < 0 || i >= Filas()) return {};
  const TFila_Pago& f = filas_[i];
  return {sCampo_Orden.isEmpty() ? QVariant() : f.Valor(sCampo_Orden), f.sFolio_Interno_Omd, f.iItem_Omd, f.iNro_Cupon,
          f.sFolio_Interno};
}

// Pass the same order field the key was made with, since its value is part of the comparison. The
// scan is linear, the first match wins, and -1 means not found.
int TFilas_Pagos::Busca(const TClave_Fila& clave, const QString& sCampo_Orden) const {
  for (int i = 0; i < Filas(); ++i)
    if (Clave(i, sCampo_Orden) == clave) return i;
  return -1;
}

// A row is marked at most once, and the list keeps the order in which rows were marked; Marca_Todo
// replaces that with row order.
void TFilas_Pagos::Marca(int i, bool bMarca) {
  if (i < 0 || i >= Filas()) return;
  if (!bMarca) {
    marcas_.removeAll(i);
  } else if (!marcas_.contains(i)) {
    marcas_ << i;
  }
}

void TFilas_Pagos::Marca_Todo() {
  marcas_.clear();
  for (int i = 0; i < Filas(); ++i) marcas_ << i;
}

bool TFilas_Pagos::Pendientes() const {
  return !eliminadas_.empty() || std::find(por_aplicar_.begin(), por_aplicar_.end(), true) != por_aplicar_.end();
}

// Returns true without opening a transaction when nothing is pending. On a database error it
// returns false after the message and keeps the pending changes, so the call can be repeated.
bool TFilas_Pagos::Aplica() {
  if (!Pendientes()) return true;
  try {
    TTransaccion t;
    // One statement for each form of the key, prepared once.
    std::map<int, std::unique_ptr<TQuery>> borra, actualiza;
    auto sentencia = [](std::map<int, std::unique_ptr<TQuery>>& formas, const TFila_Pago& f, const QString& sInicio) {
      // The slot is taken by reference: a form met for the first time gives a null pointer, which
      // is filled here and reused by later rows with the same form.
      std::unique_ptr<TQuery>& q = formas[f.Clave_Flujo().Forma()];
      if (!q) {
        q = std::make_unique<TQuery>();
        q->SQL.Add(sInicio + Clave_Trabajo(f));
      }
      return q.get();
    };
    for (const TFila_Pago& f : eliminadas_) {
      TQuery* q = sentencia(borra, f, QStringLiteral("DELETE FROM KX_TES_EGRING_PAGOS"));
      Asigna_Clave(*q, f);
      q->ExecSQL();
    }
    const QString sActualiza = QStringLiteral(
        "UPDATE KX_TES_EGRING_PAGOS SET FECHA_PAGO = :Fecha_Pago, MONTO_UM_PAGADO = :Monto_UM_Pagado,"
        " MONTO_MC_PAGADO = :Monto_MC_Pagado, CODIGO_BANCO = :Codigo_Banco, CUENTA_BANCO = :Cuenta_Banco,"
        " MODIFICADO = :Modificado, MONEDA_MC_PAGADO = :Moneda_MC_Pagado, ORIGEN_MC_PAGADO = :Origen_MC_Pagado,"
        " FECHA_MC_PAGADO = :Fecha_MC_Pagado, BANCO_MC_PAGADO = :Banco_MC_Pagado, CUENTA_MC_PAGADO = "
        ":Cuenta_MC_Pagado");
    for (size_t i = 0; i < filas_.size(); ++i) {
      if (!por_aplicar_[i]) continue;
      const TFila_Pago& f = filas_[i];
      TQuery& q = *sentencia(actualiza, f, sActualiza);
      Asigna_Clave(q, f);
      q.ParamByName(QStringLiteral("Fecha_Pago")).AsFecha_O_Nulo(f.dFecha_Pago);
      q.ParamByName(QStringLiteral("Monto_UM_Pagado")).AsFloat(f.fMonto_UM_Pagado);
      q.ParamByName(QStringLiteral("Monto_MC_Pagado")).AsFloat(f.fMonto_MC_Pagado);
      q.ParamByName(QStringLiteral("Codigo_Banco")).AsString(f.sCodigo_Banco);
      q.ParamByName(QStringLiteral("Cuenta_Banco")).AsString(f.sCuenta_Banco);
      q.ParamByName(QStringLiteral("Modificado")).AsString(f.sModificado);
      // Receives the amounts bound just above, so a base that does not fit them is written as "X".
      Liga_Base(q, f.Base_MC, f.fMonto_UM_Pagado, f.fMonto_MC_Pagado);
      q.ExecSQL();
    }
    // A refused confirmation becomes an exception, so the code that clears the pending lists is
    // not reached.
    if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    Mensaje_Opciones(QStringLiteral("ERROR al grabar en Tabla KX_TES_EGRING_PAGOS (POST)"),
                     QStringLiteral("Actualización de Base de Datos"), TTipoDialogo::Error, {TBoton::Aceptar});
    return false;
  }
  eliminadas_.clear();
  por_aplicar_.assign(filas_.size(), false);
  return true;
}

// Works from the run's PID and not from filas_, so edits held only in memory have to go through
// Aplica before they can count.
void TFilas_Pagos::Totales(TTotales_Moneda& vcto, TTotales_Moneda& pagado) const {
  Totales_Trabajo(sPid_, QString(), vcto, pagado);
}

// A table has no child rows, so a valid parent gets 0; Qt's views expect this from a flat model.
int TFilas_Pagos::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : Filas(); }
int TFilas_Pagos::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : static_cast<int>(Columnas_Grilla().size());
}

QVariant TFilas_Pagos::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || indice.row() >= Filas()) return {};
  const QString& c = Columnas_Grilla()[indice.column()];
  const TFila_Pago& f = filas_[indice.row()];
  if (rol == Qt::TextAlignmentRole) {
    const QVariant v = f.Valor(c);
    // Date columns also carry numbers, the day counts from Valor, and are excluded here so that
    // they are not aligned as amounts.
    return (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int) && !c.startsWith(QLatin1String("FECHA"))
               ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
               : QVariant();
  }
  if (rol != Qt::DisplayRole) return {};
  if (c.startsWith(QLatin1String("FECHA"))) {
    const TFecha d(f.Valor(c).toDouble());
    // A null date shows as blank, and only the creation date shows its time.
    return d.Es_Nula() ? QString() : (c == QLatin1String("FECHA_CREACION") ? d.Texto_Fecha_Hora() : d.Texto());
  }
  if (c.startsWith(QLatin1String("MONTO_UM"))) return Formatea_Numero(f.Valor(c).toDouble(), kMascara_UM);
  if (c.startsWith(QLatin1String("MONTO_MC"))) return Formatea_Numero(f.Valor(c).toDouble(), sMascara_MC);
  return f.Valor(c);
}

// Vertical headers, other roles and sections out of range go to Qt's default, which also keeps the
// title list from being indexed outside its bounds.
QVariant TFilas_Pagos::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= columnCount())
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
  return Titulo_En_Lineas(Titulos_Grilla()[seccion]);
}
