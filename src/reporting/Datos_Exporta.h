#pragma once
// The rows an export writes, seen the same way whatever holds them: a query, a table read
// through a query, or a memory table. Each field has a name, a kind, a display label and a
// visibility; the kinds come from the column list the caller gives (or the memory table's own
// fields), never from what the driver guesses of the values.
#include <QString>
#include <QVariant>
#include <vector>

#include "Fecha.h"
#include "Tabla_Memoria.h"

class TQuery;

// A date the writers can show: finite, from year 100 to 9999; any other is written as none.
bool Fecha_Valida(TFecha fecha);

// How a writer treats a field.
enum class TClaseCampo { Numero, Fecha, Texto };

class TDatos_Exporta {
 public:
  virtual ~TDatos_Exporta() = default;

  virtual int Campos() const = 0;
  virtual const TDefCampo& Campo(int campo) const = 0;
  virtual int Filas() const = 0;
  // The stored value; may raise when the source fails.
  virtual QVariant Valor(int fila, int campo) const = 0;

  TClaseCampo Clase(int campo) const;
  // Every field, or only the visible ones; in field order.
  std::vector<int> Campos_Escritos(bool bTodos) const;

  // The field's text: null is empty; numbers in general form (15 digits, "."); dates
  // "dd/MM/yyyy"; booleans "True"/"False"; text as stored.
  static QString Texto(const TDefCampo& def, const QVariant& valor);
  QString Texto(int fila, int campo) const { return Texto(Campo(campo), Valor(fila, campo)); }
};

class TDatos_Tabla_Memoria final : public TDatos_Exporta {
 public:
  explicit TDatos_Tabla_Memoria(const TTablaMemoria& tabla) : tabla_(tabla) {}
  int Campos() const override { return tabla_.FieldCount(); }
  const TDefCampo& Campo(int campo) const override { return tabla_.Campo(campo); }
  int Filas() const override { return tabla_.RecordCount(); }
  QVariant Valor(int fila, int campo) const override { return tabla_.Valor(fila, campo); }

 private:
  const TTablaMemoria& tabla_;
};

// A query's result. A field missing from the column list is text, labelled by its name, visible.
class TDatos_Consulta final : public TDatos_Exporta {
 public:
  TDatos_Consulta(const TQuery& consulta, const std::vector<TDefCampo>& columnas);
  int Campos() const override { return static_cast<int>(campos_.size()); }
  const TDefCampo& Campo(int campo) const override { return campos_[campo]; }
  int Filas() const override;
  QVariant Valor(int fila, int campo) const override;

 private:
  const TQuery& consulta_;
  std::vector<TDefCampo> campos_;
};
