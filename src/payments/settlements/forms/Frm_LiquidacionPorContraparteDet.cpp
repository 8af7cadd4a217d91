/*
 * Runs two modal dialogs: one builds or shows a settlement with its rows, the other edits the
 * payment of a single row. The rules live in det_ and pago_; the code here copies the fields into
 * them, asks for a verdict, then redraws or moves the focus. The grid's model and the totals both
 * read the settlement, so a change of rows has to be followed by Refresca and Suma_Totales. A
 * row's payment is edited on a copy and reaches the settlement only once the second dialog is
 * accepted and the closing check passes.
 */
#include "Frm_LiquidacionPorContraparteDet.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "Campo_Numero.h"
#include "Cierres.h"
#include "Controles_Formulario.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Global_Var.h"
#include "Dialogos.h"
#include "Formato.h"
#include "Frm_Calendario.h"
#include "Lector_Numero.h"
#include "Mensajes.h"
#include "Pantalla.h"
#include "Redondeo.h"
#include "Tabla_Memoria.h"

namespace {

const QString kMascara = QStringLiteral("###,###,###,###,##0.0000");
const QString kMascara_Total = QStringLiteral("###,###,###,###.##");
const QString kMascara_Pago = QStringLiteral("###,###,###,###,###.####");
// A rate shows its significant digits behind a leading zero (0,0010373 dollars a peso).
const QString kMascara_Tasa = QStringLiteral("###,###,###,###,##0.##########");

// The order is a contract: data() answers by these positions, the constructor pairs columns 6-9
// and 7-10 by them, and the list's size is the column count. Moving a title means changing all
// three together.
const QStringList kTitulos{"Cartera", "Transacción",      "Folio~OMD",           "Item~OMD",
                           "Cupón",   "Fecha~Movimiento", "Valor~Movimiento~UM", "Valor~Movimiento~MC",
                           "Moneda",  "Monto~Pagado~UM",  "Monto~Pagado~MC",     "NEMOTECNICO"};

// Text that does not give a date becomes Fecha_Nula, so callers need a single test, Es_Nula(), for
// both an empty and an unreadable field.
TFecha Fecha_Campo(const TEditFecha* e) {
  bool ok = false;
  const QDate d = e->Fecha(&ok);
  return ok ? TFecha::Desde(d) : Fecha_Nula;
}

}  // namespace

// Counts the settlement's rows at the moment of the call, with no count kept here. A valid parent
// gets 0 because the table is flat: no cell has children.
int TModelo_Detalle_Liquidacion::rowCount(const QModelIndex& p) const {
  return p.isValid() ? 0 : static_cast<int>(det_.Detalle.size());
}
int TModelo_Detalle_Liquidacion::columnCount(const QModelIndex& p) const {
  return p.isValid() ? 0 : static_cast<int>(kTitulos.size());
}

// Supplies display text only; the other roles get an empty QVariant. The row is checked against
// the current count, so an index kept from before a row was removed cannot read past the end of
// Detalle.
QVariant TModelo_Detalle_Liquidacion::data(const QModelIndex& i, int rol) const {
  if (rol != Qt::DisplayRole || !i.isValid() || i.row() >= rowCount()) return {};
  const TDetalle_Liquidacion& d = det_.Detalle[i.row()];
  switch (i.column()) {
    case 0: return d.sCartera;
    case 1: return d.sTransaccion;
    case 2: return d.sFolio_Interno_Omd;
    case 3: return d.iItem_Omd;
    case 4: return d.iNro_Cupon;
    // A row without a date shows a blank cell instead of the text of a null date.
    case 5: return d.dFecha_Mov.Es_Nula() ? QString() : d.dFecha_Mov.Texto();
    case 6: return Formatea_Numero(d.fMonto_Um_Movimiento, kMascara);
    case 7: return Formatea_Numero(d.fMonto_Mc_Movimiento, kMascara);
    case 8: return d.sMoneda_Cartera;
    case 9: return Formatea_Numero(d.fMonto_Um_Pagado, kMascara);
    case 10: return Formatea_Numero(d.fMonto_Mc_Pagado, kMascara);
    case 11: return d.sNemotecnico;
  }
  return {};
}

QVariant TModelo_Detalle_Liquidacion::headerData(int s, Qt::Orientation o, int rol) const {
  // Vertical headers, other roles and sections outside the titles go to Qt's own answer, which
  // also keeps kTitulos[s] within its range.
  if (o != Qt::Horizontal || rol != Qt::DisplayRole || s < 0 || s >= columnCount())
    return QAbstractTableModel::headerData(s, o, rol);
  return Titulo_En_Lineas(kTitulos[s]);
}

// Builds the controls, fills them according to bVista, sizes the window and connects the signals
// last, once the fields hold their first values. The model is built over the same settlement the
// dialog edits.
TFrmLiquidacionPorContraparteDet::TFrmLiquidacionPorContraparteDet(TLiquidacion_Det& det, QWidget* parent)
    : QDialog(parent), det_(det), modelo_(det) {
  setObjectName(QStringLiteral("FrmLiquidacionPorContraparteDet"));
  setWindowTitle(TLiquidacion_Det::kCaption);
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  Ed_Fecha = new TEditFecha(this);
  // These object names are more than labels: Btn_AceptarClick and Pago1Click look up the field to
  // focus by name, with det_.sCampo_Foco. Renaming one here alone would leave the focus where it
  // was.
  Ed_Fecha->setObjectName(QStringLiteral("Ed_Fecha"));
  Ed_Banco = new QLineEdit(this);
  Ed_Banco->setObjectName(QStringLiteral("Ed_Banco"));
  Ed_Banco->setMaxLength(10);
  Ed_Cuenta = new QLineEdit(this);
  Ed_Cuenta->setObjectName(QStringLiteral("Ed_Cuenta"));
  Ed_Cuenta->setMaxLength(30);
  Btn_Banco = new QPushButton(QStringLiteral("..."), this);
  Btn_Banco->setObjectName(QStringLiteral("Btn_Banco"));
  Btn_Cuenta = new QPushButton(QStringLiteral("..."), this);
  Btn_Cuenta->setObjectName(QStringLiteral("Btn_Cuenta"));
  f->addRow(QStringLiteral("Fecha Liquidacion :"), Ed_Fecha);
  auto* hb = new QHBoxLayout;
  hb->addWidget(Ed_Banco);
  hb->addWidget(Btn_Banco);
  f->addRow(QStringLiteral("Banco :"), hb);
  auto* hc = new QHBoxLayout;
  hc->addWidget(Ed_Cuenta);
  hc->addWidget(Btn_Cuenta);
  f->addRow(QStringLiteral("Cuenta :"), hc);
  v->addLayout(f);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(&modelo_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The grid's menu is made of the actions added to the grid itself, so Pago1 appears in it, while
  // the delete action, added to the dialog further down, does not.
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  Pago1 = new QAction(QStringLiteral("Pago"), this);
  Pago1->setObjectName(QStringLiteral("Pago1"));
  DBGrid1->addAction(Pago1);
  v->addWidget(DBGrid1);
  auto* ht = new QHBoxLayout;
  Lbl_Total_UM = new QLabel(this);
  Lbl_Total_UM->setObjectName(QStringLiteral("Lbl_Total_UM"));
  Lbl_Total_MC = new QLabel(this);
  Lbl_Total_MC->setObjectName(QStringLiteral("Lbl_Total_MC"));
  ht->addStretch();
  ht->addWidget(Lbl_Total_UM);
  ht->addWidget(Lbl_Total_MC);
  v->addLayout(ht);
  auto* hbot = new QHBoxLayout;
  Btn_Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  Btn_Aceptar->setObjectName(QStringLiteral("Btn_Aceptar"));
  Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
  hbot->addStretch();
  hbot->addWidget(Btn_Aceptar);
  hbot->addWidget(Btn_Cancelar);
  v->addLayout(hbot);

  // A saved settlement is only shown: its fields and look-up buttons are disabled and both closing
  // buttons hidden, so the window must be free to close from the start.
  if (det_.bVista) {
    if (!det_.dFecha.Es_Nula()) Ed_Fecha->Fecha(det_.dFecha.A_QDate());
    Ed_Banco->setText(det_.sBanco);
    Ed_Cuenta->setText(det_.sCuenta);
    for (QWidget* w :
         {static_cast<QWidget*>(Ed_Fecha), static_cast<QWidget*>(Ed_Banco), static_cast<QWidget*>(Ed_Cuenta),
          static_cast<QWidget*>(Btn_Banco), static_cast<QWidget*>(Btn_Cuenta)})
      w->setEnabled(false);
    Btn_Aceptar->hide();
    Btn_Cancelar->hide();
    Pago1->setEnabled(false);
    bPuede_Cerrar_ = true;
  } else {
    // A new settlement starts with an empty date text, whatever the editor showed when created.
    Ed_Fecha->setCurrentText(QString());
  }
  Suma_Totales();
  // Opens wide enough for all its columns, within the screen; the paid amounts' columns as wide
  // as the amounts due from the start, whatever the account's look-up brings later.
  DBGrid1->setWordWrap(false);
  const TColumnas_Pares pares{{6, 9}, {7, 10}};  // "Valor Movimiento" UM, MC over "Monto Pagado" UM, MC
  Columnas_Al_Contenido(DBGrid1, pares);
  const int iAncho = Ancho_Grilla_Completa(DBGrid1, pares) + v->contentsMargins().left() + v->contentsMargins().right();
  const QScreen* pantalla = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // Leaves 40 pixels of the screen free. With a grid of 1500 on a screen 1366 wide, iMaximo is
  // 1326 and the window opens at 1326, unless the layout's own hint is wider, which wins. With no
  // screen known, the grid's width is its own limit.
  const int iMaximo = pantalla ? pantalla->availableGeometry().width() - 40 : iAncho;
  resize(std::max(sizeHint().width(), std::min(iAncho, iMaximo)), sizeHint().height());

  connect(Ed_Fecha->lineEdit(), &QLineEdit::editingFinished, this, &TFrmLiquidacionPorContraparteDet::Ed_FechaExit);
  // textEdited comes from typing and not from setText, so writing the capitals back does not call
  // this again. The account is cleared because it was chosen for the previous bank.
  connect(Ed_Banco, &QLineEdit::textEdited, this, [this](const QString& t) {
    Ed_Banco->setText(t.toUpper());
    Ed_Cuenta->clear();
  });
  connect(Ed_Cuenta, &QLineEdit::textEdited, this, [this](const QString& t) { Ed_Cuenta->setText(t.toUpper()); });
  // det_ sees only what is copied into it, so the date goes along with the bank before the check.
  // A refused bank gets the focus back.
  connect(Ed_Banco, &QLineEdit::editingFinished, this, [this] {
    det_.sBanco = Ed_Banco->text();
    det_.dFecha = Fecha_Campo(Ed_Fecha);
    if (!det_.Sale_Banco()) Ed_Banco->setFocus();
  });
  connect(Ed_Cuenta, &QLineEdit::editingFinished, this, [this] {
    det_.sCuenta = Ed_Cuenta->text();
    det_.dFecha = Fecha_Campo(Ed_Fecha);
    if (!det_.Sale_Cuenta()) Ed_Cuenta->setFocus();
  });
  // The date is settled first because the look-up takes it as an argument. A chosen bank empties
  // the account, as typing one does.
  connect(Btn_Banco, &QPushButton::clicked, this, [this] {
    if (!Fecha_Admitida()) return;
    QString sBanco;
    if (Ayuda_Custodio(sempresa_usuario, QString(), QStringLiteral("BCO"), sBanco, Fecha_Campo(Ed_Fecha))) {
      Ed_Banco->setText(sBanco);
      Ed_Cuenta->clear();
    }
  });
  // Looks up accounts of the bank now in the field. Setting the text from code does not fire
  // editingFinished, so the bank, account and date are copied into det_ by hand before the amounts
  // are made again. Of what the look-up returns, only the account is used.
  connect(Btn_Cuenta, &QPushButton::clicked, this, [this] {
    if (!Fecha_Admitida()) return;
    QString sCuenta, sMoneda, a, b;
    if (Ayuda_Cuentas(QStringLiteral("BCO"), sempresa_usuario, QString(), Ed_Banco->text(), sCuenta, sMoneda,
                      Fecha_Campo(Ed_Fecha), a, b)) {
      Ed_Cuenta->setText(sCuenta);
      det_.sBanco = Ed_Banco->text();
      det_.sCuenta = sCuenta;
      det_.dFecha = Fecha_Campo(Ed_Fecha);
      // Without a date there is nothing to make the amounts for yet.
      if (!det_.dFecha.Es_Nula()) det_.Recalcula();
      modelo_.Refresca();
      Suma_Totales();
    }
  });
  connect(Pago1, &QAction::triggered, this, &TFrmLiquidacionPorContraparteDet::Pago1Click);
  // Ctrl+Delete takes the current row out of the settlement.
  auto* elimina = new QAction(this);
  elimina->setObjectName(QStringLiteral("Elimina_Fila"));
  elimina->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  elimina->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(elimina);
  connect(elimina, &QAction::triggered, this, [this] {
    det_.Elimina(DBGrid1->currentIndex().row());
    modelo_.Refresca();
    Suma_Totales();
  });
  connect(Btn_Aceptar, &QPushButton::clicked, this, &TFrmLiquidacionPorContraparteDet::Btn_AceptarClick);
  // The flag goes up before reject(), so a close event arriving from here on is let through.
  connect(Btn_Cancelar, &QPushButton::clicked, this, [this] {
    bPuede_Cerrar_ = true;
    reject();
  });
}

// The body runs before the members are destroyed, so the controls are handled while modelo_, which
// the grid points to, still exists.
TFrmLiquidacionPorContraparteDet::~TFrmLiquidacionPorContraparteDet() { Libera_Controles(this); }

// Recomputes both totals from the rows on each call and keeps none, so it has to be called after
// anything that changes a row or an amount.
void TFrmLiquidacionPorContraparteDet::Suma_Totales() {
  double fUM = 0;
  TTotales_Moneda mc;
  det_.Suma_Totales(fUM, mc);
  Lbl_Total_UM->setText(Formatea_Numero(fUM, kMascara_Total));
  Lbl_Total_MC->setText(mc.Texto(kMascara_Total));
}

// Gate for the two look-ups. The field's date stays in det_ even when refused. A null date also
// clears the text, while a readable one that is refused stays for the user to correct; either way
// the focus returns to the date.
bool TFrmLiquidacionPorContraparteDet::Fecha_Admitida() {
  det_.dFecha = Fecha_Campo(Ed_Fecha);
  if (det_.Valida_Fecha()) return true;
  if (det_.dFecha.Es_Nula()) Ed_Fecha->setCurrentText(QString());
  Ed_Fecha->setFocus();
  return false;
}

// Bank and account are copied first so that Sale_Fecha works with what is on screen. The redraw
// runs after a refusal too, so the grid and totals show whatever det_ holds by then.
void TFrmLiquidacionPorContraparteDet::Ed_FechaExit() {
  if (det_.bVista) return;
  det_.sBanco = Ed_Banco->text();
  det_.sCuenta = Ed_Cuenta->text();
  if (!det_.Sale_Fecha(Fecha_Campo(Ed_Fecha))) {
    if (det_.dFecha.Es_Nula()) Ed_Fecha->setCurrentText(QString());
    Ed_Fecha->setFocus();
  }
  modelo_.Refresca();
  Suma_Totales();
}

// Copies the three fields again, since det_ may lag behind the screen, and lets Acepta decide. On
// refusal the dialog stays open and barred from closing, with the focus on the field named in
// sCampo_Foco, if there is one by that name.
void TFrmLiquidacionPorContraparteDet::Btn_AceptarClick() {
  det_.dFecha = Fecha_Campo(Ed_Fecha);
  det_.sBanco = Ed_Banco->text();
  det_.sCuenta = Ed_Cuenta->text();
  if (!det_.Acepta()) {
    bPuede_Cerrar_ = false;
    if (det_.dFecha.Es_Nula()) Ed_Fecha->setCurrentText(QString());
    if (QWidget* w = findChild<QWidget*>(det_.sCampo_Foco)) w->setFocus();
    return;
  }
  bPuede_Cerrar_ = true;
  accept();
}

// Checks the settlement, edits a copy of the row, then checks for a treasury closing before
// storing it. Cancelling, or finding a closing, drops the copy and leaves the row as it was.
void TFrmLiquidacionPorContraparteDet::Pago1Click() {
  if (det_.bVista || det_.Detalle.empty()) return;
  det_.dFecha = Fecha_Campo(Ed_Fecha);
  det_.sBanco = Ed_Banco->text();
  det_.sCuenta = Ed_Cuenta->text();
  if (!det_.Valida_Pago()) {
    if (det_.dFecha.Es_Nula()) Ed_Fecha->setCurrentText(QString());
    if (QWidget* w = findChild<QWidget*>(det_.sCampo_Foco)) w->setFocus();
    return;
  }
  // With no current row the index is -1, which becomes 0, the first row; row 3 stays 3. This
  // relies on the test above that Detalle is not empty.
  const int i = std::max(0, DBGrid1->currentIndex().row());
  TDetalle_Liquidacion copia = det_.Detalle[i];
  TFrmDetallePagoLiquidacion dialogo(copia, det_, this);
  if (Dialogos().Ejecutar_Modal(&dialogo) == mrOk) {
    // A separate date goes to the closing check, so det_.dFecha cannot be altered by it; the
    // message prints this one as it stands after the call.
    TFecha dCierre = det_.dFecha;
    QString sTexto;
    if (Existe_Cierre(QStringLiteral("TESORE"), sempresa_usuario, QString(), QString(), dCierre, sTexto))
      Mensaje_Opciones("No se puede grabar este movimiento se encuentran" + sTexto + "al " + dCierre.Texto() + "\n",
                       windowTitle(), TTipoDialogo::Error, {TBoton::Aceptar});
    else
      det_.Fija_Pago(i, copia);
  }
  modelo_.Refresca();
  Suma_Totales();
}

// Ignores the window's close button on a settlement being edited until Aceptar succeeds or
// Cancelar is pressed. A view can be closed at any time.
void TFrmLiquidacionPorContraparteDet::closeEvent(QCloseEvent* evento) {
  if (bPuede_Cerrar_ || det_.bVista)
    QDialog::closeEvent(evento);
  else
    evento->ignore();
}

// Edits the caller's row through pago_, which does the arithmetic between the two amounts and the
// rate; the fields only show the row's values and pass on what is typed.
TFrmDetallePagoLiquidacion::TFrmDetallePagoLiquidacion(TDetalle_Liquidacion& fila, const TLiquidacion_Det& det,
                                                       QWidget* parent)
    : QDialog(parent), fila_(fila), pago_(fila, det) {
  setObjectName(QStringLiteral("FrmDetallePagoLiquidacion"));
  setWindowTitle(QStringLiteral("Detalle Pago Liquidacion"));
  auto* f = new QFormLayout(this);
  const auto campo = [this](const char* sNombre, const QString& sMascara) {
    auto* c = new TCampo_Numero(sMascara, this);
    c->setObjectName(QLatin1String(sNombre));
    return c;
  };
  Ed_Monto_UM = campo("Ed_Monto_UM", kMascara_Pago);
  Ed_Tipo_Cambio = campo("Ed_Tipo_Cambio", kMascara_Tasa);
  Ed_Monto_MC = campo("Ed_Monto_MC", kMascara_Pago);
  Ed_Tipo_Cambio->Fija_Monto(false);
  f->addRow(QStringLiteral("Valor Pago UM"), Ed_Monto_UM);
  f->addRow(QStringLiteral("Tipo Cambio"), Ed_Tipo_Cambio);
  f->addRow(QStringLiteral("Valor Pago MC"), Ed_Monto_MC);
  Btn_Grabar = new QPushButton(QStringLiteral("&Grabar"), this);
  Btn_Grabar->setObjectName(QStringLiteral("Btn_Grabar"));
  Btn_Grabar->setDefault(true);
  Btn_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
  auto* h = new QHBoxLayout;
  h->addWidget(Btn_Grabar);
  h->addWidget(Btn_Cancelar);
  f->addRow(h);
  // Has to stay ahead of the decimals and the first Muestra, which read the currencies, the date
  // and the row as this call leaves them.
  pago_.Abre();
  // Each amount takes its currency's decimals (UM the row's, MC the account's); the rate keeps
  // the picture's.
  Ed_Monto_UM->Fija_Decimales(Decimales_Campo_Moneda(pago_.Moneda_UM(), pago_.Fecha()));
  Ed_Monto_MC->Fija_Decimales(Decimales_Campo_Moneda(pago_.Moneda_Cuenta(), pago_.Fecha()));
  Muestra();
  // A text that cannot be read stays as typed, marked; "&Grabar" refuses it.
  auto sale = [this](TCampo_Numero* e, void (TPago_Liquidacion::*accion)(double)) {
    connect(e, &QLineEdit::editingFinished, this, [this, e, accion] {
      const TLectura_Numero l = e->Lectura();
      if (!l.bOk) return;
      (pago_.*accion)(l.fValor);
      Muestra();
    });
  };
  sale(Ed_Monto_UM, &TPago_Liquidacion::Sale_Monto_UM);
  sale(Ed_Tipo_Cambio, &TPago_Liquidacion::Sale_Tipo_Cambio);
  sale(Ed_Monto_MC, &TPago_Liquidacion::Sale_Monto_MC);
  connect(Btn_Grabar, &QPushButton::clicked, this, [this] { Grabar(); });
  connect(Btn_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies no values: each readable one was already handed to pago_ on leaving its field. It stops
// at the first unreadable field in screen order, reports it and keeps the dialog open; accept() is
// what lets Pago1Click go on to store the row.
void TFrmDetallePagoLiquidacion::Grabar() {
  for (TCampo_Numero* campo : {Ed_Monto_UM, Ed_Tipo_Cambio, Ed_Monto_MC}) {
    if (!campo->Invalido()) continue;
    Mensaje_Opciones(campo->Mensaje_Invalido(), windowTitle(), TTipoDialogo::Advertencia, {TBoton::Aceptar});
    campo->setFocus();
    return;
  }
  accept();
}

// Redraws the fields from the row. If the rate is unreadable and the UM amount is then changed,
// both amounts are redrawn and the rate's text stays as typed.
void TFrmDetallePagoLiquidacion::Muestra() {
  // In its edit form while focused; one typed that cannot be read stays until it is mended.
  const auto muestra = [](TCampo_Numero* campo, double fValor) {
    if (!campo->Invalido()) campo->Muestra(fValor);
  };
  muestra(Ed_Monto_UM, fila_.fMonto_Um_Pagado);
  muestra(Ed_Tipo_Cambio, fila_.fTC_Pagado);
  muestra(Ed_Monto_MC, fila_.fMonto_Mc_Pagado);
}
