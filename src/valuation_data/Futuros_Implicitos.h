#pragma once
// Implicit futures: the coupons still to fix of a floating-rate instrument take the forward
// rates of the term structure that the reference rate and its chain of equivalent (longer)
// rates imply. Two work tables of the run hold it: the last known rate (T + "_Aux", one row)
// and the term points with their implicit rates (T). Both are memory tables reachable by local
// SQL under their names.
#include <QString>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

class TTablaMemoria;

// Name of the run's futures table, "Tmp_FutImpli_" + the run key; its last-rate table is this
// name + "_Aux". Empty until Crea_Tablas_Tasas_Mem has created them.
QString Nombre_Tabla_Futuros_Implicitos();

// Creates (once per run) the two work tables and publishes them to local SQL; false after the
// "Error SQL" box when the local engine refuses them.
bool Crea_Tablas_Tasas_Mem();
// The work table of that name (futures or last rate); nullptr when none was created.
TTablaMemoria* Tabla_Tasas_Mem(const QString& sNombre);
// Releases the work tables (tests and the end of the run).
void Libera_Tablas_Tasas_Mem();

// One remaining coupon: its limits in days from the calculation date and its interpolated rate.
struct TInterpolacion {
  double Nro_Cupon = 0;
  double Limite_Inf = 0;
  double Limite_Sup = 0;
  double Tasa_Interpolada = 0;
};

// Replaces the one row of the last-rate table.
void Graba_Ultima_Tasa_Aux(const QString& sTabla, const QString& sCodigo_Tasa, TFecha dFecha_Calculo, double fValorTasa,
                           TFecha dFecha_Inic_Periodo, TFecha dFecha_Vcto_Periodo);
// Builds the futures table T from the row of T + "_Aux".
void Genera_Tabla_Futuros_Implicitos(const QString& sTabla, QString& sTitulo, QString& sMensaje, bool& bOk);
// The same for the rate code: fails with a message when the row of T + "_Aux" is missing or
// belongs to another rate, or when the code does not fit its column.
void Genera_Tabla_Futuros_Implicitos(const QString& sTabla, const QString& sCodigo_Tasa, QString& sTitulo,
                                     QString& sMensaje, bool& bOk);
// Builds the futures table T for the code from its last value R0 on the date: the term points
// of the chain of equivalent rates, the gaps filled by halves, the implicit rate of each band.
void Tabla_Futuros_Implicitos(const QString& sTabla, const QString& sCodigo_Tasa, QString& sTitulo,
                              TFecha dFecha_Calculo, double fValor, TFecha dFecha_Inic_Periodo,
                              TFecha dFecha_Vcto_Periodo, QString& sMensaje, bool& bOk);
// The rate of the flow and of every later coupon from the futures table T, with the flow's
// operation, the period form of the par rate and the target day base; sets bTodos_Flujos.
void Calculo_Futuros_Implicitos(const QString& sTabla, TReg_Fechas Reg_Fechas, int iDias_Base,
                                const QString& sTipo_Interes, const TReg_descriptor& RegDes,
                                TArray_Mem_Desarr& Array_Mem_Desarr, TRegistro_TasFlot& Reg_TasFlot,
                                bool& bTodos_Flujos, QString& sTitulo, QString& sMensaje, bool& bOk);
