/*
 * Keeps the rows a search dialog offers and the row the user stands on. Carga, or Define_Campos
 * followed by Agrega_Fila, fills the rows; Ejecutar then hands this object to the dialog, and the
 * caller reads the choice through Valor or Texto. The methods here keep fila_ at -1 while there
 * are no rows and on an existing row otherwise.
 */
#include "Busqueda.h"

#include <algorithm>
#include <numeric>

#include "Consulta.h"

namespace {
// The hook lives inside the function, so it exists from the first call on, whatever the order in
// which static objects are built.
std::function<void()>& Accion_Cursor() {
  static std::function<void()> accion;
  return accion;
}
}  // namespace

void TBusqueda::Limpia() {
  filas_.clear();
  fila_ = -1;
}

void TBusqueda::Define_Campos(const QStringList& campos) {
  // Rows hold their values by field position, so the old ones cannot outlive a change of fields.
  Limpia();
  campos_ = campos;
}

void TBusqueda::Carga(const TQuery& q) {
  QStringList campos;
  for (int c = 0; c < q.FieldCount(); ++c) campos << q.FieldName(c);
  Define_Campos(campos);
  for (int f = 0; f < q.RecordCount(); ++f) {
    QList<QVariant> fila;
    fila.reserve(q.FieldCount());
    for (int c = 0; c < q.FieldCount(); ++c) fila << q.Valor(f, c);
    filas_ << fila;
  }
  fila_ = filas_.isEmpty() ? -1 : 0;
}

void TBusqueda::Agrega_Fila(const QList<QVariant>& valores) {
  // A short row is padded with null values so that each field index is valid in it: with three
  // fields, a row of one value gains two.
  QList<QVariant> fila = valores;
  while (fila.size() < campos_.size()) fila << QVariant();
  filas_ << fila;
  if (fila_ < 0) fila_ = 0;
}

int TBusqueda::Indice_Campo(const QString& campo) const {
  for (int c = 0; c < campos_.size(); ++c)
    if (campos_[c].compare(campo, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

void TBusqueda::Fila_Actual(int fila) {
  fila_ = (fila >= 0 && fila < RecordCount()) ? fila : (filas_.isEmpty() ? -1 : 0);
}

bool TBusqueda::Posiciona(const QString& campo, const QString& valor) {
  const int c = Indice_Campo(campo);
  const QString buscado = valor.trimmed();
  if (c >= 0)
    for (int f = 0; f < RecordCount(); ++f)
      if (filas_[f][c].toString().trimmed() == buscado) {
        fila_ = f;
        return true;
      }
  fila_ = filas_.isEmpty() ? -1 : 0;
  return false;
}

QVariant TBusqueda::Valor(const QString& campo) const {
  const int c = Indice_Campo(campo);
  if (c < 0 || fila_ < 0 || fila_ >= RecordCount()) return {};
  return filas_[fila_][c];
}

QString TBusqueda::Texto(const QString& campo) const { return Valor(campo).toString(); }

// Gives row positions and leaves filas_ as it is, so the current row keeps its meaning.
std::vector<int> TBusqueda::Orden_Por(int campo) const {
  std::vector<int> orden(filas_.size());
  std::iota(orden.begin(), orden.end(), 0);
  if (campo < 0 || campo >= campos_.size()) return orden;

  // Each row's key is worked out once: its text folded to one letter case and, when the text
  // reads as a number, that number.
  const size_t n = orden.size();
  std::vector<QString> textos(n);
  std::vector<double> numeros(n, 0);
  std::vector<char> es_numero(n, 0);
  size_t cuantos_numeros = 0;
  for (size_t f = 0; f < n; ++f) {
    const QString texto = filas_[static_cast<qsizetype>(f)][campo].toString().trimmed();
    bool ok = false;
    numeros[f] = texto.toDouble(&ok);
    es_numero[f] = ok;
    if (ok) ++cuantos_numeros;
    textos[f] = texto.toCaseFolded();
  }
  // With numbers alone "9" goes before "10", which a text comparison would reverse. The stable
  // sort keeps ties in row order.
  if (cuantos_numeros == n) {
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return numeros[a] < numeros[b]; });
  } else if (cuantos_numeros == 0) {
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return textos[a] < textos[b]; });
  } else {
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
      if (es_numero[a] && es_numero[b]) return numeros[a] < numeros[b];
      return textos[a] < textos[b];
    });
  }
  return orden;
}

bool TBusqueda::Ejecutar() {
  const int resultado = Dialogos().Ejecutar_Formulario(*this);
  // Accepting an empty list counts as a cancel, so after true the current row can be read.
  return resultado == mrOk && fila_ >= 0 && fila_ < RecordCount();
}

void Cursor_Por_Defecto() {
  // Does nothing until a hook is set, so this code also runs without the forms library.
  if (Accion_Cursor()) Accion_Cursor()();
}
void Establece_Cursor_Por_Defecto(std::function<void()> accion) { Accion_Cursor() = std::move(accion); }
