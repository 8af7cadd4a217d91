#pragma once
// Fixture of the maturity tests: the test database with a "VCTO" folio counter of company
// "001", the lookup modules the screen uses, and helpers to plant cash-flow rows and read them
// back in one line each.
#include <QStringList>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Calculo_Vencimientos.h"
#include "Fecha.h"

class TPruebaVencimientos : public TPruebaBaseDatos {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A "VCTO" row of the coupon key (company "001", COMPRA, the folio, item 1, the coupon).
  void Planta_Fila(const QString& sFolio, const QString& sFecha_Mov, const QString& sFecha_Pago, double fMonto_UM,
                   double fPagado_UM, int iCupon = 3, const QString& sFolio_Omd = QStringLiteral("15"),
                   const QString& sBanco = {}, const QString& sCuenta = {});
  // The key's rows: folio|due date|payment date|UM due|MC due|UM paid|MC paid|bank, by coupon.
  QStringList Filas_Clave(const QString& sFolio_Omd = QStringLiteral("15"));
  int Filas(const QString& sTabla, const QString& sCondicion = QStringLiteral("1 = 1"));
  int Folio_Actual();
  QStringList Mensajes();  // the boxes shown since the last call

  static QString F(int anio, int mes, int dia);  // stored date text

 private:
  struct TModulos;
  std::shared_ptr<TModulos> modulos_;
};
