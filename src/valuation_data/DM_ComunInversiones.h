#pragma once
// The common investment module: the database readers of the valuation parameters.
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>

#include "Consulta.h"
#include "Fecha.h"
#include "Registros_Valorizacion.h"

class TdmComunInversiones {
 public:
  TdmComunInversiones() = default;
  TdmComunInversiones(const TdmComunInversiones&) = delete;
  TdmComunInversiones& operator=(const TdmComunInversiones&) = delete;

  // The statements of Busca_Metodo_Valuacion and of no other routine: one query per text
  // (the counts, each level and pass with its filters), built and prepared once and reused
  // by the later calls that run the same text.
  TQuery& Qry_Busca_Metodo_Valuacion(const QStringList& lineas);

  // The statements of Obtener_Tasa_Base and Lee_Proyeccion_Precios, one each.
  TQuery Qry_Obtener_Tasa_Base{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Obtener_Tasa_Base")};
  TQuery Qry_Lee_Proyeccion_Precios{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Lee_Proyeccion_Precios")};
  // The variable date of one coupon (Fecha_Vencimiento_Cupon), and of one coupon in the valid
  // version (Proximo_Vencimiento_Vigente); their texts are set by their routines.
  TQuery Qry_Nem_Fechas{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Nem_Fechas")};
  TQuery Qry_Proximo_Vencimiento_Vigente{QStringLiteral("ZEVSERVER"),
                                         QStringLiteral("Qry_Proximo_Vencimiento_Vigente")};
  // The last value of the simple projection: before the date (annual variation), on or before it.
  TQuery Qry_Tasa_Proyeccion_Simple_Anual{QStringLiteral("ZEVSERVER"),
                                          QStringLiteral("Qry_Tasa_Proyeccion_Simple_Anual")};
  TQuery Qry_Tasa_Proyeccion_Simple_NoAnual{QStringLiteral("ZEVSERVER"),
                                            QStringLiteral("Qry_Tasa_Proyeccion_Simple_NoAnual")};

 private:
  std::unordered_map<QString, std::unique_ptr<TQuery>> qry_busca_metodo_valuacion_;

 public:
  // The statements of the term-structure, market-rate, price, tax and parity readers, one per
  // routine and statement, built once; each routine sets the text of its own.
  TQuery Qry_Fecha_Estructura{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Fecha_Estructura")};
  TQuery Qry_Fecha_Paridad_Estructura{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Fecha_Paridad_Estructura")};
  TQuery Qry_Valor_Tasa_Tramo{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Valor_Tasa_Tramo")};
  TQuery Qry_Valor_Tramo_Nemotecnico{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Valor_Tramo_Nemotecnico")};
  TQuery Qry_Tasa_Capital_Residual{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Tasa_Capital_Residual")};
  TQuery Qry_KX_FIN_TASA_MERCAD{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_KX_FIN_TASA_MERCAD")};
  TQuery Qry_KX_FIN_TASA_MERCAD_SIN_ORIGEN{QStringLiteral("ZEVSERVER"),
                                           QStringLiteral("Qry_KX_FIN_TASA_MERCAD_SIN_ORIGEN")};
  TQuery Qry_KX_FIN_TASA_MERCAD_2{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_KX_FIN_TASA_MERCAD_2")};
  TQuery Qry_Obtener_Tasa_Mercado_Fecha{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Obtener_Tasa_Mercado_Fecha")};
  TQuery Qry_Precio_Mercado{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Precio_Mercado")};
  TQuery Qry_Precio_Mercado_Sin_Origen{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Precio_Mercado_Sin_Origen")};
  TQuery Qry_Precio_Titulo{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Precio_Titulo")};
  TQuery Qry_Precio_Titulo_Sin_Origen{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Precio_Titulo_Sin_Origen")};
  TQuery Qry_Precio_Proyectado_Mercado{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Precio_Proyectado_Mercado")};
  TQuery Qry_Precio_Proyectado_Titulo{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Precio_Proyectado_Titulo")};
  TQuery Qry_Estructura_Instrumento{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Estructura_Instrumento")};
  TQuery Qry_Tramos_Instrumento{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Tramos_Instrumento")};
  TQuery Qry_Impuestos_Por_Instrumento{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Impuestos_Por_Instrumento")};
  TQuery Qry_Rango_Tasa_Par{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Rango_Tasa_Par")};
  TQuery Qry_Rango_Tasa_Nemotecnico{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Rango_Tasa_Nemotecnico")};
  TQuery Qry_Rango_Tasa_Instrumento{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Rango_Tasa_Instrumento")};
  TQuery Qry_Valor_Tirmra{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Valor_Tirmra")};
  TQuery Qry_Valor_Tirmra_2{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Valor_Tirmra_2")};
  TQuery Qry_Tipo_Valor{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Tipo_Valor")};
  TQuery Qry_Tramo_Moneda_Fecha_Inferior{QStringLiteral("ZEVSERVER"),
                                         QStringLiteral("Qry_Tramo_Moneda_Fecha_Inferior")};
  TQuery Qry_Tramo_Moneda_Fecha_Superior{QStringLiteral("ZEVSERVER"),
                                         QStringLiteral("Qry_Tramo_Moneda_Fecha_Superior")};
  TQuery Qry_Tramo_Moneda_Interpolado_Inferior{QStringLiteral("ZEVSERVER"),
                                               QStringLiteral("Qry_Tramo_Moneda_Interpolado_Inferior")};
  TQuery Qry_Tramo_Moneda_Interpolado_Superior{QStringLiteral("ZEVSERVER"),
                                               QStringLiteral("Qry_Tramo_Moneda_Interpolado_Superior")};
};

extern TdmComunInversiones* dmComunInversiones;

// The valuation method of a request: the most specific rule of KX_FIN_MET_VALUAC in force
// on the calculation date. When none is found the results keep the caller's values.
void Busca_Metodo_Valuacion(const TRegistro_Valoriza_In& Reg_Valoriza_In, QString& sTipo_Valuac, QString& sFormula_Pte,
                            double& fBase_Precio, QString& sMon_Ind, QString& sOrigen, QString& sTasa_Base_TabDesarr,
                            QString& sCodigo_Formula_TabDesarr, bool& bEncontrado);
void Obtener_Metodo_Valuacion(const TRegistro_Valoriza_In& Reg_Valoriza_In, QString& sTipo_Valuac,
                              QString& sFormula_Pte, double& fBase_Precio, QString& sMon_Ind, QString& sOrigen,
                              bool& bEncontrado);

// The holiday test of the date treatments, over the in-memory holidays.
bool Es_Feriado_Memoria(const QString& sDivision, TFecha dFecha);

// ---- Day counts and month arithmetic ----

// Days between two dates under a day-count code ("EXACTOS", "360 HP", "DIAS 365", "360 E",
// "360 US", "HABILES"; sDivision only for "HABILES"), with whole years and months and the
// fraction of years (days / 365.25, 2 decimals). 0 days for another code or an end not after
// the start.
void Calcula_Dias_Base(const QString& sCodigo, const QString& sDivision, double& fDias, TFecha dInicio, TFecha dFin,
                       double& fAnos, double& fFraccion, double& fMeses);
// The days of Calcula_Dias_Base alone, without the years, months and fraction.
double Calcula_Dias(const QString& sCodigo, const QString& sDivision, TFecha dInicio, TFecha dFin);
// The date months after the month of dFecha on the day given, clamped to that month; day 0 is
// the month's last day. The day of dFecha itself is ignored.
TFecha Suma_Meses(quint16 iMeses, quint16 iDia, TFecha dFecha);
// Days of the months after iDespues_De up to iHasta: 30 each, or their length (February 28)
// when bCalendario.
int Dias_Meses(quint16 iDespues_De, quint16 iHasta, bool bCalendario);
// The component library's date step on the system's dates.
TFecha Incrementa_Fecha(TFecha dFecha, int iDias, int iMeses, int iAnos);

// ---- Interest factors and rate conversion ----

// 1 + rate / base x days / day base; 0 for a day base of 0 (no factor). A base of 0 is 100.
double Factor_Interes_Simple(double fTasa, double fBase_Porcentual, double fDias, double fDias_Base);
// (1 + rate / base) ^ (days / day base); 0 for a day base of 0, and 0 after the
// "Calculo de Interes Compuesto" box when the power cannot be computed.
double Factor_Interes_Compuesto(double fTasa, double fBase_Porcentual, double fDias, double fDias_Base);
// The rate (in place) from one form (nominal or effective, in arrears or in advance, period in
// months, percentage base) to another. A period or base of 0 that the conversion would divide
// by fails with a message.
void Convierte_Tasa_Periodo(const QString& sTipo_Origen, const QString& sAnualidad_Origen, const QString& sTipo_Destino,
                            double fPeriodo_Origen, double fBase_Origen, double fPeriodo_Destino,
                            const QString& sAnualidad_Destino, double fBase_Destino, double& fTasa, QString& sTitulo,
                            QString& sMensaje, bool& bOk);
// A percent rate from one day base and interest type ("S" simple, other compound) to another.
void Conversion_Base_Tasa(int iDias_Base_Origen, const QString& sTipo_Interes_Origen, int iDias_Base_Destino,
                          double fTasa, const QString& sTipo_Interes_Destino, double& fResultado, QString& sTitulo,
                          QString& sMensaje, bool& bOk);
// The discount limit of an instrument over a period, converted to the instrument's rate form,
// and whether the instrument's rate crosses it within the window.
void Tasa_Equivalente_Limite(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                             const QString& sCod_Tasa, int iDias_Base, const QString& sTipo_Interes, TFecha dInicio,
                             TFecha dFin, double fTasa, TFecha& dVentana_Desde, TFecha& dVentana_Hasta,
                             int& iVigencia_Valor, double& fTasa_Limite, QString& sTitulo, QString& sMensaje,
                             bool& bCruza, bool& bOk);

// ---- Base-rate and conversion-base definitions ----

// From the cache when it is loaded, from the database otherwise.
void Obtener_Tasa_Base(const QString& sCod_Tasa, int& iDias_Base, QString& sTipo_Interes, int& iBase_Mensual,
                       QString& sTipo_Calculo_Dias, int& iVigencia_Valor, int& iVigencia_Meses, QString& sPais,
                       QString& sTitulo, QString& sMensaje, bool& bOk);
// The cached definition of the code as stored (no trimming); title, message and ok untouched,
// and the results too when the code is absent.
void Tasa_Base_Memoria(const QString& sCod_Tasa, int& iDias_Base, QString& sTipo_Interes, int& iBase_Mensual,
                       QString& sTipo_Calculo_Dias, int& iVigencia_Valor, int& iVigencia_Meses, QString& sTitulo,
                       QString& sMensaje, bool& bOk);
// From the database; 0 without a row.
double Lee_Base_Mensual_Tasa(const QString& sCod_Tasa);
// Always from the cache.
void Lee_Base_Conversion_Tasa(const QString& sCod_Tasa, QString& sTipo, double& fPeriodo_Pago, QString& sAnualidad,
                              double& fBase_Porcentual, QString& sTitulo, QString& sMensaje, bool& bOk);
// The day base of the current coupon for a rate whose base changes from coupon to coupon, and
// the number of periods of a year the rate is divided among (1 when it is not).
void Obtener_Tasa_Base_Variable(const QString& sCod_Tasa, TReg_Fechas Reg_Fechas, const TReg_descriptor& RegDes,
                                const TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sDivision, int& iDias_Base,
                                double& fFactor_Periodos, QString& sTitulo, QString& sMensaje, bool& bOk);

// ---- Price projections ----

void Lee_Proyeccion_Precios(const QString& sTipo_Proceso, double& fCantidad, QString& sUnidad, QString& sAntes_Despues,
                            bool& bEncontrado);
// The date moved by the process type's projection ("DIA" 1, "MES" 30, "ANO" 365 days per unit;
// back for "A"); false without a complete definition.
void Fecha_Proyeccion_Precios(const QString& sTipo_Proceso, TFecha& dResultado, QString& sAntes_Despues, TFecha dFecha,
                              bool& bOk);

// ---- Date treatments ----

// One treatment held by the valuation engine for Tratamiento_Fecha_Inversiones.
struct TReg_Tratam {
  QString Codigo_Tratam;
  double Cantidad = 0;
  QString Unidad;
  QString Habiles;
  QString Antes_Despues;
  QString Referencia;
  QString Codigo_Pais;
  double Dia = 0;
};
extern TReg_Tratam Reg_Tratam;

// The date the treatment of the code gives from the dates record; a missing reference date
// (or an absent code) fails with ok false.
void Tratamiento_Fecha(const QString& sCodigo, TReg_Fechas Reg_Fechas, TFecha& dFecha, QString& sTitulo,
                       QString& sMensaje, bool& bOk);
// The same with the treatment of Reg_Tratam; the code serves only in the message.
void Tratamiento_Fecha_Inversiones(const QString& sCodigo, TReg_Fechas Reg_Fechas, TFecha& dFecha, QString& sTitulo,
                                   QString& sMensaje, bool& bOk);

// ---- Coupon dates, current coupon and implicit issue ----

// The maturity of a coupon: "UD" the month's last day, "SD" the day given, months after the
// date passed; "CD" the day count added; any other rule the coupon's variable date.
void Fecha_Vencimiento_Cupon(const QString& sNemotecnico, const QString& sTipo_Vencimiento, int iCupon, int iDia,
                             int iMeses, const QString& sTasa_Flotante, TFecha& dFecha, bool& bOk);
// The same with the variable dates of the version valid on the date.
void Proximo_Vencimiento_Vigente(const QString& sNemotecnico, const QString& sTipo_Vencimiento, int iCupon,
                                 TFecha dFecha_Vig, int iDia, int iMeses, const QString& sTasa_Flotante, TFecha& dFecha,
                                 QString& sTitulo, QString& sMensaje, bool& bOk);
// Every variable date of the valid version into Fecha_Vcto of its coupon's row; sets bOk false
// on a gap in the coupon numbers, never true.
void Carga_Fechas_Variables_Vig(const QString& sNemotecnico, TArray_Mem_Desarr& Array_Mem_Desarr, QString& sTitulo,
                                TFecha dFecha_Vig, QString& sMensaje, bool& bOk);
// Rewrites the current-coupon marker of positions 7 and 8 of the code.
void Nemotecnico_Cupon_Vigente(const TArray_Mem_Desarr& Array_Mem_Desarr, bool bSalta_Cortados,
                               const TReg_descriptor& RegDes, TFecha dFecha_Calculo, TFecha dFecha_Emision,
                               QString& sNemotecnico, QString& sTitulo, QString& sMensaje, bool& bOk);
// The issue date of a code whose issue is defined by rules (KX_FIN_NEM_EMI_DEF) from the
// purchase date of the dates record.
void Calcula_Emision_Implicita(const QString& sNemotecnico, TReg_Fechas Reg_Fechas, TFecha& dFecha_Emision,
                               QString& sTitulo, QString& sMensaje, bool& bOk);
void Elemento_Fecha_Compra(const QString& sReferencia, TReg_Fechas Reg_Fechas, qint16& iElemento, double fDesplaza,
                           QString& sTitulo, QString& sMensaje, bool& bOk);
// The implicit issue date of the code (by the valuation mode, from the database or the cache)
// and the maturity the descriptor's rules give from it; the descriptor is read first unless
// sDescriptor_Cargado is "SI".
void Fecha_Emision_Implicita(const QString& sNemotecnico, const QString& sEmisor, const QString& sInstrumento,
                             const QString& sSerie, TReg_Fechas Reg_Fechas, const QString& sDescriptor_Cargado,
                             TFecha& dFecha_Emision, TFecha& dFecha_Vencimiento, TReg_descriptor& RegDes,
                             QString& sTitulo, QString& sMensaje, bool& bOk);
// The last coupon's maturity from an implicit issue date.
bool Fecha_Vencimiento_Implicita(const QString& sNemotecnico, const QString& sTipo_Vencimiento, int iCupon, int iDia,
                                 int iMeses, const QString& sTasa_Flotante, TFecha dFecha_Emision,
                                 TFecha& dFecha_Vencimiento);

// ---- Instrument codes ----

// The kind ("B" coded issue, "C" fixed issue on 30/06/1979), issue and maturity dates of a
// ten-character recognition-bond code. Outputs not yet decoded at a failure keep their values.
void Decodifica_Nemotecnico_BR(const QString& sNemotecnico, QString& sTipo, TFecha& dFecha_Emision,
                               TFecha& dFecha_Vencimiento, QString& sTitulo, QString& sMensaje, bool& bOk);
// The descriptor flag, rate types and calculation codes of an instrument type; ok false for an
// empty code or a single blank, no row, or a failed query. No title or message is set.
void Lee_Instrumento_Tasas(const QString& sInstrumento, QString& sSi_No_Descriptor, QString& sTip_Tas_Valor_Par,
                           QString& sTip_Tas_Valor_Pte, QString& sCod_Calc_Par_Ins, QString& sCod_Calc_Pte_Ins,
                           bool& bOk);
// The base rate and formula of a variable-income code, its issuer into the descriptor's
// CODIGO_EMISOR; ok false as for Lee_Instrumento_Tasas.
void Lee_Nemotecnico_RVariable(const QString& sNemotecnico, QString& sTasa_Base, QString& sFormula,
                               TReg_descriptor& RegDes, bool& bOk);
// The cut coupons of a fixed-income code; 0 when null or absent. A database error reaches the
// caller.
double Obtener_Cupones_Cortados(const QString& sNemotecnico);
