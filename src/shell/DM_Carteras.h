#pragma once
// Portfolios and the company they belong to.
#include <QString>

#include "Consulta.h"

class TdmCarteras {
 public:
  TdmCarteras() = default;
  TdmCarteras(const TdmCarteras&) = delete;
  TdmCarteras& operator=(const TdmCarteras&) = delete;

  // One query per routine (and per form of its statement), its text set once.
  TQuery Qry_Leer_Cartera{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Leer_Cartera")};
  TQuery Qry_Leer_Cartera_Empresa{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Leer_Cartera_Empresa")};
  TQuery Qry_Empresa_Cartera{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Empresa_Cartera")};
};

extern TdmCarteras* dmCarteras;

// A blank company finds the portfolio in any company. Not found: description " ", the other
// results keep what they had.
void Leer_Cartera(const QString& sEmpresa, const QString& sCartera, QString& sDescripcion, QString& sEntidad_Cliente,
                  QString& sMoneda, QString& sProrrateo, bool& bEncontrado);
// The portfolio's company replaces sEmpresa; unchanged when the portfolio is unknown.
void Empresa_Cartera(const QString& sCartera, QString& sEmpresa);
// Each occurrence of the character replaced by the first character of the replacement.
QString Cambia_Caracter(const QString& sTexto, const QString& sCaracter, const QString& sReemplazo);
