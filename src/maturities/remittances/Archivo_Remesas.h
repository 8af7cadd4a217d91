#pragma once
// The mortgage-loan remittance files: how a line of the servicer's file is read (each field
// that does not parse gives its own message), the lines of the sample layout file and the rows
// of the error file that every load writes. Pure functions: no database, no dialogs.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>

#include "Fecha.h"

inline constexpr int iCampos_Remesa = 16;
inline constexpr int iMontos_Remesa = 12;

// The twelve amounts of a line, in file order (fields 5 to 16).
enum TMonto_Remesa : int {
  Int_Pesos = 0,
  Int_UF,
  Dividendo_Pesos,
  Dividendo_UF,
  Seguro_Pesos,
  Seguro_UF,
  Com_Adm_Pesos,
  Com_Adm_UF,
  Com_Adic_Pesos,
  Com_Adic_UF,
  Imp_Pesos,
  Imp_UF,
};

// One line as read: the values of the fields that parsed (0 or the zero date for the others),
// the sixteen field texts as split and which of them parsed.
struct TLinea_Remesa {
  QString sNro_Mutuo;
  int iNro_Div = 0;
  TFecha dFecha_Corte;
  TFecha dFecha_Pago;
  std::array<double, iMontos_Remesa> aMontos{};
  std::array<QString, iCampos_Remesa> aTextos;  // fields 1 to 16 (element 0 is field 1)
  std::array<bool, iCampos_Remesa> aLeidos{};   // field parsed (field 1 always)

  double Monto(TMonto_Remesa m) const { return aMontos[m]; }
  bool Todos_Cero() const;
};

struct TLectura_Remesa {
  TLinea_Remesa linea;
  QStringList errores;  // one message per field that did not parse, in field order
  bool Ok() const { return errores.isEmpty(); }
};

// Splits at ";" and TAB with every double quote removed; fields after the sixteenth are
// ignored, missing ones are empty (and not valid where a number or date is due).
TLectura_Remesa Lee_Linea_Remesa(const QString& sLinea);

// A date read by position: day at characters 1-2, month at 4-5, year at 7-10, each trimmed
// and read as a whole number; false when the three do not make a calendar date.
bool Lee_Fecha_Remesa(const QString& sTexto, TFecha& dFecha);

// ---- Sample layout file ----
inline const QString kNombre_Estructura_Remesas = QStringLiteral("Estructura Carga Remesas.csv");
inline const QString kTitulo_Estructura_Remesas = QStringLiteral("Estructura Carga Remesas");
// The header and the two sample lines, joined by the separator (";" when empty).
QStringList Lineas_Estructura_Remesas(const QString& sSeparador);

// ---- Error file ----
// The input's full path less its extension, " Err ", the time stamp "dd_mm_yyyy hh_mm_ss" and ".csv".
QString Nombre_Archivo_Errores_Remesas(const QString& sArchivo, TFecha dFecha_Hora);
// One row (without its line break): eighteen fields joined by ";". Fields that parsed are
// formatted ("0", "dd/mm/yyyy", "0.0000"), the others copied as read, so that the file can be
// corrected and loaded again.
QString Fila_Error_Remesa(const TLinea_Remesa& linea);
// The bytes of a row in the system's code page, ended by CR LF.
QByteArray Bytes_Fila_Error_Remesa(const TLinea_Remesa& linea);
