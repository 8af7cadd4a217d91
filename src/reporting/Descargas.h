#pragma once
// Download audit: each report or dataset that reaches the user leaves one audit event under
// the process "ZEV - DESCARGAS DE DATOS", once for a run of equal titles.
#include <QString>

// An event has been written in this run, and the first 100 characters of its cleaned title.
extern bool bDescarga_Registrada;
extern QString sTitulo_Descarga;

// Writes the event for the title (through Nombre_Archivo_Valido, then Quita_Acentos) and the
// row count, unless its first 100 characters repeat the last event's. The two rows go through
// TTransaccion whatever the flag: inside a caller's transaction they join it (the caller ends
// it), otherwise they commit together. True when written or skipped as a repeat; false on a
// database error, which is shown in the "Error SQL" box and leaves the state as it was.
bool Registra_Descarga(const QString& sTitulo, int iRegistros, bool bTransaccion);

// Puts the state back to that of a new run.
void Restablece_Descargas();
