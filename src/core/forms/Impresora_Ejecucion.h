#pragma once
// The printer of the run. "&Impresoras" chooses it; every print and preview made afterwards
// starts on it instead of the system's default printer. Until a choice is made the system's
// default stands.
#include <QString>

class QPrinter;

// What a printer choice keeps: the printer's name, or, when the output goes to a PDF file,
// that file.
struct TImpresora_Elegida {
  QString sNombre;
  QString sArchivo;
};

// Keeps the printer that a print dialog left set up as the run's printer.
void Fija_Impresora_Ejecucion(const QPrinter& impresora);
// The run's printer choice; empty parts when none was made.
TImpresora_Elegida Impresora_Ejecucion();
// Forgets the choice: the system's default printer again.
void Borra_Impresora_Ejecucion();
// Points a new printer at the run's printer (nothing changes while no choice was made).
void Prepara_Impresora(QPrinter& impresora);
