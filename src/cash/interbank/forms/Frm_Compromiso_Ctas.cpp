/*
 * Holds the commitments screen, with its date and currency header, and the dialog that edits one
 * of its lines. The screen adds its two fields to the common frame and moves their values to and
 * from its editor. The dialog works on a request owned by the caller: it loads the line into its
 * fields, and writes it back with the result flag only once every check has passed. The
 * registration at the end makes both reachable by name or request type and turns the dialog's
 * outcome into a result code.
 */
#include "Frm_Compromiso_Ctas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Campo_Numero.h"
#include "Controles_Formulario.h"
#include "Controles_Tesoreria.h"
#include "Frm_Calendario.h"
#include "Mensajes.h"
#include "Mov_Interbancarios.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"

namespace {
// Builds an editable drop-down over a table that stays with the caller; the pop-up is a grid of
// its columns, while the field shows column 0. Text typed by hand is not added to the table and
// may match no row, so the callers check it themselves.
QComboBox* Lista(QWidget* padre, const QString& sNombre, TTablaMemoria& lista) {
  auto* combo = new QComboBox(padre);
  combo->setObjectName(sNombre);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  auto* vista = new QTableView(combo);
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista->verticalHeader()->hide();
  vista->horizontalHeader()->setStretchLastSection(true);
  combo->setView(vista);
  combo->setModel(&lista);
  combo->setModelColumn(0);
  combo->setMinimumWidth(120);
  Lista_Entera(combo);
  return combo;
}

// Listens to textEdited, which setText does not emit, so the handler does not call itself. setText
// moves the cursor to the end, hence the restore: typing "b" between "A" and "C" gives "ABC" with
// the cursor still at 2, not 3.
void Mayusculas(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    const int cursor = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(cursor);
  });
}
}  // namespace

TFrmCompromisoCtasxPagarCobrar::TFrmCompromisoCtasxPagarCobrar(QWidget* parent) : TFrm_Cabecera_Lineas(parent) {
  Construye(Compromiso, QStringLiteral("Excel"), false);
  setObjectName(QStringLiteral("FrmCompromisoCtasxPagarCobrar"));
  Compromiso.Crea();
  Compromiso.Abre_Listas();
  Ed_Fecha_Cierre = new TEditFecha(this);
  Ed_Fecha_Cierre->setObjectName(QStringLiteral("Ed_Fecha_Cierre"));
  Campos->addRow(QStringLiteral("Fecha :"), Ed_Fecha_Cierre);
  Ed_Moneda = Lista(this, QStringLiteral("Ed_Moneda"), Compromiso.Lista_Monedas);
  Campos->addRow(QStringLiteral("Moneda :"), Ed_Moneda);
  // Redrawing can disable the field while it has the focus, which may fire this signal; the flag
  // keeps that from being handled as user input. When the currency is refused, the field is
  // redrawn from the editor.
  connect(Ed_Moneda->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (mostrando_ || !Compromiso.En_Edicion()) return;
    Toma_Cabecera();
    if (!Compromiso.Verifica_Moneda()) Muestra();
  });
  // Must come last: it fills the date and currency controls, which do not exist until the lines
  // above have run.
  Muestra();
}

// Does nothing outside an entry state, so text shown while browsing never overwrites the loaded
// movement.
void TFrmCompromisoCtasxPagarCobrar::Toma_Cabecera() {
  if (!Compromiso.En_Edicion()) return;
  bool valida = false;
  const TFecha fecha = TFecha::Desde_Texto(Ed_Fecha_Cierre->currentText().trimmed(), &valida);
  // An unreadable date is stored as null instead of leaving the previous one in place, so the
  // editor does not go on with a date the user no longer sees.
  Compromiso.Asigna(QStringLiteral("Fecha"), valida ? QVariant(fecha.A_QDateTime_Sin_Zona()) : QVariant());
  Compromiso.Asigna(QStringLiteral("Moneda"), Ed_Moneda->currentText().trimmed().toUpper());
}

// The flag stays up for the whole redraw and must be lowered on every way out, or the currency
// check would stop working.
void TFrmCompromisoCtasxPagarCobrar::Muestra_Cabecera() {
  mostrando_ = true;
  const bool registro = Compromiso.Estado() != TEstado_Cabecera::Vacia;
  // Setting the edit text does not move the current row, so the old selection is dropped first;
  // the stored currency may also be one that the list lacks.
  Ed_Moneda->setCurrentIndex(-1);
  Ed_Moneda->setEditText(Compromiso.Texto(QStringLiteral("Moneda")).trimmed());
  const TFecha fecha = Compromiso.Fecha();
  Ed_Fecha_Cierre->setEditText(registro && !fecha.Es_Nula() ? fecha.Texto() : QString());
  Ed_Moneda->setEnabled(Compromiso.Controles.bCampos);
  Ed_Fecha_Cierre->setEnabled(Compromiso.Controles.bCampos);
  mostrando_ = false;
}

// The frame calls both from inside Accion, so the header is already taken and the redraw follows;
// neither has to refresh anything.
void TFrmCompromisoCtasxPagarCobrar::Busca() { Compromiso.Busca(); }
void TFrmCompromisoCtasxPagarCobrar::Excel() { Compromiso.Exporta(); }

// Holds a reference to the caller's request, which must outlive the dialog. The portfolio list is
// read before the two drop-downs that share it are built.
TFrmCompromisoCtasPagarCobrarDlg::TFrmCompromisoCtasPagarCobrarDlg(TPedido_Compromiso& pedido, QWidget* parent)
    : QDialog(parent), p_(pedido) {
  setObjectName(QStringLiteral("FrmCompromisoCtasPagarCobrarDlg"));
  setWindowTitle(TCompromisos_Ctas::kCaption);
  Lee_Carteras_Empresa(Lista_Carteras);
  auto* raiz = new QVBoxLayout(this);
  auto* arriba = new QFormLayout;
  Ed_Monto_Ori = Campo_Numero(this, QStringLiteral("Ed_Monto_Ori"), TCompromisos_Ctas::kMascara_Monto);
  arriba->addRow(QStringLiteral("Monto :"), Ed_Monto_Ori);
  raiz->addLayout(arriba);
  // Builds one side of the transfer and hands its widgets back through the pointer references. The
  // suffix forms the object names: "Ori" gives Ed_Banco_Ori and Btn_Banco_Ori. The handlers
  // capture copies of the pointers, so they stay valid after this lambda returns.
  const auto lado = [this, raiz](const QString& sTitulo, const QString& sSufijo, QComboBox*& cartera, QLineEdit*& banco,
                                 QToolButton*& bbanco, QLineEdit*& cuenta, QToolButton*& bcuenta) {
    auto* g = new QGroupBox(sTitulo, this);
    auto* f = new QFormLayout(g);
    cartera = Lista(this, QStringLiteral("Ed_Cartera_") + sSufijo, Lista_Carteras);
    f->addRow(QStringLiteral("Cartera :"), cartera);
    const auto con_boton = [this, f](const QString& sEtiqueta, const QString& sCampo, QLineEdit*& e, QToolButton*& b) {
      e = Campo(this, QStringLiteral("Ed_") + sCampo);
      Mayusculas(e);
      b = new QToolButton(this);
      b->setObjectName(QStringLiteral("Btn_") + sCampo);
      b->setText(QStringLiteral("..."));
      auto* fila = new QHBoxLayout;
      fila->addWidget(e, 1);
      fila->addWidget(b);
      f->addRow(sEtiqueta, fila);
    };
    con_boton(QStringLiteral("Banco :"), QStringLiteral("Banco_") + sSufijo, banco, bbanco);
    con_boton(QStringLiteral("Cuenta :"), QStringLiteral("Cuenta_") + sSufijo, cuenta, bcuenta);
    raiz->addWidget(g);
    // A portfolio typed that is not in the list is refused.
    connect(cartera->lineEdit(), &QLineEdit::editingFinished, this, [cartera, this] {
      const QString s = cartera->currentText().trimmed();
      // An empty portfolio raises no box here, so the user can leave the field without having
      // chosen one.
      if (s.isEmpty() || Codigo_En_Lista(Lista_Carteras, s)) return;
      Mensaje_Opciones(QStringLiteral("¡Código Cartera Incorrecto!"), QStringLiteral("Carteras"),
                       TTipoDialogo::Advertencia, {TBoton::Aceptar});
      cartera->setEditText(QString());
    });
    // A bank changed clears its account; the look-ups take the header's currency and date.
    connect(banco, &QLineEdit::textEdited, cuenta, [cuenta] { cuenta->clear(); });
    connect(bbanco, &QToolButton::clicked, this, [this, banco, cuenta] {
      QString s = banco->text();
      if (!Busca_Banco_Compromiso(p_, s)) return;
      // Compared before the new text is written, so choosing the same bank again keeps the
      // account. The clearing has to be done here because setText does not fire the textEdited
      // handler above.
      if (s != banco->text()) cuenta->clear();
      banco->setText(s);
    });
    connect(bcuenta, &QToolButton::clicked, this, [this, banco, cuenta] {
      // Uses the bank now in the field, not the one the line had when the dialog opened.
      QString s = cuenta->text();
      if (Busca_Cuenta_Compromiso(p_, banco->text(), s)) cuenta->setText(s);
    });
  };
  lado(QStringLiteral("Origen"), QStringLiteral("Ori"), Ed_Cartera_Ori, Ed_Banco_Ori, Btn_Banco_Ori, Ed_Cuenta_Ori,
       Btn_Cuenta_Ori);
  lado(QStringLiteral("Destino"), QStringLiteral("Des"), Ed_Cartera_Des, Ed_Banco_Des, Btn_Banco_Des, Ed_Cuenta_Des,
       Btn_Cuenta_Des);
  auto* abajo = new QFormLayout;
  edObservacion = Campo(this, QStringLiteral("edObservacion"));
  // The limit also cuts text set by code, so a longer stored remark would be loaded as its first
  // 120 characters.
  edObservacion->setMaxLength(120);
  Mayusculas(edObservacion);
  abajo->addRow(QStringLiteral("Motivo/Observación :"), edObservacion);
  raiz->addLayout(abajo);
  auto* botones = new QHBoxLayout;
  BTN_Aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  BTN_Aceptar->setObjectName(QStringLiteral("BTN_Aceptar"));
  BTN_Aceptar->setDefault(true);
  BTN_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BTN_Cancelar->setObjectName(QStringLiteral("BTN_Cancelar"));
  botones->addStretch(1);
  botones->addWidget(BTN_Aceptar);
  botones->addWidget(BTN_Cancelar);
  raiz->addLayout(botones);

  const TLinea_Compromiso& l = p_.Linea;
  // The decimals are set before the amount is shown. Currency and date come from the header and
  // cannot be changed in this dialog, so once is enough.
  Ajusta_Decimales_Moneda(Ed_Monto_Ori, p_.sMoneda, p_.dFecha);
  // The amount the line holds, whole even when the currency takes fewer decimals ("&Aceptar"
  // then refuses it, quoting what the field shows).
  Ed_Monto_Ori->Muestra(l.fMonto, true);
  // Filling a drop-down with a model selects its first row; without this reset an untouched list
  // would keep that row as current behind the line's own portfolio.
  Ed_Cartera_Ori->setCurrentIndex(-1);
  Ed_Cartera_Ori->setEditText(l.sCartera_Origen);
  Ed_Banco_Ori->setText(l.sBanco_Origen);
  Ed_Cuenta_Ori->setText(l.sCta_Cte_Origen);
  Ed_Cartera_Des->setCurrentIndex(-1);
  Ed_Cartera_Des->setEditText(l.sCartera_Destino);
  Ed_Banco_Des->setText(l.sBanco_Destino);
  Ed_Cuenta_Des->setText(l.sCta_Cte_Destino);
  edObservacion->setText(l.sObservacion);
  connect(BTN_Aceptar, &QPushButton::clicked, this, &TFrmCompromisoCtasPagarCobrarDlg::accept);
  connect(BTN_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Gathers the fields into a local line and returns early on a failed check, which leaves the
// dialog open and the caller's line as it was.
void TFrmCompromisoCtasPagarCobrarDlg::accept() {
  TLinea_Compromiso l;
  if (!Lee_Campo_Numero(Ed_Monto_Ori, TCompromisos_Ctas::kCaption, l.fMonto)) return;
  // The amount the line held, untouched, may have more decimals than the header's currency.
  if (const QString sMotivo = Motivo_Monto_Compromiso(p_.iLinea, l.fMonto, p_.sMoneda, p_.dFecha); !sMotivo.isEmpty()) {
    Mensaje_Opciones(sMotivo, TCompromisos_Ctas::kCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
    Ed_Monto_Ori->setFocus();
    Ed_Monto_Ori->selectAll();
    return;
  }
  // The portfolio lists have no upper-case handler, so their text is raised here; the bank and
  // account fields were already raised while typing.
  l.sCartera_Origen = Ed_Cartera_Ori->currentText().trimmed().toUpper();
  l.sBanco_Origen = Ed_Banco_Ori->text().trimmed();
  l.sCta_Cte_Origen = Ed_Cuenta_Ori->text().trimmed();
  l.sCartera_Destino = Ed_Cartera_Des->currentText().trimmed().toUpper();
  l.sBanco_Destino = Ed_Banco_Des->text().trimmed();
  l.sCta_Cte_Destino = Ed_Cuenta_Des->text().trimmed();
  l.sObservacion = edObservacion->text();
  if (!Valida_Compromiso(l)) return;
  p_.Linea = l;
  // Set before the dialog ends, because the registered function reads this flag to decide the
  // result.
  p_.bResult = true;
  QDialog::accept();
}

void Registra_Compromiso_Ctas() {
  Registra_Pantalla_De<TFrmCompromisoCtasxPagarCobrar>(QStringLiteral("FrmCompromisoCtasxPagarCobrar"));
  Registra_Formulario<TPedido_Compromiso>([](TPedido_Compromiso& p) {
    TFrmCompromisoCtasPagarCobrarDlg dialogo(p);
    const int resultado = Dialogos().Ejecutar_Modal(&dialogo);
    // The flag outranks the dialog's own code: with it set the answer is mrOk, while an mrOk
    // without it becomes mrCancel, since no line was written back. Other codes pass unchanged.
    return p.bResult ? int(mrOk) : resultado == mrOk ? int(mrCancel) : resultado;
  });
}
