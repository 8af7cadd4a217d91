#pragma once
// What the cash-balance screen prints and shows from the stored balances: the payment summary of
// the grid's current account, the classifications counted as deposits and as certificates of
// deposit, and the total position of "Fecha Hasta" per portfolio and currency (cash, deposits and
// certificates held on the day, receivables and payables).
#include <QString>
#include <array>

#include "Consulta.h"
#include "Dialogos.h"
#include "Fecha.h"
#include "Tabla_Memoria.h"

// "Resumen de Pagos ": the receivables and payables of one grid row, in the order shown
// (CUENTAS_POR_COBRAR, CUENTAS_POR_PAGAR, CUENTAS_POR_COBRAR_LIQ, CUENTAS_POR_PAGAR_LIQ,
// CUENTAS_POR_COBRAR_PEN, CUENTAS_POR_PAGAR_PEN).
struct TPedido_Resumen_Pagos final : TPedido_Formulario {
  static constexpr const char* kTipo = "Resumen_Pagos";
  QString Tipo() const override { return QLatin1String(kTipo); }
  std::array<double, 6> Montos{};
};
// The grid columns the payment summary shows, in its order.
const std::array<QString, 6>& Columnas_Resumen_Pagos();
// The payment summary's picture: "SALDOCAJA"/"DECIMALES" decimals, "###,###,###,###.####"
// without the parameter.
QString Mascara_Resumen_Pagos();

// "Tipo Clasificación": the two codes shown on entry (stored "TIPCLA" and "TIPCLA2") and, after
// "&Aceptar" (bAceptado), the codes stored and chosen.
struct TPedido_Tipo_Clasificacion final : TPedido_Formulario {
  static constexpr const char* kTipo = "Tipo_Clasificacion";
  QString Tipo() const override { return QLatin1String(kTipo); }
  QString sTipo_Clasificacion1;  // deposits
  QString sTipo_Clasificacion2;  // certificates of deposit
  bool bAceptado = false;
};
// The classifications offered: those used by some instrument, by code (CODIGO_OBJETO,
// DESCRIPCION_OBJETO).
void Llena_Clasificaciones(TTablaMemoria& T);
void Lee_Tipos_Clasificacion(QString& sTipo1, QString& sTipo2);
// Stores "TIPCLA" then "TIPCLA2". Database errors reach the caller.
void Graba_Tipos_Clasificacion(const QString& sTipo1, const QString& sTipo2);

// The total position of a day over the run key's selected companies and portfolios.
class TPosicion_Total {
 public:
  TPosicion_Total();
  ~TPosicion_Total();
  TPosicion_Total(const TPosicion_Total&) = delete;
  TPosicion_Total& operator=(const TPosicion_Total&) = delete;

  // The codes of the last accepted classification dialog; empty until then.
  QString sTipo_Clasificacion1;
  QString sTipo_Clasificacion2;
  // Cartera, Moneda, fecha_saldo, Banco, Cta_Cte, Saldo, Deposito, Certificado_Deposito,
  // Cuentas_por_Cobrar, Cuentas_por_Pagar.
  TTablaMemoria Posicion;
  // Per Cartera, Moneda and Fecha_Saldo the sums of the position rows, by Cartera and Moneda
  // (CARTERA, MONEDA, FECHA_SALDO, SALDO, DEPOSITO, CERTIFICADO_DEPOSITO, CUENTAS_POR_COBRAR,
  // CUENTAS_POR_PAGAR).
  TQuery Qry_Reporte;

  // The classification dialog through the dialog seam; the codes change only when accepted.
  void Elige_Clasificaciones();
  // The position rows of the day for the current codes, then the report rows. Database errors
  // (EErrorBaseDatos) reach the caller.
  void Calcula(TFecha dDia);
  // The first report row's date; the zero date without rows.
  TFecha Fecha_Reporte() const;

 private:
  QString sTabla_;  // the name under which the position rows are published
};
