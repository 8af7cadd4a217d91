/*
 * Computes the flows of a floating-rate table coupon by coupon, each row building on the balance
 * and totals just given to the row before. For a row it sets the period dates, obtains the rate,
 * turns it into an accrual factor, splits the interest into a paid and a capitalized part, and
 * derives amortization, flow and closing balance. Further columns follow the position as seen from
 * the purchase date and between purchase and calculation. Rows must be walked in ascending order,
 * with maturities and loaded amortizations already in place. Two work tables serve the rate
 * lookups and are emptied on leaving in database mode.
 */
#include "Flujos_Flotantes.h"

#include <algorithm>
#include <cmath>

#include "Calendario.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Funciones_Valorizacion.h"
#include "Futuros_Implicitos.h"
#include "Redondeo.h"
#include "Tabla_Memoria.h"
#include "Tasas_Flotantes.h"

namespace {

const QString& Titulo() {
  static const QString t = QStringLiteral("Calcula Valores Tasa Flotante");
  return t;
}

// An empty text or exactly one space means that the row has no rate code of its own.
bool Tiene_Codigo(const QString& sCodigo) { return !sCodigo.isEmpty() && sCodigo != QLatin1String(" "); }

// The two work tables of the rate lookups, created (or found) and emptied; false after the
// database-error box.
bool Prepara_Tablas_Tasas(bool bVacia) {
  try {
    // With bVacia false (memory mode) the tables are created just when they have no name yet, and
    // their rows are left alone.
    if ((bVacia || Nombre_Tabla_Futuros_Implicitos().isEmpty()) && !Crea_Tablas_Tasas_Mem()) return false;
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  if (bVacia) {
    // Read after the creation above, since the name may have been empty before it.
    const QString futuros = Nombre_Tabla_Futuros_Implicitos();
    for (const QString& nombre : {futuros + QStringLiteral("_Aux"), futuros})
      if (TTablaMemoria* t = Tabla_Tasas_Mem(nombre)) t->EmptyTable();
  }
  return true;
}

void Cierra_Tablas_Tasas() {
  const QString futuros = Nombre_Tabla_Futuros_Implicitos();
  if (futuros.isEmpty()) return;
  for (const QString& nombre : {futuros + QStringLiteral("_Aux"), futuros})
    if (TTablaMemoria* t = Tabla_Tasas_Mem(nombre)) t->EmptyTable();
}

// Empties the work tables when the routine leaves in database mode.
struct TCierre_Tablas {
  bool Activo = false;
  // Runs on each return once activated, early failures included, so no exit has to empty the
  // tables itself.
  ~TCierre_Tablas() {
    if (Activo) Cierra_Tablas_Tasas();
  }
};

}  // namespace

// Reg_Fechas is a copy because the walk rewrites its period and calculation dates for each coupon;
// the caller's dates stay as given.
void Calcula_Valores_Tasa_Flotante(TReg_descriptor& RegDes, TRegistro_Fechas Reg_Fechas,
                                   const QString& sMetodo_Sin_Tasa_Ref, TArray_Mem_Desarr& Array_Mem_Desarr, bool& bOk,
                                   QString& sMensaje, QString& sTitulo) {
  bOk = true;
  // Holds until the walk meets a row with a rate code.
  RegDes.bSin_Tasa_en_Flujos = true;
  if (!Es_Fecha_Valida(Reg_Fechas.Fecha_Calculo.Texto())) {
    bOk = false;
    sTitulo = Titulo();
    sMensaje = QStringLiteral("Fecha de cálculo no es una fecha válida (Mala)");
    return;
  }

  const bool memoria = sValoriza_Memoria == QLatin1String("SI");
  if (!Prepara_Tablas_Tasas(!memoria)) {
    bOk = false;
    sTitulo = Titulo();
    sMensaje.clear();
    return;
  }
  TCierre_Tablas cierre;
  cierre.Activo = !memoria;
  const QString tabla_futuros = Nombre_Tabla_Futuros_Implicitos();

  // The par rate: interest type, day count and conversion form.
  int dias_base_par = 0, base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
  QString tipo_interes_par, tipo_calculo_par, pais_par;
  Obtener_Tasa_Base_Mem(RegDes.TASA_VALOR_PAR, dias_base_par, tipo_interes_par, base_mensual, tipo_calculo_par,
                        vigencia_valor, vigencia_meses, pais_par, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  QString tipo_conversion, anualidad_par;
  double periodo_pago = 0, base_porcentual_par = 0;
  Lee_Base_Conversion_Tasa_Mem(RegDes.TASA_VALOR_PAR, tipo_conversion, periodo_pago, anualidad_par, base_porcentual_par,
                               sTitulo, sMensaje, bOk);
  if (!bOk) return;

  const int tipo_ajuste_dec = static_cast<int>(std::trunc(RegDes.DECIMAL_AJUSTE));
  const auto redondea = [&](double v) { return Ajusta_Decimales(RegDes.TIPO_AJUSTE, tipo_ajuste_dec, v); };
  const double b0 = RegDes.BASE_ORIGINAL;
  const int nro_cupones = static_cast<int>(std::lround(RegDes.NRO_CUPONES));
  // Row 0 is not used, and an array shorter than the coupon count ends the walk early.
  const int n = std::min(nro_cupones, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  const TFecha calculo = Reg_Fechas.Fecha_Calculo;

  TFecha anterior = Reg_Fechas.Fecha_Emision;
  // The last code looked up, so a run of rows with the same code reads its definition once.
  QString ultimo_codigo;
  int dias_base_codigo = 0;
  QString pais_codigo;
  bool todos_flujos = false;
  TRegistro_TasFlot pedido;

  for (int k = 1; k <= n; ++k) {
    TRegArrayMemDesarr& fila = Array_Mem_Desarr[k];
    const TRegArrayMemDesarr* previa = k > 1 ? &Array_Mem_Desarr[k - 1] : nullptr;
    const bool con_codigo = Tiene_Codigo(fila.Tipo_Tasa);
    if (!fila.Tipo_Tasa.isEmpty()) RegDes.bSin_Tasa_en_Flujos = false;

    Reg_Fechas.Fecha_Inicio_Periodo = previa ? previa->Fecha_Vcto : Reg_Fechas.Fecha_Emision;
    Reg_Fechas.Fecha_Fin_Periodo = fila.Fecha_Vcto;
    // The rate is asked at the earlier of the two dates. With a calculation date of 30 June, a
    // coupon due 31 March uses 31 March and one due 30 September uses 30 June.
    Reg_Fechas.Fecha_Calculo = std::min(calculo, fila.Fecha_Vcto);

    const int dias_base = fila.Dias_Base_PAR;
    double periodos = 1;
    pedido.Nro_Cupon = k;
    pedido.Codigo_Tasa = fila.Tipo_Tasa;
    pedido.Tratamiento = fila.Tratamiento;
    pedido.Factor = fila.Factor;
    pedido.Operacion = fila.Operacion;
    pedido.Real_Estimada.clear();
    if (con_codigo) {
      if (fila.Tipo_Tasa != ultimo_codigo) {
        ultimo_codigo = fila.Tipo_Tasa;
        int mensual = 0, vig_valor = 0, vig_meses = 0;
        QString tipo_interes, tipo_calculo;
        Obtener_Tasa_Base_Mem(ultimo_codigo, dias_base_codigo, tipo_interes, mensual, tipo_calculo, vig_valor,
                              vig_meses, pais_codigo, sTitulo, sMensaje, bOk);
        if (!bOk) return;
      }
      bool variable = false;
      Existe_Tasa_Base_Variable_Mem(fila.Tipo_Tasa.trimmed(), variable);
      pedido.Base_TasFlot_Variable = variable;
      if (variable) {
        int dias = dias_base_codigo;
        Obtener_Tasa_Base_Variable(fila.Tipo_Tasa, Reg_Fechas, RegDes, Array_Mem_Desarr, pais_codigo, dias, periodos,
                                   sTitulo, sMensaje, bOk);
        if (!bOk) return;
        fila.Dias_Base_PAR = dias;
      }
    } else {
      pedido.Base_TasFlot_Variable = false;
      periodos = fila.Periodos_Tasa_Base_Variable;
    }

    if (!todos_flujos) {
      double tasa = 0;
      Obtener_Valor_Tasa_Flujo(pedido, RegDes, Reg_Fechas, sMetodo_Sin_Tasa_Ref, tabla_futuros, dias_base,
                               tipo_interes_par, Array_Mem_Desarr, todos_flujos, tasa, sTitulo, sMensaje, bOk);
      if (!bOk) return;
      fila.Fecha_Tasa = Reg_Fechas.Fecha_Valor_Tasa;
      if (!todos_flujos) {
        // Keeps the division below defined. A rate of 6 over 2 periods is stored as 3.
        if (periodos == 0) periodos = 1;
        fila.Valor_Tasa = tasa / periodos;
        fila.Tasa_Flujo = pedido.Tasa_Flujo;
        fila.Real_Estimado = pedido.Real_Estimada;
      }
    }

    double factor = 0;
    QString real_estimada = pedido.Real_Estimada;
    // The factor comes back as growth without the leading 1, so 0.06 on an opening balance of 1000
    // gives an interest of 60. The call may also change the period dates in Reg_Fechas, which is
    // why they are set again for each row.
    Factor_Devengo_Flotante(RegDes, pedido, Reg_Fechas, anterior, fila.Fecha_Vcto, Array_Mem_Desarr, con_codigo,
                            RegDes.TASA_VALOR_PAR, fila.Valor_Tasa, dias_base, tipo_interes_par, anualidad_par,
                            base_porcentual_par, tipo_calculo_par, pais_par, true, vigencia_valor, sMetodo_Sin_Tasa_Ref,
                            tabla_futuros, factor, real_estimada, bOk, sMensaje, sTitulo);
    if (!bOk) return;
    const double interes = redondea(factor * (previa ? previa->Saldo_Insoluto : b0));

    double capitalizado = 0;
    if (fila.Factor_cap == 9 || fila.Factor_cap == 8) {
      // Without a rate value only a coupon without interest has a capitalization (none).
      if (fila.Valor_Tasa == 0 && interes != 0) {
        bOk = false;
        sTitulo = Titulo();
        sMensaje = QStringLiteral("Cupón ") + QString::number(k) +
                   QStringLiteral(": no se puede capitalizar el interés sin valor de tasa");
        return;
      }
      // Here a rate, not a fraction, says how much is capitalized: an interest of 60 at rate 6
      // with a Tasa_Flujo of 4 capitalizes 4 * 60 / 6 = 40. Other values of Factor_cap multiply
      // the interest directly, so 0.5 would capitalize 30.
      const double base = fila.Factor_cap == 9 ? fila.Tasa_Flujo : fila.Factor;
      capitalizado = interes == 0 ? 0 : base * interes / fila.Valor_Tasa;
    } else {
      capitalizado = interes * fila.Factor_cap;
    }
    fila.Capitalizado_Cupon = redondea(capitalizado);
    // Saved before the loaded balance is overwritten two lines further down.
    fila.Saldo_insoluto_Sin_Capitalizaciones = fila.Saldo_Insoluto;
    fila.Capitalizado = redondea((previa ? previa->Capitalizado : 0) + fila.Capitalizado_Cupon);
    fila.Saldo_Insoluto = redondea((previa ? previa->Saldo_Insoluto : b0) + fila.Capitalizado_Cupon);
    fila.Interes = redondea(interes - fila.Capitalizado_Cupon);
    const bool ultimo = k == nro_cupones;
    // The loaded amortization grows with the capitalized total, and the last coupon takes whatever
    // is left. With an original base of 1000, 40 capitalized and 100 loaded, it becomes 100 * 40 /
    // 1000 + 100 = 104, and an opening balance of 1000 closes at 1040 - 104 = 936.
    fila.Amortizacion =
        ultimo ? fila.Saldo_Insoluto : redondea(fila.Amortizacion * fila.Capitalizado / b0 + fila.Amortizacion);
    // Under "A" the last flow is the amortization alone and its interest is set to 0.
    if (ultimo && anualidad_par == QLatin1String("A")) {
      fila.Valor_Cupon = fila.Amortizacion;
      fila.Interes = 0;
    } else {
      fila.Valor_Cupon = fila.Interes + fila.Amortizacion;
    }
    fila.Saldo_Insoluto = fila.Saldo_Insoluto - fila.Amortizacion;

    // As seen from the purchase date.
    if (fila.Fecha_Vcto <= Reg_Fechas.Fecha_Compra) {
      fila.Amortizaciones_Segun_Fecha_de_Compra = fila.Amortizacion;
      fila.Saldo_Insoluto_Segun_Fecha_de_Compra = fila.Saldo_Insoluto;
      fila.Capitalizado_Segun_Fecha_de_Compra = fila.Capitalizado;
    } else if (!previa) {
      fila.Saldo_Insoluto_Segun_Fecha_de_Compra = b0 - fila.Amortizaciones_Segun_Fecha_de_Compra;
    } else {
      fila.Capitalizado_Segun_Fecha_de_Compra = previa->Capitalizado_Segun_Fecha_de_Compra;
      const double cargada = fila.Amortizaciones_Segun_Fecha_de_Compra;
      fila.Amortizaciones_Segun_Fecha_de_Compra =
          ultimo ? previa->Saldo_Insoluto_Segun_Fecha_de_Compra
                 : cargada * fila.Capitalizado_Segun_Fecha_de_Compra / b0 + cargada;
      fila.Saldo_Insoluto_Segun_Fecha_de_Compra =
          previa->Saldo_Insoluto_Segun_Fecha_de_Compra - fila.Amortizaciones_Segun_Fecha_de_Compra;
    }

    // Between the purchase and the calculation date given.
    if (Reg_Fechas.Fecha_Compra < fila.Fecha_Vcto && fila.Fecha_Vcto <= calculo) {
      fila.Capitalizado_Entre_Compra_y_Calculo =
          fila.Capitalizado_Cupon + (previa ? previa->Capitalizado_Entre_Compra_y_Calculo : 0);
      if (!previa) {
        fila.Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado = fila.Capitalizado_Cupon;
      } else {
        // The share of the amortization that repays what was capitalized since the purchase: 104 *
        // 40 / (1000 + 40) = 4.
        fila.Amortizaciones_de_Capitalizado_Entre_Compra_y_Calculo =
            fila.Amortizacion * fila.Capitalizado_Entre_Compra_y_Calculo / (b0 + fila.Capitalizado);
        fila.Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado =
            previa->Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado + fila.Capitalizado_Cupon -
            fila.Amortizaciones_de_Capitalizado_Entre_Compra_y_Calculo;
      }
    } else if (previa) {
      // Outside the window the totals of the row before are carried on, so later rows show the
      // last value reached.
      fila.Capitalizado_Entre_Compra_y_Calculo = previa->Capitalizado_Entre_Compra_y_Calculo;
      fila.Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado =
          previa->Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado;
    }
    // Rounded in place before the next row reads them, so the totals build on rounded figures.
    for (double* campo : {&fila.Amortizaciones_Segun_Fecha_de_Compra, &fila.Saldo_Insoluto_Segun_Fecha_de_Compra,
                          &fila.Capitalizado_Segun_Fecha_de_Compra, &fila.Capitalizado_Entre_Compra_y_Calculo,
                          &fila.Amortizaciones_de_Capitalizado_Entre_Compra_y_Calculo,
                          &fila.Capitalizado_Acumulado_Entre_Compra_y_Calculo_No_Amortizado})
      *campo = redondea(*campo);

    for (double v : {fila.Interes, fila.Amortizacion, fila.Valor_Cupon, fila.Saldo_Insoluto,
                     fila.Amortizaciones_Segun_Fecha_de_Compra, fila.Saldo_Insoluto_Segun_Fecha_de_Compra}) {
      // Stops NaN or infinity, such as a division by a zero original base gives, before the next
      // row inherits it.
      if (!std::isfinite(v)) {
        bOk = false;
        sTitulo = Titulo();
        sMensaje = QStringLiteral("Cupón ") + QString::number(k) +
                   QStringLiteral(": no se puede realizar calculo con una tasa de ") +
                   QString::number(fila.Valor_Tasa, 'g', 15);
        return;
      }
    }
    anterior = fila.Fecha_Vcto;
    // Undoes the cut to the maturity made for this coupon.
    Reg_Fechas.Fecha_Calculo = calculo;
  }
}
