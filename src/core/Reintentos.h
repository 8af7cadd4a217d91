#pragma once
// Waiting for a database that another running copy holds: the tries of a write that finds it
// locked and the wait between them, shared by the folio counter and the transaction helper.
#include <QString>
#include <functional>

class EErrorBaseDatos;

// Wait between tries, and the tries before giving up.
inline constexpr int iEspera_Folio_Por_Defecto = 2000;
inline constexpr int iIntentos_Folio_Por_Defecto = 15;
extern int iEspera_Reintento_Folio;
extern int iIntentos_Folio;
// How long one try waits on its own for a SQLite database that another process holds (the
// connection's busy timeout, in ms).
inline constexpr int iEspera_Ocupada_Por_Defecto = 10000;
extern int iEspera_Ocupada;

// Waits at least iMilisegundos while the window messages keep running; inside an open
// transaction it only sleeps.
void Espera(int iMilisegundos);

// The error of a write transaction that could not begin because another process held the
// database through every try.
EErrorBaseDatos Error_Base_Ocupada(int iIntentos);
bool Es_Base_Ocupada(const EErrorBaseDatos& e);

// Runs intento up to iIntentos_Folio times, waiting iEspera_Reintento_Folio ms after each try
// that answers false or raises EErrorBaseDatos; true once a try answers true. A database still
// held after the transaction helper's own tries ends the tries at once (it has waited already).
// sError keeps the last error.
bool Reintenta(const std::function<bool()>& intento, QString& sError);
