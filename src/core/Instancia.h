#pragma once
// The instance a module's routines run on: the one the program entry (or a test) created and
// published in its global variable. Asking for a module that was not created is a programming
// error: it throws std::logic_error naming the module's type.
#include <typeinfo>

[[noreturn]] void Falta_Instancia(const std::type_info& tipo);

template <class T>
T& Instancia(T* global) {
  if (!global) Falta_Instancia(typeid(T));
  return *global;
}
