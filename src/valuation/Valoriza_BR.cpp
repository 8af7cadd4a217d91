/*
 * Values a recognition bond from its code: the code is decoded to type and dates, the dates are
 * checked, and Valoriza_Bono_IPC fills the amounts. A failed check returns before an amount is
 * touched, with bOk false and sMensaje set.
 */
#include "Valoriza_BR.h"

#include "Bono_IPC_CORA.h"
#include "DM_ComunInversiones.h"
#include "Redondeo.h"

void Valoriza_BR(const QString& sNemotecnico, const QString& sValoriza_Par_Pte,
                 const TRegistro_Valoriza_Out& Reg_Valoriza_Out, bool& bOk, QString& sMensaje, QString& sTitulo,
                 double& fValor_Final_UM, double& Valor_Par_MC, double& Valor_Par_UM, double& ValorInvertidoUM,
                 double& PorcentajePar, double& TasaCalculo, TFecha dFecha_Calculo) {
  Q_UNUSED(sValoriza_Par_Pte);
  sTitulo = QStringLiteral("Valorizacion General (Valoriza BR)");
  bOk = true;
  QString sTipo;
  TFecha dEmision, dVencimiento;
  QString sTitulo_Codigo, sMensaje_Codigo;
  Decodifica_Nemotecnico_BR(sNemotecnico, sTipo, dEmision, dVencimiento, sTitulo_Codigo, sMensaje_Codigo, bOk);
  if (!bOk) {
    sTitulo = sTitulo_Codigo;
    sMensaje = sMensaje_Codigo;
    return;
  }
  // The bond's own rate follows from the decoded type: 4 for "B", 0 for another type.
  const double fTasa_Bono = sTipo == QLatin1String("B") ? 4 : 0;
  if (dVencimiento < dEmision) {
    bOk = false;
    sMensaje = QStringLiteral("Fecha Emisión es mayor que Fecha Vencimiento BR: ") + sNemotecnico;
    return;
  }
  // Both ends are valid: a calculation on the issue date or on the maturity date goes through.
  if (dFecha_Calculo < dEmision || dFecha_Calculo > dVencimiento) {
    bOk = false;
    sMensaje = QStringLiteral("Calculo fuera de vigencia del instrumento BR: ") + sNemotecnico;
    return;
  }
  const double fNominales = Reg_Valoriza_Out.Nominales;
  PorcentajePar = 0;
  Valor_Par_MC = 0;
  fValor_Final_UM = 0;
  // ValorInvertidoUM and TasaCalculo are inputs and outputs of the same call, so their entry
  // values are copied first.
  const double fInvertido = ValorInvertidoUM, fTasa = TasaCalculo;
  Valoriza_Bono_IPC(PorcentajePar, Valor_Par_UM, Valor_Par_MC, bOk, sMensaje, sTitulo, TasaCalculo, ValorInvertidoUM,
                    fValor_Final_UM, fTasa_Bono, fInvertido, fTasa, fNominales, dFecha_Calculo, dVencimiento, dEmision);
  if (bOk) TasaCalculo = Redondea(4, TasaCalculo);
}
