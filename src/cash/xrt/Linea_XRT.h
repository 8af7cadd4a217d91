#pragma once
// The XRT interface files: 13 fixed fields on lines of exactly 148 characters followed by CR LF,
// Windows-1252, with no header or trailer. Pure functions: no database, no dialogs.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "Fecha.h"

inline constexpr int iLargo_Linea_XRT = 148;

// One movement as the line carries it.
struct TLinea_XRT {
  QString sCod_Flujo;         // 1: 10
  QString sCuenta;            // 2: 15 digits, the account as a whole number
  QString sCod_Presup;        // 3: 4
  TFecha dFecha_Operacion;    // 4: "dd/mm/yyyy"
  TFecha dFecha_Valor;        // 5: "dd/mm/yyyy"
  double fMonto = 0;          // 6 and 7: not negative, two decimals
  qint64 iCentavos = 0;       // 6 and 7 as read: the amount in hundredths, exact
  QString sSigno;             // 8: "-" outflow, "+" otherwise (as read on a load)
  QString sNumero_Operacion;  // 9: 10
  QString sTexto;             // 10: 30
  QString sContraparte;       // 11: 10
  QString sConcepto;          // 12: cut to 24
  int iAMY = 0;               // 13: 4 digits
  double Importe() const { return sSigno == QLatin1String("-") ? -fMonto : fMonto; }
};

// The account of an operation as the line's number: its digits without leading zeros ("0" for
// zeros only). False when the text, trimmed, is not all digits (an empty account included).
bool Cuenta_Numerica_XRT(const QString& sCuenta, QString& sNumero);

// The line of a movement, without its CR LF. A value longer than its field, a negative amount or
// one the reader cannot take back (over 2^63 hundredths) writes nothing: false, and sError names
// the field.
bool Arma_Linea_XRT(const TLinea_XRT& l, QString& sLinea, QString& sError);

// What a read line is found to be; the first failure decides, in the order below.
enum class TFalla_XRT {
  Ninguna,
  Largo,            // not 148 characters
  Codigo_Flujo,     // field 1 blank
  Cuenta_Numero,    // field 2 not a number
  Cuenta_Cero,      // field 2 zero
  Fecha,            // fields 4 or 5 not numbers or no valid date
  Monto,            // fields 6 or 7 not numbers
  Nro_Operacion,    // field 9 blank
  Anio_Vencimiento  // field 13 not a number
};
struct TLectura_XRT {
  TLinea_XRT linea;
  TFalla_XRT falla = TFalla_XRT::Ninguna;
  QString sError;  // the text of the error row
  bool Ok() const { return falla == TFalla_XRT::Ninguna; }
};
TLectura_XRT Lee_Linea_XRT(const QString& sLinea);

// A date field: "dd/mm/yyyy" with any character at the two separator positions; year 0 or 1
// stands for 1 January 1991. False when the parts are not digits or form no date.
bool Lee_Fecha_XRT(const QString& sCampo, TFecha& dFecha);

// The lines of a file's bytes (Windows-1252; UTF-8 after a UTF-8 mark, which is dropped), cut at
// CR LF, LF or a lone CR; a last line without an end counts, an empty file has none.
QStringList Lineas_Archivo_XRT(const QByteArray& bytes);
// The bytes of a file of lines: each one followed by CR LF, in Windows-1252.
QByteArray Bytes_Archivo_XRT(const QStringList& lineas);

// "XRT" + dd + mm + the version with mask "000" + ".TXT".
QString Nombre_Archivo_XRT(TFecha dFecha, int iVersion);
