#pragma once
// The texts a user types key by key or pastes into a number field, and what each must leave: the
// number it reads as in the field's locale and decimals, or nothing, refused in sight. One table
// for every number field of the program (amounts, rates, quantities, days).
#include <QLocale>
#include <QString>
#include <string>
#include <vector>

class QLineEdit;

inline constexpr double kRechazado = -1;

struct TCaso_Numero {
  const char* texto;  // the keys pressed ("." and "," as pressed), or the text pasted
  bool pegado;
  // What a field of 0, 2 and 4 decimals keeps, under es_CL ("," decimal mark, "." thousands)
  // and under C ("." decimal mark, "," thousands); kRechazado: nothing.
  double es[3];
  double c[3];
};
const std::vector<TCaso_Numero>& Casos_Numero();

// A field: its decimals (-1: no limit), integer digits (-1: no limit), and whether it takes
// thousands separators.
struct TForma_Campo {
  int iDecimales;
  int iEnteros = -1;
  bool bMiles = true;
};

struct TLocale_Numero {
  const char* nombre;
  QLocale local;
  bool chile;
};
const std::vector<TLocale_Numero>& Locales_Numero();

// What a field of that form keeps of the case (kRechazado: nothing): the table's column for its
// decimals; nothing past its integer digits; nothing with a thousands separator in a field that
// takes none.
double Esperado_Numero(const TCaso_Numero& c, bool bChile, const TForma_Campo& forma);

// The field's window shown and active, the field focused and emptied as a user would, then the
// case typed key by key or pasted with Ctrl+V.
void Escribe_Caso(QLineEdit* campo, const TCaso_Numero& c);
// "tecleado 1.500" / "pegado 1.500", for the traces.
std::string Nombre_Caso(const TCaso_Numero& c);
