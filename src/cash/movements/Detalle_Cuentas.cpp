/*
 * Distributes a movement's amount over bank accounts, held as rows of the movement's table
 * T_Det_Ctas. Activa loads the rows, then Inserta, Modifica and Elimina change one row and call
 * Recalcula, which renews the total and the balance left. Inserta and Modifica share
 * Ingresa_Detalle_Cuenta, which runs the line dialog and writes to the table's current row, so the
 * right row must be current before the call. The other functions serve the dialog itself, with its
 * checks and its bank and account searches.
 */
#include "Detalle_Cuentas.h"

#include "Consulta.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Global_Var.h"
#include "Lector_Numero.h"
#include "Mensajes.h"
#include "Monto_Moneda.h"
#include "Movimiento_Tesoreria.h"

namespace {
const QString kCaption_Linea = QStringLiteral("Ingreso de Detalle de Cuentas");
const QString kTipo_Cuenta = QStringLiteral("BCO");
const QString kMascara_Monto = QStringLiteral("###,###,###,###,###,###.####");

// Reads by row index, counted from 0, so callers need not move the current row first.
QString Texto_Fila(TTablaMemoria& t, int fila, const char* campo) {
  return t.Celda(fila, t.Indice_Campo(QLatin1String(campo))).AsString();
}
}  // namespace

// p holds the line as it was when the dialog opened; the other arguments are what is typed now.
// The checks run in order and stop at the first failure, so the query runs only for values that
// passed the rest.
bool Valida_Detalle_Cuenta(const TPedido_Detalle_Cuenta& p, const QString& sBanco, const QString& sCta_Cte,
                           double fMonto) {
  const auto falla = [](const QString& sTexto) {
    Mensaje_Opciones(sTexto, QStringLiteral("Ingreso de Detalle Cuenta"), TTipoDialogo::Advertencia, {TBoton::Aceptar});
    return false;
  };
  if (sBanco.trimmed().isEmpty()) return falla(QStringLiteral("Debe ingresar código Banco."));
  if (sCta_Cte.trimmed().isEmpty()) return falla(QStringLiteral("Debe ingresar Cuenta Corriente Banco."));
  // The reason APERTURA lets a line of amount zero through.
  if (fMonto == 0 && p.sMotivo.trimmed() != QLatin1String("APERTURA"))
    return falla(QStringLiteral("Monto debe ser mayor a cero."));
  // The balance already has the line's old amount taken off, so only the increase counts against
  // it. With 1000 to distribute and lines of 600 and 300, the balance is 100: the second line may
  // rise to 400, but 401 is refused. A new line has an old amount of 0, so its whole amount is
  // compared.
  if (fMonto - p.fMonto > p.fSaldo) return falla(QStringLiteral("Monto no puede ser mayor al Saldo por distribuir."));
  // An empty previous bank marks a new line. A modified line skips the test, since its own stored
  // record could match.
  if (p.sBanco.trimmed().isEmpty()) {
    // Only stored lines count: two new lines of one account pass here (the save refuses them).
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Banco FROM KX_TES_TRAN_DET_CTA WHERE Empresa = :Empresa"));
    q.SQL.Add(QStringLiteral("AND Transaccion = :Transaccion AND Folio_Interno = :Folio_Interno"));
    q.SQL.Add(QStringLiteral("AND Banco = :Banco AND Cta_Cte = :Cta_Cte"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(p.sEmpresa.trimmed());
    q.ParamByName(QStringLiteral("Transaccion")).AsString(p.sTransaccion.trimmed());
    q.ParamByName(QStringLiteral("Folio_Interno")).AsString(p.sFolio_Interno.trimmed());
    q.ParamByName(QStringLiteral("Banco")).AsString(sBanco.trimmed());
    q.ParamByName(QStringLiteral("Cta_Cte")).AsString(sCta_Cte.trimmed());
    q.Open();
    const bool existe = !q.IsEmpty();
    q.Close();
    if (existe) {
      Mensaje_Opciones(QStringLiteral("Cuenta Banco ya ha sido igresada."), kCaption_Linea, TTipoDialogo::Advertencia,
                       {TBoton::Aceptar});
      return false;
    }
  }
  return true;
}

QString Motivo_Monto_Cuenta(const QString& sCampo, double fMonto, const QString& sMoneda, TFecha dFecha) {
  return Motivo_Monto_Moneda(sCampo, fMonto, kMascara_Monto, sMoneda, dFecha);
}

// The search works on a copy, so the bank typed stays as it was when nothing is chosen.
bool Busca_Banco_Detalle(const TPedido_Detalle_Cuenta& p, QString& sBanco) {
  QString sCustodio = sBanco;
  if (!Ayuda_Custodio(sempresa_usuario, p.sMoneda, kTipo_Cuenta, sCustodio, p.dFecha)) return false;
  sBanco = sCustodio;
  return true;
}

// Only the account is taken from the search; whatever it leaves in the currency copy, sId_Rel and
// sNro_Rel is dropped.
bool Busca_Cuenta_Detalle(const TPedido_Detalle_Cuenta& p, const QString& sBanco, QString& sCta_Cte) {
  QString sCuenta = sCta_Cte;
  QString sMoneda = p.sMoneda;
  QString sId_Rel, sNro_Rel;
  if (!Ayuda_Cuentas(kTipo_Cuenta, sempresa_usuario, QString(), sBanco, sCuenta, sMoneda, p.dFecha, sId_Rel, sNro_Rel))
    return false;
  sCta_Cte = sCuenta;
  return true;
}

// The row to write must be current before the call. False means the table was not written, and
// Inserta relies on this to discard its appended row.
bool Ingresa_Detalle_Cuenta(TMovimiento_Tesoreria& movimiento, const QString& sEmpresa, const QString& sTransaccion,
                            const QString& sFolio_Interno, double fSaldo, const QString& sBanco,
                            const QString& sCta_Cte, double fMonto) {
  TPedido_Detalle_Cuenta p;
  p.sEmpresa = sEmpresa;
  p.sTransaccion = sTransaccion;
  p.sFolio_Interno = sFolio_Interno;
  p.fSaldo = fSaldo;
  p.sBanco = sBanco;
  p.sCta_Cte = sCta_Cte;
  p.fMonto = fMonto;
  // Currency, date and reason come from the movement, not from the line, so the dialog can search
  // and check without access to the movement.
  p.sMoneda = movimiento.Texto(QStringLiteral("Moneda_Movimiento")).trimmed();
  p.dFecha = movimiento.Fecha_Movimiento();
  p.sMotivo = movimiento.Texto(QStringLiteral("Motivo_Operacion"));
  // Closing with OK is not enough: the dialog must also have set bResult.
  if (Dialogos().Ejecutar_Formulario(p) != mrOk || !p.bResult) return false;
  TTablaMemoria& t = movimiento.T_Det_Ctas;
  if (t.IsEmpty()) return false;
  // Past the end there is no row to write, so the last one is taken, which is where an appended
  // line stands.
  if (t.Eof()) t.Last();
  t.FieldByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  t.FieldByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  t.FieldByName(QStringLiteral("Folio_Interno")).AsString(sFolio_Interno);
  // Bank and account are stored trimmed and in upper case, however they were typed.
  t.FieldByName(QStringLiteral("Banco")).AsString(p.sBanco.trimmed().toUpper());
  t.FieldByName(QStringLiteral("Cta_Cte")).AsString(p.sCta_Cte.trimmed().toUpper());
  t.FieldByName(QStringLiteral("Monto")).AsFloat(p.fMonto);
  return true;
}

TDetalle_Cuentas::TDetalle_Cuentas(TMovimiento_Tesoreria& movimiento) : m_(movimiento) {}

// The state of the buttons is taken here and not followed afterwards, so this must run again when
// the movement enters or leaves an entry state.
void TDetalle_Cuentas::Muestra() {
  sCaption = QStringLiteral("Detalle Cuentas para Movimiento ") + m_.Texto(QStringLiteral("Folio_Interno"));
  bBotones = m_.En_Edicion();
}

void TDetalle_Cuentas::Activa() {
  TTablaMemoria& t = m_.T_Det_Ctas;
  // A table with rows is not loaded again, because that would lose lines not saved yet.
  if (t.IsEmpty()) {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Empresa, Transaccion, Folio_Interno, Banco, Cta_Cte, Monto"));
    q.SQL.Add(QStringLiteral("FROM KX_TES_TRAN_DET_CTA WHERE Empresa = :Empresa AND Transaccion = :Transaccion"));
    q.SQL.Add(QStringLiteral("AND Folio_Interno = :Folio_Interno"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(m_.Texto(QStringLiteral("Empresa")).trimmed());
    q.ParamByName(QStringLiteral("Transaccion")).AsString(m_.Texto(QStringLiteral("Transaccion")).trimmed());
    q.ParamByName(QStringLiteral("Folio_Interno")).AsString(m_.Folio());
    q.Open();
    t.Llena_Desde(q);
    q.Close();
  }
  Recalcula();
}

// Sums again from the rows instead of adjusting the old total. An amount of 1000 with lines of 600
// and 250 gives a total of 850 and a balance of 150; with no lines the balance is the whole
// amount.
void TDetalle_Cuentas::Recalcula() {
  TTablaMemoria& t = m_.T_Det_Ctas;
  fTotal = 0;
  const int monto = t.Indice_Campo(QStringLiteral("Monto"));
  for (int f = 0; f < t.RecordCount(); ++f) fTotal += t.Celda(f, monto).AsFloat();
  fSaldo = m_.Numero(QStringLiteral("monto_um_cartera")) - fTotal;
  // The current row is lost here: whoever needs a given row must place it again after this call.
  t.First();
}

bool TDetalle_Cuentas::Inserta() {
  if (!bBotones) return false;
  TTablaMemoria& t = m_.T_Det_Ctas;
  // The row is appended before the dialog opens, because Ingresa_Detalle_Cuenta fills the current
  // row and refuses an empty table.
  t.Append();
  const int fila = t.RecordCount() - 1;
  const bool aceptada = Ingresa_Detalle_Cuenta(m_, m_.Texto(QStringLiteral("Empresa")).trimmed(),
                                               m_.Texto(QStringLiteral("Transaccion")).trimmed(), m_.Folio(), fSaldo,
                                               QString(), QString(), 0);
  // Only the line the dialog left unwritten is discarded; an accepted one stays whatever it holds.
  if (!aceptada) {
    // RecNo counts from 1 and fila from 0: appended to two rows, the new line has fila 2 and RecNo
    // 3.
    t.RecNo(fila + 1);
    t.Delete();
  }
  Recalcula();
  return aceptada;
}

bool TDetalle_Cuentas::Modifica(int iFila) {
  TTablaMemoria& t = m_.T_Det_Ctas;
  if (!bBotones || iFila < 0 || iFila >= t.RecordCount()) return false;
  // A row with no company is treated as blank and cannot be modified.
  if (Texto_Fila(t, iFila, "Empresa").trimmed().isEmpty()) return false;
  t.RecNo(iFila + 1);
  // Passing the line's bank marks it as a modification. fSaldo still counts the old amount as
  // distributed, as Valida_Detalle_Cuenta expects.
  const bool aceptada = Ingresa_Detalle_Cuenta(m_, Texto_Fila(t, iFila, "Empresa"), Texto_Fila(t, iFila, "Transaccion"),
                                               Texto_Fila(t, iFila, "Folio_Interno"), fSaldo,
                                               Texto_Fila(t, iFila, "Banco"), Texto_Fila(t, iFila, "Cta_Cte"),
                                               t.Celda(iFila, t.Indice_Campo(QStringLiteral("Monto"))).AsFloat());
  Recalcula();
  return aceptada;
}

bool TDetalle_Cuentas::Elimina(int iFila) {
  TTablaMemoria& t = m_.T_Det_Ctas;
  if (!bBotones || iFila < 0 || iFila >= t.RecordCount()) return false;
  if (Texto_Fila(t, iFila, "Empresa").trimmed().isEmpty()) return false;
  if (Mensaje_Botones(QStringLiteral("Esta seguro de borrar el registro?"),
                      QStringLiteral("Asignación de clasificaciones"), TTipoDialogo::Confirmacion, TBoton::Aceptar,
                      {TBoton::Aceptar, TBoton::Cancelar}) != mrOk)
    return false;
  // Placed only after the user confirms, since Delete works on the current row.
  t.RecNo(iFila + 1);
  t.Delete();
  Recalcula();
  return true;
}

void TDetalle_Cuentas::Cierra() {
  // A warning only, since nothing here stops the closing. A balance of exactly zero closes without
  // a box.
  if (fSaldo > 0)
    Mensaje_Opciones(QStringLiteral("Aun falta por distribuir un saldo de : \n") +
                         Muestra_Numero_Mascara(fSaldo, QStringLiteral("###,###,###,###,###,###.####")),
                     QStringLiteral("ADVERTENCIA"), TTipoDialogo::Advertencia, {TBoton::Aceptar});
}
