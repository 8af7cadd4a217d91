/*
 * Values one position end to end: it finds the valuation method, the descriptor, the dates and the
 * formula parameters, then takes one of three routes. With formulas, the development table feeds
 * the par value and, on request, the present value, which are then converted from the monetary
 * unit (UM) to the conversion currency (MC) and rounded. Without formulas, a few instruments have
 * routines of their own; type "B" goes to Valoriza_BR. The request and result records are also
 * working state: dates, load flags, descriptor and table are left in them, so a later call with
 * the same records can skip loads. The row count iUltimo_Cupon is global and must match the table
 * in use.
 */
#include "Valoriza_Instrumento.h"

#include <cmath>

#include "Bono_IPC_CORA.h"
#include "Calendario.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Maestros_Comun.h"
#include "Pactos_Forwards.h"
#include "Parametros_Proceso.h"
#include "Preparacion_Valorizacion.h"
#include "Redondeo.h"
#include "Tabla_Mem_Desarr.h"
#include "Tasa_Descuento_Codigo.h"
#include "Valor_Par_Presente.h"
#include "Valoriza_BR.h"

namespace {

// Read on each call, so a change of the global switch takes effect at once; a value other than
// "SI" means the routines without the _Mem suffix.
bool Memoria() { return sValoriza_Memoria == QLatin1String("SI"); }

// The two rounding routines take value and date in opposite order, so the arguments can't be
// swapped over by copying one call to the other.
double Redondea_Mon(const QString& sMoneda, double fValor, TFecha dFecha) {
  return Memoria() ? Redondea_Moneda_Mem(sMoneda, fValor, dFecha) : Redondea_Moneda(sMoneda, dFecha, fValor);
}

// The final rounding by each currency's rule on the calculation date.
void Redondeo_Final(const TRegistro_Valoriza_In& In, TRegistro_Valoriza_Out& Out, bool bIndexada) {
  // For an indexed unit the three UM amounts keep their decimals here; the final value and both MC
  // amounts are rounded in either case.
  const TFecha f = In.dFechaCalculo;
  if (!bIndexada) {
    Out.ValorInvertidoUM = Redondea_Mon(In.sUnidadMonetaria, Out.ValorInvertidoUM, f);
    Out.Valor_Par_UM = Redondea_Mon(In.sUnidadMonetaria, Out.Valor_Par_UM, f);
    Out.Valor_Par_UM_Sin_Reajuste = Redondea_Mon(In.sUnidadMonetaria, Out.Valor_Par_UM_Sin_Reajuste, f);
  }
  Out.fValor_Final_UM = Redondea_Mon(In.sUnidadMonetaria, Out.fValor_Final_UM, f);
  Out.ValorInvertidoMC = Redondea_Mon(In.sMoneda_Conversion, Out.ValorInvertidoMC, f);
  Out.Valor_Par_MC = Redondea_Mon(In.sMoneda_Conversion, Out.Valor_Par_MC, f);
}

// The dates record of the request.
TRegistro_Fechas Fechas_Pedido(const TRegistro_Valoriza_In& In) {
  // Fecha_General is not filled from the request; the margin step of the recognition bonds sets it
  // later.
  TRegistro_Fechas f;
  f.Fecha_Calculo = In.dFechaCalculo;
  f.Fecha_Compra = In.dFechaCompra;
  f.Fecha_Emision = In.dFechaEmision;
  f.Fecha_Vencimiento = In.dFechaVencimiento;
  f.Fecha_Pago = In.dFechaPago;
  f.Fecha_Calculo_Original = In.dFechaCalculoOriginal;
  return f;
}

// The company's "FECHAVIG" switch selects the _Vig loaders, which also receive the request's
// dFecha_Vig.
bool Empresa_Vigente() { return Transaccion_Implica(sempresa_usuario, QStringLiteral("FECHAVIG")); }

// Loads the table into the result record by one of two loaders that differ in the validity date.
// After a good load the global row count is copied to Out, from where Reusa_Tabla can restore it
// when the table is used again.
void Carga_Tabla(TRegistro_Valoriza_In& In, TRegistro_Valoriza_Out& Out, const TRegFormulaPAR& Par,
                 TRegistro_Fechas& Fechas, bool bVigente, bool& bOk, QString& sMensaje, QString& sTitulo) {
  QString metodo;
  if (bVigente)
    Carga_Tabla_Desarrollo_Valoriza_Vig(
        In.Tipo_Instrumento, In.sEmisor, In.sInstrumento, bOk, sMensaje, sTitulo, Par, metodo, Fechas, Out.RegDes,
        Out.Array_Mem_Desarr, In.Con_Cupon, Out.RegDes.TASA_VALOR_PAR, In.dFechaCalculo, In.dFechaVencimiento,
        In.dFechaEmision, In.dTasaEmision, Out.Nominales, In.sTipoNominales, In.Nemotecnico, In.sSerie, In.dFecha_Vig);
  else
    Carga_Tabla_Desarrollo_Valoriza(In.Tipo_Instrumento, In.sEmisor, In.sInstrumento, bOk, sMensaje, sTitulo, Par,
                                    metodo, Fechas, Out.RegDes, Out.Array_Mem_Desarr, In.Con_Cupon,
                                    Out.RegDes.TASA_VALOR_PAR, In.dFechaCalculo, In.dFechaVencimiento, In.dFechaEmision,
                                    In.dTasaEmision, Out.Nominales, In.sTipoNominales, In.Nemotecnico, In.sSerie);
  if (bOk) Out.Ultimo_Cupon = iUltimo_Cupon;
}

// A table reused from the result record is read with its own row count, not with the one the
// last load of another table left.
void Reusa_Tabla(const TRegistro_Valoriza_Out& Out) {
  // A count of 0 means that none was saved with this record, and the global stays as it is.
  if (Out.Ultimo_Cupon > 0) iUltimo_Cupon = Out.Ultimo_Cupon;
}

// Par value and present value converted from UM to MC on the date.
bool Convierte(const TRegistro_Valoriza_In& In, TRegistro_Valoriza_Out& Out, TFecha dFecha, bool bIndexada,
               QString& sMensaje, QString& sTitulo) {
  const QString& um = In.sUnidadMonetaria;
  const QString& mc = In.sMoneda_Conversion;
  // The plain conversion serves units that are not indexed and results whose rate type is already
  // known. The && stops at a failed par conversion, so the present value is then not converted and
  // the messages are those of the par.
  if (!bIndexada || !Out.Tipo_Tasa_Precio.isEmpty())
    return conversion_unidad_mon(um, mc, QStringLiteral("BC"), dFecha, Out.Valor_Par_UM, Out.Valor_Par_MC, sTitulo,
                                 sMensaje) &&
           conversion_unidad_mon(um, mc, QStringLiteral("BC"), dFecha, Out.ValorInvertidoUM, Out.ValorInvertidoMC,
                                 sTitulo, sMensaje);
  QString tipo;
  const bool ok = conversion_unidad_mon_Tipo(um, mc, QStringLiteral("BC"), dFecha, Out.Valor_Par_UM, Out.Valor_Par_MC,
                                             tipo, sTitulo, sMensaje) &&
                  conversion_unidad_mon_Tipo(um, mc, QStringLiteral("BC"), dFecha, Out.ValorInvertidoUM,
                                             Out.ValorInvertidoMC, tipo, sTitulo, sMensaje);
  // The type reported by the conversion is kept in the result, so a further call with the same
  // record takes the plain branch above. An empty type leaves the field alone.
  if (!tipo.isEmpty()) Out.Tipo_Tasa_Precio = tipo;
  return ok;
}

}  // namespace

// Moves dates that fall before the start of accrual up to that start, and never moves one back. It
// applies when either formula asks for accrual; forwards are left out. With a start of 10 March, a
// purchase on 5 March becomes 10 March, while a calculation on 20 March stays.
void Ajusta_Fecha_Devengamiento(TRegistro_Valoriza_In& Reg_Valoriza_In, const TRegFormulaPAR& RegFormulaPAR,
                                const TRegFormulaTIR& RegFormulaTIR, bool& bOk, QString& sMensaje, QString& sTitulo,
                                TRegistro_Fechas& Reg_Fechas) {
  bOk = true;
  TRegistro_Valoriza_In& In = Reg_Valoriza_In;
  if (In.sInstrumento.contains(QLatin1String("FW-"))) return;
  if (RegFormulaPAR.Aplica_Devengamiento != QLatin1String("S") &&
      RegFormulaTIR.Aplica_Devengamiento != QLatin1String("S"))
    return;
  QString codigo;
  if (!RegFormulaTIR.Tratam_Devengamiento.trimmed().isEmpty()) codigo = RegFormulaTIR.Tratam_Devengamiento;
  // Assigned second on purpose of precedence: when both formulas carry a treatment code, the par
  // formula's code wins.
  if (!RegFormulaPAR.Tratam_Devengamiento.trimmed().isEmpty()) codigo = RegFormulaPAR.Tratam_Devengamiento;
  TFecha inicio;
  Tratamiento_Fecha(codigo, Reg_Fechas, inicio, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  // The sales book keeps its real purchase date; its calculation date is still subject to the next
  // test.
  if (In.dFechaCompra < inicio && In.Modulo_Llamado != QLatin1String("LIBRO VENTAS")) In.dFechaCompra = inicio;
  // The calculation date lives in both the request and the dates record, and the formulas read the
  // latter, so both change together.
  if (In.dFechaCalculo < inicio) {
    In.dFechaCalculo = inicio;
    Reg_Fechas.Fecha_Calculo = inicio;
  }
}

// Runs the steps in a fixed order, since each one reads what earlier ones left in In, Out and the
// descriptor. A failure returns at once in most steps, with amounts possibly half written, so the
// caller must look at bOk before using them.
void Valoriza_Instrumento(TRegistro_Valoriza_In& Reg_Valoriza_In, TRegistro_Valoriza_Out& Reg_Valoriza_Out,
                          QString& sTitulo, bool& bOk, QString& sMensaje) {
  TRegistro_Valoriza_In& In = Reg_Valoriza_In;
  TRegistro_Valoriza_Out& Out = Reg_Valoriza_Out;
  TReg_descriptor& D = Out.RegDes;
  // Keeps the purchase date as requested, before the accrual step can move dFechaCompra; the price
  // test and the repo routines below need the original day.
  In.dFechaOperacion = In.dFechaCompra;
  // The price factor of a purchase valued on its own day, before the formulas write the field.
  const double factor_precio = Out.PorcentajePar;
  bOk = true;
  const QString instrumento = In.sInstrumento.trimmed();
  // These two instruments have no descriptor to load; their formula codes are emptied instead,
  // which keeps codes of an earlier position in the same record from being used.
  const bool sin_descriptor = instrumento == QLatin1String("OMD_PACTO") || instrumento == QLatin1String("FWD");

  // 2. Valuation method.
  QString metodo, formula_pte, mon_ind, origen;
  double base_precio = 0;
  bool encontrado = false;
  if (Memoria())
    Obtener_Metodo_Valuacion_Mem(In, metodo, formula_pte, base_precio, mon_ind, origen, encontrado);
  else
    Obtener_Metodo_Valuacion(In, metodo, formula_pte, base_precio, mon_ind, origen, encontrado);
  // A missing method is not an error here: the run goes on with an empty name, which the forward
  // and margin routines receive.
  if (!encontrado) metodo.clear();
  if (In.Tipo_Instrumento != QLatin1String("B")) Out.fValor_Final_UM = 0;

  // 4. Descriptor.
  const bool vigente = Empresa_Vigente();
  // The "SI" flag alone is not enough for reuse: without a saved par code there would be nothing
  // to restore in the last branch, so the descriptor is loaded again.
  if ((In.Descriptor_Cargado != QLatin1String("SI") || D.COD_CALC_PAR_D_Old.isEmpty()) && !sin_descriptor) {
    if (vigente)
      Carga_Descriptor_Instrumento_Vig(In.Tipo_Instrumento, In.Nemotecnico, In.sEmisor, bOk, sMensaje, sTitulo, D,
                                       In.dTasaEmision, In.sUnidadMonetaria, In.sSerie, In.sInstrumento, In.dFecha_Vig);
    else
      Carga_Descriptor_Instrumento(In.Tipo_Instrumento, In.Nemotecnico, In.sEmisor, bOk, sMensaje, sTitulo, D,
                                   In.dTasaEmision, In.sUnidadMonetaria, In.sSerie, In.sInstrumento);
    if (!bOk) return;
    In.Descriptor_Cargado = QStringLiteral("SI");
  } else if (sin_descriptor) {
    D.COD_CALC_PAR_D.clear();
    D.COD_CALC_TIR_D.clear();
    D.COD_CALC_PAR_D_Old.clear();
    D.COD_CALC_TIR_D_Old.clear();
  } else {
    // A forced formula overwrites the working codes further down. Restoring them from the _Old
    // copies keeps an override of one call from leaking into the next.
    D.COD_CALC_PAR_D = D.COD_CALC_PAR_D_Old;
    D.COD_CALC_TIR_D = D.COD_CALC_TIR_D_Old;
  }

  // 5. Detached coupons.
  D.fCupones_Cortados = 0;
  // Detached coupons count when the request includes them and the code has the "CC" switch. The
  // table is then marked as not loaded, because one built without this number of cut coupons can't
  // be reused.
  if (In.bIncluye_CC && Transaccion_Implica(In.Nemotecnico, QStringLiteral("CC"))) {
    D.fCupones_Cortados = In.fCupones_Cortados;
    In.Tabla_Desarr_Cargada = QStringLiteral("NO");
  }

  // 6. Implicit emission.
  if (!sin_descriptor && In.Emision_Implicita == QLatin1String("S")) {
    // The implicit issue may be defined from the purchase date: the request's dates go in.
    Fecha_Emision_Implicita(In.Nemotecnico, In.sEmisor, In.sInstrumento, In.sSerie, Fechas_Pedido(In),
                            In.Descriptor_Cargado, In.dFechaEmision, In.dFechaVencimiento, D, sTitulo, sMensaje, bOk);
    if (!bOk) return;
    if (In.dFechaCalculo > In.dFechaVencimiento) {
      bOk = false;
      Out.Result_Inst_Vencido = true;
    }
    In.Descriptor_Cargado = QStringLiteral("SI");
  }

  QString tipo_um, descripcion, unidad;
  Lee_Moneda_Mem(In.sUnidadMonetaria, tipo_um, descripcion, unidad);
  // Type "I" marks an indexed unit; it decides which conversion Convierte uses and which amounts
  // Redondeo_Final leaves alone.
  const bool indexada = tipo_um == QLatin1String("I");
  TRegFormulaPAR par;
  TRegFormulaTIR tir;

  // 7 and 16. Matured and ex coupon: zero values.
  if (In.dFechaCalculo == In.dFechaVencimiento && !In.Con_Cupon) {
    TRegistro_Fechas f = Fechas_Pedido(In);
    if (In.Tabla_Desarr_Cargada != QLatin1String("SI")) {
      // This exit comes before the formula lookup, so par still has its initial values, and the
      // load without validity date is used for every company.
      Carga_Tabla(In, Out, par, f, false, bOk, sMensaje, sTitulo);
      if (!bOk) return;
      In.Tabla_Desarr_Cargada = QStringLiteral("SI");
    } else {
      Reusa_Tabla(Out);
    }
    // The current coupon is still worked out for a position worth zero, and a failure there is
    // reported instead of the zeros.
    Nemotecnico_Cupon_Vigente(Out.Array_Mem_Desarr, false, D, In.dFechaCalculo, In.dFechaEmision, In.Nemotecnico,
                              sTitulo, sMensaje, bOk);
    if (!bOk) return;
    Out.Valor_Par_UM = Out.Valor_Par_MC = Out.PorcentajePar = Out.ValorInvertidoUM = Out.ValorInvertidoMC = 0;
    bOk = true;
    return;
  }

  // 8. Dates and formulas.
  TRegistro_Fechas f = Fechas_Pedido(In);
  bOk = false;
  // The override must come after the descriptor step, which would replace it, and before the
  // parameters are looked up by these codes.
  if (In.Forzar_Uso_Formula_PAR == QLatin1String("SI")) D.COD_CALC_PAR_D = In.Formula_PAR;
  if (In.Forzar_Uso_Formula_PTE == QLatin1String("SI")) D.COD_CALC_TIR_D = In.Formula_PTE;
  bool formulas = false;
  Parametros_Formula_Mem(D.COD_CALC_PAR_D, D.COD_CALC_TIR_D, par, tir, sTitulo, sMensaje, formulas);
  // The outcome of this lookup picks the route: true leads to the table and formulas, false to the
  // special instruments, and a recognition bond without formulas returns with bOk false.
  bOk = formulas;

  // 9. Accrual start.
  if (In.Considera_Devengamiento_Formula != QLatin1String("NO")) {
    // A separate flag is needed: the adjustment sets its flag to true when it succeeds, which
    // would hide a failed formula lookup if bOk were passed.
    bool ok = true;
    Ajusta_Fecha_Devengamiento(In, par, tir, ok, sMensaje, sTitulo, f);
    if (!ok) {
      bOk = false;
      return;
    }
  }

  // Taken after the accrual step, so from here on the calculation date is the adjusted one.
  const TFecha fcalc = In.dFechaCalculo;
  if (bOk && In.Tipo_Instrumento != QLatin1String("B")) {
    // 11. Development table.
    if (In.Tabla_Desarr_Cargada == QLatin1String("SI") &&
        ((D.TASA_FLOTANTE == QLatin1String("S") && !D.bSin_Tasa_en_Flujos) ||
         (D.Variacion_Cambiaria && In.sValor_Cupon_Original != QLatin1String("S")))) {
      // Flows with a floating rate or exchange variation depend on the day they were built for. A
      // loaded table of that kind is dropped when the calculation date has changed, and also on
      // the same date when the instrument is listed as an exception.
      if (fcalc != D.Fecha_Carga_Array_Mem || Excepcion_VarCam_Operacion_Mem(In.sEmisor, In.sInstrumento, In.sSerie))
        In.Tabla_Desarr_Cargada = QStringLiteral("NO");
    }
    if (In.Tabla_Desarr_Cargada != QLatin1String("SI")) {
      Carga_Tabla(In, Out, par, f, vigente, bOk, sMensaje, sTitulo);
    } else {
      Reusa_Tabla(Out);
      const size_t n = static_cast<size_t>(std::max(0L, std::lround(D.NRO_CUPONES)));
      // Coupons are numbered from 1 and the row index equals the coupon number, so the last coupon
      // of 10 needs at least 11 rows. Its date, rounded to a whole day, becomes the maturity; with
      // a shorter table the request's maturity stays.
      if (n < Out.Array_Mem_Desarr.size())
        In.dFechaVencimiento = TFecha(std::round(Out.Array_Mem_Desarr[n].Fecha_Vcto.Dias()));
      bOk = true;
    }
    if (!bOk) return;
    // The formulas read the maturity from the dates record, so it has to follow what the table
    // step left in the request.
    f.Fecha_Vencimiento = In.dFechaVencimiento;
    In.Tabla_Desarr_Cargada = QStringLiteral("SI");
    Out.Nemotecnico = In.Nemotecnico_Original;
    Nemotecnico_Cupon_Vigente(Out.Array_Mem_Desarr, true, D, fcalc, In.dFechaEmision, In.Nemotecnico, sTitulo, sMensaje,
                              bOk);
    if (!bOk) return;

    // 12. Detached coupons against the future ones.
    if (In.bIncluye_CC) {
      // Searched at the purchase date first: the coupons that can have been detached are those
      // still in the future when the position was bought.
      qint32 k = 0;
      Cupon_Vigente_Tabla_Desarrollo(Out.Array_Mem_Desarr, D, false, bOk, sMensaje, sTitulo, k, In.dFechaCompra);
      if (!bOk) return;
      // The current coupon lies past the rows cut after the purchase: they are future coupons
      // already, counted once.
      qint32 cortados = 0;
      for (qint32 q = 1; q < k && q < static_cast<qint32>(Out.Array_Mem_Desarr.size()); ++q)
        if (Out.Array_Mem_Desarr[static_cast<size_t>(q)].Cupon_Cortado) ++cortados;
      // With 10 coupons, current coupon 4 and one cut row before it, 10 - 4 + 1 = 7 coupons count
      // as future: 7 detached coupons pass, 8 are rejected.
      const double futuros = static_cast<double>(std::lround(D.NRO_CUPONES) - k + cortados);
      if (D.fCupones_Cortados > futuros) {
        sTitulo = QStringLiteral("Cupones cortados ");
        sMensaje = QStringLiteral(" Cupones Cortados Exceden a Cupones Futuros Nemotécnico ") + In.Nemotecnico;
        bOk = false;
        return;
      }
      // Repeated for the calculation date, so that the search at the purchase date is not the last
      // one made before the formulas run. The number k itself is not read again.
      Cupon_Vigente_Tabla_Desarrollo(Out.Array_Mem_Desarr, D, false, bOk, sMensaje, sTitulo, k, fcalc);
      if (!bOk) return;
    }

    // 13. Formulas.
    Out.Valor_Par_Base = 0;
    // The par value goes first because the present value takes both Valor_Par_Base and
    // Valor_Par_UM as inputs.
    Calcula_Valor_Par(par, tir, In.Tipo_Instrumento, f, Out.Nominales, D, In.Nemotecnico, Out.Array_Mem_Desarr,
                      In.Con_Cupon, In.sValor_Cupon_Original, In.sComponentes_Descuento, Out.Valor_Par_Base,
                      Out.Valor_Par_UM, Out.Impuestos_Acc, bOk, sMensaje, sTitulo);
    if (!bOk) return;
    // With another value than "AMBOS", ValorInvertidoUM and PorcentajePar keep what the caller
    // brought, and the amount still passes through the rounding and conversion below.
    if (In.Valoriza_Par_Pte == QLatin1String("AMBOS")) {
      double base_pte = 0;
      Calcula_Valor_Presente(par, tir, In.Tipo_Instrumento, Out.Array_Mem_Desarr, In.Nemotecnico, D, Out.TasaCalculo,
                             In.Spread, f, Out.Nominales, Out.Valor_Par_Base, Out.Valor_Par_UM, In.Con_Cupon,
                             tir.Valoriza_Acumulado == QLatin1String("S"), In.LLamado_por, In.sValor_Cupon_Original,
                             In.sComponentes_Descuento, In.Nominales_Compra, In.ValorInvertidoUM_Compra, origen,
                             base_pte, Out.ValorInvertidoUM, Out.PorcentajePar, Out.Impuestos_Acc, bOk, sMensaje,
                             sTitulo);
      if (!bOk) return;
    }

    // 14. Par before its rounding.
    Out.Valor_Par_UM_Sin_Reajuste = Out.Valor_Par_UM;
    // The switch can be set for the code, the instrument or "GENERAL"; one is enough, and type "U"
    // is exempt. Just the copy is rounded, Valor_Par_UM is not. The number of decimals is cut, not
    // rounded: 2.9 gives 2.
    if (In.Tipo_Instrumento != QLatin1String("U") &&
        (Transaccion_Implica(In.Nemotecnico, QStringLiteral("REDOND_INT")) ||
         Transaccion_Implica(In.sInstrumento, QStringLiteral("REDOND_INT")) ||
         Transaccion_Implica(QStringLiteral("GENERAL"), QStringLiteral("REDOND_INT"))))
      Out.Valor_Par_UM_Sin_Reajuste =
          Redondea(static_cast<int>(std::trunc(D.DECIMAL_AJUSTE)), Out.Valor_Par_UM_Sin_Reajuste);

    // 15. Conversion to MC.
    TFecha fecha_conv = fcalc;
    double cantidad = 0;
    QString unidad_p, antes_despues;
    bool proyeccion = false;
    QString tipo_proceso = In.sUnidadMonetaria;
    Proyeccion_Precios_Mem(tipo_proceso, cantidad, unidad_p, antes_despues, proyeccion);
    const bool atras = antes_despues == QLatin1String("A");
    if (proyeccion) {
      QString pais;
      bool ok = false;
      if (Memoria())
        Pais_Moneda_Mem(In.sMoneda_Conversion, pais, sTitulo, sMensaje, ok);
      else
        Pais_Moneda(In.sMoneda_Conversion, pais, sTitulo, sMensaje, ok);
      if (!ok) {
        bOk = false;
        return;
      }
      // The conversion date moves to a business day of the conversion currency's country, backward
      // for "A" and forward otherwise. It is used at the end, when no projected date is found; the
      // day-by-day search starts from fcalc instead.
      fecha_conv = Ajusta_Dia_Habil(pais, atras ? QStringLiteral("-") : QStringLiteral("+"), fecha_conv);
    }
    if (tir.Cod_Utiliza_Precio == QLatin1String("PRECIO") && In.dFechaOperacion == fcalc) {
      Out.Valor_Par_UM = Out.Nominales;
      // A purchase by price on its own day needs no conversion: with a nominal of 1,000,000 and a
      // factor of 0.985, the present value in UM and both MC amounts are 985,000. The factor is a
      // fraction of 1, not a percentage.
      Out.ValorInvertidoUM = Out.Valor_Par_MC = Out.ValorInvertidoMC = Out.Nominales * factor_precio;
      bOk = true;
      Redondeo_Final(In, Out, indexada);
      return;
    }
    if (tir.Aplica_Redondeo_UM == QLatin1String("S")) {
      // Rounding before the conversion makes the MC amounts come from rounded UM amounts. For an
      // indexed unit it is the one place on this route where the UM amounts are rounded by
      // currency, since Redondeo_Final skips them.
      Out.ValorInvertidoUM = Redondea_Moneda_Mem(In.sUnidadMonetaria, Out.ValorInvertidoUM, fcalc);
      Out.Valor_Par_UM = Redondea_Moneda_Mem(In.sUnidadMonetaria, Out.Valor_Par_UM, fcalc);
      Out.Valor_Par_UM_Sin_Reajuste = Redondea_Moneda_Mem(In.sUnidadMonetaria, Out.Valor_Par_UM_Sin_Reajuste, fcalc);
    }
    if (proyeccion) {
      TFecha proyectada;
      QString marca;
      bool ok = false;
      Fecha_Proyeccion_Precios(In.sUnidadMonetaria, proyectada, marca, fcalc, ok);
      if (ok) {
        // Day by day toward the projected date, that date included; a projected date on the
        // other side of FCalc is stepped toward as well and ends the search there.
        const double paso = proyectada < fcalc ? -1 : 1;
        TFecha dia = fcalc;
        bOk = Convierte(In, Out, dia, indexada, sMensaje, sTitulo);
        // Stops at the first day that converts. From the 10th with a projected date of the 7th it
        // tries 10, 9, 8 and 7; if none converts, bOk stays false. The end test is an equality, so
        // the two dates must lie a whole number of days apart.
        while (!bOk && dia != proyectada) {
          dia = dia.Suma_Dias(paso);
          bOk = Convierte(In, Out, dia, indexada, sMensaje, sTitulo);
        }
        // Runs after a failed search too; the rounding does not change bOk, which still tells the
        // caller the result.
        Redondeo_Final(In, Out, indexada);
        return;
      }
    }
    bOk = Convierte(In, Out, fecha_conv, indexada, sMensaje, sTitulo);
    if (!bOk) return;
    Redondeo_Final(In, Out, indexada);
    return;
  }

  // 17. Special routes.
  if (In.Tipo_Instrumento != QLatin1String("B")) {
    if (In.sInstrumento == QLatin1String("CORA")) {
      sMensaje.clear();
      // A base of zero is refused before the calculation, with a message of its own.
      if (D.BASE_CONVERSION == 0) {
        bOk = false;
        sTitulo = QStringLiteral("Valuación");
        sMensaje = QStringLiteral("Base Conversión de Instrumento no puede ser igual a cero");
        return;
      }
      Calculo_PTE_CORA(In.sEmisor, In.sInstrumento, In.sSerie, bOk, sMensaje, sTitulo, Out.ValorInvertidoMC,
                       Out.PorcentajePar, Out.Valor_Par_UM, Out.Valor_Par_Base,
                       static_cast<int>(std::lround(D.BASE_CONVERSION)), Out.TasaCalculo, D.TASA_EMISION, Out.Nominales,
                       static_cast<double>(std::lround(D.NRO_CUPONES)), D.TASA_VALOR_PAR, In.dFechaVencimiento,
                       In.dFechaEmision, fcalc);
      if (!bOk) return;
      Out.Valor_Par_MC = Out.Valor_Par_UM;
      // The routine delivers its value in the MC field. It is copied to UM first, because the
      // conversion that follows reads UM and writes MC; the par value is copied across without
      // conversion.
      Out.ValorInvertidoUM = Out.ValorInvertidoMC;
      bOk = conversion_unidad_mon(In.sUnidadMonetaria, In.sMoneda_Conversion, QStringLiteral("BC"), fcalc,
                                  Out.ValorInvertidoUM, Out.ValorInvertidoMC, sTitulo, sMensaje);
      if (!bOk) return;
      Redondeo_Final(In, Out, indexada);
    } else if (In.sInstrumento == QLatin1String("OMD_PACTO")) {
      sMensaje.clear();
      // Type "R" has its own repo routine with the same arguments. Both receive the operation
      // date, which the accrual step never moves.
      if (In.Tipo_Instrumento == QLatin1String("R"))
        Valoriza_Pacto_R(Out.Valor_Par_UM, Out.Valor_Par_MC, In.sUnidadMonetaria, bOk, sMensaje, sTitulo,
                         Out.ValorInvertidoMC, Out.ValorInvertidoUM, In.dFechaOperacion, In.dFechaVencimiento, fcalc,
                         In.Tasa_Base_Pacto, In.sMoneda_Conversion, In.Tipo_Proceso, Out.TasaCalculo);
      else
        Valoriza_Pacto(Out.Valor_Par_UM, Out.Valor_Par_MC, In.sUnidadMonetaria, bOk, sMensaje, sTitulo,
                       Out.ValorInvertidoMC, Out.ValorInvertidoUM, In.dFechaOperacion, In.dFechaVencimiento, fcalc,
                       In.Tasa_Base_Pacto, In.sMoneda_Conversion, In.Tipo_Proceso, Out.TasaCalculo);
      if (!bOk) return;
      Redondeo_Final(In, Out, indexada);
    } else if (In.sInstrumento.contains(QLatin1String("FW-")) || instrumento == QLatin1String("FWD")) {
      sMensaje.clear();
      Valoriza_Forward(metodo, In.sUnidadMonetaria, bOk, sMensaje, sTitulo, Out.ValorInvertidoUM, Out.Tipo_cambio_fwd,
                       Out.FX_Points, Out.Tipo_cambio, origen, In.dFechaVencimiento, fcalc, In.sMoneda_Conversion,
                       Out.Valor_Par_UM);
      if (!bOk) return;
      // The forward's value is an amount in MC, already rounded by MC's rule.
      const double valor_mc = Out.ValorInvertidoUM;
      Redondeo_Final(In, Out, indexada);
      // Redondeo_Final would have applied the rule of the unit currency to this field, so the
      // amount saved before it is put back.
      Out.ValorInvertidoUM = valor_mc;
    } else {
      sTitulo = QStringLiteral("Valoriza General");
      sMensaje = QStringLiteral("Casos especiales sin formula. Instrumento '") + In.sInstrumento +
                 QStringLiteral("' no es valido");
      bOk = false;
    }
    return;
  }
  if (!formulas) return;
  // Recognition bond.
  QString tipo_br;
  // The dates decoded from the code replace those of the request, and the later steps of this
  // route read them from In.
  Decodifica_Nemotecnico_BR(In.Nemotecnico, tipo_br, In.dFechaEmision, In.dFechaVencimiento, sTitulo, sMensaje, bOk);
  if (!bOk) {
    sMensaje = QStringLiteral("Error en codificación de BR: ") + In.Nemotecnico;
    return;
  }
  sMensaje.clear();
  if (In.Tabla_Desarr_Cargada != QLatin1String("SI")) {
    Carga_Tabla(In, Out, par, f, vigente, bOk, sMensaje, sTitulo);
    if (!bOk) return;
  } else {
    Reusa_Tabla(Out);
  }
  TRegParamMargen margen;
  bool con_margen = false;
  Parametros_Margen_Mem(D.COD_CALC_TIR_D, margen, con_margen, fcalc);
  if (con_margen) {
    // The dates record was filled before the code was decoded, so it is refreshed for the margin
    // rates. Fecha_General carries the start date of the margin parameters.
    f.Fecha_Calculo = fcalc;
    f.Fecha_Compra = In.dFechaCompra;
    f.Fecha_Emision = In.dFechaEmision;
    f.Fecha_Vencimiento = In.dFechaVencimiento;
    f.Fecha_Pago = In.dFechaPago;
    f.Fecha_General = margen.Fecha_Desde;
    Tasa_Descuento_Por_Codigo(margen, In.Tipo_Instrumento, Out.Array_Mem_Desarr, metodo, origen, In.Spread,
                              Out.TasaCalculo, In.Nominales_Compra, f, D, In.Nemotecnico, bOk, sMensaje, sTitulo);
    if (!bOk) return;
    // The margin step leaves a rate in each row, while Valoriza_BR works with a single one: row 1,
    // the first coupon, supplies it. With no such row the rate at entry stays.
    if (Out.Array_Mem_Desarr.size() > 1) Out.TasaCalculo = Out.Array_Mem_Desarr[1].Tasa_de_Descuento;
    Out.Rate_Used_Valuacion = Out.TasaCalculo;
    Out.Tipo_Tasa_Precio.clear();
  }
  // Valoriza_BR reads its invested amount from the UM field, so the MC amount is placed there
  // before the call.
  Out.ValorInvertidoUM = Out.ValorInvertidoMC;
  Valoriza_BR(In.Nemotecnico, In.Valoriza_Par_Pte, Out, bOk, sMensaje, sTitulo, Out.fValor_Final_UM, Out.Valor_Par_MC,
              Out.Valor_Par_UM, Out.ValorInvertidoUM, Out.PorcentajePar, Out.TasaCalculo, fcalc);
  if (!bOk) return;
  // The order matters: the par that Valoriza_BR left in UM is saved as the unadjusted one before
  // the MC par overwrites it.
  Out.Valor_Par_UM_Sin_Reajuste = Out.Valor_Par_UM;
  Out.Valor_Par_UM = Out.Valor_Par_MC;
  // With equal currencies the amount is copied and no exchange rate is needed, so a missing rate
  // can't make the valuation fail.
  if (In.sUnidadMonetaria != In.sMoneda_Conversion) {
    bOk = conversion_unidad_mon(In.sUnidadMonetaria, In.sMoneda_Conversion, QStringLiteral("BC"), fcalc,
                                Out.ValorInvertidoUM, Out.ValorInvertidoMC, sTitulo, sMensaje);
    if (!bOk) return;
  } else {
    Out.ValorInvertidoMC = Out.ValorInvertidoUM;
  }
  Redondeo_Final(In, Out, indexada);
}
