#include "Editor_Pago.h"

#include "Consulta.h"
#include "Cuenta_Pago.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Carteras.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Mensajes.h"

namespace {

const QString kCuenta = QStringLiteral("BCO");

void Aviso(const QString& sTexto, const QString& sCaption) {
  Mensaje_Opciones(sTexto, sCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
}

QString Moneda_De_Cuenta(const TFila_Pago& f, const QString& sBanco, const QString& sCuenta) {
  // No account, no currency of its own: nothing to look up.
  if (sBanco.trimmed().isEmpty() || sCuenta.trimmed().isEmpty()) return {};
  QString sMoneda, a, b, c, d, e;
  Datos_Cuenta(f.sEmpresa, kCuenta, sBanco, sCuenta, f.dFecha_Mov, sMoneda, a, b, c, d, e);
  return sMoneda;
}

}  // namespace

QString Moneda_Operacion(const TFila_Pago& f) {
  TQuery q;
  q.SQL.Add("SELECT a.Moneda_Operacion  FROM kx_tra_omd a  WHERE a.empresa = :empresa    AND " +
            Dialecto().Folio_Texto(QStringLiteral("a.folio_interno")) +
            " = :folio_interno   AND a.transaccion = :transaccion ");
  q.ParamByName(QStringLiteral("empresa")).AsString(f.sEmpresa);
  q.ParamByName(QStringLiteral("folio_interno")).AsString(f.sFolio_Interno_Omd);
  q.ParamByName(QStringLiteral("transaccion")).AsString(f.sTransaccion_Omd);
  q.Open();
  return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("Moneda_Operacion")).AsString();
}

bool Banco_Valido(const QString& sBanco, TFecha dFecha) {
  if (sBanco.trimmed().isEmpty() || Valida_Custodio_Moneda(sempresa_usuario, QString(), sBanco, kCuenta, dFecha))
    return true;
  Aviso(QStringLiteral("Debe Ingresar Codigo Banco Válido"), QStringLiteral("Ingreso de datos"));
  return false;
}

bool Cuenta_Valida(const QString& sBanco, const QString& sCuenta, TFecha dFecha) {
  if (sCuenta.trimmed().isEmpty() || Valida_Custodio(sempresa_usuario, kCuenta, sBanco, sCuenta, dFecha)) return true;
  Aviso(QStringLiteral("Debe Ingresar Cuenta Banco Válida"), QStringLiteral("Ingreso de datos"));
  return false;
}

TEditor_Pago::TEditor_Pago(const TFila_Pago& fila, bool bMovto_Caja, TFecha dHasta)
    : Fila(fila), bMovto_Caja_(bMovto_Caja), dHasta_(dHasta) {}

void TEditor_Pago::Marca() {
  Fila.sModificado = QStringLiteral("S");
  bMarcada = true;
}

void TEditor_Pago::Abre() {
  sMoneda_Operacion.clear();
  sMoneda_Cuenta.clear();
  if (transaccion_implica_Mem(Fila.sTransaccion_Omd, QStringLiteral("FORWARD")) ||
      transaccion_implica_Mem(Fila.sTransaccion_Omd, QStringLiteral("SPOT")))
    sMoneda_Operacion = Fila.sMoneda_Instrum;
  else
    sMoneda_Operacion = Moneda_Operacion(Fila);
  // Without "MOVTO_CAJA" the paid MC is in the flow's own MC currency (a currency leg's is the
  // leg's): converted into the operation's, a dollar purchase's peso flow would be paid in dollars.
  if (!bMovto_Caja_) sMoneda_Cuenta = Moneda_Flujo_MC();
  if (Fila.fMonto_UM_Pagado == 0 && Fila.fMonto_MC_Pagado == 0) {
    if (!bMovto_Caja_) {
      Fila.fMonto_UM_Pagado = Fila.fMonto_UM_Movimiento;
      Fila.fMonto_MC_Pagado = Fila.fMonto_MC_Movimiento;
      Sella(TOrigen_Pagado::Propio);
      return;
    }
    QString sBanco, sCuenta;
    Cuenta_Defecto_Dialogo(Fila, dHasta_, sBanco, sCuenta);
    Fila.sCodigo_Banco = sBanco;
    Fila.sCuenta_Banco = sCuenta;
    sMoneda_Cuenta = Moneda_De_Cuenta(Fila, sBanco, sCuenta);
    if (Fila.dFecha_Pago.Es_Nula()) Fila.dFecha_Pago = Fila.dFecha_Mov;
    Fila.fMonto_UM_Pagado = Fila.fMonto_UM_Movimiento;
    // Made for the payment date: the due date unless the row has its own.
    if (!Calcula_MC()) {
      Fila.fMonto_MC_Pagado = 0;
      Fila.Base_MC = {};
    }
    Marca();
    return;
  }
  sMoneda_Cuenta = Moneda_De_Cuenta(Fila, Fila.sCodigo_Banco, Fila.sCuenta_Banco);
}

TPago_Flujo TEditor_Pago::Pago() const { return Fila.Pago(bMovto_Caja_, monedas_); }

QString TEditor_Pago::Moneda_Destino_MC() const { return Moneda_Pagado_Requerida(Pago(), monedas_); }

bool TEditor_Pago::Calcula_MC() {
  // Without a currency to make it in (an account not valid) the row stays stale, without a box.
  if (Moneda_Destino_MC().trimmed().isEmpty()) return false;
  return Calcula_MC_Fila(Fila, bMovto_Caja_, monedas_);
}

void TEditor_Pago::Sella(TOrigen_Pagado origen) {
  TPago_Flujo p = Pago();
  Sella_Pagado(p, origen, origen == TOrigen_Pagado::Propio ? p.sMoneda_Flujo : Moneda_Destino_MC());
  Fila.Toma_Pago(p);
}

bool TEditor_Pago::Vigente(QString* sMotivo) const { return Pagado_Vigente(Pago(), monedas_, sMotivo); }

bool TEditor_Pago::Cambia_Cuenta(const QString& sBanco_Anterior, const QString& sCuenta_Anterior) {
  // Without "MOVTO_CAJA" the account does not decide the currency of the paid MC.
  if (!bMovto_Caja_) return true;
  const QString sMoneda_Anterior = sMoneda_Cuenta;
  sMoneda_Cuenta = Moneda_De_Cuenta(Fila, Fila.sCodigo_Banco, Fila.sCuenta_Banco);
  // Amounts made for another account's currency are made again for this one; a row without a
  // payment date, or whose account has no currency, stays stale (its save refuses it).
  if (Vigente() || Fila.dFecha_Pago.Es_Nula()) return true;
  if (!Fila.sCuenta_Banco.trimmed().isEmpty() && sMoneda_Cuenta.trimmed().isEmpty()) return true;
  if (Calcula_MC()) return true;
  // No rate for the new account's currency on the payment date: after the conversion's box the
  // row keeps the account its amounts are made for.
  Fila.sCodigo_Banco = sBanco_Anterior;
  Fila.sCuenta_Banco = sCuenta_Anterior;
  sMoneda_Cuenta = sMoneda_Anterior;
  return false;
}

bool TEditor_Pago::Sale_Fecha(TFecha dFecha, bool bLegible) {
  const TFecha dAnterior = Fila.dFecha_Pago;
  Fila.dFecha_Pago = bLegible ? dFecha : Fecha_Nula;
  if (!Fila.dFecha_Pago.Es_Nula() && Fila.dFecha_Pago < Fila.dFecha_Mov.Solo_Fecha()) {
    Aviso(QStringLiteral("Fecha de Pago no debe ser Menor a Fecha de Mov./Vcto."), QStringLiteral("ERROR"));
    return false;
  }
  // The day left as it was, with amounts that hold for it, changes nothing: the dialog takes back
  // what it shows (a typed MC too). A stale row is made again.
  if (!Fila.dFecha_Pago.Es_Nula() && !dAnterior.Es_Nula() && Fila.dFecha_Pago.Solo_Fecha() == dAnterior.Solo_Fecha() &&
      Vigente()) {
    Fila.dFecha_Pago = dAnterior;
    return true;
  }
  if (Fila.dFecha_Pago.Es_Nula()) {
    Fila.fMonto_UM_Pagado = 0;
    Fila.fMonto_MC_Pagado = 0;
    Fila.Base_MC = {};
  } else if (!Calcula_MC()) {
    // No rate on the new date: the amounts are stale until a date with one, and the row is not marked.
    return true;
  }
  Marca();
  return true;
}

bool TEditor_Pago::Sale_Monto_UM(double fMonto) {
  const double fAnterior = Fila.fMonto_UM_Pagado;
  Fila.fMonto_UM_Pagado = fMonto;
  if (fMonto == 0) {
    Fila.dFecha_Pago = Fecha_Nula;
    Fila.fMonto_MC_Pagado = 0;
    Fila.Base_MC = {};
    Marca();
    return true;
  }
  if (Fila.dFecha_Pago.Es_Nula()) {
    Aviso(QStringLiteral("Debe Ingresar Fecha de Pago Válida"), QStringLiteral("Ingreso de datos"));
    return true;
  }
  // Left as it was, with amounts that hold: nothing is made again.
  if (fMonto == fAnterior && Vigente()) return true;
  if (!Calcula_MC()) return true;
  Marca();
  return true;
}

bool TEditor_Pago::Sale_Monto_MC(double fMonto) {
  const double fAnterior = Fila.fMonto_MC_Pagado;
  Fila.fMonto_MC_Pagado = fMonto;
  if (fMonto == 0) {
    Fila.dFecha_Pago = Fecha_Nula;
    Fila.fMonto_UM_Pagado = 0;
    Fila.Base_MC = {};
    Marca();
    return true;
  }
  if (Fila.dFecha_Pago.Es_Nula()) {
    Aviso(QStringLiteral("Debe Ingresar Fecha de Pago Válida"), QStringLiteral("Ingreso de datos"));
    return true;
  }
  // Left as it was, with amounts that hold: the UM is not made again from it.
  if (fMonto == fAnterior && Vigente()) return true;
  // The typed MC is in the flow's MC currency: the identity when it is the UM's.
  if (!bMovto_Caja_) {
    QString sTitulo, sMensaje;
    double fUM = 0;
    if (!Convierte_Pagado(Moneda_Flujo_MC(), Fila.sMoneda_Instrum, Fila.dFecha_Pago, fMonto, fUM, sTitulo, sMensaje)) {
      Mensaje_Opciones(sMensaje, sTitulo, TTipoDialogo::Error, {TBoton::Aceptar});
      return true;
    }
    // The UM's currency cannot hold more than its rule's decimals, as the MC made from a UM.
    Fila.fMonto_UM_Pagado = Redondea_Moneda_Mem(Moneda_UM().trimmed(), fUM, Fila.dFecha_Pago.Solo_Fecha());
  }
  // Typed for this account and date.
  Sella(TOrigen_Pagado::Tecleado);
  Marca();
  return true;
}

bool TEditor_Pago::Sale_Banco(const QString& sBanco) {
  const QString sAnterior = Fila.sCodigo_Banco;
  const bool bCambia = sBanco.trimmed() != sAnterior.trimmed();
  Fila.sCodigo_Banco = sBanco;
  if (!Banco_Valido(sBanco, Fila.dFecha_Mov)) return false;
  if (bCambia && !Cambia_Cuenta(sAnterior, Fila.sCuenta_Banco)) return false;
  Marca();
  return true;
}

bool TEditor_Pago::Sale_Cuenta(const QString& sCuenta) {
  const QString sAnterior = Fila.sCuenta_Banco;
  const bool bCambia = sCuenta.trimmed() != sAnterior.trimmed();
  Fila.sCuenta_Banco = sCuenta;
  if (!Cuenta_Valida(Fila.sCodigo_Banco, sCuenta, Fila.dFecha_Mov)) return false;
  if (bCambia && !Cambia_Cuenta(Fila.sCodigo_Banco, sAnterior)) return false;
  Marca();
  return true;
}

bool TEditor_Pago::Busca_Banco() {
  QString sBanco = Fila.sCodigo_Banco;
  if (!Ayuda_Custodio(sempresa_usuario, QString(), kCuenta, sBanco, Fila.dFecha_Mov)) return false;
  const QString sAnterior = Fila.sCodigo_Banco;
  const bool bCambia = sBanco.trimmed() != sAnterior.trimmed();
  Fila.sCodigo_Banco = sBanco;
  return !bCambia || Cambia_Cuenta(sAnterior, Fila.sCuenta_Banco);
}

QString TEditor_Pago::Moneda_MC() const {
  if (!bMovto_Caja_) return Moneda_Flujo_MC();
  // Without an account the paid MC is in the UM's unit.
  if (Fila.sCuenta_Banco.trimmed().isEmpty()) return Moneda_UM();
  return !sMoneda_Cuenta.trimmed().isEmpty() ? sMoneda_Cuenta : Moneda_Flujo_MC();
}

QString TEditor_Pago::Moneda_Flujo_MC() const { return Pago().sMoneda_Flujo; }

bool TEditor_Pago::Es_Pata_Divisa() const {
  return transaccion_implica_Mem(Fila.sTransaccion, QStringLiteral("DIVISA"));
}

bool TEditor_Pago::Busca_Cuenta() {
  // The search's currency filter; the row's account keeps its currency until another is chosen.
  QString sFiltro;
  if (Es_Pata_Divisa())
    sFiltro = Fila.sMoneda_Instrum;
  else
    sFiltro = bMovto_Caja_ ? QString() : sMoneda_Operacion;
  QString sCuenta = Fila.sCuenta_Banco, sMoneda = sFiltro, sId_Rel, sNro_Rel;
  if (Ayuda_Cuentas(kCuenta, sempresa_usuario, QString(), Fila.sCodigo_Banco, sCuenta, sMoneda, Fila.dFecha_Mov,
                    sId_Rel, sNro_Rel)) {
    // Chosen as a typed account is: amounts that hold for it stay, others are made again, and
    // without the day's rate the row keeps the account its amounts are made for.
    const QString sAnterior = Fila.sCuenta_Banco, sMoneda_Anterior = sMoneda_Cuenta;
    Fila.sCuenta_Banco = sCuenta;
    if (Cambia_Cuenta(Fila.sCodigo_Banco, sAnterior)) {
      sMoneda_Cuenta = sMoneda;
      return true;
    }
    sMoneda_Cuenta = sMoneda_Anterior;
  }
  // Closed without a choice, or the choice refused: a bank typed without leaving its field gets
  // the amounts made for it and the account kept, as leaving it would.
  Cambia_Cuenta(Fila.sCodigo_Banco, Fila.sCuenta_Banco);
  return false;
}

bool TEditor_Pago::Valida_Grabar(QString& sCampo) {
  if (!Banco_Valido(Fila.sCodigo_Banco, Fila.dFecha_Mov)) {
    sCampo = QStringLiteral("EdBanco");
    return false;
  }
  if (!Cuenta_Valida(Fila.sCodigo_Banco, Fila.sCuenta_Banco, Fila.dFecha_Mov)) {
    sCampo = QStringLiteral("EdCuenta");
    return false;
  }
  QString sMotivo;
  if (!Vigente(&sMotivo)) {
    Aviso(Texto_Pagado_Vencido(Fila.Texto_Flujo(), sMotivo), QStringLiteral("Ingreso de datos"));
    sCampo = QStringLiteral("DBDateEdit1");
    return false;
  }
  return true;
}

TBanco_Cuenta_Pago::TBanco_Cuenta_Pago(const TFila_Pago& actual)
    : sMoneda_Operacion(Moneda_Operacion(actual)), actual_(actual) {}

bool TBanco_Cuenta_Pago::Busca_Banco() {
  QString s = sBanco;
  if (!Ayuda_Custodio(sempresa_usuario, QString(), kCuenta, s, actual_.dFecha_Mov)) return false;
  sBanco = s;
  return true;
}

bool TBanco_Cuenta_Pago::Busca_Cuenta() {
  QString sMoneda = transaccion_implica_Mem(actual_.sTransaccion, QStringLiteral("DIVISA")) ? actual_.sMoneda_Instrum
                                                                                            : sMoneda_Operacion;
  QString s = sCuenta, sId_Rel, sNro_Rel;
  if (!Ayuda_Cuentas(kCuenta, sempresa_usuario, QString(), sBanco, s, sMoneda, actual_.dFecha_Mov, sId_Rel, sNro_Rel))
    return false;
  sCuenta = s;
  return true;
}

bool TBanco_Cuenta_Pago::Valida_Grabar(QString& sCampo) {
  if (!Banco_Valido(sBanco, actual_.dFecha_Mov)) {
    sCampo = QStringLiteral("EdBanco");
    return false;
  }
  if (!Cuenta_Valida(sBanco, sCuenta, actual_.dFecha_Mov)) {
    sCampo = QStringLiteral("EdCuenta");
    return false;
  }
  return true;
}
