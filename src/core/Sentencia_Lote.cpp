/*
 * Runs one statement many times with new values, either on SQLite's own prepared statement or
 * through a TQuery. Texto splits the text into distinct names and placeholders, the Liga_ methods
 * store values by name position, and Ejecuta or Abre sends them to the path in use.
 * Prepara_Directa makes that choice at each run, and afterwards a non-null sentencia_ tells the
 * reading methods which side holds the row. Rows are read after Abre, with one Siguiente before
 * each. The functions at the end read and change settings of the same connection.
 */
#include "Sentencia_Lote.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <cstring>

#include "DM_Base_Datos.h"
#include "Error_Base_Datos.h"
#include "Registro_Sentencias.h"
#include "Valores.h"

namespace {
const QString kConexion = QStringLiteral("ZEVSERVER");

// The driver's handle is a variant that holds a sqlite3*, so its data is a pointer to that
// pointer. Null for a closed connection or another engine, which callers take as the sign to do
// without the direct path.
sqlite3* Manejador_SQLite(const QSqlDatabase& db) {
  if (!db.isValid() || !db.isOpen() || !db.driver() || db.driver()->dbmsType() != QSqlDriver::SQLite) return nullptr;
  const QVariant h = db.driver()->handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(h.constData());
}

const QString kPerdida = QStringLiteral("La base de datos deshizo la transacción en curso: la sentencia no se ejecuta");
}  // namespace

TSentencia_Lote::~TSentencia_Lote() { Libera(); }

// A new text drops the prepared statement, sets each value back to null and forgets the column
// texts already read. The parameter pointers go too, since they were looked up for the previous
// text.
void TSentencia_Lote::Texto(const QString& sql) {
  Libera();
  texto_ = sql;
  QStringList ocurrencias;
  Convierte_Parametros(sql, ocurrencias);
  nombres_.clear();
  ocurrencias_.clear();
  // Names that differ just in letter case share one value: placeholders :A, :B, :a give two names
  // and the occurrences 0, 1, 0.
  for (const QString& n : ocurrencias) {
    int i = 0;
    while (i < nombres_.size() && nombres_[i].compare(n, Qt::CaseInsensitive) != 0) ++i;
    if (i == nombres_.size()) nombres_ << n;
    ocurrencias_.push_back(i);
  }
  valores_.assign(nombres_.size(), {});
  textos_.clear();
  consulta_.SQL.Clear();
  consulta_.SQL.Add(sql);
  parametros_.clear();
}

void TSentencia_Lote::Directa(bool bDirecta) {
  if (!bDirecta) Libera();
  directa_ = bDirecta;
}

// The text and the stored values stay, so the next run can prepare the statement again and bind
// them anew.
void TSentencia_Lote::Libera() {
  if (sentencia_) sqlite3_finalize(sentencia_);
  sentencia_ = nullptr;
  base_ = nullptr;
  fila_ = false;
}

int TSentencia_Lote::Busca(const QString& nombre) const {
  for (int i = 0; i < nombres_.size(); ++i)
    if (nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Before the first Abre there is no prepared statement yet and the question would go to the
// TQuery, so the order matters.
int TSentencia_Lote::Columna(const QString& nombre) const {
  if (!sentencia_) return consulta_.Indice_Campo(nombre);
  const int n = sqlite3_column_count(sentencia_);
  for (int c = 0; c < n; ++c)
    if (QString::fromUtf8(sqlite3_column_name(sentencia_, c)).compare(nombre, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

int TSentencia_Lote::Indice(const QString& nombre) const {
  if (const int i = Busca(nombre); i >= 0) return i;
  throw EErrorBaseDatos(QStringLiteral("Parámetro no encontrado: ") + nombre, texto_.split(QLatin1Char('\n')));
}

// A null text and an empty one compare equal in Qt, yet one is bound as NULL and the other as '',
// so nullness is compared apart.
void TSentencia_Lote::Liga_Texto(int i, const QString& v) {
  TValor& x = valores_[i];
  // A batch binds the same texts over and over: each is converted once.
  if (x.tipo != TValor::Tipo::Texto || x.fecha_texto || x.texto.isNull() != v.isNull() || x.texto != v) {
    x.texto = v;
    Texto_Utf8(v, x.utf8);
    x.fecha_texto = false;
  }
  x.tipo = TValor::Tipo::Texto;
}
// The bytes must be the conversion of v, as nothing here compares them. A null v is still bound as
// NULL, whatever utf8 holds.
void TSentencia_Lote::Liga_Texto(int i, const QString& v, const QByteArray& utf8) {
  TValor& x = valores_[i];
  x.texto = v;
  x.utf8 = utf8;
  x.fecha_texto = false;
  x.tipo = TValor::Tipo::Texto;
}
void TSentencia_Lote::Liga_Numero(int i, double v) {
  valores_[i].tipo = TValor::Tipo::Numero;
  valores_[i].numero = v;
}
void TSentencia_Lote::Liga_Entero(int i, qint64 v) {
  valores_[i].tipo = TValor::Tipo::Entero;
  valores_[i].entero = v;
}
// Texts and dates share the utf8 buffer, and fecha_texto says whose bytes it holds. A null or a
// number bound in between leaves the buffer alone, so the same date afterwards needs no new
// conversion.
void TSentencia_Lote::Liga_Fecha(int i, TFecha v) {
  TValor& x = valores_[i];
  if (!(x.fecha_texto && x.fecha == v)) {
    x.fecha = v;
    Fecha_Utf8(v, x.utf8);
    x.fecha_texto = true;
  }
  x.tipo = TValor::Tipo::Fecha;
}
void TSentencia_Lote::Liga_Nulo(int i) { valores_[i].tipo = TValor::Tipo::Nulo; }

// True when the engine's statement is ready, false when the run must go through the TQuery. The
// statement is prepared at the first run that needs it and kept until Libera.
bool TSentencia_Lote::Prepara_Directa() {
  if (!directa_) return false;
  if (sentencia_) return true;
  // The false argument keeps Qt from opening a closed connection here.
  sqlite3* base = Manejador_SQLite(QSqlDatabase::database(kConexion, false));
  if (!base) return false;
  QStringList ocurrencias;
  const QByteArray sql = Convierte_Parametros(texto_, ocurrencias).toUtf8();
  Anota_Sentencia_Preparada(texto_);
  if (sqlite3_prepare_v2(base, sql.constData(), static_cast<int>(sql.size()), &sentencia_, nullptr) != SQLITE_OK) {
    // Lanza_Error_Motor reads the message from base_, so it is set before the call.
    base_ = base;
    Lanza_Error_Motor();
  }
  base_ = base;
  return true;
}

// SQLite can roll back by itself after a serious error and return to autocommit while the wrapper
// still counts a transaction as open. A statement run then would be committed alone, outside the
// batch it belongs to.
void TSentencia_Lote::Revisa_Transaccion() const {
  if (!dmBaseDatos || !dmBaseDatos->En_Transaccion()) return;
  if (dmBaseDatos->Transaccion_Perdida() || sqlite3_get_autocommit(base_))
    throw EErrorBaseDatos(kPerdida, texto_.split(QLatin1Char('\n')));
}

void TSentencia_Lote::Lanza_Error_Motor() {
  QList<TErrorServidor> errores;
  // The message and code are taken first, because the statements below run on the same connection
  // and can replace them.
  const QString texto = QString::fromUtf8(sqlite3_errmsg(base_)).trimmed();
  errores << TErrorServidor{texto.isEmpty() ? QStringLiteral("Error desconocido de base de datos") : texto,
                            QString::number(sqlite3_extended_errcode(base_))};
  if (sentencia_) sqlite3_reset(sentencia_);
  fila_ = false;
  // The engine may have ended the run's transaction: a statement of the wrapper that cannot run
  // outside one fails, and its failure lets the connection see the loss.
  if (dmBaseDatos && dmBaseDatos->En_Transaccion() && !dmBaseDatos->Transaccion_Perdida() &&
      sqlite3_get_autocommit(base_)) {
    try {
      TQuery aviso;
      aviso.SQL.Add(QStringLiteral("ROLLBACK TO SAVEPOINT TRANSACCION_PERDIDA"));
      aviso.ExecSQL();
    } catch (const EErrorBaseDatos&) {
    }
  }
  // What is raised is the first failure; the one provoked above just serves to inform the
  // connection.
  throw EErrorBaseDatos(errores, texto_.split(QLatin1Char('\n')));
}

// Fills each placeholder from its name's value, so a repeated name is bound several times: with
// occurrences 0, 1, 0, value 0 goes to positions 1 and 3. Texts and dates are bound without a
// copy, so no value may be changed while the rows of a run are still being read.
void TSentencia_Lote::Liga_Directa() {
  for (size_t k = 0; k < ocurrencias_.size(); ++k) {
    const TValor& v = valores_[ocurrencias_[k]];
    // SQLite counts placeholders from 1.
    const int p = static_cast<int>(k) + 1;
    int rc = SQLITE_OK;
    switch (v.tipo) {
      case TValor::Tipo::Nulo: rc = Liga_Nulo_Motor(sentencia_, p); break;
      case TValor::Tipo::Texto:
        // The value stays in place until the statement runs again.
        rc = v.texto.isNull()
                 ? Liga_Nulo_Motor(sentencia_, p)
                 : Liga_Texto_Motor(sentencia_, p, v.utf8.constData(), static_cast<int>(v.utf8.size()), SQLITE_STATIC);
        break;
      case TValor::Tipo::Numero: rc = Liga_Doble_Motor(sentencia_, p, v.numero); break;
      case TValor::Tipo::Entero: rc = Liga_Entero_Motor(sentencia_, p, v.entero); break;
      case TValor::Tipo::Fecha:
        rc = Liga_Texto_Motor(sentencia_, p, v.utf8.constData(), static_cast<int>(v.utf8.size()), SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK) Lanza_Error_Motor();
  }
}

// The stored pointers follow the order of nombres_, so one index serves both lists. They hold
// while consulta_ keeps its text, and Texto clears them when it changes.
void TSentencia_Lote::Liga_Consulta() {
  // The query's parameters are looked up by name once per text.
  if (parametros_.empty())
    for (const QString& n : nombres_) parametros_.push_back(&consulta_.ParamByName(n));
  for (size_t i = 0; i < parametros_.size(); ++i) {
    TParametro& p = *parametros_[i];
    const TValor& v = valores_[i];
    switch (v.tipo) {
      case TValor::Tipo::Nulo: p.Clear(); break;
      case TValor::Tipo::Texto: p.AsString(v.texto); break;
      case TValor::Tipo::Numero: p.AsFloat(v.numero); break;
      case TValor::Tipo::Entero: p.AsInteger(v.entero); break;
      case TValor::Tipo::Fecha: p.AsDateTime(v.fecha); break;
    }
  }
}

int TSentencia_Lote::Ejecuta() {
  if (!Prepara_Directa()) {
    Liga_Consulta();
    return consulta_.ExecSQL();
  }
  Revisa_Transaccion();
  // SQLite refuses to bind values to a statement that has been stepped and not reset.
  sqlite3_reset(sentencia_);
  Liga_Directa();
  // A statement can give rows even here, and its work is finished only at SQLITE_DONE, so they are
  // stepped over.
  int rc = sqlite3_step(sentencia_);
  while (rc == SQLITE_ROW) rc = sqlite3_step(sentencia_);
  if (rc != SQLITE_DONE) Lanza_Error_Motor();
  // sqlite3_changes keeps the count of the last statement that wrote, so a read-only one would
  // report somebody else's rows.
  const int cambios = sqlite3_stmt_readonly(sentencia_) ? 0 : sqlite3_changes(base_);
  sqlite3_reset(sentencia_);
  return cambios;
}

// On the direct path this binds and no more: the first Siguiente starts the SELECT, and an error
// in running it is raised there. The TQuery path runs it here.
void TSentencia_Lote::Abre() {
  if (!Prepara_Directa()) {
    Liga_Consulta();
    consulta_.Open();
    leida_ = false;
    return;
  }
  Revisa_Transaccion();
  sqlite3_reset(sentencia_);
  fila_ = false;
  Liga_Directa();
}

// An opened TQuery already stands on its first row, so the first call does not move: with two
// rows, the calls answer row 1, row 2 and false. After a false, call Abre before reading again,
// since the engine would start the reset statement over from its first row.
bool TSentencia_Lote::Siguiente() {
  if (!sentencia_) {
    if (leida_) consulta_.Next();
    leida_ = true;
    return !consulta_.Eof();
  }
  const int rc = sqlite3_step(sentencia_);
  if (rc == SQLITE_ROW) {
    fila_ = true;
    return true;
  }
  if (rc != SQLITE_DONE) Lanza_Error_Motor();
  fila_ = false;
  sqlite3_reset(sentencia_);
  return false;
}

QVariant TSentencia_Lote::Valor(int c) const {
  // RecNo counts from 1 and the rows of Valor from 0.
  if (!sentencia_) return consulta_.Valor(consulta_.RecNo() - 1, c);
  if (!fila_) return {};
  switch (sqlite3_column_type(sentencia_, c)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qint64>(sqlite3_column_int64(sentencia_, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(sentencia_, c));
    case SQLITE_TEXT: {
      // The text is asked for before its length, because sqlite3_column_bytes measures the form
      // the column was last converted to.
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(sentencia_, c));
      return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(sentencia_, c)));
    }
    case SQLITE_BLOB: {
      const auto* b = static_cast<const char*>(sqlite3_column_blob(sentencia_, c));
      return QVariant(QByteArray(b, sqlite3_column_bytes(sentencia_, c)));
    }
    default: return {};
  }
}

// The pointer leads into textos_, which can move when a later column makes it grow: use it before
// asking for another column.
TSentencia_Lote::TTexto_Columna* TSentencia_Lote::Texto_Columna(int c) {
  if (!sentencia_ || !fila_ || sqlite3_column_type(sentencia_, c) != SQLITE_TEXT) return nullptr;
  if (c >= static_cast<int>(textos_.size())) textos_.resize(c + 1);
  TTexto_Columna& t = textos_[c];
  const char* u = reinterpret_cast<const char*>(sqlite3_column_text(sentencia_, c));
  const int n = sqlite3_column_bytes(sentencia_, c);
  // The null test marks a slot never filled. Without it, a first empty text would match the empty
  // buffer by length and come back as null.
  if (t.texto.isNull() || t.utf8.size() != n || memcmp(t.utf8.constData(), u, n) != 0) {
    // In the place of the last one: the column's bytes are never shared.
    t.utf8.resize(n);
    if (n > 0) memcpy(t.utf8.data(), u, n);
    // As Valor gives it.
    t.texto = QString::fromUtf8(u, n);
    t.fecha_leida = false;
  }
  return &t;
}

QString TSentencia_Lote::Texto(int c) {
  if (const TTexto_Columna* t = Texto_Columna(c)) return t->texto;
  return Valor_Texto(Valor(c));
}

// The date is worked out at the first request and kept with the text, so a run of rows with the
// same stored date parses it once.
TFecha TSentencia_Lote::Fecha(int c) {
  if (TTexto_Columna* t = Texto_Columna(c)) {
    if (!t->fecha_leida) {
      t->fecha = Valor_Fecha(QVariant(t->texto));
      t->fecha_leida = true;
    }
    return t->fecha;
  }
  return Valor_Fecha(Valor(c));
}

QVariant TSentencia_Lote::Valor_Consulta(int c) {
  if (!sentencia_) return consulta_.Valor(consulta_.RecNo() - 1, c);
  if (!fila_) return {};
  switch (sqlite3_column_type(sentencia_, c)) {
    case SQLITE_TEXT: return QVariant(Texto_Columna(c)->texto);
    // A null of type QString, unlike the invalid variant that Valor gives for a NULL.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    default: return Valor(c);
  }
}

// Integers, reals and blobs take the longer way through the variant, as does everything on the
// TQuery path.
QString TSentencia_Lote::Texto_Consulta(int c) {
  if (sentencia_ && fila_) {
    switch (sqlite3_column_type(sentencia_, c)) {
      case SQLITE_TEXT: return Texto_Columna(c)->texto;
      case SQLITE_NULL: return {};
      default: break;
    }
  }
  const QVariant v = Valor_Consulta(c);
  return v.isNull() ? QString() : v.toString();
}

double TSentencia_Lote::Numero_Consulta(int c) {
  if (sentencia_ && fila_) {
    switch (sqlite3_column_type(sentencia_, c)) {
      case SQLITE_FLOAT: return sqlite3_column_double(sentencia_, c);
      case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(sentencia_, c));
      case SQLITE_NULL: return 0;
      default: break;
    }
  }
  return Valor_Consulta(c).toDouble();
}

// The new value is set only once the old one could be read, so a caller that gets 0 or more can
// put it back later. Here 0 is a real setting (automatic checkpoints off), which is why failure is
// -1.
int Cambia_Puntos_Control_WAL(int iPaginas) {
  sqlite3* base = Manejador_SQLite(QSqlDatabase::database(kConexion, false));
  if (!base) return -1;
  int anterior = -1;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(base, "PRAGMA wal_autocheckpoint", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    anterior = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  if (anterior >= 0) {
    if (g_escucha_motor) g_escucha_motor->Ajustado(base, "wal_autocheckpoint", iPaginas);
    sqlite3_wal_autocheckpoint(base, iPaginas);
  }
  return anterior;
}

int Cambia_Cache_Paginas(int iTamano) {
  sqlite3* base = Manejador_SQLite(QSqlDatabase::database(kConexion, false));
  if (!base) return 0;
  int anterior = 0;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(base, "PRAGMA cache_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    anterior = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  // A size that could not be read is left as it is, since the caller would have nothing to
  // restore.
  if (anterior == 0) return 0;
  const QByteArray sql = "PRAGMA cache_size = " + QByteArray::number(iTamano);
  sqlite3_exec(base, sql.constData(), nullptr, nullptr, nullptr);
  return anterior;
}

namespace {
long long Pragma_Entero(sqlite3* base, const char* sql) {
  long long valor = -1;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(base, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    valor = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return valor;
}

void Ejecuta_Pragma(sqlite3* base, const QByteArray& sql) {
  sqlite3_exec(base, sql.constData(), nullptr, nullptr, nullptr);
}
}  // namespace

// Each number covers what the others miss: data_version moves with other connections' commits but
// not with this one's, and the total of changes counts this connection's rows. From "7 12 340",
// updating three rows here gives "7 12 343". Compare marks of the same open connection only, as
// the counts belong to it.
QByteArray Marca_Cambios_Base() {
  sqlite3* base = Manejador_SQLite(QSqlDatabase::database(kConexion, false));
  if (!base) return {};
  const long long datos = Pragma_Entero(base, "PRAGMA data_version");
  const long long esquema = Pragma_Entero(base, "PRAGMA schema_version");
  if (datos < 0 || esquema < 0) return {};
  return QByteArray::number(datos) + ' ' + QByteArray::number(esquema) + ' ' +
         QByteArray::number(static_cast<qint64>(sqlite3_total_changes64(base)));
}

TLectura_En_Memoria::TLectura_En_Memoria() {
  base_ = Manejador_SQLite(QSqlDatabase::database(kConexion, false));
  if (!base_) return;
  const long long temporal = Pragma_Entero(base_, "PRAGMA temp_store");
  // 2 is SQLite's value for memory, so nothing is done when it is already in force, and
  // temporal_anterior_ stays at -1 to tell the destructor so. Changing the store drops the
  // connection's temporary tables, so none may be needed across this object's life.
  if (temporal >= 0 && temporal != 2 && sqlite3_get_autocommit(base_)) {
    temporal_anterior_ = static_cast<int>(temporal);
    Ejecuta_Pragma(base_, "PRAGMA temp_store = MEMORY");
  }
}

// The connection must still be open here, and outside a transaction for the earlier setting to
// return.
TLectura_En_Memoria::~TLectura_En_Memoria() {
  if (!base_) return;
  if (temporal_anterior_ >= 0 && sqlite3_get_autocommit(base_))
    Ejecuta_Pragma(base_, "PRAGMA temp_store = " + QByteArray::number(temporal_anterior_));
}
