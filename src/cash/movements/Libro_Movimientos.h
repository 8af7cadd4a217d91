#pragma once
// "Libro de Movimientos": the current, annulled or all treasury movements of the selected
// portfolios in a date range, one line per movement and bank account, grouped by portfolio and
// date, printed landscape with a total per date and per portfolio.
#include <QString>
#include <vector>

#include "Fecha.h"
#include "Tabla_Memoria.h"

class TQuery;
class TReporte;

enum class TOpcion_Libro_Movimientos { Vigentes = 0, Nulos = 1, Todos = 2 };

struct TParametros_Libro_Movimientos {
  QString sDesde;
  QString sHasta;
  bool bTipo = false;
  QString sTipo;
  bool bMotivo = false;
  QString sMotivo;
  TOpcion_Libro_Movimientos Opcion = TOpcion_Libro_Movimientos::Vigentes;
  bool bConsolidacion = false;
};

extern const QString kNombre_Libro_Movimientos;  // "Libro de Movimientos"

// Whether the run holds a portfolio selection of the user's company.
bool Carteras_Seleccionadas();
// The checks of "Imprimir" (caption "Libro Movimientos"); every failing one shows its box.
bool Valida_Libro_Movimientos(const TParametros_Libro_Movimientos& p, bool bCarteras);
QString Titulo_Libro_Movimientos(TOpcion_Libro_Movimientos opcion);
// The book's rows of the user's company and the run's portfolios, ordered by portfolio and
// date (the parameters' dates already checked).
void Abre_Libro_Movimientos(TQuery& q, const TParametros_Libro_Movimientos& p);
// The kinds of the book's columns, for its data export: amounts as numbers, dates as dates.
std::vector<TDefCampo> Columnas_Libro_Movimientos();
// The template over the rows: titles by option, the date line, the portfolio header and the
// totals, which count a movement spread over several accounts once.
void Define_Libro_Movimientos(TReporte& r, const TQuery& q, const TParametros_Libro_Movimientos& p);
