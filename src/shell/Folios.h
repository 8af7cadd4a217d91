#pragma once
// Folio counters (KX_SYS_FOLIOS_DET) and the counter files of the temporary folder.
// Routines of the common module.
#include <QString>

#include "Fecha.h"
#include "Reintentos.h"

// The current Folio_Actual of the definition valid on the date, without taking it.
// Ok false, silently, when no definition is valid or its current folio is null; with the
// "Folio supero rango definido" box when the current folio is past Folio_Hasta.
void Verifica_Definicion_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                               const QString& sTipo, TFecha dFecha, qint64& iFolio, bool& bOk);
// Takes the next folio of the definition valid on the date: the counter's value before this
// call's own increment. The increment only succeeds while the counter is within Folio_Hasta,
// and increment and reading are one atomic step against other running copies. A failing
// update is retried every iEspera_Reintento_Folio ms up to iIntentos_Folio tries (the window
// keeps running only while no transaction is open; Reintenta); then a box says so and ok is false.
void Obtiene_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion, const QString& sTipo,
                   TFecha dFecha, qint64& iFolio, bool& bOk);

// Appends the next number of the counter file "<temporary folder>/<name>.dat" to the text.
void Siguiente_Correlativo_Archivo(QString& sTexto, const QString& sNombre_Contador, bool& bOk);
