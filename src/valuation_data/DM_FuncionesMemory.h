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
void Busca_Metodo_Valuacion_Mem(TRegistro_Valoriza_In Reg_Valoriza_In, QString& sTipo_Valuac, QString& sFormula_Pte,
                                double& fBase_Precio, QString& sMon_Ind, QString& sOrigen,
                                QString& sTasa_Base_TabDesarr, QString& sCodigo_Formula_TabDesarr, bool& bEncontrado);
void Obtener_Metodo_Valuacion_Mem(TRegistro_Valoriza_In Reg_Valoriza_In, QString& sTipo_Valuac, QString& sFormula_Pte,
                                  double& fBase_Precio, QString& sMon_Ind, QString& sOrigen, bool& bEncontrado);

// ---- Release and preload ----
// Clears the released tables; the others keep their rows.
void Libera_Memoria();
// The maturity calculation's preload: memory mode on, then the loaders in their fixed order
// with the closing date where a loader takes one.
void Carga_Memoria_Calculo_Vencimientos(TFecha dFecha_Cierre);
