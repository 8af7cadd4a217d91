#pragma once
// The entry fields that the payment-difference and coupon-gap reports share: the due-date
// range, the issuer and instrument (a code pattern, "TODOS" or "SELECCION"), the series and
// instrument code with their boxes, and the difference report's tolerance; the entry check
// with its defaults, and the conditions the fields add to a statement, every value bound.
#include <QString>
#include <QStringList>

#include "Fecha.h"

class TQuery;

struct TFiltro_Control {
  static const QString kTodos;      // "TODOS"
  static const QString kSeleccion;  // "SELECCION"
  static const QString kCaption;    // "Diferencia Dividendo"

  QString sFecha_Desde, sFecha_Hasta;  // as typed
  bool bEmisor = false;
  QString sEmisor;
  bool bInstrumento = false;
  QString sInstrumento;
  bool bSerie = false;
  QString sSerie;
  bool bNemotecnico = false;
  QString sNemotecnico;
  QString sPorcentaje;
  // The run selection kind of the instruments ('DIF_DIV' or 'LAGUNA').
  QString sTipo_Instrumentos;

  // The dates as read by the entry check.
  TFecha dDesde, dHasta;
};

// The entry check: its boxes (caption "Diferencia Dividendo") and false on a refusal; the
// defaults are written in any case but after an empty date: an empty issuer, instrument,
// series or instrument code becomes "TODOS" with its box unticked, an empty tolerance "0".
// bRecorta: the four fields are trimmed before the test (a field of blanks is empty).
bool Valida_Datos_Informe(TFiltro_Control& f, bool bRecorta);

// The conditions of the fields over the cash-flow row `a` and the instrument code `b`, each
// line starting with "  AND"; Liga_Filtro binds their values (and the run key as :Proceso).
QStringList Condiciones_Filtro(const TFiltro_Control& f);
void Liga_Filtro(TQuery& q, const TFiltro_Control& f);

class TTablaMemoria;

// The instrument list of the panel: COD_INSTRUMENTO "Código", NOM_INSTRUMENTO "Instrumento".
void Prepara_Lista_Instrumentos(TTablaMemoria& lista);
// A typed instrument that is neither in the list, "TODOS" nor "SELECCION": its box
// ("¡Código Instrumento Incorrecto!", caption "Instrumento"), and the code is cleared.
bool Verifica_Instrumento_Control(const TTablaMemoria& lista, QString& sInstrumento);
// The run selections of the issuer and instrument boxes ('EMI' and the panel's kind).
void Selecciona_Emisores_Control();
void Selecciona_Instrumentos_Control(const QString& sTipo_Instrumentos);
