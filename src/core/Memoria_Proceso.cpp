#include "Memoria_Proceso.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <algorithm>

namespace {
int g_eventos = 0;  // events being handled, one inside another
int g_pedida = -1;  // the fewest events being handled when it was asked for; -1: not asked
int g_devoluciones = 0;
}  // namespace

void Fija_Politica_Memoria() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void Pide_Devolver_Memoria() { g_pedida = g_pedida < 0 ? g_eventos : std::min(g_pedida, g_eventos); }

void Entra_Evento() { ++g_eventos; }

void Sale_Evento() {
  --g_eventos;
  if (g_pedida >= 0 && g_eventos < std::max(g_pedida, 1)) Devuelve_Memoria_Pedida();
}

bool Devuelve_Memoria_Pedida() {
  if (g_pedida < 0) return false;
  g_pedida = -1;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  ++g_devoluciones;
  return true;
}

int Devoluciones_Memoria() { return g_devoluciones; }
