#pragma once
// Numbers typed by the user: the one strict reader that every entry field uses, with the field's
// picture ("###,###,###,###,###,###.####") and the regional separators of the start of the run.
// What it cannot read is refused with a message for the user, never taken as 0.
#include <QChar>
#include <QLocale>
#include <QString>

#include "Formato.h"

// What a field's picture allows: integer digits, decimals, thousands grouping.
struct TForma_Numero {
  int iEnteros = -1;    // -1: no limit
  int iDecimales = -1;  // -1: no limit
  bool bMiles = true;
};
// The form of a picture mask: the "#" and "0" before the decimal mark are the integer digits,
// those after it the decimals; a "," before the decimal mark allows thousands grouping. An
// empty mask limits nothing.
TForma_Numero Forma_Mascara(const QString& sMascara);

struct TLectura_Numero {
  bool bOk = false;
  double fValor = 0;
  QString sError;  // why the text was refused, for the user
};
// Reads a typed number: blanks around, an optional sign in front, digits with thousands
// separators only every three digits from the decimal mark (and only when the picture groups),
// at most one decimal mark, no more integer digits or decimals (trailing zeros too) than the
// picture has. Empty text reads as 0.
TLectura_Numero Lee_Numero_Mascara(const QString& sTexto, const QString& sMascara,
                                   const TSeparadores& sep = Separadores_Regionales());
// The number as the field shows it: the picture with the same separators it is read with.
QString Muestra_Numero_Mascara(double fValor, const QString& sMascara,
                               const TSeparadores& sep = Separadores_Regionales());
// The number in its edit form: the picture's decimals without thousands separators ("1500000,5").
QString Muestra_Numero_Edicion(double fValor, const QString& sMascara,
                               const TSeparadores& sep = Separadores_Regionales());
// The picture with another number of decimals ("###,###.####" with 0 is "###,###"); the
// decimal places keep their kind ("0" fixed, "#" optional).
QString Mascara_Con_Decimales(const QString& sMascara, int iDecimales);
// The one example of a field of this picture: its edit form, within its integer digits and
// decimals ("1500000,50"; "15000" for five digits without decimals). Typed or pasted, the field
// takes it as it reads.
QString Ejemplo_Edicion(const QString& sMascara, const TSeparadores& sep = Separadores_Regionales());
// One to three integer digits (not led by a zero), the decimal mark and exactly three digits
// ("1,500", "-10,000"): a text that a thousands mark typed as the decimal key also gives.
bool Parece_Grupo_De_Miles(const QString& sTexto, const TSeparadores& sep = Separadores_Regionales());
// Why a field of this picture cannot take the text, for the user (with the field's example), or
// empty when the text is a number being typed (or not one the notice can help with). bMonto: the
// field holds an amount ("el monto"), else another figure ("el valor"). bMarca_Miles: its
// decimal mark was typed with the thousands key, so a text that looks like a thousands group is
// one (the thousands notice), whatever the field's decimals.
QString Aviso_Edicion(const QString& sTexto, const QString& sMascara,
                      const TSeparadores& sep = Separadores_Regionales(), bool bMonto = true,
                      bool bMarca_Miles = false);
// The character a typed key gives in a number field: "." and "," both type the decimal separator.
QChar Tecla_Numero(QChar cTecla, const TSeparadores& sep = Separadores_Regionales());
