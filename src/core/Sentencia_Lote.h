#pragma once
// A statement that a batch runs many times, its values bound by the position of each name in
// the order the names first appear in its text (:Nombre, as TQuery reads them). Through a TQuery
// unless Directa(true) lets it use the engine's own prepared statement on SQLite, which saves
// the Qt driver's per-value work; that statement must be released (Libera) before its
// connection closes. Values follow the wrapper's rules: dates as their stored text on SQLite,
// NULL where asked, results read through the value rules of Valores.h, every engine error as
// EErrorBaseDatos with the server's text, a statement refused once the database has dropped the
// transaction under way.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

#include "Consulta.h"
#include "Fecha.h"

struct sqlite3;
struct sqlite3_stmt;

class TSentencia_Lote {
 public:
  TSentencia_Lote() = default;
  ~TSentencia_Lote();
  TSentencia_Lote(const TSentencia_Lote&) = delete;
  TSentencia_Lote& operator=(const TSentencia_Lote&) = delete;

  bool Vacia() const { return texto_.isEmpty(); }
  // The text, once; a text with no value fits the savepoint statements too.
  void Texto(const QString& sql);
  // Whether the engine's own statement may be used from the next run on; false releases it.
  void Directa(bool bDirecta);
  void Libera();
  // The position of a name (letter case ignored); raises EErrorBaseDatos when it is missing.
  int Indice(const QString& nombre) const;
  int Busca(const QString& nombre) const;  // -1 when missing

  void Liga_Texto(int i, const QString& v);
  // A text with its UTF-8 form, which the caller keeps converted for many runs.
  void Liga_Texto(int i, const QString& v, const QByteArray& utf8);
  void Liga_Numero(int i, double v);
  void Liga_Entero(int i, qint64 v);
  void Liga_Fecha(int i, TFecha v);  // the zero date is bound as a date
  void Liga_Nulo(int i);

  // Runs a statement without result; the rows it changed.
  int Ejecuta();
  // Runs a SELECT; Siguiente moves to each row in turn (false after the last), Valor reads a
  // column of the current row as the Qt driver gives it.
  void Abre();
  bool Siguiente();
  QVariant Valor(int columna) const;
  // A column read by Valor_Texto and Valor_Fecha; a text equal to the column's previous one is
  // shared rather than converted again.
  QString Texto(int columna);
  TFecha Fecha(int columna);
  // A column of the current row as a TQuery's result holds it (TQuery::Valor: a NULL as a null
  // text), a text equal to the column's previous one shared rather than converted again.
  QVariant Valor_Consulta(int columna);
  // Valor_Consulta(c) read as a text (a NULL as a null text) and as a number, without the variant.
  QString Texto_Consulta(int columna);
  double Numero_Consulta(int columna);
  // The position of a result column by its name (letter case ignored), -1 when missing; after Abre.
  int Columna(const QString& nombre) const;

 private:
  struct TValor {
    enum class Tipo { Nulo, Texto, Numero, Entero, Fecha } tipo = Tipo::Nulo;
    QString texto;
    QByteArray utf8;  // the text, or the date's stored text, as the engine takes it
    double numero = 0;
    qint64 entero = 0;
    TFecha fecha;
    bool fecha_texto = false;  // utf8 holds the date's text
  };
  bool Prepara_Directa();
  void Liga_Directa();
  void Liga_Consulta();
  [[noreturn]] void Lanza_Error_Motor();
  void Revisa_Transaccion() const;

  QString texto_;
  QStringList nombres_;           // one per distinct name
  std::vector<int> ocurrencias_;  // the name of each placeholder, in order
  std::vector<TValor> valores_;
  bool directa_ = false;
  sqlite3* base_ = nullptr;
  sqlite3_stmt* sentencia_ = nullptr;
  bool fila_ = false;  // the engine's statement stands on a row
  // The last text read from each column, as the engine gave it and converted, and its date.
  struct TTexto_Columna {
    QByteArray utf8;
    QString texto;
    bool fecha_leida = false;
    TFecha fecha;
  };
  std::vector<TTexto_Columna> textos_;
  TTexto_Columna* Texto_Columna(int columna);  // null where the column holds no text
  bool leida_ = false;                         // the TQuery's first row was given
  TQuery consulta_;
  std::vector<TParametro*> parametros_;  // consulta_'s, in the order of nombres_, once looked up
};

// On SQLite, the number of WAL pages after which a commit copies the log back into the
// database (sqlite3_wal_autocheckpoint); returns the number in force before, or -1 where the
// main connection is not SQLite (nothing changes there).
int Cambia_Puntos_Control_WAL(int iPaginas);
// On SQLite, the page cache of the main connection (PRAGMA cache_size: pages when positive,
// KiB when negative); returns the value in force before, or 0 where the main connection is not
// SQLite (nothing changes there).
int Cambia_Cache_Paginas(int iTamano);

// On SQLite, a mark of the database as the main connection sees it: another one once a row has
// changed through that connection, another connection has committed a write, or the schema has
// changed; empty where the main connection is not SQLite. Taken inside a write transaction, it
// stays good until that transaction's commit.
QByteArray Marca_Cambios_Base();

// On SQLite, while it lives, the main connection keeps its temporary b-trees (a UNION's, a sort's)
// in memory; after it, as they were. Made outside a transaction (the temporary store changes only
// there). Nothing on other engines. The file is never read through a memory map: a file cut under
// it (another process, a failing disk) would kill the program where a read fails with its error.
class TLectura_En_Memoria {
 public:
  TLectura_En_Memoria();
  ~TLectura_En_Memoria();
  TLectura_En_Memoria(const TLectura_En_Memoria&) = delete;
  TLectura_En_Memoria& operator=(const TLectura_En_Memoria&) = delete;

 private:
  sqlite3* base_ = nullptr;
  int temporal_anterior_ = -1;
};
