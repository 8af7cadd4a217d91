/*
 * Holds the shared pointer to the report module, null until assigned.
 */
#include "DM_Rutinas_Informes.h"

TDM_Rutinas_Informes* DM_Rutinas_Informes = nullptr;
