#pragma once
// The coupons of a floating-rate instrument projected by the curve of the equivalent rate of
// their reference rate ("CURVAS": the forward rate between the discount factors at the ends of
// the coupon; "CURVA_FIJA": the curve's rate to the coupon's maturity), and the recalculated
// purchase rates of the coupons of a purchase (KX_TRA_OMD_TASA_REC).
#include <QString>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// Rows iCupon to the last coupon get their estimated rates in Valor_Tasa and Tasa_Flujo.
void Proyeccion_Flujos_Curvas(const TReg_descriptor& RegDes, TReg_Fechas Reg_Fechas, int iCupon,
                              TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sMetodo, QString& sTitulo,
                              QString& sMensaje, bool& bOk);

// The purchase rate itself for coupon 1 (or less); otherwise the stored row, found false without one.
void Lee_Tasa_Recalculada(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio, double fItem,
                          double fTasa_Compra, int iNro_Cupon, double& fTasa, bool& bEncontrado);
// Replaces the coupon's row. A database error is shown in the "Error SQL" box and sets bOk
// false; otherwise bOk keeps the caller's value. Inside a caller's transaction the row is
// written there and the caller ends it.
void Graba_Tasa_Recalculada(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio, double fItem,
                            int iNro_Cupon, TFecha dFecha_Cupon, double fTasa_Cpa_Recalculada, double fTasa_Cupon,
                            bool& bOk);
