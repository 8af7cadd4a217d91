#pragma once
// The common investment module: the database readers of the valuation parameters.
#include <QString>

#include "Consulta.h"
#include "Fecha.h"
#include "Registros_Valorizacion.h"

class TdmComunInversiones {
 public:
  TdmComunInversiones() = default;
  TdmComunInversiones(const TdmComunInversiones&) = delete;
  TdmComunInversiones& operator=(const TdmComunInversiones&) = delete;

  TQuery QRY_General{QStringLiteral("ZEVSERVER"), QStringLiteral("QRY_General")};
};

extern TdmComunInversiones* dmComunInversiones;

// The valuation method of a request: the most specific rule of KX_FIN_MET_VALUAC in force
// on the calculation date. When none is found the results keep the caller's values.
void Busca_Metodo_Valuacion(TRegistro_Valoriza_In Reg_Valoriza_In, QString& sTipo_Valuac, QString& sFormula_Pte,
                            double& fBase_Precio, QString& sMon_Ind, QString& sOrigen, QString& sTasa_Base_TabDesarr,
                            QString& sCodigo_Formula_TabDesarr, bool& bEncontrado);
void Obtener_Metodo_Valuacion(TRegistro_Valoriza_In Reg_Valoriza_In, QString& sTipo_Valuac, QString& sFormula_Pte,
                              double& fBase_Precio, QString& sMon_Ind, QString& sOrigen, bool& bEncontrado);

// The holiday test of the date treatments, over the in-memory holidays.
bool Es_Feriado_Memoria(const QString& sDivision, TFecha dFecha);
