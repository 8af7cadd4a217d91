/*
 * Values an instrument at a date in two stages: a par value, then a present value at a given rate,
 * plus the percentage the second is of the first. The entry points split on whether the instrument
 * has a descriptor ("S") and then on fixed or floating rate, down to a routine that gives a value
 * per conversion base, which is scaled to the nominal. The par value must come first, because the
 * percentage divides by it. The development table is shared state: the margin step writes discount
 * rates into its rows before the table is discounted. TEnsayo_Valor_Presente keeps the inputs that
 * stay the same while a search repeats the present value at different rates.
 */
#include "Valor_Par_Presente.h"

#include <cmath>

#include "DM_Funciones_Valorizacion.h"
#include "DM_Global_Var.h"
#include "Formulas_Valorizacion.h"
#include "Funciones_Valorizacion.h"
#include "Maneja_Excepcion.h"
#include "Proyecciones_Tasa_Basica.h"
#include "Redondeo.h"
#include "Tabla_Mem_Desarr.h"
#include "Tasa_Descuento_Codigo.h"

namespace {

// The two component codes that select principal only. They keep a value from being rebuilt from
// the percentage of par, and at maturity of a floating instrument they select the amortization
// instead of the whole coupon.
bool Es_Capital(const QString& sComponentes) {
  return sComponentes == QLatin1String("AMORTIZACION") || sComponentes == QLatin1String("AMORTIZ_TIRK");
}

// Nominal x value / BASE_CONVERSION; a base of 0 fails.
bool Escala_Base(double fNominales, double fValor, const TReg_descriptor& RegDes, double& fResultado, bool& bOk,
                 QString& sMensaje, QString& sTitulo) {
  // Tested before the division below. On failure fResultado keeps whatever the caller had in it,
  // so callers must look at bOk or at the returned flag before using it.
  if (RegDes.BASE_CONVERSION == 0) {
    bOk = false;
    sTitulo = QStringLiteral("Valuación");
    sMensaje = QStringLiteral("Base Conversión de Instrumento no puede ser igual a cero");
    return false;
  }
  // Values in the table are per conversion base, not per unit of nominal. With a nominal of
  // 1,000,000, a value of 98.5 and a base of 100, the result is 985,000.
  fResultado = fNominales * fValor / RegDes.BASE_CONVERSION;
  return true;
}

// The value of the flows per base (the outstanding balance under "SALINSOL", else the
// discounted future flows) scaled to the nominal.
void Valor_Flujos_Base(const QString& sValoriza_Sobre, const QString& sTasa_Definicion,
                       TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes,
                       const QString& sComponentes_Descuento, const QString& sValor_Cupon_Original,
                       const TRegistro_Fechas& Reg_Fechas, double tasa, double fNominales, double& fResultado,
                       bool& bOk, QString& sMensaje, QString& sTitulo) {
  // sTasa_Definicion tells the called routine how to read the rate. The par value passes
  // TASA_VALOR_PAR and the present value TASA_VALOR_PTE, which is the main difference between the
  // two uses of this function.
  double valor = 0;
  if (sValoriza_Sobre == QLatin1String("SALINSOL"))
    Valor_Saldo_Insoluto(sTasa_Definicion, Array_Mem_Desarr, RegDes, sComponentes_Descuento, sValor_Cupon_Original,
                         Reg_Fechas.Fecha_Emision, Reg_Fechas.Fecha_Calculo, tasa, valor, bOk, sMensaje, sTitulo);
  else
    Descuenta_Flujos_Futuros(sTasa_Definicion, Array_Mem_Desarr, RegDes, sComponentes_Descuento, sValor_Cupon_Original,
                             Reg_Fechas.Fecha_Calculo, tasa, valor, bOk, sMensaje, sTitulo);
  // Scaling is skipped after a failed valuation, so the first message survives and fResultado is
  // not overwritten with a value derived from an unfinished one.
  if (bOk) Escala_Base(fNominales, valor, RegDes, fResultado, bOk, sMensaje, sTitulo);
}

// Whether the present value is taken from the percentage of par.
bool Sobre_Porcentaje(const TRegFormulaTIR& RegFormulaTIR, const QString& sComponentes) {
  // Principal-only valuations are left out even when the formula says "PORCENPAR", so they keep
  // the discounted value as it is.
  return RegFormulaTIR.Valoriza_Sobre == QLatin1String("PORCENPAR") && !Es_Capital(sComponentes);
}

// The value per base scaled to the nominal, the percentage of par (unless bSin_Porcentaje, when
// the value does not come from it) and the value from the percentage.
void Cierra_Valor_Presente(bool bSobre_Porcentaje, bool bSin_Porcentaje, double fNominales, double Valor_Par_UM,
                           const TReg_descriptor& RegDes, TFecha dFecha_Calculo, double fValor_Pte_Base,
                           double& ValorInvertidoUM, double& PorcentajePar, bool& bOk, QString& sMensaje,
                           QString& sTitulo) {
  // Scales first, because the percentage compares two amounts that are both already in terms of
  // the nominal. A zero base ends here with the percentage untouched.
  if (!Escala_Base(fNominales, fValor_Pte_Base, RegDes, ValorInvertidoUM, bOk, sMensaje, sTitulo)) return;
  // A search that does not need the percentage leaves here and PorcentajePar keeps its previous
  // value. Under "PORCENPAR" the flag is ignored, since the final value depends on the percentage.
  if (bSin_Porcentaje && !bSobre_Porcentaje) return;
  PorcentajePar = Porcentaje_Par(ValorInvertidoUM, Valor_Par_UM, dFecha_Calculo);
  // The value is rebuilt from the rounded percentage, so it takes on that rounding. With a par
  // value of 1,000,000, a discounted value of 985,432.16 and a ratio rounded to 4 decimals, the
  // percentage is 98.54 and the value becomes 985,400. A percentage of 0, which is also what a
  // zero par value gives, makes the value 0.
  if (bSobre_Porcentaje) ValorInvertidoUM = PorcentajePar == 0 ? 0 : Valor_Par_UM * PorcentajePar / 100;
}

// Row of the last coupon, used for valuations on the maturity date. Coupon n sits in row n, so the
// table needs a row 0 ahead of the first coupon.
int Fila_Final(const TArray_Mem_Desarr& t, const TReg_descriptor& RegDes) {
  // NRO_CUPONES is rounded to the nearest whole number and then limited to the rows that exist: 10
  // coupons in a table of 8 rows, 0 to 7, give row 7. Callers index the table with the result, so
  // it must hold at least one row.
  const int n = static_cast<int>(std::lround(RegDes.NRO_CUPONES));
  return std::max(0, std::min(n, static_cast<int>(t.size()) - 1));
}

// The margin parameters of the formula at the calculation date, from memory or from the base.
bool Lee_Parametros_Margen(const QString& sFormula, bool bMemoria, TRegistro_Fechas& Reg_Fechas, TRegParamMargen& Reg) {
  // Starts as false, so the answer is "not found" unless the lookup says otherwise. Callers treat
  // that as a choice of method and should read Reg only when this returns true.
  bool encontrado = false;
  if (bMemoria)
    Parametros_Margen_Mem(sFormula, Reg, encontrado, Reg_Fechas.Fecha_Calculo);
  else
    Parametros_Margen(sFormula, Reg, encontrado, Reg_Fechas.Fecha_Calculo);
  return encontrado;
}

}  // namespace

double Porcentaje_Par(double fValorInvertidoUM, double fValor_Par_UM, TFecha dFecha_Calculo) {
  // No percentage can be formed without a par value. Returning 0 avoids the division, and
  // Cierra_Valor_Presente turns that 0 into a zero value under "PORCENPAR".
  if (fValor_Par_UM == 0) return 0;
  static const TFecha corte = TFecha::Desde(2021, 9, 27);
  // The precision depends on the calculation date, not on the day the program runs, so revaluing
  // an old date still gives the old rounding. The cut-off day itself already uses 6.
  const int n = dFecha_Calculo < corte ? 4 : 6;
  return Redondea(n, fValorInvertidoUM / fValor_Par_UM) * 100;
}

// Which outputs are written depends on the branch: with a descriptor Valor_Par_Base and
// Valor_Par_UM are passed on, without one Valor_Par_UM and Impuestos_Acc. The caller should
// initialise the remaining one.
void Calcula_Valor_Par(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                       const QString& sTipo_Instrumento, TRegistro_Fechas Reg_Fechas, double fNominales,
                       const TReg_descriptor& RegDes, const QString& sNemotecnico, TArray_Mem_Desarr& Array_Mem_Desarr,
                       bool bCon_Cupon, const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                       double& Valor_Par_Base, double& Valor_Par_UM, double& Impuestos_Acc, bool& bOk,
                       QString& sMensaje, QString& sTitulo) {
  Q_UNUSED(RegFormulaTIR);
  Q_UNUSED(sNemotecnico);
  // A date before issue is valued as at the issue date. Reg_Fechas is a copy, so the moved date
  // reaches the routines below but not the caller, whose present value still works with the
  // original date.
  if (Reg_Fechas.Fecha_Calculo < Reg_Fechas.Fecha_Emision) Reg_Fechas.Fecha_Calculo = Reg_Fechas.Fecha_Emision;
  if (sTipo_Instrumento == QLatin1String("S"))
    Valor_Par_Con_Descriptor(RegFormulaPAR, Reg_Fechas, fNominales, RegDes, Array_Mem_Desarr, bCon_Cupon,
                             sValor_Cupon_Original, sComponentes_Descuento, Valor_Par_Base, Valor_Par_UM, bOk, sMensaje,
                             sTitulo);
  else
    Valor_Par_Sin_Descriptor(RegFormulaPAR, Reg_Fechas, fNominales, RegDes, Array_Mem_Desarr, sValor_Cupon_Original,
                             sComponentes_Descuento, Valor_Par_UM, Impuestos_Acc, bOk, sMensaje, sTitulo);
}

// Gets the value per base from the fixed or floating routine and then scales it to the nominal.
// Both values are returned: the per-base one in Valor_Par_Base and the scaled one in Valor_Par_UM.
void Valor_Par_Con_Descriptor(const TRegFormulaPAR& RegFormulaPAR, TRegistro_Fechas Reg_Fechas, double fNominales,
                              const TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon,
                              const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                              double& Valor_Par_Base, double& Valor_Par_UM, bool& bOk, QString& sMensaje,
                              QString& sTitulo) {
  if (RegDes.TASA_FLOTANTE == QLatin1String("S"))
    Valor_Par_Tasa_Flotante(RegFormulaPAR, Reg_Fechas, RegDes, Array_Mem_Desarr, bCon_Cupon, sValor_Cupon_Original,
                            sComponentes_Descuento, Valor_Par_Base, bOk, sMensaje, sTitulo);
  else
    Valor_Par_Tasa_Fija(RegFormulaPAR, Reg_Fechas, RegDes, Array_Mem_Desarr, bCon_Cupon, sValor_Cupon_Original,
                        sComponentes_Descuento, Valor_Par_Base, bOk, sMensaje, sTitulo);
  // Scaled also after a failed branch: the caller looks at ok.
  bool ok = true;
  // The scaling reports into its own flag and texts. They are copied out only if the valuation
  // itself had succeeded, so a zero base cannot replace the message of an earlier failure.
  QString mensaje, titulo;
  if (!Escala_Base(fNominales, Valor_Par_Base, RegDes, Valor_Par_UM, ok, mensaje, titulo) && bOk) {
    bOk = false;
    sMensaje = mensaje;
    sTitulo = titulo;
  }
}

// Computes the par value from future flows or from accrual and, when the formula asks for the
// interest adjustment, caps it at the balance before the current coupon plus that coupon's
// interest. The cap is reached by valuing earlier dates rather than by cutting the value at once.
void Valor_Par_Tasa_Fija(const TRegFormulaPAR& RegFormulaPAR, TRegistro_Fechas Reg_Fechas,
                         const TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon,
                         const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                         double& Valor_Par_Base, bool& bOk, QString& sMensaje, QString& sTitulo) {
  const bool flujos = RegFormulaPAR.Valoriza_Sobre == QLatin1String("FLUFUT");
  // Repeats the same valuation with only the dates changed. It captures by reference, so each call
  // overwrites Valor_Par_Base, bOk and the message texts of the enclosing function, and the loop
  // below relies on that.
  auto valor = [&](const TRegistro_Fechas& f) {
    if (flujos)
      Valor_Par_Flujos_Futuros(Array_Mem_Desarr, RegDes, f, bCon_Cupon, sComponentes_Descuento, sValor_Cupon_Original,
                               Valor_Par_Base, bOk, sMensaje, sTitulo);
    else
      Valor_Par_Devengado_Fijo(Array_Mem_Desarr, RegDes, f, bCon_Cupon, sComponentes_Descuento, sValor_Cupon_Original,
                               Valor_Par_Base, bOk, sMensaje, sTitulo);
  };
  valor(Reg_Fechas);
  // The adjustment setting is compared without regard to case, so "s" also turns it on. Without it
  // the first value stands.
  if (!bOk || RegFormulaPAR.Ajuste_Calculo_Intereses.toUpper() != QLatin1String("S")) return;
  // Receives the row of the coupon current at the calculation date, which decides both the cap and
  // the earliest date the loop may reach.
  qint32 k = 1;
  Cupon_Vigente_Tabla_Desarrollo(Array_Mem_Desarr, RegDes, true, bOk, sMensaje, sTitulo, k, Reg_Fechas.Fecha_Calculo);
  if (!bOk) return;
  // Row k is read below and so is row k - 1 when k is above 1, so k has to be a coupon row inside
  // the table. Otherwise the value stays unadjusted, with no error raised.
  if (k < 1 || k >= static_cast<qint32>(Array_Mem_Desarr.size())) return;
  const TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(k)];
  // Balance on which the current coupon accrues. The first coupon has the full conversion base
  // behind it and later ones the balance left by the previous row. With a balance of 100 and
  // interest of 2.5 the limit is 102.5.
  const double anterior = k == 1 ? RegDes.BASE_CONVERSION : Array_Mem_Desarr[static_cast<size_t>(k) - 1].Saldo_Insoluto;
  const double limite = anterior + r.Interes;
  // Back one day at a time, never before the current coupon's start; still above the bound
  // there, the bound itself.
  const TFecha inicio = k == 1 ? Reg_Fechas.Fecha_Emision : Array_Mem_Desarr[static_cast<size_t>(k) - 1].Fecha_Vcto;
  // Works on a second copy, so that the date moves only for these repeated valuations.
  TRegistro_Fechas f = Reg_Fechas;
  // Ends when the value is at or under the limit, when a valuation fails, or through the return
  // inside. Each pass either returns or moves the date one day back towards inicio, so the number
  // of passes is bounded.
  while (bOk && Valor_Par_Base > limite) {
    // The day is tested before it is moved, so the coupon's start date itself is still tried.
    // Starting three days after it with a value of 102.53 against a limit of 102.5, up to three
    // earlier dates are valued; if the value is still above, the fourth pass sets it to 102.5.
    if (f.Fecha_Calculo.Suma_Dias(-1) < inicio) {
      Valor_Par_Base = limite;
      return;
    }
    f.Fecha_Calculo = f.Fecha_Calculo.Suma_Dias(-1);
    valor(f);
  }
}

// Floating counterpart of the fixed-rate par value, with the same choice between future flows and
// accrual. It ignores Ajuste_Calculo_Intereses, so no cap is applied to its result.
void Valor_Par_Tasa_Flotante(const TRegFormulaPAR& RegFormulaPAR, TRegistro_Fechas Reg_Fechas,
                             const TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon,
                             const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                             double& Valor_Par_Base, bool& bOk, QString& sMensaje, QString& sTitulo) {
  if (RegFormulaPAR.Valoriza_Sobre == QLatin1String("FLUFUT"))
    Valor_Par_Flujos_Futuros(Array_Mem_Desarr, RegDes, Reg_Fechas, bCon_Cupon, sComponentes_Descuento,
                             sValor_Cupon_Original, Valor_Par_Base, bOk, sMensaje, sTitulo);
  else
    Valor_Par_Devengado_Flotante(Array_Mem_Desarr, RegDes, Reg_Fechas, bCon_Cupon, sComponentes_Descuento,
                                 sValor_Cupon_Original, Valor_Par_Base, bOk, sMensaje, sTitulo);
}

// Par value without a descriptor. The scaling to the nominal happens inside Valor_Flujos_Base or
// Valoriza_Acumulado, so no value per base is handed back.
void Valor_Par_Sin_Descriptor(const TRegFormulaPAR& RegFormulaPAR, TRegistro_Fechas Reg_Fechas, double fNominales,
                              const TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr,
                              const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                              double& Valor_Par_UM, double& Impuestos_Acc, bool& bOk, QString& sMensaje,
                              QString& sTitulo) {
  const bool tasflot = RegFormulaPAR.Cod_Utiliza_tasa == QLatin1String("TASFLOT");
  // The accumulated calculation takes its rate code and spreads from the formula and does not
  // receive the development table. This is the only path here that passes Impuestos_Acc on.
  if (tasflot && RegFormulaPAR.Valoriza_Acumulado == QLatin1String("S"))
    return Valor_Par_Acumulado(RegFormulaPAR, Reg_Fechas, fNominales, RegDes, Valor_Par_UM, Impuestos_Acc, bOk,
                               sMensaje, sTitulo);
  // One rate serves the whole valuation. A floating formula takes it from row 1, the first coupon
  // row; when the table has no such row, or the formula is not floating, the issue rate is used.
  const double tasa = tasflot && Array_Mem_Desarr.size() > 1 ? Array_Mem_Desarr[1].Valor_Tasa : RegDes.TASA_EMISION;
  Valor_Flujos_Base(RegFormulaPAR.Valoriza_Sobre, RegDes.TASA_VALOR_PAR, Array_Mem_Desarr, RegDes,
                    sComponentes_Descuento, sValor_Cupon_Original, Reg_Fechas, tasa, fNominales, Valor_Par_UM, bOk,
                    sMensaje, sTitulo);
}

// Hands the formula's rate code, treatment and spreads to the accumulation, with the rate
// definition for par values. Valor_Presente_Acumulado makes the same call with the present-value
// formula and definition.
void Valor_Par_Acumulado(const TRegFormulaPAR& RegFormulaPAR, TRegistro_Fechas Reg_Fechas, double fNominales,
                         const TReg_descriptor& RegDes, double& Valor_Par_UM, double& Impuestos_Acc, bool& bOk,
                         QString& sMensaje, QString& sTitulo) {
  Valoriza_Acumulado(RegDes.TASA_VALOR_PAR, RegFormulaPAR.Codigo_Tasa, RegFormulaPAR.Tratamiento,
                     RegFormulaPAR.Spread_Operacion, RegFormulaPAR.Spread_Factor, RegFormulaPAR.Spread_Variable,
                     RegFormulaPAR.Dias_Habiles, fNominales, Reg_Fechas, RegDes, Impuestos_Acc, Valor_Par_UM, bOk,
                     sMensaje, sTitulo);
}

// Needs Valor_Par_UM already computed for the same nominal, since the percentage is taken against
// it. fValor_Pte_Base is written only on the descriptor path and Impuestos_Acc only on the other,
// so the caller should initialise both.
void Calcula_Valor_Presente(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                            const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                            const QString& sNemotecnico, const TReg_descriptor& RegDes, double fTasa, double fSpread,
                            TRegistro_Fechas Reg_Fechas, double fNominales, double Valor_Par_Base, double Valor_Par_UM,
                            bool bCon_Cupon, bool bEncadenado, const QString& sLlamado_Por,
                            const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                            double fNominales_Compra, double fValorInvertidoUM_Compra, const QString& sTipo_Valuacion,
                            double& fValor_Pte_Base, double& ValorInvertidoUM, double& PorcentajePar,
                            double& Impuestos_Acc, bool& bOk, QString& sMensaje, QString& sTitulo,
                            bool bSin_Porcentaje) {
  Q_UNUSED(Valor_Par_Base);
  if (sTipo_Instrumento == QLatin1String("S"))
    return Valor_Presente_Con_Descriptor(
        RegFormulaPAR, RegFormulaTIR, sTipo_Instrumento, Array_Mem_Desarr, sNemotecnico, RegDes, fTasa, fSpread,
        Reg_Fechas, fNominales, Valor_Par_UM, bCon_Cupon, bEncadenado, sLlamado_Por, sValor_Cupon_Original,
        sComponentes_Descuento, fNominales_Compra, fValorInvertidoUM_Compra, sTipo_Valuacion, fValor_Pte_Base,
        ValorInvertidoUM, PorcentajePar, bOk, sMensaje, sTitulo, bSin_Porcentaje);
  // No par value is passed on here: without a descriptor the percentage is only derived from the
  // finished value, and the value is not rebuilt from it even under "PORCENPAR".
  Valor_Presente_Sin_Descriptor(RegFormulaTIR, Array_Mem_Desarr, sNemotecnico, RegDes, fTasa, fSpread, Reg_Fechas,
                                fNominales, sLlamado_Por, sValor_Cupon_Original, sComponentes_Descuento,
                                sTipo_Valuacion, ValorInvertidoUM, Impuestos_Acc, bOk, sMensaje, sTitulo);
  // Left out after a failure, and when the caller asks to do without it. PorcentajePar then keeps
  // its earlier content.
  if (bOk && !bSin_Porcentaje) PorcentajePar = Porcentaje_Par(ValorInvertidoUM, Valor_Par_UM, Reg_Fechas.Fecha_Calculo);
}

// Obtains the present value per base from the fixed or floating routine, then closes it with
// scaling and percentage. fSpread and the purchase data matter only in the branches that build
// rates per row.
void Valor_Presente_Con_Descriptor(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                                   const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                                   const QString& sNemotecnico, const TReg_descriptor& RegDes, double fTasa,
                                   double fSpread, TRegistro_Fechas Reg_Fechas, double fNominales, double Valor_Par_UM,
                                   bool bCon_Cupon, bool bEncadenado, const QString& sLlamado_Por,
                                   const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                                   double fNominales_Compra, double fValorInvertidoUM_Compra,
                                   const QString& sTipo_Valuacion, double& fValor_Pte_Base, double& ValorInvertidoUM,
                                   double& PorcentajePar, bool& bOk, QString& sMensaje, QString& sTitulo,
                                   bool bSin_Porcentaje) {
  if (RegDes.TASA_FLOTANTE == QLatin1String("S"))
    Valor_Presente_Tasa_Flotante(RegFormulaPAR, RegFormulaTIR, sTipo_Instrumento, Array_Mem_Desarr, sNemotecnico,
                                 RegDes, fTasa, fSpread, Reg_Fechas, fNominales, bCon_Cupon, bEncadenado, sLlamado_Por,
                                 sValor_Cupon_Original, sComponentes_Descuento, fNominales_Compra,
                                 fValorInvertidoUM_Compra, sTipo_Valuacion, fValor_Pte_Base, bOk, sMensaje, sTitulo);
  else
    Valor_Presente_Tasa_Fija(RegFormulaTIR, sTipo_Instrumento, Array_Mem_Desarr, sNemotecnico, RegDes, fTasa, fSpread,
                             Reg_Fechas, fNominales, bCon_Cupon, bEncadenado, sLlamado_Por, sValor_Cupon_Original,
                             sComponentes_Descuento, sTipo_Valuacion, fValor_Pte_Base, bOk, sMensaje, sTitulo);
  // Stops before the closing step, so ValorInvertidoUM and PorcentajePar are not computed from a
  // failed valuation.
  if (!bOk) return;
  Cierra_Valor_Presente(Sobre_Porcentaje(RegFormulaTIR, sComponentes_Descuento), bSin_Porcentaje, fNominales,
                        Valor_Par_UM, RegDes, Reg_Fechas.Fecha_Calculo, fValor_Pte_Base, ValorInvertidoUM,
                        PorcentajePar, bOk, sMensaje, sTitulo);
}

// Fixes all that does not depend on the trial rate and decides once which path Valora will take.
// The caller code "TIR" makes the valuation routines use the trial rate as given instead of
// building rates per row, and "N" selects the current coupon values, not the original ones.
TEnsayo_Valor_Presente::TEnsayo_Valor_Presente(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                                               const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                                               const QString& sNemotecnico, const TReg_descriptor& RegDes,
                                               const TRegistro_Fechas& Reg_Fechas, double fNominales,
                                               double Valor_Par_Base, double Valor_Par_UM, bool bCon_Cupon,
                                               bool bEncadenado, const QString& sComponentes_Descuento,
                                               const QString& sTipo_Valuacion)
    : RegFormulaPAR(RegFormulaPAR),
      RegFormulaTIR(RegFormulaTIR),
      sTipo_Instrumento(sTipo_Instrumento),
      Array_Mem_Desarr(Array_Mem_Desarr),
      sNemotecnico(sNemotecnico),
      RegDes(RegDes),
      Reg_Fechas(Reg_Fechas),
      fNominales(fNominales),
      Valor_Par_Base(Valor_Par_Base),
      Valor_Par_UM(Valor_Par_UM),
      bCon_Cupon(bCon_Cupon),
      bEncadenado(bEncadenado),
      sComponentes_Descuento(sComponentes_Descuento),
      sTipo_Valuacion(sTipo_Valuacion),
      sLlamado_Por(QStringLiteral("TIR")),
      sValor_Cupon_Original(QStringLiteral("N")) {
  // With a descriptor, called by the search, both kinds of rate discount the table at the trial
  // rate, unless the value is the balance or the date is the maturity.
  bDescuento_Directo = sTipo_Instrumento == QLatin1String("S") &&
                       RegFormulaTIR.Valoriza_Sobre != QLatin1String("SALINSOL") &&
                       Reg_Fechas.Fecha_Vencimiento != Reg_Fechas.Fecha_Calculo;
  // Depends only on the formula and the components, so it is settled here and not at every trial.
  bSobre_Porcentaje = Sobre_Porcentaje(RegFormulaTIR, sComponentes_Descuento);
}

// Values the instrument at one trial rate. The direct path does not write Impuestos_Acc, and
// PorcentajePar is updated there only under "PORCENPAR".
void TEnsayo_Valor_Presente::Valora(double fTasa, double& fValor_Pte_Base, double& ValorInvertidoUM,
                                    double& PorcentajePar, double& Impuestos_Acc, bool& bOk, QString& sMensaje,
                                    QString& sTitulo) const {
  // Balance valuations, maturity-day valuations and instruments without a descriptor go through
  // the full calculation. It gets a spread of 0, the nominal as purchase nominal, a purchase value
  // of 0 and a request to skip the percentage.
  if (!bDescuento_Directo)
    return Calcula_Valor_Presente(RegFormulaPAR, RegFormulaTIR, sTipo_Instrumento, Array_Mem_Desarr, sNemotecnico,
                                  RegDes, fTasa, 0, Reg_Fechas, fNominales, Valor_Par_Base, Valor_Par_UM, bCon_Cupon,
                                  bEncadenado, sLlamado_Por, sValor_Cupon_Original, sComponentes_Descuento, fNominales,
                                  0, sTipo_Valuacion, fValor_Pte_Base, ValorInvertidoUM, PorcentajePar, Impuestos_Acc,
                                  bOk, sMensaje, sTitulo, true);
  // The same discounting call that the fixed and floating routines reach when called by "TIR",
  // with the branching before it left out. A change to the arguments there has to be repeated
  // here, or the search would settle on a rate that the normal valuation does not reproduce.
  Descuento_Flujos(Array_Mem_Desarr, RegDes, RegDes.TASA_VALOR_PTE, sComponentes_Descuento, sValor_Cupon_Original,
                   false, bEncadenado, bCon_Cupon, Reg_Fechas.Fecha_Calculo, fTasa, fValor_Pte_Base, bOk, sMensaje,
                   sTitulo);
  if (!bOk) return;
  Cierra_Valor_Presente(bSobre_Porcentaje, true, fNominales, Valor_Par_UM, RegDes, Reg_Fechas.Fecha_Calculo,
                        fValor_Pte_Base, ValorInvertidoUM, PorcentajePar, bOk, sMensaje, sTitulo);
}

// Present value per base at a fixed rate. The order of the cases matters: a balance formula is
// rejected first, then the maturity date is answered without discounting, and only after that is a
// rate chosen.
void Valor_Presente_Tasa_Fija(const TRegFormulaTIR& RegFormulaTIR, const QString& sTipo_Instrumento,
                              TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico,
                              const TReg_descriptor& RegDes, double fTasa, double fSpread, TRegistro_Fechas Reg_Fechas,
                              double fNominales, bool bCon_Cupon, bool bEncadenado, const QString& sLlamado_Por,
                              const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                              const QString& sTipo_Valuacion, double& fValor_Pte_Base, bool& bOk, QString& sMensaje,
                              QString& sTitulo) {
  // An outstanding balance is not accepted as present value for a fixed-rate instrument with a
  // descriptor. The result is set to 0 and the message names the formula setting as the cause.
  if (RegFormulaTIR.Valoriza_Sobre == QLatin1String("SALINSOL")) {
    fValor_Pte_Base = 0;
    bOk = false;
    sTitulo = QStringLiteral("Funciones Valorización");
    sMensaje = QStringLiteral(
        "Error en definción de Formula (Parametro : SALINSOL NO PERMITIDO PARA INSTRUMENTOS CON DESCRIPTOR)");
    return;
  }
  // At maturity there is no time left to discount, so the last coupon's value is the answer and
  // neither rate nor spread has an effect.
  if (Reg_Fechas.Fecha_Vencimiento == Reg_Fechas.Fecha_Calculo) {
    fValor_Pte_Base = Array_Mem_Desarr[static_cast<size_t>(Fila_Final(Array_Mem_Desarr, RegDes))].Valor_Cupon;
    bOk = true;
    return;
  }
  double tasa = fTasa;
  // A rate search must see the value respond to its trial rate, so it skips the margin parameters,
  // which would replace that rate with rates per row.
  if (sLlamado_Por != QLatin1String("TIR")) {
    TRegParamMargen margen;
    if (Lee_Parametros_Margen(RegFormulaTIR.Codigo_Formula, true, Reg_Fechas, margen)) {
      // Set before the rates are built, because Tasa_Descuento_Por_Codigo receives these dates. It
      // goes into the local copy and does not reach the caller.
      Reg_Fechas.Fecha_General = margen.Fecha_Desde;
      // The lookup may change the origin, so it gets a local string and sTipo_Valuacion stays as
      // passed.
      QString origen = sTipo_Valuacion;
      Tasa_Descuento_Por_Codigo(margen, sTipo_Instrumento, Array_Mem_Desarr, QString(), origen, fSpread, fTasa,
                                fNominales, Reg_Fechas, RegDes, sNemotecnico, bOk, sMensaje, sTitulo);
      if (!bOk) return;
      // The rates now sit in the table rows, so 0 is passed in place of a single rate. When no
      // margin parameters are found, fTasa is kept and applies to the whole table.
      tasa = 0;
    }
  }
  Descuento_Flujos(Array_Mem_Desarr, RegDes, RegDes.TASA_VALOR_PTE, sComponentes_Descuento, sValor_Cupon_Original,
                   false, bEncadenado, bCon_Cupon, Reg_Fechas.Fecha_Calculo, tasa, fValor_Pte_Base, bOk, sMensaje,
                   sTitulo);
}

// Unlike the fixed-rate routine, this one accepts "SALINSOL": the accrued par value then serves as
// the present value, and fTasa and fSpread play no part.
void Valor_Presente_Tasa_Flotante(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                                  const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                                  const QString& sNemotecnico, const TReg_descriptor& RegDes, double fTasa,
                                  double fSpread, TRegistro_Fechas Reg_Fechas, double fNominales, bool bCon_Cupon,
                                  bool bEncadenado, const QString& sLlamado_Por, const QString& sValor_Cupon_Original,
                                  const QString& sComponentes_Descuento, double fNominales_Compra,
                                  double fValorInvertidoUM_Compra, const QString& sTipo_Valuacion,
                                  double& fValor_Pte_Base, bool& bOk, QString& sMensaje, QString& sTitulo) {
  if (RegFormulaTIR.Valoriza_Sobre == QLatin1String("SALINSOL"))
    return Valor_Par_Devengado_Flotante(Array_Mem_Desarr, RegDes, Reg_Fechas, bCon_Cupon, sComponentes_Descuento,
                                        sValor_Cupon_Original, fValor_Pte_Base, bOk, sMensaje, sTitulo);
  Valor_Presente_Flujos_Flotantes(RegFormulaPAR, RegFormulaTIR, sTipo_Instrumento, Array_Mem_Desarr, sNemotecnico,
                                  RegDes, fTasa, fSpread, Reg_Fechas, fNominales, bCon_Cupon, bEncadenado, sLlamado_Por,
                                  sValor_Cupon_Original, sComponentes_Descuento, fNominales_Compra,
                                  fValorInvertidoUM_Compra, sTipo_Valuacion, fValor_Pte_Base, bOk, sMensaje, sTitulo);
}

// Chooses where the rates come from, first match first: the trial rate for a search, the margin
// parameters, the basic-rate method of the formula, and finally fTasa. The table is then
// discounted once with the result.
void Valor_Presente_Flujos_Flotantes(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                                     const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                                     const QString& sNemotecnico, const TReg_descriptor& RegDes, double fTasa,
                                     double fSpread, TRegistro_Fechas Reg_Fechas, double fNominales, bool bCon_Cupon,
                                     bool bEncadenado, const QString& sLlamado_Por,
                                     const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                                     double fNominales_Compra, double fValorInvertidoUM_Compra,
                                     const QString& sTipo_Valuacion, double& fValor_Pte_Base, bool& bOk,
                                     QString& sMensaje, QString& sTitulo) {
  // On the maturity date the last row is the answer without discounting. Principal-only requests
  // take its amortization and others its coupon, each in the original version when
  // sValor_Cupon_Original is "S" and the current one otherwise.
  if (Reg_Fechas.Fecha_Vencimiento == Reg_Fechas.Fecha_Calculo) {
    const TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(Fila_Final(Array_Mem_Desarr, RegDes))];
    const bool original = sValor_Cupon_Original == QLatin1String("S");
    fValor_Pte_Base = Es_Capital(sComponentes_Descuento)
                          ? (original ? r.Amortizaciones_Segun_Fecha_de_Compra : r.Amortizacion)
                          : (original ? r.Valor_Cupon_Original : r.Valor_Cupon);
    bOk = true;
    return;
  }
  double tasa = fTasa;
  // Kept apart from the parameter because one of the methods below forces chaining on, whatever
  // the caller asked for.
  bool encadenado = bEncadenado;
  if (sLlamado_Por != QLatin1String("TIR")) {
    TRegParamMargen margen;
    if (Lee_Parametros_Margen(RegFormulaTIR.Codigo_Formula, true, Reg_Fechas, margen)) {
      Reg_Fechas.Fecha_General = margen.Fecha_Desde;
      QString origen = sTipo_Valuacion;
      Tasa_Descuento_Por_Codigo(margen, sTipo_Instrumento, Array_Mem_Desarr, QString(), origen, fSpread, fTasa,
                                fNominales, Reg_Fechas, RegDes, sNemotecnico, bOk, sMensaje, sTitulo);
      if (!bOk) return;
      // As with a fixed rate, the rows now carry their own rates and the single rate gives way to
      // 0.
      tasa = 0;
    } else {
      QString metodo;
      // Looked up only when the formula has no margin parameters, so these take precedence over a
      // projection method. A method other than the two below leaves fTasa and the chaining as they
      // came in.
      Metodo_Tasa_Basica_Mem(RegFormulaTIR.Codigo_Formula, metodo, Reg_Fechas.Fecha_Calculo);
      if (metodo == QLatin1String("PROYSIMPLE")) {
        // The projection works with the purchase nominal and purchase value, not with the nominal
        // being valued. If it fails, its message is returned and nothing is discounted.
        Proyeccion_Simple(metodo, RegFormulaPAR, RegFormulaTIR, bOk, sMensaje, sTitulo, sTipo_Valuacion,
                          fValorInvertidoUM_Compra, bCon_Cupon, fNominales_Compra, Reg_Fechas, RegDes, sNemotecnico,
                          Array_Mem_Desarr, sTipo_Instrumento);
        if (!bOk) return;
        tasa = 0;
      } else if (metodo == QLatin1String("FUTUROIMP")) {
        Futuros_Implicitos(metodo, RegFormulaPAR, RegFormulaTIR, bOk, sMensaje, sTitulo, sTipo_Valuacion,
                           fValorInvertidoUM_Compra, bCon_Cupon, fNominales_Compra, Reg_Fechas, RegDes, sNemotecnico,
                           Array_Mem_Desarr, sTipo_Instrumento);
        if (!bOk) return;
        tasa = 0;
        // Implied futures are discounted as chained even if bEncadenado is false; a simple
        // projection keeps the caller's setting.
        encadenado = true;
      }
    }
  }
  Descuento_Flujos(Array_Mem_Desarr, RegDes, RegDes.TASA_VALOR_PTE, sComponentes_Descuento, sValor_Cupon_Original,
                   false, encadenado, bCon_Cupon, Reg_Fechas.Fecha_Calculo, tasa, fValor_Pte_Base, bOk, sMensaje,
                   sTitulo);
}

// Present value without a descriptor, already scaled to the nominal. Margin parameters, when
// found, fill the table's rates first; after that the formula decides between accumulation,
// outstanding balance and discounted flows.
void Valor_Presente_Sin_Descriptor(const TRegFormulaTIR& RegFormulaTIR, TArray_Mem_Desarr& Array_Mem_Desarr,
                                   const QString& sNemotecnico, const TReg_descriptor& RegDes, double fTasa,
                                   double fSpread, TRegistro_Fechas Reg_Fechas, double fNominales,
                                   const QString& sLlamado_Por, const QString& sValor_Cupon_Original,
                                   const QString& sComponentes_Descuento, const QString& sTipo_Valuacion,
                                   double& ValorInvertidoUM, double& Impuestos_Acc, bool& bOk, QString& sMensaje,
                                   QString& sTitulo) {
  double tasa = fTasa;
  TRegParamMargen margen;
  // Here the global sValoriza_Memoria decides whether the parameters come from memory or from the
  // base, while the descriptor routines always read memory. The lookup also runs for a rate
  // search.
  const bool encontrado =
      Lee_Parametros_Margen(RegFormulaTIR.Codigo_Formula, sValoriza_Memoria == QLatin1String("SI"), Reg_Fechas, margen);
  bOk = encontrado;
  if (sLlamado_Por != QLatin1String("TIR") && encontrado) {
    Reg_Fechas.Fecha_General = margen.Fecha_Desde;
    QString origen = sTipo_Valuacion;
    // The instrument type is passed as the fixed code "U" and the nominal as 0, since this
    // function receives no type and scales to the nominal only at the end.
    Tasa_Descuento_Por_Codigo(margen, QStringLiteral("U"), Array_Mem_Desarr, QString(), origen, fSpread, fTasa, 0,
                              Reg_Fechas, RegDes, sNemotecnico, bOk, sMensaje, sTitulo);
    if (!bOk) return;
    tasa = 0;
  }
  const bool tasflot = RegFormulaTIR.Cod_Utiliza_tasa == QLatin1String("TASFLOT");
  // The accumulation works from the formula's rate code and spreads, so the rate chosen above is
  // not passed to it.
  if (tasflot && RegFormulaTIR.Valoriza_Acumulado == QLatin1String("S"))
    return Valor_Presente_Acumulado(RegFormulaTIR, Reg_Fechas, fNominales, RegDes, ValorInvertidoUM, Impuestos_Acc, bOk,
                                    sMensaje, sTitulo);
  // A floating formula replaces the rate chosen so far, the trial rate of a search included, with
  // the flow rate of row 1. The par value reads Valor_Tasa from that same row instead. Without a
  // row 1 the earlier choice stands.
  if (tasflot && Array_Mem_Desarr.size() > 1) tasa = Array_Mem_Desarr[1].Tasa_Flujo;
  Valor_Flujos_Base(RegFormulaTIR.Valoriza_Sobre, RegDes.TASA_VALOR_PTE, Array_Mem_Desarr, RegDes,
                    sComponentes_Descuento, sValor_Cupon_Original, Reg_Fechas, tasa, fNominales, ValorInvertidoUM, bOk,
                    sMensaje, sTitulo);
}

// Present-value twin of Valor_Par_Acumulado. It writes ValorInvertidoUM directly, so no scaling by
// the conversion base follows here.
void Valor_Presente_Acumulado(const TRegFormulaTIR& RegFormulaTIR, TRegistro_Fechas Reg_Fechas, double fNominales,
                              const TReg_descriptor& RegDes, double& ValorInvertidoUM, double& Impuestos_Acc, bool& bOk,
                              QString& sMensaje, QString& sTitulo) {
  Valoriza_Acumulado(RegDes.TASA_VALOR_PTE, RegFormulaTIR.Codigo_Tasa, RegFormulaTIR.Tratamiento,
                     RegFormulaTIR.Spread_Operacion, RegFormulaTIR.Spread_Factor, RegFormulaTIR.Spread_Variable,
                     RegFormulaTIR.Dias_Habiles, fNominales, Reg_Fechas, RegDes, Impuestos_Acc, ValorInvertidoUM, bOk,
                     sMensaje, sTitulo);
}
