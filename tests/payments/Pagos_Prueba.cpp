#include "Pagos_Prueba.h"

void TPruebaPagos::Planta_Trabajo(const QString& sPid, const QString& sFolio, TFecha dCreacion) {
  Ejecuta(QStringLiteral("INSERT INTO KX_TES_EGRING_PAGOS (EMPRESA, FOLIO_INTERNO, TRANSACCION, PID, FECHA_CREACION) "
                         "VALUES ('001', '%1', 'VCTO', '%2', '%3')")
              .arg(sFolio, sPid, dCreacion.Texto_Almacen()));
}

QStringList TPruebaPagos::Folios_Trabajo(const QString& sPid) {
  const QString t = Valor(
      "SELECT group_concat(FOLIO_INTERNO, ',') FROM (SELECT FOLIO_INTERNO FROM KX_TES_EGRING_PAGOS WHERE PID = '" +
      sPid + "' ORDER BY FOLIO_INTERNO)");
  return t.isEmpty() ? QStringList{} : t.split(QLatin1Char(','));
}
