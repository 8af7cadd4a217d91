/*
 * Keeps a working table of bond items that were bought, are not annulled and still have nominal
 * left, and writes their collection data back to KX_TRA_OMD_DAT_ADI. Selecciona checks the
 * parameters, runs one query and fills T_TmpBR_Pagos. Edita, the two Sale_ rules and
 * Marca_Todo_Impago then change that table in memory, setting Modificado to "S" on the rows they
 * touch and raising bGrabar. Graba walks the table and updates the database row by row for those
 * marked "S". A selection must come first, since the other methods work on the rows it left.
 */
#include "Pagos_BR.h"

#include <QStringList>
#include <vector>

#include "Cierres.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Mensajes.h"
#include "Nominales_Vendidos.h"

const QString TPagos_BR::kCaption = QStringLiteral("Mantenedor de Pagos de Bonos de Reconocimiento");

namespace {
// Shortcut for a box with a single accept button, a warning unless the caller passes another type.
void Caja(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo = TTipoDialogo::Advertencia) {
  Mensaje_Opciones(sMensaje, sCaption, tipo, {TBoton::Aceptar});
}
}  // namespace

// Defines the columns of the working table. Selecciona, the Sale_ rules and Graba look them up by
// these names, so a renamed column must be changed there too.
TPagos_BR::TPagos_BR() {
  TTablaMemoria& t = T_TmpBR_Pagos;
  t.Agrega_Campo(QStringLiteral("Empresa"), TTipoCampo::Texto, 10, QStringLiteral("Empresa"));
  t.Agrega_Campo(QStringLiteral("Fecha_Operacion"), TTipoCampo::Fecha, 0, QStringLiteral("Fecha~Operación"));
  t.Agrega_Campo(QStringLiteral("Transaccion"), TTipoCampo::Texto, 10, QStringLiteral("Transacción"));
  // The folio is held as text, the form Nominal_Vendido_Mem is given; Graba turns it back into a
  // number for the update.
  t.Agrega_Campo(QStringLiteral("Folio_Interno"), TTipoCampo::Texto, 15, QStringLiteral("Folio~Interno"));
  t.Agrega_Campo(QStringLiteral("Item_omd"), TTipoCampo::Flotante, 0, QStringLiteral("Item"));
  t.Agrega_Campo(QStringLiteral("Nemotecnico"), TTipoCampo::Texto, 30, QStringLiteral("Nemotécnico"));
  t.Agrega_Campo(QStringLiteral("Nominales"), TTipoCampo::Flotante, 0, QStringLiteral("Nominales")).Mascara =
      QStringLiteral("###,###,###,###,##0");
  t.Agrega_Campo(QStringLiteral("Nombre_Deudor"), TTipoCampo::Texto, 60, QStringLiteral("Nombre_Deudor"));
  t.Agrega_Campo(QStringLiteral("Valor_cobrado"), TTipoCampo::Flotante, 0, QStringLiteral("Valor~cobrado")).Mascara =
      QStringLiteral("###,###,###,###.##");
  t.Agrega_Campo(QStringLiteral("Moneda_instrum"), TTipoCampo::Texto, 10, QStringLiteral("Moneda~Instrum"));
  t.Agrega_Campo(QStringLiteral("Fecha_Vencimiento"), TTipoCampo::Fecha, 0, QStringLiteral("Fecha_Vencimiento"));
  t.Agrega_Campo(QStringLiteral("Estado"), TTipoCampo::Texto, 10, QStringLiteral("Estado"));
  t.Agrega_Campo(QStringLiteral("Fecha_Cobro"), TTipoCampo::Fecha, 0, QStringLiteral("Fecha~Cobro"));
  // "N" as loaded, "S" once changed; Graba skips rows without "S".
  t.Agrega_Campo(QStringLiteral("Modificado"), TTipoCampo::Texto, 1, QStringLiteral("Modificado"));
  // The portfolio of the operation, for the close check of the save.
  t.Agrega_Campo(QStringLiteral("Cartera"), TTipoCampo::Texto, 10).Visible = false;
}

// The first failing check ends the method, so one call shows at most one box. The returned value
// names the field at fault, and Ninguno means the selection may run.
TCampo_BR TPagos_BR::Verifica(const TParametros_BR& p) {
  if (p.sCartera.trimmed().isEmpty()) {
    Caja(QStringLiteral("Debe Ingresar Cartera"), kCaption);
    return TCampo_BR::Cartera;
  }
  if (p.dFecha_Desde.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha de Pago Inicial"), kCaption);
    return TCampo_BR::Fecha_Desde;
  }
  if (p.dFecha_Hasta.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha de Pago Final"), QStringLiteral("Selección"));
    return TCampo_BR::Fecha_Hasta;
  }
  return TCampo_BR::Ninguno;
}

// Builds the statement in pieces, with each optional filter adding its text and its parameter in
// the same branch. The rows are then copied one by one, with the nominal reduced by what has been
// sold.
bool TPagos_BR::Selecciona(const TParametros_BR& p) {
  bGrabar = false;
  if (Verifica(p) != TCampo_BR::Ninguno) return false;
  // Stays false on a database error; it is set again after the whole table has been filled.
  bDatos_Cargados = false;
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT a.Empresa, a.Fecha_Operacion, a.Transaccion, b.Folio_Interno, b.Item_Omd,"));
  q.SQL.Add(QStringLiteral("  b.Nemotecnico, c.Fecha_Cobro, b.Fecha_Vencimiento, c.Estado, c.Valor_Cobrado,"));
  q.SQL.Add(QStringLiteral("  c.Nombre AS Nombre_Deudor, b.Moneda_instrum, 'N' AS Modificado,"));
  q.SQL.Add(QStringLiteral("  b.Valor_Nominal AS Nominales, a.Cartera"));
  q.SQL.Add(QStringLiteral("FROM KX_TRA_OMD a"));
  q.SQL.Add(QStringLiteral("JOIN KX_TRA_OMD_DET_RF b ON b.Empresa = a.Empresa AND b.Transaccion = a.Transaccion"));
  q.SQL.Add(QStringLiteral("  AND b.Folio_Interno = a.Folio_Interno"));
  // An inner join, so an item without a row of additional data is left out. Graba relies on this:
  // it updates that row and does not insert one.
  q.SQL.Add(QStringLiteral("JOIN KX_TRA_OMD_DAT_ADI c ON c.Empresa = b.Empresa AND c.Transaccion = b.Transaccion"));
  q.SQL.Add(QStringLiteral("  AND c.Folio_Interno = b.Folio_Interno AND c.Item_Omd = b.Item_Omd"));
  q.SQL.Add(QStringLiteral("WHERE b.Empresa = :Empresa"));
  q.SQL.Add(QStringLiteral("  AND b.FECHA_VENCIMIENTO BETWEEN :Fecha_Inicial AND :Fecha_FINAL"));
  // Leaves out annulled operations. The folio goes through the dialect because the annulment
  // table's folio is compared as text, and that conversion depends on the database.
  q.SQL.Add(QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = a.Empresa"));
  q.SQL.Add(QStringLiteral("    AND n.Transaccion = a.Transaccion AND n.Folio = ") +
            Dialecto().Folio_Texto(QStringLiteral("a.Folio_Interno")) + QLatin1Char(')'));
  // Keeps the transaction codes whose implication is COMPRA, so sales do not appear as items to
  // collect.
  q.SQL.Add(QStringLiteral("  AND a.Transaccion IN (SELECT i.Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC i"));
  q.SQL.Add(QStringLiteral("    WHERE i.Implicancia = 'COMPRA')"));
  // LIKE takes the text as given and no wildcard is added here, so "ABC" matches exactly that
  // value while "ABC%" matches what begins with it.
  if (p.bEmisor) {
    q.SQL.Add(QStringLiteral("AND b.Emisor Like  :Emisor"));
    q.ParamByName(QStringLiteral("Emisor")).AsString(p.sEmisor);
  }
  if (p.bInstrumento) {
    q.SQL.Add(QStringLiteral("AND b.Instrumento Like  :Instrumento"));
    q.ParamByName(QStringLiteral("Instrumento")).AsString(p.sInstrumento);
  }
  if (p.bNemotecnico) {
    q.SQL.Add(QStringLiteral(" AND b.Nemotecnico LIKE :Nemotecnico"));
    q.ParamByName(QStringLiteral("Nemotecnico")).AsString(p.sNemotecnico.trimmed());
  }
  // Pending means no collection date, stored either as NULL or as the empty TFecha value; testing
  // for NULL alone would miss the second form.
  if (p.bPendientes) {
    q.SQL.Add(QStringLiteral(" AND ( (c.Fecha_Cobro Is Null ) OR (c.Fecha_Cobro = :Fecha_Nula ) )"));
    q.ParamByName(QStringLiteral("Fecha_Nula")).AsDateTime(TFecha());
  }
  // A folio can hold several items, so the filter takes folio and item together.
  if (p.bFolio) {
    q.SQL.Add(QStringLiteral(" AND b.Folio_interno = :Folio  and b.Item_Omd      = :Item "));
    q.ParamByName(QStringLiteral("Folio")).AsFloat(p.sFolio.trimmed().toDouble());
    q.ParamByName(QStringLiteral("Item")).AsInteger(p.iItem);
  }
  // The consolidated portfolios are read from the rows stored under this run's key. They must be
  // there before the selection; with none, the IN list is empty and no item is found.
  if (p.bConsolida) {
    q.SQL.Add(QStringLiteral("  AND a.cartera IN (SELECT z.cartera FROM KX_SYS_PARAM_EMPRESA z WHERE z.pid = :pid)"));
    q.ParamByName(QStringLiteral("pid")).AsInteger(iClave_Ejecucion);
  } else {
    q.SQL.Add(QStringLiteral(" AND a.Cartera  = :Cartera"));
    q.ParamByName(QStringLiteral("Cartera")).AsString(p.sCartera.trimmed());
  }
  q.SQL.Add(QStringLiteral("ORDER BY a.Empresa, a.Fecha_Operacion, a.Transaccion, b.Folio_Interno, b.Item_Omd"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  // The time of day is dropped from the start, so an item maturing at midnight of the first day is
  // still inside the range.
  q.ParamByName(QStringLiteral("Fecha_Inicial")).AsDateTime(p.dFecha_Desde.Solo_Fecha());
  q.ParamByName(QStringLiteral("Fecha_FINAL")).AsDateTime(p.dFecha_Hasta);
  // Scope guard for the search notice: its destructor sends the empty text that hides the panel on
  // normal return and on error alike. It holds a reference to Aviso_Busqueda, which may be unset,
  // hence the test before each call.
  struct TPanel {
    const std::function<void(const QString&)>& aviso;
    bool visible = false;
    void Muestra() {
      visible = true;
      if (aviso) aviso(QStringLiteral("Buscando Información ......"));
    }
    ~TPanel() {
      if (visible && aviso) aviso(QString());
    }
  } panel{Aviso_Busqueda};
  try {
    q.Open();
    // Shown after the query has opened, so a statement that fails to open never raises the panel.
    panel.Muestra();
    // Today's sold nominal, read once with the server's date.
    const TFecha dHoy = Obtiene_Fecha_Servidor();
    // Must run before the loop, which asks for the sold nominal of each item with the same company
    // and date.
    Carga_Nominales_Vendidos_Mem(sempresa_usuario, dHoy);
    // Emptied after the query and the sold nominals have loaded, so a failure in either leaves the
    // earlier rows in place.
    T_TmpBR_Pagos.EmptyTable();
    for (q.First(); !q.Eof(); q.Next()) {
      const auto c = [&q](const char* n) { return q.FieldByName(QLatin1String(n)); };
      // Fixed notation without decimals keeps all the digits: 1234567 gives "1234567", where the
      // default format would give "1.23457e+06" and no longer identify the folio.
      const QString sFolio = QString::number(c("Folio_Interno").AsFloat(), 'f', 0);
      double s1 = 0, s2 = 0, s3 = 0;
      Nominal_Vendido_Mem(c("Empresa").AsString(), c("Transaccion").AsString(), sFolio, dHoy, dHoy, dHoy,
                          c("Item_Omd").AsFloat(), s1, s2, s3);
      // What is still held is the bought nominal less s1. With 1000 bought and 400 sold the row
      // shows 600; with 1000 sold the rest is 0 and the item is skipped.
      const double fResto = c("Nominales").AsFloat() - s1;
      if (!(fResto > 0)) continue;
      T_TmpBR_Pagos.Append();
      const auto w = [this](const char* n) { return T_TmpBR_Pagos.FieldByName(QLatin1String(n)); };
      w("Empresa").AsString(c("Empresa").AsString());
      w("Fecha_Operacion").AsDateTime(c("Fecha_Operacion").AsDateTime());
      w("Transaccion").AsString(c("Transaccion").AsString());
      w("Folio_Interno").AsString(sFolio);
      w("Item_omd").AsFloat(c("Item_Omd").AsFloat());
      w("Nemotecnico").AsString(c("Nemotecnico").AsString());
      // A NULL collection date is not copied, so the new row's field is left unset and the item
      // still counts as uncollected.
      if (!c("Fecha_Cobro").IsNull()) w("Fecha_Cobro").AsDateTime(c("Fecha_Cobro").AsDateTime());
      w("Fecha_Vencimiento").AsDateTime(c("Fecha_Vencimiento").AsDateTime());
      w("Estado").AsString(c("Estado").AsString());
      w("Valor_cobrado").AsFloat(c("Valor_Cobrado").AsFloat());
      w("Nombre_Deudor").AsString(c("Nombre_Deudor").AsString());
      w("Moneda_instrum").AsString(c("Moneda_instrum").AsString());
      w("Modificado").AsString(QStringLiteral("N"));
      w("Nominales").AsFloat(fResto);
      w("Cartera").AsString(c("Cartera").AsString());
    }
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  T_TmpBR_Pagos.First();
  bDatos_Cargados = true;
  return true;
}

// The dialog works directly on the table through the Pagos pointer, so the row is copied first and
// put back unless the answer is mrOk. The row is restored by index, so the table must not be
// sorted or refilled while the dialog is open.
bool TPagos_BR::Edita(int fila) {
  if (fila < 0 || fila >= T_TmpBR_Pagos.RecordCount()) return false;
  std::vector<QVariant> respaldo;
  for (int c = 0; c < T_TmpBR_Pagos.FieldCount(); ++c) respaldo.push_back(T_TmpBR_Pagos.Valor(fila, c));
  const bool bGrabar_Antes = bGrabar;
  TPedido_Detalle_BR_Pago pedido;
  pedido.Pagos = this;
  pedido.iFila = fila;
  if (Dialogos().Ejecutar_Formulario(pedido) == mrOk) return true;
  for (int c = 0; c < T_TmpBR_Pagos.FieldCount(); ++c) T_TmpBR_Pagos.Asigna(fila, c, respaldo[c]);
  // Restored with the row, so a cancelled edit does not enable saving, yet changes pending from
  // earlier edits keep it enabled.
  bGrabar = bGrabar_Antes;
  return false;
}

// Applies a typed collection date to the row. An unreadable or empty date clears amount and state
// as well, so the three fields stay consistent. The caller must pass a valid row, as no range
// check is made here.
void TPagos_BR::Sale_Fecha_Cobro(int fila, TFecha dFecha, bool bLegible) {
  TTablaMemoria& t = T_TmpBR_Pagos;
  // RecNo counts from 1 and fila from 0, so row 0 is record 1.
  t.RecNo(fila + 1);
  const auto w = [&t](const char* n) { return t.FieldByName(QLatin1String(n)); };
  if (!bLegible || dFecha.Es_Nula()) {
    w("Fecha_Cobro").Clear();
    w("Valor_cobrado").AsFloat(0);
    w("Estado").AsString(QString());
  } else {
    w("Fecha_Cobro").AsDateTime(dFecha);
    // Days are compared without the time. With maturity on 10/05, a collection on 10/05 raises no
    // box and one on 09/05 does; in both cases the date stays in the row.
    if (dFecha.Solo_Fecha() < w("Fecha_Vencimiento").AsDateTime().Solo_Fecha())
      Caja(QStringLiteral("Fecha de Cobro no debe ser Menor a Fecha de Vencimiento"), QStringLiteral("ERROR"),
           TTipoDialogo::Error);
  }
  w("Modificado").AsString(QStringLiteral("S"));
  bGrabar = true;
}

// A nonzero amount needs a collection date already in the row, so the date rule has to be applied
// before this one. Zero means not collected and clears date, amount and state together.
bool TPagos_BR::Sale_Valor_Cobrado(int fila, double fValor, const QString& sEstado) {
  TTablaMemoria& t = T_TmpBR_Pagos;
  t.RecNo(fila + 1);
  const auto w = [&t](const char* n) { return t.FieldByName(QLatin1String(n)); };
  if (fValor != 0) {
    if (w("Fecha_Cobro").AsDateTime().Es_Nula()) {
      Caja(QStringLiteral("Debe Ingresar Fecha de Cobro Válida"), QStringLiteral("Ingreso de datos"));
      // Leaves before anything is written, so the row, its mark and bGrabar keep their values.
      return false;
    }
    w("Valor_cobrado").AsFloat(fValor);
    w("Estado").AsString(sEstado);
  } else {
    w("Fecha_Cobro").Clear();
    w("Valor_cobrado").AsFloat(0);
    w("Estado").AsString(QString());
  }
  w("Modificado").AsString(QStringLiteral("S"));
  bGrabar = true;
  return true;
}

// Writes through Celda, by row and column, so the current record does not move. Each row gets the
// mark "S", which makes the next Graba write the whole table.
void TPagos_BR::Marca_Todo_Impago() {
  TTablaMemoria& t = T_TmpBR_Pagos;
  for (int f = 0; f < t.RecordCount(); ++f) {
    t.Celda(f, t.Indice_Campo(QStringLiteral("Fecha_Cobro"))).Clear();
    t.Celda(f, t.Indice_Campo(QStringLiteral("Valor_cobrado"))).AsFloat(0);
    t.Celda(f, t.Indice_Campo(QStringLiteral("Modificado"))).AsString(QStringLiteral("S"));
    t.Celda(f, t.Indice_Campo(QStringLiteral("Estado"))).AsString(QStringLiteral("VN"));
  }
  bGrabar = true;
  Mensaje_Opciones(QStringLiteral("Marca Finalizada"), kCaption, TTipoDialogo::Informacion, {TBoton::Aceptar});
}

// Handles every marked row on its own: a refused or failed one shows its box and the loop goes on
// with the next. The result is true when no row was refused or failed, including when none was
// marked.
bool TPagos_BR::Graba() {
  TTablaMemoria& t = T_TmpBR_Pagos;
  bool bTodas = true;
  for (int f = 0; f < t.RecordCount(); ++f) {
    const auto c = [&t, f](const char* n) { return t.Celda(f, t.Indice_Campo(QLatin1String(n))); };
    if (c("Modificado").AsString() != QLatin1String("S")) continue;
    const TFecha dCobro = c("Fecha_Cobro").AsDateTime();
    const double fValor = c("Valor_cobrado").AsFloat();
    // A row counts as collected when it has both a date and an amount. A date of 15/03 with amount
    // 0 is saved with a NULL date, and its close is checked at maturity instead of 15/03.
    const bool bSin_Cobro = dCobro.Es_Nula() || fValor == 0;
    // A row dated inside a treasury close is refused: its collection date, or its maturity.
    TFecha dCierre = bSin_Cobro ? c("Fecha_Vencimiento").AsDateTime() : dCobro;
    QString sSufijo;
    // The close is looked up with the row's own portfolio, kept in the hidden Cartera column,
    // because a consolidated selection mixes several.
    if (Existe_Cierre(QStringLiteral("TESORE"), sempresa_usuario, c("Cartera").AsString(), QString(), dCierre,
                      sSufijo)) {
      Mensaje_Opciones(QStringLiteral("Las Operaciones se encuentran") + sSufijo + QStringLiteral("al ") +
                           dCierre.Texto() + QStringLiteral("\n") + QStringLiteral("No puede Confirmar Transacción ") +
                           QStringLiteral("\n"),
                       kCaption, TTipoDialogo::Error, {TBoton::Aceptar});
      bTodas = false;
      continue;
    }
    try {
      TQuery q;
      q.SQL.Add(QStringLiteral("UPDATE KX_TRA_OMD_DAT_ADI SET"));
      q.SQL.Add(bSin_Cobro ? QStringLiteral(" Fecha_cobro  = Null") : QStringLiteral(" Fecha_Cobro  = :Fecha_Cobro"));
      q.SQL.Add(QStringLiteral("   ,Estado        = :Estado"));
      q.SQL.Add(QStringLiteral("   ,Valor_Cobrado = :Valor_Cobrado"));
      q.SQL.Add(
          QStringLiteral(" WHERE Empresa       = :Empresa   AND Transaccion   = :Transaccion   AND Folio_Interno "
                         "= :Folio_Interno   AND Item_Omd      = :Item_Omd"));
      // The placeholder exists in the statement just for a collected row, so it is bound under the
      // same condition that chose the text.
      if (!bSin_Cobro) q.ParamByName(QStringLiteral("Fecha_Cobro")).AsDateTime(dCobro);
      q.ParamByName(QStringLiteral("Estado")).AsString(c("Estado").AsString());
      q.ParamByName(QStringLiteral("Valor_Cobrado")).AsFloat(fValor);
      // The same company value that filtered the selection; with transaction, folio and item it
      // completes the key of the row to update.
      q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
      q.ParamByName(QStringLiteral("Transaccion")).AsString(c("Transaccion").AsString());
      q.ParamByName(QStringLiteral("Folio_Interno")).AsFloat(c("Folio_Interno").AsString().toDouble());
      q.ParamByName(QStringLiteral("Item_Omd")).AsInteger(c("Item_omd").AsInteger());
      q.ExecSQL();
    } catch (const EErrorBaseDatos& e) {
      Muestra_Error_SQL(e);
      Caja(QStringLiteral("ERROR al Actualizar Registro en Tabla KX_TRA_OMD_DAT_ADI Folio OMD :") +
               c("Folio_Interno").AsString() + QStringLiteral(" Item :") + QString::number(c("Item_omd").AsInteger()),
           QStringLiteral("Actualización de Base de Datos"), TTipoDialogo::Error);
      bTodas = false;
    }
  }
  t.First();
  bGrabar = false;
  if (bTodas)
    Mensaje_Opciones(QStringLiteral("Grabación Finalizada"), kCaption, TTipoDialogo::Informacion, {TBoton::Aceptar});
  return bTodas;
}

// Hidden columns are refused like unknown names, so Cartera cannot be chosen. sOrden takes the
// name as the table spells it and changes only when the sort is done.
bool TPagos_BR::Ordena(const QString& sCampo) {
  const int i = T_TmpBR_Pagos.Indice_Campo(sCampo.trimmed());
  if (i < 0 || !T_TmpBR_Pagos.Campo(i).Visible) return false;
  sOrden = T_TmpBR_Pagos.Campo(i).Nombre;
  T_TmpBR_Pagos.Ordena(sOrden, true);
  return true;
}

// An index outside the table, such as -1 when no row is current, gives an empty text.
QString TPagos_BR::Nombre_Deudor(int fila) const {
  if (fila < 0 || fila >= T_TmpBR_Pagos.RecordCount()) return {};
  return T_TmpBR_Pagos.Valor(fila, T_TmpBR_Pagos.Indice_Campo(QStringLiteral("Nombre_Deudor"))).toString();
}
