#include "Descargas.h"

bool Registra_Descarga(const QString&, int, bool) { return true; }
