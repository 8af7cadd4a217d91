#pragma once
// Dates written shortly in the tests' fixtures.
#include <QString>

#include "Fecha.h"

inline TFecha F(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia); }
// A date as a SQL literal in the stored form.
inline QString L(int anio, int mes, int dia) { return QStringLiteral("'") + F(anio, mes, dia).Texto_Almacen() + "'"; }
