#pragma once
// The screens and forms of the cash subsystem that others reach through registries.

// Registers the treasury-movement opener of the main menu and the forms answering the cash
// requests of the dialog seam; the program entry calls it once, before anything asks.
void Instala_Formularios_Tesoreria();
