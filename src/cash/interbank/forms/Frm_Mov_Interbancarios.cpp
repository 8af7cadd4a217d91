/*
 * Runs the interbank movements screen and the dialog that edits one of its lines. The screen
 * passes header values to and from its TMov_Interbancarios: Toma_Cabecera reads the controls,
 * Muestra_Cabecera writes them. The dialog does the same with Toma and Muestra around a working
 * copy of the line, l_, so each handler first collects what is typed, then changes l_, then
 * redraws everything from it. The caller's request is written only when accept passes its checks,
 * and the registration at the end turns that outcome into a modal result.
 */
#include "Frm_Mov_Interbancarios.h"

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
#include "Compromisos_Ctas.h"
#include "Consulta.h"
#include "Controles_Formulario.h"
#include "Controles_Tesoreria.h"
#include "Frm_Calendario.h"
#include "Frm_ReporteMovimientos.h"
#include "Mensajes.h"
#include "Pantalla.h"
#include "Papeleta_Mov_Interbancarios.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Reporte.h"
#include "Valores.h"

namespace {
// Makes an editable combo over a table it does not own, so the table must stay alive while the
// combo is in use. Typed text is never added to the table, and the edit line takes its text from
// column 0.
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

// Reacts to textEdited, which fires for typing but not for setText, so writing the capitals back
// does not call the handler again. setText moves the cursor to the end, hence the saved position:
// without it, typing in mid-word would jump.
void Mayusculas(QLineEdit* e) {
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    const int cursor = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(cursor);
  });
}
}  // namespace

TFrmMovInterbancarios::TFrmMovInterbancarios(QWidget* parent) : TFrm_Cabecera_Lineas(parent) {
  Construye(Movimiento, QStringLiteral("Informe (CSV) Moneda/Indice Actual"), true);
  setObjectName(QStringLiteral("FrmMovInterbancarios"));
  // The document is created and its lists opened before the combo below takes Lista_Carteras as
  // its model.
  Movimiento.Crea();
  Movimiento.Abre_Listas();
  Combo_Cartera = Lista(this, QStringLiteral("Combo_Cartera"), Movimiento.Lista_Carteras);
  Campos->addRow(QStringLiteral("Cartera :"), Combo_Cartera);
  Ed_Fecha_Cierre = new TEditFecha(this);
  Ed_Fecha_Cierre->setObjectName(QStringLiteral("Ed_Fecha_Cierre"));
  Campos->addRow(QStringLiteral("Fecha Cierre :"), Ed_Fecha_Cierre);
  // Checks the portfolio when the user leaves the field. Nothing is done while Muestra_Cabecera is
  // filling the controls or when the document is not being edited.
  connect(Combo_Cartera->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (mostrando_ || !Movimiento.En_Edicion()) return;
    Toma_Cabecera();
    // A refused portfolio redraws the screen, so the controls go back to what the document holds
    // after the check.
    if (!Movimiento.Verifica_Cartera()) Muestra();
  });
  // Comes last because the header controls have no value until created above, and Muestra_Cabecera
  // uses both of them.
  Muestra();
}

// Does nothing outside editing, so a displayed document cannot be altered by merely reading the
// controls.
void TFrmMovInterbancarios::Toma_Cabecera() {
  if (!Movimiento.En_Edicion()) return;
  bool valida = false;
  const TFecha fecha = TFecha::Desde_Texto(Ed_Fecha_Cierre->currentText().trimmed(), &valida);
  // Text that is not a date, an empty field included, is stored as a null value and not as some
  // default day.
  Movimiento.Asigna(QStringLiteral("Fecha_Cierre"), valida ? QVariant(fecha.A_QDateTime_Sin_Zona()) : QVariant());
  Movimiento.Asigna(QStringLiteral("Cartera"), Combo_Cartera->currentText().trimmed().toUpper());
}

// mostrando_ stays true while the controls are written, so the portfolio check in the constructor
// ignores an editingFinished raised meanwhile. An early return added here would have to reset it,
// or that check would stay off.
void TFrmMovInterbancarios::Muestra_Cabecera() {
  mostrando_ = true;
  const bool registro = Movimiento.Estado() != TEstado_Cabecera::Vacia;
  // The row chosen for the previous document is dropped before the text is set, so the combo's
  // index does not point at an old portfolio.
  Combo_Cartera->setCurrentIndex(-1);
  Combo_Cartera->setEditText(Movimiento.Texto(QStringLiteral("Cartera")).trimmed());
  const TFecha fecha = Movimiento.Fecha();
  // The date is left blank both when no document is loaded and when the loaded one has a null
  // date.
  Ed_Fecha_Cierre->setEditText(registro && !fecha.Es_Nula() ? fecha.Texto() : QString());
  Combo_Cartera->setEnabled(Movimiento.Controles.bCampos);
  Ed_Fecha_Cierre->setEnabled(Movimiento.Controles.bCampos);
  mostrando_ = false;
}

void TFrmMovInterbancarios::Busca() { Movimiento.Busca(); }

void TFrmMovInterbancarios::Excel() {
  // Created without a parent, so nothing else will free it; it is deleted here once the modal run
  // returns.
  auto* dialogo = new TFrmReporteMovInterbancarios;
  Dialogos().Ejecutar_Modal(dialogo);
  delete dialogo;
}

// Prints the slip for line iFila. The report, the query and the preview source are all locals, so
// the preview has to finish with them before its call returns.
void TFrmMovInterbancarios::Imprime(int iFila) {
  TQuery q;
  Movimiento.Abre_Papeleta(q, iFila);
  TReporte reporte;
  Define_Papeleta_Mov_Interbancarios(reporte, q);
  TFuente_Vista_Previa fuente;
  fuente.Table_Qry = 2;
  // The preview reads through this pointer, which is why the query is closed only after
  // Muestra_Vista_Previa.
  fuente.Consulta = &q;
  fuente.Columnas = TMov_Interbancarios::Columnas_Papeleta();
  fuente.Nombre_Reporte = kNombre_Papeleta;
  Muestra_Vista_Previa(reporte, kNombre_Papeleta, fuente, this);
  q.Close();
}

// Keeps two views of the request: p_ refers to the caller's object and l_ is a copy of its line.
// Editing touches l_ alone, so cancelling leaves the caller's line as it was.
TFrmMovInterbanDlg::TFrmMovInterbanDlg(TPedido_Mov_Interban& pedido, QWidget* parent)
    : QDialog(parent), p_(pedido), l_(pedido.Linea) {
  setObjectName(QStringLiteral("FrmMovInterbanDlg"));
  setWindowTitle(kCaption_Mov_Interban);
  Lee_Carteras_Empresa(Lista_Carteras);
  auto* raiz = new QVBoxLayout(this);
  // Builds one row with a capitals-only field and its lookup button, and returns both through the
  // reference parameters so that the members point at them.
  const auto con_boton = [this](QFormLayout* f, const QString& sEtiqueta, const QString& sCampo, const QString& sBoton,
                                QLineEdit*& e, QToolButton*& b) {
    e = Campo(this, sCampo);
    Mayusculas(e);
    b = new QToolButton(this);
    b->setObjectName(sBoton);
    b->setText(QStringLiteral("..."));
    auto* fila = new QHBoxLayout;
    fila->addWidget(e, 1);
    fila->addWidget(b);
    f->addRow(sEtiqueta, fila);
  };
  auto* origen = new QGroupBox(QStringLiteral("Origen"), this);
  auto* fo = new QFormLayout(origen);
  con_boton(fo, QStringLiteral("Banco :"), QStringLiteral("Ed_Banco_Ori"), QStringLiteral("Btn_Banco_Ori"),
            Ed_Banco_Ori, Btn_Banco_Ori);
  con_boton(fo, QStringLiteral("Cuenta :"), QStringLiteral("Ed_Cuenta_Ori"), QStringLiteral("Btn_Cuenta_Ori"),
            Ed_Cuenta_Ori, Btn_Cuenta_Ori);
  Ed_Moneda_Mov_Ori = Campo(this, QStringLiteral("Ed_Moneda_Mov_Ori"));
  Ed_Moneda_Mov_Ori->setEnabled(false);
  fo->addRow(QStringLiteral("Moneda :"), Ed_Moneda_Mov_Ori);
  Ed_Monto_Ori = Campo_Numero(this, QStringLiteral("Ed_Monto_Ori"), TMov_Interbancarios::kMascara_Monto);
  fo->addRow(QStringLiteral("Monto :"), Ed_Monto_Ori);
  raiz->addWidget(origen);
  auto* destino = new QGroupBox(QStringLiteral("Destino"), this);
  auto* fd = new QFormLayout(destino);
  con_boton(fd, QStringLiteral("Banco :"), QStringLiteral("Ed_Banco_Des"), QStringLiteral("Btn_Banco_Des"),
            Ed_Banco_Des, Btn_Banco_Des);
  con_boton(fd, QStringLiteral("Cuenta :"), QStringLiteral("Ed_Cuenta_Des"), QStringLiteral("Btn_Cuenta_Des"),
            Ed_Cuenta_Des, Btn_Cuenta_Des);
  Ed_Moneda_Mov_Des = Campo(this, QStringLiteral("Ed_Moneda_Mov_Des"));
  Ed_Moneda_Mov_Des->setEnabled(false);
  fd->addRow(QStringLiteral("Moneda :"), Ed_Moneda_Mov_Des);
  Ed_Monto_Des = Campo_Numero(this, QStringLiteral("Ed_Monto_Des"), TMov_Interbancarios::kMascara_Monto);
  // Never typed into: Muestra fills it from the line or from the text of the origin amount.
  Ed_Monto_Des->setEnabled(false);
  fd->addRow(QStringLiteral("Monto :"), Ed_Monto_Des);
  Ed_Cartera_Des = Lista(this, QStringLiteral("Ed_Cartera_Des"), Lista_Carteras);
  fd->addRow(QStringLiteral("Cartera :"), Ed_Cartera_Des);
  raiz->addWidget(destino);
  auto* otros = new QFormLayout;
  edNroCarta = Campo(this, QStringLiteral("edNroCarta"));
  edNroCarta->setMaxLength(20);
  Mayusculas(edNroCarta);
  otros->addRow(QStringLiteral("Nro. Carta :"), edNroCarta);
  edNota = Campo(this, QStringLiteral("edNota"));
  edNota->setMaxLength(60);
  Mayusculas(edNota);
  otros->addRow(QStringLiteral("Nota :"), edNota);
  raiz->addLayout(otros);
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
  // The first fill waits until every field exists, since Muestra writes to nearly all of them.
  Muestra();

  // Toma runs first because Muestra rewrites every field from l_; without it, text typed elsewhere
  // and not yet collected would be lost. Muestra then shows whatever the change of bank did to the
  // line.
  connect(Ed_Banco_Ori, &QLineEdit::textEdited, this, [this](const QString& t) {
    Toma();
    Cambia_Banco_Origen(l_, t.trimmed());
    Muestra();
  });
  connect(Ed_Banco_Des, &QLineEdit::textEdited, this, [this](const QString& t) {
    Toma();
    Cambia_Banco_Destino(l_, t.trimmed());
    Muestra();
  });
  // A destination portfolio typed that is not the company's is refused.
  connect(Ed_Cartera_Des->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    const QString s = Ed_Cartera_Des->currentText().trimmed();
    // An empty portfolio is let through here; only a code absent from the list is refused.
    if (s.isEmpty() || Codigo_En_Lista(Lista_Carteras, s)) return;
    Mensaje_Opciones(QStringLiteral("¡Código Cartera Incorrecto!"), QStringLiteral("Cartera"),
                     TTipoDialogo::Advertencia, {TBoton::Aceptar});
    // Cleared in the line as well as in the combo, or the next Muestra would bring the refused
    // code back.
    l_.sCartera_Destino.clear();
    Ed_Cartera_Des->setEditText(QString());
  });
  // Leaving the amount passes it through Sale_Monto_Origen by way of Toma, and Muestra then brings
  // the destination amount up to date.
  connect(Ed_Monto_Ori, &QLineEdit::editingFinished, this, [this] {
    Toma();
    Muestra();
  });
  // Ties a lookup button to its function. Typed values are collected first so the lookup works on
  // the current line, and a false result leaves the fields untouched.
  const auto busca = [this](QToolButton* b, bool (*ayuda)(TLinea_Interban&, TFecha)) {
    connect(b, &QToolButton::clicked, this, [this, ayuda] {
      Toma();
      if (ayuda(l_, p_.dFecha)) Muestra();
    });
  };
  busca(Btn_Banco_Ori, &Busca_Banco_Origen);
  busca(Btn_Cuenta_Ori, &Busca_Cuenta_Origen);
  busca(Btn_Banco_Des, &Busca_Banco_Destino);
  busca(Btn_Cuenta_Des, &Busca_Cuenta_Destino);
  connect(BTN_Aceptar, &QPushButton::clicked, this, &TFrmMovInterbanDlg::accept);
  connect(BTN_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the editable fields into l_. The currencies and the destination amount are not read back,
// as their fields are disabled and only display the line.
void TFrmMovInterbanDlg::Toma() {
  l_.sBanco_Origen = Ed_Banco_Ori->text().trimmed();
  l_.sCta_Cte_Origen = Ed_Cuenta_Ori->text().trimmed();
  l_.sBanco_Destino = Ed_Banco_Des->text().trimmed();
  l_.sCta_Cte_Destino = Ed_Cuenta_Des->text().trimmed();
  l_.sCartera_Destino = Ed_Cartera_Des->currentText().trimmed().toUpper();
  l_.sNro_Carta = edNroCarta->text();
  l_.sNota = edNota->text();
  const TLectura_Numero monto = Ed_Monto_Ori->Lectura();
  // An unreadable amount leaves the line's previous figure alone. With 100 in the line and "1x"
  // typed, l_ still holds 100 while the field keeps "1x" for the user to correct.
  if (monto.bOk) Sale_Monto_Origen(l_, monto.fValor);
}

void TFrmMovInterbanDlg::Muestra() {
  Ed_Banco_Ori->setText(l_.sBanco_Origen);
  Ed_Cuenta_Ori->setText(l_.sCta_Cte_Origen);
  Ed_Moneda_Mov_Ori->setText(l_.sMoneda_Origen);
  // The currency's decimals are set before the amount is written, and again for the destination,
  // which follows the origin's currency and not its own.
  Ajusta_Decimales_Moneda(Ed_Monto_Ori, l_.sMoneda_Origen, p_.dFecha);
  // The amounts the line holds, whole even past the currency's decimals.
  if (Ed_Monto_Ori->Lectura().bOk) Ed_Monto_Ori->Muestra(l_.fMonto_Origen, true);
  Ed_Banco_Des->setText(l_.sBanco_Destino);
  Ed_Cuenta_Des->setText(l_.sCta_Cte_Destino);
  Ed_Moneda_Mov_Des->setText(l_.sMoneda_Destino);
  // The destination shows what the origin holds: its amount, or the text it refuses.
  Ajusta_Decimales_Moneda(Ed_Monto_Des, l_.sMoneda_Origen, p_.dFecha);
  if (Ed_Monto_Ori->Lectura().bOk)
    Ed_Monto_Des->Muestra(l_.fMonto_Destino, true);
  else
    Ed_Monto_Des->setText(Ed_Monto_Ori->text());
  // Deselects first, so the text set next stands by itself even when it matches no row.
  Ed_Cartera_Des->setCurrentIndex(-1);
  Ed_Cartera_Des->setEditText(l_.sCartera_Destino);
  edNroCarta->setText(l_.sNro_Carta);
  edNota->setText(l_.sNota);
}

// Closes the dialog only after the amount, the reason test and the line check all pass. Each
// failure returns before p_ is touched, so the caller never sees a half-checked line.
void TFrmMovInterbanDlg::accept() {
  double fMonto = 0;
  if (!Lee_Campo_Numero(Ed_Monto_Ori, kCaption_Mov_Interban, fMonto)) return;
  // Toma gathers the other fields; the amount is then set from the value Lee_Campo_Numero
  // accepted, and Muestra shows the line exactly as it is about to be checked.
  Toma();
  Sale_Monto_Origen(l_, fMonto);
  Muestra();
  // The amount the line held, untouched, may have more decimals than its account's currency.
  if (const QString sMotivo = Motivo_Monto_Interban(p_.iLinea, l_, p_.dFecha); !sMotivo.isEmpty()) {
    Mensaje_Opciones(sMotivo, kCaption_Mov_Interban, TTipoDialogo::Advertencia, {TBoton::Aceptar});
    Ed_Monto_Ori->setFocus();
    Ed_Monto_Ori->selectAll();
    return;
  }
  // A failed check keeps the dialog open.
  if (!Valida_Mov_Interban(l_)) return;
  // The line is handed back before bResult is set and the dialog closes, so a true bResult means
  // p_.Linea holds the accepted values.
  p_.Linea = l_;
  p_.bResult = true;
  QDialog::accept();
}

void Registra_Mov_Interbancarios() {
  Registra_Pantalla_De<TFrmMovInterbancarios>(QStringLiteral("FrmMovInterbancarios"));
  Registra_Formulario<TPedido_Mov_Interban>([](TPedido_Mov_Interban& p) {
    TFrmMovInterbanDlg dialogo(p);
    const int resultado = Dialogos().Ejecutar_Modal(&dialogo);
    // bResult decides, not the dialog's code. True gives mrOk; false with mrOk becomes mrCancel,
    // so callers never take an unaccepted line as accepted; other codes pass unchanged. As nothing
    // here clears bResult, a request must arrive with it false.
    return p.bResult ? int(mrOk) : resultado == mrOk ? int(mrCancel) : resultado;
  });
}
