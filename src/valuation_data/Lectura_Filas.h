#pragma once
// The one reader of a result already loaded by a query, by column position and the one set of
// value rules: the in-memory tables' loaders (Carga_Cache.h) and the readers of the market data
// and formulas that walk a whole result.
#include <QString>

#include "Consulta.h"
#include "Valores.h"

struct TLectura_Filas {
  const TQuery& q;
  const char* tabla = nullptr;  // named in the error of a missing column
  // Position of a column; a missing column is a database error naming it (and the table).
  int Campo(const char* nombre) const {
    const int c = q.Indice_Campo(QString::fromLatin1(nombre));
    if (c < 0) {
      QString mensaje = QStringLiteral("Campo no encontrado: ") + QString::fromLatin1(nombre);
      if (tabla && *tabla) mensaje += QStringLiteral(" (tabla ") + QString::fromLatin1(tabla) + QLatin1Char(')');
      throw EErrorBaseDatos(mensaje, q.SQL.Lineas());
    }
    return c;
  }
  bool Nulo(int f, int c) const { return q.Valor(f, c).isNull(); }
  QString Texto(int f, int c) const { return Valor_Texto(q.Valor(f, c)); }
  double Numero(int f, int c) const { return Valor_Numero(q.Valor(f, c)); }
  double Entero(int f, int c) const { return static_cast<double>(Valor_Entero(q.Valor(f, c))); }
  TFecha Fecha(int f, int c) const { return Valor_Fecha(q.Valor(f, c)); }
};
