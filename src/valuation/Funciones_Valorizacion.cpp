/*
 * Discounts the flows of a development table and accrues its current coupon, at fixed or floating
 * rates. Descuento_Flujos is the core of the discounting: it reads the rate definition, finds the
 * current coupon and walks the rows; the two functions after it just fix its switches. While a
 * TReuso_Descuento is alive, a plan per thread keeps what the walk found, so that a call at
 * another rate redoes little more than the factors. The accruals grow an opening balance, the
 * floating one through Factor_Devengo_Flotante, which splits a period at resets and limits. On
 * failure bOk is false and the result argument keeps its value.
 */
#include "Funciones_Valorizacion.h"

#include <algorithm>
#include <cmath>

#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Formato_Numero.h"
#include "Formulas_Valorizacion.h"
#include "Tabla_Mem_Desarr.h"
#include "Tasas_Flotantes.h"

// An AMORTIZ_TIRK discount leaves here, at index k, the number of coupon k and its discounted
// amortization. Rows it did not discount hold the empty entry set at its start.
TArray_Mem_Amortizacion_Actual_Cost Array_Mem_Amortizacion_Actual_Cost;

namespace {

const QString kTitulo_Descuento = QStringLiteral("Calculo Descuento de Flujos");

// The rate definition and the percentage base of a rate code.
struct TDefinicion_Tasa {
  int Dias_Base = 0;
  QString Tipo_Interes;
  QString Tipo_Calculo_Dias;
  QString Pais;
  int Vigencia_Valor = 0;
  QString Anualidad;
  double Base_Porcentual = 0;
};

void Lee_Definicion_Tasa(const QString& sCod_Tasa, TDefinicion_Tasa& d, bool& bOk, QString& sMensaje,
                         QString& sTitulo) {
  int base_mensual = 0, vigencia_meses = 0;
  if (sValoriza_Memoria == QLatin1String("SI"))
    Obtener_Tasa_Base_Mem(sCod_Tasa, d.Dias_Base, d.Tipo_Interes, base_mensual, d.Tipo_Calculo_Dias, d.Vigencia_Valor,
                          vigencia_meses, d.Pais, sTitulo, sMensaje, bOk);
  else
    Obtener_Tasa_Base(sCod_Tasa, d.Dias_Base, d.Tipo_Interes, base_mensual, d.Tipo_Calculo_Dias, d.Vigencia_Valor,
                      vigencia_meses, d.Pais, sTitulo, sMensaje, bOk);
  // Tested before the second lookup, which writes the same flag and texts and could cover up the
  // first failure.
  if (!bOk) return;
  QString tipo;
  double periodo = 0;
  Lee_Base_Conversion_Tasa(sCod_Tasa, tipo, periodo, d.Anualidad, d.Base_Porcentual, sTitulo, sMensaje, bOk);
}

double Dias(const TDefinicion_Tasa& d, TFecha dInicio, TFecha dFin) {
  return Calcula_Dias(d.Tipo_Calculo_Dias, d.Pais, dInicio, dFin);
}

// Leaves the caller's result alone. Being void, it can be returned straight from the void routines
// below.
void Falla_Tasa(double fTasa, bool& bOk, QString& sMensaje, QString& sTitulo) {
  sTitulo = kTitulo_Descuento;
  sMensaje = QStringLiteral("No se puede realizar calculo con una tasa de ") + Float_A_Texto(fTasa);
  bOk = false;
}

// The rows the formulas walk: up to round(NRO_CUPONES), never past the array.
int Ultima_Fila(const TArray_Mem_Desarr& t, const TReg_descriptor& RegDes) {
  return std::min(static_cast<int>(std::lround(RegDes.NRO_CUPONES)), static_cast<int>(t.size()) - 1);
}

void Falla_Cupon_Vigente(const TReg_descriptor& RegDes, TFecha dFecha, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Cupon vigente en Tabla de Desarrollo");
  sMensaje = QStringLiteral("No se encontro cupon vigente con fecha:") + dFecha.Texto() +
             QStringLiteral("\nPara Emisor      : ") + RegDes.CODIGO_EMISOR + QStringLiteral("\n     Instrumento : ") +
             RegDes.CODIGO_INSTRUMENTO + QStringLiteral("\n     Serie       : ") + RegDes.SERIE + QStringLiteral(".");
}

// The last row an accrual may read.
int Fila_Maxima(const TArray_Mem_Desarr& t, const TReg_descriptor& RegDes) {
  // The discount walk stops at Ultima_Fila alone, while accruals must also stay within
  // iUltimo_Cupon.
  return std::min(Ultima_Fila(t, RegDes), iUltimo_Cupon);
}

// The current coupon on the date; a coupon past the last row (every later row cut) fails with
// the current-coupon message.
bool Cupon_Vigente(const TArray_Mem_Desarr& t, const TReg_descriptor& RegDes, bool bCon_Cupon, TFecha dFecha,
                   qint32& iCupon, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Cupon_Vigente_Tabla_Desarrollo(t, RegDes, bCon_Cupon, bOk, sMensaje, sTitulo, iCupon, dFecha);
  if (bOk && iCupon > Fila_Maxima(t, RegDes)) Falla_Cupon_Vigente(RegDes, dFecha, bOk, sMensaje, sTitulo);
  return bOk;
}

// The balance at the start of coupon k, times the row's variation factor unless the original
// columns are asked for; bFlotante: the first coupon's base is multiplied only under "N".
double Saldo_Inicio(const TArray_Mem_Desarr& t, const TReg_descriptor& RegDes, qint32 k,
                    const QString& sValor_Cupon_Original, bool bFlotante) {
  const TRegArrayMemDesarr& r = t[static_cast<size_t>(k)];
  if (k <= 1) {
    // A text that is neither "S" nor "N" multiplies the first coupon's base in the fixed case and
    // leaves it as it is in the floating one.
    const bool aplica =
        bFlotante ? sValor_Cupon_Original == QLatin1String("N") : sValor_Cupon_Original != QLatin1String("S");
    return aplica ? RegDes.BASE_ORIGINAL * r.Factor_Varcam : RegDes.BASE_ORIGINAL;
  }
  // The opening balance of coupon k is the closing one of k - 1. With 800 there and a variation
  // factor of 1.05 the result is 840, or 800 when "S" asks for the original columns.
  const double saldo = t[static_cast<size_t>(k) - 1].Saldo_Insoluto_Original;
  return sValor_Cupon_Original != QLatin1String("S") ? saldo * r.Factor_Varcam : saldo;
}

bool Solo_Capital(const QString& sComponentes) {
  return sComponentes == QLatin1String("AMORTIZACION") || sComponentes == QLatin1String("AMORTIZ_TIRK");
}

// The balance grown by the factor over [dInicio, dFecha] at fTasa (1 when the date is before
// the start); a value that is not finite fails.
bool Devenga(double fSaldo, const TDefinicion_Tasa& d, TFecha dInicio, TFecha dFecha, double fTasa, double& fResultado,
             bool& bOk, QString& sMensaje, QString& sTitulo) {
  double factor = 1;
  if (dFecha >= dInicio) {
    factor = Factor_Descuento(d.Tipo_Interes, fTasa, d.Base_Porcentual, Dias(d, dInicio, dFecha), d.Dias_Base, bOk,
                              sMensaje, sTitulo);
    if (!bOk) return false;
  }
  const double valor = fSaldo * factor;
  // Tested before fResultado is written, so a failed accrual leaves the caller's value untouched.
  // A balance of 1000 and a factor of 1.02 give 1020.
  if (!std::isfinite(valor)) {
    Falla_Tasa(fTasa, bOk, sMensaje, sTitulo);
    return false;
  }
  fResultado = valor;
  bOk = true;
  return true;
}

// Blanks around the code are ignored, and anything but C falls to simple interest.
bool Es_Compuesto(const QString& sTipo_Interes) { return sTipo_Interes.trimmed() == QLatin1String("C"); }

double Factor_Por_Tipo(bool bCompuesto, double fTasa, double fBase_Porcentual, double fDias, double fDias_Base,
                       bool& bOk, QString& sMensaje, QString& sTitulo) {
  Limpia_Registros_AVX();
  const double f = bCompuesto ? Factor_Interes_Compuesto(fTasa, fBase_Porcentual, fDias, fDias_Base)
                              : Factor_Interes_Simple(fTasa, fBase_Porcentual, fDias, fDias_Base);
  // Discounts divide by the factor, so 0 is refused along with NaN and infinity. The 0 returned
  // then is a filler: the failure is told by bOk.
  if (f == 0 || !std::isfinite(f)) {
    Falla_Tasa(fTasa, bOk, sMensaje, sTitulo);
    return 0;
  }
  bOk = true;
  return f;
}

// What a discount of the same flows at another rate does not change: the rate definition, the
// current coupon and, for each row walked, whether it lies in the coupon range, its days and its
// day base. Kept from a complete discount while a TReuso_Descuento lives; the key is the table,
// the descriptor, the date and the switches of the call.
struct TFila_Plan {
  // Stays false for a row outside the coupon range, and for those after the first flow when just
  // that one is asked; the walks skip such rows.
  bool Incluida = false;
  double Dias = 0;
  int Dias_Base = 0;
  double Periodos = 1;
  double Flujo = 0, Tasa_Propia = 0;  // the row's flow and its own discount rate
  double Exponente = 0;               // Dias / Dias_Base, the power of a compound factor
};

// Equal texts, the shared copy the plan keeps of the caller's text told at once.
bool Mismo_Texto(const QString& a, const QString& b) {
  // QString copies share their data, so an equal pointer and size settle the matter without
  // reading the characters. A text rebuilt with the same content still matches through the full
  // comparison.
  return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// The key compares addresses, sizes, switches and texts, not the contents of the rows. Flows, due
// dates and the rows' own rates must therefore stay unchanged while a plan is in use: a
// Valor_Cupon edited between two calls would go unnoticed, because Flujo holds the earlier amount.
struct TPlan_Descuento {
  bool Valido = false;
  const TArray_Mem_Desarr* Tabla = nullptr;
  const TRegArrayMemDesarr* Datos = nullptr;
  size_t Tamano = 0;
  const TReg_descriptor* Descriptor = nullptr;
  QString Cod_Tasa, Componentes, Original, Formula;
  TFecha Fecha;
  bool Solo_Primer = false, Encadenado = false, Con_Cupon = false;

  TDefinicion_Tasa Def;
  bool Compuesto = false, Variable = false;
  // Filas[0] belongs to this row of the table, so Filas[i] describes row Actual + i.
  qint32 Actual = 1;
  int Ultima = 0;
  std::vector<TFila_Plan> Filas;
  std::vector<double> Factores;  // the factors of one walk, row by row

  bool Sirve(const TArray_Mem_Desarr& t, const TReg_descriptor& RegDes, const QString& sCod_Tasa,
             const QString& sComponentes, const QString& sOriginal, bool bSolo_Primer, bool bEncadenado,
             bool bCon_Cupon, TFecha dFecha) const {
    // The cheap comparisons come first and the texts last. COD_CALC_TIR_D is compared by value
    // because it picks the coupon range and may change inside the same descriptor.
    return Valido && Tabla == &t && Datos == t.data() && Tamano == t.size() && Descriptor == &RegDes &&
           Fecha == dFecha && Solo_Primer == bSolo_Primer && Encadenado == bEncadenado && Con_Cupon == bCon_Cupon &&
           Mismo_Texto(Cod_Tasa, sCod_Tasa) && Mismo_Texto(Componentes, sComponentes) &&
           Mismo_Texto(Original, sOriginal) && Mismo_Texto(Formula, RegDes.COD_CALC_TIR_D);
  }
};

// The discount of the plan's rows at fTasa, the factors computed as Factor_Por_Tipo does, all of
// them before the first flow is divided: the powers follow one another with nothing waiting on
// them, and nothing between two of them touches the AVX registers, so one clear serves them all.
// False, with nothing written, when a rate or a factor would fail: the caller then walks the rows
// one by one, to fail where and as the complete discount does.
bool Descuenta_Plan(TPlan_Descuento& plan, TArray_Mem_Desarr& t, bool bEncadenado, bool bSolo_Primer_Flujo, bool bTirk,
                    double fTasa, double& fResultado, bool& bOk, QString& sMensaje, QString& sTitulo) {
  // A percentage base of 0 counts as 100.
  const double base_porcentual = plan.Def.Base_Porcentual == 0 ? 100 : plan.Def.Base_Porcentual;
  const size_t n = plan.Filas.size();
  plan.Factores.resize(n);
  double* factores = plan.Factores.data();
  // NaN equals nothing, so the first row computes 1 + rate / base. Later rows at the same rate
  // reuse it and pay for the power alone.
  double tasa_previa = std::nan(""), uno_mas_tasa = 0;
  Limpia_Registros_AVX();
  for (size_t i = 0; i < n; ++i) {
    const TFila_Plan& x = plan.Filas[i];
    if (!x.Incluida) continue;
    double tasa = fTasa;
    if (x.Tasa_Propia != 0) tasa += x.Tasa_Propia;
    if (plan.Variable) tasa /= x.Periodos;
    // Nothing has been written to the table yet, so the row-by-row walk can still start from a
    // clean state. A day base of 0 is caught here because its stored exponent is just a
    // placeholder.
    if (tasa < -99 || x.Dias_Base == 0) return false;
    double factor;
    if (plan.Compuesto) {
      if (!(tasa == tasa_previa)) {
        tasa_previa = tasa;
        uno_mas_tasa = 1 + tasa / base_porcentual;
      }
      // Rate 5 on base 100 with 180 days over 360 gives 1.05 to the power 0.5, about 1.0247.
      factor = std::pow(uno_mas_tasa, x.Exponente);
    } else {
      // Rate 6 on base 100 with 90 days over 360 gives 1 + 0.06 * 0.25 = 1.015.
      factor = 1 + tasa / base_porcentual * x.Dias / x.Dias_Base;
    }
    if (factor == 0 || !std::isfinite(factor)) return false;
    factores[i] = factor;
    if (bSolo_Primer_Flujo) break;
  }
  TArray_Mem_Amortizacion_Actual_Cost& costo = Array_Mem_Amortizacion_Actual_Cost;
  double suma = 0, acumulado = 1;
  for (size_t i = 0; i < n; ++i) {
    const TFila_Plan& x = plan.Filas[i];
    if (!x.Incluida) continue;
    const size_t q = static_cast<size_t>(plan.Actual) + i;
    // Chained factors cover one interval each and are multiplied along the way: 1.02 and then 1.03
    // divide the second flow by 1.0506. Unchained, a flow is divided by its own factor alone.
    acumulado = bEncadenado ? factores[i] * acumulado : factores[i];
    const double valor = x.Flujo / acumulado;
    if (!std::isfinite(valor)) {
      // Rebuilt for the message, so that it names the rate of this row and not the one passed in.
      double tasa = fTasa;
      if (x.Tasa_Propia != 0) tasa += x.Tasa_Propia;
      if (plan.Variable) tasa /= x.Periodos;
      Falla_Tasa(tasa, bOk, sMensaje, sTitulo);
      return true;
    }
    t[q].Factor_Descuento = valor;
    suma += valor;
    if (bTirk) costo[q] = {static_cast<double>(q), valor};
    if (bSolo_Primer_Flujo) break;
  }
  if (!std::isfinite(suma)) {
    Falla_Tasa(fTasa, bOk, sMensaje, sTitulo);
    return true;
  }
  fResultado = suma;
  bOk = true;
  return true;
}

// The plan of this thread and how many TReuso_Descuento are alive on it.
thread_local TPlan_Descuento tPlan_Descuento;
// A count and not a flag, because reuse objects may be nested.
thread_local int tReusos_Abiertos = 0;

}  // namespace

void Limpia_Registros_AVX() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // The processor is asked once. vzeroupper is an AVX instruction, so it must not run without that
  // support; it clears the upper register halves and spares SSE code that follows the transition
  // penalty.
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) asm volatile("vzeroupper");
#endif
}

TReuso_Descuento::TReuso_Descuento() {
  // The outermost object starts without a plan, and a nested one keeps the plan already built.
  if (tReusos_Abiertos++ == 0) tPlan_Descuento.Valido = false;
}

TReuso_Descuento::~TReuso_Descuento() {
  // The plan holds bare pointers to the table and the descriptor, so it must not outlast the
  // outermost object: another table placed at the same address could match the key.
  if (--tReusos_Abiertos == 0) tPlan_Descuento.Valido = false;
}

double Factor_Descuento(const QString& sTipo_Interes, double fTasa, double fBase_Porcentual, double fDias,
                        double fDias_Base, bool& bOk, QString& sMensaje, QString& sTitulo) {
  return Factor_Por_Tipo(Es_Compuesto(sTipo_Interes), fTasa, fBase_Porcentual, fDias, fDias_Base, bOk, sMensaje,
                         sTitulo);
}

void Descuento_Flujos(TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes, const QString& sCod_Tasa,
                      const QString& sComponentes_Descuento, const QString& sValor_Cupon_Original,
                      bool bSolo_Primer_Flujo, bool bEncadenado, bool bCon_Cupon, TFecha dFecha, double fTasa,
                      double& fResultado, bool& bOk, QString& sMensaje, QString& sTitulo) {
  TArray_Mem_Desarr& t = Array_Mem_Desarr;
  const bool tirk = sComponentes_Descuento == QLatin1String("AMORTIZ_TIRK");
  TArray_Mem_Amortizacion_Actual_Cost& costo = Array_Mem_Amortizacion_Actual_Cost;
  if (tirk) {
    // Entries from 1 to the larger of the two row counts are cleared before anything can fail. The
    // array grows when needed but is not shrunk, so entries past that count may still hold values
    // of an earlier, longer table.
    const size_t filas = static_cast<size_t>(std::max(iUltimo_Cupon, Ultima_Fila(t, RegDes))) + 1;
    if (costo.size() < filas) costo.resize(filas);
    for (size_t k = 1; k < filas; ++k) costo[k] = {};
  }
  const bool capital = Solo_Capital(sComponentes_Descuento);
  const bool original = sValor_Cupon_Original == QLatin1String("S");
  // Without a live TReuso_Descuento there is no plan, and the call reads the definitions and days
  // anew.
  TPlan_Descuento* plan = tReusos_Abiertos > 0 ? &tPlan_Descuento : nullptr;
  if (plan && plan->Sirve(t, RegDes, sCod_Tasa, sComponentes_Descuento, sValor_Cupon_Original, bSolo_Primer_Flujo,
                          bEncadenado, bCon_Cupon, dFecha)) {
    // The same walk at another rate: the rows' days and bases as the complete discount found them.
    if (Descuenta_Plan(*plan, t, bEncadenado, bSolo_Primer_Flujo, tirk, fTasa, fResultado, bOk, sMensaje, sTitulo))
      return;
    // A factor that fails: the walk row by row, to fail where the complete discount would.
    const TDefinicion_Tasa& d = plan->Def;
    double suma = 0, acumulado = 1;
    for (qint32 q = plan->Actual; q <= plan->Ultima; ++q) {
      const TFila_Plan& x = plan->Filas[static_cast<size_t>(q - plan->Actual)];
      if (!x.Incluida) continue;
      double tasa = fTasa;
      if (x.Tasa_Propia != 0) tasa += x.Tasa_Propia;
      if (plan->Variable) tasa /= x.Periodos;
      if (tasa < -99) return Falla_Tasa(tasa, bOk, sMensaje, sTitulo);
      const double factor =
          Factor_Por_Tipo(plan->Compuesto, tasa, d.Base_Porcentual, x.Dias, x.Dias_Base, bOk, sMensaje, sTitulo);
      if (!bOk) return;
      acumulado = bEncadenado ? factor * acumulado : factor;
      const double valor = x.Flujo / acumulado;
      if (!std::isfinite(valor)) return Falla_Tasa(tasa, bOk, sMensaje, sTitulo);
      t[static_cast<size_t>(q)].Factor_Descuento = valor;
      suma += valor;
      if (tirk) costo[static_cast<size_t>(q)] = {static_cast<double>(q), valor};
      if (bSolo_Primer_Flujo) break;
    }
    if (!std::isfinite(suma)) return Falla_Tasa(fTasa, bOk, sMensaje, sTitulo);
    fResultado = suma;
    bOk = true;
    return;
  }
  // The plan stays invalid on each early return below, so a half-built one is never used.
  if (plan) plan->Valido = false;

  TDefinicion_Tasa d;
  Lee_Definicion_Tasa(sCod_Tasa, d, bOk, sMensaje, sTitulo);
  if (!bOk) return;
  qint32 actual = 1;
  Cupon_Vigente_Tabla_Desarrollo(t, RegDes, bCon_Cupon, bOk, sMensaje, sTitulo, actual, dFecha);
  if (!bOk) return;
  const int ultima = Ultima_Fila(t, RegDes);

  TRegParamRangoCupon rango;
  bool con_rango = false;
  TFecha desde, hasta;
  // The range hangs on the TIR formula code and the date; without one, no row is left out.
  Rango_Cupones_Mem(RegDes.COD_CALC_TIR_D, rango, con_rango, dFecha);
  if (con_rango) {
    TRegistro_Fechas fechas;
    fechas.Fecha_Calculo = dFecha;
    // Tratamiento_Fecha turns the two limits of the range into dates from this record, which holds
    // the calculation date and the maturity of the last row walked.
    if (ultima >= 1) fechas.Fecha_Vencimiento = t[static_cast<size_t>(ultima)].Fecha_Vcto;
    Tratamiento_Fecha(rango.Fecha_Desde, fechas, desde, sTitulo, sMensaje, bOk);
    if (!bOk) return;
    Tratamiento_Fecha(rango.Fecha_Hasta, fechas, hasta, sTitulo, sMensaje, bOk);
    if (!bOk) return;
  }

  bool variable = false;
  Existe_Tasa_Base_Variable_Mem(sCod_Tasa.trimmed(), variable);
  const bool compuesto = Es_Compuesto(d.Tipo_Interes);
  // The rows are kept in the plan's own array (invalid until the walk ends): its room serves the
  // next position.
  std::vector<TFila_Plan> sin_plan;
  std::vector<TFila_Plan>& filas = plan ? plan->Filas : sin_plan;
  // One entry per row from the current coupon to the last, each starting as not included, so a
  // skipped row needs no further step. Without a plan the vector stays empty.
  filas.assign(plan && ultima >= actual ? static_cast<size_t>(ultima - actual + 1) : 0, TFila_Plan{});
  double suma = 0, acumulado = 1;
  TFecha inicio = dFecha;
  for (qint32 q = actual; q <= ultima; ++q) {
    TRegArrayMemDesarr& r = t[static_cast<size_t>(q)];
    // Both limits belong to the range. A skipped row keeps its old Factor_Descuento and does not
    // move the start of a chained interval.
    if (con_rango && (r.Fecha_Vcto < desde || r.Fecha_Vcto > hasta)) continue;
    // Two choices give four columns: amortization or whole coupon, each in its current or its
    // original version.
    const double flujo = capital ? (original ? r.Amortizaciones_Segun_Fecha_de_Compra : r.Amortizacion)
                                 : (original ? r.Valor_Cupon_Original : r.Valor_Cupon);
    // Unchained days run from the calculation date, chained ones from the previous flow walked.
    // For flows due in 90 and 270 days, the second counts 270 days unchained and 180 chained.
    const double dias = Dias(d, inicio, r.Fecha_Vcto);
    if (bEncadenado) inicio = r.Fecha_Vcto;
    double tasa = fTasa;
    // The row's own rate is added to the one asked: 5 with 0.25 discounts at 5.25.
    if (r.Tasa_de_Descuento != 0) tasa += r.Tasa_de_Descuento;
    int dias_base = d.Dias_Base;
    double periodos = 1;
    if (variable) {
      TRegistro_Fechas fechas;
      // The variable base is the one in force when the coupon starts, not on the calculation date.
      fechas.Fecha_Calculo = r.Fecha_Vcto_Anterior;
      Obtener_Tasa_Base_Variable(sCod_Tasa, fechas, RegDes, t, d.Pais, dias_base, periodos, sTitulo, sMensaje, bOk);
      if (!bOk) return;
      // Refuses 0, negative, NaN and infinite values before they divide the rate. A rate of 6 over
      // 2 periods goes on as 3.
      if (!(periodos > 0) || !std::isfinite(periodos)) return Falla_Tasa(tasa, bOk, sMensaje, sTitulo);
      tasa /= periodos;
    }
    // Keeps the inputs of the factor and not the factor itself, which changes with the rate of
    // each call.
    if (plan)
      filas[static_cast<size_t>(q - actual)] = {
          true, dias, dias_base, periodos, flujo, r.Tasa_de_Descuento, dias_base != 0 ? dias / dias_base : 0};
    if (tasa < -99) return Falla_Tasa(tasa, bOk, sMensaje, sTitulo);
    const double factor = Factor_Por_Tipo(compuesto, tasa, d.Base_Porcentual, dias, dias_base, bOk, sMensaje, sTitulo);
    if (!bOk) return;
    acumulado = bEncadenado ? factor * acumulado : factor;
    const double valor = flujo / acumulado;
    if (!std::isfinite(valor)) return Falla_Tasa(tasa, bOk, sMensaje, sTitulo);
    // The field receives the discounted flow, not the factor: a flow of 102 with a factor of 1.02
    // stores 100.
    r.Factor_Descuento = valor;
    suma += valor;
    if (tirk) costo[static_cast<size_t>(q)] = {static_cast<double>(q), valor};
    if (bSolo_Primer_Flujo) break;
  }
  if (!std::isfinite(suma)) return Falla_Tasa(fTasa, bOk, sMensaje, sTitulo);
  fResultado = suma;
  bOk = true;
  // Reached after a walk without failure, so the rows kept are complete. The key is written
  // together with them and must hold each input that the stored values depend on.
  if (plan) {
    plan->Valido = true;
    plan->Tabla = &t;
    plan->Datos = t.data();
    plan->Tamano = t.size();
    plan->Descriptor = &RegDes;
    plan->Cod_Tasa = sCod_Tasa;
    plan->Componentes = sComponentes_Descuento;
    plan->Original = sValor_Cupon_Original;
    plan->Formula = RegDes.COD_CALC_TIR_D;
    plan->Fecha = dFecha;
    plan->Solo_Primer = bSolo_Primer_Flujo;
    plan->Encadenado = bEncadenado;
    plan->Con_Cupon = bCon_Cupon;
    plan->Def = d;
    plan->Compuesto = compuesto;
    plan->Variable = variable;
    plan->Actual = actual;
    plan->Ultima = ultima;
  }
}

void Descuenta_Flujos_Futuros(const QString& sCod_Tasa, TArray_Mem_Desarr& Array_Mem_Desarr,
                              const TReg_descriptor& RegDes, const QString& sComponentes_Descuento,
                              const QString& sValor_Cupon_Original, TFecha dFecha, double fTasa, double& fResultado,
                              bool& bOk, QString& sMensaje, QString& sTitulo) {
  // The switches ask for the flows up to the last row, each discounted straight from dFecha, with
  // the coupon flag set.
  Descuento_Flujos(Array_Mem_Desarr, RegDes, sCod_Tasa, sComponentes_Descuento, sValor_Cupon_Original, false, false,
                   true, dFecha, fTasa, fResultado, bOk, sMensaje, sTitulo);
}

void Valor_Par_Flujos_Futuros(TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes,
                              const TRegistro_Fechas& Reg_Fechas, bool bCon_Cupon,
                              const QString& sComponentes_Descuento, const QString& sValor_Cupon_Original,
                              double& fResultado, bool& bOk, QString& sMensaje, QString& sTitulo) {
  // The same discount at the instrument's own effective rate, defined by its par rate code.
  Descuento_Flujos(Array_Mem_Desarr, RegDes, RegDes.TASA_VALOR_PAR, sComponentes_Descuento, sValor_Cupon_Original,
                   false, false, bCon_Cupon, Reg_Fechas.Fecha_Calculo, RegDes.TASA_EFECTIVA, fResultado, bOk, sMensaje,
                   sTitulo);
}

void Valor_Par_Devengado_Fijo(const TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes,
                              const TRegistro_Fechas& Reg_Fechas, bool bCon_Cupon,
                              const QString& sComponentes_Descuento, const QString& sValor_Cupon_Original,
                              double& fResultado, bool& bOk, QString& sMensaje, QString& sTitulo) {
  const TArray_Mem_Desarr& t = Array_Mem_Desarr;
  qint32 k = 1;
  TFecha fecha = Reg_Fechas.Fecha_Calculo;
  if (!Cupon_Vigente(t, RegDes, bCon_Cupon, fecha, k, bOk, sMensaje, sTitulo)) return;
  const int ultima = Fila_Maxima(t, RegDes);
  // Passes over cut coupons. Each step sets the date to the maturity of the row reached, so the
  // accrual then covers that row's whole period; running past the last row fails with the
  // current-coupon message.
  while (t[static_cast<size_t>(k)].Cupon_Cortado) {
    if (++k > ultima) return Falla_Cupon_Vigente(RegDes, fecha, bOk, sMensaje, sTitulo);
    fecha = t[static_cast<size_t>(k)].Fecha_Vcto;
  }
  const TRegArrayMemDesarr& r = t[static_cast<size_t>(k)];
  const double saldo = Saldo_Inicio(t, RegDes, k, sValor_Cupon_Original, false);
  // A capital value, or a first coupon without interest, is the opening balance alone, so no rate
  // definition is read.
  if (Solo_Capital(sComponentes_Descuento) || (r.Interes == 0 && k == 1)) {
    fResultado = saldo;
    bOk = true;
    return;
  }
  TDefinicion_Tasa d;
  Lee_Definicion_Tasa(RegDes.TASA_VALOR_PAR, d, bOk, sMensaje, sTitulo);
  if (!bOk) return;
  // The base stored in the row replaces that of the definition, because it may differ from coupon
  // to coupon.
  d.Dias_Base = r.Dias_Base_PAR;
  // Row k is not cut: the accrual starts at the previous due date.
  const TFecha inicio = k > 1 ? t[static_cast<size_t>(k) - 1].Fecha_Vcto : Reg_Fechas.Fecha_Emision;
  Devenga(saldo, d, inicio, fecha, RegDes.TASA_EFECTIVA, fResultado, bOk, sMensaje, sTitulo);
}

void Valor_Saldo_Insoluto(const QString& sCod_Tasa, const TArray_Mem_Desarr& Array_Mem_Desarr,
                          const TReg_descriptor& RegDes, const QString& /*sComponentes_Descuento*/,
                          const QString& sValor_Cupon_Original, TFecha dFecha_Emision, TFecha dFecha_Calculo,
                          double fTasa, double& fResultado, bool& bOk, QString& sMensaje, QString& sTitulo) {
  const TArray_Mem_Desarr& t = Array_Mem_Desarr;
  qint32 k = 1;
  // Unlike Valor_Par_Devengado_Fijo, this accrual does not pass over cut coupons, and it takes the
  // rate and the issue date from the caller.
  if (!Cupon_Vigente(t, RegDes, true, dFecha_Calculo, k, bOk, sMensaje, sTitulo)) return;
  const double saldo = Saldo_Inicio(t, RegDes, k, sValor_Cupon_Original, false);
  TDefinicion_Tasa d;
  Lee_Definicion_Tasa(sCod_Tasa, d, bOk, sMensaje, sTitulo);
  if (!bOk) return;
  d.Dias_Base = t[static_cast<size_t>(k)].Dias_Base_PAR;
  const TFecha inicio = k > 1 ? t[static_cast<size_t>(k) - 1].Fecha_Vcto : dFecha_Emision;
  Devenga(saldo, d, inicio, dFecha_Calculo, fTasa, fResultado, bOk, sMensaje, sTitulo);
}

void Valor_Par_Devengado_Flotante(TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes,
                                  TRegistro_Fechas& Reg_Fechas, bool bCon_Cupon,
                                  const QString& /*sComponentes_Descuento*/, const QString& sValor_Cupon_Original,
                                  double& fResultado, bool& bOk, QString& sMensaje, QString& sTitulo) {
  TArray_Mem_Desarr& t = Array_Mem_Desarr;
  qint32 k = 1;
  const TFecha fecha = Reg_Fechas.Fecha_Calculo;
  if (!Cupon_Vigente(t, RegDes, bCon_Cupon, fecha, k, bOk, sMensaje, sTitulo)) return;
  // A copy and not a reference: the table is handed on as modifiable to the accrual below, and the
  // values of this row are still needed after it.
  const TRegArrayMemDesarr r = t[static_cast<size_t>(k)];
  const TFecha inicio = k > 1 ? t[static_cast<size_t>(k) - 1].Fecha_Vcto : Reg_Fechas.Fecha_Emision;
  // Written into the caller's record, which keeps the changed period dates on return.
  Reg_Fechas.Fecha_Inicio_Periodo = inicio;
  Reg_Fechas.Fecha_Fin_Periodo = r.Fecha_Vcto;

  TDefinicion_Tasa par, propia;
  Lee_Definicion_Tasa(RegDes.TASA_VALOR_PAR, par, bOk, sMensaje, sTitulo);
  if (!bOk) return;
  par.Dias_Base = r.Dias_Base_PAR;
  // Not blank, as trimmed() would say, without a copy per flow.
  const bool tasa_propia = std::any_of(r.Tipo_Tasa.cbegin(), r.Tipo_Tasa.cend(), [](QChar c) { return !c.isSpace(); });
  const QString codigo = tasa_propia ? r.Tipo_Tasa : RegDes.TASA_VALOR_PAR;
  Lee_Definicion_Tasa(codigo, propia, bOk, sMensaje, sTitulo);
  if (!bOk) return;
  // The base stored in the row also replaces that of the coupon's own code.
  propia.Dias_Base = r.Dias_Base_PAR;

  TRegistro_TasFlot flujo;
  // Stays 0 for a coupon without a rate code, which turns off the splitting at resets.
  int vigencia = 0;
  if (tasa_propia) {
    flujo.Codigo_Tasa = r.Tipo_Tasa;
    flujo.Tratamiento = r.Tratamiento;
    flujo.Factor = r.Factor;
    flujo.Operacion = r.Operacion;
    flujo.Nro_Cupon = k;
    flujo.ConCupon = bCon_Cupon;
    vigencia = propia.Vigencia_Valor;
  }
  const double saldo = Saldo_Inicio(t, RegDes, k, sValor_Cupon_Original, true);
  double factor = 0;
  QString marca;
  // Interest type, percentage base and day count come from the par rate, while the coupon's own
  // code brings the rate treatment and the reset length. The false after the country leaves the
  // rate limit unchecked.
  Factor_Devengo_Flotante(RegDes, flujo, Reg_Fechas, inicio, fecha, t, tasa_propia, codigo, r.Valor_Tasa, par.Dias_Base,
                          par.Tipo_Interes, par.Anualidad, par.Base_Porcentual, par.Tipo_Calculo_Dias, par.Pais, false,
                          vigencia, QString(), QString(), factor, marca, bOk, sMensaje, sTitulo);
  if (!bOk) return;
  // The factor is growth alone, so a balance of 1000 with 0.015 gives 1015.
  const double valor = saldo + saldo * factor;
  if (!std::isfinite(valor)) return Falla_Tasa(r.Valor_Tasa, bOk, sMensaje, sTitulo);
  fResultado = valor;
}

void Factor_Devengo_Flotante(const TReg_descriptor& RegDes, TRegistro_TasFlot& Reg_TasFlot,
                             TRegistro_Fechas& Reg_Fechas, TFecha dInicio, TFecha dFin,
                             TArray_Mem_Desarr& Array_Mem_Desarr, bool bTasa_Propia, const QString& sCod_Tasa,
                             double fValor_Tasa, int iDias_Base, const QString& sTipo_Interes,
                             const QString& /*sAnualidad*/, double fBase_Porcentual, const QString& sTipo_Calculo_Dias,
                             const QString& sPais, bool bChequea_Limite, int iVigencia_Valor, const QString& sMetodo,
                             const QString& sTabla_Futuros, double& fFactor, QString& sReal_Estimada, bool& bOk,
                             QString& sMensaje, QString& sTitulo) {
  // One piece of the period. A piece whose rate is asked at its start (a reset) has bPide_Tasa.
  struct TTramo {
    TFecha Inicio, Fin;
    double Tasa;
    int Vigencia;
    // Propia says that a reset must ask for a new rate, Limite that the piece is still to be
    // tested against the rate limit.
    bool Propia, Limite, Pide_Tasa;
  };
  TDefinicion_Tasa d;
  d.Dias_Base = iDias_Base;
  d.Tipo_Interes = sTipo_Interes;
  d.Base_Porcentual = fBase_Porcentual;
  d.Tipo_Calculo_Dias = sTipo_Calculo_Dias;
  d.Pais = sPais;
  // The pieces still to accrue, the next one last: they are accrued, and the rates asked, in
  // the order of the dates.
  std::vector<TTramo> pendientes{{dInicio, dFin, fValor_Tasa, iVigencia_Valor, bTasa_Propia, bChequea_Limite, false}};
  double resultado = 0;
  bOk = true;
  while (!pendientes.empty()) {
    TTramo p = pendientes.back();
    pendientes.pop_back();
    if (p.Pide_Tasa) {
      // The lookup takes the period from Reg_Fechas, so the caller's record is left with the dates
      // of the last piece asked. sReal_Estimada goes in through Reg_TasFlot and comes back the
      // same way.
      Reg_Fechas.Fecha_Inicio_Periodo = p.Inicio;
      Reg_Fechas.Fecha_Fin_Periodo = p.Fin;
      Reg_TasFlot.Real_Estimada = sReal_Estimada;
      bool todos = false;
      Obtener_Valor_Tasa_Flujo(Reg_TasFlot, RegDes, Reg_Fechas, sMetodo, sTabla_Futuros, iDias_Base, sTipo_Interes,
                               Array_Mem_Desarr, todos, p.Tasa, sTitulo, sMensaje, bOk);
      if (!bOk) return;
      sReal_Estimada = Reg_TasFlot.Real_Estimada;
      p.Pide_Tasa = false;
    }
    // A Vigencia of 30 on a piece of 90 days gives 0-30 and 30-90. The second part comes back,
    // asks for its rate when Propia is set, and splits again into 30-60 and 60-90. A Vigencia of 0
    // or less means no split.
    const TFecha ventana = p.Vigencia > 0 ? p.Inicio.Suma_Dias(p.Vigencia) : p.Fin;
    if (ventana < p.Fin) {
      // A reset inside the piece: the rest is accrued at the rate of the reset (the same rate
      // when the flow has no rate code of its own).
      pendientes.push_back({ventana, p.Fin, p.Tasa, p.Vigencia, p.Propia, p.Limite, p.Propia});
      // Pushed last so that it is taken next. Its rate is already known, hence the false, even
      // when the rest must ask for one.
      pendientes.push_back({p.Inicio, ventana, p.Tasa, p.Vigencia, p.Propia, p.Limite, false});
      continue;
    }
    if (p.Limite) {
      TFecha desde, hasta;
      int vigencia_limite = 0;
      double tasa_limite = 0;
      bool cruza = false;
      Tasa_Equivalente_Limite(RegDes.CODIGO_EMISOR, RegDes.CODIGO_INSTRUMENTO, RegDes.SERIE, sCod_Tasa, iDias_Base,
                              sTipo_Interes, p.Inicio, p.Fin, p.Tasa, desde, hasta, vigencia_limite, tasa_limite,
                              sTitulo, sMensaje, cruza, bOk);
      if (!bOk) return;
      // An open-ended window ends with the piece.
      if (hasta.Es_Nula()) hasta = p.Fin;
      // The limit applies when its window is not empty and lies inside the piece; otherwise the
      // whole piece keeps its own rate.
      if (cruza && p.Inicio <= desde && desde < hasta && hasta <= p.Fin) {
        if (hasta < p.Fin) pendientes.push_back({hasta, p.Fin, p.Tasa, p.Vigencia, p.Propia, true, false});
        // Not checked again, or the same window could be found without end. For a piece of days 0
        // to 90 and a window of 30 to 60, the pushes give 0-30 at the piece's rate, 30-60 at the
        // limit rate and 60-90 at the piece's rate, taken in that order.
        pendientes.push_back({desde, hasta, tasa_limite, vigencia_limite, false, false, false});
        if (p.Inicio < desde) pendientes.push_back({p.Inicio, desde, p.Tasa, p.Vigencia, p.Propia, true, false});
        continue;
      }
    }
    const double dias = Dias(d, p.Inicio, p.Fin);
    Limpia_Registros_AVX();
    // Here an exact S selects simple interest and any other text compound, while Es_Compuesto
    // looks for C. A new interest type has to be considered in both places.
    const double f = sTipo_Interes == QLatin1String("S")
                         ? Factor_Interes_Simple(p.Tasa, fBase_Porcentual, dias, iDias_Base)
                         : Factor_Interes_Compuesto(p.Tasa, fBase_Porcentual, dias, iDias_Base);
    if (f == 0 || !std::isfinite(f)) return Falla_Tasa(p.Tasa, bOk, sMensaje, sTitulo);
    // The pieces are added and not compounded: growths of 0.01 and 0.012 give 0.022, where
    // compounding would give 0.02212.
    resultado += f - 1;
  }
  if (!std::isfinite(resultado)) return Falla_Tasa(fValor_Tasa, bOk, sMensaje, sTitulo);
  // Written after the last piece has succeeded, as growth without the 1, ready to be multiplied by
  // a balance.
  fFactor = resultado;
}
