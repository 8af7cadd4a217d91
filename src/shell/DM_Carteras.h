#pragma once
// Portfolios and the company they belong to.
#include <QString>

#include "Consulta.h"

class TdmCarteras {
 public:
  TdmCarteras() = default;
  TdmCarteras(const TdmCarteras&) = delete;
  TdmCarteras& operator=(const TdmCarteras&) = delete;

  TQuery QRY_General{QStringLiteral("ZEVSERVER"), QStringLiteral("QRY_General")};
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
