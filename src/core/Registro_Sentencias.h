#pragma once
// The statement log of the tests: statements prepared outside TQuery (the batch statements on the
// engine's own prepared statements) hand their text to the observer of TQuery::Observa_Sentencias.
// The wrapper's binds and engine settings go through the functions below, so that a listener (a
// benchmark's recorder) hears each value exactly as bound; with none set they cost one test.
#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <cstring>

#include "Fecha.h"

void Anota_Sentencia_Preparada(const QString& sql);

class TEscucha_Motor {
 public:
  virtual ~TEscucha_Motor() = default;
  // tipo: SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT (bytes in UTF-8) or SQLITE_BLOB.
  virtual void Ligado(sqlite3_stmt* st, int posicion, int tipo, sqlite3_int64 entero, double doble, const char* bytes,
                      int n) = 0;
  // A setting made through the engine's functions rather than a statement ("wal_autocheckpoint").
  virtual void Ajustado(sqlite3* db, const char* ajuste, int valor) = 0;
  // The text of a statement about to be prepared, as the program wrote it (named parameters).
  virtual void Preparada(const QString& sql) { (void)sql; }
};
// The listener from now on; null for none.
void Escucha_Motor(TEscucha_Motor* escucha);
extern TEscucha_Motor* g_escucha_motor;

inline int Liga_Nulo_Motor(sqlite3_stmt* st, int i) {
  if (g_escucha_motor) g_escucha_motor->Ligado(st, i, SQLITE_NULL, 0, 0, nullptr, 0);
  return sqlite3_bind_null(st, i);
}
inline int Liga_Entero_Motor(sqlite3_stmt* st, int i, sqlite3_int64 v) {
  if (g_escucha_motor) g_escucha_motor->Ligado(st, i, SQLITE_INTEGER, v, 0, nullptr, 0);
  return sqlite3_bind_int64(st, i, v);
}
inline int Liga_Doble_Motor(sqlite3_stmt* st, int i, double v) {
  if (g_escucha_motor) g_escucha_motor->Ligado(st, i, SQLITE_FLOAT, 0, v, nullptr, 0);
  return sqlite3_bind_double(st, i, v);
}
// A text as the engine keeps it (UTF-8), into a buffer that is reused from one value to the next:
// ASCII is copied in one pass; any other character converts the whole text.
inline void Texto_Utf8(const QString& texto, QByteArray& destino) {
  const qsizetype n = texto.size();
  // constData, not utf16: a literal's text would be copied to end it with a zero.
  const char16_t* u = reinterpret_cast<const char16_t*>(texto.constData());
  destino.resize(n);
  char* d = destino.data();
  char16_t todos = 0;
  for (qsizetype k = 0; k < n; ++k) {
    todos |= u[k];
    d[k] = static_cast<char>(u[k]);
  }
  if (todos >= 0x80) destino = texto.toUtf8();
}
// A date in its stored text, written straight into the buffer.
inline void Fecha_Utf8(TFecha fecha, QByteArray& destino) {
  char texto[TFecha::kLargo_Texto_Almacen];
  const int n = fecha.Escribe_Texto_Almacen(texto);
  destino.resize(n);
  std::memcpy(destino.data(), texto, static_cast<size_t>(n));
}
inline int Liga_Texto_Motor(sqlite3_stmt* st, int i, const char* d, int n, void (*destino)(void*)) {
  if (g_escucha_motor) g_escucha_motor->Ligado(st, i, SQLITE_TEXT, 0, 0, d, n);
  return sqlite3_bind_text(st, i, d, n, destino);
}
inline int Liga_Texto16_Motor(sqlite3_stmt* st, int i, const QString& texto, void (*destino)(void*)) {
  if (g_escucha_motor) {
    const QByteArray u = texto.toUtf8();
    g_escucha_motor->Ligado(st, i, SQLITE_TEXT, 0, 0, u.constData(), static_cast<int>(u.size()));
  }
  return sqlite3_bind_text16(st, i, texto.utf16(), static_cast<int>(texto.size() * sizeof(QChar)), destino);
}
inline int Liga_Blob_Motor(sqlite3_stmt* st, int i, const char* d, int n) {
  if (g_escucha_motor) g_escucha_motor->Ligado(st, i, SQLITE_BLOB, 0, 0, d, n);
  return sqlite3_bind_blob(st, i, d, n, SQLITE_STATIC);
}
