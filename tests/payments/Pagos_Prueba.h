#pragma once
// Fixture of the payments tests: the test database with the rows each test plants, and helpers
// to read the work table back in one line each.
#include <QStringList>

#include "Base_Datos_Prueba.h"
#include "Fecha.h"

class TPruebaPagos : public TPruebaBaseDatos {
 protected:
  // A work row of a run, created at the given time.
  void Planta_Trabajo(const QString& sPid, const QString& sFolio, TFecha dCreacion);
  // FOLIO_INTERNO of the work rows of a run, in folio order.
  QStringList Folios_Trabajo(const QString& sPid);

  static QString F(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia).Texto_Almacen(); }
};
