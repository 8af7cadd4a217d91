#pragma once
// The small builders the screens share for their named controls: a button, a dialog's accept row,
// a check box, a combo over a memory table's first column, a combo whose drop-down opens a search,
// a date read from a date field (the zero date when empty), and a combo whose typed text goes to
// upper case; a drop-down table whose columns show whole; a progress bar that paints as it moves,
// and a grid whose columns follow their contents.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "Fecha.h"
#include "Frm_Calendario.h"
#include "Tabla_Memoria.h"

inline QPushButton* Boton(QWidget* padre, const QString& sNombre, const QString& sTexto) {
  auto* b = new QPushButton(sTexto, padre);
  b->setObjectName(sNombre);
  return b;
}

// A dialog's default "&Aceptar" (Btn_Aceptar) at the right of its own row, added to raiz.
inline QPushButton* Fila_Aceptar(QWidget* padre, QBoxLayout* raiz) {
  QPushButton* b = Boton(padre, QStringLiteral("Btn_Aceptar"), QStringLiteral("&Aceptar"));
  b->setDefault(true);
  auto* fila = new QHBoxLayout;
  fila->addStretch(1);
  fila->addWidget(b);
  raiz->addLayout(fila);
  return b;
}

inline QCheckBox* Casilla(QWidget* padre, const QString& sNombre, const QString& sTexto) {
  auto* c = new QCheckBox(sTexto, padre);
  c->setObjectName(sNombre);
  return c;
}

// The drop-down table of a combo shows every column whole, its title and its texts: each time it
// opens its columns follow their contents and the drop-down is at least as wide as they are.
class TLista_Entera final : public QObject {
 public:
  explicit TLista_Entera(QTableView* vista) : QObject(vista), vista_(vista) { vista->installEventFilter(this); }
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto == vista_ && evento->type() == QEvent::Show) Ajusta();
    return false;
  }

 private:
  void Ajusta() {
    QHeaderView* titulos = vista_->horizontalHeader();
    const bool bEstira = titulos->stretchLastSection();
    titulos->setStretchLastSection(false);
    vista_->resizeColumnsToContents();
    int iAncho = 2 * vista_->frameWidth() + vista_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < titulos->count(); ++c)
      if (!vista_->isColumnHidden(c)) iAncho += vista_->columnWidth(c);
    titulos->setStretchLastSection(bEstira);
    // The popup around the table: its own margins kept.
    QWidget* marco = vista_->window();
    const int iMarco = marco == vista_ ? 0 : marco->width() - vista_->width();
    marco->setMinimumWidth(iAncho + iMarco);
    if (marco->width() < iAncho + iMarco) marco->resize(iAncho + iMarco, marco->height());
  }
  QTableView* vista_;
};

inline void Lista_Entera(QComboBox* combo) {
  if (auto* vista = qobject_cast<QTableView*>(combo->view())) new TLista_Entera(vista);
}

inline QComboBox* Combo_Lista(QWidget* padre, const QString& sNombre, TTablaMemoria& lista, int iLargo) {
  auto* c = new QComboBox(padre);
  c->setObjectName(sNombre);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  auto* vista = new QTableView(c);
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista->verticalHeader()->hide();
  vista->horizontalHeader()->setStretchLastSection(true);
  c->setView(vista);
  c->setModel(&lista);
  c->setModelColumn(0);
  c->lineEdit()->setMaxLength(iLargo);
  c->setCurrentIndex(-1);
  Lista_Entera(c);
  return c;
}

// An editable combo whose drop-down opens a search instead of a list.
class TCombo_Busqueda final : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> al_buscar;
  void showPopup() override {
    if (al_buscar) al_buscar();
  }
};

inline TCombo_Busqueda* Combo_Busqueda(QWidget* padre, const QString& sNombre, int iLargo) {
  auto* c = new TCombo_Busqueda(padre);
  c->setObjectName(sNombre);
  c->setEditable(true);
  c->lineEdit()->setMaxLength(iLargo);
  return c;
}

inline TFecha Fecha_De(const TEditFecha* e) {
  bool ok = false;
  const QDate d = e->Fecha(&ok);
  return ok ? TFecha::Desde(d) : TFecha();
}

// Typed text in upper case, the cursor kept.
inline void Mayusculas(QComboBox* c) {
  QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString& t) {
    const int cursor = c->lineEdit()->cursorPosition();
    c->lineEdit()->setText(t.toUpper());
    c->lineEdit()->setCursorPosition(cursor);
  });
}

// Moves the bar, painted at once when its shown percentage changes: work that runs no event loop
// (inside a transaction) still shows how far it is.
inline void Avanza_Barra(QProgressBar* barra, int iValor, int iMaximo) {
  const QString antes = barra->text();
  barra->setMaximum(std::max(iMaximo, 1));
  barra->setValue(iValor);
  if (barra->isVisible() && barra->text() != antes) barra->repaint();
}

// The bar at its end: full when the work ran to its end.
inline void Termina_Barra(QProgressBar* barra) {
  barra->setValue(barra->maximum());
  if (barra->isVisible()) barra->repaint();
}

// Pairs of columns (from, to) where the second receives the first's value later, as a paid
// amount receives the amount due.
using TColumnas_Pares = std::vector<std::pair<int, int>>;

// The columns as wide as their titles and their widest text; a column that receives another's
// value is at least as wide as that one, so it holds the value from the start.
inline void Ajusta_Columnas(QTableView* grilla, const TColumnas_Pares& pares = {}) {
  grilla->resizeColumnsToContents();
  for (const auto& [iDe, iA] : pares)
    if (grilla->columnWidth(iA) < grilla->columnWidth(iDe)) grilla->setColumnWidth(iA, grilla->columnWidth(iDe));
}

// The grid's columns as wide as their titles and their widest text each time the rows change:
// amounts and account numbers are never cut or wrapped.
inline void Columnas_Al_Contenido(QTableView* grilla, const TColumnas_Pares& pares = {}) {
  QAbstractItemModel* modelo = grilla->model();
  if (!modelo) return;
  const auto ajusta = [grilla, pares] { Ajusta_Columnas(grilla, pares); };
  QObject::connect(modelo, &QAbstractItemModel::modelReset, grilla, ajusta);
  QObject::connect(modelo, &QAbstractItemModel::layoutChanged, grilla, ajusta);
  // Rows appended one by one: once, when the filling is over.
  auto* diferido = new QTimer(grilla);
  diferido->setSingleShot(true);
  diferido->setInterval(0);
  QObject::connect(diferido, &QTimer::timeout, grilla, ajusta);
  QObject::connect(modelo, &QAbstractItemModel::rowsInserted, diferido, [diferido] { diferido->start(); });
  ajusta();
}

// The width the grid needs to show every visible column at its contents' width, frame and
// row titles included (no more than the screen's available width, less the window's margins).
inline int Ancho_Grilla_Completa(QTableView* grilla, const TColumnas_Pares& pares = {}) {
  Ajusta_Columnas(grilla, pares);
  int iAncho = 2 * grilla->frameWidth() + grilla->verticalScrollBar()->sizeHint().width();
  if (grilla->verticalHeader()->isVisible()) iAncho += grilla->verticalHeader()->sizeHint().width();
  for (int c = 0; c < grilla->model()->columnCount(); ++c)
    if (!grilla->isColumnHidden(c)) iAncho += grilla->columnWidth(c);
  return iAncho;
}
