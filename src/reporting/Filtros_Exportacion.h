#pragma once
// The exports of prepared reports that every preview offers.
#include <memory>

#include "Reporte.h"

// PDF: asks for the file (the default name proposed), then writes it.
std::shared_ptr<const TFiltro_Exportacion> Filtro_PDF();
// E-mail: the PDF goes to the temporary folder and to the desktop's mail program as an
// attachment; the report's name is the subject.
std::shared_ptr<const TFiltro_Exportacion> Filtro_Correo();
