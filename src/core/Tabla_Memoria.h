#pragma once
// In-memory dataset with named, typed fields. Each column has a name, a kind, a display label,
// a visibility and a display mask; the table is also a QAbstractTableModel, so the same object
// feeds a grid, a report and an export. It keeps a current row for the system's cursor habits
// (First/Next/Eof, Append, FieldByName) beside direct access by row and column.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "Fecha.h"

class TQuery;
class TTablaMemoria;

enum class TTipoCampo { Texto, Entero, Flotante, Fecha, Booleano };

struct TDefCampo {
  QString Nombre;
  TTipoCampo Tipo = TTipoCampo::Texto;
  int Tamano = 0;    // longest text kept (0 = no limit); longer texts are cut
  QString Etiqueta;  // display label; the name when empty
  bool Visible = true;
  QString Mascara;  // display mask (see Formato.h); dates default to "dd/MM/yyyy"
  // A grid may change the column (read-only unless asked).
  bool Editable = false;
  // A check box column: ticked when the value is Marcado; toggling it writes Marcado or
  // Desmarcado. Its text is not shown.
  bool Casilla = false;
  QVariant Marcado{true}, Desmarcado{false};

  QString DisplayLabel() const { return Etiqueta.isEmpty() ? Nombre : Etiqueta; }
  // Makes the column a check box of those two values.
  TDefCampo& Como_Casilla(const QVariant& marcado, const QVariant& desmarcado) {
    Casilla = true;
    Marcado = marcado;
    Desmarcado = desmarcado;
    return *this;
  }
};

// A field of one row, read with the system's rules for nulls (empty text, 0, the zero date).
class TCampoTabla {
 public:
  TCampoTabla(TTablaMemoria* tabla, int fila, int campo) : tabla_(tabla), fila_(fila), campo_(campo) {}

  const TDefCampo& Definicion() const;
  const QString& FieldName() const { return Definicion().Nombre; }
  QVariant Value() const;
  bool IsNull() const;
  QString AsString() const;
  double AsFloat() const;
  qint64 AsInteger() const;
  TFecha AsDateTime() const;
  bool AsBoolean() const;
  QString DisplayText() const;

  void Value(const QVariant& v);
  void AsString(const QString& v) { Value(QVariant(v)); }
  void AsFloat(double v) { Value(QVariant(v)); }
  void AsInteger(qint64 v) { Value(QVariant(v)); }
  void AsDateTime(TFecha v);
  void AsBoolean(bool v) { Value(QVariant(v)); }
  void Clear() { Value(QVariant()); }

 private:
  TTablaMemoria* tabla_;
  int fila_;
  int campo_;
};

class TTablaMemoria : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TTablaMemoria(QObject* padre = nullptr, const QString& nombre = {});

  // Definition. Changing it empties the table.
  TDefCampo& Agrega_Campo(const QString& nombre, TTipoCampo tipo, int tamano = 0, const QString& etiqueta = {});
  void Limpia_Definicion();
  int FieldCount() const { return static_cast<int>(campos_.size()); }
  const TDefCampo& Campo(int i) const { return campos_[i]; }
  TDefCampo& Campo(int i) { return campos_[i]; }
  // -1 when there is no such field (names match without regard to letter case).
  int Indice_Campo(const QString& nombre) const;
  bool FindField(const QString& nombre) const { return Indice_Campo(nombre) >= 0; }

  // Rows.
  int RecordCount() const { return static_cast<int>(filas_.size()); }
  bool IsEmpty() const { return filas_.empty(); }
  void EmptyTable();
  // Adds an empty row at the end and makes it current.
  void Append();
  // Removes the current row.
  void Delete();
  void Reserva(int filas) { filas_.reserve(filas); }

  // Cursor.
  void First() { fila_ = 0; }
  void Next() {
    if (fila_ < RecordCount()) ++fila_;
  }
  void Prior() {
    if (fila_ > 0) --fila_;
  }
  void Last() { fila_ = RecordCount() > 0 ? RecordCount() - 1 : 0; }
  bool Eof() const { return fila_ >= RecordCount(); }
  bool Bof() const { return fila_ <= 0; }
  int RecNo() const { return fila_ + 1; }
  void RecNo(int n) { fila_ = n - 1; }
  bool Locate(const QString& campo, const QVariant& valor);

  // A field of the current row; throws std::out_of_range for an unknown field.
  TCampoTabla FieldByName(const QString& nombre);
  TCampoTabla Fields(int campo) { return TCampoTabla(this, fila_, campo); }
  TCampoTabla Celda(int fila, int campo) { return TCampoTabla(this, fila, campo); }

  // Direct access. Values are kept in the field's kind: QString, qint64, double, QDateTime (day and
  // time, without time zone), bool.
  const QVariant& Valor(int fila, int campo) const { return filas_[fila][campo]; }
  void Asigna(int fila, int campo, const QVariant& valor);
  QString Texto_Mostrar(int fila, int campo) const;

  // Stable sort by fields given as "Modulo;Error"; `descendente` applies to all of them.
  void Ordena(const QString& campos, bool descendente = false);

  // Appends every row of a query result. With no fields defined the fields are taken from the
  // result (kinds from its values); otherwise fields are filled by name and the rest left null.
  void Llena_Desde(const TQuery& consulta);
  // Appends every row of another table, filling the fields of the same name.
  void Copia_Desde(const TTablaMemoria& origen);

  // Model.
  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  // Editable columns take an edit (a date column reads text strictly, "dd/MM/yyyy"); check box
  // columns take a check state. False, with nothing changed, for anything else.
  Qt::ItemFlags flags(const QModelIndex& indice) const override;
  bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

  // headerData role that answers the column's visibility.
  static constexpr int Rol_Visible = Qt::UserRole + 1;

 private:
  QVariant Convierte(int campo, const QVariant& v) const;

  std::vector<TDefCampo> campos_;
  std::vector<std::vector<QVariant>> filas_;
  int fila_ = 0;
};

// Whether a code is the first column of a row of the list (both trimmed).
bool Codigo_En_Lista(const TTablaMemoria& lista, const QString& sCodigo);

// A column title marks its line breaks with "~". On a grid the title breaks its line there; on
// one line (a workbook's or a page's title) the mark is a blank, or nothing beside a blank.
QString Titulo_En_Lineas(const QString& sTitulo);
QString Titulo_En_Una_Linea(const QString& sTitulo);
