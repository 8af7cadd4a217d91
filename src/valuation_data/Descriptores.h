#pragma once
// Descriptors of fixed-income series and the exchange-variation exceptions: the database
// readers, the in-memory tables and their lookups.
#include <QString>

#include "Fecha.h"
#include "Reg_Memoria.h"
#include "Registros_Valorizacion.h"

// Descriptor cache: one row per series and validity date, ordered by instrument.
struct TReg_Descriptores {
  TColumna_Texto CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE;
  TColumna_Fecha FECHA_VIG;
  TColumna_Texto SERIE_BOLSA;
  TColumna_Fecha FECHA_EMISION;
  TColumna_Numero TASA_EMISION, TASA_EFECTIVA;
  TColumna_Texto TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON;
  TColumna_Numero PLAZO_EN_ANOS;
  TColumna_Texto TIPO_AMORTIZAC;
  TColumna_Numero NRO_CUPONES, PERIODO_PAGO;
  TColumna_Texto TIPO_VENCIMIENTO;
  TColumna_Numero DIA_VENCIMIENTO, DECIMAL_AJUSTE;
  TColumna_Texto TIPO_AJUSTE;
  TColumna_Numero BASE_ORIGINAL, BASE_CONVERSION;
  TColumna_Texto COD_CALC_PAR_D, COD_CALC_TIR_D, OPCION_PREPAGO;
  TColumna_Fecha FECHA_PREPAGO;
  TColumna_Numero PRECIO_PREPAGO;
  TColumna_Texto TASA_FLOTANTE, TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO;
  TColumna_Numero PERIODO_GRACIA;
  TColumna_Texto CODIGO_EMISOR_Old, CODIGO_INSTRUMENTO_Old, SERIE_Old;
  void Libera() {
    Libera_Columnas(CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, SERIE_BOLSA, FECHA_EMISION, TASA_EMISION,
                    TASA_EFECTIVA, TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON, PLAZO_EN_ANOS, TIPO_AMORTIZAC,
                    NRO_CUPONES, PERIODO_PAGO, TIPO_VENCIMIENTO, DIA_VENCIMIENTO, DECIMAL_AJUSTE, TIPO_AJUSTE,
                    BASE_ORIGINAL, BASE_CONVERSION, COD_CALC_PAR_D, COD_CALC_TIR_D, OPCION_PREPAGO, FECHA_PREPAGO,
                    PRECIO_PREPAGO, TASA_FLOTANTE, TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO, PERIODO_GRACIA,
                    CODIGO_EMISOR_Old, CODIGO_INSTRUMENTO_Old, SERIE_Old);
  }
};

// Exchange-variation exceptions; Fecha_Vig exists only under the company flag "FECHAVIG".
struct TReg_Excepcion_Cambiaria {
  TColumna_Fecha Fecha_Calculo;
  TColumna_Texto Codigo_Emisor, Codigo_Instrumento, Serie;
  TColumna_Fecha Fecha_Vig;
  TColumna_Numero Cupon_Desde, Cupon_Hasta;
  TColumna_Fecha Fecha_Desde, Fecha_Hasta;
  TColumna_Texto COD_MONEDA_IND;
  TColumna_Numero Ptje_Aplica_Reajuste;
  TColumna_Texto COD_TRATAM_INICIO, COD_TRATAM_TERMINO;
  TColumna_Fecha Fecha_Inicio_Tratam, Fecha_Termino_Tratam;
  TColumna_Texto PAGA_REAJUSTE_CAPITAL, NO_CONSIDERA_EN_INTERES, SOLO_APLICA_EN_VCTOS, NO_CONSIDERA_NEGATIVOS;
  int Filas = 0;
  void Libera() {
    Libera_Columnas(Fecha_Calculo, Codigo_Emisor, Codigo_Instrumento, Serie, Fecha_Vig, Cupon_Desde, Cupon_Hasta,
                    Fecha_Desde, Fecha_Hasta, COD_MONEDA_IND, Ptje_Aplica_Reajuste, COD_TRATAM_INICIO,
                    COD_TRATAM_TERMINO, Fecha_Inicio_Tratam, Fecha_Termino_Tratam, PAGA_REAJUSTE_CAPITAL,
                    NO_CONSIDERA_EN_INTERES, SOLO_APLICA_EN_VCTOS, NO_CONSIDERA_NEGATIVOS);
    Filas = 0;
  }
};

struct TReg_VarCamb_Operacion {
  TColumna_Texto Codigo_Emisor, Codigo_Instrumento, Serie;
  void Libera() { Libera_Columnas(Codigo_Emisor, Codigo_Instrumento, Serie); }
};

extern TReg_Descriptores Reg_Descriptores;
extern TReg_Excepcion_Cambiaria Reg_Excepcion_Cambiaria;
extern TReg_VarCamb_Operacion Reg_VarCamb_Operacion;

// ---- Descriptors ----
// A missing descriptor, and a database error, give ok false with title and message; the
// record keeps the values of the fields a reader does not fill.
void Lectura_Descriptor(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                        TReg_descriptor& RegDes, QString& sTitulo, QString& sMensaje, bool& bOk);
void Lectura_Descriptor_Vigente(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                TFecha dFecha, TReg_descriptor& RegDes, QString& sTitulo, QString& sMensaje, bool& bOk);
// From the cache only; a cache that is not loaded holds no descriptor.
void Lectura_Descriptor_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                            TReg_descriptor& RegDes, QString& sTitulo, QString& sMensaje, bool& bOk);
void Lectura_Descriptor_Vigente_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                    TFecha dFecha, TReg_descriptor& RegDes, QString& sTitulo, QString& sMensaje,
                                    bool& bOk);
// Every version of the series alive on the date, plus every "BR" series.
void Carga_Descriptores_Mem(TFecha dFecha);

// ---- Exchange-variation exceptions ----
// The results other than the flag are written only when a row is found.
struct TExcepcion_Cambiaria {
  double Ptje_Aplica_Reajuste = 0;
  QString COD_MONEDA_IND, COD_TRATAM_INICIO, COD_TRATAM_TERMINO;
  TFecha Fecha_Inicio_Tratam, Fecha_Termino_Tratam;
  QString PAGA_REAJUSTE_CAPITAL, NO_CONSIDERA_EN_INTERES, SOLO_APLICA_EN_VCTOS, NO_CONSIDERA_NEGATIVOS;
};
void Carga_Excepcion_Cambiaria_Mem();
// Only the first run of rows of the issuer is searched.
bool Excepcion_Cambiaria_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, double fCupon,
                             TExcepcion_Cambiaria& Excepcion);
// Nothing is found without the Fecha_Vig column.
bool Excepcion_Cambiaria_Vigente_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                     TFecha dFecha_Vig, double fCupon, TExcepcion_Cambiaria& Excepcion);
// Every row in force on the date; a coupon other than 0 not found is tried once as coupon 0.
bool Excepcion_Cambiaria_Cupon_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                   double fCupon, TFecha dFecha, TExcepcion_Cambiaria& Excepcion);
void Carga_VarCamb_Operacion_Mem();
bool Excepcion_VarCam_Operacion_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie);
