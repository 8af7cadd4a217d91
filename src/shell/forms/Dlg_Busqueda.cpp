/*
 * Shows the rows of a search in a grid where the user finds one by typing and by choosing the
 * column to search. The model copies no cell values: it keeps an order of row numbers and reads
 * each text from the TBusqueda, which must outlive the dialog. Rows therefore have two numbers,
 * their place in the grid and their place in the data, and code that crosses between them must
 * convert. Accepting writes the data row of the current grid row back to the search.
 */
#include "Dlg_Busqueda.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "Dialogos.h"

TModelo_Busqueda::TModelo_Busqueda(TBusqueda& busqueda, QObject* padre) : QAbstractTableModel(padre), b_(busqueda) {
  // One entry per search column, so both lists share their indexes. A negative field index keeps
  // its place: its cells are blank and it cannot be sorted by.
  for (const TColumna_Busqueda& c : b_.Columnas) campos_.push_back(b_.Indice_Campo(c.sCampo));
  orden_.resize(b_.RecordCount());
  std::iota(orden_.begin(), orden_.end(), 0);
}

int TModelo_Busqueda::rowCount(const QModelIndex& padre) const {
  // A valid parent is a cell, and the cells of a flat table have no children.
  return padre.isValid() ? 0 : static_cast<int>(orden_.size());
}
int TModelo_Busqueda::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : static_cast<int>(campos_.size());
}

QString TModelo_Busqueda::Texto(int fila_vista, int columna) const {
  if (fila_vista < 0 || fila_vista >= rowCount() || columna < 0 || columna >= columnCount()) return {};
  const int campo = campos_[columna];
  if (campo < 0) return {};
  return b_.Valor(orden_[fila_vista], campo).toString();
}

QVariant TModelo_Busqueda::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || rol != Qt::DisplayRole) return {};
  return Texto(indice.row(), indice.column());
}

QVariant TModelo_Busqueda::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (rol != Qt::DisplayRole) return {};
  if (orientacion == Qt::Horizontal && seccion >= 0 && seccion < b_.Columnas.size())
    return b_.Columnas[seccion].sTitulo;
  return {};
}

void TModelo_Busqueda::Ordena_Por(int columna) {
  if (columna < 0 || columna >= columnCount() || campos_[columna] < 0) return;
  // The reset makes the grid lose its current row, so a caller that wants to keep it must note its
  // data row first and select it again afterwards.
  beginResetModel();
  orden_ = b_.Orden_Por(campos_[columna]);
  endResetModel();
}

// Grid row to data row, or -1 out of range. With orden_ {2, 0, 1}, grid row 0 is data row 2.
int TModelo_Busqueda::Fila_Datos(int fila_vista) const {
  return (fila_vista >= 0 && fila_vista < rowCount()) ? orden_[fila_vista] : -1;
}

// The inverse, found by a linear search: with orden_ {2, 0, 1}, data row 2 is at grid row 0. A row
// not in the order gives -1.
int TModelo_Busqueda::Fila_Vista(int fila_datos) const {
  const auto it = std::find(orden_.begin(), orden_.end(), fila_datos);
  return it == orden_.end() ? -1 : static_cast<int>(it - orden_.begin());
}

TDlg_Busqueda::TDlg_Busqueda(TBusqueda& busqueda, QWidget* padre) : QDialog(padre), b_(busqueda) {
  setObjectName(b_.Nombre.isEmpty() ? QStringLiteral("Dlg_Busqueda") : b_.Nombre);
  setWindowTitle(b_.Caption);
  setModal(true);

  auto* lblBuscar = new QLabel(QStringLiteral("&Buscar"), this);
  edBuscar = new QLineEdit(this);
  edBuscar->setObjectName(QStringLiteral("edBuscar"));
  lblBuscar->setBuddy(edBuscar);
  auto* lblPor = new QLabel(QStringLiteral("Buscar &Por"), this);
  cbBuscarPor = new QComboBox(this);
  cbBuscarPor->setObjectName(QStringLiteral("cbBuscarPor"));
  lblPor->setBuddy(cbBuscarPor);
  for (const TColumna_Busqueda& c : b_.Columnas) cbBuscarPor->addItem(c.sTitulo);

  modelo_ = new TModelo_Busqueda(b_, this);
  grdBusqueda = new QTableView(this);
  grdBusqueda->setObjectName(QStringLiteral("grdBusqueda"));
  grdBusqueda->setModel(modelo_);
  grdBusqueda->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdBusqueda->setSelectionMode(QAbstractItemView::SingleSelection);
  grdBusqueda->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdBusqueda->verticalHeader()->hide();
  grdBusqueda->setMaximumHeight(b_.Alto_Maximo_Grilla);
  const int ancho_caracter = QFontMetrics(grdBusqueda->font()).averageCharWidth();
  int ancho_total = 0;
  for (int c = 0; c < b_.Columnas.size(); ++c) {
    // Its designed width, wider when a text of its rows or its title needs it.
    grdBusqueda->resizeColumnToContents(c);
    // With a designed width of 10 and characters averaging 7 pixels this asks for 78 pixels;
    // contents that need 95 make it 95.
    const int ancho = std::max(b_.Columnas[c].iAncho * ancho_caracter + 8, grdBusqueda->columnWidth(c));
    grdBusqueda->setColumnWidth(c, ancho);
    ancho_total += ancho;
  }
  // The minimum width stops at 1000 pixels: columns adding up to 300 ask for 324, but 1200 ask for
  // 1000.
  grdBusqueda->setMinimumWidth(std::min(ancho_total + 24, 1000));

  btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
  btnAceptar->setDefault(true);
  btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

  auto* busqueda_fila = new QHBoxLayout;
  busqueda_fila->addWidget(lblBuscar);
  busqueda_fila->addWidget(edBuscar, 1);
  busqueda_fila->addWidget(lblPor);
  busqueda_fila->addWidget(cbBuscarPor);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);
  auto* principal = new QVBoxLayout(this);
  principal->addLayout(busqueda_fila);
  principal->addWidget(grdBusqueda);
  principal->addLayout(botones);

  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(grdBusqueda, &QTableView::doubleClicked, this, [this] { accept(); });
  connect(edBuscar, &QLineEdit::textEdited, this, &TDlg_Busqueda::Texto_Editado);
  // Connected after the combo is filled, because the first item added changes the current index
  // and would sort the rows at once.
  connect(cbBuscarPor, &QComboBox::currentIndexChanged, this, &TDlg_Busqueda::Cambia_Columna);

  Selecciona(modelo_->Fila_Vista(b_.Fila_Actual()));
  edBuscar->setFocus();
}

// A row out of range, such as the -1 of a failed lookup, leaves the selection as it is.
void TDlg_Busqueda::Selecciona(int fila_vista) {
  if (fila_vista < 0 || fila_vista >= modelo_->rowCount()) return;
  const QModelIndex indice = modelo_->index(fila_vista, 0);
  grdBusqueda->setCurrentIndex(indice);
  grdBusqueda->selectRow(fila_vista);
  grdBusqueda->scrollTo(indice);
}

int TDlg_Busqueda::Fila_Actual_Vista() const {
  const QModelIndex i = grdBusqueda->currentIndex();
  return i.isValid() ? i.row() : -1;
}

void TDlg_Busqueda::Cambia_Columna(int columna) {
  // The data row is noted before sorting, since its grid row means another record afterwards. Any
  // text already typed is then searched in the new column and may move the selection again.
  const int actual = modelo_->Fila_Datos(Fila_Actual_Vista());
  modelo_->Ordena_Por(columna);
  Selecciona(modelo_->Fila_Vista(actual));
  if (!edBuscar->text().isEmpty()) Busca(edBuscar->text());
}

void TDlg_Busqueda::Texto_Editado(const QString& texto) {
  if (b_.Mayusculas && texto != texto.toUpper()) {
    const int cursor = edBuscar->cursorPosition();
    // setText does not emit textEdited, so this slot is not entered again; it does send the cursor
    // to the end, hence the saved position.
    edBuscar->setText(texto.toUpper());
    edBuscar->setCursorPosition(cursor);
  }
  Busca(edBuscar->text());
}

// Selects the first row that starts with the text, ignoring case, else the first that compares
// greater, else the last. Over ANA, LUIS, PEDRO, "lu" finds LUIS, "M" stops at PEDRO and "Z" ends
// at PEDRO too. The second pass gives the text's nearest place only when the rows are sorted by
// this column.
void TDlg_Busqueda::Busca(const QString& texto) {
  const int columna = std::max(0, cbBuscarPor->currentIndex());
  const QString buscado = texto.trimmed();
  if (buscado.isEmpty()) return;
  const int filas = modelo_->rowCount();
  for (int f = 0; f < filas; ++f)
    if (modelo_->Texto(f, columna).trimmed().startsWith(buscado, Qt::CaseInsensitive)) {
      Selecciona(f);
      return;
    }
  for (int f = 0; f < filas; ++f)
    if (modelo_->Texto(f, columna).trimmed().compare(buscado, Qt::CaseInsensitive) > 0) {
      Selecciona(f);
      return;
    }
  // With no rows this passes -1, which Selecciona ignores.
  Selecciona(filas - 1);
}

void TDlg_Busqueda::accept() {
  const int fila = modelo_->Fila_Datos(Fila_Actual_Vista());
  // With no current row the dialog still closes as accepted, and the search keeps the row it had.
  if (fila >= 0) b_.Fila_Actual(fila);
  QDialog::accept();
}

void Instala_Dialogo_Busqueda() {
  Registra_Formulario<TBusqueda>([](TBusqueda& b) {
    TDlg_Busqueda dialogo(b, QApplication::activeWindow());
    return Dialogos().Ejecutar_Modal(&dialogo);
  });
  // Override cursors stack, so a single restore would only uncover the one below; the loop runs
  // until none is left.
  Establece_Cursor_Por_Defecto([] {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  });
}
