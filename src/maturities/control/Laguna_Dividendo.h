#pragma once
// The coupon-gap report's selection, without a window: for each run of consecutive uncollected
// instalments of a position, its first instalment, when a later instalment of the position was
// collected by the end of the range; beside it the last collected instalment before it and the
// first collected one after it, with their payment dates.
#include <functional>

#include "Filtro_Control.h"

class TQuery;
class TTablaMemoria;

// Called before the first row (iFila 0) and after each row.
using TAvance_Laguna = std::function<void(int iFila, int iTotal)>;

class TLaguna_Dividendo {
 public:
  // The 17 fields of the work table, in order.
  static void Define_Tabla(TTablaMemoria& T_Paradox);
  // Opens the selection: the uncollected "VCTO" inflows of the range with the debtor's data,
  // ordered by company, portfolio, instrument, issuer, folio, item, code, due date and number.
  static void Abre_Seleccion(TQuery& q, const TFiltro_Control& f);
  // Empties the work table and fills it with the gaps; the number of gaps.
  int Ejecuta(const TFiltro_Control& f, TTablaMemoria& T_Paradox, const TAvance_Laguna& avance = {});
};
