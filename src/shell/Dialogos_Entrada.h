#pragma once
// The small input forms as the logic asks them: one number, two dates, a date from the
// calendar. Each is a request of the dialog seam; the forms that answer them live in the forms
// library.
#include <QRect>
#include <QString>

#include "Dialogos.h"
#include "Fecha.h"

class TTablaMemoria;

// One number. fValor enters with the initial value and leaves with the one accepted.
struct TPedido_Numero final : TPedido_Formulario {
  static constexpr const char* kTipo = "Numero";
  QString Tipo() const override { return QLatin1String(kTipo); }
  QString sCaption;
  QString sTitulo_1;
  QString sTitulo_2;
  double fValor = 0;
};

// Two dates. The dates enter with the initial ones and leave with the ones accepted.
struct TPedido_Dos_Fechas final : TPedido_Formulario {
  static constexpr const char* kTipo = "Dos_Fechas";
  QString Tipo() const override { return QLatin1String(kTipo); }
  QString sCaption;
  QString sTitulo_1;
  QString sTitulo_2;
  QString sTitulo_3;
  TFecha dFecha_1;
  TFecha dFecha_2;
};

// A date from the drop-down calendar, shown under a field (its rectangle on the screen).
// dFecha enters with the date it opens on and leaves with the one chosen.
struct TPedido_Calendario final : TPedido_Formulario {
  static constexpr const char* kTipo = "Calendario";
  QString Tipo() const override { return QLatin1String(kTipo); }
  QRect rCampo;
  TFecha dFecha;
};

// Asks for a number. bAceptado is true when the form closed with OK or the value changed;
// only then does fValor receive it.
void Pide_Valor_Float(const QString& sCaption, const QString& sTitulo_1, const QString& sTitulo_2, bool& bAceptado,
                      double& fValor, double fValor_Inicial);

// Asks for two dates. bAceptado is false only when both dates are unchanged and the form did
// not close with OK; when true the two out-parameters receive the dates.
void Pide_Dos_Fechas(const QString& sCaption, const QString& sTitulo_1, const QString& sTitulo_2, TFecha dFecha_1,
                     TFecha dFecha_2, const QString& sTitulo_3, TFecha& dFecha_1_Out, TFecha& dFecha_2_Out,
                     bool& bAceptado);

// The calendar for a date field holding sTexto: it opens on the field's date, or on the
// server's when the text is not a valid date. True when the user chose a date, whose text in
// the program's format goes into sFecha.
bool Pide_Fecha_Calendario(const QString& sTexto, const QRect& rCampo, QString& sFecha);

// The dataset field a date field is bound to: a field of the current row of a memory table.
struct TCampo_Enlazado {
  TTablaMemoria* tabla = nullptr;
  QString sCampo;
  // Bound to a data source that names a data field.
  bool Enlazado() const { return tabla != nullptr && !sCampo.isEmpty(); }
};

// Sets the bound field's text, as the field's own kind takes it: a date field receives the date
// of the text (none when the text is not a date), any other field the text. An empty table
// gets its first row, as editing a bound field does; past the end, the last row is edited.
void Asigna_Texto_Campo(const TCampo_Enlazado& enlace, const QString& sTexto);
// The bound field's text as a date field shows it: a date in the program's format.
QString Texto_Campo(const TCampo_Enlazado& enlace);

// The calendar for a date field: as Pide_Fecha_Calendario, and on OK a bound field receives
// the chosen date (its value, not only the text shown); the text to show goes into sTexto.
bool Dialogo_Calendario_Campo(const TCampo_Enlazado& enlace, const QRect& rCampo, QString& sTexto);
