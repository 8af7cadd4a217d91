#pragma once
// The statement log of the tests: statements prepared outside TQuery (the batch statements on the
// engine's own prepared statements) hand their text to the observer of TQuery::Observa_Sentencias.
#include <QString>

void Anota_Sentencia_Preparada(const QString& sql);
