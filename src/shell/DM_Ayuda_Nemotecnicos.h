#pragma once
// Fixed-income instrument codes: the search dialog and the readers.
#include <QString>

#include "Busqueda.h"
#include "Consulta.h"
#include "Fecha.h"

class TdmAyuda_Nemotecnicos {
 public:
  TdmAyuda_Nemotecnicos();
  TdmAyuda_Nemotecnicos(const TdmAyuda_Nemotecnicos&) = delete;
  TdmAyuda_Nemotecnicos& operator=(const TdmAyuda_Nemotecnicos&) = delete;

  // The readers' queries, one per form of the statement (issuer filter, implicit emission).
  TQuery Qry_Lee_Nemotecnico{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Lee_Nemotecnico")};
  TQuery Qry_Lee_Nemotecnico_Emisor{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Lee_Nemotecnico_Emisor")};
  TQuery Qry_Lee_Nemotecnico_Implicita{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Lee_Nemotecnico_Implicita")};
  TQuery Qry_Lee_Nemotecnico_Emisor_Implicita{QStringLiteral("ZEVSERVER"),
                                              QStringLiteral("Qry_Lee_Nemotecnico_Emisor_Implicita")};
  TBusqueda Search_Nemotecnicos;
};

extern TdmAyuda_Nemotecnicos* dmAyuda_Nemotecnicos;

// Every instrument code of KX_FIN_NEM_RFIJA, ordered by code; on cancel the code keeps its value.
void Ayuda_Nemotecnico(QString& sNemotecnico, bool& bElegido);
// A blank issuer filter means any issuer. Not found: the outputs keep their values.
void Lee_Nemotecnico_RFija(const QString& sNemotecnico, const QString& sEmisor_Filtro, QString& sEmisor,
                           QString& sInstrumento, QString& sSerie, TFecha& dFecha_Emision, bool& bEncontrado);
// The same with the implicit-emission flag ("N" when null); the filter applies unless it is " ".
void Lee_Nemotecnico_RFija_Implicita(const QString& sNemotecnico, const QString& sEmisor_Filtro, QString& sEmisor,
                                     QString& sInstrumento, QString& sSerie, TFecha& dFecha_Emision,
                                     QString& sEmision_Implicita, bool& bEncontrado);
