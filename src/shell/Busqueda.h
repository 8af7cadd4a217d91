#pragma once
// The search dialog of the lookup modules, seen from the logic side: the rows offered (a copy
// of a query result or of a memory table), the columns shown, the caption, the search mode and
// the current row. It is a request of the dialog seam: the dialog itself lives in the forms
// library, works on this object and moves its current row.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "Dialogos.h"

class TQuery;

struct TColumna_Busqueda {
  QString sCampo;   // field shown
  int iAncho = 10;  // width in characters
  QString sTitulo;  // column title
};

class TBusqueda final : public TPedido_Formulario {
 public:
  static constexpr const char* kTipo = "Busqueda";
  QString Tipo() const override { return QLatin1String(kTipo); }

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

  // The data rows in the order of a field, ties in their own order: texts (trimmed) without
  // regard to letter case, two numbers as numbers. Every row in its own order when the field
  // does not exist.
  std::vector<int> Orden_Por(int campo) const;

  // Shows the dialog modally; true when the user accepted with a current row.
  bool Ejecutar();

 private:
  QStringList campos_;
  QList<QList<QVariant>> filas_;
  int fila_ = -1;
};

// Puts the screen cursor back to the default arrow (through a hook of the forms library).
void Cursor_Por_Defecto();
void Establece_Cursor_Por_Defecto(std::function<void()> accion);
