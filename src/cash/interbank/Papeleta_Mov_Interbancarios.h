#pragma once
// "Papeleta Movimientos Interbancarios": the transfer voucher of one inter-bank line, one
// Letter page with the origin and destination accounts, the letter and note, and the
// signatures.
#include <QString>

class TQuery;
class TReporte;

extern const QString kNombre_Papeleta;  // "Papeleta Movimientos Interbancarios"

// The template over the voucher query's first row: names of both banks and of the user, the
// date in words, amounts "###,###,###,###.##".
void Define_Papeleta_Mov_Interbancarios(TReporte& r, const TQuery& q);
