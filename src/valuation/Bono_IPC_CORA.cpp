/*
 * Values two IPC-indexed instruments with closed formulas instead of a table of coupons. Both read
 * the index at issue and at calculation through Lee_IPC, stop with bOk false and a message when an
 * input is unusable, then build a par value and a discounted value. The discounted value is
 * finally restated as par times a rounded proportion, so amount and percentage agree. The global
 * sValoriza_Memoria decides whether indices and base rates come from memory or from the ordinary
 * readers.
 */
#include "Bono_IPC_CORA.h"

#include <QDate>
#include <cmath>

#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Redondeo.h"

namespace {

const QString kIPC = QStringLiteral("IPC");

bool Memoria() { return sValoriza_Memoria == QLatin1String("SI"); }

// The last day of the month before the date's month.
TFecha Fin_Mes_Anterior(TFecha dFecha) {
  // Going back one day from the first of the month handles months of any length: 15 March of a
  // leap year gives 29 February.
  const QDate d = dFecha.A_QDate();
  return TFecha::Desde(QDate(d.year(), d.month(), 1).addDays(-1));
}

// The IPC in force for a date: in memory mode the value stored for the last day of the month
// before, otherwise the value of the date itself. A value of 0 counts as not found.
bool Lee_IPC(TFecha dFecha, TFecha& dBuscada, double& fValor) {
  // dBuscada returns the date really looked up, which the bond's messages show. Rejecting 0 also
  // protects the index ratios, which divide by the issue value.
  bool bEncontrado = false;
  fValor = 0;
  if (Memoria()) {
    dBuscada = Fin_Mes_Anterior(dFecha);
    Valor_IPC_Mem(fValor, bEncontrado, dBuscada);
  } else {
    dBuscada = dFecha;
    Leer_Valor_Cambio(kIPC, kIPC, QStringLiteral("BC"), dBuscada, fValor, bEncontrado);
  }
  return bEncontrado && fValor != 0;
}

// (1 + k/100) ^ years x (1 + k/1200 x months) over the span.
double Factor_Devengo(double k, TFecha dDesde, TFecha dHasta) {
  // With k = 4, fAnos = 2 and fMeses = 3 this gives 1.04^2 x 1.01 = 1.092416: years compound, the
  // remaining months accrue simple interest.
  double fDias = 0, fAnos = 0, fFraccion = 0, fMeses = 0;
  Calcula_Dias_Base(QStringLiteral("EXACTOS"), QStringLiteral("CL"), fDias, dDesde, dHasta, fAnos, fFraccion, fMeses);
  return std::pow(1 + k / 100, fAnos) * (1 + k / 12 / 100 * fMeses);
}

// First calculation date whose par proportion keeps 6 decimals; earlier ones keep 4.
const TFecha kCambio_Decimales = TFecha::Desde(2021, 9, 27);

}  // namespace

void Valoriza_Bono_IPC(double& PorcentajePar, double& Valor_Par_UM, double& Valor_Par_MC, bool& bOk, QString& sMensaje,
                       QString& sTitulo, double& TasaCalculo, double& ValorInvertidoUM, double& fValor_Final_UM,
                       double fTasa_Bono, double fValorInvertidoUM, double fTasaCalculo, double fNominales,
                       TFecha dFecha_Calculo, TFecha dFecha_Vencimiento, TFecha dFecha_Emision) {
  PorcentajePar = 0;
  Valor_Par_MC = 0;
  fValor_Final_UM = 0;
  // The caller's value and rate are echoed first, so a return on failure still carries them.
  ValorInvertidoUM = fValorInvertidoUM;
  TasaCalculo = fTasaCalculo;
  sTitulo = QStringLiteral("Valorización Bono");
  sMensaje.clear();
  bOk = true;

  // The index of the issue month is published in the following one.
  const TFecha dEmision = TFecha::Desde(dFecha_Emision.A_QDate().addMonths(1));

  TFecha dBuscada;
  double fIPC_Emision = 0, fIPC_Calculo = 0;
  // The shifted issue date is also where accrual starts. In memory mode it resolves to the end of
  // the issue month itself: 15 March becomes 15 April, then 31 March.
  if (!Lee_IPC(dEmision, dBuscada, fIPC_Emision)) {
    bOk = false;
    sMensaje = QStringLiteral("¡No se encontró valor de ") + kIPC + QStringLiteral("!\n") +
               QStringLiteral(" vigente al ") + dBuscada.Texto() + QStringLiteral(" (por Fecha Emisión)");
    return;
  }
  if (!Lee_IPC(dFecha_Calculo, dBuscada, fIPC_Calculo)) {
    bOk = false;
    sMensaje = QStringLiteral("¡No se encontró valor de ") + kIPC + QStringLiteral("!\n") +
               QStringLiteral(" vigente al ") + dBuscada.Texto() + QStringLiteral(" (por Fecha Calculo)");
    return;
  }
  // At -100 or below the discount base would be zero or negative, which a fractional exponent
  // cannot handle.
  if (fTasaCalculo <= -100) {
    bOk = false;
    sMensaje = QStringLiteral("Tasa de descuento no válida (menor o igual a -100): ") + QString::number(fTasaCalculo);
    return;
  }
  const double q = fIPC_Calculo / fIPC_Emision;
  // Interest runs to maturity, but the index ratio stops at the calculation date: no future
  // inflation is projected.
  fValor_Final_UM = q * fNominales * Factor_Devengo(fTasa_Bono, dEmision, dFecha_Vencimiento);
  // Before accrual starts, par is the plain nominal, without interest or indexation.
  if (dFecha_Calculo < dEmision) {
    Valor_Par_UM = fNominales;
    Valor_Par_MC = fNominales;
  } else {
    const double fFactor = Factor_Devengo(fTasa_Bono, dEmision, dFecha_Calculo);
    Valor_Par_UM = fNominales * fFactor;
    Valor_Par_MC = q * fNominales * fFactor;
  }
  const double d = std::nearbyint(dFecha_Vencimiento.Dias() - dFecha_Calculo.Dias());
  const double D = std::pow(1 + fTasaCalculo / 100, d / 365);
  ValorInvertidoUM = D == 0 ? 0 : fValor_Final_UM / D;
  double p = 0;
  // With par 1000 and a discounted value of 987.654321, 6 decimals give p = 0.987654, a value of
  // 987.654 and 98.7654 percent; 4 decimals give 987.7 and 98.77. A zero par leaves both at 0.
  if (Valor_Par_MC != 0) p = Redondea(dFecha_Calculo < kCambio_Decimales ? 4 : 6, ValorInvertidoUM / Valor_Par_MC);
  ValorInvertidoUM = Valor_Par_MC * p;
  PorcentajePar = p * 100;
}

// Every failing return comes before the first numeric output is written, so on failure the amounts
// keep the caller's values.
void Calculo_PTE_CORA(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, bool& bOk,
                      QString& sMensaje, QString& sTitulo, double& ValorInvertidoMC, double& PorcentajePar,
                      double& Valor_Par_UM, double& Valor_Par_Base, int iBase_Conversion, double fTasaCalculo,
                      double fTasa_Emision, double fNominales, double fNro_Cupones, const QString& sTasa_Valor_Par,
                      TFecha dFecha_Vencimiento, TFecha dFecha_Emision, TFecha dFecha_Calculo) {
  Q_UNUSED(sEmisor);
  Q_UNUSED(sInstrumento);
  Q_UNUSED(sSerie);
  Q_UNUSED(fNro_Cupones);
  const QString kTitulo = QStringLiteral("CALCULO PTE CORA");
  TFecha dBuscada;
  double I0 = 0, I1 = 0;
  // Unlike the bond, the issue date is used without the one-month shift.
  if (!Lee_IPC(dFecha_Emision, dBuscada, I0)) {
    bOk = false;
    sTitulo = kTitulo;
    sMensaje = QStringLiteral("¡No se encontró valor de IPC !\n Vigente al ") + dFecha_Emision.Texto() +
               QStringLiteral(" (por Fecha Emisión )");
    return;
  }
  if (!Lee_IPC(dFecha_Calculo, dBuscada, I1)) {
    bOk = false;
    sTitulo = kTitulo;
    sMensaje = QStringLiteral("¡No se encontró valor de IPC !\n Vigente al ") + dFecha_Calculo.Texto() +
               QStringLiteral(" (por Fecha de Cálculo )");
    return;
  }
  bOk = true;
  sTitulo = kTitulo;
  int B = 0, iBase_Mensual = 0, iVigencia_Valor = 0, iVigencia_Meses = 0;
  QString sTipo_Interes, sTipo_Calculo_Dias, sPais;
  // Separate texts keep a successful rate read from replacing the title already set.
  QString sTitulo_Tasa, sMensaje_Tasa;
  if (Memoria()) {
    Obtener_Tasa_Base_Mem(sTasa_Valor_Par, B, sTipo_Interes, iBase_Mensual, sTipo_Calculo_Dias, iVigencia_Valor,
                          iVigencia_Meses, sPais, sTitulo_Tasa, sMensaje_Tasa, bOk);
  } else {
    Obtener_Tasa_Base(sTasa_Valor_Par, B, sTipo_Interes, iBase_Mensual, sTipo_Calculo_Dias, iVigencia_Valor,
                      iVigencia_Meses, sPais, sTitulo_Tasa, sMensaje_Tasa, bOk);
  }
  if (!bOk) {
    sTitulo = sTitulo_Tasa;
    sMensaje = sMensaje_Tasa;
    return;
  }
  const QString CL = QStringLiteral("CL");
  double fDias = 0, fAnos = 0, fFraccion = 0, fMeses = 0;
  Calcula_Dias_Base(sTipo_Calculo_Dias, CL, fDias, dFecha_Emision, dFecha_Vencimiento, fAnos, fFraccion, fMeses);
  // Whole years only, 2.7 counting as 2. It is taken now because later calls overwrite fAnos, and
  // 1 / n below needs at least 1.
  const double n = std::trunc(fAnos);
  if (n < 1) {
    bOk = false;
    sMensaje = QStringLiteral("Plazo entre emisión y vencimiento menor a un año");
    return;
  }
  if (iBase_Conversion == 0) {
    bOk = false;
    sTitulo = QStringLiteral("Valuación");
    sMensaje = QStringLiteral("Base Conversión de Instrumento no puede ser igual a cero");
    return;
  }
  if (B == 0) {
    bOk = false;
    sMensaje = QStringLiteral(" Definición incorrecta Tasa Base: ") + sTasa_Valor_Par + QStringLiteral(" Dias_Base");
    return;
  }
  if (fTasaCalculo <= -100) {
    bOk = false;
    sMensaje = QStringLiteral("Tasa de descuento no válida (menor o igual a -100): ") + QString::number(fTasaCalculo);
    return;
  }
  double t = 0;
  Calcula_Dias_Base(sTipo_Calculo_Dias, CL, t, dFecha_Emision, dFecha_Calculo, fAnos, fFraccion, fMeses);
  const double q = I1 / I0;
  // Indexed capital per 100, plus 3 percent simple interest, plus that interest on half the index
  // gain. With q = 1.1 and t = 365: 110 + 3 + 0.15 = 113.15.
  const double V = 100 * q + t * 3 / 365 + (q - 1) * 100 * 0.5 * t * 0.03 / 365;
  Valor_Par_Base = V;
  Valor_Par_UM = Redondea(2, V * fNominales / iBase_Conversion);
  // Par is brought back to the issue date's index, to be comparable with S, which is divided by
  // its own growth G.
  const double P = (I0 / I1) * Valor_Par_UM;

  double m = 0, mo = 0;
  Calcula_Dias_Base(sTipo_Calculo_Dias, CL, m, dFecha_Calculo, dFecha_Vencimiento, fAnos, fFraccion, mo);
  // The issue rate projects index growth over the months left; 18 months give an exponent of 1.5.
  const double X = std::pow(1 + fTasa_Emision / 100, mo / 12);
  const double Y = q * X;
  const double Z = std::pow(Y, 1 / n);
  // Z is the yearly growth, so G returns to Y except for floating-point rounding: Y = 1.21 and n =
  // 2 give Z = 1.1 and G = 1.21.
  const double G = std::pow(1 + ((Z - 1) * 100) / 100, n);
  // For G = 1.21, n = 2 and nominals of 1000: (121 + 6 + 0.63) / 100 x 1000 / 1.21, about 1054.79.
  const double S = (100 * G + 3 * n + 3 * n / 2 * (G - 1)) / 100 * fNominales / G;
  // Daily compounding on base B: 5 percent, B = 365 and m = 730 give 1.05^2 = 1.1025.
  const double M = std::pow(std::pow(1 + fTasaCalculo / 100, 1.0 / B), m);
  const double p = M * P == 0 ? 0 : Redondea(4, S / (M * P));
  ValorInvertidoMC = Valor_Par_UM * p;
  PorcentajePar = p * 100;
}
