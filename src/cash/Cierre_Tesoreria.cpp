/*
 * Has Existe_Cierre look for a covering close and builds the refusal message around the suffix it
 * fills in, so a caller only has to stop on true.
 */
#include "Cierre_Tesoreria.h"

#include "Cierres.h"
#include "Mensajes.h"

bool Cierre_Tesoreria_Bloquea(const QString& sEmpresa, const QString& sCartera, TFecha dFecha,
                              const QString& sCaption) {
  QString sSufijo;
  if (!Existe_Cierre(QStringLiteral("TESORE"), sEmpresa, sCartera, QString(), dFecha, sSufijo)) return false;
  // The suffix is joined without blanks, so it must bring its own.
  Mensaje_Opciones(QStringLiteral("Las Operaciones se encuentran") + sSufijo + QStringLiteral("al ") + dFecha.Texto() +
                       QStringLiteral("\n") + QStringLiteral("No puede Confirmar Transacción ") + QStringLiteral("\n"),
                   sCaption, TTipoDialogo::Error, {TBoton::Aceptar});
  return true;
}
