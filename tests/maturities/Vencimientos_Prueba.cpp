/*
 * Puts up and takes down the surroundings of a maturity test and reads its results back through
 * SQL. SetUp starts the base database, then the lookup modules, then the folio counter, and
 * TearDown clears them before the base is closed. The modules are reached through global pointers,
 * so just one such fixture can be live at a time. Rows go in through Planta_Fila and come back as
 * text, which lets a test compare whole rows at once.
 */
#include "Vencimientos_Prueba.h"

#include <QSqlQuery>

#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Carteras.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"

// Defined here so that the header needs no module headers; shared_ptr accepts the incomplete type
// there because its deleter is fixed by make_shared.
struct TPruebaVencimientos::TModulos {
  TdmIdentidad_Direccion identidad;
  TdmCarteras carteras;
  TdmComunInversiones inversiones;
  TdmAyuda_Nemotecnicos nemotecnicos;
};

QString TPruebaVencimientos::F(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia).Texto_Almacen(); }

void TPruebaVencimientos::SetUp() {
  TPruebaBaseDatos::SetUp();
  if (HasFatalFailure()) return;
  modulos_ = std::make_shared<TModulos>();
  // The globals only borrow the modules; modulos_ owns them.
  dmIdentidad_Direccion = &modulos_->identidad;
  dmCarteras = &modulos_->carteras;
  dmComunInversiones = &modulos_->inversiones;
  dmAyuda_Nemotecnicos = &modulos_->nemotecnicos;
  // The counter starts at 1, and that is the folio the first row written takes.
  Ejecuta({
      "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'VCTO', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)",
  });
}

void TPruebaVencimientos::TearDown() {
  // The globals are cleared before the modules are destroyed, so none is left pointing at a dead
  // object.
  dmIdentidad_Direccion = nullptr;
  dmCarteras = nullptr;
  dmComunInversiones = nullptr;
  dmAyuda_Nemotecnicos = nullptr;
  modulos_.reset();
  TPruebaBaseDatos::TearDown();
}

void TPruebaVencimientos::Planta_Fila(const QString& sFolio, const QString& sFecha_Mov, const QString& sFecha_Pago,
                                      double fMonto_UM, double fPagado_UM, int iCupon, const QString& sFolio_Omd,
                                      const QString& sBanco, const QString& sCuenta) {
  // An empty payment date stands for NULL, which must go in without quotes.
  const QString pago = sFecha_Pago.isEmpty() ? QStringLiteral("NULL") : "'" + sFecha_Pago + "'";
  // %3 and %4 appear twice each, so the UM and MC amounts of a planted row are equal.
  Ejecuta(QStringLiteral(
              "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
              "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, FECHA_PAGO, "
              "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, CODIGO_BANCO, CUENTA_BANCO) VALUES "
              "('001', 'VCTO', '%1', 'I', 'CUI', '%2', %3, %3, %4, %4, %5, 'COMPRA', %6, 1, %7, '%8', '%9')")
              .arg(sFolio, sFecha_Mov, QString::number(fMonto_UM), QString::number(fPagado_UM), pago, sFolio_Omd,
                   QString::number(iCupon), sBanco, sCuenta));
}

QStringList TPruebaVencimientos::Filas_Clave(const QString& sFolio_Omd) {
  QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
  // Joining a NULL with || makes the whole text NULL, hence the COALESCE on the columns that may
  // be empty; substr cuts the dates to the day.
  q.exec(
      "SELECT FOLIO_INTERNO || '|' || substr(FECHA_MOV, 1, 10) || '|' || COALESCE(substr(FECHA_PAGO, 1, 10), "
      "'NULL') || '|' || MONTO_UM_MOVIMIENTO || '|' || MONTO_MC_MOVIMIENTO || '|' || MONTO_UM_PAGADO || '|' || "
      "MONTO_MC_PAGADO || '|' || COALESCE(CODIGO_BANCO, '') FROM KX_TES_EGRING WHERE TRANSACCION = 'VCTO' AND "
      "FOLIO_INTERNO_OMD = " +
      sFolio_Omd + " ORDER BY NRO_CUPON, FECHA_MOV");
  QStringList filas;
  while (q.next()) filas << q.value(0).toString();
  return filas;
}

int TPruebaVencimientos::Filas(const QString& sTabla, const QString& sCondicion) {
  return Valor("SELECT COUNT(*) FROM " + sTabla + " WHERE " + sCondicion).toInt();
}

int TPruebaVencimientos::Folio_Actual() {
  return Valor(
             "SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET WHERE Codigo_Identidad = '001' AND "
             "Codigo_Transaccion = 'VCTO'")
      .toInt();
}

QStringList TPruebaVencimientos::Mensajes() {
  QStringList t = dialogos->Textos();
  // Emptying the list makes the next call return only the boxes shown after this one.
  dialogos->mensajes.clear();
  return t;
}
