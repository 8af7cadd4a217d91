#pragma once
// General codes: small code lists of the system (KX_SYS_COD_DET), a list per general code and
// a described entry per detail code, with a default entry per system and transaction.
#include <QString>

#include "Busqueda.h"
#include "Consulta.h"

class TdmCodigos_Generales {
 public:
  TdmCodigos_Generales();
  TdmCodigos_Generales(const TdmCodigos_Generales&) = delete;
  TdmCodigos_Generales& operator=(const TdmCodigos_Generales&) = delete;

  TQuery Qry_Leer_Codigo_General{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Leer_Codigo_General")};
  TQuery Qry_Leer_Codigo_General_Tmp{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Leer_Codigo_General_Tmp")};
  TQuery Qry_Codigo_General_Default{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Codigo_General_Default")};
  TBusqueda Search_CodGrls;  // over ClientDataSet1: COD_DETAIL, DESC_DETAIL
};

extern TdmCodigos_Generales* dmCodigos_Generales;

void Leer_Codigo_General(const QString& sCod_General, const QString& sCod_Detail, QString& sDescripcion,
                         bool& bEncontrado);
// The same over KX_TMP_COD_DET.
void Leer_Codigo_General_Tmp(const QString& sCod_General, const QString& sCod_Detail, QString& sDescripcion,
                             bool& bEncontrado);
// The default entry for the system and transaction, else for any transaction (" "), else " ".
void Codigo_General_Default(const QString& sCod_General, const QString& sSistema, const QString& sTransaccion,
                            QString& sCod_Detail);
// Search dialog over the entries of one list; on cancel the code keeps its value.
void Ayuda_Codigo_General(const QString& sCod_General, QString& sCod_Detail, bool& bElegido);
