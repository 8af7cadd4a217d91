#pragma once
// Rates of term structures (bands of days on a date): the rate term structures of
// KX_FIN_VALOR_TRAMO, the instrument term structures of KX_FIN_NEM_VALOR_TRAMO, the
// residual-capital rate bands, and the projection of a rate or index by the curve of its
// equivalent rate. Every reading reports through a found flag, a title and a message.
#include <QString>
#include <vector>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// One band of a structure on its date.
struct TTramo_Tasa {
  double Dias_Desde = 0;
  double Dias_Hasta = 0;
  bool Hasta_Abierto = false;  // Dias_Hasta NULL
  double Valor = 0;
};
using TTramos_Tasa = std::vector<TTramo_Tasa>;

// The value of the band that holds the days (from and to included, an open end holds all).
bool Valor_Tramo_Que_Contiene(const TTramos_Tasa& tramos, double fDias, double& fValor);
// Linear between the band starts around the days (below the first start: from (0, 0));
// false without a start above the days.
bool Interpola_Inicios_Tramo(const TTramos_Tasa& tramos, double fDias, double& fValor);
// Linear between the end of the preceding band and the end of the band that holds the days
// (bands in ascending order of start); false when no band holds them or the ends coincide.
bool Interpola_Fines_Tramo(const TTramos_Tasa& tramos, double fDias, double& fValor);

// Leg 1 by the band starts, leg 2 by the band ends (interpolation "I"); a code without a
// structure is read as the exchange value of the code against itself. The flag tells whether
// the last leg read gave a value.
void Valor_Tasa_Tramo(const TRegParamMargen& RegParamMargen, bool bFlag, double& fValor1, TFecha dFecha, double fDias,
                      double& fValor2, QString& sTitulo, QString& sMensaje, bool& bOk);
// Both legs over the instrument code and type on the exact date.
void Valor_Tramo_Nemotecnico(const TRegParamMargen& RegParamMargen, const QString& sTipo, const QString& sNemotecnico,
                             TFecha dFecha, double fDias, bool bFlag, double& fValor1, double& fValor2,
                             QString& sTitulo, QString& sMensaje, bool& bOk);
// Only for a rate of 0 on entry; any other rate comes back unchanged with the flag false.
void Tasa_Capital_Residual(const QString& sInstrumento, const QString& sMoneda, double& fTasa, TFecha dFecha,
                           double fCapital_Residual, QString& sTitulo, QString& sMensaje, bool& bOk);
// The value at the projection date: divided by the discount factor of the equivalent rate's
// curve over the days between the dates, rounded by the code's currency rule.
void Proyeccion_Tasa_Curvas(const QString& sCodigo, double& fValor, QString& sTitulo, TFecha dFecha_Calculo,
                            TFecha dFecha_Proyeccion, QString& sMensaje, bool& bOk);
