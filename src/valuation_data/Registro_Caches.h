#pragma once
// The one list of the in-memory tables (Registro_Caches.cpp): Libera_Memoria releases the
// tables it marks as released, the test fixtures' reset releases every one of them. A new
// table is one line of the list.

// Releases the tables that Libera_Memoria empties; the others keep their rows until the end of
// the run.
void Libera_Caches_Memoria();
// Releases every table of the list, the run caches and work tables included.
void Libera_Todas_Las_Caches();
