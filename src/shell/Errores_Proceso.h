#pragma once
// The error list of the batch runs (T_Paradox): one row per failing line, the run goes on,
// and the error report shows the list at the end.
#include <QString>

#include "Tabla_Memoria.h"

struct TError_Proceso {
  QString Error;
  QString Nemotecnico;
  QString Emisor;
  QString Instrumento;
  QString Serie;
  QString Modulo;
  QString Modulo_Error;  // Modulo + " : " + Error
};

// Gives an empty table the seven columns of the error list (a table that has them keeps them)
// and empties it.
inline void Prepara_Errores_Proceso(TTablaMemoria& T) {
  if (T.FieldCount() == 0) {
    // The widest each batch screen gives.
    T.Agrega_Campo(QStringLiteral("Error"), TTipoCampo::Texto, 250);
    T.Agrega_Campo(QStringLiteral("Nemotecnico"), TTipoCampo::Texto, 30);
    T.Agrega_Campo(QStringLiteral("Emisor"), TTipoCampo::Texto, 10);
    T.Agrega_Campo(QStringLiteral("Instrumento"), TTipoCampo::Texto, 10);
    T.Agrega_Campo(QStringLiteral("Serie"), TTipoCampo::Texto, 30);
    T.Agrega_Campo(QStringLiteral("Modulo"), TTipoCampo::Texto, 60);
    T.Agrega_Campo(QStringLiteral("Modulo_Error"), TTipoCampo::Texto, 250);
  }
  T.EmptyTable();
}

inline void Agrega_Fila_Error(TTablaMemoria& T, const TError_Proceso& e) {
  T.Append();
  T.FieldByName(QStringLiteral("Error")).AsString(e.Error);
  T.FieldByName(QStringLiteral("Nemotecnico")).AsString(e.Nemotecnico);
  T.FieldByName(QStringLiteral("Emisor")).AsString(e.Emisor);
  T.FieldByName(QStringLiteral("Instrumento")).AsString(e.Instrumento);
  T.FieldByName(QStringLiteral("Serie")).AsString(e.Serie);
  T.FieldByName(QStringLiteral("Modulo")).AsString(e.Modulo);
  T.FieldByName(QStringLiteral("Modulo_Error")).AsString(e.Modulo_Error);
}

// Refills T with the rows in their order, the cursor on the first.
template <class Errores>
void Llena_Errores_Proceso(TTablaMemoria& T, const Errores& errores) {
  Prepara_Errores_Proceso(T);
  for (const TError_Proceso& e : errores) Agrega_Fila_Error(T, e);
  T.First();
}
