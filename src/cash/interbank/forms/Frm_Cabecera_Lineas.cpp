/*
 * Builds the window shared by the header-and-lines screens and ties its buttons, menu and grid to
 * an editor object that holds the data and the state. Nearly every command takes one path: the
 * header fields are copied into the editor, the command runs on it, and the window is redrawn from
 * it. The derived screen supplies the header fields, the search and the export through virtual
 * methods. Printing and leaving go round that path, and closing asks the editor first. Construye
 * has to run before anything else here is used.
 */
#include "Frm_Cabecera_Lineas.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Campo_Numero.h"
#include "Controles_Tesoreria.h"

namespace {
// The grid's titles on two lines: "Cta.Cte. Origen" over two, the line's own labels unchanged
// for the exports.
class TTitulos_Dos_Lineas final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Changes the horizontal display text alone and passes other roles and the row headers through.
  // Just the last space becomes a line break, so a title of three words breaks before the third; a
  // title without spaces stays on one line.
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override {
    QVariant v = QIdentityProxyModel::headerData(seccion, orientacion, rol);
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole) return v;
    QString t = v.toString();
    const int espacio = t.lastIndexOf(QLatin1Char(' '));
    if (espacio > 0) t[espacio] = QLatin1Char('\n');
    return t;
  }
};
}  // namespace

// Leaves the editor pointer null and creates no widget. Showing, running a command or closing
// before Construye would go through that null pointer.
TFrm_Cabecera_Lineas::TFrm_Cabecera_Lineas(QWidget* parent) : QWidget(parent) {}

// Keeps the editor's address, not a copy, so the editor must live as long as the window responds
// to commands.
void TFrm_Cabecera_Lineas::Construye(TCabecera_Lineas& editor, const QString& sHint_Excel, bool bImprime) {
  e_ = &editor;
  setWindowTitle(editor.sCaption);
  auto* raiz = new QVBoxLayout(this);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  raiz->addWidget(ToolBar1);
  BTN_Insertar = Boton(ToolBar1, QStringLiteral("BTN_Insertar"), QStringLiteral("Insertar"));
  BTN_Eliminar = Boton(ToolBar1, QStringLiteral("BTN_Eliminar"), QStringLiteral("Eliminar"));
  BTN_Modificar = Boton(ToolBar1, QStringLiteral("BTN_Modificar"), QStringLiteral("Modificar"));
  BTN_Modificar->setToolTip(QString());
  BTN_Confirma = Boton(ToolBar1, QStringLiteral("BTN_Confirma"), QStringLiteral("Grabar"));
  BTN_Cancela = Boton(ToolBar1, QStringLiteral("BTN_Cancela"), QStringLiteral("Cancelar"));
  BTN_Cancela->setToolTip(QStringLiteral("Modificar"));
  BTN_Excel = Boton(ToolBar1, QStringLiteral("BTN_Excel"), QStringLiteral("Excel"));
  BTN_Excel->setToolTip(sHint_Excel);
  BTN_Salir = Boton(ToolBar1, QStringLiteral("BTN_Salir"), QStringLiteral("Salir"));
  BTN_Salir->setToolTip(QString());

  Campos = new QFormLayout;
  raiz->addLayout(Campos);
  Ed_Folio = Campo(this, QStringLiteral("Ed_Folio"));
  Ed_Folio->setReadOnly(true);
  BTN_Buscar = new QToolButton(this);
  BTN_Buscar->setObjectName(QStringLiteral("BTN_Buscar"));
  BTN_Buscar->setText(QStringLiteral("..."));
  BTN_Buscar->setToolTip(QStringLiteral("Buscar Registros"));
  auto* folio = new QHBoxLayout;
  folio->addWidget(Ed_Folio, 1);
  folio->addWidget(BTN_Buscar);
  Campos->addRow(QStringLiteral("Folio :"), folio);

  DbGridDetalle = new QTableView(this);
  DbGridDetalle->setObjectName(QStringLiteral("DbGridDetalle"));
  auto* titulos = new TTitulos_Dos_Lineas(DbGridDetalle);
  // An identity proxy keeps the row numbers of its source, which is why a grid row can be handed
  // to the editor as a line index without mapping.
  titulos->setSourceModel(&editor.T_Detalle);
  DbGridDetalle->setModel(titulos);
  // Lines are never typed into the grid; they change through the editor's line commands, reached
  // from the menu or a double click.
  DbGridDetalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DbGridDetalle->setSelectionBehavior(QAbstractItemView::SelectRows);
  DbGridDetalle->setSelectionMode(QAbstractItemView::SingleSelection);
  DbGridDetalle->setContextMenuPolicy(Qt::CustomContextMenu);
  // Visibility and masks are read once here, so a later change to a field's settings does not
  // reach the grid. The view does not own its column delegates; the grid given as parent frees
  // them.
  for (int c = 0; c < editor.T_Detalle.FieldCount(); ++c) {
    if (!editor.T_Detalle.Campo(c).Visible) DbGridDetalle->setColumnHidden(c, true);
    const QString& mascara = editor.T_Detalle.Campo(c).Mascara;
    if (!mascara.isEmpty()) DbGridDetalle->setItemDelegateForColumn(c, new TDelegado_Numero(mascara, DbGridDetalle));
  }
  raiz->addWidget(DbGridDetalle, 1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  const auto item = [this](const QString& sNombre, const QString& sTexto) {
    QAction* a = PopupMenu1->addAction(sTexto);
    a->setObjectName(sNombre);
    return a;
  };
  Insertar1 = item(QStringLiteral("Insertar1"), QStringLiteral("Insertar"));
  Eliminar1 = item(QStringLiteral("Eliminar1"), QStringLiteral("Eliminar"));
  Modificar1 = item(QStringLiteral("Modificar1"), QStringLiteral("Modificar"));
  if (bImprime) Imprimir1 = item(QStringLiteral("Imprimir1"), QStringLiteral("Imprimir"));

  connect(BTN_Insertar, &QToolButton::clicked, this, [this] { Accion([this] { e_->Inserta(); }); });
  connect(BTN_Modificar, &QToolButton::clicked, this, [this] { Accion([this] { e_->Modifica(); }); });
  connect(BTN_Confirma, &QToolButton::clicked, this, [this] { Accion([this] { e_->Graba(); }); });
  connect(BTN_Cancela, &QToolButton::clicked, this, [this] { Accion([this] { e_->Cancela(); }); });
  connect(BTN_Eliminar, &QToolButton::clicked, this, [this] { Accion([this] { e_->Elimina(); }); });
  connect(BTN_Buscar, &QToolButton::clicked, this, [this] { Accion([this] { Busca(); }); });
  connect(BTN_Excel, &QToolButton::clicked, this, [this] { Accion([this] { Excel(); }); });
  // Inside an MDI area the subwindow is closed rather than this widget, which would leave an empty
  // frame. Qt then closes the inner widget too, so closeEvent still gets to refuse.
  connect(BTN_Salir, &QToolButton::clicked, this, [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  connect(Insertar1, &QAction::triggered, this, [this] { Accion([this] { e_->Inserta_Linea(); }); });
  connect(Modificar1, &QAction::triggered, this, [this] { Accion([this] { e_->Modifica_Linea(Fila_Actual()); }); });
  connect(DbGridDetalle, &QTableView::doubleClicked, this,
          [this] { Accion([this] { e_->Modifica_Linea(Fila_Actual()); }); });
  connect(Eliminar1, &QAction::triggered, this, [this] { Accion([this] { e_->Elimina_Linea(Fila_Actual()); }); });
  // The menu entry exists only for screens that print. It needs a loaded movement with at least
  // one line, because Fila_Actual gives 0 even for an empty grid. It does not go through Accion,
  // so header text just typed is not taken first.
  if (Imprimir1)
    connect(Imprimir1, &QAction::triggered, this, [this] {
      if (e_->Estado() != TEstado_Cabecera::Vacia && !e_->T_Detalle.IsEmpty()) Imprime(Fila_Actual());
    });
  // The position arrives in viewport coordinates; mapping it from the grid itself would shift the
  // menu by the headers.
  connect(DbGridDetalle, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(DbGridDetalle->viewport()->mapToGlobal(p)); });
}

// With no current cell the answer is row 0, which a caller cannot tell from a real first row.
int TFrm_Cabecera_Lineas::Fila_Actual() const {
  const QModelIndex i = DbGridDetalle->currentIndex();
  return i.isValid() ? i.row() : 0;
}

// The fields are taken first because Muestra rewrites them from the editor: text not yet copied
// would be lost, and the command would work on old values.
void TFrm_Cabecera_Lineas::Accion(const std::function<void()>& accion) {
  Toma_Cabecera();
  accion();
  Muestra();
  // The editor names the widget by its object name, so renaming a control breaks this link
  // silently. Focus comes after Muestra, since a control that is still disabled cannot take it.
  if (!e_->sFoco.isEmpty())
    if (QWidget* w = findChild<QWidget*>(e_->sFoco)) w->setFocus();
}

void TFrm_Cabecera_Lineas::Muestra() {
  const TControles_Cabecera& c = e_->Controles;
  Ed_Folio->setText(e_->Folio());
  BTN_Insertar->setEnabled(c.bInserta);
  BTN_Eliminar->setEnabled(c.bElimina);
  BTN_Modificar->setEnabled(c.bModifica);
  BTN_Buscar->setEnabled(c.bBusqueda);
  Muestra_Cabecera();
  DbGridDetalle->resizeColumnsToContents();
}

// The fields are taken before the question so that the editor judges what is on the screen,
// including a field still being typed in. Ignoring the event keeps the window open.
void TFrm_Cabecera_Lineas::closeEvent(QCloseEvent* evento) {
  Toma_Cabecera();
  if (!e_->Puede_Cerrar()) {
    evento->ignore();
    return;
  }
  evento->accept();
}
