/*
 * Works out duration, modified duration and convexity: from a fixed figure when one is registered,
 * from the days to maturity for kinds U and B, and otherwise by discounting the flows of the
 * development table. Calcula_Duration_Convexidad chooses the path and loads the descriptor,
 * formulas, table and day base; Calcula_Duration_Convexidad_Tabla does the sums and can also serve
 * a caller with its own table. Loading changes the global iUltimo_Cupon, so a guard object saves
 * it first and restores it on each return.
 */
#include "Duration_Convexidad.h"

#include <algorithm>
#include <cmath>

#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "Formato_Numero.h"
#include "Formulas_Valorizacion.h"
#include "Funciones_Valorizacion.h"
#include "Preparacion_Valorizacion.h"
#include "Tabla_Mem_Desarr.h"

namespace {

const QString kTitulo_Duration = QStringLiteral("Calculo Duration ");
// The year of the one-flow kinds.
constexpr double kDias_Ano = 365.25;

// Puts back the row count of the caller's table when the loads of the routine are over.
class TRestaura_Ultimo_Cupon {
 public:
  // Has to be built before the first load, as it keeps the count found at that moment.
  TRestaura_Ultimo_Cupon() : guardado_(iUltimo_Cupon) {}
  ~TRestaura_Ultimo_Cupon() { iUltimo_Cupon = guardado_; }
  TRestaura_Ultimo_Cupon(const TRestaura_Ultimo_Cupon&) = delete;
  TRestaura_Ultimo_Cupon& operator=(const TRestaura_Ultimo_Cupon&) = delete;

 private:
  int guardado_;
};

}  // namespace

void Calcula_Duration_Convexidad_Tabla(const TArray_Mem_Desarr& Array_Mem_Desarr, int iFilas,
                                       const TReg_descriptor& RegDes, const QString& sNemotecnico,
                                       TFecha dFecha_Calculo, double fTasa, double fNominal, int iDias_Base,
                                       const QString& sTipo_Calculo_Dias, const QString& sPais, double& fDuration,
                                       double& fDuration_Modificada, double& fConvexidad, bool& bOk, QString& sMensaje,
                                       QString& sTitulo) {
  fDuration = fDuration_Modificada = fConvexidad = 0;
  if (RegDes.PERIODO_PAGO == 0) {
    bOk = false;
    sTitulo = QStringLiteral("Cálculo de Duración Modificada/Convexidad :");
    sMensaje = QStringLiteral("Período de Pago en Descriptor es Cero Nemotécnico : ") + sNemotecnico;
    return;
  }
  if (RegDes.BASE_CONVERSION == 0) {
    bOk = false;
    sTitulo = QStringLiteral("Valuación");
    sMensaje = QStringLiteral("Base Conversión de Instrumento no puede ser igual a cero");
    return;
  }
  const double base = 1 + fTasa / 100;
  // Coupons start at row 1, hence the size less one; an empty table gives -1 and the loop does not
  // run.
  const int filas = std::min(iFilas, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  double suma = 0, suma_t = 0, suma_c = 0;
  for (int k = 1; k <= filas; ++k) {
    const TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(k)];
    if (r.Fecha_Vcto >= dFecha_Calculo) {
      const double flujo =
          fNominal * r.Interes / RegDes.BASE_CONVERSION + fNominal * r.Amortizacion / RegDes.BASE_CONVERSION;
      double dias = 0, anos = 0, fraccion = 0, meses = 0;
      Calcula_Dias_Base(sTipo_Calculo_Dias, sPais, dias, dFecha_Calculo, r.Fecha_Vcto, anos, fraccion, meses);
      // A day base of 0 does not trap in floating point; it gives infinity or NaN, which the
      // finiteness test after the loop catches.
      const double t = dias / iDias_Base;
      Limpia_Registros_AVX();
      const double p = flujo / std::pow(base, t);
      suma += p;
      suma_t += p * t;
      // At 10 percent, flows of 110 at t = 1 and 121 at t = 2 are each worth 100: the sums are
      // 200, 300 and 800, so D is 1.5, DM is 1.5 / 1.1 = 1.364 and C is 4 / 1.21 = 3.306.
      suma_c += p * t * (t + 1);
    }
    // The test stands outside the date condition, so a row numbered 0 ends the walk even when it
    // is already due; otherwise its own flow is added first.
    if (r.Nro_Cupon == 0) break;
  }
  // With no flow left the sums are 0, and the results are 0 with bOk true rather than a division
  // by zero.
  const double d = suma == 0 ? 0 : suma_t / suma;
  const double dm = d / base;
  const double c = (suma == 0 ? 0 : suma_c / suma) * std::pow(1 / base, 2);
  if (!std::isfinite(suma) || !std::isfinite(suma_t) || !std::isfinite(suma_c) || !std::isfinite(d) ||
      !std::isfinite(dm) || !std::isfinite(c)) {
    bOk = false;
    sTitulo = kTitulo_Duration;
    sMensaje = QStringLiteral("No se puede realizar calculo con una tasa de ") + Float_A_Texto(fTasa);
    return;
  }
  fDuration = d;
  fDuration_Modificada = dm;
  fConvexidad = c;
  bOk = true;
}

void Calcula_Duration_Convexidad(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                 const QString& sTipo_Instrumento, const QString& sNemotecnico,
                                 const QString& /*sUnidad_Mon*/, double fTasa_Emision, double fTasa, double fNominal,
                                 TFecha dFecha_Calculo, TFecha dFecha_Vencimiento, TFecha dFecha_Emision,
                                 const TRegistro_Valoriza_In& Reg_Valoriza_In, double& fDuration,
                                 double& fDuration_Modificada, double& fConvexidad, bool& bOk, QString& sMensaje,
                                 QString& sTitulo) {
  bOk = true;
  sTitulo = kTitulo_Duration;
  fDuration = fDuration_Modificada = fConvexidad = 0;
  const TRestaura_Ultimo_Cupon restaura;

  double fija = 0;
  bool hallada = false;
  Duration_Fijo_Mem(sInstrumento, fija, hallada, dFecha_Calculo);
  if (hallada) {
    fDuration = fija;
    // A duration of 2.1 at 5 percent gives 2.1 / 1.05 = 2. A rate of -100 divides by zero, and the
    // next line turns that into 0.
    fDuration_Modificada = fija / (1 + fTasa / 100);
    if (!std::isfinite(fDuration_Modificada)) fDuration_Modificada = 0;
    return;
  }

  TReg_descriptor RegDes;
  Carga_Descriptor_Instrumento(sTipo_Instrumento, sNemotecnico, sEmisor, bOk, sMensaje, sTitulo, RegDes, fTasa_Emision,
                               Reg_Valoriza_In.sUnidadMonetaria, sSerie, sInstrumento);
  if (!bOk) return;
  TRegFormulaPAR formula_par;
  TRegFormulaTIR formula_tir;
  {
    QString titulo, mensaje;
    bool encontrada = false;
    // The texts and the flag stay local, so a formula lookup that finds nothing neither stops the
    // routine nor overwrites the caller's message.
    Parametros_Formula_Mem(RegDes.COD_CALC_PAR_D, RegDes.COD_CALC_TIR_D, formula_par, formula_tir, titulo, mensaje,
                           encontrada);
  }
  TRegistro_Fechas fechas;
  fechas.Fecha_Calculo = dFecha_Calculo;
  fechas.Fecha_Compra = dFecha_Calculo;
  fechas.Fecha_Emision = dFecha_Emision;
  fechas.Fecha_Vencimiento = dFecha_Vencimiento;
  TArray_Mem_Desarr tabla;
  QString metodo;
  TFecha vencimiento = dFecha_Vencimiento;
  Carga_Tabla_Desarrollo_Valoriza(sTipo_Instrumento, sEmisor, sInstrumento, bOk, sMensaje, sTitulo, formula_par, metodo,
                                  fechas, RegDes, tabla, false, RegDes.TASA_VALOR_PAR, dFecha_Calculo, vencimiento,
                                  dFecha_Emision, fTasa_Emision, fNominal, Reg_Valoriza_In.sTipoNominales, sNemotecnico,
                                  sSerie);
  if (!bOk) return;
  // Read straight after the load, because any later load overwrites the global.
  const int filas = iUltimo_Cupon;

  int dias_base = 0, base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
  QString tipo_interes, tipo_calculo, pais;
  Obtener_Tasa_Base_Mem(RegDes.TASA_VALOR_PTE, dias_base, tipo_interes, base_mensual, tipo_calculo, vigencia_valor,
                        vigencia_meses, pais, sTitulo, sMensaje, bOk);
  if (!bOk) return;

  if (sTipo_Instrumento == QLatin1String("U") || sTipo_Instrumento == QLatin1String("B")) {
    // Truncation drops the time of day, so whole days are counted: 1461 days give 4 years. On the
    // maturity date itself the outputs stay 0 and bOk stays true.
    const double dias = std::trunc(dFecha_Vencimiento.Dias()) - std::trunc(dFecha_Calculo.Dias());
    if (dias == 0) return;
    fDuration = dias / kDias_Ano;
    fDuration_Modificada = dias / kDias_Ano;
    return;
  }
  Calcula_Duration_Convexidad_Tabla(tabla, filas, RegDes, sNemotecnico, dFecha_Calculo, fTasa, fNominal, dias_base,
                                    tipo_calculo, pais, fDuration, fDuration_Modificada, fConvexidad, bOk, sMensaje,
                                    sTitulo);
}
