/*
 * Holds one current account's movements in a memory table, lets the manual ones be added, changed
 * or removed there, and writes the result back to KX_TES_CTACTE. Loading fills the table newest
 * first, and the balances are then accumulated from the bottom row up. Accepted edits touch only
 * memory and set bPendiente; Graba_CtaCte later writes them in one transaction and does nothing
 * when the flag is clear. That write finds its rows by sIdentidad_Cta and sNro_Cuenta, so it has
 * to run before either changes or the table is emptied.
 */
#include "Movimientos_CtaCte.h"

#include <optional>

#include "DM_Ayuda_Custodios.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Interfaz_XRT.h"
#include "Mensajes.h"
#include "Transaccion.h"

namespace {

// One list of these defines the memory table and also the INSERT of Graba_CtaCte, so each name
// must be a real column of KX_TES_CTACTE. The size counts for text; the other types carry 0.
struct TColumna {
  const char* nombre;
  TTipoCampo tipo;
  int tamano;
};
const TColumna kColumnas[] = {
    {"EMPRESA", TTipoCampo::Texto, 10},
    {"IDENTIDAD_CTA", TTipoCampo::Texto, 10},
    {"NRO_CUENTA", TTipoCampo::Texto, 30},
    {"FECHA_MOVIMIENTO", TTipoCampo::Fecha, 0},
    {"MONTO_MOVIMIENTO", TTipoCampo::Flotante, 0},
    {"SALDO", TTipoCampo::Flotante, 0},
    {"ORIGEN_MOVIMIENTO", TTipoCampo::Texto, 10},
    {"FECHA_CONFIRMACION", TTipoCampo::Fecha, 0},
    {"MONTO_CONFIRMACION", TTipoCampo::Flotante, 0},
    {"SALDO_CONFIRMADO", TTipoCampo::Flotante, 0},
    {"TRANSACCION_TES", TTipoCampo::Texto, 10},
    {"FOLIO_INTERNO_TES", TTipoCampo::Texto, 15},
    {"TRANSACCION_OMD", TTipoCampo::Texto, 10},
    {"FOLIO_INTERNO_OMD", TTipoCampo::Flotante, 0},
    {"ITEM_OMD", TTipoCampo::Entero, 0},
    {"NRO_CUPON_VCTO", TTipoCampo::Entero, 0},
    {"FECHA_OPERACION", TTipoCampo::Fecha, 0},
    {"TIPO_CONFIRMACION", TTipoCampo::Texto, 10},
    {"CONFIRMADO_POR", TTipoCampo::Texto, 30},
    {"FECHA_HORA", TTipoCampo::Fecha, 0},
    {"COMPONENTE", TTipoCampo::Texto, 10},
    {"Version", TTipoCampo::Entero, 0},
};

void Aviso(const QString& s) {
  Mensaje_Opciones(s, kCaption_Movimientos_Cta, TTipoDialogo::Advertencia, {TBoton::Aceptar});
}

// The zero date becomes a null value, which Graba_CtaCte stores as NULL.
QVariant Fecha_Valor(TFecha d) { return d.Es_Nula() ? QVariant() : QVariant(d.A_QDateTime_Sin_Zona()); }

}  // namespace

TMovimientos_CtaCte::TMovimientos_CtaCte() {
  Tmp_CtaCte.setObjectName(QStringLiteral("Tmp_CtaCte"));
  for (const TColumna& c : kColumnas) {
    TDefCampo& d = Tmp_CtaCte.Agrega_Campo(QLatin1String(c.nombre), c.tipo, c.tamano);
    // The folio is a float but identifies an operation, so it gets no amount mask: 1234 must not
    // show as 1,234.00.
    if (c.tipo == TTipoCampo::Flotante && QLatin1String(c.nombre) != QLatin1String("FOLIO_INTERNO_OMD"))
      d.Mascara = QStringLiteral("###,###,###,###.00");
  }
}

// False when the trimmed account is the one already loaded: nothing is saved or read again. True
// says the account changed, not that its rows could be read, since carga_cta shows a read error
// itself.
bool TMovimientos_CtaCte::Cambia_Cuenta(const QString& sIdentidad, const QString& sNro) {
  if (sIdentidad.trimmed() + QLatin1Char('-') + sNro.trimmed() ==
      sIdentidad_Cta.trimmed() + QLatin1Char('-') + sNro_Cuenta.trimmed())
    return false;
  // Pending edits belong to the old account, so they are written while the two key fields still
  // name it.
  Graba_CtaCte();
  sIdentidad_Cta = sIdentidad.trimmed();
  sNro_Cuenta = sNro.trimmed();
  carga_cta();
  return true;
}

void TMovimientos_CtaCte::Limpia_Cuenta() {
  Graba_CtaCte();
  sIdentidad_Cta.clear();
  sNro_Cuenta.clear();
  Tmp_CtaCte.EmptyTable();
  if (Refresca) Refresca();
}

void TMovimientos_CtaCte::carga_cta() {
  // Edits still pending would be lost with the EmptyTable below. After Cambia_Cuenta has saved
  // them the flag is clear and this returns at once.
  Graba_CtaCte();
  Tmp_CtaCte.EmptyTable();
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT * FROM KX_TES_CTACTE"));
    q.SQL.Add(QStringLiteral("WHERE NRO_CUENTA = :Cuenta AND IDENTIDAD_CTA = :Identidad AND EMPRESA = :Empresa"));
    // Recalcula_Saldos relies on this order: the last row must be the oldest.
    q.SQL.Add(QStringLiteral("ORDER BY FECHA_MOVIMIENTO DESC, TRANSACCION_OMD DESC"));
    q.ParamByName(QStringLiteral("Cuenta")).AsString(sNro_Cuenta);
    q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad_Cta);
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
    q.Open();
    Tmp_CtaCte.Llena_Desde(q);
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  Recalcula_Saldos();
}

// Running totals from the last row, the oldest, up to the first, starting at zero; a null amount
// adds 0. Amounts 30, -20, 100 from top to bottom give balances 110, 80, 100. Stored balances are
// overwritten in memory only, and bPendiente is left alone, so just loading an account writes
// nothing.
void TMovimientos_CtaCte::Recalcula_Saldos() {
  const int iMonto = Tmp_CtaCte.Indice_Campo(QStringLiteral("MONTO_MOVIMIENTO"));
  const int iConfirmado = Tmp_CtaCte.Indice_Campo(QStringLiteral("MONTO_CONFIRMACION"));
  const int iSaldo = Tmp_CtaCte.Indice_Campo(QStringLiteral("SALDO"));
  const int iSaldo_Conf = Tmp_CtaCte.Indice_Campo(QStringLiteral("SALDO_CONFIRMADO"));
  double fSaldo = 0, fSaldo_Conf = 0;
  for (int i = Tmp_CtaCte.RecordCount() - 1; i >= 0; --i) {
    fSaldo += Tmp_CtaCte.Valor(i, iMonto).toDouble();
    fSaldo_Conf += Tmp_CtaCte.Valor(i, iConfirmado).toDouble();
    Tmp_CtaCte.Asigna(i, iSaldo, fSaldo);
    Tmp_CtaCte.Asigna(i, iSaldo_Conf, fSaldo_Conf);
  }
  if (Refresca) Refresca();
}

// Decides which rows the user may edit and which ones Graba_CtaCte inserts again. The constant
// must stay equal to the 'MANUAL' literal of its DELETE, or rows would be duplicated or lost.
bool TMovimientos_CtaCte::Manual(int iFila) {
  return Tmp_CtaCte.Valor(iFila, Tmp_CtaCte.Indice_Campo(QStringLiteral("ORIGEN_MOVIMIENTO"))).toString().trimmed() ==
         kOrigen_Manual;
}

// Edits the row's amounts and confirmation date through the entry form. Nothing is written to the
// row unless the form is accepted, but the callers have already stamped it, so on false they must
// undo that themselves. The movement date is not copied back from the form.
bool TMovimientos_CtaCte::Dialogo(int iFila) {
  auto v = [this, iFila](const char* n) { return Tmp_CtaCte.Valor(iFila, Tmp_CtaCte.Indice_Campo(QLatin1String(n))); };
  TPedido_Ingreso_Movimientos p;
  p.dFecha_Movimiento = TFecha::Desde(v("FECHA_MOVIMIENTO").toDateTime());
  if (v("FECHA_MOVIMIENTO").isNull()) p.dFecha_Movimiento = {};
  p.fMonto_Movimiento = v("MONTO_MOVIMIENTO").toDouble();
  p.dFecha_Confirmacion =
      v("FECHA_CONFIRMACION").isNull() ? TFecha() : TFecha::Desde(v("FECHA_CONFIRMACION").toDateTime());
  p.fMonto_Confirmacion = v("MONTO_CONFIRMACION").toDouble();
  QString sTipo_Transferencia, sTransferencia, sReferencia, sId_Rel, sNro_Rel;
  // Only the currency is used, on the movement's day or the server's when the row has no date; the
  // other results are dropped.
  Datos_Cuenta(sempresa_usuario, QStringLiteral("BCO"), sIdentidad_Cta, sNro_Cuenta,
               p.dFecha_Movimiento.Es_Nula() ? Obtiene_Fecha_Servidor() : p.dFecha_Movimiento, p.sMoneda,
               sTipo_Transferencia, sTransferencia, sReferencia, sId_Rel, sNro_Rel);
  if (Dialogos().Ejecutar_Formulario(p) != mrOk) return false;
  auto a = [this, iFila](const char* n, const QVariant& x) {
    Tmp_CtaCte.Asigna(iFila, Tmp_CtaCte.Indice_Campo(QLatin1String(n)), x);
  };
  a("MONTO_MOVIMIENTO", p.fMonto_Movimiento);
  // A confirmation date left blank takes the movement's date.
  a("FECHA_CONFIRMACION", Fecha_Valor(p.dFecha_Confirmacion.Es_Nula() ? p.dFecha_Movimiento : p.dFecha_Confirmacion));
  a("MONTO_CONFIRMACION", p.fMonto_Confirmacion);
  bPendiente = true;
  return true;
}

// Adds a manual row dated as the selected one, or with the server's date when the index is out of
// range. It needs an account, and refuses a second manual movement on the same day, times ignored.
bool TMovimientos_CtaCte::Inserta(int iFila) {
  if (sNro_Cuenta.isEmpty() && sIdentidad_Cta.isEmpty()) return false;
  const int iFecha = Tmp_CtaCte.Indice_Campo(QStringLiteral("FECHA_MOVIMIENTO"));
  const int iOrigen = Tmp_CtaCte.Indice_Campo(QStringLiteral("ORIGEN_MOVIMIENTO"));
  TFecha dFecha;
  if (iFila >= 0 && iFila < Tmp_CtaCte.RecordCount())
    dFecha = TFecha::Desde(Tmp_CtaCte.Valor(iFila, iFecha).toDateTime()).Solo_Fecha();
  else
    dFecha = Obtiene_Fecha_Servidor().Solo_Fecha();
  for (int i = 0; i < Tmp_CtaCte.RecordCount(); ++i)
    if (Tmp_CtaCte.Valor(i, iOrigen).toString().trimmed() == kOrigen_Manual &&
        TFecha::Desde(Tmp_CtaCte.Valor(i, iFecha).toDateTime()).Solo_Fecha() == dFecha) {
      Aviso(QStringLiteral("No se puede ingresar mas de un movimiento \"MANUAL\" el mismo día "));
      return false;
    }
  // The new row goes right after the selected one.
  const int iNueva = iFila >= 0 && iFila < Tmp_CtaCte.RecordCount() ? iFila + 1 : Tmp_CtaCte.RecordCount();
  Tmp_CtaCte.Append();
  const int iUltima = Tmp_CtaCte.RecordCount() - 1;
  // Shifts from the end so that no row is overwritten before it is copied. With three rows and the
  // first selected, row 2 goes to 3, row 1 to 2, and row 1 is then blanked for the new movement.
  for (int i = iUltima; i > iNueva; --i)
    for (int c = 0; c < Tmp_CtaCte.FieldCount(); ++c) Tmp_CtaCte.Asigna(i, c, Tmp_CtaCte.Valor(i - 1, c));
  for (int c = 0; c < Tmp_CtaCte.FieldCount(); ++c) Tmp_CtaCte.Asigna(iNueva, c, QVariant());
  auto a = [this, iNueva](const char* n, const QVariant& x) {
    Tmp_CtaCte.Asigna(iNueva, Tmp_CtaCte.Indice_Campo(QLatin1String(n)), x);
  };
  a("FECHA_MOVIMIENTO", Fecha_Valor(dFecha));
  a("EMPRESA", sempresa_usuario);
  a("IDENTIDAD_CTA", sIdentidad_Cta);
  a("NRO_CUENTA", sNro_Cuenta);
  a("SALDO", 0.0);
  a("ORIGEN_MOVIMIENTO", kOrigen_Manual);
  a("SALDO_CONFIRMADO", 0.0);
  for (const char* n : {"TRANSACCION_TES", "FOLIO_INTERNO_TES", "TRANSACCION_OMD"}) a(n, QString());
  a("TIPO_CONFIRMACION", kOrigen_Manual);
  a("CONFIRMADO_POR", sLogin_sistema);
  a("FECHA_HORA", Fecha_Valor(Obtiene_Fecha_Servidor()));
  if (!Dialogo(iNueva)) {
    // RecNo counts from 1, the row indexes from 0.
    Tmp_CtaCte.RecNo(iNueva + 1);
    Tmp_CtaCte.Delete();
    return false;
  }
  Recalcula_Saldos();
  return true;
}

bool TMovimientos_CtaCte::Modifica(int iFila) {
  if (iFila < 0 || iFila >= Tmp_CtaCte.RecordCount()) return false;
  if (!Manual(iFila)) {
    Aviso(QStringLiteral("No se pueden modificar movimientos con origen distinto a \"MANUAL\""));
    return false;
  }
  // The whole row is kept because the stamps below go in before the form opens; a cancel puts
  // every field back.
  std::vector<QVariant> antes;
  for (int c = 0; c < Tmp_CtaCte.FieldCount(); ++c) antes.push_back(Tmp_CtaCte.Valor(iFila, c));
  auto a = [this, iFila](const char* n, const QVariant& x) {
    Tmp_CtaCte.Asigna(iFila, Tmp_CtaCte.Indice_Campo(QLatin1String(n)), x);
  };
  a("SALDO_CONFIRMADO", 0.0);
  a("TIPO_CONFIRMACION", kOrigen_Manual);
  a("CONFIRMADO_POR", sLogin_sistema);
  a("FECHA_HORA", Fecha_Valor(Obtiene_Fecha_Servidor()));
  if (!Dialogo(iFila)) {
    for (int c = 0; c < Tmp_CtaCte.FieldCount(); ++c) Tmp_CtaCte.Asigna(iFila, c, antes[c]);
    return false;
  }
  Recalcula_Saldos();
  return true;
}

// Removes the row from memory only. The database loses it at the next Graba_CtaCte, which deletes
// the account's manual rows and inserts those that remain.
bool TMovimientos_CtaCte::Elimina(int iFila) {
  if (iFila < 0 || iFila >= Tmp_CtaCte.RecordCount()) return false;
  if (!Manual(iFila)) {
    Aviso(QStringLiteral("No se pueden eliminar movimientos con origen distinto a \"MANUAL\""));
    return false;
  }
  Tmp_CtaCte.RecNo(iFila + 1);
  Tmp_CtaCte.Delete();
  bPendiente = true;
  Recalcula_Saldos();
  return true;
}

// The balance update of a single movement: the account's two fields plus the XRT key terms, which
// bring :Empresa and the transaction, folio and component parameters.
QString Sentencia_Saldos_CtaCte() {
  return QStringLiteral(
             "UPDATE KX_TES_CTACTE SET SALDO = :Saldo, SALDO_CONFIRMADO = :Saldo_Conf WHERE IDENTIDAD_CTA = "
             ":Identidad AND NRO_CUENTA = :Cuenta AND ") +
         Clave_CtaCte_XRT();
}

// Replaces all the account's manual rows with those in memory and updates the balances of the
// others, in one transaction. True when nothing was pending. On a database error it shows the
// message, returns false and leaves bPendiente set, so the next call tries again.
bool TMovimientos_CtaCte::Graba_CtaCte() {
  if (!bPendiente) return true;
  std::optional<EErrorBaseDatos> error;
  try {
    TTransaccion t;
    TQuery borra;
    borra.SQL.Add(QStringLiteral(
        "DELETE FROM KX_TES_CTACTE WHERE NRO_CUENTA = :Cuenta AND IDENTIDAD_CTA = :Identidad AND EMPRESA = :Empresa"
        " AND ORIGEN_MOVIMIENTO = 'MANUAL'"));
    borra.ParamByName(QStringLiteral("Cuenta")).AsString(sNro_Cuenta);
    borra.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad_Cta);
    borra.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
    borra.ExecSQL();
    TQuery inserta;
    QStringList nombres, marcas;
    for (const TColumna& c : kColumnas) {
      nombres << QLatin1String(c.nombre);
      marcas << QLatin1Char(':') + QLatin1String(c.nombre);
    }
    inserta.SQL.Add(QStringLiteral("INSERT INTO KX_TES_CTACTE (") + nombres.join(QStringLiteral(", ")) +
                    QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // A generated movement keeps what the XRT screens wrote on it; only its balances are the screen's.
    TQuery saldos;
    saldos.SQL.Add(Sentencia_Saldos_CtaCte());
    for (int i = 0; i < Tmp_CtaCte.RecordCount(); ++i) {
      auto v = [this, i](const char* n) { return Tmp_CtaCte.Valor(i, Tmp_CtaCte.Indice_Campo(QLatin1String(n))); };
      if (Manual(i)) {
        for (const TColumna& c : kColumnas) {
          TParametro& p = inserta.ParamByName(QLatin1String(c.nombre));
          const QVariant x = v(c.nombre);
          // The query is reused for each row, so a null must clear the value bound for the
          // previous one.
          if (x.isNull())
            p.Clear();
          else if (c.tipo == TTipoCampo::Fecha)
            p.AsDateTime(TFecha::Desde(x.toDateTime()));
          else
            p.Value(x);
        }
        inserta.ExecSQL();
      } else {
        saldos.ParamByName(QStringLiteral("Saldo")).AsFloat(v("SALDO").toDouble());
        saldos.ParamByName(QStringLiteral("Saldo_Conf")).AsFloat(v("SALDO_CONFIRMADO").toDouble());
        saldos.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
        saldos.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad_Cta);
        saldos.ParamByName(QStringLiteral("Cuenta")).AsString(sNro_Cuenta);
        // Null texts are bound as empty text, and a null folio below as 0, the blank forms that
        // the key terms match.
        saldos.ParamByName(QStringLiteral("Tran_Tes")).AsString(Texto_Clave(v("TRANSACCION_TES").toString()));
        saldos.ParamByName(QStringLiteral("Folio_Tes")).AsString(Texto_Clave(v("FOLIO_INTERNO_TES").toString()));
        saldos.ParamByName(QStringLiteral("Tran_Omd")).AsString(Texto_Clave(v("TRANSACCION_OMD").toString()));
        saldos.ParamByName(QStringLiteral("Folio_Omd")).AsFloat(v("FOLIO_INTERNO_OMD").toDouble());
        saldos.ParamByName(QStringLiteral("Componente")).AsString(Texto_Clave(v("COMPONENTE").toString()));
        saldos.ExecSQL();
      }
    }
    // A failed commit must not reach the line that clears bPendiente.
    if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    error = e;
  }
  // Shown after the try block, when the transaction and its queries are already destroyed.
  if (error) {
    Muestra_Error_SQL(*error);
    return false;
  }
  bPendiente = false;
  return true;
}
