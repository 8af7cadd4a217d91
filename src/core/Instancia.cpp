/*
 * Reports a module that was not created, with its type name made readable where the ABI header
 * allows.
 */
#include "Instancia.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace {
std::string Nombre_Tipo(const std::type_info& tipo) {
#if __has_include(<cxxabi.h>)
  int estado = 0;
  // The demangled text comes from malloc, so std::free must release it.
  std::unique_ptr<char, void (*)(void*)> nombre(abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &estado), std::free);
  if (estado == 0 && nombre) return nombre.get();
#endif
  return tipo.name();
}
}  // namespace

void Falta_Instancia(const std::type_info& tipo) { throw std::logic_error("Módulo no creado: " + Nombre_Tipo(tipo)); }
