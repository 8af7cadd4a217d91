#pragma once
// Reads a result already loaded by a query, by column position and the one set of value rules;
// for the loaders of the in-memory tables of the market data and formula readers.
#include <QString>

#include "Consulta.h"
#include "Valores.h"

struct TLectura_Filas {
  const TQuery& q;
  // Position of a column; a missing column is a database error.
  int Campo(const char* nombre) const {
    const int c = q.Indice_Campo(QString::fromLatin1(nombre));
    if (c < 0)
      throw EErrorBaseDatos(QStringLiteral("Campo no encontrado: ") + QString::fromLatin1(nombre), q.SQL.Lineas());
    return c;
  }
  bool Nulo(int f, int c) const { return q.Valor(f, c).isNull(); }
  QString Texto(int f, int c) const { return Valor_Texto(q.Valor(f, c)); }
  double Numero(int f, int c) const { return Valor_Numero(q.Valor(f, c)); }
  TFecha Fecha(int f, int c) const { return Valor_Fecha(q.Valor(f, c)); }
};
