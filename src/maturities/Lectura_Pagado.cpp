/*
 * Finds the currency a flow's paid MC is in, converts amounts that were read, and adds amounts up
 * by currency. The first two functions return SQL expressions to embed where the flow has the
 * given alias; Moneda_Pagado_Flujo falls back on Moneda_Flujo when no earlier rule applies.
 */
#include "Lectura_Pagado.h"

#include "Clave_Flujo.h"
#include "Egring.h"
#include "Formato.h"
#include "Pago_Flujo.h"

// NULLIF turns a blank currency into NULL so that COALESCE moves on to the portfolio's; MAX keeps
// the subquery to one value.
QString Moneda_Flujo(const QString& a) {
  return "COALESCE(NULLIF(RTRIM(" + a +
         ".MONEDA_CARTERA), ''), (SELECT MAX(mp_f.Moneda_Cartera) FROM KX_FIN_CARTERAS mp_f" +
         " WHERE mp_f.Cod_Empresa = " + a + ".EMPRESA AND mp_f.Cod_Cartera = " + a + ".CARTERA))";
}

QString Moneda_Pagado_Flujo(const QString& a) {
  const QString sCon_Cuenta = "NOT (" + Texto_Blanco_O_Nulo(a + ".CUENTA_BANCO") + ")";
  const QString sCaja = "EXISTS (SELECT 1 FROM KX_SYS_TRAN_IMPLIC mp_i WHERE mp_i.Codigo_Transaccion = " + a +
                        ".EMPRESA AND mp_i.Implicancia = 'MOVTO_CAJA')";
  // Only an account in force on the due date counts, not on the payment date; without one the
  // result is NULL.
  const QString sCuenta = "(SELECT MAX(mp_c.Moneda) FROM KX_SYS_ID_CTA mp_c WHERE mp_c.Codigo_Identidad = " + a +
                          ".EMPRESA AND mp_c.Tipo_Cuenta = 'BCO' AND mp_c.Identidad_cta = " + a +
                          ".CODIGO_BANCO AND mp_c.Nro_Cuenta = " + a + ".CUENTA_BANCO AND mp_c.Fecha_Desde <= " + a +
                          ".FECHA_MOV AND (mp_c.Fecha_Hasta IS NULL OR mp_c.Fecha_Hasta >= " + a + ".FECHA_MOV))";
  // The first rule that fits wins, so a recorded currency beats any deduction. The last NULL is
  // for an ambiguous amount: 100 paid in both UM and MC, where 100 UM and 90000 MC were due.
  return "(CASE WHEN " + a + ".MONTO_MC_PAGADO = 0 THEN NULL WHEN NOT (" +
         Texto_Blanco_O_Nulo(a + ".MONEDA_MC_PAGADO") + ") THEN RTRIM(" + a + ".MONEDA_MC_PAGADO) WHEN " + a +
         ".ORIGEN_PAGO = '?' THEN NULL WHEN " + sCon_Cuenta + " AND (" + sCaja + " OR " + Condicion_Liga_Vigente(a) +
         ") THEN " + sCuenta + " WHEN " + Texto_Blanco_O_Nulo(a + ".CUENTA_BANCO") + " AND " + sCaja + " AND " + a +
         ".MONTO_MC_PAGADO = " + a + ".MONTO_UM_PAGADO AND " + a + ".MONTO_MC_MOVIMIENTO <> " + a +
         ".MONTO_UM_MOVIMIENTO THEN NULL ELSE " + Moneda_Flujo(a) + " END)";
}

bool Convierte_Leido(const QString& sDesde, const QString& sHasta, TFecha dFecha, double fMonto, double& fResultado,
                     QString& sMotivo) {
  const QString d = sDesde.trimmed(), h = sHasta.trimmed();
  // Must precede the equality test, or two blank currencies would pass as the same one.
  if (d.isEmpty()) {
    sMotivo = QStringLiteral("no se sabe en qué moneda se pagó");
    return false;
  }
  if (d == h) {
    fResultado = fMonto;
    return true;
  }
  QString sTitulo, sMensaje;
  if (h.isEmpty() || !Convierte_Pagado(d, h, dFecha, fMonto, fResultado, sTitulo, sMensaje)) {
    sMotivo = h.isEmpty()                       ? QStringLiteral("no se sabe a qué moneda convertir")
              : sMensaje.simplified().isEmpty() ? "sin cambio de " + d + " a " + h
                                                : sMensaje.simplified();
    return false;
  }
  return true;
}

void TTotales_Moneda::Suma(const QString& sMoneda, double fMonto) { sumas_[sMoneda.trimmed()] += fMonto; }

// Uses find, not [], so asking for an absent currency adds no entry to Texto.
double TTotales_Moneda::Suma_De(const QString& sMoneda) const {
  auto it = sumas_.find(sMoneda.trimmed());
  return it == sumas_.end() ? 0.0 : it->second;
}

QString TTotales_Moneda::Texto(const QString& sMascara, const QString& sSeparador) const {
  if (sumas_.empty()) return Formatea_Numero(0, sMascara);
  QStringList l;
  for (const auto& [sMoneda, fSuma] : sumas_)
    l << Formatea_Numero(fSuma, sMascara) + QLatin1Char(' ') +
             (sMoneda.isEmpty() ? QStringLiteral("sin moneda") : sMoneda);
  return l.join(sSeparador);
}
