#pragma once
// The dividend payment files: how each line is cut into fields, the messages of the lines that
// cannot be read, and the lines of the sample layout file. Pure functions: no database, no
// dialogs.
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "Fecha.h"

// ---- Automatic dividend load ("Carga Por :") ----

enum class TCarga_Por { Nemotecnico = 0, Codigo_Externo = 1, Folio_Item = 2 };

inline const QString kModulo_Lectura_Archivo = QStringLiteral("Lectura Archivo ");

// One line of the automatic load, as read.
struct TLinea_Dividendo {
  QString sEmisor;
  QString sReferencia;  // instrument code, external code or the "folio-item" text, trimmed
  QString sFolio;       // "Folio - Item": the text before the first "-" (empty when it cannot be split)
  double fItem = 0;     // "Folio - Item": the item (0 when it cannot be split)
  double fNumero_Cupon = 0;
  TFecha dFecha_Pago;  // the zero date: not paid
  double fMonto_Pagado = 0;
  // Intermediate texts of the fixed-width amount (the test-mode boxes show them).
  QString sEnteros;
  QString sMonto_Texto;
};

// The line read, or the message of the first field that could not be read (empty when read).
struct TLectura_Dividendo {
  TLinea_Dividendo linea;
  QString sError;
  bool Ok() const { return sError.isEmpty(); }
};

// Reads a non-blank line; iLinea is its number among the non-blank lines of the file.
// cSeparador is used by "Folio - Item" only (a tab always separates too).
TLectura_Dividendo Lee_Linea_Dividendo(TCarga_Por carga, QChar cSeparador, const QString& sLinea, int iLinea);

// The separator of "Folio - Item": the first character of the setting, ";" when it is empty.
QChar Separador_Dividendos(const QString& sSeparador_Excel);

// The lines of the sample layout file of the load.
QStringList Lineas_Estructura_Dividendos(TCarga_Por carga, QChar cSeparador);
// The file name the save dialog proposes for it.
QString Nombre_Estructura_Dividendos(TCarga_Por carga);

// ---- Dividend load with payment date ----

enum class TTipo_Archivo_Fecha { CSV = 0, Plano = 1 };

// One line of the load with payment date, as read.
struct TLinea_Dividendo_Fecha {
  TFecha dFecha_Pago;
  QString sNemotecnico;  // with the chosen position removed
  int iNumero_Cupon = 0;
  TFecha dFecha_Vencimiento;
  double fMonto_Credito = 0;
  double fMonto_Segundo = 0;  // read but neither validated nor stored
  double fInteres = 0;
  double fAmortizacion = 0;
  double fValor_Cupon_UM = 0;
  double fValor_Cupon_Pesos = 0;
  double fComision = 0;
};

struct TLectura_Dividendo_Fecha {
  TLinea_Dividendo_Fecha linea;
  QString sError;
  bool Ok() const { return sError.isEmpty(); }
};

inline constexpr int iLargo_Plano = 135;
inline constexpr int iCampos_CSV = 13;

// Reads a non-blank line; iRegistro is its number among the non-blank lines (the "registro Nº"
// of the messages); iPosicion is the position of the code's character to remove (0: none).
TLectura_Dividendo_Fecha Lee_Linea_Dividendo_Fecha(TTipo_Archivo_Fecha tipo, const QString& sLinea, qint64 iPosicion,
                                                   int iRegistro);

// The code less its iPosicion-th character (from 1); 0 or a position beyond the code keeps it.
QString Elimina_Posicion(const QString& sCodigo, qint64 iPosicion);
// The position field: empty reads as 0; false when it is not all digits (the position is then
// left untouched). A position too large to hold removes nothing.
bool Lee_Posicion_Eliminar(const QString& sTexto, qint64& iPosicion);

// ---- Both loads ----

// The text of a dividend file: UTF-8 or Windows-1252 (a UTF-8 byte-order mark is dropped in
// either case), cut at CR LF, LF or a lone CR. A last line without an end counts; an empty
// text has no lines.
QStringList Lineas_Archivo_Dividendos(const QByteArray& bytes);
// A line that is blank after trimming is skipped by both loads.
bool Es_Linea_Blanca(const QString& sLinea);

// A whole file read through the automatic load's readers: every line counted in iLeidos, every
// non-blank one numbered and read.
struct TLinea_Leida {
  int iLinea = 0;
  TLectura_Dividendo lectura;
};
struct TArchivo_Dividendos {
  int iLeidos = 0;
  QList<TLinea_Leida> lineas;
};
TArchivo_Dividendos Lee_Archivo_Dividendos(const QByteArray& bytes, TCarga_Por carga, QChar cSeparador);
// A whole file read through the readers of the load with payment date: the blank lines are
// skipped, the others numbered from 1 (element i is record i + 1).
struct TArchivo_Dividendos_Fecha {
  QList<TLectura_Dividendo_Fecha> lineas;
};
TArchivo_Dividendos_Fecha Lee_Archivo_Dividendos_Fecha(const QByteArray& bytes, TTipo_Archivo_Fecha tipo,
                                                       qint64 iPosicion);
