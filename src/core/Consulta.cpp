/*
 * Runs SQL text with named parameters through Qt's SQL layer and copies the whole result into
 * memory before any row is read. A change of text only marks the query; the next run or parameter
 * lookup parses it, turns the names into "?" and keeps a list that leads from each placeholder to
 * its parameter. Execution then closes the old rows, parses, prepares if needed, binds and steps.
 * On SQLite it drives the engine's own statement directly, while other drivers go through
 * QSqlQuery, and both paths fill the same value blocks and the same column index. Failures of the
 * database end in Lanza_Error, which throws.
 */
#include "Consulta.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "DM_Base_Datos.h"
#include "Registro_Sentencias.h"
#include "Valores.h"

namespace {
// Both counters go up before the outcome is known, so a statement that fails to prepare or to run
// is counted too.
std::atomic<qint64> g_sentencias{0};
std::atomic<qint64> g_preparadas{0};
std::atomic<TQuery::TObservador_Sentencias> g_observador{nullptr};

// Hash of a name that ignores letter case, without building the lower-cased copy.
size_t Hash_Nombre(QStringView s) {
  // Two names that Mismo_Nombre accepts as equal need the same hash here, or the probing in
  // Indice_Campo would miss them. "Id" and "ID" both feed 'i' and 'd' into it.
  size_t h = 1469598103934665603ull;
  for (const QChar c : s) {
    char16_t u = c.unicode();
    if (u < 128) {
      // ASCII letters are folded by arithmetic, which spares the Unicode lookup for ordinary
      // column names.
      if (u >= 'A' && u <= 'Z') u += 'a' - 'A';
    } else {
      u = c.toCaseFolded().unicode();
    }
    h = (h ^ u) * 1099511628211ull;
  }
  return h;
}

// Field names are kept for the whole process, shared by every query (they come from the
// program's statements, a bounded set): copying one into each field read by name then costs no
// reference count.
QString Nombre_Permanente(const QString& nombre) {
  // The lock covers both the lookup and the insertion, because queries on several threads share
  // this one table.
  static QMutex candado;
  static auto* nombres = new QHash<QString, QString>;
  QMutexLocker bloqueo(&candado);
  const auto it = nombres->constFind(nombre);
  if (it != nombres->constEnd()) return *it;
  // This buffer is never freed: fromRawData keeps only the pointer, and copies of the returned
  // name may live as long as the process.
  auto* datos = new QChar[std::max<qsizetype>(nombre.size(), 1)];
  std::copy(nombre.cbegin(), nombre.cend(), datos);
  const QString permanente = QString::fromRawData(datos, nombre.size());
  nombres->insert(nombre, permanente);
  return permanente;
}

bool Mismo_Nombre(QStringView a, QStringView b) {
  return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The engine's statement behind a query of the SQLite driver; null for another driver or once
// the driver has finalized it.
sqlite3_stmt* Sentencia_Motor(const QSqlQuery& q) {
  const QSqlResult* r = q.result();
  if (!r) return nullptr;
  const QVariant h = r->handle();
  // What the handle holds depends on the driver, so its type name must match before the cast below
  // reads it as a statement pointer.
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return nullptr;
  return *static_cast<sqlite3_stmt* const*>(h.constData());
}

// The driver's rules for binding: what it takes as NULL, and how each kind of value goes.
bool Es_Nulo_Para_Driver(const QVariant& v) {
  if (v.isNull()) return true;
  // In Qt 6 a QVariant holding a null QString or an invalid date does not report itself as null,
  // so the value inside is examined for each type.
  switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid: return static_cast<const QUuid*>(v.constData())->isNull();
    default: return false;
  }
}

int Liga_Texto(sqlite3_stmt* st, int i, const QString& texto, void (*destino)(void*)) {
  return Liga_Texto16_Motor(st, i, texto, destino);
}

// A text as the engine keeps it (UTF-8), in a buffer of the query that outlives the run.
int Liga_Utf8(sqlite3_stmt* st, int i, const QString& texto, QByteArray& destino) {
  Texto_Utf8(texto, destino);
  // SQLITE_STATIC makes the engine keep the pointer instead of a copy, so destino must stay alive
  // and unchanged until the statement has run.
  return Liga_Texto_Motor(st, i, destino.constData(), static_cast<int>(destino.size()), SQLITE_STATIC);
}

// A date in its stored text, written straight into the parameter's bytes.
int Liga_Fecha(sqlite3_stmt* st, int i, TFecha fecha, QByteArray& destino) {
  Fecha_Utf8(fecha, destino);
  return Liga_Texto_Motor(st, i, destino.constData(), static_cast<int>(destino.size()), SQLITE_STATIC);
}

// The value stays alive in its parameter until the statement has run.
int Liga_Valor(sqlite3_stmt* st, int i, const QVariant& v) {
  if (Es_Nulo_Para_Driver(v)) return Liga_Nulo_Motor(st, i);
  // Values that already exist inside the variant can be bound without a copy. Texts built here,
  // such as a formatted time, are temporaries that die on return, so they go with SQLITE_TRANSIENT
  // and the engine copies them.
  switch (v.typeId()) {
    case QMetaType::QByteArray: {
      const auto* b = static_cast<const QByteArray*>(v.constData());
      return Liga_Blob_Motor(st, i, b->constData(), static_cast<int>(b->size()));
    }
    case QMetaType::Int:
    case QMetaType::Bool: return Liga_Entero_Motor(st, i, v.toInt());
    case QMetaType::Double: return Liga_Doble_Motor(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return Liga_Entero_Motor(st, i, v.toLongLong());
    case QMetaType::QDateTime: return Liga_Texto(st, i, v.toDateTime().toString(Qt::ISODateWithMs), SQLITE_TRANSIENT);
    case QMetaType::QTime:
      return Liga_Texto(st, i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")), SQLITE_TRANSIENT);
    case QMetaType::QString: return Liga_Texto(st, i, *static_cast<const QString*>(v.constData()), SQLITE_STATIC);
    default: return Liga_Texto(st, i, v.toString(), SQLITE_TRANSIENT);
  }
}

// A column's type as the driver reads its declared type (letter case ignored).
QMetaType::Type Tipo_De_Declaracion(const char* declarado) {
  const auto es = [declarado](const char* t) { return qstricmp(declarado, t) == 0; };
  if (es("integer") || es("int")) return QMetaType::Int;
  // "numeric" is compared by its first seven characters, so "NUMERIC(10,2)" reads as Double. The
  // other names must match whole, and a declaration such as "VARCHAR(20)" falls through to
  // QString.
  if (es("double") || es("float") || es("real") || qstrnicmp(declarado, "numeric", 7) == 0) return QMetaType::Double;
  if (es("blob")) return QMetaType::QByteArray;
  if (es("boolean") || es("bool")) return QMetaType::Bool;
  return QMetaType::QString;
}

// A column of the current row, of the kind the driver gives.
QVariant Valor_Motor(sqlite3_stmt* st, int c) {
  switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, c));
    // A NULL becomes a typed null: the variant is valid, yet isNull() is true.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
      const auto* datos = static_cast<const char*>(sqlite3_column_blob(st, c));
      // The bytes are copied because the engine's pointer is good only until the next step or
      // reset.
      return QVariant(QByteArray(datos, sqlite3_column_bytes(st, c)));
    }
    default: {
      // Read as the engine keeps it: no conversion inside the engine, one pass here.
      const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      return QVariant(QString::fromUtf8(texto, sqlite3_column_bytes(st, c)));
    }
  }
}

bool Es_Inicio_Nombre(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool Es_Parte_Nombre(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
}  // namespace

// A name is listed once for each time it appears, repeats included. "a = :A OR b = :B OR c = :a"
// becomes "a = ? OR b = ? OR c = ?" with the names A, B, a; Analiza merges the repeats.
QString Convierte_Parametros(const QString& sql, QStringList& nombres) {
  nombres.clear();
  QString salida;
  salida.reserve(sql.size());
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql[i];
    // Literals and quoted names are copied as they stand.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
      // A doubled quote needs no special case: 'it''s' is copied as two literals side by side,
      // 'it' and 's'. A literal left open runs to the end of the text, where mid() stops by
      // itself.
      const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      qsizetype j = i + 1;
      while (j < n && sql[j] != cierre) ++j;
      salida += sql.mid(i, j - i + 1);
      i = j;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      qsizetype j = i;
      while (j < n && sql[j] != QLatin1Char('\n')) ++j;
      salida += sql.mid(i, j - i);
      // Stepping back one lets the loop land on the newline, which is then copied as an ordinary
      // character and still ends the comment for the engine.
      i = j - 1;
      continue;
    }
    if (c == QLatin1Char(':') && i + 1 < n) {
      if (sql[i + 1] == QLatin1Char(':')) {  // "::" is not a placeholder
        salida += QLatin1String("::");
        // Both colons are consumed together; otherwise the second one in "x::text" would be taken
        // as the start of a placeholder named text.
        ++i;
        continue;
      }
      // The name must start with a letter or underscore, and the colon must not follow a name
      // character, so "a:b" and ":1" stay as written.
      if (Es_Inicio_Nombre(sql[i + 1]) && (i == 0 || !Es_Parte_Nombre(sql[i - 1]))) {
        qsizetype j = i + 1;
        while (j < n && Es_Parte_Nombre(sql[j])) ++j;
        nombres << sql.mid(i + 1, j - i - 1);
        salida += QLatin1Char('?');
        i = j - 1;
        continue;
      }
    }
    salida += c;
  }
  return salida;
}

// ---- TSQLTexto ----

void TSQLTexto::Clear() {
  lineas_.clear();
  query_->Texto_Cambiado();
}

void TSQLTexto::Add(const QString& linea) {
  lineas_ << linea;
  query_->Texto_Cambiado();
}

void TSQLTexto::Text(const QString& texto) {
  // An empty text still leaves one empty line, so Vacio() is false after Text("") and true after
  // Clear().
  lineas_ = texto.split(QLatin1Char('\n'));
  query_->Texto_Cambiado();
}

// ---- TCampo ----

QString TCampo::AsString() const { return Valor_Texto(valor_); }
double TCampo::AsFloat() const { return Valor_Numero(valor_); }
// The value is read as 64 bits and then narrowed, so a column that can exceed the int range has to
// be read with AsLargeInt.
int TCampo::AsInteger() const { return static_cast<int>(AsLargeInt()); }
qint64 TCampo::AsLargeInt() const { return Valor_Entero(valor_); }
TFecha TCampo::AsDateTime() const { return Valor_Fecha(valor_); }
bool TCampo::AsBoolean() const { return Valor_Booleano(valor_); }

// ---- TParametro ----

const QVariant& TParametro::Value() const {
  // The converted date is cached in valor_ while es_fecha_ stays true. Binding tests es_fecha_
  // first and goes on using fecha_, so asking for the value does not change what is sent.
  if (es_fecha_ && !valor_.isValid()) valor_ = fecha_.A_QDateTime_Sin_Zona();
  return valor_;
}

void TParametro::Clear() {
  valor_ = QVariant();
  es_fecha_ = false;
  es_texto_ = false;
}
void TParametro::Value(const QVariant& v) {
  valor_ = v;
  es_fecha_ = false;
  es_texto_ = false;
}
// A value of the kind the parameter already holds is written in place.
template <class T>
bool Escribe_En_Su_Lugar(QVariant& valor, const T& v) {
  // On a false return nothing has been written, and the caller must go through Value(), which
  // replaces the variant.
  if (valor.typeId() != QMetaType::fromType<T>().id() || valor.isNull()) return false;
  *static_cast<T*>(valor.data()) = v;
  return true;
}

void TParametro::AsString(const QString& v) {
  // es_texto_ guarantees that valor_ holds a QString, even a null one, so it can be overwritten
  // without testing the type.
  if (es_texto_) {
    *static_cast<QString*>(valor_.data()) = v;
    return;
  }
  if (es_fecha_ || !Escribe_En_Su_Lugar(valor_, v)) Value(v);
  // The flag is set last because Value() above clears it. A null QString also keeps the flag and
  // is recognised as NULL when it is bound.
  es_texto_ = true;
}
void TParametro::AsFloat(double v) {
  // A parameter that held a date has to go through Value(), which clears es_fecha_; otherwise the
  // old date would still be bound in place of the number.
  if (es_fecha_ || !Escribe_En_Su_Lugar(valor_, v)) Value(v);
}
void TParametro::AsInteger(qint64 v) {
  if (es_fecha_ || !Escribe_En_Su_Lugar(valor_, v)) Value(v);
}
// Stored as the integer 1 or 0, so it is bound as a number and not as a boolean.
void TParametro::AsBoolean(bool v) { Value(v ? 1 : 0); }
void TParametro::AsDateTime(TFecha v) {
  // Emptying valor_ drops the conversion cached for an earlier date, so Value() builds it again
  // from the new fecha_.
  valor_ = QVariant();
  fecha_ = v;
  es_fecha_ = true;
  es_texto_ = false;
}
void TParametro::AsFecha_O_Nulo(TFecha v) {
  if (v.Es_Nula())
    Clear();
  else
    AsDateTime(v);
}

// ---- TQuery ----

TQuery::TQuery(QString conexion, QString nombre) : conexion_(std::move(conexion)), nombre_(std::move(nombre)) {}

TQuery::~TQuery() = default;

void TQuery::ConnectionName(const QString& conexion) {
  if (conexion == conexion_) return;
  // Rows and prepared statement belong to the old connection, so both go before the name changes.
  // The text and the parameter values stay, and the next run prepares on the new connection.
  Close();
  Unprepare();
  conexion_ = conexion;
}

void TQuery::Texto_Cambiado() {
  // Any change of the text discards the rows at once, while parsing waits, so a statement built
  // with ten calls to Add is parsed once.
  Close();
  texto_cambiado_ = true;
}

void TQuery::Analiza() {
  if (!texto_cambiado_) return;
  texto_cambiado_ = false;
  QString texto = SQL.Text();
  // The same text again keeps its parameters and its prepared statement.
  if (texto == texto_) return;
  Unprepare();
  texto_ = std::move(texto);
  QStringList nombres;
  sql_convertido_ = Convierte_Parametros(texto_, nombres);
  // Keeps the values of parameters whose names stay, as the system's queries do.
  std::vector<TParametro> anteriores = std::move(params_);
  params_.clear();
  // Each distinct name gets one entry in params_, and ocurrencias_ holds one index per
  // placeholder. The names A, B, a give the parameters A and B and the occurrences 0, 1, 0, so one
  // value set by name reaches both places.
  ocurrencias_.clear();
  for (const QString& nombre : nombres) {
    int indice = -1;
    for (size_t i = 0; i < params_.size() && indice < 0; ++i)
      if (Mismo_Nombre(params_[i].nombre_, nombre)) indice = static_cast<int>(i);
    if (indice < 0) {
      TParametro p;
      for (const TParametro& a : anteriores)
        if (Mismo_Nombre(a.nombre_, nombre)) {
          p = a;
          break;
        }
      // A value carried over brings the old spelling with it. The new spelling replaces it, since
      // Busca_Param compares names exactly.
      p.nombre_ = nombre;
      params_.push_back(std::move(p));
      indice = static_cast<int>(params_.size()) - 1;
    }
    ocurrencias_.push_back(indice);
  }
}

int TQuery::ParamCount() const {
  // The text may have changed since it was last parsed, so even this const question has to parse
  // it first.
  const_cast<TQuery*>(this)->Analiza();
  return static_cast<int>(params_.size());
}

template <typename TNombre>
TParametro* TQuery::Busca_Param(TNombre nombre) {
  Analiza();
  // Most callers write the name as the text does, and set the parameters in the text's order.
  const size_t n = params_.size();
  // The search starts after the last parameter found and wraps round: with three parameters and a
  // start of 2 it visits 2, 0, 1. Parameters set in text order are thus found at the first
  // comparison. A start beyond the end, after the last parameter or with a shorter text, falls
  // back to 0.
  for (size_t k = 0, i = siguiente_param_ < n ? siguiente_param_ : 0; k < n; ++k, i = i + 1 < n ? i + 1 : 0)
    if (params_[i].nombre_ == nombre) {
      siguiente_param_ = i + 1;
      return &params_[i];
    }
  return nullptr;
}

TParametro* TQuery::FindParam(const QString& nombre) {
  if (TParametro* p = Busca_Param<const QString&>(nombre)) return p;
  // Reached when no spelling matches exactly. Busca_Param has already parsed the text, so params_
  // is up to date.
  for (TParametro& p : params_)
    if (Mismo_Nombre(p.nombre_, nombre)) return &p;
  return nullptr;
}

TParametro* TQuery::FindParam(QLatin1StringView nombre) {
  if (TParametro* p = Busca_Param(nombre)) return p;
  return FindParam(QString(nombre));
}

TParametro& TQuery::ParamByName(const QString& nombre) {
  if (TParametro* p = FindParam(nombre)) return *p;
  throw EErrorBaseDatos(QStringLiteral("Parámetro no encontrado: ") + nombre, SQL.Lineas());
}

TParametro& TQuery::ParamByName(QLatin1StringView nombre) {
  if (TParametro* p = FindParam(nombre)) return *p;
  throw EErrorBaseDatos(QStringLiteral("Parámetro no encontrado: ") + nombre, SQL.Lineas());
}

void TQuery::Lanza_Error(const QSqlError& error) {
  // The database may have ended the transaction on its own: the connection asks the driver.
  if (dmBaseDatos && conexion_ == dmBaseDatos->Nombre_Conexion()) dmBaseDatos->Revisa_Transaccion();
  QList<TErrorServidor> errores;
  QString texto = error.databaseText().trimmed();
  // Some errors carry only the driver's text, such as the parameter count mismatch raised in
  // Ejecuta_En_Motor.
  if (texto.isEmpty()) texto = error.driverText().trimmed();
  const QStringList codigos = error.nativeErrorCode().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QStringList partes = texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Messages and codes are paired by position: three lines with the codes "10;20" give the third
  // message an empty code.
  for (int i = 0; i < partes.size(); ++i)
    errores << TErrorServidor{partes[i].trimmed(), i < codigos.size() ? codigos[i] : QString()};
  if (errores.isEmpty()) errores << TErrorServidor{QStringLiteral("Error desconocido de base de datos"), {}};
  throw EErrorBaseDatos(errores, SQL.Lineas());
}

void TQuery::Prepara() {
  // A prepared statement is reused only while its driver is open and, on SQLite, while the driver
  // still reports the same engine statement. Stepping a finalized one would be use of freed
  // memory, so a mismatch prepares again.
  if (preparada_) {
    const QSqlDriver* driver = consulta_->driver();
    // Its connection was closed since, perhaps opened again: the driver finalized the statement.
    if (driver && driver->isOpen() && (!sentencia_ || Sentencia_Motor(*consulta_) == sentencia_)) return;
    Unprepare();
  }
  QSqlDatabase db = QSqlDatabase::database(conexion_, false);
  if (!db.isValid() || !db.isOpen())
    throw EErrorBaseDatos(QStringLiteral("La conexión \"") + conexion_ + QStringLiteral("\" no está abierta"),
                          SQL.Lineas());
  consulta_ = std::make_unique<QSqlQuery>(db);
  // Rows are copied out as they arrive, so the driver need not keep those already passed.
  consulta_->setForwardOnly(true);
  ++g_preparadas;
  Anota_Sentencia_Preparada(texto_);
  if (!consulta_->prepare(sql_convertido_)) {
    // The error is copied out before the query that holds it is destroyed.
    const QSqlError error = consulta_->lastError();
    consulta_.reset();
    Lanza_Error(error);
  }
  fechas_como_texto_ = db.driver()->dbmsType() == QSqlDriver::SQLite;
  // A null pointer here is what sends Ejecuta down the driver's path.
  sentencia_ = fechas_como_texto_ ? Sentencia_Motor(*consulta_) : nullptr;
  // Set only after everything above succeeded, so a failed preparation is tried again on the next
  // run.
  preparada_ = true;
}

void TQuery::Toma_Columnas_Motor(bool con_fila) {
  sqlite3_stmt* st = sentencia_;
  const int n = sqlite3_column_count(st);
  tipos_.resize(n);
  declarados_.resize(n, nullptr);
  for (int c = 0; c < n; ++c) {
    // The engine keeps a column's declared type while it keeps the statement.
    const char* declarado = sqlite3_column_decltype(st, c);
    if (declarado && *declarado) {
      if (declarado != declarados_[c]) {
        tipos_[c] = Tipo_De_Declaracion(declarado);
        declarados_[c] = declarado;
      }
      continue;
    }
    declarados_[c] = nullptr;
    // An expression: by the first row's value.
    switch (con_fila ? sqlite3_column_type(st, c) : SQLITE_NULL) {
      case SQLITE_INTEGER: tipos_[c] = QMetaType::Int; break;
      case SQLITE_FLOAT: tipos_[c] = QMetaType::Double; break;
      case SQLITE_BLOB: tipos_[c] = QMetaType::QByteArray; break;
      case SQLITE_TEXT: tipos_[c] = QMetaType::QString; break;
      // An expression has no declared type, so with no row, or with NULL in the first one, there
      // is nothing to judge by.
      default: tipos_[c] = QMetaType::UnknownType;
    }
  }
  // The names stay while the statement stays; the engine gives them again only after it
  // prepared the statement anew (a changed schema).
  bool iguales = n == static_cast<int>(nombres_motor_.size()) && n == campos_.size();
  for (int c = 0; c < n && iguales; ++c) iguales = std::strcmp(sqlite3_column_name(st, c), nombres_motor_[c]) == 0;
  if (iguales) return;
  nombres_motor_.clear();
  QStringList nombres;
  for (int c = 0; c < n; ++c) {
    // The name is kept as a copy, because the engine may release its own when it prepares the
    // statement anew, and the next run compares against this one.
    nombres_motor_.emplace_back(sqlite3_column_name(st, c));
    // As the driver names it: without quotes.
    nombres << QString::fromUtf8(nombres_motor_.back()).remove(QLatin1Char('"'));
  }
  Indexa_Campos(nombres);
}

void TQuery::Falla_Motor(int codigo, const char* contexto) {
  sqlite3_stmt* st = sentencia_;
  // As the driver does: a generic error gives its specific code on reset.
  if (codigo == SQLITE_ERROR) codigo = sqlite3_reset(st);
  // The message is copied before the next call, since later calls on the connection may overwrite
  // it.
  const QString texto = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
  sqlite3_reset(st);
  Lanza_Error(QSqlError(QString::fromLatin1(contexto), texto, QSqlError::StatementError, QString::number(codigo)));
}

void TQuery::Ejecuta_En_Motor(bool lee_resultado) {
  sqlite3_stmt* st = sentencia_;
  // SQLite refuses to bind to a statement that has been stepped and not reset.
  sqlite3_reset(st);
  // There is one buffer per placeholder and not per parameter, so a name used twice has two. The
  // vector does not shrink, and the buffers are reused on later runs.
  if (textos_ligados_.size() < ocurrencias_.size()) textos_ligados_.resize(ocurrencias_.size());
  // A bare "?" in the text counts for the engine but has no entry in ocurrencias_: "a = :A AND b =
  // ?" gives 2 against 1 and is rejected before anything is bound.
  if (sqlite3_bind_parameter_count(st) != static_cast<int>(ocurrencias_.size()))
    Lanza_Error(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
  for (size_t i = 0; i < ocurrencias_.size(); ++i) {
    const TParametro& p = params_[ocurrencias_[i]];
    // SQLite numbers parameters from 1; the driver's path in Ejecuta counts from 0.
    const int posicion = static_cast<int>(i) + 1;
    int rc;
    // Dates are tested first because their valor_ is either empty or a cached QDateTime, and
    // neither is what should be stored.
    if (p.es_fecha_) {
      rc = Liga_Fecha(st, posicion, p.fecha_, textos_ligados_[i]);
    } else if (p.es_texto_) {
      const QString& texto = *static_cast<const QString*>(p.valor_.constData());
      rc = texto.isNull() ? Liga_Nulo_Motor(st, posicion) : Liga_Utf8(st, posicion, texto, textos_ligados_[i]);
    } else if (p.valor_.typeId() == QMetaType::QString && !Es_Nulo_Para_Driver(p.valor_)) {
      rc = Liga_Utf8(st, posicion, *static_cast<const QString*>(p.valor_.constData()), textos_ligados_[i]);
    } else {
      rc = Liga_Valor(st, posicion, p.valor_);
    }
    if (rc != SQLITE_OK) Falla_Motor(rc, "Unable to bind parameters");
  }
  ++g_sentencias;
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Falla_Motor(rc, "Unable to fetch row");
  const int n = sqlite3_column_count(st);
  // sqlite3_changes keeps the count of the last statement that modified rows, so after a SELECT it
  // would report an earlier one's; a statement with columns gives 0.
  filas_afectadas_ = n > 0 ? 0 : sqlite3_changes(sqlite3_db_handle(st));
  if (lee_resultado && n > 0) {
    // The columns are taken after the first step: that step may prepare the statement again for a
    // changed schema, and its row supplies the types of expressions.
    Toma_Columnas_Motor(rc == SQLITE_ROW);
    while (rc == SQLITE_ROW) {
      for (int c = 0; c < n; ++c) {
        // The high bits choose the block and the low 11 bits the place in it: value 5000 goes to
        // block 2, place 904. Full blocks do not move when another is added, and Valor uses the
        // same arithmetic.
        const size_t b = valores_ >> kBitsBloque;
        if (b == bloques_.size()) bloques_.push_back(std::make_unique<QVariant[]>(kValoresBloque));
        bloques_[b][valores_ & (kValoresBloque - 1)] = Valor_Motor(st, c);
        ++valores_;
      }
      ++filas_;
      rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE) {
      // Rows read before the failure are dropped, so the caller does not find a partial result
      // after catching the error.
      Close();
      Falla_Motor(rc, "Unable to fetch row");
    }
    activa_ = true;
  }
  // Resetting ends the engine's read, so the statement holds no lock while the caller walks the
  // copied rows.
  sqlite3_reset(st);
}

void TQuery::Toma_Columnas() {
  const QSqlRecord registro = consulta_->record();
  const int n = registro.count();
  tipos_.resize(n);
  for (int c = 0; c < n; ++c) tipos_[c] = static_cast<QMetaType::Type>(registro.field(c).metaType().id());
  bool iguales = n == campos_.size();
  for (int c = 0; c < n && iguales; ++c) iguales = registro.fieldName(c) == campos_[c];
  if (iguales) return;
  QStringList nombres;
  for (int c = 0; c < n; ++c) nombres << registro.fieldName(c);
  Indexa_Campos(nombres);
}

void TQuery::Indexa_Campos(const QStringList& nombres) {
  const int n = static_cast<int>(nombres.size());
  // These entries hold column numbers of the previous index and would answer with the wrong
  // column.
  for (TNombreVisto& v : vistos_) v = {};
  campos_.clear();
  hash_campos_.clear();
  // The size is a power of two, so a mask replaces the division, and at least twice the column
  // count, so a free slot always ends the probing. Five columns give 16 slots.
  size_t tamano = 8;
  while (tamano < 2 * static_cast<size_t>(n)) tamano *= 2;
  ranuras_.assign(tamano, -1);
  for (int c = 0; c < n; ++c) {
    campos_ << Nombre_Permanente(nombres[c]);
    const size_t h = Hash_Nombre(campos_.back());
    hash_campos_.push_back(h);
    size_t r = h & (tamano - 1);
    while (ranuras_[r] >= 0) {
      // A repeated name answers with its first column.
      if (Mismo_Nombre(campos_[ranuras_[r]], campos_.back())) break;
      r = (r + 1) & (tamano - 1);
    }
    if (ranuras_[r] < 0) ranuras_[r] = c;
  }
}

void TQuery::Ejecuta(bool lee_resultado) {
  Close();
  Analiza();
  // Once the engine has rolled the transaction back, this statement would run without the work
  // that preceded it, so it is refused before it is prepared or counted.
  if (dmBaseDatos && dmBaseDatos->Transaccion_Perdida() && conexion_ == dmBaseDatos->Nombre_Conexion())
    throw EErrorBaseDatos(
        QStringLiteral("La base de datos deshizo la transacción en curso: la sentencia no se ejecuta"), SQL.Lineas());
  Prepara();
  if (sentencia_) return Ejecuta_En_Motor(lee_resultado);
  for (size_t i = 0; i < ocurrencias_.size(); ++i) {
    const TParametro& p = params_[ocurrencias_[i]];
    const int posicion = static_cast<int>(i);
    // A date goes as stored text on SQLite and as a QDateTime elsewhere. A parameter never set, or
    // cleared, goes as a null of text type, so the driver still receives a type.
    if (p.es_fecha_)
      consulta_->bindValue(posicion, fechas_como_texto_ ? QVariant(p.fecha_.Texto_Almacen())
                                                        : QVariant(p.fecha_.A_QDateTime_Sin_Zona()));
    else if (!p.valor_.isValid())
      consulta_->bindValue(posicion, QVariant(QMetaType::fromType<QString>()));
    else
      consulta_->bindValue(posicion, p.valor_);
  }
  ++g_sentencias;
  if (!consulta_->exec()) {
    const QSqlError error = consulta_->lastError();
    consulta_->finish();
    Lanza_Error(error);
  }
  const bool seleccion = consulta_->isSelect();
  filas_afectadas_ = seleccion ? 0 : consulta_->numRowsAffected();
  if (lee_resultado && seleccion) {
    Toma_Columnas();
    const int n = static_cast<int>(campos_.size());
    while (consulta_->next()) {
      for (int c = 0; c < n; ++c) {
        const size_t b = valores_ >> kBitsBloque;
        if (b == bloques_.size()) bloques_.push_back(std::make_unique<QVariant[]>(kValoresBloque));
        bloques_[b][valores_ & (kValoresBloque - 1)] = consulta_->value(c);
        ++valores_;
      }
      ++filas_;
    }
    // next() returns false both at the end of the rows and on a failure; the last error tells them
    // apart.
    const QSqlError error = consulta_->lastError();
    if (error.isValid()) {
      consulta_->finish();
      Close();
      Lanza_Error(error);
    }
    activa_ = true;
  }
  // Frees the driver's result but leaves the statement prepared for the next run.
  consulta_->finish();
}

void TQuery::Open() { Ejecuta(true); }

int TQuery::ExecSQL() {
  Ejecuta(false);
  return filas_afectadas_;
}

void TQuery::Close() {
  activa_ = false;
  fila_ = 0;
  filas_ = 0;
  // The values go; the blocks stay for the next execution, up to a result of moderate size.
  for (size_t i = 0; i < valores_; ++i) bloques_[i >> kBitsBloque][i & (kValoresBloque - 1)] = QVariant();
  valores_ = 0;
  // 64 blocks of 2048 values keep at most 131072 empty variants; a larger result gives the rest of
  // its memory back.
  if (bloques_.size() > 64) bloques_.resize(64);
}

void TQuery::Unprepare() {
  // Destroying the query finalizes the engine's statement, so the borrowed pointer is cleared with
  // it. Parameters and parsed text survive. Valor checks positions against campos_, so rows still
  // open can no longer be read after this.
  consulta_.reset();
  sentencia_ = nullptr;
  preparada_ = false;
  campos_.clear();
  nombres_motor_.clear();
  hash_campos_.clear();
  ranuras_.clear();
  for (TNombreVisto& v : vistos_) v = {};
}

int TQuery::Indice_Campo(const QString& nombre) const {
  if (!activa_ || ranuras_.empty()) return -1;
  // A literal's text lives as long as the program and never changes: its address names it.
  const bool literal = !nombre.data_ptr().isMutable() && !nombre.isEmpty();
  if (literal)
    for (const TNombreVisto& v : vistos_)
      if (v.texto == nombre.constData() && v.largo == nombre.size()) return v.campo;
  const size_t h = Hash_Nombre(nombre);
  const size_t mascara = ranuras_.size() - 1;
  int encontrado = -1;
  for (size_t r = h & mascara; ranuras_[r] >= 0 && encontrado < 0; r = (r + 1) & mascara) {
    const int c = ranuras_[r];
    // The stored hash is compared first, so names are compared only when a match is likely.
    if (hash_campos_[c] == h && (campos_[c] == nombre || Mismo_Nombre(campos_[c], nombre))) encontrado = c;
  }
  // Only literals are remembered, since the address of a temporary string could later belong to
  // another name. The eight entries are replaced in turn, the oldest first.
  if (literal && encontrado >= 0)
    vistos_[proximo_visto_++ % std::size(vistos_)] = {nombre.constData(), nombre.size(), encontrado};
  return encontrado;
}

void TQuery::Fuera_Del_Resultado(int fila, int campo) const {
  throw EErrorBaseDatos(campo < 0 || campo >= campos_.size()
                            ? QStringLiteral("Campo no encontrado en la posición ") + QString::number(campo)
                            : QStringLiteral("Fila fuera del resultado: ") + QString::number(fila),
                        SQL.Lineas());
}

TCampo TQuery::FieldByName(const QString& nombre) const {
  const int c = Indice_Campo(nombre);
  if (c < 0) throw EErrorBaseDatos(QStringLiteral("Campo no encontrado: ") + nombre, SQL.Lineas());
  return Fields(c);
}

TCampo TQuery::Fields(int i) const {
  // Past the last row, or on an empty result, the field comes back null instead of raising an
  // error.
  if (Eof()) return TCampo(campos_.value(i), QVariant());
  return TCampo(campos_[i], Valor(fila_, i));
}

bool TQuery::Locate(const QString& campo, const QVariant& valor) {
  const int c = Indice_Campo(campo);
  if (c < 0) return false;
  // Values are compared as trimmed text with letter case respected, so 5 matches " 5 ", and an
  // empty search matches a NULL. The scan starts at the first row, and a failed search leaves the
  // current row where it was.
  const QString buscado = valor.toString().trimmed();
  for (int f = 0; f < filas_; ++f)
    if (Valor(f, c).toString().trimmed() == buscado) {
      fila_ = f;
      return true;
    }
  return false;
}

qint64 TQuery::Sentencias_Ejecutadas() { return g_sentencias.load(); }
qint64 TQuery::Sentencias_Preparadas() { return g_preparadas.load(); }
void TQuery::Observa_Sentencias(TObservador_Sentencias observador) { g_observador.store(observador); }

TEscucha_Motor* g_escucha_motor = nullptr;
// Only the pointer is kept, so the listener must stay alive until another one or nullptr replaces
// it.
void Escucha_Motor(TEscucha_Motor* escucha) { g_escucha_motor = escucha; }

void Anota_Sentencia_Preparada(const QString& sql) {
  // The pointer is loaded once, so the one tested is the one called even if another thread
  // replaces it in between.
  if (const TQuery::TObservador_Sentencias observador = g_observador.load()) observador(sql);
  if (g_escucha_motor) g_escucha_motor->Preparada(sql);
}
