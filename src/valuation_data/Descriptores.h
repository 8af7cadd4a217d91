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
  // A lookup searches the first run of rows of its instrument only: the first row there of the
  // series (any issuer: the "BR" lookups), of series and issuer, and of series, issuer and date.
  TIndice<QString, QString> Por_Serie;
  TIndice<QString, QString, QString> Por_Serie_Emisor;
  TIndice<QString, QString, QString, TFecha> Por_Serie_Emisor_Vigencia;
  void Indexa(int n);
  static const TColumnas_Cache<TReg_Descriptores>& Columnas() {
    using R = TReg_Descriptores;
    static const TColumnas_Cache<R> c{"KX_FIN_DESCRIPTOR",
                                      {{"CODIGO_EMISOR", &R::CODIGO_EMISOR},
                                       {"CODIGO_INSTRUMENTO", &R::CODIGO_INSTRUMENTO},
                                       {"SERIE", &R::SERIE},
                                       {"FECHA_VIG", &R::FECHA_VIG},
                                       {"SERIE_BOLSA", &R::SERIE_BOLSA},
                                       {"FECHA_EMISION", &R::FECHA_EMISION},
                                       {"TASA_EMISION", &R::TASA_EMISION},
                                       {"TASA_EFECTIVA", &R::TASA_EFECTIVA},
                                       {"TASA_VALOR_PAR", &R::TASA_VALOR_PAR},
                                       {"TASA_VALOR_PTE", &R::TASA_VALOR_PTE},
                                       {"UNIDAD_MON", &R::UNIDAD_MON},
                                       {"PLAZO_EN_ANOS", &R::PLAZO_EN_ANOS},
                                       {"TIPO_AMORTIZAC", &R::TIPO_AMORTIZAC},
                                       {"NRO_CUPONES", &R::NRO_CUPONES},
                                       {"PERIODO_PAGO", &R::PERIODO_PAGO},
                                       {"TIPO_VENCIMIENTO", &R::TIPO_VENCIMIENTO},
                                       {"DIA_VENCIMIENTO", &R::DIA_VENCIMIENTO},
                                       {"DECIMAL_AJUSTE", &R::DECIMAL_AJUSTE},
                                       {"TIPO_AJUSTE", &R::TIPO_AJUSTE},
                                       {"BASE_ORIGINAL", &R::BASE_ORIGINAL},
                                       {"BASE_CONVERSION", &R::BASE_CONVERSION},
                                       {"COD_CALC_PAR_D", &R::COD_CALC_PAR_D},
                                       {"COD_CALC_TIR_D", &R::COD_CALC_TIR_D},
                                       {"OPCION_PREPAGO", &R::OPCION_PREPAGO},
                                       {"FECHA_PREPAGO", &R::FECHA_PREPAGO},
                                       {"PRECIO_PREPAGO", &R::PRECIO_PREPAGO, TRegla_Campo::Opcional},
                                       {"TASA_FLOTANTE", &R::TASA_FLOTANTE},
                                       {"TIPO_NOMINALES", &R::TIPO_NOMINALES},
                                       {"FECHAS_SINO", &R::FECHAS_SINO},
                                       {"TIPO_PAGO", &R::TIPO_PAGO},
                                       {"PERIODO_GRACIA", &R::PERIODO_GRACIA},
                                       {nullptr, &R::CODIGO_EMISOR_Old},
                                       {nullptr, &R::CODIGO_INSTRUMENTO_Old},
                                       {nullptr, &R::SERIE_Old}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

// The company flag "FECHAVIG": the exceptions then have a Fecha_Vig column.
bool Excepcion_Con_Fecha_Vig();

// Exchange-variation exceptions; Fecha_Vig exists only under the company flag "FECHAVIG".
// The table's rows ordered by issuer, then one row per correction-factor group.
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
  // The rows of each issuer, instrument and series in row order: all of them, and those of the
  // issuer's first run of rows (the only rows the lookups without a date search).
  TIndice_Filas<QString, QString, QString> Por_Clave, Por_Clave_Primera_Racha;
  void Indexa(int n);
  static const TColumnas_Cache<TReg_Excepcion_Cambiaria>& Columnas() {
    using R = TReg_Excepcion_Cambiaria;
    static const TColumnas_Cache<R> c{"KX_FIN_EXCP_VARCAM",
                                      {{nullptr, &R::Fecha_Calculo},
                                       {"Codigo_Emisor", &R::Codigo_Emisor, TRegla_Campo::Recortado},
                                       {"Codigo_Instrumento", &R::Codigo_Instrumento, TRegla_Campo::Recortado},
                                       {"Serie", &R::Serie, TRegla_Campo::Recortado},
                                       {"Fecha_Vig", &R::Fecha_Vig, TRegla_Campo::Tal_Cual, &Excepcion_Con_Fecha_Vig},
                                       {"Cupon_Desde", &R::Cupon_Desde, TRegla_Campo::Opcional},
                                       {"Cupon_Hasta", &R::Cupon_Hasta, TRegla_Campo::Opcional},
                                       {"Fecha_Desde", &R::Fecha_Desde},
                                       {"Fecha_Hasta", &R::Fecha_Hasta},
                                       {"COD_MONEDA_IND", &R::COD_MONEDA_IND},
                                       {"Ptje_Aplica_Reajuste", &R::Ptje_Aplica_Reajuste},
                                       {"COD_TRATAM_INICIO", &R::COD_TRATAM_INICIO},
                                       {"COD_TRATAM_TERMINO", &R::COD_TRATAM_TERMINO},
                                       {"Fecha_Inicio_Tratam", &R::Fecha_Inicio_Tratam},
                                       {"Fecha_Termino_Tratam", &R::Fecha_Termino_Tratam},
                                       {"PAGA_REAJUSTE_CAPITAL", &R::PAGA_REAJUSTE_CAPITAL, TRegla_Campo::Si_No},
                                       {"NO_CONSIDERA_EN_INTERES", &R::NO_CONSIDERA_EN_INTERES, TRegla_Campo::Si_No},
                                       {"SOLO_APLICA_EN_VCTOS", &R::SOLO_APLICA_EN_VCTOS, TRegla_Campo::Si_No},
                                       {"NO_CONSIDERA_NEGATIVOS", &R::NO_CONSIDERA_NEGATIVOS, TRegla_Campo::Si_No}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
};

struct TReg_VarCamb_Operacion {
  TColumna_Texto Codigo_Emisor, Codigo_Instrumento, Serie;
  TIndice<QString, QString, QString> Por_Clave;
  void Indexa(int n) {
    Por_Clave.Construye(n, [this](int i) { return std::tie(Codigo_Emisor[i], Codigo_Instrumento[i], Serie[i]); });
  }
  static const TColumnas_Cache<TReg_VarCamb_Operacion>& Columnas() {
    using R = TReg_VarCamb_Operacion;
    static const TColumnas_Cache<R> c{
        "KX_FIN_EXCP_VARCAM",
        {{"CODIGO_EMISOR", &R::Codigo_Emisor}, {"CODIGO_INSTRUMENTO", &R::Codigo_Instrumento}, {"SERIE", &R::Serie}}};
    return c;
  }
  void Libera() { Libera_Cache(*this); }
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
// The statement that counts (Num_Regs) the floating-flow definitions of a series (:Serie,
// :Instrumento, :Emisor) that name a rate type, of the version :Fecha_Vig when asked: a series
// with none has no rate in its flows.
QString Sentencia_Flujos_Con_Tasa(bool bFecha_Vig);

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
