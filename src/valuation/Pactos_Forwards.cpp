/*
 * Values repos and currency forwards straight from rates and exchange values. Both repo entry
 * points go through Valoriza_Pacto_Forma, which reads the definition of the rate, turns dates into
 * interest factors, applies them to the par amount and converts the result to the second currency.
 * The forward routine instead finds a forward exchange rate and multiplies the par amount by it.
 * Steps run in order and stop at the first failure, with bOk false and a title and message filled
 * in. The repo lookups go to memory or to the database according to sValoriza_Memoria.
 */
#include "Pactos_Forwards.h"

#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Formato.h"
#include "Paridades.h"
#include "Redondeo.h"

namespace {

const QString kTitulo_Pacto = QStringLiteral("Cálculo Pacto :");
const QString kTitulo_Forward = QStringLiteral("Cálculo Forward");

// Read again at each call, so a change of the global setting takes effect at the next lookup.
// Anything but exactly "SI" selects the database.
bool Memoria() { return sValoriza_Memoria == QLatin1String("SI"); }

// The repo rate's definition: day base, interest type, day-count code and country of the rate
// code, and the percentage base of its conversion.
struct TDefinicion_Pacto {
  int iDias_Base = 0;
  // "S" selects simple interest in Factor_Pacto; any other value, an empty one included, is
  // compounded.
  QString sTipo_Interes;
  QString sTipo_Calculo_Dias;
  QString sPais;
  double fBase_Porcentual = 0;
};

// Fills Def in two steps, the day base, interest type, day count and country first and the
// percentage base second. The result equals bOk, and after a failure Def may be half filled and
// must not be used.
bool Lee_Definicion_Pacto(const QString& sTasa_Base_Pacto, TDefinicion_Pacto& Def, QString& sMensaje_Pacto,
                          QString& sTitulo_Pacto, bool& bOk) {
  // The lookups' title and message only come back with their failure.
  QString sTitulo, sMensaje;
  // Copies the lookup's texts to the caller and yields false, so a failing step can return it
  // directly. On success the caller's title and message are left alone.
  const auto Falla = [&] {
    sTitulo_Pacto = sTitulo;
    sMensaje_Pacto = sMensaje;
    return false;
  };
  // Required by the lookup's argument list; the valuation does not use them.
  int iBase_Mensual = 0, iVigencia_Valor = 0, iVigencia_Meses = 0;
  if (Memoria()) {
    Obtener_Tasa_Base_Mem(sTasa_Base_Pacto, Def.iDias_Base, Def.sTipo_Interes, iBase_Mensual, Def.sTipo_Calculo_Dias,
                          iVigencia_Valor, iVigencia_Meses, Def.sPais, sTitulo, sMensaje, bOk);
  } else {
    Obtener_Tasa_Base(sTasa_Base_Pacto, Def.iDias_Base, Def.sTipo_Interes, iBase_Mensual, Def.sTipo_Calculo_Dias,
                      iVigencia_Valor, iVigencia_Meses, Def.sPais, sTitulo, sMensaje, bOk);
  }
  if (!bOk) return Falla();
  QString sTipo, sAnualidad;
  double fPeriodo = 0;
  if (Memoria()) {
    Lee_Base_Conversion_Tasa_Mem(sTasa_Base_Pacto, sTipo, fPeriodo, sAnualidad, Def.fBase_Porcentual, sTitulo, sMensaje,
                                 bOk);
  } else {
    Lee_Base_Conversion_Tasa(sTasa_Base_Pacto, sTipo, fPeriodo, sAnualidad, Def.fBase_Porcentual, sTitulo, sMensaje,
                             bOk);
  }
  return bOk || Falla();
}

// Interest factor of the rate between two dates; a factor of 0 (no day base, a power that
// cannot be computed) fails.
bool Factor_Pacto(const TDefinicion_Pacto& Def, const QString& sTasa_Base_Pacto, double fTasa, TFecha dDesde,
                  TFecha dHasta, double& fFactor, QString& sMensaje, QString& sTitulo, bool& bOk) {
  double fDias = 0, fAnos = 0, fFraccion = 0, fMeses = 0;
  // Only the day count is used further on; the years, fraction and months are outputs the call
  // also demands.
  Calcula_Dias_Base(Def.sTipo_Calculo_Dias, Def.sPais, fDias, dDesde, dHasta, fAnos, fFraccion, fMeses);
  if (Def.sTipo_Interes == QLatin1String("S")) {
    fFactor = Factor_Interes_Simple(fTasa, Def.fBase_Porcentual, fDias, Def.iDias_Base);
  } else {
    fFactor = Factor_Interes_Compuesto(fTasa, Def.fBase_Porcentual, fDias, Def.iDias_Base);
  }
  // The callers divide by some of these factors, so a zero has to stop here and not reach them.
  if (fFactor == 0) {
    bOk = false;
    sTitulo = kTitulo_Pacto;
    sMensaje = QStringLiteral(" Factor de interés igual a cero, Tasa Base Pacto: ") + sTasa_Base_Pacto;
    return false;
  }
  return true;
}

// An amount from one currency to the other on the date. A failed conversion fails unless both
// are the same currency, which copies the amount.
bool Convierte_Monto(const QString& sDesde, const QString& sHacia, TFecha dFecha, double fMonto, double& fResultado,
                     QString& sMensaje, QString& sTitulo, bool& bOk) {
  // Works on copies so that a conversion error which is then excused by equal currencies leaves no
  // trace in the caller's title and message.
  QString sModulo = sTitulo, sError = sMensaje;
  if (conversion_unidad_mon(sDesde, sHacia, QStringLiteral("BC"), dFecha, fMonto, fResultado, sModulo, sError)) {
    return true;
  }
  // Tried only after the conversion has failed. The codes are compared without surrounding blanks,
  // so "USD " and "USD" count as the same currency.
  if (sDesde.trimmed() == sHacia.trimmed()) {
    fResultado = fMonto;
    return true;
  }
  bOk = false;
  sTitulo = sModulo;
  sMensaje = sError;
  return false;
}

enum class TForma_Pacto { General, R };

double Redondea_Pacto(TForma_Pacto Forma, const QString& sMoneda, TFecha dFecha, double fMonto) {
  if (Forma == TForma_Pacto::R) return Redondea(3, fMonto);
  // The two rounding functions take the date and the amount in opposite order.
  return Memoria() ? Redondea_Moneda_Mem(sMoneda, fMonto, dFecha) : Redondea_Moneda(sMoneda, dFecha, fMonto);
}

// Common body of both repo variants; Forma changes the rounding and, for process "B", the date the
// discount runs from. Process "B" returns early and leaves the par amounts alone, while the other
// processes first complete the par pair and then accrue. A change here affects both public
// functions.
void Valoriza_Pacto_Forma(TForma_Pacto Forma, double& Valor_Par_UM, double& Valor_Par_MC, const QString& sUM, bool& bOk,
                          QString& sMensaje, QString& sTitulo, double& ValorInvertidoMC, double& ValorInvertidoUM,
                          TFecha dFecha_Operacion, TFecha dFecha_Vencimiento, TFecha dFecha_Calculo,
                          const QString& sTasa_Base_Pacto, const QString& sMC, const QString& sTipo_Proceso,
                          double fTasa) {
  // Starts as failed with both results at 0, so an early return already reports an error; bOk
  // turns true through the definition lookups.
  bOk = false;
  sTitulo = kTitulo_Pacto;
  ValorInvertidoUM = 0;
  ValorInvertidoMC = 0;
  if (sUM.trimmed().isEmpty()) {
    sMensaje = QStringLiteral(" No se ha ingresado Moneda Pacto ");
    return;
  }
  TDefinicion_Pacto Def;
  if (sTipo_Proceso.trimmed() == QLatin1String("B")) {
    if (!Lee_Definicion_Pacto(sTasa_Base_Pacto, Def, sMensaje, sTitulo, bOk)) return;
    const TFecha dDesde = Forma == TForma_Pacto::R ? dFecha_Operacion : dFecha_Calculo;
    double fFactor = 0;
    if (!Factor_Pacto(Def, sTasa_Base_Pacto, fTasa, dDesde, dFecha_Vencimiento, fFactor, sMensaje, sTitulo, bOk)) {
      return;
    }
    // Discounting divides by the factor: 1050 at a factor of 1.05 gives 1000. The amount is
    // rounded before conversion, so the sMC amount derives from the rounded one. The general form
    // uses Redondea_Moneda here in both modes, unlike Redondea_Pacto.
    ValorInvertidoUM = Forma == TForma_Pacto::R ? Redondea(3, Valor_Par_UM / fFactor)
                                                : Redondea_Moneda(sUM, dFecha_Operacion, Valor_Par_UM / fFactor);
    double fMC = 0;
    // Converts at the calculation date in both forms, even when the discount ran to the operation
    // date. If it fails, ValorInvertidoUM is already set and ValorInvertidoMC stays 0.
    if (!Convierte_Monto(sUM, sMC, dFecha_Calculo, ValorInvertidoUM, fMC, sMensaje, sTitulo, bOk)) return;
    ValorInvertidoMC = Forma == TForma_Pacto::R ? Redondea(3, fMC) : Redondea_Moneda(sMC, dFecha_Calculo, fMC);
    return;
  }

  // The par pair completed on the calculation date.
  if (Valor_Par_UM != 0) {
    double fMC = 0;
    if (!Convierte_Monto(sUM, sMC, dFecha_Calculo, Valor_Par_UM, fMC, sMensaje, sTitulo, bOk)) return;
    // A nonzero sUM amount takes precedence and overwrites any sMC amount passed in. The reverse
    // conversion below runs only when the sUM amount is 0; with both at 0 neither is completed and
    // ValorInvertidoUM comes out as 0.
    Valor_Par_MC = Redondea_Pacto(Forma, sMC, dFecha_Calculo, fMC);
  } else if (Valor_Par_MC != 0) {
    double fUM = 0;
    if (!Convierte_Monto(sMC, sUM, dFecha_Calculo, Valor_Par_MC, fUM, sMensaje, sTitulo, bOk)) return;
    Valor_Par_UM = Redondea_Pacto(Forma, sUM, dFecha_Calculo, fUM);
  }
  // Tested after the par pair was completed, so the caller may get updated par amounts together
  // with this error.
  if (sTasa_Base_Pacto.trimmed().isEmpty()) {
    bOk = false;
    sTitulo = kTitulo_Pacto;
    sMensaje = QStringLiteral(" ¡No se a especificado Tasa Base Pacto Correcta ! ");
    return;
  }
  if (!Lee_Definicion_Pacto(sTasa_Base_Pacto, Def, sMensaje, sTitulo, bOk)) return;
  double fOperacion = 0;
  if (!Factor_Pacto(Def, sTasa_Base_Pacto, fTasa, dFecha_Operacion, dFecha_Vencimiento, fOperacion, sMensaje, sTitulo,
                    bOk)) {
    return;
  }
  if (sTipo_Proceso.trimmed() == QLatin1String("I")) {
    double fCalculo = 0;
    if (!Factor_Pacto(Def, sTasa_Base_Pacto, fTasa, dFecha_Calculo, dFecha_Vencimiento, fCalculo, sMensaje, sTitulo,
                      bOk)) {
      return;
    }
    // Dividing the factor of the whole term by that of the remaining term leaves the growth up to
    // the calculation date. A par of 1040 with factors 1.10 and 1.04 gives 1040 x 1.10 / 1.04 =
    // 1100. Factor_Pacto has already refused a zero divisor.
    ValorInvertidoUM = Valor_Par_UM * fOperacion / fCalculo;
  } else {
    ValorInvertidoUM = Valor_Par_UM * fOperacion;
  }
  double fMC = 0;
  // The conversion takes the accrued amount as computed; rounding follows on the sMC side.
  if (!Convierte_Monto(sUM, sMC, dFecha_Calculo, ValorInvertidoUM, fMC, sMensaje, sTitulo, bOk)) return;
  ValorInvertidoMC = Redondea_Pacto(Forma, sMC, dFecha_Calculo, fMC);
}

QString Texto_Dias(double fDias) { return Formatea_Numero(fDias, QStringLiteral("###,###")); }

QString Mensaje_Spot(const QString& sDesde, const QString& sHacia, TFecha dFecha) {
  return QStringLiteral("No se encontró valor de cambio de ") + sDesde + QStringLiteral(" a ") + sHacia +
         QStringLiteral(". Con fecha : ") + dFecha.Texto();
}

// The currencies go in the order in which the points were looked up, so the inverse branch of
// Valoriza_Forward passes sMC first.
QString Mensaje_Puntos(const QString& sOrigen, const QString& sDesde, const QString& sHacia, double fDias,
                       TFecha dFecha) {
  return QStringLiteral("No se encontró FX Points ") + sOrigen + QStringLiteral(" de ") + sDesde +
         QStringLiteral(" a ") + sHacia + QStringLiteral(" para ") + Texto_Dias(fDias) + QStringLiteral(" días.") +
         QStringLiteral(" Con fecha : ") + dFecha.Texto();
}

}  // namespace

void Valoriza_Pacto(double& Valor_Par_UM, double& Valor_Par_MC, const QString& sUM, bool& bOk, QString& sMensaje,
                    QString& sTitulo, double& ValorInvertidoMC, double& ValorInvertidoUM, TFecha dFecha_Operacion,
                    TFecha dFecha_Vencimiento, TFecha dFecha_Calculo, const QString& sTasa_Base_Pacto,
                    const QString& sMC, const QString& sTipo_Proceso, double fTasa) {
  Valoriza_Pacto_Forma(TForma_Pacto::General, Valor_Par_UM, Valor_Par_MC, sUM, bOk, sMensaje, sTitulo, ValorInvertidoMC,
                       ValorInvertidoUM, dFecha_Operacion, dFecha_Vencimiento, dFecha_Calculo, sTasa_Base_Pacto, sMC,
                       sTipo_Proceso, fTasa);
}

void Valoriza_Pacto_R(double& Valor_Par_UM, double& Valor_Par_MC, const QString& sUM, bool& bOk, QString& sMensaje,
                      QString& sTitulo, double& ValorInvertidoMC, double& ValorInvertidoUM, TFecha dFecha_Operacion,
                      TFecha dFecha_Vencimiento, TFecha dFecha_Calculo, const QString& sTasa_Base_Pacto,
                      const QString& sMC, const QString& sTipo_Proceso, double fTasa) {
  Valoriza_Pacto_Forma(TForma_Pacto::R, Valor_Par_UM, Valor_Par_MC, sUM, bOk, sMensaje, sTitulo, ValorInvertidoMC,
                       ValorInvertidoUM, dFecha_Operacion, dFecha_Vencimiento, dFecha_Calculo, sTasa_Base_Pacto, sMC,
                       sTipo_Proceso, fTasa);
}

// Chooses the forward rate by method, then values the par amount in a step common to all methods.
// Tipo_cambio_fwd and ValorInvertidoUM are written at the end only, so after a failure they keep
// what the caller passed in. Method codes are compared exactly, without trimming.
void Valoriza_Forward(const QString& sMetodo, const QString& sUM, bool& bOk, QString& sMensaje, QString& sTitulo,
                      double& ValorInvertidoUM, double& Tipo_cambio_fwd, double& FX_Points, double& Tipo_cambio,
                      const QString& sOrigen, TFecha dFecha_Vencimiento, TFecha dFecha_Calculo, const QString& sMC,
                      double Valor_Par_UM) {
  const QString BC = QStringLiteral("BC");
  // Difference in whole days; it selects the tranche of points or of forward rates.
  const double fDias = dFecha_Vencimiento.Dia_Entero() - dFecha_Calculo.Dia_Entero();
  bOk = true;
  double fForward = 0;
  bool bEncontrado = false;
  if (sMetodo == QLatin1String("FW TC-TR")) {
    Leer_Valor_Cambio(sUM, sMC, BC, dFecha_Calculo, Tipo_cambio, bEncontrado);
    if (!bEncontrado) {
      bOk = false;
      sTitulo = kTitulo_Forward;
      sMensaje = Mensaje_Spot(sUM, sMC, dFecha_Calculo);
      return;
    }
    // The term structure gives the complete forward rate for these days, so nothing is added to
    // the spot. The spot is still required, and is returned in Tipo_cambio; FX_Points is not
    // written on this path.
    Valor_Tramo_Moneda_Mem(sUM, sMC, sOrigen, BC, dFecha_Calculo, fDias, fForward, bEncontrado);
    if (!bEncontrado) {
      bOk = false;
      sTitulo = kTitulo_Forward;
      sMensaje = QStringLiteral("No se encontró Tipo Cambio ") + sOrigen + QStringLiteral(" por tramo de ") + sUM +
                 QStringLiteral(" a ") + sMC + QStringLiteral(" para ") + Texto_Dias(fDias) + QStringLiteral(" días.") +
                 QStringLiteral(" Con fecha : ") + dFecha_Calculo.Texto();
      return;
    }
  } else {
    // With maturity on the calculation date no points are looked up, so missing points cannot fail
    // the valuation and the forward equals the spot.
    const bool bPuntos = sMetodo == QLatin1String("FW TC+FX") && fDias != 0;
    double fSpot = 0;
    Leer_Valor_Cambio(sUM, sMC, BC, dFecha_Calculo, fSpot, bEncontrado);
    if (!bEncontrado) {
      bOk = false;
      sTitulo = kTitulo_Forward;
      sMensaje = Mensaje_Spot(sUM, sMC, dFecha_Calculo);
      return;
    }
    Tipo_cambio = fSpot;
    FX_Points = 0;
    // The size of the spot decides the direction of the quote. From 1 upwards the points add
    // directly: 900 with points of 4.5 gives 904.5.
    if (fSpot >= 1) {
      if (bPuntos) {
        Valor_Tramo_Moneda_Mem(sUM, sMC, sOrigen, BC, dFecha_Calculo, fDias, FX_Points, bEncontrado);
        if (!bEncontrado) {
          bOk = false;
          sTitulo = kTitulo_Forward;
          sMensaje = Mensaje_Puntos(sOrigen, sUM, sMC, fDias, dFecha_Calculo);
          return;
        }
      }
      fForward = fSpot + FX_Points;
    } else {
      // Quoted the other way round: the forward is the inverse of the inverse spot plus the
      // inverse points.
      double fSpot_Inverso = 0;
      // Example: a spot of 0.002 with an inverse of 500 and inverse points of 5 gives 1 / 505,
      // about 0.00198. Tipo_cambio keeps the direct 0.002, while FX_Points holds the points of the
      // inverse quote.
      Leer_Valor_Cambio(sMC, sUM, BC, dFecha_Calculo, fSpot_Inverso, bEncontrado);
      if (!bEncontrado || fSpot_Inverso == 0) {
        bOk = false;
        sTitulo = kTitulo_Forward;
        sMensaje = Mensaje_Spot(sMC, sUM, dFecha_Calculo);
        return;
      }
      if (bPuntos) {
        Valor_Tramo_Moneda_Mem(sMC, sUM, sOrigen, BC, dFecha_Calculo, fDias, FX_Points, bEncontrado);
        if (!bEncontrado) {
          bOk = false;
          sTitulo = kTitulo_Forward;
          sMensaje = Mensaje_Puntos(sOrigen, sMC, sUM, fDias, dFecha_Calculo);
          return;
        }
      }
      const double fInverso = fSpot_Inverso + FX_Points;
      // Negative points can cancel the inverse spot, which would make the next division one by
      // zero.
      if (fInverso == 0) {
        bOk = false;
        sTitulo = kTitulo_Forward;
        sMensaje = Mensaje_Spot(sMC, sUM, dFecha_Calculo);
        return;
      }
      fForward = 1 / fInverso;
    }
  }
  Tipo_cambio_fwd = fForward;
  // The product is an amount in sMC, hence that currency's rounding at the calculation date.
  ValorInvertidoUM = Redondea_Moneda_Mem(sMC, Valor_Par_UM * fForward, dFecha_Calculo);
}
