/*
 * The TFunctions constructor does the registering; the object is dropped at once.
 */
#include "Funciones_Script.h"

#include "DM_Funciones_Report.h"

void Registra_Funciones_Script(TFunciones_Reporte& funciones) { TFunctions registro(funciones); }
