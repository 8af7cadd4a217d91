#pragma once
// The one modal search dialog of the lookup modules: fixed columns with widths and titles,
// incremental search ("&Buscar") on the column chosen in "Buscar &Por", in upper case or as
// typed, "&Aceptar" and "&Cancelar". It shows the rows of a TBusqueda, starts on its current
// row and, on OK, leaves the chosen row as the current one.
#include <QAbstractTableModel>
#include <QDialog>
#include <vector>

#include "Busqueda.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

class TModelo_Busqueda final : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TModelo_Busqueda(TBusqueda& busqueda, QObject* padre = nullptr);
  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

  // Orders the rows by a shown column (text without regard to case; numbers as numbers).
  void Ordena_Por(int columna);
  int Fila_Datos(int fila_vista) const;
  int Fila_Vista(int fila_datos) const;
  QString Texto(int fila_vista, int columna) const;

 private:
  TBusqueda& b_;
  std::vector<int> campos_;  // field index of each shown column
  std::vector<int> orden_;   // data row of each shown row
};

class TDlg_Busqueda final : public QDialog {
  Q_OBJECT
 public:
  explicit TDlg_Busqueda(TBusqueda& busqueda, QWidget* padre = nullptr);

  QLineEdit* edBuscar = nullptr;
  QComboBox* cbBuscarPor = nullptr;
  QTableView* grdBusqueda = nullptr;
  QPushButton* btnAceptar = nullptr;
  QPushButton* btnCancelar = nullptr;

  // Positions on the first row (in the order shown) whose search column starts with the text,
  // else on the nearest row after it.
  void Busca(const QString& texto);
  int Fila_Actual_Vista() const;

  void accept() override;

 private:
  void Selecciona(int fila_vista);
  void Cambia_Columna(int columna);
  void Texto_Editado(const QString& texto);

  TBusqueda& b_;
  TModelo_Busqueda* modelo_ = nullptr;
};

// Answers the search requests of the dialog seam with this dialog, and installs the screen
// cursor reset.
void Instala_Dialogo_Busqueda();
