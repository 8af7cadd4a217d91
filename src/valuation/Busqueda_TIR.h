#pragma once
// The purchase yield: the rate at which the position's future flows reproduce a value in the
// unit, found by bisection over the present value.
#include <QString>

#include "Registros_Valorizacion.h"

// Bisection on [-29, 50] percent, at most 100 trials, until the value x 10000 rounded (ties to
// even) meets the target's; under simple interest a trial that zeroes or turns negative a
// discount factor counts as a value too high (the lower limit moves to it), and a target of 0
// or below fails. fValor: the target in, the
// last trial's value out; fTasa: the rate found, converted from the effective form to that of
// the descriptor's TASA_VALOR_PTE.
// iIteraciones, when given, receives the number of trials; fTasa_Ensayo, the rate found before
// its conversion.
void Busqueda_TIR_Compra(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                         const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                         const TReg_descriptor& RegDes, const TRegistro_Fechas& Reg_Fechas, const QString& sNemotecnico,
                         double fNominales, double Valor_Par_UM, double Valor_Par_Base, bool bCon_Cupon,
                         bool bEncadenado, const QString& sComponentes_Descuento, const QString& sTipo_Valuacion,
                         double& fValor, double& fTasa, double& PorcentajePar, double& fValor_Pte_Base, bool& bOk,
                         QString& sMensaje, QString& sTitulo, int* iIteraciones = nullptr,
                         double* fTasa_Ensayo = nullptr);
