/*
 * Checks that a flow's paid MC amount still belongs to the date, account and amounts it is about
 * to be stored with. Calcula_Pagado_MC converts the paid UM, rounds it and calls Sella_Pagado,
 * which copies the payment's present data into its base; Pagado_Vigente later compares base and
 * payment. The stamp must therefore come after the last change to the payment. TMonedas_Pago
 * supplies account and portfolio currencies from a cache that lives as long as the object.
 */
#include "Pago_Flujo.h"

#include "DMLeer_valor_Cambio.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Carteras.h"
#include "DM_FuncionesMemory.h"

namespace {

bool Igual(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }

QString Cuenta_Texto(const QString& sBanco, const QString& sCuenta) {
  return sCuenta.trimmed().isEmpty() ? QStringLiteral("sin cuenta") : sBanco.trimmed() + "/" + sCuenta.trimmed();
}

double Redondea(const QString& sMoneda, double fValor, TFecha dFecha) {
  return Redondea_Moneda_Mem(sMoneda.trimmed(), fValor, dFecha.Es_Nula() ? dFecha : dFecha.Solo_Fecha());
}

// The payment is the flow's own as the selection read it: nothing new is stored of its money.
// Where the account does not decide the currency, a read payment given another account is too.
bool Como_Leido(const TPago_Flujo& p) {
  const TBase_Pagado& b = p.base;
  // The amounts are compared exactly, without a tolerance. That works because the base holds
  // copies of the payment's own numbers, not recalculated ones.
  return b.origen == TOrigen_Pagado::Leido && b.De(p.fUM, p.fMC) &&
         b.dFecha.Solo_Fecha() == p.dFecha_Pago.Solo_Fecha() &&
         (!p.bCuenta_Manda || (Igual(b.sBanco, p.sBanco) && Igual(b.sCuenta, p.sCuenta)));
}

}  // namespace

// The enum's values are the letters themselves, so a cast gives the code. Ninguno is character
// zero and needs its own letter.
QString TBase_Pagado::Codigo() const {
  return origen == TOrigen_Pagado::Ninguno ? QStringLiteral("X") : QString(QLatin1Char(static_cast<char>(origen)));
}

// Text other than the four letters, "X" and blank included, becomes Ninguno, which Pagado_Vigente
// refuses as soon as something is paid.
TOrigen_Pagado TBase_Pagado::Origen_De(const QString& s) {
  const QString c = s.trimmed();
  if (c == QLatin1String("L")) return TOrigen_Pagado::Leido;
  if (c == QLatin1String("C")) return TOrigen_Pagado::Convertido;
  if (c == QLatin1String("T")) return TOrigen_Pagado::Tecleado;
  if (c == QLatin1String("P")) return TOrigen_Pagado::Propio;
  return TOrigen_Pagado::Ninguno;
}

QString TMonedas_Pago::Cuenta(const QString& sEmpresa, const QString& sBanco, const QString& sCuenta, TFecha dFecha) {
  // The separator keeps the parts of the key apart: bank "1" with account "23" must not share an
  // entry with bank "12" and account "3". The day is part of the key because the currency is
  // looked up per date.
  const QString k = sEmpresa.trimmed() + '\x1f' + sBanco.trimmed() + '\x1f' + sCuenta.trimmed() + '\x1f' +
                    QString::number(dFecha.Solo_Fecha().Dias(), 'f', 0);
  auto it = cuentas_.constFind(k);
  if (it != cuentas_.constEnd()) return *it;
  QString sMoneda, a, b, c, d, e;
  Datos_Cuenta(sEmpresa, QStringLiteral("BCO"), sBanco, sCuenta, dFecha, sMoneda, a, b, c, d, e);
  // An empty currency is cached too, so an account without a valid one is looked up once per day
  // asked for.
  cuentas_.insert(k, sMoneda.trimmed());
  return sMoneda.trimmed();
}

QString TMonedas_Pago::Cartera(const QString& sEmpresa, const QString& sCartera) {
  const QString k = sEmpresa.trimmed() + '\x1f' + sCartera.trimmed();
  auto it = carteras_.constFind(k);
  if (it != carteras_.constEnd()) return *it;
  QString sDescripcion, sEntidad, sMoneda, sProrrateo;
  bool bEncontrada = false;
  Leer_Cartera(sEmpresa, sCartera, sDescripcion, sEntidad, sMoneda, sProrrateo, bEncontrada);
  carteras_.insert(k, sMoneda.trimmed());
  return sMoneda.trimmed();
}

QString Moneda_Pagado_Requerida(const TPago_Flujo& p, TMonedas_Pago& monedas) {
  if (!p.bCuenta_Manda) return p.sMoneda_Flujo.trimmed();
  if (p.sCuenta.trimmed().isEmpty()) return p.sMoneda_UM.trimmed();
  return monedas.Cuenta(p.sEmpresa, p.sBanco, p.sCuenta, p.dFecha_Mov);
}

// The tests run from the general to the particular and the first that fails gives the reason.
// Callers that need only the answer may pass a null sMotivo.
bool Pagado_Vigente(const TPago_Flujo& p, TMonedas_Pago& monedas, QString* sMotivo) {
  auto falla = [sMotivo](const QString& s) {
    if (sMotivo) *sMotivo = s;
    return false;
  };
  // A payment of zero in both amounts passes whatever its base says, so an unpaid flow needs no
  // stamp.
  if ((p.fUM == 0 && p.fMC == 0) || Como_Leido(p)) return true;
  const TBase_Pagado& b = p.base;
  // A read payment whose date or account changed is not known to be in the new account's
  // currency: it is made again from its UM.
  if (b.origen == TOrigen_Pagado::Ninguno || b.origen == TOrigen_Pagado::Leido)
    return falla(QStringLiteral("sus montos pagados no se calcularon para la fecha y la cuenta del pago"));
  if (!b.De(p.fUM, p.fMC))
    return falla(QStringLiteral("sus montos pagados cambiaron sin volver a calcular el monto MC"));
  const QString sRequerida = Moneda_Pagado_Requerida(p, monedas);
  if (sRequerida.isEmpty()) return falla("la cuenta " + Cuenta_Texto(p.sBanco, p.sCuenta) + " no tiene moneda vigente");
  const QString sMoneda = b.sMoneda;
  if (!Igual(sMoneda, sRequerida))
    return falla("el monto MC está en " +
                 (sMoneda.trimmed().isEmpty() ? QStringLiteral("otra moneda") : sMoneda.trimmed()) + " y el pago (" +
                 Cuenta_Texto(p.sBanco, p.sCuenta) + ") es en " + sRequerida);
  // Ninguno and Leido have left by now, so this date test binds Convertido and Tecleado. Propio is
  // exempt because the flow's own amounts due do not depend on a rate of the day.
  if (b.origen != TOrigen_Pagado::Propio && b.dFecha.Solo_Fecha() != p.dFecha_Pago.Solo_Fecha())
    return falla(
        "el monto MC se calculó para el " + (b.dFecha.Es_Nula() ? QStringLiteral("pago sin fecha") : b.dFecha.Texto()) +
        " y la fecha de pago es " + (p.dFecha_Pago.Es_Nula() ? QStringLiteral("vacía") : p.dFecha_Pago.Texto()));
  // Without an account the bank alone does not decide what a typed MC is in.
  if (b.origen == TOrigen_Pagado::Tecleado && p.bCuenta_Manda &&
      (!Igual(b.sCuenta, p.sCuenta) || (!p.sCuenta.trimmed().isEmpty() && !Igual(b.sBanco, p.sBanco))))
    return falla("el monto MC se ingresó para la cuenta " + Cuenta_Texto(b.sBanco, b.sCuenta) + " y el pago es por " +
                 Cuenta_Texto(p.sBanco, p.sCuenta));
  return true;
}

bool Convierte_Pagado(const QString& sDesde, const QString& sHasta, TFecha dFecha, double fMonto, double& fResultado,
                      QString& sTitulo, QString& sMensaje) {
  // The result goes through a local, so fResultado keeps its old value on failure. A zero amount
  // gives zero without asking for a rate, so it succeeds even on a day that has none.
  double fValor = 0;
  // The day's rate: a payment's time of day is not part of its date.
  const TFecha dDia = dFecha.Es_Nula() ? dFecha : dFecha.Solo_Fecha();
  if (fMonto != 0 &&
      !conversion_unidad_mon(sDesde, sHasta, QStringLiteral("BC"), dDia, fMonto, fValor, sTitulo, sMensaje))
    return false;
  fResultado = fValor;
  return true;
}

// The conversion fills a local first: when it fails, neither the payment nor its base has changed.
// The stamp comes last so that it records the rounded MC.
bool Calcula_Pagado_MC(TPago_Flujo& p, const QString& sMoneda, QString& sTitulo, QString& sMensaje) {
  double fMC = 0;
  if (!Convierte_Pagado(p.sMoneda_UM, sMoneda, p.dFecha_Pago, p.fUM, fMC, sTitulo, sMensaje)) return false;
  // An account cannot pay what its currency cannot hold.
  p.fMC = Redondea(sMoneda, fMC, p.dFecha_Pago);
  Sella_Pagado(p, TOrigen_Pagado::Convertido, sMoneda);
  return true;
}

void Sella_Pagado(TPago_Flujo& p, TOrigen_Pagado origen, const QString& sMoneda) {
  p.base.origen = origen;
  p.base.sMoneda = sMoneda.trimmed();
  p.base.dFecha = p.dFecha_Pago;
  p.base.sBanco = p.sBanco.trimmed();
  p.base.sCuenta = p.sCuenta.trimmed();
  p.base.fUM = p.fUM;
  p.base.fMC = p.fMC;
}

QString Texto_Pagado_Vencido(const QString& sFila, const QString& sMotivo) {
  return "No se grabó el pago de " + sFila + ": " + sMotivo +
         ".\nVuelva a ingresar la fecha o la cuenta del pago para calcular sus montos.";
}
