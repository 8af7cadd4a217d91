#pragma once
// The bank statements of the cash balance ("Informe Movimientos Bancarios"): the statement rows
// of the range, read from the openings of Genera_Aperturas_Cartola and the detail lines that the
// last run left, with the running balance of each bank account.
#include <QString>
#include <vector>

#include "Saldo_Caja.h"
#include "Tabla_Memoria.h"

class TQuery;

struct TOpciones_Cartola {
  bool bDetallado = false;  // "Genera Informe Detallado"
  bool bNo_Agrupa = false;  // "No Agrupar por Cartera": the texts without the portfolio
  // Only this bank and account (the grid's current row); every account otherwise.
  bool bUna_Cuenta = false;
  QString sBanco, sCta_Cte;
};

// The statement query: Tipo ("C" cash lines, "X" the annex of pending receivables and payables),
// Banco, Cta_Cte, Fecha_Mov, Movimiento, Monto and the order within a date (Orden), ordered by
// Tipo, Banco, Cta_Cte and Fecha_Mov. The openings are those of the run key; the detail lines
// those of the run key's selected companies and portfolios.
void Abre_Cartola(TQuery& q, const TParametros_Saldo_Caja& p, const TOpciones_Cartola& o);

// The statement rows' fields: Tipo, Banco, Cta_Cte, Fecha_Mov, Movimiento, Monto, Saldo.
void Define_Cartola(TTablaMemoria& T);
// The query's rows into T with Saldo, the running sum of Monto that starts again at each bank
// and account; 0 on the annex rows.
void Llena_Cartola(TQuery& q, TTablaMemoria& T);

// The fields of the statement query as the preview exports them.
std::vector<TDefCampo> Columnas_Cartola();
