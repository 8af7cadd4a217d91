#pragma once
// The leaf formulas of the valuation of one fixed-income position: the future flows of the
// development table discounted to a date, the balance of the current coupon accrued at a fixed
// rate, and the accrued factor of a floating rate over a period with rate resets and a limit
// window. Failures come back through ok, message and title; nothing is thrown, and no formula
// gives ok with an amount that is not finite.
#include <QString>
#include <vector>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// Qt 6.4's seeded string hash (QHash, QSet) leaves the AVX upper halves in use and a power then
// runs ten times slower (15 against 145 ns); the caches' indexes hash unseeded and do not, yet the
// search still slows 4-5x without a clear before each factor. The formulas clear them before
// their powers; the engine's code uses no AVX register itself, so nothing live is lost.
void Limpia_Registros_AVX();

// While one lives on a thread, Descuento_Flujos keeps from its last complete discount what a
// discount of the same flows at another rate does not change (the rate definition, the current
// coupon, the coupon range, each row's days, day base, flow and own discount rate) and reuses
// it for a call on the same table, descriptor, date and switches. For callers that discount one
// table many times with nothing else changing its rows, as the yield search does; results are
// the same as without it.
class TReuso_Descuento {
 public:
  TReuso_Descuento();
  ~TReuso_Descuento();
  TReuso_Descuento(const TReuso_Descuento&) = delete;
  TReuso_Descuento& operator=(const TReuso_Descuento&) = delete;
};

// The discounted capital of one coupon.
struct TArrayMemAmortizacionActualCost {
  double Nro_Cupon = 0;
  double ValorPteCupon = 0;
};
using TArray_Mem_Amortizacion_Actual_Cost = std::vector<TArrayMemAmortizacionActualCost>;

// Rows 1 to iUltimo_Cupon: the discounted capital of each coupon of the last discounting under
// "AMORTIZ_TIRK", for the amortized-cost reports. Only Descuento_Flujos writes it.
extern TArray_Mem_Amortizacion_Actual_Cost Array_Mem_Amortizacion_Actual_Cost;

// The interest factor of a discount or an accrual: compound (1 + r / B) ^ (d / D) when the
// interest type is "C", simple 1 + r / B x d / D otherwise. A zero or non-finite factor (day
// base 0, a power that cannot be computed) fails with "Calculo Descuento de Flujos" /
// "No se puede realizar calculo con una tasa de " + the rate, and gives 0.
double Factor_Descuento(const QString& sTipo_Interes, double fTasa, double fBase_Porcentual, double fDias,
                        double fDias_Base, bool& bOk, QString& sMensaje, QString& sTitulo);

// The sum of the flows of rows current..round(NRO_CUPONES) discounted to dFecha at fTasa plus
// each row's Tasa_de_Descuento, under the definition of sCod_Tasa: every flow from dFecha, or,
// chained, each over the days since the previous due date with the factors multiplied. The
// flow is the capital ("AMORTIZACION", "AMORTIZ_TIRK") or the whole coupon, from the original
// columns when sValor_Cupon_Original is "S". Rows outside the coupon range of the descriptor's
// COD_CALC_TIR_D are left out. Writes each included row's Factor_Descuento (the discounted
// flow) and, under "AMORTIZ_TIRK", Array_Mem_Amortizacion_Actual_Cost. A current coupon past
// the last row gives 0 with ok.
void Descuento_Flujos(TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes, const QString& sCod_Tasa,
                      const QString& sComponentes_Descuento, const QString& sValor_Cupon_Original,
                      bool bSolo_Primer_Flujo, bool bEncadenado, bool bCon_Cupon, TFecha dFecha, double fTasa,
                      double& fResultado, bool& bOk, QString& sMensaje, QString& sTitulo);

// Descuento_Flujos of every future flow, unchained, the coupon due on the date included.
void Descuenta_Flujos_Futuros(const QString& sCod_Tasa, TArray_Mem_Desarr& Array_Mem_Desarr,
                              const TReg_descriptor& RegDes, const QString& sComponentes_Descuento,
                              const QString& sValor_Cupon_Original, TFecha dFecha, double fTasa, double& fResultado,
                              bool& bOk, QString& sMensaje, QString& sTitulo);

// The par value as the future flows discounted at the descriptor's TASA_EFECTIVA under its
// TASA_VALOR_PAR, on the calculation date of the dates record (per conversion base).
void Valor_Par_Flujos_Futuros(TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes,
                              const TRegistro_Fechas& Reg_Fechas, bool bCon_Cupon,
                              const QString& sComponentes_Descuento, const QString& sValor_Cupon_Original,
                              double& fResultado, bool& bOk, QString& sMensaje, QString& sTitulo);

// The accrued fixed-rate par value (per conversion base): the balance at the start of the
// current coupon (cut coupons skipped, the calculation date moving to the next due date) grown
// at TASA_EFECTIVA under TASA_VALOR_PAR with the row's Dias_Base_PAR from the previous due
// date (the issue date for the first coupon). Capital components, or a first coupon without
// interest, give the balance itself.
void Valor_Par_Devengado_Fijo(const TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes,
                              const TRegistro_Fechas& Reg_Fechas, bool bCon_Cupon,
                              const QString& sComponentes_Descuento, const QString& sValor_Cupon_Original,
                              double& fResultado, bool& bOk, QString& sMensaje, QString& sTitulo);

// The balance at the start of the current coupon on dFecha_Calculo grown at fTasa under
// sCod_Tasa (with the row's Dias_Base_PAR) from the previous due date, or dFecha_Emision for the
// first coupon (per conversion base).
void Valor_Saldo_Insoluto(const QString& sCod_Tasa, const TArray_Mem_Desarr& Array_Mem_Desarr,
                          const TReg_descriptor& RegDes, const QString& sComponentes_Descuento,
                          const QString& sValor_Cupon_Original, TFecha dFecha_Emision, TFecha dFecha_Calculo,
                          double fTasa, double& fResultado, bool& bOk, QString& sMensaje, QString& sTitulo);

// The accrued floating-rate par value (per conversion base): balance x (1 + the accrued factor
// of the row's rate from the start of the current coupon to the calculation date). Writes the
// period start and end of the dates record; the rate lookups may write the table.
void Valor_Par_Devengado_Flotante(TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes,
                                  TRegistro_Fechas& Reg_Fechas, bool bCon_Cupon, const QString& sComponentes_Descuento,
                                  const QString& sValor_Cupon_Original, double& fResultado, bool& bOk,
                                  QString& sMensaje, QString& sTitulo);

// The accrued factor minus one of a floating rate over [dInicio, dFin]: in pieces of
// iVigencia_Valor days (the rate asked again at each reset through Obtener_Valor_Tasa_Flujo
// when bTasa_Propia), and, with bChequea_Limite, at the limit rate of Tasa_Equivalente_Limite
// inside its window. sAnualidad is the annuity text of the rate's conversion; sMetodo and
// sTabla_Futuros are handed to the rate lookup; sReal_Estimada carries the estimated/real mark
// in and out. A window that is open-ended ends with the period; a piece is split only when its
// window lies within it.
void Factor_Devengo_Flotante(const TReg_descriptor& RegDes, TRegistro_TasFlot& Reg_TasFlot,
                             TRegistro_Fechas& Reg_Fechas, TFecha dInicio, TFecha dFin,
                             TArray_Mem_Desarr& Array_Mem_Desarr, bool bTasa_Propia, const QString& sCod_Tasa,
                             double fValor_Tasa, int iDias_Base, const QString& sTipo_Interes,
                             const QString& sAnualidad, double fBase_Porcentual, const QString& sTipo_Calculo_Dias,
                             const QString& sPais, bool bChequea_Limite, int iVigencia_Valor, const QString& sMetodo,
                             const QString& sTabla_Futuros, double& fFactor, QString& sReal_Estimada, bool& bOk,
                             QString& sMensaje, QString& sTitulo);
