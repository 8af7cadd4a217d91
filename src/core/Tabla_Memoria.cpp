/*
 * Implements a table held in memory that serves both as a Qt item model and as a dataset with a
 * current row. Values written through a field, a grid edit or a bulk fill pass through Convierte,
 * so a cell holds its column's kind or null, and Compara relies on that when searching and
 * sorting. Reading as another type goes through the rules in Valores.h. Changes to rows or fields
 * are announced to attached views by reset, insert, remove or dataChanged signals, and bulk
 * operations put the cursor back on the first row.
 */
#include "Tabla_Memoria.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "Consulta.h"
#include "Formato.h"
#include "Valores.h"

namespace {

// A null equals another null and comes before any value, so null against 0 gives -1. The type of
// `a` alone picks the comparison, so both sides must already be of the same kind. Text is compared
// with regard to letter case.
int Compara(const QVariant& a, const QVariant& b) {
  const bool na = a.isNull(), nb = b.isNull();
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  switch (a.typeId()) {
    case QMetaType::QString: return QString::compare(a.toString(), b.toString());
    // Dates are compared as day counts, because QVariant has no conversion from QDateTime to
    // double: in the default branch they would all read as 0 and be equal.
    case QMetaType::QDateTime: {
      const double x = Valor_Numero(a), y = Valor_Numero(b);
      return x < y ? -1 : (y < x ? 1 : 0);
    }
    default: {
      const double x = a.toDouble(), y = b.toDouble();
      return x < y ? -1 : (y < x ? 1 : 0);
    }
  }
}

}  // namespace

// ---- TCampoTabla ----
// Read by the one set of value rules (Valores.h), as a query's fields are.

const TDefCampo& TCampoTabla::Definicion() const { return tabla_->Campo(campo_); }
// The field keeps a row and column number, not a value, so each read shows the cell as it is now.
// After a Delete or an Ordena the same object reads whichever row has taken that position.
QVariant TCampoTabla::Value() const { return tabla_->Valor(fila_, campo_); }
bool TCampoTabla::IsNull() const { return tabla_->Valor(fila_, campo_).isNull(); }
QString TCampoTabla::AsString() const { return Valor_Texto(tabla_->Valor(fila_, campo_)); }
double TCampoTabla::AsFloat() const { return Valor_Numero(tabla_->Valor(fila_, campo_)); }
qint64 TCampoTabla::AsInteger() const { return Valor_Entero(tabla_->Valor(fila_, campo_)); }
TFecha TCampoTabla::AsDateTime() const { return Valor_Fecha(tabla_->Valor(fila_, campo_)); }
bool TCampoTabla::AsBoolean() const { return Valor_Booleano(tabla_->Valor(fila_, campo_)); }

QString TCampoTabla::DisplayText() const { return tabla_->Texto_Mostrar(fila_, campo_); }
void TCampoTabla::Value(const QVariant& v) { tabla_->Asigna(fila_, campo_, v); }
void TCampoTabla::AsDateTime(TFecha v) { Value(QVariant(v.A_QDateTime_Sin_Zona())); }

// ---- TTablaMemoria ----

TTablaMemoria::TTablaMemoria(QObject* padre, const QString& nombre) : QAbstractTableModel(padre) {
  setObjectName(nombre);
}

// Existing rows are dropped because each was built with one cell per field known at the time. The
// returned reference points into campos_, and adding another field may move that storage, so
// finish setting up one field before adding the next.
TDefCampo& TTablaMemoria::Agrega_Campo(const QString& nombre, TTipoCampo tipo, int tamano, const QString& etiqueta) {
  beginResetModel();
  filas_.clear();
  fila_ = 0;
  TDefCampo c;
  c.Nombre = nombre;
  c.Tipo = tipo;
  c.Tamano = tamano;
  c.Etiqueta = etiqueta;
  campos_.push_back(c);
  endResetModel();
  return campos_.back();
}

void TTablaMemoria::Limpia_Definicion() {
  beginResetModel();
  campos_.clear();
  filas_.clear();
  fila_ = 0;
  endResetModel();
}

int TTablaMemoria::Indice_Campo(const QString& nombre) const {
  // With duplicate names the first field wins.
  for (size_t i = 0; i < campos_.size(); ++i)
    if (campos_[i].Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

void TTablaMemoria::EmptyTable() {
  beginResetModel();
  filas_.clear();
  fila_ = 0;
  endResetModel();
}

void TTablaMemoria::Append() {
  // The count before the insertion is the index of the new row: with 3 rows, n is 3, and the
  // cursor ends on row 3. Each cell starts as a null QVariant.
  const int n = RecordCount();
  beginInsertRows({}, n, n);
  filas_.emplace_back(campos_.size());
  endInsertRows();
  fila_ = n;
}

// The cursor number stays as it is, so it lands on the following row: deleting B from A, B, C at
// index 1 leaves it on C. A loop that deletes must not also call Next for that row, and deleting
// the last row leaves the table at Eof.
void TTablaMemoria::Delete() {
  if (Eof()) return;
  beginRemoveRows({}, fila_, fila_);
  filas_.erase(filas_.begin() + fila_);
  endRemoveRows();
}

bool TTablaMemoria::Locate(const QString& campo, const QVariant& valor) {
  const int c = Indice_Campo(campo);
  if (c < 0) return false;
  // The sought value gets the same conversion as stored ones, so types match and text is cut
  // alike: in a field of size 3, "ABCDE" finds "ABC". The cursor moves only when a row is found.
  const QVariant buscado = Convierte(c, valor);
  for (int i = 0; i < RecordCount(); ++i) {
    if (Compara(filas_[i][c], buscado) == 0) {
      fila_ = i;
      return true;
    }
  }
  return false;
}

TCampoTabla TTablaMemoria::FieldByName(const QString& nombre) {
  const int c = Indice_Campo(nombre);
  if (c < 0) throw std::out_of_range(("Campo no encontrado: " + nombre).toStdString());
  // The field is bound to the row current at this moment. Moving the cursor later does not move
  // it, so ask again after Next.
  return TCampoTabla(this, fila_, c);
}

// Gives the value in the column's kind, ready to store. Content that does not fit differs by kind:
// the text "abc" becomes 0 in a Flotante or Entero column but null in a Fecha column.
QVariant TTablaMemoria::Convierte(int campo, const QVariant& v) const {
  if (v.isNull() || !v.isValid()) return {};
  const TDefCampo& d = campos_[campo];
  switch (d.Tipo) {
    case TTipoCampo::Texto: {
      QString s = Valor_Texto(v);
      if (d.Tamano > 0 && s.size() > d.Tamano) s.truncate(d.Tamano);
      return s;
    }
    case TTipoCampo::Entero: {
      // A number beyond the integers (or not finite) has no integer value: null.
      const auto t = v.typeId();
      if (t != QMetaType::Int && t != QMetaType::LongLong && t != QMetaType::UInt && t != QMetaType::ULongLong &&
          t != QMetaType::Bool) {
        const double d = Valor_Numero(v);
        // Written as a negated "less than" so that NaN, which fails every comparison, is turned
        // into null too. The bound lies just below 2^63, about 9.223e18, which keeps the later
        // cast to qint64 within range. A text "12.7" passes here and is stored as 12.
        if (!(std::fabs(d) < 9.2e18)) return {};
      }
      return QVariant(Valor_Entero(v));
    }
    case TTipoCampo::Flotante: return QVariant(Valor_Numero(v));
    case TTipoCampo::Fecha: {
      // Kept as the day and time in a QDateTime without time zone: no look-up per value.
      bool ok = false;
      const TFecha f = Valor_Fecha(v, &ok);
      // Years 100 to 9999; any other day (or one that is not finite) is no date.
      if (!ok || !(f.Dias() >= -657434 && f.Dias() < 2958466)) return {};
      return QVariant(f.A_QDateTime_Sin_Zona());
    }
    case TTipoCampo::Booleano: return QVariant(Valor_Booleano(v));
  }
  return v;
}

// Row and column are not checked, so they must exist. The signal names no roles, which tells views
// that all of them may have changed, text and check state alike.
void TTablaMemoria::Asigna(int fila, int campo, const QVariant& valor) {
  filas_[fila][campo] = Convierte(campo, valor);
  const QModelIndex i = index(fila, campo);
  emit dataChanged(i, i);
}

// Text columns ignore the mask. Dates without a mask use the program's own date form, and the
// remaining kinds go to Formatea_Valor even when the mask is empty.
QString TTablaMemoria::Texto_Mostrar(int fila, int campo) const {
  const QVariant& v = filas_[fila][campo];
  if (v.isNull()) return {};
  const TDefCampo& d = campos_[campo];
  if (d.Tipo == TTipoCampo::Texto) return v.toString();
  if (d.Tipo == TTipoCampo::Fecha) {
    if (!d.Mascara.isEmpty()) return Formatea_Fecha(Valor_Fecha(v), d.Mascara);
    return Valor_Fecha(v).Texto_Fecha_Hora();
  }
  return Formatea_Valor(v, d.Mascara);
}

void TTablaMemoria::Ordena(const QString& campos, bool descendente) {
  std::vector<int> claves;
  for (const QString& n : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // Unknown names are skipped. If none is left, both the order and the cursor stay untouched.
    const int c = Indice_Campo(n.trimmed());
    if (c >= 0) claves.push_back(c);
  }
  if (claves.empty()) return;
  beginResetModel();
  std::stable_sort(filas_.begin(), filas_.end(), [&](const auto& a, const auto& b) {
    for (int c : claves) {
      const int r = Compara(a[c], b[c]);
      // Descending order reverses the test rather than the result, so rows with equal keys keep
      // their earlier order and nulls go last. The test is strict because std::stable_sort needs
      // equal rows to answer false both ways.
      if (r != 0) return descendente ? r > 0 : r < 0;
    }
    return false;
  });
  fila_ = 0;
  endResetModel();
}

namespace {

// A kind and the kinds it takes in: an integer column that meets a float becomes a float column,
// any other mix becomes text.
std::optional<TTipoCampo> Tipo_De(QMetaType::Type t) {
  switch (t) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return TTipoCampo::Entero;
    case QMetaType::Double:
    case QMetaType::Float: return TTipoCampo::Flotante;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return TTipoCampo::Fecha;
    case QMetaType::Bool: return TTipoCampo::Booleano;
    // Text ends here as well: no kind is settled from the type alone, and Tipo_Columna looks at
    // the content.
    default: return std::nullopt;
  }
}

// Texto absorbs every other kind, which lets Tipo_Columna stop scanning once it is reached. A date
// that meets a number also gives Texto.
TTipoCampo Mas_Ancho(TTipoCampo a, TTipoCampo b) {
  if (a == b) return a;
  const auto numero = [](TTipoCampo t) { return t == TTipoCampo::Entero || t == TTipoCampo::Flotante; };
  if (numero(a) && numero(b)) return TTipoCampo::Flotante;
  return TTipoCampo::Texto;
}

// The kind of a result column: the declared type, widened by every value the column holds. A
// text value counts as a date when it is a stored date, as a number when the column is
// declared numeric and the text reads as one (ODBC decimals come as text).
TTipoCampo Tipo_Columna(const TQuery& q, int c) {
  const std::optional<TTipoCampo> declarado = Tipo_De(q.Tipo_Declarado(c));
  std::optional<TTipoCampo> tipo = declarado;
  const bool numerico = declarado == TTipoCampo::Entero || declarado == TTipoCampo::Flotante;
  for (int f = 0; f < q.RecordCount() && tipo != TTipoCampo::Texto; ++f) {
    const QVariant& v = q.Valor(f, c);
    if (v.isNull()) continue;
    std::optional<TTipoCampo> visto = Tipo_De(static_cast<QMetaType::Type>(v.typeId()));
    if (!visto) {
      const QString texto = v.toString();
      bool entero = false, decimal = false;
      if (numerico) {
        // Whole numbers are tried first so that "12" counts as Entero. In a column declared
        // integer, "12" followed by "3.5" widens it to Flotante; in one not declared numeric, "12"
        // makes it Texto, so codes such as "001" keep their zeros.
        texto.trimmed().toLongLong(&entero);
        if (!entero) texto.trimmed().toDouble(&decimal);
      }
      if (entero)
        visto = TTipoCampo::Entero;
      else if (decimal)
        visto = TTipoCampo::Flotante;
      else
        visto = Es_Texto_Fecha_Almacen(texto) ? TTipoCampo::Fecha : TTipoCampo::Texto;
    }
    tipo = tipo ? Mas_Ancho(*tipo, *visto) : *visto;
  }
  // Without a recognised declared type, a column with no rows or only nulls ends as Texto.
  return tipo.value_or(TTipoCampo::Texto);
}

}  // namespace

void TTablaMemoria::Llena_Desde(const TQuery& q) {
  const int n = q.RecordCount();
  if (campos_.empty()) {
    for (int c = 0; c < q.FieldCount(); ++c) {
      TDefCampo d;
      d.Nombre = q.FieldName(c);
      d.Tipo = Tipo_Columna(q, c);
      campos_.push_back(d);
    }
  }
  // Maps each table field to its column in the query, so names are looked up once instead of per
  // row. Fields A, B, C against a result C, A give 1, -1, 0, and B stays null.
  std::vector<int> origen(campos_.size(), -1);
  for (size_t c = 0; c < campos_.size(); ++c) origen[c] = q.Indice_Campo(campos_[c].Nombre);
  beginResetModel();
  filas_.reserve(filas_.size() + n);
  for (int f = 0; f < n; ++f) {
    std::vector<QVariant> fila(campos_.size());
    for (size_t c = 0; c < campos_.size(); ++c)
      if (origen[c] >= 0) fila[c] = Convierte(static_cast<int>(c), q.Valor(f, origen[c]));
    filas_.push_back(std::move(fila));
  }
  // The cursor goes to the first row of the whole table, which is not the first one added if there
  // were rows before.
  fila_ = 0;
  endResetModel();
}

// Fields must be defined beforehand, since none are taken from the source as Llena_Desde does.
// Values are converted again because the kinds may differ: 3.7 from a Flotante field arrives as 3
// in an Entero one.
void TTablaMemoria::Copia_Desde(const TTablaMemoria& t) {
  std::vector<int> origen(campos_.size(), -1);
  for (size_t c = 0; c < campos_.size(); ++c) origen[c] = t.Indice_Campo(campos_[c].Nombre);
  beginResetModel();
  filas_.reserve(filas_.size() + t.RecordCount());
  for (int f = 0; f < t.RecordCount(); ++f) {
    std::vector<QVariant> fila(campos_.size());
    for (size_t c = 0; c < campos_.size(); ++c)
      if (origen[c] >= 0) fila[c] = Convierte(static_cast<int>(c), t.Valor(f, origen[c]));
    filas_.push_back(std::move(fila));
  }
  fila_ = 0;
  endResetModel();
}

// A flat table has no children, so a valid parent answers 0 here and in columnCount.
int TTablaMemoria::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : RecordCount(); }
int TTablaMemoria::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : FieldCount(); }

QVariant TTablaMemoria::data(const QModelIndex& i, int rol) const {
  if (!i.isValid() || i.row() >= RecordCount() || i.column() >= FieldCount()) return {};
  const TDefCampo& d = campos_[i.column()];
  const QVariant& v = filas_[i.row()][i.column()];
  if (d.Casilla) {
    // Marcado is converted to the column's kind before comparing. With the default true in an
    // Entero column it becomes 1, so a stored 1 shows as ticked.
    if (rol == Qt::CheckStateRole)
      return int(Compara(v, Convierte(i.column(), d.Marcado)) == 0 ? Qt::Checked : Qt::Unchecked);
    if (rol == Qt::DisplayRole) return {};
  }
  if (rol == Qt::DisplayRole) return Texto_Mostrar(i.row(), i.column());
  // An editable day without time is edited as a date.
  if (rol == Qt::EditRole && d.Editable && d.Tipo == TTipoCampo::Fecha && !v.isNull() &&
      v.toDateTime().time() == QTime(0, 0))
    return v.toDateTime().date();
  if (rol == Qt::EditRole) return v;
  if (rol == Qt::TextAlignmentRole) {
    const TTipoCampo t = campos_[i.column()].Tipo;
    if (t == TTipoCampo::Entero || t == TTipoCampo::Flotante) return int(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

Qt::ItemFlags TTablaMemoria::flags(const QModelIndex& i) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(i);
  if (!i.isValid() || i.column() >= FieldCount()) return f;
  const TDefCampo& d = campos_[i.column()];
  // A check box column is made checkable instead of editable, so a view toggles it rather than
  // opening a text editor.
  if (d.Editable) f |= d.Casilla ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  return f;
}

bool TTablaMemoria::setData(const QModelIndex& i, const QVariant& valor, int rol) {
  if (!i.isValid() || i.row() >= RecordCount() || i.column() >= FieldCount()) return false;
  const TDefCampo& d = campos_[i.column()];
  if (!d.Editable) return false;
  if (d.Casilla) {
    if (rol != Qt::CheckStateRole) return false;
    // Any state other than Checked, a partial one included, writes Desmarcado.
    Asigna(i.row(), i.column(), valor.toInt() == Qt::Checked ? d.Marcado : d.Desmarcado);
    return true;
  }
  if (rol != Qt::EditRole) return false;
  QVariant v = valor;
  if (d.Tipo == TTipoCampo::Fecha) {
    if (v.typeId() == QMetaType::QDate) {
      v = TFecha::Desde(v.toDate()).A_QDateTime_Sin_Zona();
    } else if (v.typeId() == QMetaType::QString) {
      // Typed text: the program's one date form, nothing guessed.
      bool ok = false;
      const TFecha f = TFecha::Desde_Texto(v.toString(), &ok);
      if (!ok) return false;
      v = f.A_QDateTime_Sin_Zona();
    }
    // Asks Convierte in advance whether the date would be lost, so a day out of range is refused
    // and the old value stays. A null is let through and clears the cell.
    if (!v.isNull() && Convierte(i.column(), v).isNull()) return false;
  }
  Asigna(i.row(), i.column(), v);
  return true;
}

QVariant TTablaMemoria::headerData(int s, Qt::Orientation o, int rol) const {
  // Row headers and sections out of range take the base model's answer, which numbers them from 1.
  if (o != Qt::Horizontal || s < 0 || s >= FieldCount()) return QAbstractTableModel::headerData(s, o, rol);
  if (rol == Qt::DisplayRole) return campos_[s].DisplayLabel();
  if (rol == Rol_Visible) return campos_[s].Visible;
  return {};
}

// The comparison respects letter case, and an empty code matches a row whose first cell is empty
// or null. A list with rows needs at least one field.
bool Codigo_En_Lista(const TTablaMemoria& lista, const QString& sCodigo) {
  const QString codigo = sCodigo.trimmed();
  for (int f = 0; f < lista.RecordCount(); ++f)
    if (lista.Valor(f, 0).toString().trimmed() == codigo) return true;
  return false;
}

QString Titulo_En_Lineas(const QString& sTitulo) {
  QString t = sTitulo;
  return t.replace(QLatin1Char('~'), QLatin1Char('\n'));
}

QString Titulo_En_Una_Linea(const QString& sTitulo) {
  QString t;
  t.reserve(sTitulo.size());
  for (qsizetype i = 0; i < sTitulo.size(); ++i) {
    if (sTitulo[i] != QLatin1Char('~')) {
      t += sTitulo[i];
      continue;
    }
    // Looks at the text built so far, not at the source, so two marks in a row leave one blank:
    // "A~~B" becomes "A B".
    const bool bBlanco_Antes = !t.isEmpty() && t.back() == QLatin1Char(' ');
    const bool bBlanco_Despues = i + 1 < sTitulo.size() && sTitulo[i + 1] == QLatin1Char(' ');
    // A mark at either end leaves nothing: "~Fecha~alta~" becomes "Fecha alta".
    if (!bBlanco_Antes && !bBlanco_Despues && !t.isEmpty() && i + 1 < sTitulo.size()) t += QLatin1Char(' ');
  }
  return t;
}
