#pragma once
// Fixture of the payments tests: the test database with company "001", portfolio "CUI", the
// transaction implications of the payments, and one due flow of March 2025 per origin of the
// selection (Planta_Origenes), with helpers to read the work table back in one line each.
#include <QStringList>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Fecha.h"
#include "Filas_Pagos.h"

class TPruebaPagos : public TPruebaBaseDatos {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A work row of a run, created at the given time.
  void Planta_Trabajo(const QString& sPid, const QString& sFolio, TFecha dCreacion);
  // FOLIO_INTERNO of the work rows of a run, in folio order.
  QStringList Folios_Trabajo(const QString& sPid);
  // TRANSACCION:FOLIO_INTERNO of the work rows of a run, sorted.
  QStringList Filas_Trabajo(const QString& sPid);

  // A cash-flow row of company "001", portfolio "CUI" (the OMD columns as given).
  struct TFlujo {
    QString sTransaccion = {};
    QString sFolio = {};
    QString sFecha_Mov = F(2025, 3, 15);
    double fMonto_UM = 100;
    double fMonto_MC = 3800000;
    QString sTransaccion_Omd = {};
    QString sFolio_Omd = QStringLiteral("NULL");
    int iItem = 0;
    int iCupon = 0;
    QString sNemotecnico = {};
    QString sMoneda_Cartera = QStringLiteral("CLP");
    QString sFecha_Pago = {};  // empty: unpaid
    double fPagado_UM = 0;
    double fPagado_MC = 0;
    QString sBanco = {};
    QString sCuenta = {};
    QString sTipo = QStringLiteral("I");
  };
  void Planta_Flujo(const TFlujo& f);
  // One flow per origin (see the fixture's source for each), with their operations.
  void Planta_Origenes();
  // A bank account of company "001" at the holder, valid from 2000; the holder is registered as an
  // identity, so that the bank and account searches find it.
  void Planta_Cuenta(const QString& sBanco, const QString& sCuenta, const QString& sMoneda);
  // UF at 38,000 and USD at 950 pesos on 31/03/2025, and the settlement folios ("LIQTES").
  void Planta_Cambios_Y_Folios_Liquidacion();
  // A switch of company "001" ("MOVTO_CAJA", "VALORIZANDO"...).
  void Planta_Bandera(const QString& sBandera);
  QStringList Mensajes();  // the boxes shown since the last call
  // A row edited as a dialog posts it: its paid amounts typed for its date and account.
  static void Sella_Tecleado(TFila_Pago& f, bool bMovto_Caja = false);
  // A row as a selection reads it: its paid amounts the flow's own.
  static void Como_Leida(TFila_Pago& f);

  static QString F(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia).Texto_Almacen(); }

 private:
  struct TModulos;
  std::shared_ptr<TModulos> modulos_;
};
