#pragma once
// Registers the XRT screens and the current-account screen for the menu options that open them.
void Registra_Pantallas_XRT();
