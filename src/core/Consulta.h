#pragma once
// Query wrapper with the system's habits: clear the text, add lines, bind named parameters,
// open or execute, read fields by name, close. Parameter names match without regard to
// letter case. Every result is read completely when the query opens, so no driver ever
// needs several open results on one connection. Driver errors raise EErrorBaseDatos.
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "Error_Base_Datos.h"
#include "Fecha.h"

class TQuery;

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
  TCampo(QString nombre, QVariant valor) : nombre_(std::move(nombre)), valor_(std::move(valor)) {}

  const QString& FieldName() const { return nombre_; }
  bool IsNull() const { return valor_.isNull() || !valor_.isValid(); }
  const QVariant& Value() const { return valor_; }
  QString AsString() const;      // null reads as empty
  double AsFloat() const;        // null reads as 0
  int AsInteger() const;         // null reads as 0
  qint64 AsLargeInt() const;     // null reads as 0
  TFecha AsDateTime() const;     // null reads as the zero date
  bool AsBoolean() const;

 private:
  QString nombre_;
  QVariant valor_;
};

class TParametro {
 public:
  const QString& Name() const { return nombre_; }
  const QVariant& Value() const { return valor_; }
  bool IsNull() const { return valor_.isNull(); }
  bool Es_Fecha() const { return es_fecha_; }
  TFecha Fecha() const { return fecha_; }

  void Clear();  // binds NULL
  void Value(const QVariant& v);
  void AsString(const QString& v);
  void AsFloat(double v);
  void AsInteger(qint64 v);
  void AsBoolean(bool v);
  void AsDateTime(TFecha v);         // the zero date is bound as a date
  void AsFecha_O_Nulo(TFecha v);     // the zero date is bound as NULL

 private:
  friend class TQuery;
  QString nombre_;
  QVariant valor_;
  bool es_fecha_ = false;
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
  int ParamCount() const { return static_cast<int>(params_.size()); }

  // Runs the statement and reads its whole result.
  void Open();
  // Runs a statement without result; returns the rows affected.
  int ExecSQL();
  void Close();
  void Unprepare();
  bool Active() const { return activa_; }
  int RowsAffected() const { return filas_afectadas_; }

  // Navigation over the result read.
  bool Eof() const { return fila_ >= RecordCount(); }
  bool Bof() const { return fila_ <= 0; }
  void First() { fila_ = 0; }
  void Next() { if (fila_ < RecordCount()) ++fila_; }
  void Prior() { if (fila_ > 0) --fila_; }
  void Last() { fila_ = RecordCount() > 0 ? RecordCount() - 1 : 0; }
  int RecNo() const { return fila_ + 1; }
  void RecNo(int n) { fila_ = n - 1; }
  int RecordCount() const { return static_cast<int>(filas_.size()); }
  bool IsEmpty() const { return filas_.empty(); }
  bool Locate(const QString& campo, const QVariant& valor);

  int FieldCount() const { return static_cast<int>(campos_.size()); }
  const QString& FieldName(int i) const { return campos_[i]; }
  bool FindField(const QString& nombre) const { return Indice_Campo(nombre) >= 0; }
  int Indice_Campo(const QString& nombre) const;
  // The field of the current row; raises EErrorBaseDatos for an unknown field.
  TCampo FieldByName(const QString& nombre) const;
  TCampo Fields(int i) const;
  // Direct access for loaders that walk the whole result.
  const QVariant& Valor(int fila, int campo) const { return filas_[fila][campo]; }

  // Statements run by every query of the process (for tests and benchmarks).
  static qint64 Sentencias_Ejecutadas();

 private:
  friend class TSQLTexto;
  void Texto_Cambiado();
  void Prepara();
  void Ejecuta(bool lee_resultado);
  [[noreturn]] void Lanza_Error(const class QSqlError& error) const;

  QString conexion_;
  QString nombre_;
  std::unique_ptr<QSqlQuery> consulta_;
  bool preparada_ = false;
  QString sql_convertido_;
  std::vector<TParametro> params_;   // one per distinct name
  std::vector<int> ocurrencias_;      // parameter index of each placeholder, in order
  QHash<QString, int> indice_param_;  // lower-cased name -> index

  bool activa_ = false;
  int filas_afectadas_ = 0;
  int fila_ = 0;
  QStringList campos_;
  QHash<QString, int> indice_campo_;
  std::vector<QList<QVariant>> filas_;
};

// Splits a statement's named placeholders (:Nombre) out of its text, leaving literals,
// quoted names and comments alone. Returns the text with "?" in their place.
QString Convierte_Parametros(const QString& sql, QStringList& nombres);
