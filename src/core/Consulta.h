#pragma once
// Query wrapper with the system's habits: clear the text, add lines, bind named parameters,
// open or execute, read fields by name, close. Parameter names match without regard to
// letter case. Every result is read completely when the query opens, so no driver ever
// needs several open results on one connection. Driver errors raise EErrorBaseDatos.
//
// A query belongs to one routine. A routine that reads rows uses a query of its own: a local
// `TQuery q;` when it runs rarely, or, when it runs often, a module member used by that routine
// alone and named after it, whose text is set once
//   if (q.SQL.Vacio()) { q.SQL.Add(...); }
// and whose parameters are bound on each call. No query is shared by several routines, so a
// routine it calls can never clear its rows. The placeholders are parsed once per change of the
// text, when the statement runs or its parameters are first asked for, and the prepared
// statement is kept while the text stays the same (also when it is cleared and added again).
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

#include "Error_Base_Datos.h"
#include "Fecha.h"

class TQuery;
struct sqlite3_stmt;

// The statement text, line by line.
class TSQLTexto {
 public:
  void Clear();
  void Add(const QString& linea);
  void Text(const QString& texto);  // replaces the whole text
  QString Text() const { return lineas_.join(QLatin1Char('\n')); }
  const QStringList& Lineas() const { return lineas_; }
  bool Vacio() const { return lineas_.isEmpty(); }

 private:
  friend class TQuery;
  explicit TSQLTexto(TQuery* q) : query_(q) {}
  TQuery* query_;
  QStringList lineas_;
};

// A value read from a result row, with the system's rules for nulls.
class TCampo {
 public:
  TCampo() = default;
  TCampo(const QString& nombre, const QVariant& valor) : nombre_(nombre), valor_(valor) {}

  const QString& FieldName() const { return nombre_; }
  bool IsNull() const { return valor_.isNull() || !valor_.isValid(); }
  const QVariant& Value() const { return valor_; }
  QString AsString() const;   // null reads as empty
  double AsFloat() const;     // null reads as 0
  int AsInteger() const;      // null reads as 0
  qint64 AsLargeInt() const;  // null reads as 0
  TFecha AsDateTime() const;  // null reads as the zero date
  bool AsBoolean() const;

 private:
  QString nombre_;
  QVariant valor_;
};

class TParametro {
 public:
  const QString& Name() const { return nombre_; }
  // A date reads as a QDateTime, made when it is first asked for.
  const QVariant& Value() const;
  bool IsNull() const { return !es_fecha_ && valor_.isNull(); }
  bool Es_Fecha() const { return es_fecha_; }
  TFecha Fecha() const { return fecha_; }

  void Clear();  // binds NULL
  void Value(const QVariant& v);
  void AsString(const QString& v);
  void AsFloat(double v);
  void AsInteger(qint64 v);
  void AsBoolean(bool v);
  void AsDateTime(TFecha v);      // the zero date is bound as a date
  void AsFecha_O_Nulo(TFecha v);  // the zero date is bound as NULL

 private:
  friend class TQuery;
  QString nombre_;
  mutable QVariant valor_;  // for a date, empty until Value() asks for it
  bool es_fecha_ = false;
  bool es_texto_ = false;  // valor_ holds a QString set by AsString
  TFecha fecha_;
};

class TQuery {
 public:
  explicit TQuery(QString conexion = QStringLiteral("ZEVSERVER"), QString nombre = {});
  ~TQuery();
  TQuery(const TQuery&) = delete;
  TQuery& operator=(const TQuery&) = delete;

  TSQLTexto SQL{this};

  const QString& objectName() const { return nombre_; }
  const QString& ConnectionName() const { return conexion_; }
  void ConnectionName(const QString& conexion);

  TParametro& ParamByName(const QString& nombre);
  TParametro* FindParam(const QString& nombre);
  // A name in Latin-1 (QLatin1String, a literal) is looked up without building a QString.
  TParametro& ParamByName(QLatin1StringView nombre);
  TParametro* FindParam(QLatin1StringView nombre);
  TParametro& ParamByName(const char* nombre) { return ParamByName(QLatin1StringView(nombre)); }
  TParametro* FindParam(const char* nombre) { return FindParam(QLatin1StringView(nombre)); }
  int ParamCount() const;

  // Runs the statement and reads its whole result.
  void Open();
  // Runs a statement without result; returns the rows affected.
  int ExecSQL();
  void Close();
  void Unprepare();
  bool Active() const { return activa_; }
  int RowsAffected() const { return filas_afectadas_; }

  // Navigation over the result read.
  bool Eof() const { return fila_ >= filas_; }
  bool Bof() const { return fila_ <= 0; }
  void First() { fila_ = 0; }
  void Next() {
    if (fila_ < RecordCount()) ++fila_;
  }
  void Prior() {
    if (fila_ > 0) --fila_;
  }
  void Last() { fila_ = RecordCount() > 0 ? RecordCount() - 1 : 0; }
  int RecNo() const { return fila_ + 1; }
  void RecNo(int n) { fila_ = n - 1; }
  int RecordCount() const { return filas_; }
  bool IsEmpty() const { return filas_ == 0; }
  bool Locate(const QString& campo, const QVariant& valor);

  int FieldCount() const { return activa_ ? static_cast<int>(campos_.size()) : 0; }
  const QString& FieldName(int i) const { return campos_[i]; }
  // The column's type as the driver declares it (SQLite: by the declared type, for an
  // expression by the first row's value); QMetaType::UnknownType when it gives none.
  QMetaType::Type Tipo_Declarado(int i) const {
    return static_cast<size_t>(i) < tipos_.size() ? tipos_[i] : QMetaType::UnknownType;
  }
  bool FindField(const QString& nombre) const { return Indice_Campo(nombre) >= 0; }
  int Indice_Campo(const QString& nombre) const;
  // The field of the current row; raises EErrorBaseDatos for an unknown field.
  TCampo FieldByName(const QString& nombre) const;
  TCampo Fields(int i) const;
  // Direct access for loaders that walk the whole result. A position outside it (an unknown
  // column's -1, a row past the last) is a database error, never a read out of bounds.
  const QVariant& Valor(int fila, int campo) const {
    if (campo < 0 || campo >= campos_.size() || fila < 0 || fila >= filas_) [[unlikely]]
      Fuera_Del_Resultado(fila, campo);
    const size_t i = static_cast<size_t>(fila) * campos_.size() + campo;
    return bloques_[i >> kBitsBloque][i & (kValoresBloque - 1)];
  }

  // Statements run and statements prepared by every query of the process (tests, benchmarks).
  static qint64 Sentencias_Ejecutadas();
  static qint64 Sentencias_Preparadas();
  // Called with the text of every statement a query prepares, before the driver sees it (the
  // test suite checks them); nullptr stops it.
  using TObservador_Sentencias = void (*)(const QString& sql);
  static void Observa_Sentencias(TObservador_Sentencias observador);

 private:
  friend class TSQLTexto;
  void Texto_Cambiado();
  void Analiza();
  void Prepara();
  void Ejecuta(bool lee_resultado);
  void Toma_Columnas();
  void Ejecuta_En_Motor(bool lee_resultado);
  void Toma_Columnas_Motor(bool con_fila);
  void Indexa_Campos(const QStringList& nombres);
  [[noreturn]] void Falla_Motor(int codigo, const char* contexto);
  [[noreturn]] void Lanza_Error(const class QSqlError& error);
  [[noreturn]] void Fuera_Del_Resultado(int fila, int campo) const;

  QString conexion_;
  QString nombre_;
  std::unique_ptr<QSqlQuery> consulta_;
  bool preparada_ = false;
  // On SQLite, the engine's statement of the driver's prepared query: bound, stepped and read
  // here, by position, without the driver's per-value work. The driver owns it and finalizes it
  // when its connection closes, which is how a stale one is known.
  sqlite3_stmt* sentencia_ = nullptr;
  bool fechas_como_texto_ = false;  // SQLite keeps dates in their stored text form
  bool texto_cambiado_ = false;     // lines changed since the text was last parsed
  QString texto_;                   // the text last parsed
  QString sql_convertido_;
  std::vector<TParametro> params_;  // one per distinct name
  size_t siguiente_param_ = 0;      // where FindParam starts: after the last one found
  template <typename TNombre>
  TParametro* Busca_Param(TNombre nombre);  // the one written exactly so
  std::vector<int> ocurrencias_;            // parameter index of each placeholder, in order

  bool activa_ = false;
  int filas_afectadas_ = 0;
  int fila_ = 0;
  int filas_ = 0;
  // Columns of the prepared statement, with an index by name that ignores letter case.
  QStringList campos_;
  std::vector<QByteArray> nombres_motor_;   // the engine's names of the columns, as it gave them
  std::vector<const char*> declarados_;     // the engine's declared type of each column, when read
  std::vector<QByteArray> textos_ligados_;  // the texts bound to each placeholder, as the engine takes them
  std::vector<QMetaType::Type> tipos_;
  std::vector<size_t> hash_campos_;
  std::vector<int> ranuras_;  // open addressing: column index or -1
  // Names given as literals (static text, no reference count) found lately, by their address.
  struct TNombreVisto {
    const QChar* texto = nullptr;
    qsizetype largo = 0;
    int campo = -1;
  };
  mutable TNombreVisto vistos_[8];
  mutable unsigned proximo_visto_ = 0;
  // The rows read, one value after the other, in blocks kept from one execution to the next.
  static constexpr int kBitsBloque = 11;
  static constexpr size_t kValoresBloque = size_t{1} << kBitsBloque;
  std::vector<std::unique_ptr<QVariant[]>> bloques_;
  size_t valores_ = 0;  // values in use
};

// The parameters of q's text named in nombres, in that order, each looked up once: a statement
// that runs for every row of a batch binds through them. They stay valid while the text stays
// the same; a name the text lacks raises EErrorBaseDatos.
template <size_t N>
std::array<TParametro*, N> Resuelve_Parametros(TQuery& q, const char* const (&nombres)[N]) {
  std::array<TParametro*, N> r{};
  for (size_t i = 0; i < N; ++i) r[i] = &q.ParamByName(QLatin1StringView(nombres[i]));
  return r;
}

// Splits a statement's named placeholders (:Nombre) out of its text, leaving literals,
// quoted names and comments alone. Returns the text with "?" in their place.
QString Convierte_Parametros(const QString& sql, QStringList& nombres);
