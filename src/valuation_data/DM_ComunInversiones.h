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

 private:
  std::unordered_map<QString, std::unique_ptr<TQuery>> qry_busca_metodo_valuacion_;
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
