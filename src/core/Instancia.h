#pragma once
// The instance a module's routines run on: the one the program entry published in its global
// variable, or a spare one made on first use when no instance exists yet.
template <class T>
T& Instancia(T* global) {
  if (!global) {
    static T reserva;
    return reserva;
  }
  return *global;
}
