#pragma once
// Process parameters (KX_SYS_PARAM_PROCESO) and the company switches of KX_SYS_TRAN_IMPLIC,
// read from the database. Routines of the common module.
#include <QString>

// The first row's value of (process, parameter); found false and the value empty when none.
void Leer_Parametro_Proceso(const QString& sProceso, const QString& sParametro, QString& sValor, bool& bEncontrado);
// Replaces the value of (process, parameter) by one row. Runs in the caller's transaction when
// one is open (the caller ends it), otherwise in its own. Database errors reach the caller.
void Graba_Parametro_Proceso(const QString& sProceso, const QString& sParametro, const QString& sValor);

// Whether the user's company (sempresa_usuario) has the implication; read on every call.
bool Empresa_Tiene_Implicancia(const QString& sEstado);
// The transaction codes with the implication, as " ( 'A','B' )" to follow an IN; "('X')" when none.
void Transacciones_Implicancia(const QString& sImplicancia, QString& sLista);

// What a transaction (or a company code) implies, answered by the in-memory copy of the table,
// loaded once; it never reads the database itself.
bool Transaccion_Implica(const QString& sTransaccion, const QString& sImplicancia);
