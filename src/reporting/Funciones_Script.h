#pragma once
// The system's lookups and report functions that report texts call under their own names, with
// the arguments and outputs of the system's report scripts (the 28 of TFunctions). Outputs are
// report variables: a lookup that fails leaves them as they were, unless the routine always
// answers.
class TFunciones_Reporte;

// Registers the lookups on the list (the process-wide list registers them itself).
void Registra_Funciones_Script(TFunciones_Reporte& funciones);
