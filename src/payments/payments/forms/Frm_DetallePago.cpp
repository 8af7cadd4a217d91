/*
 * Two modal dialogs that edit bank, account, date and amounts while the rules stay in window-free
 * objects taken by reference, which must outlive the dialog. In the payment dialog each field exit
 * or search passes what was typed to the editor and then redraws the fields from the editor's row,
 * so that row is the one state they share. Saving checks the unreadable amounts first and then
 * asks the editor. The bank and account dialog is simpler: it fills its fields once and writes
 * back only on a search or on saving. Both close with mrOk only after Valida_Grabar accepts.
 */
#include "Frm_DetallePago.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "Campo_Numero.h"
#include "Frm_Calendario.h"
#include "Mensajes.h"
#include "Redondeo.h"

namespace {

// Both amounts start with this four-decimal picture; Muestra then gives each one the decimals of
// its own currency.
const QString kMascara_UM = QStringLiteral("###,###,###,##0.0000");

QLineEdit* Campo_Mayusculas(QWidget* padre, const QString& sNombre, int iLargo) {
  auto* e = new QLineEdit(padre);
  // The object name is more than a label: a failed Valida_Grabar answers with the name of a field,
  // and findChild looks it up by this one.
  e->setObjectName(sNombre);
  e->setMaxLength(iLargo);
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    // setText sends the cursor to the end, so without restoring it a letter typed in the middle of
    // a code would throw the user out of place. setText does not emit textEdited, so the handler
    // does not call itself.
    const int cursor = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(cursor);
  });
  return e;
}

QToolButton* Boton_Busqueda(QWidget* padre, const QString& sNombre) {
  auto* b = new QToolButton(padre);
  b->setObjectName(sNombre);
  b->setText(QStringLiteral("..."));
  return b;
}

// Puts a field and its search button in one grid cell, without margins so that they line up with
// the bare fields. The layout makes both children of the inner widget, yet findChild on the dialog
// still reaches them because it searches recursively.
QWidget* Con_Boton(QWidget* padre, QWidget* campo, QWidget* boton) {
  auto* w = new QWidget(padre);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(campo);
  h->addWidget(boton);
  return w;
}

}  // namespace

TFrmDetallePago::TFrmDetallePago(TEditor_Pago& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
  setObjectName(QStringLiteral("FrmDetallePago"));
  setWindowTitle(QStringLiteral("Detalle Pago"));
  auto* g = new QGridLayout(this);
  EdBanco = Campo_Mayusculas(this, QStringLiteral("EdBanco"), 10);
  EdBancoBtn = Boton_Busqueda(this, QStringLiteral("EdBancoBtn"));
  EdCuenta = Campo_Mayusculas(this, QStringLiteral("EdCuenta"), 30);
  EdCuentaBtn = Boton_Busqueda(this, QStringLiteral("EdCuentaBtn"));
  DBDateEdit1 = new TEditFecha(this);
  DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
  wwDBEdit1 = new TCampo_Numero(kMascara_UM, this);
  wwDBEdit1->setObjectName(QStringLiteral("wwDBEdit1"));
  wwDBEdit2 = new TCampo_Numero(kMascara_UM, this);
  wwDBEdit2->setObjectName(QStringLiteral("wwDBEdit2"));
  g->addWidget(new QLabel(QStringLiteral("Banco :"), this), 0, 0);
  g->addWidget(Con_Boton(this, EdBanco, EdBancoBtn), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Cuenta :"), this), 1, 0);
  g->addWidget(Con_Boton(this, EdCuenta, EdCuentaBtn), 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Fecha  de Pago :"), this), 2, 0);
  g->addWidget(DBDateEdit1, 2, 1);
  const auto etiqueta = [this, g](const QString& sTexto, QWidget* campo, int fila) {
    auto* l = new QLabel(sTexto, this);
    l->setBuddy(campo);
    g->addWidget(l, fila, 0);
    g->addWidget(campo, fila, 1);
  };
  etiqueta(QStringLiteral("Valor Pago UM :"), wwDBEdit1, 3);
  etiqueta(QStringLiteral("Valor Pago MC :"), wwDBEdit2, 4);
  BTN_Grabar = new QPushButton(QStringLiteral("&Grabar"), this);
  BTN_Grabar->setObjectName(QStringLiteral("BTN_Grabar"));
  BTN_Grabar->setDefault(true);
  BTN_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BTN_Cancelar->setObjectName(QStringLiteral("BTN_Cancelar"));
  auto* botones = new QHBoxLayout;
  botones->addWidget(BTN_Grabar);
  botones->addWidget(BTN_Cancelar);
  g->addLayout(botones, 5, 0, 1, 2);

  // Each exit and search shows the row as it then is: an account refused gives back the one the
  // amounts are made for, and the amounts take the picture of the currency they are in.
  connect(EdBanco, &QLineEdit::editingFinished, this, [this] {
    // The answer is kept until after Muestra, so a refused bank gets the focus back with the
    // fields already showing the editor's row.
    const bool ok = editor_.Sale_Banco(EdBanco->text());
    Muestra();
    if (!ok) EdBanco->setFocus();
  });
  connect(EdCuenta, &QLineEdit::editingFinished, this, [this] {
    const bool ok = editor_.Sale_Cuenta(EdCuenta->text());
    Muestra();
    if (!ok) EdCuenta->setFocus();
  });
  connect(DBDateEdit1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const QDate d = DBDateEdit1->Fecha(&ok);
    const bool bVacia = DBDateEdit1->currentText().trimmed().isEmpty();
    // The second argument says whether the text is acceptable, the first what it means. A readable
    // date goes as (date, true), a blank field as (Fecha_Nula, true) because a payment may have
    // its date cleared, and unreadable text as (Fecha_Nula, false).
    if (!editor_.Sale_Fecha(ok ? TFecha::Desde(d) : Fecha_Nula, ok || bVacia)) DBDateEdit1->setFocus();
    Muestra();
  });
  connect(wwDBEdit1, &QLineEdit::editingFinished, this, [this] {
    const TLectura_Numero l = wwDBEdit1->Lectura();
    // An amount that cannot be read never reaches the editor, so the row keeps its last good value
    // while the field keeps the text.
    if (l.bOk) editor_.Sale_Monto_UM(l.fValor);
    Muestra();
  });
  connect(wwDBEdit2, &QLineEdit::editingFinished, this, [this] {
    const TLectura_Numero l = wwDBEdit2->Lectura();
    if (l.bOk) editor_.Sale_Monto_MC(l.fValor);
    Muestra();
  });
  connect(EdBancoBtn, &QToolButton::clicked, this, [this] {
    // Clicking a QToolButton does not take the focus from the edit, so editingFinished may not
    // have run: the typed code is copied into the row by hand before the search, or Muestra would
    // overwrite it with the old one.
    editor_.Fila.sCodigo_Banco = EdBanco->text();
    editor_.Busca_Banco();
    Muestra();
  });
  connect(EdCuentaBtn, &QToolButton::clicked, this, [this] {
    // The bank is copied along with the account, so that the search sees the pair as it stands on
    // the screen.
    editor_.Fila.sCodigo_Banco = EdBanco->text();
    editor_.Fila.sCuenta_Banco = EdCuenta->text();
    editor_.Busca_Cuenta();
    Muestra();
  });
  connect(BTN_Grabar, &QPushButton::clicked, this, [this] { Grabar(); });
  // Closing here restores nothing: what the field exits wrote stays in the editor's row, and only
  // the mrCancel result tells it from an accepted payment.
  connect(BTN_Cancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Qt sends a show event each time the window appears again, for instance after being minimized.
// The flag lets Abre run only the first time, so a later showing does not start the editor over on
// a half-edited row.
void TFrmDetallePago::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (abierto_) return;
  abierto_ = true;
  editor_.Abre();
  Muestra();
}

void TFrmDetallePago::Muestra() {
  const TFila_Pago& f = editor_.Fila;
  EdBanco->setText(f.sCodigo_Banco);
  EdCuenta->setText(f.sCuenta_Banco);
  // A null payment date is shown as a blank field, which the exit of the date reads back as a null
  // date.
  if (f.dFecha_Pago.Es_Nula())
    DBDateEdit1->setEditText(QString());
  else
    DBDateEdit1->Fecha(f.dFecha_Pago.A_QDate());
  // Each amount takes its currency's decimals; one typed that cannot be read stays until it is
  // mended.
  const auto muestra = [this](TCampo_Numero* campo, const QString& sMoneda, double fValor) {
    // Validity is read before the decimals are changed, so the decision rests on what the user
    // typed.
    const bool bTecleado_Invalido = campo->Invalido();
    campo->Fija_Decimales(Decimales_Campo_Moneda(sMoneda, editor_.Fecha_Monedas()));
    if (!bTecleado_Invalido) campo->Muestra(fValor);
  };
  muestra(wwDBEdit1, editor_.Moneda_UM(), f.fMonto_UM_Pagado);
  muestra(wwDBEdit2, editor_.Moneda_MC(), f.fMonto_MC_Pagado);
}

void TFrmDetallePago::Grabar() {
  // The fields as typed, in case the focus never left them.
  editor_.Fila.sCodigo_Banco = EdBanco->text();
  editor_.Fila.sCuenta_Banco = EdCuenta->text();
  // Stops at the first unreadable amount: with both wrong, only the UM one is reported and
  // focused, and the MC one comes up on the next try. This runs before Valida_Grabar because the
  // editor still holds the earlier value of such a field and could accept it.
  for (TCampo_Numero* campo : {wwDBEdit1, wwDBEdit2}) {
    if (!campo->Invalido()) continue;
    Mensaje_Opciones(campo->Mensaje_Invalido(), windowTitle(), TTipoDialogo::Advertencia, {TBoton::Aceptar});
    campo->setFocus();
    return;
  }
  QString sCampo;
  // On refusal the dialog stays open, and sCampo must hold the object name of one of its widgets
  // for the focus to move; an unknown name just leaves the focus where it was.
  if (!editor_.Valida_Grabar(sCampo)) {
    if (auto* w = findChild<QWidget*>(sCampo)) w->setFocus();
    return;
  }
  done(mrOk);
}

// The starting bank and account are copied into the fields here, once; typing changes only the
// fields until a search or the save button copies them back.
TFrmBcoCtaPago::TFrmBcoCtaPago(TBanco_Cuenta_Pago& banco, QWidget* parent) : QDialog(parent), banco_(banco) {
  setObjectName(QStringLiteral("FrmBcoCtaPago"));
  setWindowTitle(QStringLiteral("Banco - Cuenta"));
  auto* g = new QGridLayout(this);
  EdBanco = Campo_Mayusculas(this, QStringLiteral("EdBanco"), 10);
  EdBancoBtn = Boton_Busqueda(this, QStringLiteral("EdBancoBtn"));
  EdCuenta = Campo_Mayusculas(this, QStringLiteral("EdCuenta"), 30);
  EdCuentaBtn = Boton_Busqueda(this, QStringLiteral("EdCuentaBtn"));
  EdBanco->setText(banco.sBanco);
  EdCuenta->setText(banco.sCuenta);
  g->addWidget(new QLabel(QStringLiteral("Banco :"), this), 0, 0);
  g->addWidget(Con_Boton(this, EdBanco, EdBancoBtn), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Cuenta :"), this), 1, 0);
  g->addWidget(Con_Boton(this, EdCuenta, EdCuentaBtn), 1, 1);
  BitBtn1 = new QPushButton(QStringLiteral("&Grabar"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BTN_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BTN_Cancelar->setObjectName(QStringLiteral("BTN_Cancelar"));
  auto* botones = new QHBoxLayout;
  botones->addWidget(BitBtn1);
  botones->addWidget(BTN_Cancelar);
  g->addLayout(botones, 2, 0, 1, 2);
  connect(EdBancoBtn, &QToolButton::clicked, this, [this] {
    banco_.sBanco = EdBanco->text();
    // The field is rewritten only when the search answers true; otherwise the typed code stays.
    if (banco_.Busca_Banco()) EdBanco->setText(banco_.sBanco);
  });
  connect(EdCuentaBtn, &QToolButton::clicked, this, [this] {
    banco_.sBanco = EdBanco->text();
    banco_.sCuenta = EdCuenta->text();
    if (banco_.Busca_Cuenta()) EdCuenta->setText(banco_.sCuenta);
  });
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    banco_.sBanco = EdBanco->text();
    banco_.sCuenta = EdCuenta->text();
    QString sCampo;
    // The typed values are already in banco_ when the check refuses them, so a later cancel leaves
    // them there too.
    if (!banco_.Valida_Grabar(sCampo)) {
      if (auto* w = findChild<QWidget*>(sCampo)) w->setFocus();
      return;
    }
    done(mrOk);
  });
  connect(BTN_Cancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}
