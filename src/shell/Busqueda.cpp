#include "Busqueda.h"

#include "Consulta.h"
#include "Dialogos.h"

namespace {
TFabrica_Busqueda& Fabrica() {
  static TFabrica_Busqueda fabrica;
  return fabrica;
}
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

bool TBusqueda::Ejecutar() {
  if (!Fabrica()) return false;
  std::unique_ptr<IDialogo_Busqueda> dialogo = Fabrica()(*this);
  if (!dialogo) return false;
  const int resultado = dialogo->Ejecutar_Modal();
  dialogo.reset();
  return resultado == mrOk && fila_ >= 0 && fila_ < RecordCount();
}

void Establece_Fabrica_Busqueda(TFabrica_Busqueda fabrica) { Fabrica() = std::move(fabrica); }
const TFabrica_Busqueda& Fabrica_Busqueda() { return Fabrica(); }

void Cursor_Por_Defecto() {
  if (Accion_Cursor()) Accion_Cursor()();
}
void Establece_Cursor_Por_Defecto(std::function<void()> accion) { Accion_Cursor() = std::move(accion); }
