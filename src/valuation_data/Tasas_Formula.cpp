/*
 * Computes a floating coupon's rate from the growth of an index between two dates, annualised on
 * the rate's day base. Obtener_Valor_Tasa_Formula looks up the formula code, sends it to the
 * matching calculation and then applies a finishing step, which rounds the rate or, for "ICP-UF",
 * takes the UF growth out of it. The ICP helpers return false with a message on failure, while a
 * true result may still carry kSin_Tasa. The SOFR calculation skips the finishing step and reports
 * through its own flag.
 */
#include "Tasas_Formula.h"

#include <QDate>
#include <exception>

#include "Calendario.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Estructura_Temporal.h"
#include "Maestros_Comun.h"
#include "Redondeo.h"

namespace {

const QString kTitulo = QStringLiteral("Obtención de Valores Tasa con formula");
// Compared by exact equality before the "ICP" rounding, so a calculation must hand it on unrounded
// and unscaled.
constexpr double kSin_Tasa = -999;

bool Es_Habil(const QString& sPais, TFecha dFecha) {
  const int dia = dFecha.A_QDate().dayOfWeek();
  return dia != Qt::Saturday && dia != Qt::Sunday && !Es_Feriado_Division_Mem(sPais, dFecha);
}

// The first business day from the date in the step's direction, within iMaximo_Dias_Sin_Habil
// days; false with the message when the holidays leave none.
bool Habil_Desde(const QString& sPais, TFecha& dFecha, int iPaso, QString& sMensaje) {
  const TFecha inicio = dFecha;
  for (int i = 0; i < iMaximo_Dias_Sin_Habil; ++i) {
    if (Es_Habil(sPais, dFecha)) return true;
    dFecha = dFecha.Suma_Dias(iPaso);
  }
  // The loop tests offsets 0 to iMaximo_Dias_Sin_Habil - 1 and leaves the date one step further;
  // with a limit of 10 this is the eleventh date tried.
  if (Es_Habil(sPais, dFecha)) return true;
  sMensaje = QStringLiteral("No se encontró día hábil en ") + QString::number(iMaximo_Dias_Sin_Habil) +
             QStringLiteral(" días a partir del ") + inicio.Texto() + QStringLiteral("\nDivisión: ") + sPais.trimmed() +
             QStringLiteral("\nRevise la definición de feriados");
  return false;
}

bool Habil_Siguiente(TFecha& dFecha, QString& sMensaje) { return Habil_Desde(sPais_Usuario, dFecha, 1, sMensaje); }

bool Habil_Anterior(const QString& sPais, TFecha& dFecha, QString& sMensaje) {
  return Habil_Desde(sPais, dFecha, -1, sMensaje);
}

bool Lee_ICP(TFecha dFecha, double& fValor) {
  bool hallado = false;
  Leer_Valor_Cambio(QStringLiteral("ICP"), QStringLiteral("ICP"), QStringLiteral("BC"), dFecha, fValor, hallado);
  return hallado;
}

bool Dias_Base(const QString& sCod_Tasa, int& iDias_Base, QString& sMensaje) {
  int base_mensual = 0, vigencia = 0, vigencia_meses = 0;
  QString tipo_interes, calculo_dias, pais, titulo, mensaje;
  bool ok = false;
  Obtener_Tasa_Base_Mem(sCod_Tasa, iDias_Base, tipo_interes, base_mensual, calculo_dias, vigencia, vigencia_meses, pais,
                        titulo, mensaje, ok);
  if (!ok) sMensaje = QStringLiteral("No se encontro Definición Tasa Base para ") + sCod_Tasa;
  return ok;
}

double Dias(TFecha dDesde, TFecha dHasta) { return dHasta.Dia_Entero() - dDesde.Dia_Entero(); }

// "ICP" and "ICP-UF" up to the end of the rate (before the finishing step); false on failure.
// dTe is the end of the period the rate covers and fR the rate as a rounded fraction.
bool Tasa_ICP(const QString& sCod_Tasa, const QString& sMetodo, TFecha dT0, TFecha dTv, TFecha dTc, double& fTasa,
              TFecha& dTe, double& fR, QString& sTitulo, QString& sMensaje) {
  sTitulo = kTitulo;
  if (dTc < dT0) {
    sMensaje = QStringLiteral("No se puede calcular tasa para flujo que vence el ") + dTv.Texto() +
               QStringLiteral(" Inicio flujo mayor que el calculo");
    return false;
  }
  double i0 = 0, i1 = 0;
  if (!Lee_ICP(dT0, i0)) {
    sMensaje = QStringLiteral("No se encontro Valor para ICP. Con Fecha :") + dT0.Texto();
    return false;
  }
  if (dTc >= dTv) {
    dTe = dTv;
    if (!Lee_ICP(dTv, i1)) {
      sMensaje = QStringLiteral("No se encontro Valor para ICP. Con Fecha :") + dTv.Texto();
      return false;
    }
  } else {
    // In an open period the closing index is read on the first business day from the calculation
    // date, so a Saturday calculation uses Monday's value if Monday is no holiday.
    TFecha d = dTc;
    if (!Habil_Siguiente(d, sMensaje)) return false;
    if (!Lee_ICP(d, i1)) {
      sMensaje = QStringLiteral("No se encontro valor para ICP con fecha :") + d.Texto();
      return false;
    }
    // With "CURVAS" the index read at d goes through the projection and the days are counted to
    // the due date; with another method the rate covers only dT0 to d.
    if (sMetodo == QLatin1String("CURVAS")) {
      bool bOk = false;
      Proyeccion_Tasa_Curvas(sCod_Tasa, i1, sTitulo, d, dTv, sMensaje, bOk);
      if (!bOk) return false;
      dTe = dTv;
    } else {
      dTe = d;
    }
  }
  const double n = Dias(dT0, dTe);
  // No elapsed days means no growth to annualise. fR is not set here, so the finishing step must
  // test the days before it uses the fraction.
  if (n <= 0) {
    fTasa = kSin_Tasa;
    return true;
  }
  int base = 0;
  if (!Dias_Base(sCod_Tasa, base, sMensaje)) return false;
  if (i0 == 0) {
    fTasa = 0;
    sMensaje = QStringLiteral("Valor para ICP inicial no puede ser cero. Con Fecha: ") + dT0.Texto();
    return false;
  }
  // An index going from 10000 to 10050 in 30 days on base 360 gives 0.005 * 360 / 30 = 0.06: fTasa
  // is 6, unrounded, and fR the rounded fraction 0.06 that the UF adjustment starts from.
  const double f = (i1 / i0 - 1) * base / n;
  fTasa = f * 100;
  fR = Redondea(4, f);
  return true;
}

// "ICP2": the rate up to the first business day from the calculation date, or its last
// business-day step.
bool Tasa_ICP2(const QString& sCod_Tasa, TFecha dT0, TFecha dTv, TFecha dTc, double& fTasa, QString& sTitulo,
               QString& sMensaje) {
  sTitulo = kTitulo;
  TFecha ti = dTc;
  if (!Habil_Siguiente(ti, sMensaje)) return false;
  if (ti.Dia_Entero() == dT0.Dia_Entero()) {
    fTasa = 0;
    return true;
  }
  if (ti > dFecha_Hora_Log) {
    fTasa = kSin_Tasa;
    return true;
  }
  // ti and tp are consecutive business days, so the step between them may span a weekend: Monday's
  // tp is Friday and np is 3.
  TFecha tp = ti.Suma_Dias(-1);
  if (!Habil_Anterior(sPais_Usuario, tp, sMensaje)) return false;
  // True when the period starts inside the step, say on a Saturday, or after it. Past this point
  // ti lies after dT0, so n0 is positive.
  if (dT0 > tp) {
    fTasa = kSin_Tasa;
    return true;
  }
  double i0 = 0, ii = 0;
  if (!Lee_ICP(dT0, i0)) {
    sMensaje = QStringLiteral("No se encontro valor para ICP con fecha :") + dT0.Texto();
    return false;
  }
  if (i0 == 0) {
    sMensaje =
        QStringLiteral("Valor para ICP inicial no puede ser cero. Con Fecha: ") + dT0.Texto() + QStringLiteral(" T0");
    return false;
  }
  if (!Lee_ICP(ti, ii)) {
    sMensaje = QStringLiteral("No se encontro valor para ICP con fecha :") + ti.Texto() + QStringLiteral(" Ti");
    return false;
  }
  int base = 0;
  if (!Dias_Base(sCod_Tasa, base, sMensaje)) return false;
  const double n0 = Dias(dT0, ti);
  // In the first step of the period, or on the due date, the rate is the growth from dT0
  // annualised over all its days: 10000 to 10002 in one day on base 360 gives 7.2.
  if (tp.Dia_Entero() == dT0.Dia_Entero() || dTc.Dia_Entero() == dTv.Dia_Entero()) {
    if (n0 == 0) {
      sMensaje = QStringLiteral("Ti-T0 = 0  Ti = ") + ti.Texto();
      return false;
    }
    fTasa = Redondea(2, (ii / i0 - 1) * base * 100 / n0);
    return true;
  }
  double ip = 0;
  if (!Lee_ICP(tp, ip)) {
    sMensaje = QStringLiteral("No se encontro valor para ICP con fecha :") + tp.Texto() + QStringLiteral(" Ti-1");
    return false;
  }
  const double np = Dias(tp, ti);
  if (np == 0) {
    sMensaje = QStringLiteral("Ti-Ti_1 = 0  Imposible Ti = ") + ti.Texto();
    return false;
  }
  if (n0 == 0) {
    fTasa = 0;
    return true;
  }
  // u and v are the growth up to ti and up to tp, scaled to the base but not divided by days;
  // their difference over np is the rate of the last step. With indexes 10000, 10002 and 10005 at
  // dT0, tp and ti on base 360, u is 18 and v 7.2: 10.8 for one day, 3.6 for three.
  const double u = Redondea(2, (ii / i0 - 1) * base * 100);
  const double v = Redondea(2, (ip / i0 - 1) * base * 100);
  fTasa = (u - v) / np;
  return true;
}

}  // namespace

void Obtener_Valor_Tasa_Formula(const QString& sCod_Tasa, const QString& sMetodo_Flotante, bool /*bFlag*/, TFecha dT0,
                                TFecha dTv, const TReg_descriptor& /*RegDes*/, bool /*bFlag2*/, double /*fReal*/,
                                TFecha dTc, QString& sCod_Formula, double& fTasa, QString& sTitulo, QString& sMensaje,
                                bool& bEncontrado) {
  fTasa = 0;
  bEncontrado = false;
  sCod_Formula.clear();
  try {
    bool hallada = false;
    Formula_Tasa_Moneda_Mem(sCod_Tasa, sCod_Formula, hallada, dTc);
    if (!hallada) sCod_Formula.clear();
  } catch (const std::exception&) {
    sCod_Formula.clear();
  }
  // A rate without formula is reported as found with rate 0, so the caller has to look at
  // sCod_Formula to tell it from a computed zero.
  if (sCod_Formula.isEmpty()) {
    bEncontrado = true;
    return;
  }
  if (sCod_Formula == QLatin1String("SOFR COMP")) {
    Determina_Tasa_SOFR_Comp(sCod_Tasa, QStringLiteral("SOFRINDX"), fTasa, dT0, dTv, dTc, sTitulo, sMensaje,
                             bEncontrado);
    return;
  }
  TFecha te;
  double r = 0;
  if (sCod_Formula == QLatin1String("ICP") || sCod_Formula == QLatin1String("ICP-UF")) {
    if (!Tasa_ICP(sCod_Tasa, sMetodo_Flotante, dT0, dTv, dTc, fTasa, te, r, sTitulo, sMensaje)) return;
  } else if (sCod_Formula == QLatin1String("ICP2")) {
    if (!Tasa_ICP2(sCod_Tasa, dT0, dTv, dTc, fTasa, sTitulo, sMensaje)) return;
  }
  if (sCod_Formula == QLatin1String("ICP")) {
    if (fTasa != kSin_Tasa) fTasa = Redondea_Moneda_Mem(sCod_Tasa, fTasa, dTc);
  } else if (sCod_Formula == QLatin1String("ICP-UF")) {
    // Without days the result is 0, which replaces the -999 that Tasa_ICP left in fTasa.
    const double n = Dias(dT0, te);
    if (n > 0) {
      int base = 0;
      if (!Dias_Base(sCod_Tasa, base, sMensaje)) return;
      QString nacional;
      moneda_nacional(nacional);
      double u0 = 0, u1 = 0;
      bool hallado = false;
      // Both ends need a nonzero UF: u0 is the divisor of q, and q the divisor of the adjusted
      // rate.
      for (const auto& [fecha, valor] : {std::pair{dT0, &u0}, std::pair{te, &u1}}) {
        Leer_Valor_Cambio(QStringLiteral("UF"), nacional, QStringLiteral("BC"), fecha, *valor, hallado);
        if (!hallado) {
          sTitulo = QStringLiteral("Obtención de Valores Tasa");
          sMensaje = QStringLiteral("No se encontro Valor para UF. Con Fecha :") + fecha.Texto();
          return;
        }
        if (*valor == 0) {
          sTitulo = QStringLiteral("Obtención de Valores Tasa");
          sMensaje = QStringLiteral("Valor para UF no puede ser cero. Con Fecha: ") + fecha.Texto();
          return;
        }
      }
      const double q = u1 / u0;
      // The rate is brought back to the period, the UF growth taken out and the rest annualised
      // again. With r 0.06, 30 days, base 360 and q 1.002: (0.005 - 0.002) / 1.002 * 12 is about
      // 0.0359. The rounding works on this fraction before the factor 100, while "ICP" rounds the
      // percentage.
      const double tasa = ((r * n / base) - (q - 1)) / q * (base / n);
      fTasa = Redondea_Moneda_Mem(sCod_Tasa, tasa, dTc) * 100;
    } else {
      fTasa = 0;
    }
  }
  // A formula code with no branch above also ends here, found and with rate 0.
  bEncontrado = true;
}

// Starts from success and clears the flag at each failure; fTasa then stays as the caller passed
// it, so it must be initialised beforehand.
void Determina_Tasa_SOFR_Comp(const QString& sCod_Tasa, const QString& sCod_Indice, double& fTasa, TFecha dT0,
                              TFecha dTv, TFecha dTc, QString& sTitulo, QString& sMensaje, bool& bEncontrado) {
  const QString titulo = QStringLiteral("Determina Tasa SOFR_COMP");
  bEncontrado = true;
  if (dTc < dT0) {
    fTasa = kSin_Tasa;
    return;
  }
  TFecha s = dT0;
  TFecha e = dTc < dTv ? dTc : dTv;
  QString pais, t, m;
  bool hallado = false;
  Pais_Moneda_Mem(sCod_Indice, pais, t, m, hallado);
  if (!hallado) {
    sTitulo = titulo;
    sMensaje = QStringLiteral("No se pudo obtener país para indice '") + sCod_Indice + QStringLiteral("'");
    bEncontrado = false;
    return;
  }
  // Two calendar days back, then further back to a business day of the index's country: a Monday
  // goes to Saturday and so to Friday. The days below are counted between the moved dates.
  s = s.Suma_Dias(-2);
  e = e.Suma_Dias(-2);
  if (!Habil_Anterior(pais, s, sMensaje) || !Habil_Anterior(pais, e, sMensaje)) {
    sTitulo = titulo;
    bEncontrado = false;
    return;
  }
  double x0 = 0, x1 = 0;
  Leer_Valor_Cambio(sCod_Indice, sCod_Indice, QStringLiteral("BC"), s, x0, hallado);
  if (!hallado) {
    sTitulo = titulo;
    sMensaje = QStringLiteral("No se encontró valor para '") + sCod_Indice + QStringLiteral("'") +
               QStringLiteral(". Con Fecha :") + s.Texto();
    bEncontrado = false;
    return;
  }
  if (x0 == 0) {
    sTitulo = titulo;
    sMensaje = QStringLiteral("Valor para '") + sCod_Indice + QStringLiteral("'") +
               QStringLiteral(". Al inicio de periodo ") + s.Texto() + QStringLiteral(" no puede ser cero");
    bEncontrado = false;
    return;
  }
  Leer_Valor_Cambio(sCod_Indice, sCod_Indice, QStringLiteral("BC"), e, x1, hallado);
  if (!hallado) {
    sTitulo = titulo;
    sMensaje = QStringLiteral("No se encontró valor para '") + sCod_Indice + QStringLiteral("'") +
               QStringLiteral(". Con Fecha :") + e.Texto();
    bEncontrado = false;
    return;
  }
  int base = 0, base_mensual = 0, vigencia = 0, vigencia_meses = 0;
  QString tipo_interes, calculo_dias;
  bool ok = true;
  Tasa_Base_Memoria(sCod_Tasa, base, tipo_interes, base_mensual, calculo_dias, vigencia, vigencia_meses, t, m, ok);
  if (base == 0) {
    sTitulo = titulo;
    sMensaje = QStringLiteral("No se encontro Definición Tasa Base para ") + sCod_Tasa;
    bEncontrado = false;
    return;
  }
  double n = 0, anos = 0, fraccion = 0, meses = 0;
  Calcula_Dias_Base(calculo_dias, pais, n, s, e, anos, fraccion, meses);
  // Start and end on the same business day (the first days of a period), or a day count that
  // counts no days.
  if (n <= 0) {
    sTitulo = titulo;
    sMensaje = QStringLiteral("No se puede calcular tasa para '") + sCod_Tasa + QStringLiteral("'") +
               QStringLiteral(". Dias entre ") + s.Texto() + QStringLiteral(" y ") + e.Texto() +
               QStringLiteral(" es cero");
    bEncontrado = false;
    return;
  }
  // Growth of 1 percent in 72 days on base 360 gives 0.01 * 100 * 360 / 72 = 5. No rounding is
  // applied here or by Obtener_Valor_Tasa_Formula.
  fTasa = (x1 / x0 - 1) * 100 * base / n;
}
