#pragma once
// The memory data module and the in-memory parameter tables: each table is a process-wide
// record of columns (Reg_Memoria.h), loaded by its Carga_..._Mem routine on a query of the
// loader's own and searched by its _Mem lookups through the record's indexes, built at the
// load. A lookup loads its table on first use unless its comment says otherwise;
// Libera_Memoria clears the released tables.
#include <QString>

#include "Consulta.h"
#include "Fecha.h"
#include "Reg_Memoria.h"
#include "Reg_Memoria_Instrumentos.h"
#include "Reg_Memoria_Tasas.h"
#include "Registros_Valorizacion.h"

class TDMFuncionesMemory {
 public:
  TDMFuncionesMemory() = default;
  TDMFuncionesMemory(const TDMFuncionesMemory&) = delete;
  TDMFuncionesMemory& operator=(const TDMFuncionesMemory&) = delete;
};

extern TDMFuncionesMemory* DMFuncionesMemory;

// ---- The tables ----
extern TReg_Carteras Reg_Carteras;
extern TReg_Item_Direccion_Identidad Reg_Item_Direccion_Identidad;
extern TReg_Division_Geografica Reg_Division_Geografica;
extern TReg_Tran_Implic Reg_Tran_Implic;
extern TReg_Equivalencia Reg_Equivalencia_2;
extern TReg_Param_proceso Reg_Param_proceso;
extern TReg_Feriados Reg_Feriados_2;
extern TReg_Monedas_Periodo Reg_Monedas_Periodo;
extern TReg_Monedas_Pais Reg_Monedas_Pais;
extern TReg_Redondeo_Monedas Reg_Redondeo_Monedas;
extern TReg_Formula_Tasas Reg_Formula_Tasas;
extern TReg_IPC Reg_IPC;
extern TReg_UF Reg_UF;
extern TReg_Tipo_Cambio_Fijo Reg_Tipo_Cambio_Fijo;
extern TReg_Flujos_Flot Reg_Flujos_Flot;
extern TReg_Valuacion Reg_Valuacion;

// ---- Portfolios, identity addresses, geography ----
void Carga_Carteras_Mem();
// The first portfolio with that code (trimmed) in code order, whatever its company.
void Leer_Cartera_Mem(const QString& sCartera, QString& sDescripcion, QString& sCod_Ent_Cli, QString& sMoneda_Cartera,
                      bool& bEncontrado);

void Carga_Item_Direccion_Identidad_Mem(TFecha dFecha);
// Item of the identity's first cached row; the database answer when it has none.
double Direccion_Default_Identidad_Mem(const QString& sCodigo_Identidad, TFecha dFecha);
// Does not load: the table is loaded by Direccion_Default_Identidad_Mem first.
void Codigo_Geo_Direccion_Mem(const QString& sCodigo_Identidad, QString& sCodigo_Geo, double fItem_Dir);

void Carga_Division_Geografica_Mem();
void Division_Geografica_Padre_Mem(QString& sCodigo_Division, bool& bEncontrado);
void Division_Geografica_Raiz_Mem(const QString& sCodigo_Division, QString& sCodigo_Raiz);

// ---- Transaction implications, equivalences, process parameters ----
void Carga_Tran_Implic_Mem();
// Answers in every valuation mode; the cached codes are trimmed, the arguments are not.
bool transaccion_implica_Mem(const QString& stransaccion, const QString& simplicancia);

void Carga_Equivalencias_Mem(TFecha dFecha);
// Reloads whenever the date differs from the date of the load.
void Busca_Equivalencia_Mem(const QString& sCodigo_Proceso, const QString& sCodigo_Objeto,
                            const QString& sCodigo_Sistema, TFecha dFecha_Calculo, QString& sCodigo_Equiv,
                            bool& Result);

void Carga_Param_Proceso_Mem(const QString& sProceso);
// Holds only the rows of the process named at its first load.
void Existe_Parametro_Proceso_Mem(const QString& sProceso, const QString& sParametro, const QString& sValor,
                                  bool& bEncontrado);

// ---- Holidays ----
void Carga_Feriados_Mem();
// A holiday of the division itself (no climbing of the hierarchy); year 0 recurs every year.
bool Es_Feriado_Division_Mem(const QString& sDivision, TFecha dFecha);

// ---- Currency parameters (used in every valuation mode) ----
void Carga_Monedas_Periodo_Mem();
// Code compared as passed; the results keep the caller's values when it is not found.
void Periodo_Moneda_Mem(const QString& sCod_Moneda, QString& sUnidad_Conversion, QString& sTipo_Moneda,
                        QString& sTipo_Unidad, QString& sUnidad, QString& sTipo_Variacion);
// Code trimmed first; the results keep the caller's values when it is not found.
void Lee_Moneda_Mem(const QString& sCod_Moneda, QString& sTipo_Moneda, QString& sDescripcion_Moneda,
                    QString& sUnidad_Conversion);

void Carga_Monedas_Pais_Mem();
void Pais_Moneda_Mem(const QString& sCod_Moneda, QString& sNacion_Moneda, QString& sTitulo, QString& sMensaje,
                     bool& bEncontrado);

// The rules in force on the date of the load serve every later date until released.
void Carga_Redondeo_Monedas_Mem(TFecha dFecha);
double Redondea_Moneda_Mem(const QString& sCod_Moneda, double fValor, TFecha dFecha);
void Regla_Redondeo_Moneda_Mem(const QString& sCod_Moneda, QString& sTipo_Ajuste, int& iDecimales, TFecha dFecha);

void Carga_Formula_Tasas_Mem(TFecha dFecha);
void Formula_Tasa_Moneda_Mem(const QString& sCod_Tasa, QString& sCod_Formula, bool& bEncontrado, TFecha dFecha);

// IPC values up to the last day of the month after the date's month.
void Carga_IPC_Mem(TFecha dFecha);
// Exact date only; does not load the table.
void Valor_IPC_Mem(double& fValor, bool& bEncontrado, TFecha dFecha);
void Carga_UF_Mem(TFecha dFecha);

// Nothing fills the fixed exchange rates: always not found.
void Tipo_Cambio_Fijo_Mem(const QString& sMon_Origen, const QString& sMon_Paridad, const QString& sTipo_Paridad,
                          TFecha dFecha, double& fTipo_Cambio, bool& bEncontrado);

// ---- Floating coupon definitions ----
void Carga_Flujos_Flotantes_Mem();

// ---- Valuation methods ----
void Carga_Metodo_Valuacion_Mem();
void Busca_Metodo_Valuacion_Mem(const TRegistro_Valoriza_In& Reg_Valoriza_In, QString& sTipo_Valuac,
                                QString& sFormula_Pte, double& fBase_Precio, QString& sMon_Ind, QString& sOrigen,
                                QString& sTasa_Base_TabDesarr, QString& sCodigo_Formula_TabDesarr, bool& bEncontrado);
void Obtener_Metodo_Valuacion_Mem(const TRegistro_Valoriza_In& Reg_Valoriza_In, QString& sTipo_Valuac,
                                  QString& sFormula_Pte, double& fBase_Precio, QString& sMon_Ind, QString& sOrigen,
                                  bool& bEncontrado);

// ---- Price projections, rate definitions, treatments, payment shifts ----
extern TReg_Proyeccion_Precios Reg_Proyeccion_Precios;
extern TReg_Base_Conversion Reg_Base_Conversion;
extern TReg_Tasa_Conver Reg_Tasa_Conver;
extern TReg_Base_Variable Reg_Base_Variable;
extern TReg_Tratam_Fechas Reg_Tratam_Fechas;
extern TReg_Dias_Efec_Pago Reg_Dias_Efec_Pago;
extern TReg_Desagio Reg_Desagio;
extern TReg_Emisor_Pagador_Ins Reg_Emisor_Pagador_Ins;
extern TReg_Spread_Emi_Inst Reg_Spread_Emi_Inst;
extern TReg_Emision_Implicita Reg_Emision_Implicita;
extern TReg_Nem_Fechas Reg_Nem_Fechas;

// A database error is shown and leaves a loaded table that finds nothing.
void Carga_Proyeccion_Precios_Mem();
// Process type compared exactly.
void Proyeccion_Precios_Mem(const QString& sTipo_Proceso, double& fCantidad, QString& sUnidad, QString& sAntes_Despues,
                            bool& bEncontrado);

void Carga_Tasa_Base_Mem();
void Obtener_Tasa_Base_Mem(const QString& sCod_Tasa, int& iDias_Base, QString& sTipo_Interes, int& iBase_Mensual,
                           QString& sTipo_Calculo_Dias, int& iVigencia_Valor, int& iVigencia_Meses, QString& sPais,
                           QString& sTitulo, QString& sMensaje, bool& bOk);
void Carga_Tasa_Conversion_Mem();
void Lee_Base_Conversion_Tasa_Mem(const QString& sCod_Tasa, QString& sTipo, double& fPeriodo_Pago, QString& sAnualidad,
                                  double& fBase_Porcentual, QString& sTitulo, QString& sMensaje, bool& bOk);
// A failed query or an empty table leaves a loaded table that holds nothing.
void Carga_Tasa_Base_Variable_Mem();
void Obtener_Tasa_Base_Variable_Mem(const QString& sCod_Tasa, TFecha& dFecha_Desde, TFecha& dFecha_Hasta,
                                    QString& sTipo_Calculo_Dias, QString& sTratam_Inicio, QString& sTratam_Termino,
                                    QString& sDepende_Periodos, QString& sBase_Segun_Ano, QString& sTitulo,
                                    QString& sMensaje, bool& bOk);
void Existe_Tasa_Base_Variable_Mem(const QString& sCod_Tasa, bool& bExiste);

void Carga_Tratam_Fechas_Mem();
// The first definition of the code (compared as passed); an absent code leaves every output.
void Definicion_Tratamiento_Mem(const QString& sCodigo, double& fCantidad, QString& sUnidad, QString& sHabiles,
                                QString& sAntes_Despues, QString& sReferencia, QString& sCodigo_Pais, double& fDia,
                                QString& sCondicion_Mes_Siguiente);

// Rules in force on the date; the first load serves the whole run.
void Carga_Dias_Efec_Pago_Mem(TFecha dFecha);
void Dias_Efectivo_Pago_Mem(const QString& sPais, const QString& sEmisor, const QString& sInstrumento,
                            const QString& sSerie, const QString& sNemotecnico, TFecha dFecha, double& fCantidad,
                            QString& sUnidad, QString& sHabiles, QString& sAntes_Despues, QString& sAfecta,
                            bool& bEncontrado);

// The first row read without a country leaves the table empty.
void Carga_Desagio_Mem();
void Desagio_Mem(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, TFecha dInicio,
                 TFecha dFin, QString& sCodigo_Tasa, double& fValor_Tasa, QString& sOperador, TFecha& dFecha_Desde,
                 TFecha& dFecha_Hasta, bool& bEncontrado);
// The latest version in force on the date of each instrument, identity and paying issuer.
void Carga_Emisor_Pagador_Mem(TFecha dFecha);
void Emisor_Pagador_Mem(const QString& sInstrumento, const QString& sIdentidad, QString& sEmisor_Pagador,
                        bool& bEncontrado);
// 0 when no row names the issuer or the instrument (the table is filled by no loader).
void Spread_Emisor_Instrumento_Mem(const QString& sEmisor, const QString& sInstrumento, double& fSpread);

// Implicit issue definitions; codes compared trimmed.
void Carga_Emision_Implicita_Mem();
void Lee_Emision_Implicita_Mem(const QString& sNemotecnico, double& fDia, QString& sDia_Refer, double& fDia_Ant_Des,
                               double& fMes, QString& sMes_Refer, double& fMes_Ant_Des, double& fAno,
                               QString& sAno_Refer, double& fAno_Ant_Des, QString& sTitulo, QString& sMensaje,
                               bool& bOk);
void Fecha_Emision_Implicita_Mem(const QString& sNemotecnico, TReg_Fechas Reg_Fechas, TFecha& dFecha_Emision,
                                 QString& sTitulo, QString& sMensaje, bool& bOk);
// Filled by the maturity calculation's preload only (the date is not used).
void Carga_Nem_Fechas_Mem(TFecha dFecha);

// ---- Instrument types, instrument codes, fixed durations ----
extern TReg_Instrumentos_Unicos Reg_Instrumentos_Unicos;
extern TReg_Nemotecnicos Reg_Nemotecnicos;
extern TReg_Duration_Fijo Reg_Duration_Fijo;

void Carga_Instrumentos_Mem();
// The date is not used; filled by the maturity calculation's preload only.
void Carga_Nemotecnicos_Mem(TFecha dFecha);
void Carga_Duration_Fijo_Mem();
// The first type whose code equals the trimmed instrument. Under the company implication
// "AUDITORIA" the two rate types keep the caller's values. A failed load gives ok false.
void Lee_Instrumento_Tasas_Mem(const QString& sInstrumento, QString& sSi_No_Descriptor, QString& sTip_Tas_Valor_Par,
                               QString& sTip_Tas_Valor_Pte, QString& sCod_Calc_Par_Ins, QString& sCod_Calc_Pte_Ins,
                               bool& bOk);
// Codes compared trimmed; the type stays when it is not found.
bool Tipo_Instrumento_Mem(const QString& sInstrumento, QString& sTipo_Instrumento);
// 0 when the code is absent; does not load the table (absent while it is not loaded).
double Obtener_Cupones_Cortados_Mem(const QString& sNemotecnico);
// Only the instrument's first row is considered; the duration stays when it does not apply.
void Duration_Fijo_Mem(const QString& sInstrumento, double& fDuration, bool& bEncontrado, TFecha dFecha);
// Clears the three tables (called by Libera_Memoria).
void Libera_Instrumentos_Mem();

// ---- Release and preload ----
// Clears the released tables; the others keep their rows.
void Libera_Memoria();
// The maturity calculation's preload: memory mode on, then the loaders in their fixed order
// with the closing date where a loader takes one.
void Carga_Memoria_Calculo_Vencimientos(TFecha dFecha_Cierre);
