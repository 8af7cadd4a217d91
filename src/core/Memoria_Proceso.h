#pragma once
// The process's heap: the policy the program sets at its start, and the memory that large work
// (a preview, an export) gives back to the system when it ends, so that a program kept open all
// day returns to its working size.

// Blocks of up to 32 MiB from the heap and up to 64 MiB of free top kept, as glibc's own
// adjustment leaves it after it frees a large block: a result read whole and freed does not fault
// every page in again on the next read of that size. For the program's start only.
void Fija_Politica_Memoria();

// Asks for the free memory to go back to the system once the event being handled ends, so that
// what its handler frees after the work is given back too (outside any event: once the next event
// ends). UI thread.
void Pide_Devolver_Memoria();
// Asks for it when it goes out of scope, after what the scope held is freed.
struct TDevuelve_Memoria_Al_Salir {
  TDevuelve_Memoria_Al_Salir() = default;
  TDevuelve_Memoria_Al_Salir(const TDevuelve_Memoria_Al_Salir&) = delete;
  TDevuelve_Memoria_Al_Salir& operator=(const TDevuelve_Memoria_Al_Salir&) = delete;
  ~TDevuelve_Memoria_Al_Salir() { Pide_Devolver_Memoria(); }
};

// The event dispatch of the UI thread tells when an event starts and ends being handled; the end
// of the event in which the memory was asked for gives it back (malloc_trim).
void Entra_Evento();
void Sale_Evento();
// Gives the free memory back now when it was asked for; true when it did.
bool Devuelve_Memoria_Pedida();
// Times the memory was given back in this process (tests).
int Devoluciones_Memoria();
