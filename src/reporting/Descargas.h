#pragma once
#include <QString>

bool Registra_Descarga(const QString& sTitulo, int iRegistros, bool bTransaccion);
