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
// An amount written as a field of this picture takes it while edited ("1500000,50").
QString Ejemplo_Edicion(const QString& sMascara, const TSeparadores& sep = Separadores_Regionales());
// Why a field of this picture cannot take the text, for the user (with the expected form), or
// empty when the text is a number being typed (or not one the notice can help with).
QString Aviso_Edicion(const QString& sTexto, const QString& sMascara,
                      const TSeparadores& sep = Separadores_Regionales());
// The character a typed key gives in a number field: "." and "," both type the decimal separator.
QChar Tecla_Numero(QChar cTecla, const TSeparadores& sep = Separadores_Regionales());
