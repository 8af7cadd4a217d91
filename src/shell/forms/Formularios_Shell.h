#pragma once
// The forms of this library that answer the requests of the dialog seam.

// Registers them all (number, two dates, calendar, annulment, search, portfolio and parameter
// selections); the program entry calls it once, before anything asks.
void Instala_Formularios_Shell();
