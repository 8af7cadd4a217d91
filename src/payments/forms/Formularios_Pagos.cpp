#include "Formularios_Pagos.h"

#include "Cuenta_Banco_Default.h"

void Instala_Formularios_Pagos() {
  // Default bank accounts, payments book, recognition-bond collections and financing letters.
  Registra_Pantalla_Cuenta_Banco_Default();
}
