#pragma once
// Fixture of the treasury-movement tests: the test database with the lookup modules the
// movement uses, two companies with portfolios, the movement types, reasons and currencies,
// folio counters (company "002" has no pre-printed folios), patrimonies and bank accounts, and
// a scripted annulment dialog.
#include <QStringList>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Fecha.h"
#include "Movimiento_Tesoreria.h"

// A movement as the user types it.
struct TEntrada_Movimiento {
  TFecha dFecha = TFecha::Desde(2024, 3, 15);
  QString sTipo = QStringLiteral("I");
  QString sCartera = QStringLiteral("CUI");
  QString sMotivo = QStringLiteral("APORTE");
  QString sMoneda = QStringLiteral("CLP");
  double fMonto = 1500.5;
  QString sObservacion = QStringLiteral("APORTE INICIAL");
};

class TPruebaMovimientos : public TPruebaBaseDatos {
 protected:
  // A fixture that sets it before SetUp gets the demo data set instead of the rows above.
  bool bDemo = false;
  void SetUp() override;
  void TearDown() override;

  // A screen's movement for "MOVTES", created as the screen creates it.
  std::unique_ptr<TMovimiento_Tesoreria> Nuevo_Movimiento();
  // Insert, then the fields typed and the portfolio field left.
  void Ingresa(TMovimiento_Tesoreria& m, const TEntrada_Movimiento& e = {});
  // Insert, fill, confirm; the question answered Yes or No. True when it was saved.
  bool Graba_Nuevo(TMovimiento_Tesoreria& m, bool bConfirmar, const TEntrada_Movimiento& e = {});
  // The annulment dialog answers with a reason and a remark (or cancels).
  void Responde_Anulacion(bool bAcepta);

  int Filas(const QString& sTabla, const QString& sCondicion = QStringLiteral("1 = 1"));
  // The texts of the boxes shown since the last call.
  QStringList Mensajes();

  static QString F(int anio, int mes, int dia);  // stored date text

 private:
  struct TModulos;
  std::shared_ptr<TModulos> modulos_;
};
