/*
 * Writes an amount under its field's mask, reads that text back under the same mask set to the
 * currency's decimals, and words the refusal when the reading fails.
 */
#include "Monto_Moneda.h"

#include "Lector_Numero.h"
#include "Redondeo.h"

QString Motivo_Monto_Moneda(const QString& sCampo, double fMonto, const QString& sMascara, const QString& sMoneda,
                            TFecha dFecha) {
  const QString sCodigo = sMoneda.trimmed();
  const int iDecimales = Decimales_Campo_Moneda(sCodigo, dFecha);
  if (iDecimales < 0) return {};
  const QString sMascara_Moneda = Mascara_Con_Decimales(sMascara, iDecimales);
  // Written with the field's own mask, so that decimals beyond the currency's count are still in
  // the text when it is read back.
  const QString sMonto = Muestra_Numero_Edicion(fMonto, sMascara);
  const TLectura_Numero l = Lee_Numero_Mascara(sMonto, sMascara_Moneda);
  if (l.bOk) return {};
  const QString sAviso = Aviso_Edicion(sMonto, sMascara_Moneda);
  return QStringLiteral("¡Valor Ingresado No es válido!\n") + sCampo + QStringLiteral(": \"") + sMonto +
         QStringLiteral("\"\n") + (sAviso.isEmpty() ? l.sError : sAviso) + QStringLiteral("\nLa moneda ") + sCodigo +
         QStringLiteral(" admite ") + QString::number(iDecimales) +
         (iDecimales == 1 ? QStringLiteral(" decimal.") : QStringLiteral(" decimales."));
}
