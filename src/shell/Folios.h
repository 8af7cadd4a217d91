#pragma once
// Folio counters (KX_SYS_FOLIOS_DET) and the counter files of the temporary folder.
// Routines of the common module.
#include <QString>

#include "Fecha.h"
#include "Reintentos.h"

// The current Folio_Actual of the definition valid on the date, without taking it.
// Ok false, silently, when no definition is valid or its current folio is null; with the
// "Folio supero rango definido" box when the current folio is past Folio_Hasta.
// Inside an open transaction no box is shown: sMotivo gets its text (empty when the refusal is
// silent), for the caller's error row or its box once the transaction has ended.
void Verifica_Definicion_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                               const QString& sTipo, TFecha dFecha, qint64& iFolio, bool& bOk, QString& sMotivo);
void Verifica_Definicion_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                               const QString& sTipo, TFecha dFecha, qint64& iFolio, bool& bOk);
// Takes the next folio of the definition valid on the date: the counter's value before this
// call's own increment. The increment only succeeds while the counter is within Folio_Hasta,
// and increment and reading are one atomic step against other running copies. A failing
// update is retried every iEspera_Reintento_Folio ms up to iIntentos_Folio tries (the window
// keeps running only while no transaction is open; Reintenta); then a box says so and ok is false.
// The range and busy boxes show only while no transaction is open: inside one, sMotivo gets
// their text and the caller records it or shows it after its rollback (Muestra_Motivo_Folio).
void Obtiene_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion, const QString& sTipo,
                   TFecha dFecha, qint64& iFolio, bool& bOk, QString& sMotivo);
void Obtiene_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion, const QString& sTipo,
                   TFecha dFecha, qint64& iFolio, bool& bOk);
// The box of a refusal returned inside a transaction ("Sistema"); nothing when the text is empty.
void Muestra_Motivo_Folio(const QString& sMotivo);

// A block of folios of one counter, taken inside the caller's transaction so that no other
// running copy moves the counter meanwhile: Siguiente reserves iTamano folios of the definition
// valid on the date in one update (the whole block within Folio_Hasta, or none) and gives them
// one at a time; Usado marks the folio given as written. Before the caller commits, Devuelve
// gives the unused folios back, so that the counter ends right after the last folio written
// (a counter moved since by someone else keeps its value). After a rollback, Olvida: the
// reservation went with it.
class TBloque_Folios {
 public:
  static constexpr int kTamano_Por_Defecto = 256;
  TBloque_Folios() = default;
  TBloque_Folios(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion, const QString& sTipo,
                 int iTamano = kTamano_Por_Defecto);
  // The next free folio, without taking it; false when no block can be taken in this
  // transaction (no valid definition, a range too short for a block, a busy counter): the
  // caller then takes its folio with Obtiene_Folio, which tells why (as text, inside the
  // caller's transaction). It shows no box. A database error raises
  // only once the caller's transaction is lost.
  bool Siguiente(TFecha dFecha, qint64& iFolio);
  void Usado() { ++siguiente_; }
  void Devuelve();
  void Olvida();
  qint64 Libres() const { return fin_ - siguiente_; }

 private:
  bool Reserva(TFecha dFecha);
  QString empresa_, entidad_, transaccion_, tipo_;
  int tamano_ = kTamano_Por_Defecto;
  qint64 siguiente_ = 0, fin_ = 0;  // folios siguiente_ .. fin_ - 1 are free
  TFecha fecha_;                    // the date of the counter's definition
  bool sin_bloque_ = false;         // no block could be taken in this transaction
};

// Appends the next number of the counter file "<temporary folder>/<name>.dat" to the text.
void Siguiente_Correlativo_Archivo(QString& sTexto, const QString& sNombre_Contador, bool& bOk);
