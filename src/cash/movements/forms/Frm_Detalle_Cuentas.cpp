/*
 * Two dialogs that spread a movement's amount over bank accounts. The first shows the movement's
 * own table of lines in a grid, hands insert, delete and modify to Detalle, and redraws the totals
 * and buttons after each. The second edits one line held in a request: it fills its widgets from
 * the request and writes back only when the checks in accept pass. The two classes never name each
 * other; the second is reached through the handler registered by Registra_Detalle_Ctas_Dgl.
 */
#include "Frm_Detalle_Cuentas.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Busqueda.h"
#include "Campo_Numero.h"
#include "Controles_Tesoreria.h"
#include "Mensajes.h"
#include "Movimiento_Tesoreria.h"
#include "Redondeo.h"

namespace {
const QString kMascara_Saldo = QStringLiteral("###,###,###,###,###,###.####");

}  // namespace

TFrmDetalleCuentas::TFrmDetalleCuentas(TMovimiento_Tesoreria& movimiento, QWidget* parent)
    : QDialog(parent), Detalle(movimiento) {
  setObjectName(QStringLiteral("FrmDetalleCuentas"));
  setWindowTitle(QStringLiteral("Detalle Cuentas para Movimiento"));
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QToolBar(this);
  raiz->addWidget(barra);
  Btn_Inserta = Boton(barra, QStringLiteral("Btn_Inserta"), QStringLiteral("Insertar"));
  Btn_Elimina = Boton(barra, QStringLiteral("Btn_Elimina"), QStringLiteral("Eliminar"));
  Btn_Modifica = Boton(barra, QStringLiteral("Btn_Modifica"), QStringLiteral("Modificar"));
  Btn_Salir = Boton(barra, QStringLiteral("Btn_Salir"), QStringLiteral("Salir"));

  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The grid works on the movement's table itself, not on a copy, and does not own it, so the
  // movement must outlive this dialog.
  DBGrid1->setModel(&movimiento.T_Det_Ctas);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // Amounts in the grid with the separators they are typed with and the currency's decimals; the
  // total as its rows.
  const int monto = movimiento.T_Det_Ctas.Indice_Campo(QStringLiteral("Monto"));
  // Currency and date are read once, here. The masks do not follow a later change in the movement,
  // so a new dialog has to be built for each opening.
  const int decimales =
      Decimales_Campo_Moneda(movimiento.Texto(QStringLiteral("Moneda_Movimiento")), movimiento.Fecha_Movimiento());
  mascara_filas_ = movimiento.T_Det_Ctas.Campo(monto).Mascara;
  // With a negative count the rows and the total keep the column's own mask and the balance keeps
  // the default set in the class. With zero or more, all three share one mask.
  if (decimales >= 0) {
    mascara_filas_ = Mascara_Con_Decimales(mascara_filas_, decimales);
    mascara_saldo_ = mascara_filas_;
  }
  // The view does not take ownership of a column delegate, so the grid is given as its parent and
  // deletes it.
  DBGrid1->setItemDelegateForColumn(monto, new TDelegado_Numero(mascara_filas_, DBGrid1));
  raiz->addWidget(DBGrid1);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Insertar1 = PopupMenu1->addAction(QStringLiteral("Insertar"));
  Insertar1->setObjectName(QStringLiteral("Insertar1"));
  Eliminar1 = PopupMenu1->addAction(QStringLiteral("Eliminar"));
  Eliminar1->setObjectName(QStringLiteral("Eliminar1"));
  Modificar1 = PopupMenu1->addAction(QStringLiteral("Modificar"));
  Modificar1->setObjectName(QStringLiteral("Modificar1"));

  auto* totales = new QFormLayout;
  raiz->addLayout(totales);
  Edit_Total = Campo(this, QStringLiteral("Edit_Total"));
  Edit_Total->setReadOnly(true);
  Edit_Saldo = Campo(this, QStringLiteral("Edit_Saldo"));
  Edit_Saldo->setReadOnly(true);
  totales->addRow(QStringLiteral("Total :"), Edit_Total);
  totales->addRow(QStringLiteral("Saldo por distribuir :"), Edit_Saldo);

  connect(Btn_Inserta, &QToolButton::clicked, this, [this] { Inserta(); });
  connect(Insertar1, &QAction::triggered, this, [this] { Inserta(); });
  connect(Btn_Elimina, &QToolButton::clicked, this, [this] { Elimina(); });
  connect(Eliminar1, &QAction::triggered, this, [this] { Elimina(); });
  connect(Btn_Modifica, &QToolButton::clicked, this, [this] { Modifica(); });
  connect(Modificar1, &QAction::triggered, this, [this] { Modifica(); });
  connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Modifica(); });
  // A scroll area reports this position in the coordinates of its viewport, so the viewport does
  // the mapping. Mapping from the grid would shift the menu by the size of the headers.
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
  connect(Btn_Salir, &QToolButton::clicked, this, &QDialog::accept);
}

// The order matters: the caption is read after Detalle.Muestra, and the totals are drawn after
// Detalle.Activa. This runs at every show, not just the first.
void TFrmDetalleCuentas::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  Detalle.Muestra();
  setWindowTitle(Detalle.sCaption);
  Detalle.Activa();
  Muestra();
}

// Coming back to this window, for example when another dialog closes, runs Activa again and
// redraws the totals. Activations that arrive while the dialog is hidden are skipped, and the base
// class still gets every event.
bool TFrmDetalleCuentas::event(QEvent* evento) {
  if (evento->type() == QEvent::WindowActivate && isVisible()) {
    Detalle.Activa();
    Muestra();
  }
  return QDialog::event(evento);
}

// QDialog brings accept, reject and the window's close button here, so Detalle.Cierra runs however
// the dialog ends, and before it is hidden.
void TFrmDetalleCuentas::done(int resultado) {
  Detalle.Cierra();
  QDialog::done(resultado);
}

// With no current cell the answer is 0, never -1. On an empty table that row does not exist, and
// Detalle receives the 0 all the same.
int TFrmDetalleCuentas::Fila_Actual() const {
  const QModelIndex i = DBGrid1->currentIndex();
  return i.isValid() ? i.row() : 0;
}

// Needs no test of its own, as it is reached only from a button and a menu entry that Muestra
// disables together. The same holds for Elimina.
void TFrmDetalleCuentas::Inserta() {
  Detalle.Inserta();
  Muestra();
}

void TFrmDetalleCuentas::Elimina() {
  Detalle.Elimina(Fila_Actual());
  Muestra();
}

void TFrmDetalleCuentas::Modifica() {
  // A double click on the grid also leads here and is not stopped by disabled buttons, so the
  // state of the button is tested.
  if (!Btn_Modifica->isEnabled()) return;
  Detalle.Modifica(Fila_Actual());
  Muestra();
}

void TFrmDetalleCuentas::Muestra() {
  Edit_Total->setText(Muestra_Numero_Mascara(Detalle.fTotal, mascara_filas_));
  Edit_Saldo->setText(Muestra_Numero_Mascara(Detalle.fSaldo, mascara_saldo_));
  for (QToolButton* b : {Btn_Inserta, Btn_Elimina, Btn_Modifica}) b->setEnabled(Detalle.bBotones);
  // The menu entries follow the same flag as the buttons, so the two ways to an action cannot
  // disagree.
  for (QAction* a : {Insertar1, Eliminar1, Modificar1}) a->setEnabled(Detalle.bBotones);
  // Every column shows its title and values; the window opens wide enough for all six.
  DBGrid1->resizeColumnsToContents();
  // Adds up what surrounds the columns too, so that no horizontal scroll bar is needed. Columns of
  // 600, a row header of 20, a frame of 1 on each side and a scroll bar of 15 give 600 + 20 + 2 +
  // 15 = 637.
  const int ancho = DBGrid1->horizontalHeader()->length() + DBGrid1->verticalHeader()->sizeHint().width() +
                    2 * DBGrid1->frameWidth() + DBGrid1->verticalScrollBar()->sizeHint().width();
  // A sum of 1350 is cut to 1200, and the grid scrolls sideways from there on.
  DBGrid1->setMinimumWidth(std::min(ancho, 1200));
}

// The request is kept by reference and written in accept, so it must live longer than the dialog.
TFrmDetalleCtasDgl::TFrmDetalleCtasDgl(TPedido_Detalle_Cuenta& pedido, QWidget* parent) : QDialog(parent), p_(pedido) {
  setObjectName(QStringLiteral("FrmDetalleCtasDgl"));
  setWindowTitle(QStringLiteral("Ingreso de Detalle de Cuentas"));
  // Without tracking, Qt sends move events only while a mouse button is held, and mouseMoveEvent
  // would not see plain movement.
  setMouseTracking(true);
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  Edit_Empresa = Campo(this, QStringLiteral("Edit_Empresa"));
  Edit_Transaccion = Campo(this, QStringLiteral("Edit_Transaccion"));
  Edit_Folio_Interno = Campo(this, QStringLiteral("Edit_Folio_Interno"));
  for (QLineEdit* e : {Edit_Empresa, Edit_Transaccion, Edit_Folio_Interno}) e->setEnabled(false);
  campos->addRow(QStringLiteral("Empresa :"), Edit_Empresa);
  campos->addRow(QStringLiteral("Transacción :"), Edit_Transaccion);
  campos->addRow(QStringLiteral("Folio Interno :"), Edit_Folio_Interno);
  // The field and button parameters are references to the member pointers, so the call fills the
  // members themselves. The handler inside copies the pointer, because those references end with
  // the call.
  const auto con_busqueda = [this, campos](const QString& sEtiqueta, QLineEdit*& e, QToolButton*& b,
                                           const QString& sCampo, const QString& sBoton) {
    e = Campo(this, sCampo);
    b = new QToolButton(this);
    b->setObjectName(sBoton);
    b->setText(QStringLiteral("..."));
    auto* fila = new QHBoxLayout;
    fila->addWidget(e, 1);
    fila->addWidget(b);
    campos->addRow(sEtiqueta, fila);
    // Only typing emits textEdited, so the setText below does not call this again. setText moves
    // the cursor to the end, hence the restore: an x typed after the B of ABCD gives ABXCD with
    // the cursor back at 3, not at 5.
    connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
      const int cursor = e->cursorPosition();
      e->setText(t.toUpper());
      e->setCursorPosition(cursor);
    });
  };
  con_busqueda(QStringLiteral("Banco :"), Edit_Banco, Btn_Banco, QStringLiteral("Edit_Banco"),
               QStringLiteral("Btn_Banco"));
  con_busqueda(QStringLiteral("Cuenta Cte. :"), Edit_Cta_Cte, Btn_Cta_Cte, QStringLiteral("Edit_Cta_Cte"),
               QStringLiteral("Btn_Cta_Cte"));
  Edit_Monto = Campo_Numero(this, QStringLiteral("Edit_Monto"), kMascara_Saldo);
  Ajusta_Decimales_Moneda(Edit_Monto, p_.sMoneda, p_.dFecha);
  campos->addRow(QStringLiteral("Monto :"), Edit_Monto);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  Btn_Aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  Btn_Aceptar->setObjectName(QStringLiteral("Btn_Aceptar"));
  Btn_Aceptar->setDefault(true);
  Btn_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
  botones->addStretch(1);
  botones->addWidget(Btn_Aceptar);
  botones->addWidget(Btn_Cancelar);

  Edit_Empresa->setText(p_.sEmpresa);
  Edit_Transaccion->setText(p_.sTransaccion);
  Edit_Folio_Interno->setText(p_.sFolio_Interno);
  Edit_Banco->setText(p_.sBanco);
  Edit_Cta_Cte->setText(p_.sCta_Cte);
  Edit_Monto->Muestra(p_.fMonto, true);  // whole, even past the currency's decimals
  // A line being modified keeps its bank and account.
  const bool modifica = !p_.sBanco.trimmed().isEmpty();
  for (QWidget* w : {static_cast<QWidget*>(Edit_Banco), static_cast<QWidget*>(Edit_Cta_Cte),
                     static_cast<QWidget*>(Btn_Banco), static_cast<QWidget*>(Btn_Cta_Cte)})
    w->setEnabled(!modifica);

  // The search works on a copy, and the field changes only when it returns true.
  connect(Btn_Banco, &QToolButton::clicked, this, [this] {
    QString sBanco = Edit_Banco->text();
    if (Busca_Banco_Detalle(p_, sBanco)) Edit_Banco->setText(sBanco);
  });
  // The bank passed is the one on screen, since the request does not get the typed bank until
  // accept.
  connect(Btn_Cta_Cte, &QToolButton::clicked, this, [this] {
    QString sCuenta = Edit_Cta_Cte->text();
    if (Busca_Cuenta_Detalle(p_, Edit_Banco->text().trimmed(), sCuenta)) Edit_Cta_Cte->setText(sCuenta);
  });
  connect(Btn_Aceptar, &QPushButton::clicked, this, &TFrmDetalleCtasDgl::accept);
  connect(Btn_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmDetalleCtasDgl::mouseMoveEvent(QMouseEvent* evento) {
  Cursor_Por_Defecto();
  QDialog::mouseMoveEvent(evento);
}

// Each failed check returns without reaching QDialog::accept, which keeps the dialog open with the
// typed values. The number has to be read first because the two later checks use it.
void TFrmDetalleCtasDgl::accept() {
  double fMonto = 0;
  if (!Lee_Campo_Numero(Edit_Monto, QStringLiteral("Ingreso de Detalle Cuenta"), fMonto)) return;
  // The amount the line held, untouched, may have more decimals than the movement's currency.
  if (const QString sMotivo = Motivo_Monto_Cuenta(QStringLiteral("Monto"), fMonto, p_.sMoneda, p_.dFecha);
      !sMotivo.isEmpty()) {
    Mensaje_Opciones(sMotivo, QStringLiteral("Ingreso de Detalle Cuenta"), TTipoDialogo::Advertencia,
                     {TBoton::Aceptar});
    Edit_Monto->setFocus();
    Edit_Monto->selectAll();
    return;
  }
  if (!Valida_Detalle_Cuenta(p_, Edit_Banco->text(), Edit_Cta_Cte->text(), fMonto)) return;
  // The dialog writes its fields to the request only here, after every check, so cancelling does
  // not hand over half-typed values. bResult tells the caller that the line counts.
  p_.sBanco = Edit_Banco->text().trimmed();
  p_.sCta_Cte = Edit_Cta_Cte->text().trimmed();
  p_.fMonto = fMonto;
  p_.bResult = true;
  QDialog::accept();
}

void Registra_Detalle_Ctas_Dgl() {
  Registra_Formulario<TPedido_Detalle_Cuenta>([](TPedido_Detalle_Cuenta& p) {
    TFrmDetalleCtasDgl dialogo(p);
    const int resultado = Dialogos().Ejecutar_Modal(&dialogo);
    // bResult has the last word: if it is set the answer is mrOk, and an mrOk without it becomes
    // mrCancel, so no caller takes a line that was never accepted. Other results pass through
    // unchanged.
    return p.bResult ? int(mrOk) : resultado == mrOk ? int(mrCancel) : resultado;
  });
}
