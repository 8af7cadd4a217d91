#include "Preparacion_Valorizacion.h"

#include <cmath>

#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Tabla_Mem_Desarr_TFija.h"
#include "Tabla_Un_Flujo.h"

namespace {

// Bases of 100 and one coupon: an instrument-level definition or a variable-income code.
void Descriptor_Un_Flujo(TReg_descriptor& RegDes, const QString& sEmisor, const QString& sInstrumento,
                         const QString& sSerie, const QString& sUnidad_Monetaria, double dTasa_Emision) {
  RegDes.CODIGO_EMISOR = sEmisor;
  RegDes.CODIGO_INSTRUMENTO = sInstrumento;
  RegDes.SERIE = sSerie;
  RegDes.UNIDAD_MON = sUnidad_Monetaria;
  RegDes.TASA_EMISION = dTasa_Emision;
  RegDes.BASE_ORIGINAL = 100;
  RegDes.BASE_CONVERSION = 100;
  RegDes.NRO_CUPONES = 1;
  RegDes.COD_CALC_PAR_D_Old = RegDes.COD_CALC_PAR_D;
  RegDes.COD_CALC_TIR_D_Old = RegDes.COD_CALC_TIR_D;
  RegDes.OPCION_PREPAGO = QStringLiteral("N");
}

void Carga_Descriptor(bool vig, const QString& sTipo_Instrumento, const QString& sNemotecnico, const QString& sEmisor,
                      bool& bOk, QString& sMensaje, QString& sTitulo, TReg_descriptor& RegDes, double dTasa_Emision,
                      const QString& sUnidad_Monetaria, const QString& sSerie, const QString& sInstrumento,
                      TFecha dFecha_Vig) {
  bOk = true;
  RegDes.CODIGO_EMISOR = sEmisor;
  RegDes.CODIGO_INSTRUMENTO = sInstrumento;
  RegDes.SERIE = sSerie;
  if (!vig) RegDes.Fecha_Carga_Array_Mem = Fecha_Nula;
  if (sTipo_Instrumento == QLatin1String("U")) {
    QString sSi_No_Descriptor;
    if (sValoriza_Memoria == QLatin1String("SI")) {
      Lee_Instrumento_Tasas_Mem(sInstrumento, sSi_No_Descriptor, RegDes.TASA_VALOR_PAR, RegDes.TASA_VALOR_PTE,
                                RegDes.COD_CALC_PAR_D, RegDes.COD_CALC_TIR_D, bOk);
    } else {
      Lee_Instrumento_Tasas(sInstrumento, sSi_No_Descriptor, RegDes.TASA_VALOR_PAR, RegDes.TASA_VALOR_PTE,
                            RegDes.COD_CALC_PAR_D, RegDes.COD_CALC_TIR_D, bOk);
    }
    if (!bOk) {
      sTitulo = QStringLiteral("Modulo Valorizaciones");
      sMensaje = QStringLiteral("No existe definición para instrumento: ") + sInstrumento;
      return;
    }
    Descriptor_Un_Flujo(RegDes, sEmisor, sInstrumento, sSerie, sUnidad_Monetaria, dTasa_Emision);
  } else if (sTipo_Instrumento == QLatin1String("N")) {
    Lee_Nemotecnico_RVariable(sNemotecnico, RegDes.TASA_VALOR_PAR, RegDes.COD_CALC_PAR_D, RegDes, bOk);
    if (!bOk) {
      sTitulo = QStringLiteral("Modulo Valorizaciones");
      sMensaje = QStringLiteral("No existe definición para nemotecnico: ") + sNemotecnico;
      return;
    }
    RegDes.COD_CALC_TIR_D = RegDes.COD_CALC_PAR_D;
    RegDes.TASA_VALOR_PTE = RegDes.TASA_VALOR_PAR;
    Descriptor_Un_Flujo(RegDes, sEmisor, sInstrumento, sSerie, sUnidad_Monetaria, dTasa_Emision);
    RegDes.Variacion_Cambiaria = false;
    RegDes.TASA_FLOTANTE = QStringLiteral("N");
  } else if (vig) {
    Lectura_Descriptor_Vigente(sEmisor, sInstrumento, sSerie, dFecha_Vig, RegDes, sTitulo, sMensaje, bOk);
  } else {
    Lectura_Descriptor(sEmisor, sInstrumento, sSerie, RegDes, sTitulo, sMensaje, bOk);
  }
}

void Carga_Tabla_Valoriza(bool vig, const QString& sTipo_Instrumento, bool& bOk, QString& sMensaje, QString& sTitulo,
                          const TRegFormulaPAR& RegFormulaPAR, QString& sMetodo_Sin_TRef, TRegistro_Fechas& Reg_Fechas,
                          TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon,
                          const QString& sTasa_Valor_Par, TFecha dFecha_Calculo, TFecha& dFecha_Vencimiento,
                          TFecha dFecha_Emision, double dTasa_Emision, const QString& sTipo_Nominales,
                          const QString& sNemotecnico) {
  bOk = true;
  Reg_Fechas.Fecha_Emision = dFecha_Emision;
  Reg_Fechas.Fecha_Vencimiento = dFecha_Vencimiento;
  Reg_Fechas.Fecha_Calculo = dFecha_Calculo;
  if (sTipo_Instrumento == QLatin1String("S")) {
    Metodo_Sin_Tasa_Referencia_Mem(RegDes.COD_CALC_PAR_D, sMetodo_Sin_TRef, dFecha_Calculo);
    if (vig) {
      sMensaje.clear();
      Carga_Tabla_Desarrollo_Vig(Array_Mem_Desarr, sNemotecnico, RegDes, Reg_Fechas, sMetodo_Sin_TRef, true, bCon_Cupon,
                                 dFecha_Calculo, bOk, sMensaje, sTitulo);
    } else {
      Carga_Tabla_Desarrollo(Array_Mem_Desarr, sNemotecnico, RegDes, Reg_Fechas, sMetodo_Sin_TRef, true, bCon_Cupon,
                             bOk, sMensaje, sTitulo);
    }
    if (!bOk) return;
    // The loader checked that the count lies within the rows.
    const size_t ultimo = static_cast<size_t>(std::lround(RegDes.NRO_CUPONES));
    dFecha_Vencimiento = Array_Mem_Desarr[ultimo].Fecha_Vcto;
    Reg_Fechas.Fecha_Vencimiento = dFecha_Vencimiento;
  } else {
    Genera_Tabla_Desarrollo_Un_Flujo(sTipo_Nominales, sTasa_Valor_Par, Array_Mem_Desarr, bOk, sMensaje, sTitulo,
                                     RegFormulaPAR, RegDes, dFecha_Calculo, dFecha_Vencimiento, dFecha_Emision,
                                     dTasa_Emision);
    if (!bOk) return;
  }
  RegDes.Fecha_Carga_Array_Mem = dFecha_Calculo;
  if (dFecha_Calculo > dFecha_Vencimiento) {
    bOk = false;
    sTitulo = vig ? QStringLiteral("Modulo Carga Tabla Desarrollo") : QStringLiteral("Modulo Valorizaciones");
    sMensaje =
        QStringLiteral("Instrumento no vigente a la fecha de calculo (") + dFecha_Calculo.Texto() + QStringLiteral(")");
  }
}

}  // namespace

void Carga_Descriptor_Instrumento(const QString& sTipo_Instrumento, const QString& sNemotecnico, const QString& sEmisor,
                                  bool& bOk, QString& sMensaje, QString& sTitulo, TReg_descriptor& RegDes,
                                  double dTasa_Emision, const QString& sUnidad_Monetaria, const QString& sSerie,
                                  const QString& sInstrumento) {
  Carga_Descriptor(false, sTipo_Instrumento, sNemotecnico, sEmisor, bOk, sMensaje, sTitulo, RegDes, dTasa_Emision,
                   sUnidad_Monetaria, sSerie, sInstrumento, Fecha_Nula);
}

void Carga_Descriptor_Instrumento_Vig(const QString& sTipo_Instrumento, const QString& sNemotecnico,
                                      const QString& sEmisor, bool& bOk, QString& sMensaje, QString& sTitulo,
                                      TReg_descriptor& RegDes, double dTasa_Emision, const QString& sUnidad_Monetaria,
                                      const QString& sSerie, const QString& sInstrumento, TFecha dFecha_Vig) {
  Carga_Descriptor(true, sTipo_Instrumento, sNemotecnico, sEmisor, bOk, sMensaje, sTitulo, RegDes, dTasa_Emision,
                   sUnidad_Monetaria, sSerie, sInstrumento, dFecha_Vig);
}

void Carga_Tabla_Desarrollo_Valoriza(const QString& sTipo_Instrumento, const QString& /*sEmisor*/,
                                     const QString& /*sInstrumento*/, bool& bOk, QString& sMensaje, QString& sTitulo,
                                     TRegFormulaPAR RegFormulaPAR, QString& sMetodo_Sin_TRef,
                                     TRegistro_Fechas& Reg_Fechas, TReg_descriptor& RegDes,
                                     TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon,
                                     const QString& sTasa_Valor_Par, TFecha dFecha_Calculo, TFecha& dFecha_Vencimiento,
                                     TFecha dFecha_Emision, double dTasa_Emision, double /*fNominales*/,
                                     const QString& sTipo_Nominales, const QString& sNemotecnico,
                                     const QString& /*sSerie*/) {
  Carga_Tabla_Valoriza(false, sTipo_Instrumento, bOk, sMensaje, sTitulo, RegFormulaPAR, sMetodo_Sin_TRef, Reg_Fechas,
                       RegDes, Array_Mem_Desarr, bCon_Cupon, sTasa_Valor_Par, dFecha_Calculo, dFecha_Vencimiento,
                       dFecha_Emision, dTasa_Emision, sTipo_Nominales, sNemotecnico);
}

void Carga_Tabla_Desarrollo_Valoriza_Vig(
    const QString& sTipo_Instrumento, const QString& /*sEmisor*/, const QString& /*sInstrumento*/, bool& bOk,
    QString& sMensaje, QString& sTitulo, TRegFormulaPAR RegFormulaPAR, QString& sMetodo_Sin_TRef,
    TRegistro_Fechas& Reg_Fechas, TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon,
    const QString& sTasa_Valor_Par, TFecha dFecha_Calculo, TFecha& dFecha_Vencimiento, TFecha dFecha_Emision,
    double dTasa_Emision, double /*fNominales*/, const QString& sTipo_Nominales, const QString& sNemotecnico,
    const QString& /*sSerie*/, TFecha /*dFecha_Vig*/) {
  Carga_Tabla_Valoriza(true, sTipo_Instrumento, bOk, sMensaje, sTitulo, RegFormulaPAR, sMetodo_Sin_TRef, Reg_Fechas,
                       RegDes, Array_Mem_Desarr, bCon_Cupon, sTasa_Valor_Par, dFecha_Calculo, dFecha_Vencimiento,
                       dFecha_Emision, dTasa_Emision, sTipo_Nominales, sNemotecnico);
}
