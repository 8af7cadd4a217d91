#include "Consulta.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>

#include "DM_Base_Datos.h"
#include "Valores.h"

namespace {
std::atomic<qint64> g_sentencias{0};

bool Es_Inicio_Nombre(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool Es_Parte_Nombre(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
}  // namespace

QString Convierte_Parametros(const QString& sql, QStringList& nombres) {
  nombres.clear();
  QString salida;
  salida.reserve(sql.size());
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql[i];
    // Literals and quoted names are copied as they stand.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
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
      i = j - 1;
      continue;
    }
    if (c == QLatin1Char(':') && i + 1 < n) {
      if (sql[i + 1] == QLatin1Char(':')) {  // "::" is not a placeholder
        salida += QLatin1String("::");
        ++i;
        continue;
      }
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
  lineas_ = texto.split(QLatin1Char('\n'));
  query_->Texto_Cambiado();
}

// ---- TCampo ----

QString TCampo::AsString() const { return Valor_Texto(valor_); }
double TCampo::AsFloat() const { return Valor_Numero(valor_); }
int TCampo::AsInteger() const { return static_cast<int>(AsLargeInt()); }
qint64 TCampo::AsLargeInt() const { return Valor_Entero(valor_); }
TFecha TCampo::AsDateTime() const { return Valor_Fecha(valor_); }
bool TCampo::AsBoolean() const { return Valor_Booleano(valor_); }

// ---- TParametro ----

void TParametro::Clear() {
  valor_ = QVariant();
  es_fecha_ = false;
}
void TParametro::Value(const QVariant& v) {
  valor_ = v;
  es_fecha_ = false;
}
void TParametro::AsString(const QString& v) { Value(v); }
void TParametro::AsFloat(double v) { Value(v); }
void TParametro::AsInteger(qint64 v) { Value(v); }
void TParametro::AsBoolean(bool v) { Value(v ? 1 : 0); }
void TParametro::AsDateTime(TFecha v) {
  valor_ = v.A_QDateTime();
  fecha_ = v;
  es_fecha_ = true;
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
  Close();
  Unprepare();
  conexion_ = conexion;
}

void TQuery::Texto_Cambiado() {
  Close();
  Unprepare();
  QStringList nombres;
  sql_convertido_ = Convierte_Parametros(SQL.Text(), nombres);
  // Keeps the values of parameters whose names stay, as the system's queries do.
  std::vector<TParametro> anteriores = std::move(params_);
  QHash<QString, int> indice_anterior = std::move(indice_param_);
  params_.clear();
  indice_param_.clear();
  ocurrencias_.clear();
  for (const QString& nombre : nombres) {
    const QString clave = nombre.toLower();
    auto it = indice_param_.find(clave);
    if (it == indice_param_.end()) {
      TParametro p;
      auto ant = indice_anterior.find(clave);
      if (ant != indice_anterior.end()) p = anteriores[*ant];
      p.nombre_ = nombre;
      params_.push_back(p);
      it = indice_param_.insert(clave, static_cast<int>(params_.size()) - 1);
    }
    ocurrencias_.push_back(*it);
  }
}

TParametro* TQuery::FindParam(const QString& nombre) {
  auto it = indice_param_.find(nombre.toLower());
  return it == indice_param_.end() ? nullptr : &params_[*it];
}

TParametro& TQuery::ParamByName(const QString& nombre) {
  if (TParametro* p = FindParam(nombre)) return *p;
  throw EErrorBaseDatos(QStringLiteral("Parámetro no encontrado: ") + nombre, SQL.Lineas());
}

void TQuery::Lanza_Error(const QSqlError& error) const {
  QList<TErrorServidor> errores;
  QString texto = error.databaseText().trimmed();
  if (texto.isEmpty()) texto = error.driverText().trimmed();
  const QStringList codigos = error.nativeErrorCode().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QStringList partes = texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (int i = 0; i < partes.size(); ++i)
    errores << TErrorServidor{partes[i].trimmed(), i < codigos.size() ? codigos[i] : QString()};
  if (errores.isEmpty()) errores << TErrorServidor{QStringLiteral("Error desconocido de base de datos"), {}};
  throw EErrorBaseDatos(errores, SQL.Lineas());
}

void TQuery::Prepara() {
  if (preparada_) return;
  QSqlDatabase db = QSqlDatabase::database(conexion_, false);
  if (!db.isValid() || !db.isOpen())
    throw EErrorBaseDatos(QStringLiteral("La conexión \"") + conexion_ + QStringLiteral("\" no está abierta"),
                          SQL.Lineas());
  consulta_ = std::make_unique<QSqlQuery>(db);
  consulta_->setForwardOnly(true);
  if (!consulta_->prepare(sql_convertido_)) {
    const QSqlError error = consulta_->lastError();
    consulta_.reset();
    Lanza_Error(error);
  }
  preparada_ = true;
}

void TQuery::Ejecuta(bool lee_resultado) {
  Close();
  Prepara();
  const bool texto_fechas = consulta_->driver() && consulta_->driver()->dbmsType() == QSqlDriver::SQLite;
  for (size_t i = 0; i < ocurrencias_.size(); ++i) {
    const TParametro& p = params_[ocurrencias_[i]];
    QVariant v = p.valor_;
    if (p.es_fecha_ && texto_fechas) v = p.fecha_.Texto_Almacen();
    if (v.isNull() && !v.isValid()) v = QVariant(QMetaType::fromType<QString>());
    consulta_->bindValue(static_cast<int>(i), v);
  }
  ++g_sentencias;
  if (!consulta_->exec()) {
    const QSqlError error = consulta_->lastError();
    consulta_->finish();
    Lanza_Error(error);
  }
  filas_afectadas_ = consulta_->isSelect() ? 0 : consulta_->numRowsAffected();
  if (lee_resultado && consulta_->isSelect()) {
    const QSqlRecord registro = consulta_->record();
    const int n = registro.count();
    for (int c = 0; c < n; ++c) {
      campos_ << registro.fieldName(c);
      indice_campo_.insert(registro.fieldName(c).toLower(), c);
    }
    const bool a_doble = dmBaseDatos && dmBaseDatos->Nombre_Conexion() == conexion_ &&
                         dmBaseDatos->Entrega_Texto_Como_Doble();
    while (consulta_->next()) {
      QList<QVariant> fila;
      fila.reserve(n);
      for (int c = 0; c < n; ++c) {
        QVariant v = consulta_->value(c);
        if (a_doble && v.metaType().id() == QMetaType::QString) {
          bool ok = false;
          const double d = v.toString().toDouble(&ok);
          if (ok) v = d;
        }
        fila << v;
      }
      filas_.push_back(std::move(fila));
    }
    activa_ = true;
  }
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
  campos_.clear();
  indice_campo_.clear();
  filas_.clear();
}

void TQuery::Unprepare() {
  consulta_.reset();
  preparada_ = false;
}

int TQuery::Indice_Campo(const QString& nombre) const {
  auto it = indice_campo_.find(nombre.toLower());
  return it == indice_campo_.end() ? -1 : *it;
}

TCampo TQuery::FieldByName(const QString& nombre) const {
  const int c = Indice_Campo(nombre);
  if (c < 0) throw EErrorBaseDatos(QStringLiteral("Campo no encontrado: ") + nombre, SQL.Lineas());
  return Fields(c);
}

TCampo TQuery::Fields(int i) const {
  if (Eof()) return TCampo(campos_.value(i), QVariant());
  return TCampo(campos_[i], filas_[fila_][i]);
}

bool TQuery::Locate(const QString& campo, const QVariant& valor) {
  const int c = Indice_Campo(campo);
  if (c < 0) return false;
  const QString buscado = valor.toString().trimmed();
  for (int f = 0; f < RecordCount(); ++f)
    if (filas_[f][c].toString().trimmed() == buscado) {
      fila_ = f;
      return true;
    }
  return false;
}

qint64 TQuery::Sentencias_Ejecutadas() { return g_sentencias.load(); }
