#pragma once
// Process closes (KX_CON_CIERRE) and the close chain PARAME, OPERAC, CIERVAL, TESORE, CONTAB:
// a valid close of a process, or of a later process in the chain, locks the writes dated on
// or before it. Routines of the common module.
#include <QString>

#include "Fecha.h"

// True when a "VIGENTE" close locks a write of the process dated dFecha; the date then holds
// the close's Fecha_Cierre (the latest one found) and the suffix names the process whose close
// was found. Without a close of the given portfolio or accounting type it tries the closes of
// the whole company (empty portfolio) or of all types once. A database error is shown and
// counts as closed, so that the caller refuses the write.
bool Existe_Cierre(const QString& sProceso, const QString& sEmpresa, const QString& sCartera,
                   const QString& sTipo_Contabilidad, TFecha& dFecha, QString& sMensaje);
// True when a "VIGENTE" close of the process or of a later process of the chain exists on or
// after the date, for exactly that portfolio and type when given. A database error is shown
// and counts as closed.
bool Existe_Cierre_Procesos(const QString& sProceso, const QString& sEmpresa, const QString& sCartera,
                            const QString& sTipo_Contabilidad, TFecha dFecha);
// The latest date that a "VIGENTE" close of the process, or of a later process of the chain,
// locks for the company and portfolio: a close of that portfolio or of the whole company (blank
// portfolio); without a portfolio, any close of the company. Every date on or before it is
// closed, as Existe_Cierre says for it (whatever the accounting type). The zero date when none;
// a database error raises EErrorBaseDatos, so that a batch ends its own way.
TFecha Ultimo_Cierre(const QString& sProceso, const QString& sEmpresa, const QString& sCartera);
