#pragma once
// The search dialog of the lookup modules, seen from the logic side: the rows offered (a copy
// of a query result or of a memory table), the columns shown, the caption, the search mode and
// the current row. The dialog itself lives in the forms library and is reached through a
// factory that the forms library installs; it works on this object and moves its current row.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TQuery;

struct TColumna_Busqueda {
  QString sCampo;   // field shown
  int iAncho = 10;  // width in characters
  QString sTitulo;  // column title
};

class TBusqueda {
 public:
  QString Nombre;  // component name of the dialog
  QString Caption;
  QList<TColumna_Busqueda> Columnas;
  bool Mayusculas = true;        // incremental search in upper case
  int Alto_Maximo_Grilla = 209;  // pixels

  // The rows offered.
  void Limpia();
  void Define_Campos(const QStringList& campos);
  // Copies the whole result of an open query (fields and rows).
  void Carga(const TQuery& q);
  void Agrega_Fila(const QList<QVariant>& valores);
  const QStringList& Campos() const { return campos_; }
  int Indice_Campo(const QString& campo) const;
  int RecordCount() const { return static_cast<int>(filas_.size()); }
  bool IsEmpty() const { return filas_.isEmpty(); }
  const QVariant& Valor(int fila, int campo) const { return filas_[fila][campo]; }

  // The current row (-1 when there are none).
  int Fila_Actual() const { return fila_; }
  void Fila_Actual(int fila);
  // Puts the current row on the first row whose field equals the value (trimmed); false and
  // the first row when there is none.
  bool Posiciona(const QString& campo, const QString& valor);
  // Text of a field of the current row (empty when there is no current row).
  QString Texto(const QString& campo) const;
  QVariant Valor(const QString& campo) const;

  // Shows the dialog modally; true when the user accepted with a current row.
  bool Ejecutar();

 private:
  QStringList campos_;
  QList<QList<QVariant>> filas_;
  int fila_ = -1;
};

// The dialog as the logic sees it.
class IDialogo_Busqueda {
 public:
  virtual ~IDialogo_Busqueda() = default;
  // Shows it through the dialog seam and returns the modal result.
  virtual int Ejecutar_Modal() = 0;
};

using TFabrica_Busqueda = std::function<std::unique_ptr<IDialogo_Busqueda>(TBusqueda&)>;
// Installs the dialog factory (the forms library's, or a test's); without one every search
// ends as cancelled.
void Establece_Fabrica_Busqueda(TFabrica_Busqueda fabrica);
const TFabrica_Busqueda& Fabrica_Busqueda();

// Puts the screen cursor back to the default arrow (through a hook of the forms library).
void Cursor_Por_Defecto();
void Establece_Cursor_Por_Defecto(std::function<void()> accion);
