/*
 * Obtains the rate of one floating-rate flow, either from the value or formula for its rate date
 * or, when that date is not yet covered, by a projection. A single rate then goes through the
 * flow's operation and factor, is converted to the instrument's base and is adjusted to its
 * decimals; rates that a projection wrote into the schedule for several flows skip those steps.
 * The schedule must be loaded and iUltimo_Cupon set beforehand, since projections read earlier
 * rows and write later ones. The request record and the dates record carry back the method, the
 * unadjusted rate and the date of the value.
 */
#include "Tasas_Flotantes.h"

#include <algorithm>
#include <exception>

#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Futuros_Implicitos.h"
#include "Instancia.h"
#include "Proyeccion_Flujos.h"
#include "Redondeo.h"
#include "Tabla_Mem_Desarr.h"
#include "Tasas_Formula.h"

namespace {

// Chooses between the in-memory readers and their database counterparts, and is evaluated again at
// each use.
bool En_Memoria() { return sValoriza_Memoria == QLatin1String("SI"); }

// Conversion base of one rate code. The main routine fills two of them, one for the instrument's
// par rate and one for the flow's rate, and converts from the second to the first.
struct TBase_Conversion {
  QString Tipo;
  double Periodo_Pago = 0;
  QString Anualidad;
  double Base_Porcentual = 0;
};

// Returns the same flag it leaves in bOk, so a caller can test the call directly while the error
// texts stay in its own variables.
bool Lee_Base(const QString& sCodigo, TBase_Conversion& b, QString& sTitulo, QString& sMensaje, bool& bOk) {
  if (En_Memoria())
    Lee_Base_Conversion_Tasa_Mem(sCodigo, b.Tipo, b.Periodo_Pago, b.Anualidad, b.Base_Porcentual, sTitulo, sMensaje,
                                 bOk);
  else
    Lee_Base_Conversion_Tasa(sCodigo, b.Tipo, b.Periodo_Pago, b.Anualidad, b.Base_Porcentual, sTitulo, sMensaje, bOk);
  return bOk;
}

// The last row of the table (rows 1 to iUltimo_Cupon hold the coupons).
int Ultimo_Cupon(const TArray_Mem_Desarr& a) { return std::min(iUltimo_Cupon, static_cast<int>(a.size()) - 1); }

// Callers use only whether the result is empty. A failed read is treated like a missing formula:
// the exception stops here and the code is handled as a rate with stored values.
QString Formula_De(const QString& sCodigo, TFecha dFecha) {
  QString formula;
  try {
    bool hallada = false;
    Formula_Tasa_Moneda_Mem(sCodigo, formula, hallada, dFecha);
    if (!hallada) formula.clear();
  } catch (const std::exception&) {
    formula.clear();
  }
  return formula;
}

}  // namespace

// On success sMetodo becomes PROYSIMPLE and the dates record receives the date of the value found,
// which may be earlier than the date asked for. On failure fTasa is not touched. Example with
// values on days 10 and 15, asked for day 15: annual variation takes day 10, any other takes day
// 15.
void Obtener_Valor_Proyeccion_Simple(const QString& sCod_Tasa, TReg_Fechas& Reg_Fechas, QString& sMetodo, TFecha dFecha,
                                     double& fTasa, QString& sTitulo, QString& sMensaje, bool& bOk) {
  bOk = false;
  sTitulo.clear();
  sMensaje.clear();
  QString paridad, tipo_moneda, tipo_unidad, unidad, tipo_variacion;
  Periodo_Moneda_Mem(sCod_Tasa, paridad, tipo_moneda, tipo_unidad, unidad, tipo_variacion);
  // Without a variation type the comparison in the statement cannot be chosen, so the routine
  // stops before any query and leaves sMetodo as it was.
  if (tipo_variacion.trimmed().isEmpty()) {
    sTitulo = QStringLiteral("Obtención Valor (PROYECCION SIMPLE)");
    sMensaje = QStringLiteral("No se encontro el tipo variación (periodos) para ") + sCod_Tasa + QLatin1Char('\n') +
               QStringLiteral("Con Fecha : ") + dFecha.Texto() + QLatin1Char('.');
    return;
  }
  bOk = true;
  // The value on the greatest parity date of the triple before the date (annual variation) or on
  // or before it.
  const bool anual = tipo_variacion == QLatin1String("A");
  TdmComunInversiones& m = Instancia(dmComunInversiones);
  // The two statements differ in one comparison and each keeps its own query object, so the text
  // built on first use stays valid afterwards.
  TQuery& q = anual ? m.Qry_Tasa_Proyeccion_Simple_Anual : m.Qry_Tasa_Proyeccion_Simple_NoAnual;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Valor_Moneda, Fecha_Paridad FROM KX_SYS_VAL_CAMBIO"));
    q.SQL.Add(QStringLiteral(" WHERE Cod_Moneda = :Cod_Moneda AND Moneda_Paridad = :Moneda_Paridad"));
    q.SQL.Add(QStringLiteral("   AND Tipo_De_Paridad = :Tipo_de_Paridad"));
    // The inner query repeats the three keys so that the latest date belongs to this same series;
    // a later date from another currency would match no row.
    q.SQL.Add(QStringLiteral("   AND Fecha_Paridad = (SELECT MAX(Fecha_Paridad) FROM KX_SYS_VAL_CAMBIO"));
    q.SQL.Add(QStringLiteral("        WHERE Cod_Moneda = :Cod_Moneda AND Moneda_Paridad = :Moneda_Paridad"));
    q.SQL.Add(QStringLiteral("          AND Tipo_De_Paridad = :Tipo_de_Paridad"));
    q.SQL.Add(anual ? QStringLiteral("          AND Fecha_Paridad < :Fecha)")
                    : QStringLiteral("          AND Fecha_Paridad <= :Fecha)"));
  }
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.ParamByName(QStringLiteral("Cod_Moneda")).AsString(sCod_Tasa);
  q.ParamByName(QStringLiteral("Moneda_Paridad")).AsString(paridad);
  q.ParamByName(QStringLiteral("Tipo_de_Paridad")).AsString(QStringLiteral("BC"));
  q.Open();
  if (q.Eof()) {
    // The query object is shared between calls, so it is closed on this path as well as after a
    // successful read.
    q.Close();
    sMetodo.clear();
    sTitulo = QStringLiteral("Obtención Valor Tasa (PROYECCION SIMPLE)");
    sMensaje = QStringLiteral("No se encontro valor para ") + sCod_Tasa + QLatin1Char('\n') +
               QStringLiteral("Con Fecha : ") + dFecha.Texto() + QLatin1Char('.');
    bOk = false;
    return;
  }
  fTasa = q.FieldByName(QStringLiteral("Valor_Moneda")).AsFloat();
  Reg_Fechas.Fecha_Valor_Tasa = q.FieldByName(QStringLiteral("Fecha_Paridad")).AsDateTime();
  sMetodo = QStringLiteral("PROYSIMPLE");
  q.Close();
}

// fTasa is meaningful only when bOk comes back true, since a late failure can leave a partly
// converted value in it. bTodos_Flujos true means the rate was taken from schedule rows filled by
// a projection covering more than this flow; the curve route sets it even when it fails.
void Obtener_Valor_Tasa_Flujo(TRegistro_TasFlot& Reg_TasFlot, TReg_descriptor RegDes, TReg_Fechas& Reg_Fechas,
                              const QString& sMetodo, const QString& sTabla_Futuros, int iDias_Base,
                              const QString& sTipo_Interes, TArray_Mem_Desarr& Array_Mem_Desarr, bool& bTodos_Flujos,
                              double& fTasa, QString& sTitulo, QString& sMensaje, bool& bOk) {
  bTodos_Flujos = false;
  // Cleared first so that the date of a previous flow cannot be taken for this one.
  Reg_Fechas.Fecha_Valor_Tasa = TFecha();
  const QString codigo = Reg_TasFlot.Codigo_Tasa;
  // A flow without a rate code skips lookup, projection and conversion; its rate starts at 0 and
  // only the operation with its factor is applied.
  const bool sin_tasa = codigo.isEmpty() || codigo == QLatin1String(" ");
  const int r = Reg_TasFlot.Nro_Cupon;
  const TFecha calculo = Reg_Fechas.Fecha_Calculo;
  const TFecha corte = dFecha_Hora_Log;
  double tasa = 0;
  QString formula;

  if (!sin_tasa) {
    // Row 0 holds no coupon, so valid numbers run from 1 to the array size minus 1. No rate date
    // exists yet, hence the empty date in the message.
    if (r < 1 || r >= static_cast<int>(Array_Mem_Desarr.size())) {
      sTitulo = QStringLiteral("Obtención Valor Tasa");
      sMensaje = QStringLiteral("No pudo obtener tasa ") + codigo + QStringLiteral(" con fecha : ") + TFecha().Texto();
      bOk = false;
      return;
    }
    // A reference, so what is written to it lands in the schedule. The array must not be resized
    // while this routine is using it.
    TRegArrayMemDesarr& fila = Array_Mem_Desarr[static_cast<size_t>(r)];
    formula = Formula_De(codigo, calculo);
    const bool con_formula = !formula.isEmpty();
    bOk = true;

    TFecha t;
    // A rate with a formula is dated at the previous maturity; any other gets its date from the
    // flow's treatment, and only then is that date noted in the row.
    if (con_formula) {
      t = fila.Fecha_Vcto_Anterior;
    } else {
      Tratamiento_Fecha(Reg_TasFlot.Tratamiento, Reg_Fechas, t, sTitulo, sMensaje, bOk);
      if (!bOk) return;
      fila.Fecha_Tasa_Flotante = t;
    }
    // Emptied so that the error branch further down can tell whether the lookup left a message of
    // its own.
    sMensaje.clear();

    // A value is looked up only when its date is past neither limit. With calculation on day 15
    // and cut-off on day 20, a rate date of day 10 is looked up and one of day 18 goes to
    // projection.
    if (t <= calculo && t <= corte) {
      if (con_formula) {
        // When the instrument is issued on the calculation date the formula is not run: a rate of
        // 0 counts as found and goes on to the operation.
        if (Reg_Fechas.Fecha_Emision != calculo) {
          QString sin_uso;
          Obtener_Valor_Tasa_Formula(codigo, sMetodo, false, fila.Fecha_Vcto_Anterior, fila.Fecha_Vcto, RegDes, false,
                                     0, calculo, sin_uso, tasa, sTitulo, sMensaje, bOk);
          if (!bOk) return;
          // This result is not used as a rate. Clearing bOk and moving the date to the cut-off
          // makes the later date test hold, so the flow is projected instead of ending in the
          // not-found error.
          if (tasa == -999) {
            t = corte;
            bOk = false;
          }
        } else {
          tasa = 0;
          bOk = true;
        }
      } else {
        Leer_Valor_Cambio(codigo, codigo, QStringLiteral("BC"), t, tasa, bOk);
      }
      Reg_Fechas.Fecha_Valor_Tasa = t;
    } else {
      bOk = false;
    }

    if (bOk && sMetodo == QLatin1String("FUTUROIMP"))
      Graba_Ultima_Tasa_Aux(sTabla_Futuros + QStringLiteral("_Aux"), codigo, t, tasa, Reg_Fechas.Fecha_Inicio_Periodo,
                            Reg_Fechas.Fecha_Fin_Periodo);

    if (!bOk) {
      const int ultimo = Ultimo_Cupon(Array_Mem_Desarr);
      // A date within both limits should have had a value, so its absence is an error and is not
      // covered by a projection.
      if (t <= calculo && t <= corte && tasa != -999) {
        sTitulo = QStringLiteral("Obtención de Valores Tasa");
        if (sMensaje.isEmpty())
          sMensaje =
              QStringLiteral("No se encontro Valor para ") + codigo + QStringLiteral(". Con Fecha :") + t.Texto();
        return;
      }
      if (sMetodo == QLatin1String("CURVAS") || sMetodo == QLatin1String("CURVA_FIJA")) {
        // The curve projection writes its rates into the schedule, so this row is read back
        // afterwards. The return skips the operation and the base conversion.
        Proyeccion_Flujos_Curvas(RegDes, Reg_Fechas, r, Array_Mem_Desarr, sMetodo, sTitulo, sMensaje, bOk);
        bTodos_Flujos = true;
        if (bOk) fTasa = fila.Valor_Tasa;
        return;
      }
      // Simple projection as of the earlier of the calculation date and the cut-off.
      auto proyecta = [&]() {
        // The request's Real_Estimada serves as the method output: it becomes PROYSIMPLE on
        // success and is emptied when no value is found.
        Obtener_Valor_Proyeccion_Simple(codigo, Reg_Fechas, Reg_TasFlot.Real_Estimada, std::min(calculo, corte), tasa,
                                        sTitulo, sMensaje, bOk);
        if (!bOk && con_formula) sMensaje += QStringLiteral("(Calcular)");
        return bOk;
      };
      if (sMetodo == QLatin1String("FUTUROIMP")) {
        if (calculo <= Reg_Fechas.Fecha_Fin_Periodo) {
          // Separate variables keep this optional lookup from changing the rate or bOk. A miss is
          // no error; a hit is stored before the futures table is generated.
          double valor = 0;
          bool hallado = false;
          Leer_Valor_Cambio(codigo, codigo, QStringLiteral("BC"), calculo, valor, hallado);
          if (hallado) {
            Reg_Fechas.Fecha_Valor_Tasa = calculo;
            Graba_Ultima_Tasa_Aux(sTabla_Futuros + QStringLiteral("_Aux"), codigo, calculo, valor,
                                  Reg_Fechas.Fecha_Inicio_Periodo, Reg_Fechas.Fecha_Fin_Periodo);
          }
        }
        Genera_Tabla_Futuros_Implicitos(sTabla_Futuros, codigo, sTitulo, sMensaje, bOk);
        if (!bOk) return;
        Calculo_Futuros_Implicitos(sTabla_Futuros, Reg_Fechas, iDias_Base, sTipo_Interes, RegDes, Array_Mem_Desarr,
                                   Reg_TasFlot, bTodos_Flujos, sTitulo, sMensaje, bOk);
        if (!bOk) return;
      } else if (t >= calculo || t >= corte) {
        // A simple projection already made for the previous coupon is reused without a query. tasa
        // takes the previous Tasa_Flujo, the rate before the operation, because it still passes
        // through the operation and conversion below.
        if (r > 1 && Array_Mem_Desarr[static_cast<size_t>(r - 1)].Real_Estimado == QLatin1String("PROYSIMPLE")) {
          const TRegArrayMemDesarr& previa = Array_Mem_Desarr[static_cast<size_t>(r - 1)];
          tasa = previa.Tasa_Flujo;
          Reg_Fechas.Fecha_Valor_Tasa = previa.Fecha_Tasa;
          Reg_TasFlot.Tasa_Flujo = previa.Tasa_Flujo;
          Reg_TasFlot.Real_Estimada = previa.Real_Estimado;
          fila.Valor_Tasa = tasa;
          fila.Fecha_Tasa = Reg_Fechas.Fecha_Valor_Tasa;
          fila.Tasa_Flujo = Reg_TasFlot.Tasa_Flujo;
          fila.Real_Estimado = Reg_TasFlot.Real_Estimada;
          bOk = true;
        }
        const bool ultimo_vcto = sMetodo == QLatin1String("ULTIMOVCTO");
        const bool simple = sMetodo == QLatin1String("PROYSIMPLE");
        // Simple projection serves the methods without a branch of their own, and PROYSIMPLE when
        // the rate has no formula. A row just copied from the previous coupon already carries
        // PROYSIMPLE and is not projected again.
        if ((!ultimo_vcto && !simple) || (simple && !con_formula)) {
          if (fila.Real_Estimado != QLatin1String("PROYSIMPLE") && !proyecta()) return;
        } else if (r > 1) {
          // ULTIMOVCTO, and PROYSIMPLE with a formula, repeat the previous coupon's rate to the
          // end of the schedule: for coupon 5 of 8, rows 5 to 8 take the rate of row 4. The first
          // coupon has no row before it and is projected instead.
          const TRegArrayMemDesarr previa = Array_Mem_Desarr[static_cast<size_t>(r - 1)];
          tasa = previa.Valor_Tasa;
          Reg_Fechas.Fecha_Valor_Tasa = previa.Fecha_Tasa;
          Reg_TasFlot.Tasa_Flujo = previa.Tasa_Flujo;
          Reg_TasFlot.Real_Estimada = sMetodo;
          for (int k = r; k <= ultimo; ++k) {
            TRegArrayMemDesarr& f = Array_Mem_Desarr[static_cast<size_t>(k)];
            f.Valor_Tasa = tasa;
            f.Fecha_Tasa = Reg_Fechas.Fecha_Valor_Tasa;
            f.Tasa_Flujo = Reg_TasFlot.Tasa_Flujo;
            f.Real_Estimado = sMetodo;
          }
          bTodos_Flujos = true;
          bOk = true;
        } else if (!proyecta()) {
          return;
        }
      }
    }
    if (!bOk) {
      sTitulo = QStringLiteral("Obtención Valor Tasa");
      sMensaje = (con_formula ? QStringLiteral("No pudo calcular tasa ") : QStringLiteral("No pudo obtener tasa ")) +
                 codigo + QStringLiteral(" con fecha : ") + t.Texto();
      return;
    }
    // Rates already written for several flows are returned as they stand; applying the operation
    // here would add its effect to this flow alone.
    if (bTodos_Flujos) {
      fTasa = Array_Mem_Desarr[static_cast<size_t>(r)].Valor_Tasa;
      return;
    }
  }

  // Keeps the rate as it was before the operation, the factor and the conversions.
  Reg_TasFlot.Tasa_Flujo = tasa;
  TBase_Conversion par, flujo;
  // Both bases are read before the operation because it needs the percentage base of the flow's
  // rate. Without a rate code they stay empty and zero.
  if (!sin_tasa) {
    if (!Lee_Base(RegDes.TASA_VALOR_PAR, par, sTitulo, sMensaje, bOk)) return;
    if (!Lee_Base(codigo, flujo, sTitulo, sMensaje, bOk)) return;
  }
  const int decimales = static_cast<int>(RegDes.DECIMAL_AJUSTE);
  double resultado = tasa;
  bOk = true;
  Aplica_Operacion(Reg_TasFlot.Operacion, RegDes.TIPO_AJUSTE, resultado, tasa, Reg_TasFlot.Factor,
                   flujo.Base_Porcentual, RegDes.DECIMAL_AJUSTE, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  fTasa = resultado;
  // With no rate code there is no base to convert from, so the result of the operation is final.
  if (sin_tasa) return;

  // For this operation both conversions are left out and only the decimal adjustment remains.
  // Trimming lets a code padded with blanks match.
  if (Reg_TasFlot.Operacion.trimmed() != QLatin1String("F*F")) {
    Convierte_Tasa_Periodo(flujo.Tipo, flujo.Anualidad, par.Tipo, flujo.Periodo_Pago, flujo.Base_Porcentual,
                           par.Periodo_Pago, par.Anualidad, par.Base_Porcentual, fTasa, sTitulo, sMensaje, bOk);
    if (!bOk) return;
    int dias_base = 0, base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
    QString tipo_interes, tipo_calculo, pais;
    if (En_Memoria())
      Obtener_Tasa_Base_Mem(codigo, dias_base, tipo_interes, base_mensual, tipo_calculo, vigencia_valor, vigencia_meses,
                            pais, sTitulo, sMensaje, bOk);
    else
      Obtener_Tasa_Base(codigo, dias_base, tipo_interes, base_mensual, tipo_calculo, vigencia_valor, vigencia_meses,
                        pais, sTitulo, sMensaje, bOk);
    if (!bOk) return;
    // A flow marked with a variable base keeps the result of the period conversion; the others are
    // also moved from the rate's own day base and interest type to those requested by the caller.
    if (!Reg_TasFlot.Base_TasFlot_Variable) {
      double convertida = fTasa;
      Conversion_Base_Tasa(dias_base, tipo_interes, iDias_Base, fTasa, sTipo_Interes, convertida, sTitulo, sMensaje,
                           bOk);
      if (!bOk) return;
      fTasa = convertida;
    }
  }
  // Done last, so the returned rate has the descriptor's decimals whatever the conversions
  // produced.
  fTasa = Ajusta_Decimales(RegDes.TIPO_AJUSTE, decimales, fTasa);
}
