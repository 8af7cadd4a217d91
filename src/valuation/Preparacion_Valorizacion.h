#pragma once
// The descriptor and the development table of an instrument made ready for a valuation on a
// calculation date.
#include <QString>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// The descriptor by kind of instrument: "U" the instrument's rate definition, "N" the
// variable-income code, any other kind the series descriptor. "U" and "N" get bases of 100
// and one coupon.
void Carga_Descriptor_Instrumento(const QString& sTipo_Instrumento, const QString& sNemotecnico, const QString& sEmisor,
                                  bool& bOk, QString& sMensaje, QString& sTitulo, TReg_descriptor& RegDes,
                                  double dTasa_Emision, const QString& sUnidad_Monetaria, const QString& sSerie,
                                  const QString& sInstrumento);
// The same with the series descriptor valid on dFecha_Vig; Fecha_Carga_Array_Mem is left.
void Carga_Descriptor_Instrumento_Vig(const QString& sTipo_Instrumento, const QString& sNemotecnico,
                                      const QString& sEmisor, bool& bOk, QString& sMensaje, QString& sTitulo,
                                      TReg_descriptor& RegDes, double dTasa_Emision, const QString& sUnidad_Monetaria,
                                      const QString& sSerie, const QString& sInstrumento, TFecha dFecha_Vig);

// The table for the calculation date: a series ("S") loads its table and takes the maturity
// of its last coupon; any other kind gets a one-flow table. Fails (the table staying) when the
// instrument is no longer in force on the calculation date.
void Carga_Tabla_Desarrollo_Valoriza(
    const QString& sTipo_Instrumento, const QString& sEmisor, const QString& sInstrumento, bool& bOk, QString& sMensaje,
    QString& sTitulo, TRegFormulaPAR RegFormulaPAR, QString& sMetodo_Sin_TRef, TRegistro_Fechas& Reg_Fechas,
    TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon, const QString& sTasa_Valor_Par,
    TFecha dFecha_Calculo, TFecha& dFecha_Vencimiento, TFecha dFecha_Emision, double dTasa_Emision, double fNominales,
    const QString& sTipo_Nominales, const QString& sNemotecnico, const QString& sSerie);
// The same with the table versions valid on the calculation date (dFecha_Vig is not used).
void Carga_Tabla_Desarrollo_Valoriza_Vig(
    const QString& sTipo_Instrumento, const QString& sEmisor, const QString& sInstrumento, bool& bOk, QString& sMensaje,
    QString& sTitulo, TRegFormulaPAR RegFormulaPAR, QString& sMetodo_Sin_TRef, TRegistro_Fechas& Reg_Fechas,
    TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon, const QString& sTasa_Valor_Par,
    TFecha dFecha_Calculo, TFecha& dFecha_Vencimiento, TFecha dFecha_Emision, double dTasa_Emision, double fNominales,
    const QString& sTipo_Nominales, const QString& sNemotecnico, const QString& sSerie, TFecha dFecha_Vig);
