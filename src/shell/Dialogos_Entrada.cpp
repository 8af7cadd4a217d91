#include "Dialogos_Entrada.h"

#include "DM_Comun.h"

void Pide_Valor_Float(const QString& sCaption, const QString& sTitulo_1, const QString& sTitulo_2, bool& bAceptado,
                      double& fValor, double fValor_Inicial) {
  TPedido_Numero p;
  p.sCaption = sCaption;
  p.sTitulo_1 = sTitulo_1;
  p.sTitulo_2 = sTitulo_2;
  p.fValor = fValor_Inicial;
  const int resultado = Dialogos().Ejecutar_Formulario(p);
  bAceptado = p.fValor != fValor_Inicial || resultado == mrOk;
  if (bAceptado) fValor = p.fValor;
}

void Pide_Dos_Fechas(const QString& sCaption, const QString& sTitulo_1, const QString& sTitulo_2, TFecha dFecha_1,
                     TFecha dFecha_2, const QString& sTitulo_3, TFecha& dFecha_1_Out, TFecha& dFecha_2_Out,
                     bool& bAceptado) {
  TPedido_Dos_Fechas p;
  p.sCaption = sCaption;
  p.sTitulo_1 = sTitulo_1;
  p.sTitulo_2 = sTitulo_2;
  p.sTitulo_3 = sTitulo_3;
  p.dFecha_1 = dFecha_1;
  p.dFecha_2 = dFecha_2;
  const int resultado = Dialogos().Ejecutar_Formulario(p);
  bAceptado = !(p.dFecha_1 == dFecha_1 && p.dFecha_2 == dFecha_2 && resultado != mrOk);
  if (bAceptado) {
    dFecha_1_Out = p.dFecha_1;
    dFecha_2_Out = p.dFecha_2;
  }
}

bool Pide_Fecha_Calendario(const QString& sTexto, const QRect& rCampo, QString& sFecha) {
  TPedido_Calendario p;
  p.rCampo = rCampo;
  bool valida = false;
  const TFecha fecha = TFecha::Desde_Texto(sTexto.trimmed(), &valida);
  p.dFecha = valida ? fecha : TFecha::Desde(Obtiene_Fecha_Servidor().A_QDate());
  if (Dialogos().Ejecutar_Formulario(p) != mrOk) return false;
  sFecha = p.dFecha.Texto();
  return true;
}
