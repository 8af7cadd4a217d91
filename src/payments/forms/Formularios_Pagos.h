#pragma once
// The screens of the payments subsystem that the main menu opens.

// Registers the payments screens; the program entry calls it once, before the menu asks.
void Instala_Formularios_Pagos();
