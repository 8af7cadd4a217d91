#pragma once
// Dates written shortly in the tests' fixtures, and the time zone a test runs in.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <ctime>

#include "Fecha.h"

inline TFecha F(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia); }
// A date as a SQL literal in the stored form.
inline QString L(int anio, int mes, int dia) { return QStringLiteral("'") + F(anio, mes, dia).Texto_Almacen() + "'"; }

// The process's time zone while a test runs, put back when it ends.
class TZona_Prueba {
 public:
  explicit TZona_Prueba(const char* zona) : anterior_(qgetenv("TZ")) {
    qputenv("TZ", zona);
    tzset();
  }
  ~TZona_Prueba() {
    if (anterior_.isNull())
      qunsetenv("TZ");
    else
      qputenv("TZ", anterior_);
    tzset();
  }
  TZona_Prueba(const TZona_Prueba&) = delete;
  TZona_Prueba& operator=(const TZona_Prueba&) = delete;

 private:
  QByteArray anterior_;
};
