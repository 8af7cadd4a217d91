#pragma once
// The accumulated valuation: a position grown day by day by the daily rate of a published rate
// plus or minus a spread, less the withholding tax, and the run-wide arrays it reads: the rate
// values of the period, the holidays of the issuer's division, the treatment and the tax code.
#include <QSet>
#include <QString>
#include <vector>

#include "Consulta.h"
#include "Fecha.h"
#include "Registros_Valorizacion.h"

class TdmFunciones_Valorizacion {
 public:
  TdmFunciones_Valorizacion() = default;
  TdmFunciones_Valorizacion(const TdmFunciones_Valorizacion&) = delete;
  TdmFunciones_Valorizacion& operator=(const TdmFunciones_Valorizacion&) = delete;

  // The rate values of the period (Carga_Valores_Tasa_Periodo).
  TQuery Qry_Aux{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Aux")};
  // The holidays of a division, the treatment definition and the instrument's tax code, one
  // query each, for the loads of Valoriza_Acumulado.
  TQuery Qry_Feriados_Division{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Feriados_Division")};
  TQuery Qry_Tratamiento{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Tratamiento")};
  TQuery Qry_Impuesto_Instrumento{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Impuesto_Instrumento")};
};

extern TdmFunciones_Valorizacion* dmFunciones_Valorizacion;

// The "BC" values of one rate over a period, in date order.
struct TValores_Tasa_Periodo {
  std::vector<TFecha> Fechas;
  std::vector<double> Valores;
  void Libera() {
    Fechas.clear();
    Valores.clear();
  }
};

// Every holiday of one division; year 0 recurs every year. The index holds the keys
// year * 10000 + month * 100 + day.
struct TFeriados_Division {
  std::vector<QString> Codigo_Division;
  std::vector<int> Ano_Feriado, Mes_Feriado, Dia_Feriado;
  QSet<int> Por_Fecha;
  void Libera() {
    Codigo_Division.clear();
    Ano_Feriado.clear();
    Mes_Feriado.clear();
    Dia_Feriado.clear();
    Por_Fecha.clear();
  }
};

// Overwritten by each accumulated valuation.
extern TValores_Tasa_Periodo Valores_Tasa_Periodo;
extern TFeriados_Division Feriados_Division;

// The "BC" values of the rate with Fecha_Paridad from the start to the end date, both included.
void Carga_Valores_Tasa_Periodo(const QString& sCod_Tasa, TFecha dFecha_Fin, TFecha dFecha_Inicio);
// The holidays of the division into Feriados_Division.
void Carga_Feriados_Division(const QString& sDivision);
// Binary search of the date among dates in ascending order; 0 and false when it is absent.
void Busca_Valor_Fecha(const std::vector<TFecha>& Fechas, const std::vector<double>& Valores, TFecha dFecha,
                       double& fValor, bool& bEncontrado);
// False for an empty division text; otherwise whether the loaded holidays hold the date's
// month and day in its year or in year 0.
bool Es_Feriado_Cargado(const QString& sDivision, TFecha dFecha);

// The accumulated value of a position from the issue date to the calculation date (or the
// maturity, when earlier), into fValor; the tax of the period is added to fImpuestos_Acc.
// sCod_Tasa is the instrument's rate code (par or present value), sCodigo_Tasa the published
// rate of the formula (empty: the spread alone). With sDebug "VALACUM" each day is traced to
// Valacum.txt in the application's data folder.
void Valoriza_Acumulado(const QString& sCod_Tasa, const QString& sCodigo_Tasa, const QString& sTratamiento,
                        const QString& sSpread_Operacion, double fSpread, const QString& sSpread_Variable,
                        const QString& sDias_Habiles, double fNominal, const TRegistro_Fechas& Reg_Fechas,
                        const TReg_descriptor& RegDes, double& fImpuestos_Acc, double& fValor, bool& bOk,
                        QString& sMensaje, QString& sTitulo);
// The trace file's path.
QString Archivo_Traza_Valoriza_Acumulado();
