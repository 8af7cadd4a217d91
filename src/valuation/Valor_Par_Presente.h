#pragma once
// The par value and the present value of a fixed-income position: decision trees over the kind
// of instrument, the kind of rate and the formula switches, whose leaves are the discounting and
// accrual formulas, the accumulated valuation, the discount rates by code and the basic-rate
// projections. The dates record is passed by value: a date changed here never reaches the
// caller. Failures come back through ok, message and title.
#include <QString>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// The percentage of par: 0 when the par is 0; otherwise Redondea(n, PV / par) x 100, n = 4 for a
// calculation date before 2021-09-27, 6 from it on.
double Porcentaje_Par(double fValorInvertidoUM, double fValor_Par_UM, TFecha dFecha_Calculo);

// The par value: Valor_Par_Base (per conversion base) and Valor_Par_UM of the position. Kind "S"
// values with the descriptor's table; any other kind values its one-flow table.
void Calcula_Valor_Par(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                       const QString& sTipo_Instrumento, TRegistro_Fechas Reg_Fechas, double fNominales,
                       const TReg_descriptor& RegDes, const QString& sNemotecnico, TArray_Mem_Desarr& Array_Mem_Desarr,
                       bool bCon_Cupon, const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                       double& Valor_Par_Base, double& Valor_Par_UM, double& Impuestos_Acc, bool& bOk,
                       QString& sMensaje, QString& sTitulo);

// The present value at fTasa (plus each row's discount rate): the value per conversion base,
// ValorInvertidoUM and PorcentajePar. sLlamado_Por "TIR" (the yield search) applies no margin
// rates and no basic-rate projections. sTipo_Valuacion carries the position's data source (the
// origin of its valuation method): the margin rates read their values by it. bSin_Porcentaje:
// PorcentajePar is left as it was unless the value depends on it ("PORCENPAR" with a
// descriptor), for a caller that needs only the last of many trials' percentage.
void Calcula_Valor_Presente(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                            const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                            const QString& sNemotecnico, const TReg_descriptor& RegDes, double fTasa, double fSpread,
                            TRegistro_Fechas Reg_Fechas, double fNominales, double Valor_Par_Base, double Valor_Par_UM,
                            bool bCon_Cupon, bool bEncadenado, const QString& sLlamado_Por,
                            const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                            double fNominales_Compra, double fValorInvertidoUM_Compra, const QString& sTipo_Valuacion,
                            double& fValor_Pte_Base, double& ValorInvertidoUM, double& PorcentajePar,
                            double& Impuestos_Acc, bool& bOk, QString& sMensaje, QString& sTitulo,
                            bool bSin_Porcentaje = false);

// The present value of one position at the yield search's trial rates: Calcula_Valor_Presente
// with sLlamado_Por "TIR", original coupon "N", spread 0, the nominal also as the purchase
// nominal and bSin_Porcentaje. The branch is chosen once: with a descriptor, a formula other than
// "SALINSOL" and a calculation date other than the maturity, both kinds of rate discount the
// table at the trial rate, and a trial goes straight to that discount; any other position takes
// Calcula_Valor_Presente on each trial. The arguments are kept by reference: they must outlive it
// and not change while it is used.
class TEnsayo_Valor_Presente {
 public:
  TEnsayo_Valor_Presente(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                         const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                         const QString& sNemotecnico, const TReg_descriptor& RegDes, const TRegistro_Fechas& Reg_Fechas,
                         double fNominales, double Valor_Par_Base, double Valor_Par_UM, bool bCon_Cupon,
                         bool bEncadenado, const QString& sComponentes_Descuento, const QString& sTipo_Valuacion);
  void Valora(double fTasa, double& fValor_Pte_Base, double& ValorInvertidoUM, double& PorcentajePar,
              double& Impuestos_Acc, bool& bOk, QString& sMensaje, QString& sTitulo) const;

 private:
  const TRegFormulaPAR& RegFormulaPAR;
  const TRegFormulaTIR& RegFormulaTIR;
  const QString& sTipo_Instrumento;
  TArray_Mem_Desarr& Array_Mem_Desarr;
  const QString& sNemotecnico;
  const TReg_descriptor& RegDes;
  const TRegistro_Fechas& Reg_Fechas;
  double fNominales, Valor_Par_Base, Valor_Par_UM;
  bool bCon_Cupon, bEncadenado;
  const QString& sComponentes_Descuento;
  const QString& sTipo_Valuacion;
  const QString sLlamado_Por, sValor_Cupon_Original;
  bool bDescuento_Directo = false, bSobre_Porcentaje = false;
};

// The branches, one routine each.
void Valor_Par_Con_Descriptor(const TRegFormulaPAR& RegFormulaPAR, TRegistro_Fechas Reg_Fechas, double fNominales,
                              const TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon,
                              const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                              double& Valor_Par_Base, double& Valor_Par_UM, bool& bOk, QString& sMensaje,
                              QString& sTitulo);
void Valor_Par_Tasa_Fija(const TRegFormulaPAR& RegFormulaPAR, TRegistro_Fechas Reg_Fechas,
                         const TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon,
                         const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                         double& Valor_Par_Base, bool& bOk, QString& sMensaje, QString& sTitulo);
void Valor_Par_Tasa_Flotante(const TRegFormulaPAR& RegFormulaPAR, TRegistro_Fechas Reg_Fechas,
                             const TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon,
                             const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                             double& Valor_Par_Base, bool& bOk, QString& sMensaje, QString& sTitulo);
void Valor_Par_Sin_Descriptor(const TRegFormulaPAR& RegFormulaPAR, TRegistro_Fechas Reg_Fechas, double fNominales,
                              const TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr,
                              const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                              double& Valor_Par_UM, double& Impuestos_Acc, bool& bOk, QString& sMensaje,
                              QString& sTitulo);
void Valor_Par_Acumulado(const TRegFormulaPAR& RegFormulaPAR, TRegistro_Fechas Reg_Fechas, double fNominales,
                         const TReg_descriptor& RegDes, double& Valor_Par_UM, double& Impuestos_Acc, bool& bOk,
                         QString& sMensaje, QString& sTitulo);
void Valor_Presente_Con_Descriptor(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                                   const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                                   const QString& sNemotecnico, const TReg_descriptor& RegDes, double fTasa,
                                   double fSpread, TRegistro_Fechas Reg_Fechas, double fNominales, double Valor_Par_UM,
                                   bool bCon_Cupon, bool bEncadenado, const QString& sLlamado_Por,
                                   const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                                   double fNominales_Compra, double fValorInvertidoUM_Compra,
                                   const QString& sTipo_Valuacion, double& fValor_Pte_Base, double& ValorInvertidoUM,
                                   double& PorcentajePar, bool& bOk, QString& sMensaje, QString& sTitulo,
                                   bool bSin_Porcentaje = false);
void Valor_Presente_Tasa_Fija(const TRegFormulaTIR& RegFormulaTIR, const QString& sTipo_Instrumento,
                              TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico,
                              const TReg_descriptor& RegDes, double fTasa, double fSpread, TRegistro_Fechas Reg_Fechas,
                              double fNominales, bool bCon_Cupon, bool bEncadenado, const QString& sLlamado_Por,
                              const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                              const QString& sTipo_Valuacion, double& fValor_Pte_Base, bool& bOk, QString& sMensaje,
                              QString& sTitulo);
void Valor_Presente_Tasa_Flotante(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                                  const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                                  const QString& sNemotecnico, const TReg_descriptor& RegDes, double fTasa,
                                  double fSpread, TRegistro_Fechas Reg_Fechas, double fNominales, bool bCon_Cupon,
                                  bool bEncadenado, const QString& sLlamado_Por, const QString& sValor_Cupon_Original,
                                  const QString& sComponentes_Descuento, double fNominales_Compra,
                                  double fValorInvertidoUM_Compra, const QString& sTipo_Valuacion,
                                  double& fValor_Pte_Base, bool& bOk, QString& sMensaje, QString& sTitulo);
void Valor_Presente_Flujos_Flotantes(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                                     const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                                     const QString& sNemotecnico, const TReg_descriptor& RegDes, double fTasa,
                                     double fSpread, TRegistro_Fechas Reg_Fechas, double fNominales, bool bCon_Cupon,
                                     bool bEncadenado, const QString& sLlamado_Por,
                                     const QString& sValor_Cupon_Original, const QString& sComponentes_Descuento,
                                     double fNominales_Compra, double fValorInvertidoUM_Compra,
                                     const QString& sTipo_Valuacion, double& fValor_Pte_Base, bool& bOk,
                                     QString& sMensaje, QString& sTitulo);
void Valor_Presente_Sin_Descriptor(const TRegFormulaTIR& RegFormulaTIR, TArray_Mem_Desarr& Array_Mem_Desarr,
                                   const QString& sNemotecnico, const TReg_descriptor& RegDes, double fTasa,
                                   double fSpread, TRegistro_Fechas Reg_Fechas, double fNominales,
                                   const QString& sLlamado_Por, const QString& sValor_Cupon_Original,
                                   const QString& sComponentes_Descuento, const QString& sTipo_Valuacion,
                                   double& ValorInvertidoUM, double& Impuestos_Acc, bool& bOk, QString& sMensaje,
                                   QString& sTitulo);
void Valor_Presente_Acumulado(const TRegFormulaTIR& RegFormulaTIR, TRegistro_Fechas Reg_Fechas, double fNominales,
                              const TReg_descriptor& RegDes, double& ValorInvertidoUM, double& Impuestos_Acc, bool& bOk,
                              QString& sMensaje, QString& sTitulo);
