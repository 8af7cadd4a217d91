/*
 * Builds the treasury payments screen and turns its clicks, menu entries and keys into calls on
 * Pagos, which decides what changes in the list. After most actions Muestra_Estado copies the
 * outcome back into the buttons, labels and current row. The marked rows and the current row exist
 * twice, in the grid and in Pagos.Filas: the selection model's signals carry both to the list, and
 * Sigue_Actual carries the current row back. The filter panel's values are copied into
 * Pagos.Filtros before a selection or a sort and shown again after it. Work that needs
 * Pagos.Prepara waits for the first show.
 */
#include "Frm_PagosTesoreria.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Consulta.h"
#include "Controles_Formulario.h"
#include "Dialogos.h"
#include "Formato.h"
#include "Frm_DetallePago.h"
#include "Frm_InformePagos.h"
#include "Mensajes.h"
#include "Muestra_Grilla.h"
#include "Panel_Filtros_Pagos.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"

namespace {}  // namespace

TFrmPagosTesoreria::~TFrmPagosTesoreria() = default;

TFrmPagosTesoreria::TFrmPagosTesoreria(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmPagosTesoreria"));
  setWindowTitle(TPagos_Tesoreria::kCaption);
  resize(1000, 600);
  auto* raiz = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  raiz->addLayout(arriba);
  Panel_Filtros = new TPanel_Filtros_Pagos(Pagos, this);
  arriba->addWidget(Panel_Filtros, 1);
  btnCC = new QToolButton(this);
  btnCC->setObjectName(QStringLiteral("btnCC"));
  btnCC->setText(QStringLiteral("X"));
  arriba->addWidget(btnCC, 0, Qt::AlignTop);

  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BTN_Seleccion = Boton(this, QStringLiteral("BTN_Seleccion"), QStringLiteral("&Selección"));
  BTN_Grabar = Boton(this, QStringLiteral("BTN_Grabar"), QStringLiteral("&Grabar"));
  BTN_Marca = Boton(this, QStringLiteral("BTN_Marca"), QStringLiteral("&Marca Todo Impago"));
  Chk_Pagado = new QCheckBox(QStringLiteral("Marca Todo Pagado"), this);
  Chk_Pagado->setObjectName(QStringLiteral("Chk_Pagado"));
  Chk_Seleccion = new QCheckBox(QStringLiteral("Seleccionar Todo"), this);
  Chk_Seleccion->setObjectName(QStringLiteral("Chk_Seleccion"));
  BTN_Imprimir = Boton(this, QStringLiteral("BTN_Imprimir"), QStringLiteral("&Informe"));
  // The casts give the braced list a single element type, which the loop could not deduce from
  // mixed pointer types. The order here is the order on the screen, left to right.
  for (QWidget* w :
       {static_cast<QWidget*>(BTN_Seleccion), static_cast<QWidget*>(BTN_Grabar), static_cast<QWidget*>(BTN_Marca),
        static_cast<QWidget*>(Chk_Pagado), static_cast<QWidget*>(Chk_Seleccion), static_cast<QWidget*>(BTN_Imprimir)})
    botones->addWidget(w);
  botones->addStretch();

  Grid_Detalle = new QTableView(this);
  Grid_Detalle->setObjectName(QStringLiteral("Grid_Detalle"));
  // The model is set before the signals of selectionModel() are connected further down: setModel
  // installs a new selection model, so calling it later would leave those connections on the old
  // one.
  Grid_Detalle->setModel(&Pagos.Filas);
  Grid_Detalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Detalle->setSelectionBehavior(QAbstractItemView::SelectRows);
  // In this mode a plain click toggles its row and leaves the others marked, so the current row
  // and the marked rows are separate things.
  Grid_Detalle->setSelectionMode(QAbstractItemView::MultiSelection);
  Grid_Detalle->setContextMenuPolicy(Qt::CustomContextMenu);
  Grid_Detalle->horizontalHeader()->setSectionsClickable(true);
  // Lets eventFilter see the grid's keys before the grid handles them, for Ctrl+Delete.
  Grid_Detalle->installEventFilter(this);
  // Amounts on one line, their columns as wide as they are; a paid amount's as wide as the amount
  // due from the start.
  Grid_Detalle->setWordWrap(false);
  // Column positions are looked up by field name, so the pairs below still match if the column
  // order changes; a name that is not in the list would give -1.
  const QStringList& columnas = TFilas_Pagos::Columnas_Grilla();
  Columnas_Al_Contenido(Grid_Detalle,
                        {{int(columnas.indexOf("MONTO_UM_MOVIMIENTO")), int(columnas.indexOf("MONTO_UM_PAGADO"))},
                         {int(columnas.indexOf("MONTO_MC_MOVIMIENTO")), int(columnas.indexOf("MONTO_MC_PAGADO"))}});
  raiz->addWidget(Grid_Detalle, 1);

  auto* pie = new QHBoxLayout;
  raiz->addLayout(pie);
  pie->addWidget(new QLabel(QStringLiteral("Nombre Deudor :"), this));
  Lbl_Deudor = new QLabel(this);
  Lbl_Deudor->setObjectName(QStringLiteral("Lbl_Deudor"));
  pie->addWidget(Lbl_Deudor, 1);
  pie->addWidget(new QLabel(QStringLiteral("Total Valor Vcto MC :"), this));
  Lbl_Total_Vcto = new QLabel(this);
  Lbl_Total_Vcto->setObjectName(QStringLiteral("Lbl_Total_Vcto"));
  pie->addWidget(Lbl_Total_Vcto);
  pie->addWidget(new QLabel(QStringLiteral("Total Monto Pagado MC :"), this));
  Lbl_Total_Pagado = new QLabel(this);
  Lbl_Total_Pagado->setObjectName(QStringLiteral("Lbl_Total_Pagado"));
  pie->addWidget(Lbl_Total_Pagado);

  Menu_Grilla = new QMenu(this);
  Menu_Grilla->setObjectName(QStringLiteral("Menu_Grilla"));
  Pago1 = Menu_Grilla->addAction(QStringLiteral("Pago"));
  Pago1->setObjectName(QStringLiteral("Pago1"));
  CuentaBanco1 = Menu_Grilla->addAction(QStringLiteral("Cuenta Banco"));
  CuentaBanco1->setObjectName(QStringLiteral("CuentaBanco1"));
  DetalleOperacion1 = Menu_Grilla->addAction(QStringLiteral("Detalle Operacion"));
  DetalleOperacion1->setObjectName(QStringLiteral("DetalleOperacion1"));

  connect(BTN_Seleccion, &QPushButton::clicked, this, [this] { Seleccion(); });
  connect(BTN_Grabar, &QPushButton::clicked, this, [this] {
    Pagos.Graba();
    Muestra_Estado();
  });
  // The list is changed while its marks still stand; clearing the selection afterwards reaches the
  // selectionChanged handler, which unmarks the deselected rows.
  connect(BTN_Marca, &QPushButton::clicked, this, [this] {
    Pagos.Marca_Todo_Impago();
    Grid_Detalle->clearSelection();
    Muestra_Estado();
  });
  // The box works as a button: it acts when ticked and then unticks itself. That does not run this
  // handler again, because clicked answers the user's click and not setChecked.
  connect(Chk_Pagado, &QCheckBox::clicked, this, [this](bool bMarcado) {
    if (bMarcado) {
      Lee_Marcas();
      Pagos.Marca_Todo_Pagado(Panel_Filtros->Filtros().dHasta);
      Grid_Detalle->clearSelection();
      Chk_Pagado->setChecked(false);
    }
    Muestra_Estado();
  });
  connect(Chk_Seleccion, &QCheckBox::clicked, this, [this](bool bMarcado) {
    if (bMarcado)
      Grid_Detalle->selectAll();
    else
      Grid_Detalle->clearSelection();
    Pagos.Seleccionar_Todo(bMarcado);
    Sigue_Actual();
  });
  connect(BTN_Imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(btnCC, &QToolButton::clicked, this, [this] { Salir(); });
  // Pago is given no row, so the double-clicked one is made the list's current row first.
  connect(Grid_Detalle, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    Pagos.Filas.Actual(i.row());
    Pago();
  });
  // The point arrives in the viewport's coordinates, which start below the headers, so the
  // viewport and not the grid must map it to the screen.
  connect(Grid_Detalle, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { Menu_Grilla->popup(Grid_Detalle->viewport()->mapToGlobal(p)); });
  connect(Pago1, &QAction::triggered, this, [this] { Pago(); });
  connect(CuentaBanco1, &QAction::triggered, this, [this] { Cuenta_Banco(); });
  connect(DetalleOperacion1, &QAction::triggered, this, [this] { Detalle_Operacion(); });
  // Sorting takes the filters as they stand in the panel now, even if edited since the last
  // selection. The clicked position is turned into a field name through the same column list that
  // sized the grid.
  connect(Grid_Detalle->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    Lee_Marcas();
    Pagos.Filtros = Panel_Filtros->Filtros();
    Pagos.Ordena(TFilas_Pagos::Columnas_Grilla().value(c));
    Panel_Filtros->Muestra(Pagos.Filtros);
    Muestra_Estado();
  });
  // The signal brings just the rows that changed, with one index per column. Selecting 2 rows of a
  // grid of 10 columns gives 20 indexes, and the test for column 0 leaves 2 calls to Marca.
  connect(Grid_Detalle->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& seleccionadas, const QItemSelection& deseleccionadas) {
            for (const QModelIndex& i : deseleccionadas.indexes())
              if (i.column() == 0) Pagos.Filas.Marca(i.row(), false);
            for (const QModelIndex& i : seleccionadas.indexes())
              if (i.column() == 0) Pagos.Filas.Marca(i.row(), true);
            Pagos.Actualiza_Marca_Pagado();
            Chk_Pagado->setEnabled(Pagos.bMarca_Pagado);
          });
  // Keeps the list's current row equal to the grid's when the user moves; moves made by
  // Sigue_Actual are skipped. When the grid loses its current row, the index is invalid and its
  // row arrives as -1.
  connect(Grid_Detalle->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& actual) {
            if (siguiendo_) return;
            Pagos.Filas.Actual(actual.row());
            Muestra_Estado();
          });
  Muestra_Estado();
}

// A widget can be shown many times, but the preparation runs once. The flag is set before Prepara
// is called, so a Prepara that returns false is not tried again at the next show and the panel is
// left as built.
void TFrmPagosTesoreria::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (preparada_) return;
  preparada_ = true;
  if (!Pagos.Prepara()) return;
  Panel_Filtros->Prepara(Pagos.Filtros.dDesde, Pagos.bCompras_Ventas_Visible);
  Muestra_Estado();
}

void TFrmPagosTesoreria::Lee_Marcas() {
  // The grid's marks are kept in the list as they are made; nothing to read here beyond them.
  Pagos.Actualiza_Marca_Pagado();
}

// Moves the grid to the list's current row without touching the marks, hence NoUpdate.
// setCurrentIndex emits currentRowChanged before it returns; siguiendo_ stops that handler from
// calling Muestra_Estado, which would come back here. With no current row in the list, the grid
// stays where it is.
void TFrmPagosTesoreria::Sigue_Actual() {
  siguiendo_ = true;
  const int i = Pagos.Filas.Actual();
  if (i >= 0) Grid_Detalle->selectionModel()->setCurrentIndex(Pagos.Filas.index(i, 0), QItemSelectionModel::NoUpdate);
  siguiendo_ = false;
}

void TFrmPagosTesoreria::Muestra_Totales() {
  // Each currency's total, never a sum of two.
  TTotales_Moneda vcto, pagado;
  // While Pid is empty Totales is not called, and both labels are written from empty totals.
  if (!Pagos.Filas.Pid().isEmpty()) Pagos.Filas.Totales(vcto, pagado);
  Lbl_Total_Vcto->setText(vcto.Texto(QStringLiteral("###,###,###,###.##")));
  Lbl_Total_Pagado->setText(pagado.Texto(QStringLiteral("###,###,###,###.##")));
}

// Called after an action whether it succeeded or not, since it reads everything afresh from Pagos.
// A negative current row blanks the debtor's name instead of asking for a row that does not exist.
void TFrmPagosTesoreria::Muestra_Estado() {
  BTN_Grabar->setEnabled(Pagos.bGrabar);
  BTN_Marca->setEnabled(Pagos.bMarca_Impago);
  Chk_Pagado->setEnabled(Pagos.bMarca_Pagado);
  DetalleOperacion1->setEnabled(Pagos.Detalle_Operacion_Habilitado());
  const int i = Pagos.Filas.Actual();
  Lbl_Deudor->setText(i >= 0 ? Pagos.Filas.Fila(i).sNombre_Deudor : QString());
  Muestra_Totales();
  Sigue_Actual();
}

void TFrmPagosTesoreria::Seleccion() {
  Pagos.Filtros = Panel_Filtros->Filtros();
  // The marks are cleared before the new selection, while row numbers still refer to the old list;
  // afterwards the same numbers could unmark other rows.
  Grid_Detalle->clearSelection();
  // When the selection is refused, sCampo_Foco holds the object name of the panel's widget to
  // correct, so those names must match the ones Pagos uses.
  if (!Pagos.Seleccion() && !Pagos.sCampo_Foco.isEmpty()) {
    if (auto* w = Panel_Filtros->findChild<QWidget*>(Pagos.sCampo_Foco)) w->setFocus();
  }
  Panel_Filtros->Muestra(Pagos.Filtros);
  Muestra_Estado();
}

// Pagos calls the lambda when it wants the dialog and gets the modal result back, so it needs no
// window of its own. The date comes from the panel as it stands now, not from Pagos.Filtros, which
// may date from the last selection or sort.
void TFrmPagosTesoreria::Pago() {
  Pagos.Pago(
      [this](TEditor_Pago& editor) {
        TFrmDetallePago dialogo(editor, this);
        return Dialogos().Ejecutar_Modal(&dialogo);
      },
      Panel_Filtros->Filtros().dHasta);
  Muestra_Estado();
}

void TFrmPagosTesoreria::Cuenta_Banco() {
  const bool bCambio = Pagos.Cuenta_Banco([this](TBanco_Cuenta_Pago& banco) {
    TFrmBcoCtaPago dialogo(banco, this);
    return Dialogos().Ejecutar_Modal(&dialogo);
  });
  // Nothing changed: the marks stay on the grid as they stay in the list.
  if (bCambio) {
    Grid_Detalle->clearSelection();
    Chk_Seleccion->setChecked(false);
  }
  Muestra_Estado();
}

void TFrmPagosTesoreria::Detalle_Operacion() {
  TQuery q;
  if (!Pagos.Lee_Detalle_Operacion(q)) return;
  TRegArrayGrilla columnas;
  columnas.sLabel = {"Emisor",
                     "Instrumento",
                     "Nemotecnico",
                     "Moneda~Instrumento",
                     "     Valor Nominal     ",
                     " Valor Invertido UM ",
                     " Valor Invertido MC "};
  // Masks and labels go by position, seven of each: the four text columns have an empty mask and
  // the three amounts two decimals. A new column needs an entry in both lists.
  columnas.sMask = {QString(), QString(), QString(), QString(), "#,##0.00", "#,##0.00", "#,##0.00"};
  Muestra_Grilla(q, Pagos.Caption_Detalle_Operacion(), 807, columnas);
}

// The report lives on the stack, which suffices because Muestra returns the modal result, after
// the preview has ended.
void TFrmPagosTesoreria::Imprimir() {
  TFrmInformePagos informe(Pagos, Panel_Filtros->Filtros(), this);
  informe.Muestra(this);
}

// Pagos.Sale decides first, and a refusal leaves the screen open. Otherwise saliendo_ tells
// closeEvent not to ask again. Inside an MDI area the frame is closed, as closing the inner widget
// alone would leave the frame behind.
void TFrmPagosTesoreria::Salir() {
  if (!Pagos.Sale()) {
    Muestra_Estado();
    return;
  }
  saliendo_ = true;
  const bool cerrada = [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) return marco->close();
    return close();
  }();
  // If the close was refused, the flag drops back to false, so a later use of the close box asks
  // again.
  saliendo_ = cerrada;
}

void TFrmPagosTesoreria::closeEvent(QCloseEvent* evento) {
  // The question appears when the exit button was not used, saving is enabled and there are edited
  // rows; No is its default. An answer other than mrYes keeps the screen open.
  if (!saliendo_ && Pagos.bGrabar && !Pagos.Filas.Editadas().empty() &&
      Mensaje_Botones(QStringLiteral("¡No se ha grabado la transaccion!\n") + TPagos_Tesoreria::kCaption +
                          QStringLiteral("\n¿Desea Salir y perder los cambios?"),
                      TPagos_Tesoreria::kCaption, TTipoDialogo::Confirmacion, TBoton::No,
                      {TBoton::Si, TBoton::No}) != mrYes) {
    evento->ignore();
    return;
  }
  QWidget::closeEvent(evento);
}

bool TFrmPagosTesoreria::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == Grid_Detalle && evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Tests the Control bit alone, so Ctrl+Shift+Delete counts too. The key is consumed even when
    // the user cancels, while other keys go on to the grid.
    if (tecla->key() == Qt::Key_Delete && (tecla->modifiers() & Qt::ControlModifier)) {
      if (Pagos.Filas.Actual() >= 0 &&
          Mensaje_Botones(QStringLiteral("¿Elimina el registro?"), TPagos_Tesoreria::kCaption,
                          TTipoDialogo::Confirmacion, TBoton::Cancelar, {TBoton::Aceptar, TBoton::Cancelar}) == mrOk)
        Pagos.Filas.Elimina(Pagos.Filas.Actual());
      Muestra_Estado();
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

void Registra_Pantalla_Pagos_Tesoreria() {
  Registra_Pantalla_De<TFrmPagosTesoreria>(QStringLiteral("FrmPagosTesoreria"));
}
