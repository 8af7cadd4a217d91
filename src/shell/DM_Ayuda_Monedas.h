#pragma once
// Currencies, indexes and units of KX_SYS_MONEDAS.
#include <QString>

#include "Consulta.h"

class TDMAyuda_Monedas {
 public:
  TDMAyuda_Monedas() = default;
  TDMAyuda_Monedas(const TDMAyuda_Monedas&) = delete;
  TDMAyuda_Monedas& operator=(const TDMAyuda_Monedas&) = delete;

  TQuery Qry_Lee_Moneda{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Lee_Moneda")};
  TQuery Qry_Lee_Moneda_Tipo{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Lee_Moneda_Tipo")};
};

extern TDMAyuda_Monedas* DMAyuda_Monedas;

// Empty values when the code is not in the table.
void Lee_Moneda(const QString& sMoneda, QString& sTipo_Moneda, QString& sDescripcion, QString& sUnidad_Conversion);
bool Lee_Moneda_Tipo(const QString& sMoneda, const QString& sTipo_Moneda);
