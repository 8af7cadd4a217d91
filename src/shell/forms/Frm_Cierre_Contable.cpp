/*
 * Lets the user list, add, annul, search and print the accounting closes of one company and
 * process, with one dialog for adding and one for annulling. HabilitaGrilla copies the widgets
 * into trabajo_ and refills the table from trabajo_.Lista(), so handlers call it before they rely
 * on either. The dialogs act on that same trabajo_ through the screen pointer; Btn_OkClick then
 * confirms the pending work, while cancelling or closing discards it. Code that edits the combos
 * raises cambiando_ first, which keeps their change handlers quiet, and refreshes once afterwards.
 * The first show applies the user's rights and queues FormActivate, which loads the code lists and
 * resets the screen.
 */
#include "Frm_Cierre_Contable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Busqueda.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Formato.h"
#include "Frm_Calendario.h"
#include "Listas_Seleccion.h"
#include "Mensajes.h"
#include "Pantalla.h"
#include "Permisos.h"
#include "Registro_Pantallas.h"

namespace {
// The program name that frees the process combo. Under another name the process is fixed, the
// search is limited to it, and cancelling keeps it.
const QString kModo_Proceso = QStringLiteral("ZEV_CO_03_01");
const QString kCaption_Pantalla = QStringLiteral("Cierre Contable");

void Mensaje(const QString& sTexto, const QString& sCaption, TTipoDialogo tipo = TTipoDialogo::Error) {
  Mensaje_Opciones(sTexto, sCaption, tipo, {TBoton::Aceptar});
}

// The combo is editable, so its text may match no entry and has to be checked by the caller.
// NoInsert keeps typed text from becoming an entry, which would make a wrong code pass that check.
QComboBox* Combo_Codigos(QWidget* padre, const QString& sNombre) {
  auto* combo = new QComboBox(padre);
  combo->setObjectName(sNombre);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMinimumWidth(110);
  Mayusculas_Al_Escribir(combo->lineEdit());
  return combo;
}

QToolButton* Boton(QWidget* padre, const QString& sNombre, const QString& sTexto, const QString& sHint) {
  auto* b = new QToolButton(padre);
  b->setObjectName(sNombre);
  b->setText(sTexto);
  b->setToolTip(sHint);
  return b;
}

// A null date gives an empty cell, so a row without an annulment date shows nothing there.
QString Texto_Fecha(TFecha f, bool bHora) {
  if (f.Es_Nula()) return {};
  return bHora ? f.Texto_Fecha_Hora() : f.Texto();
}

// The code a list's text names: its entry's code (the text or "code - description").
QString Codigo_Combo(const QComboBox* combo) { return combo->currentText().section(QLatin1Char('-'), 0, 0).trimmed(); }
}  // namespace

// ---- Add dialog -------------------------------------------------------------------------

TfrmCierre_Contable_Det::TfrmCierre_Contable_Det(TfrmCierreContable* pantalla, QWidget* parent)
    : QDialog(parent), pantalla_(pantalla) {
  setObjectName(QStringLiteral("frmCierre_Contable_Det"));
  // The screen pointer is used at once for the caption, so it must not be null.
  setWindowTitle(pantalla->windowTitle());
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  EditFecha = new TEditFecha(this);
  EditFecha->setObjectName(QStringLiteral("EditFecha"));
  // Starts on today's date, so Enter alone can accept it through the default button.
  EditFecha->Fecha(QDate::currentDate());
  BTN_Aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  BTN_Aceptar->setObjectName(QStringLiteral("BTN_Aceptar"));
  BTN_Aceptar->setDefault(true);
  BTN_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BTN_Cancelar->setObjectName(QStringLiteral("BTN_Cancelar"));
  auto* campos = new QFormLayout;
  campos->addRow(QStringLiteral("Fecha Desde : "), EditFecha);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BTN_Aceptar);
  botones->addWidget(BTN_Cancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(campos);
  layout->addLayout(botones);
  // Accepting goes through a check that may leave the dialog open; cancelling closes it directly.
  // The caller looks at the mrOk or mrCancel result.
  connect(BTN_Aceptar, &QPushButton::clicked, this, &TfrmCierre_Contable_Det::BTN_AceptarClick);
  connect(BTN_Cancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// The dialog closes with mrOk only when the text is a valid date and Agrega accepts it. On either
// failure it stays open with what the user typed.
void TfrmCierre_Contable_Det::BTN_AceptarClick() {
  bool ok = false;
  const QDate fecha = EditFecha->Fecha(&ok);
  if (!ok) {
    Mensaje(QStringLiteral("Debe ingresar Fecha Cierre"), QStringLiteral("Error"));
    EditFecha->setFocus();
    return;
  }
  // Agrega gets the date both parsed and as typed. It works with the company, process and type
  // that HabilitaGrilla stored just before the dialog was opened.
  if (pantalla_->Trabajo().Agrega(TFecha::Desde(fecha), EditFecha->currentText().trimmed())) done(mrOk);
}

// ---- Annul dialog -----------------------------------------------------------------------

TfrmCierre_Contable_Anul::TfrmCierre_Contable_Anul(TfrmCierreContable* pantalla, const TFila_Cierre& fila,
                                                   QWidget* parent)
    : QDialog(parent), pantalla_(pantalla), fila_(fila) {
  setObjectName(QStringLiteral("frmCierre_Contable_Anul"));
  setWindowTitle(pantalla->windowTitle() + QStringLiteral(" (ANULACION)"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Shown for information: accepting passes the row, the reason and the remark to Anula, not this
  // text.
  EditFecha_Anulacion = new QLineEdit(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), this);
  EditFecha_Anulacion->setObjectName(QStringLiteral("EditFecha_Anulacion"));
  EditFecha_Anulacion->setReadOnly(true);
  Combo_Motivo = Combo_Codigos(this, QStringLiteral("Combo_Motivo"));
  Combo_Motivo->setToolTip(QStringLiteral("Motivo Anulación (MOTANULA)"));
  // The entries show the description in capitals and carry the code as item data, unlike the
  // screen's combos, which show "code - description". Codigo_Combo therefore does not suit this
  // combo.
  for (const TCodigo_Descripcion& m : Entradas_Codigo_General(QStringLiteral("MOTANULA")))
    Combo_Motivo->addItem(m.Descripcion.toUpper(), m.Codigo);
  // Qt selects the first entry added to an empty combo. Clearing the selection makes the user
  // choose a reason instead of accepting that one by accident.
  Combo_Motivo->setCurrentIndex(-1);
  Combo_Motivo->setEditText(QString());
  edObservacion = new QLineEdit(this);
  edObservacion->setObjectName(QStringLiteral("edObservacion"));
  edObservacion->setMaxLength(60);
  Mayusculas_Al_Escribir(edObservacion);
  BTN_Aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  BTN_Aceptar->setObjectName(QStringLiteral("BTN_Aceptar"));
  BTN_Aceptar->setDefault(true);
  BTN_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BTN_Cancelar->setObjectName(QStringLiteral("BTN_Cancelar"));
  auto* campos = new QFormLayout;
  campos->addRow(QStringLiteral("Fecha Anulacion : "), EditFecha_Anulacion);
  campos->addRow(QStringLiteral("Motivo : "), Combo_Motivo);
  campos->addRow(QStringLiteral("Observación : "), edObservacion);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BTN_Aceptar);
  botones->addWidget(BTN_Cancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(campos);
  layout->addLayout(botones);
  connect(BTN_Aceptar, &QPushButton::clicked, this, &TfrmCierre_Contable_Anul::BTN_AceptarClick);
  connect(BTN_Cancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Checks the reason first and then the remark, stopping at the first failure with the focus on the
// field to correct. The dialog stays open until Anula returns true.
void TfrmCierre_Contable_Anul::BTN_AceptarClick() {
  const QString sTexto = Combo_Motivo->currentText().trimmed();
  if (sTexto.isEmpty()) {
    Mensaje(QStringLiteral("Debe ingresar Motivo"), QStringLiteral("Error"));
    Combo_Motivo->setFocus();
    return;
  }
  // The text may be a description or a code. With an entry "FECHA ERRADA" holding code "E1",
  // typing "fecha errada" matches here, as this comparison ignores case, and "e1" matches below
  // once raised to capitals. The second search is case-sensitive, so it needs codes stored in
  // capitals.
  int i = Combo_Motivo->findText(sTexto, Qt::MatchFixedString);
  if (i < 0) i = Combo_Motivo->findData(sTexto.toUpper());
  if (i < 0) {
    Mensaje(QStringLiteral("¡Código Motivo Incorrecto!"), QStringLiteral("Motivos"));
    Combo_Motivo->setEditText(QString());
    Combo_Motivo->setFocus();
    return;
  }
  if (edObservacion->text().trimmed().isEmpty()) {
    Mensaje(QStringLiteral("Debe ingresar Observacion"), QStringLiteral("Error"));
    edObservacion->setFocus();
    return;
  }
  // The code comes from the entry found, not from the typed text, which may be a description. The
  // remark was trimmed only for the empty check and is passed as typed.
  if (pantalla_->Trabajo().Anula(fila_, Combo_Motivo->itemData(i).toString(), edObservacion->text())) done(mrOk);
}

// ---- Screen ------------------------------------------------------------------------------

TfrmCierreContable::TfrmCierreContable(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmCierreContable"));
  setWindowTitle(kCaption_Pantalla);
  // The screen is destroyed once a close is accepted, so pointers to it must not be used after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  Crea_Componentes();
  // Creation.
  cambiando_ = true;
  // The company has to be in the field before Cambio_Proceso runs below, because that method
  // returns at once when the field is empty.
  fldEmpresa->setText(sempresa_usuario);
  trabajo_.sEmpresa = sempresa_usuario;
  cambiando_ = false;
  Cambio_Proceso();
  Combo_Proceso->setEnabled(Modo_Proceso());
}

// Creates the widgets, then the layouts, and connects the screen's handlers last, so that nothing
// set up here runs them half built.
void TfrmCierreContable::Crea_Componentes() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* archivo = MainMenu1->addMenu(QStringLiteral("&Archivo"));
  Insertar1 = archivo->addAction(QStringLiteral("&Insertar"));
  Insertar1->setObjectName(QStringLiteral("Insertar1"));
  Eliminar1 = archivo->addAction(QStringLiteral("&Eliminar"));
  Eliminar1->setObjectName(QStringLiteral("Eliminar1"));
  Salir1 = archivo->addAction(QStringLiteral("&Salir"));
  Salir1->setObjectName(QStringLiteral("Salir1"));
  MainMenu1->addMenu(QStringLiteral("Ayuda"));

  BTN_Insertar = Boton(this, QStringLiteral("BTN_Insertar"), QStringLiteral("Insertar"), QStringLiteral("Agregar"));
  Btn_Ok = Boton(this, QStringLiteral("Btn_Ok"), QStringLiteral("Aceptar"), QStringLiteral("Aceptar"));
  Btn_Cancel = Boton(this, QStringLiteral("Btn_Cancel"), QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
  BTN_Imprimir = Boton(this, QStringLiteral("BTN_Imprimir"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
  BTN_Salir = Boton(this, QStringLiteral("BTN_Salir"), QStringLiteral("Salir"), QStringLiteral("Salir"));
  auto* barra = new QHBoxLayout;
  for (QToolButton* b : {BTN_Insertar, Btn_Ok, Btn_Cancel, BTN_Imprimir, BTN_Salir}) barra->addWidget(b);
  barra->addStretch();

  fldEmpresa = new QLineEdit(this);
  fldEmpresa->setObjectName(QStringLiteral("fldEmpresa"));
  // The company is that of the session and cannot be edited here.
  fldEmpresa->setEnabled(false);
  BTN_Buscar = Boton(this, QStringLiteral("BTN_Buscar"), QStringLiteral("..."),
                     QStringLiteral("Buscar Cierre Contable Vigentes y Nulos"));
  BTN_Buscar_Vig = Boton(this, QStringLiteral("BTN_Buscar_Vig"), QStringLiteral("V"),
                         QStringLiteral("Buscar Cierre Contable Vigentes"));
  Combo_Proceso = Combo_Codigos(this, QStringLiteral("Combo_Proceso"));
  Combo_Proceso->setToolTip(QStringLiteral("CODIGO (PROCON)"));
  Label_Tipo = new QLabel(QStringLiteral("Tipo :"), this);
  Label_Tipo->setObjectName(QStringLiteral("Label_Tipo"));
  Combo_TipoContab = Combo_Codigos(this, QStringLiteral("Combo_TipoContab"));
  Combo_TipoContab->setToolTip(QStringLiteral("CODIGO (TIPCONTAB)"));
  Chk_Carteras = new QCheckBox(QStringLiteral("Carteras"), this);
  Chk_Carteras->setObjectName(QStringLiteral("Chk_Carteras"));

  auto* campos = new QGridLayout;
  campos->addWidget(new QLabel(QStringLiteral("Empresa :"), this), 0, 0);
  campos->addWidget(fldEmpresa, 0, 1);
  campos->addWidget(BTN_Buscar, 0, 2);
  campos->addWidget(BTN_Buscar_Vig, 0, 3);
  campos->addWidget(new QLabel(QStringLiteral("Proceso :"), this), 1, 0);
  campos->addWidget(Combo_Proceso, 1, 1);
  campos->addWidget(Chk_Carteras, 1, 2, 1, 2);
  campos->addWidget(Label_Tipo, 2, 0);
  campos->addWidget(Combo_TipoContab, 2, 1);
  // The empty fifth column takes the spare width, which keeps the fields together on the left.
  campos->setColumnStretch(4, 1);

  // Table row i shows entry i of trabajo_.Lista(). Fila_Actual and the search depend on this, so
  // the table must not be sorted on its own.
  GrillaDet = new QTableWidget(0, 6, this);
  GrillaDet->setObjectName(QStringLiteral("GrillaDet"));
  GrillaDet->setHorizontalHeaderLabels({QStringLiteral("CARTERA"), QStringLiteral("FECHA\nCIERRE"),
                                        QStringLiteral("ESTADO"), QStringLiteral("LOGIN\nUSUARIO"),
                                        QStringLiteral("FECHA\nHORA"), QStringLiteral("FECHA HORA\nANULACION")});
  GrillaDet->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrillaDet->setSelectionMode(QAbstractItemView::SingleSelection);
  GrillaDet->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrillaDet->verticalHeader()->hide();
  // Each column as wide as its title and its widest value, and the list wide enough for all six.
  const QFontMetrics medidas(GrillaDet->font());
  const QStringList muestras{
      QStringLiteral("XXXXXXXXXX"), QStringLiteral("00/00/0000"),          QStringLiteral("VIGENTE"),
      QStringLiteral("XXXXXXXXXX"), QStringLiteral("00/00/0000 00:00:00"), QStringLiteral("00/00/0000 00:00:00")};
  // The wider of title and sample wins. If a title needs 60 pixels, the sample measures 42 and the
  // average character 6, the column gets max(60, 42 + 12) = 60.
  for (int c = 0; c < muestras.size(); ++c)
    GrillaDet->setColumnWidth(c, std::max(GrillaDet->horizontalHeader()->sectionSizeHint(c),
                                          medidas.horizontalAdvance(muestras[c]) + 2 * medidas.averageCharWidth()));
  // Room for the vertical scroll bar is counted from the start, so its appearance does not cover
  // the last column.
  GrillaDet->setMinimumWidth(GrillaDet->horizontalHeader()->length() + 2 * GrillaDet->frameWidth() +
                             GrillaDet->verticalScrollBar()->sizeHint().width());
  // With this policy the table emits customContextMenuRequested instead of handling the menu
  // itself; the connection further down opens PopupMenu1.
  GrillaDet->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Agregar1 = PopupMenu1->addAction(QStringLiteral("Agregar "));
  Agregar1->setObjectName(QStringLiteral("Agregar1"));
  Anular1 = PopupMenu1->addAction(QStringLiteral("Anular"));
  Anular1->setObjectName(QStringLiteral("Anular1"));

  BTN_Agregar = Boton(this, QStringLiteral("BTN_Agregar"), QStringLiteral("+"), QStringLiteral("Agregar"));
  BTN_Anular = Boton(this, QStringLiteral("BTN_Anular"), QStringLiteral("-"), QStringLiteral("Anular"));
  auto* lado = new QVBoxLayout;
  lado->addWidget(BTN_Agregar);
  lado->addWidget(BTN_Anular);
  lado->addStretch();
  auto* lista = new QHBoxLayout;
  lista->addWidget(GrillaDet, 1);
  lista->addLayout(lado);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MainMenu1);
  layout->addLayout(barra);
  layout->addLayout(campos);
  layout->addLayout(lista, 1);
  resize(640, 400);

  // Rights come when the screen is first shown.
  for (QObject* o : std::initializer_list<QObject*>{BTN_Insertar, BTN_Agregar, Agregar1, BTN_Anular, Anular1})
    o->setProperty("enabled", false);

  connect(Insertar1, &QAction::triggered, this, &TfrmCierreContable::BTN_InsertarClick);
  connect(Salir1, &QAction::triggered, this, &QWidget::close);
  connect(BTN_Insertar, &QToolButton::clicked, this, &TfrmCierreContable::BTN_InsertarClick);
  connect(Btn_Ok, &QToolButton::clicked, this, &TfrmCierreContable::Btn_OkClick);
  connect(Btn_Cancel, &QToolButton::clicked, this, [this] { Btn_CancelClick(); });
  connect(BTN_Imprimir, &QToolButton::clicked, this, &TfrmCierreContable::BTN_ImprimirClick);
  connect(BTN_Salir, &QToolButton::clicked, this, &QWidget::close);
  connect(BTN_Buscar, &QToolButton::clicked, this, [this] { BTN_BuscarClick(false); });
  connect(BTN_Buscar_Vig, &QToolButton::clicked, this, [this] { BTN_BuscarClick(true); });
  connect(BTN_Agregar, &QToolButton::clicked, this, &TfrmCierreContable::BTN_AgregarClick);
  connect(Agregar1, &QAction::triggered, this, &TfrmCierreContable::BTN_AgregarClick);
  connect(BTN_Anular, &QToolButton::clicked, this, &TfrmCierreContable::BTN_AnularClick);
  connect(Anular1, &QAction::triggered, this, &TfrmCierreContable::BTN_AnularClick);
  // The point of a scroll area's menu request is relative to its viewport, so it is the viewport
  // that converts it to screen coordinates. Using the table itself would shift the menu by the
  // header's height.
  connect(GrillaDet, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(GrillaDet->viewport()->mapToGlobal(p)); });
  // Uses clicked rather than toggled: setChecked in code does not emit clicked, so handlers can
  // clear the box without coming back into Chk_CarterasClick.
  connect(Chk_Carteras, &QCheckBox::clicked, this, &TfrmCierreContable::Chk_CarterasClick);
  // Fires on each keystroke as well as on a choice, so a half-typed process already refreshes the
  // list. The code is validated later, when editing finishes.
  connect(Combo_Proceso, &QComboBox::currentTextChanged, this, [this] {
    if (!cambiando_) Cambio_Proceso();
  });
  // A wrong process is erased after the message. That changes the text, so Cambio_Proceso runs
  // again and leaves the table empty and disabled.
  connect(Combo_Proceso->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (Valida_Codigo(Combo_Proceso, QStringLiteral("¡Código Proceso Incorrecto!"))) return;
    Combo_Proceso->setEditText(QString());
  });
  connect(Combo_TipoContab, &QComboBox::currentTextChanged, this, [this] {
    if (!cambiando_) Cambio_Tipo();
  });
  // A wrong type is only reported; its text stays in the combo, unlike a wrong process.
  connect(Combo_TipoContab->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { Valida_Codigo(Combo_TipoContab, QStringLiteral("¡Código Tipo Incorrecto!")); });
}

bool TfrmCierreContable::Modo_Proceso() const { return sNombre_Programa == kModo_Proceso; }

// Reports an unknown code and returns false, leaving the combo as it is for the caller to deal
// with. An empty text passes, and so does any text while the list has no entries, as before the
// first activation. The comparison is exact, case included.
bool TfrmCierreContable::Valida_Codigo(QComboBox* combo, const QString& sMensaje) {
  const QString codigo = Codigo_Combo(combo);
  if (codigo.isEmpty() || combo->count() == 0) return true;
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemData(i).toString() == codigo) return true;
  Mensaje(sMensaje, kCaption_Pantalla);
  return false;
}

// Reloads the entries and keeps the text, because clear() empties the edit line too. No refresh
// happens here, so the caller must do one afterwards. Do not call it within another cambiando_
// section: it ends by setting the flag to false, which would lift the outer guard early.
void TfrmCierreContable::Carga_Lista_Codigos(QComboBox* combo, const QString& sCod_General) {
  cambiando_ = true;
  const QString texto = combo->currentText();
  combo->clear();
  // Codigo_Combo reads the code back as the text before the first hyphen: "CONTAB - General" gives
  // "CONTAB". A code with a hyphen of its own would be cut, "A-1 - Otro" giving "A".
  for (const TCodigo_Descripcion& c : Entradas_Codigo_General(sCod_General))
    combo->addItem(c.Codigo + QStringLiteral(" - ") + c.Descripcion, c.Codigo);
  combo->setCurrentIndex(-1);
  combo->setEditText(texto);
  cambiando_ = false;
}

// Matches the table's current row to the list by position, so the table must have been filled from
// the same list. Returns false and leaves fila untouched when there are no rows.
bool TfrmCierreContable::Fila_Actual(TFila_Cierre& fila) const {
  const QList<TFila_Cierre> filas = trabajo_.Lista();
  const int i = GrillaDet->currentRow();
  if (filas.isEmpty()) return false;
  // Without a current row the first entry is taken, and an index past the end also falls back to
  // it: with three entries, both -1 and 5 give entry 0.
  fila = filas.value(i < 0 ? 0 : i, filas.front());
  return true;
}

// The one place where the widgets' values pass to trabajo_ as a set. Adding, annulling and
// printing work on those copies, so it has to run before them.
void TfrmCierreContable::HabilitaGrilla() {
  trabajo_.sEmpresa = fldEmpresa->text().trimmed();
  trabajo_.sProceso = Codigo_Combo(Combo_Proceso);
  trabajo_.sTipo_Contabilidad = Codigo_Combo(Combo_TipoContab);
  trabajo_.bCarteras = Chk_Carteras->isChecked();
  trabajo_.sCaption = windowTitle();
  // Without both company and process the table is emptied and disabled, and the list is not asked
  // for.
  const bool activa = !trabajo_.sEmpresa.isEmpty() && !trabajo_.sProceso.isEmpty();
  GrillaDet->setEnabled(activa);
  // Read before the rows are removed, since emptying the table loses the current row.
  const int fila_previa = GrillaDet->currentRow();
  GrillaDet->setRowCount(0);
  if (!activa) return;
  const QList<TFila_Cierre> filas = trabajo_.Lista();
  GrillaDet->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < filas.size(); ++i) {
    const TFila_Cierre& f = filas[i];
    const QStringList textos{
        f.Cartera.trimmed(),       Texto_Fecha(f.Fecha_Cierre, false), f.Estado.trimmed(),
        f.Login_Usuario.trimmed(), Texto_Fecha(f.Fecha_Hora, true),    Texto_Fecha(f.Fecha_Hora_Anular, true)};
    for (int c = 0; c < textos.size(); ++c) {
      auto* item = new QTableWidgetItem(textos[c]);
      // Italics tell rows that are still pending from the others.
      if (f.Pendiente) {
        QFont fuente = item->font();
        fuente.setItalic(true);
        item->setFont(fuente);
      }
      // The table takes ownership of the item and deletes it when the rows are removed.
      GrillaDet->setItem(i, c, item);
    }
  }
  // Keeps the user's position where possible: previous row 5 of a list that now has three rows
  // becomes 2, and -1 becomes 0. The empty list must be left out, as clamp is undefined with an
  // upper bound of -1.
  if (!filas.isEmpty()) GrillaDet->setCurrentCell(std::clamp(fila_previa, 0, int(filas.size()) - 1), 0);
}

// The two fields are set together by the search, so they are cleared together. The table does not
// change until the next HabilitaGrilla.
void TfrmCierreContable::Limpia_Restriccion() {
  trabajo_.lCarteras.clear();
  trabajo_.sCartera.clear();
}

// Adapts the type and the portfolio box to the process, then refreshes. A type is kept only for
// CONTAB, and the portfolio restriction only for processes that are not closed by company.
void TfrmCierreContable::Cambio_Proceso() {
  if (fldEmpresa->text().trimmed().isEmpty()) return;
  const QString sProceso = Codigo_Combo(Combo_Proceso);
  const bool contab = sProceso == QLatin1String("CONTAB");
  Label_Tipo->setVisible(contab);
  Combo_TipoContab->setVisible(contab);
  Combo_TipoContab->setEnabled(contab);
  if (!contab) {
    // Without the guard, emptying the type would run Cambio_Tipo and refresh the table an extra
    // time before the portfolio box is settled.
    cambiando_ = true;
    Combo_TipoContab->setCurrentIndex(-1);
    Combo_TipoContab->setEditText(QString());
    cambiando_ = false;
  }
  const bool por_cartera = !TCierre_Contable::Proceso_Por_Empresa(sProceso);
  Chk_Carteras->setEnabled(por_cartera);
  if (!por_cartera) {
    Chk_Carteras->setChecked(false);
    Limpia_Restriccion();
  }
  HabilitaGrilla();
}

// Repeats the check that portfolios do not go with a process closed by company, because the type
// can change while the box is ticked. After the warning it drops the restriction and still
// refreshes.
void TfrmCierreContable::Cambio_Tipo() {
  if (fldEmpresa->text().trimmed().isEmpty()) return;
  if (Chk_Carteras->isChecked() && TCierre_Contable::Proceso_Por_Empresa(Codigo_Combo(Combo_Proceso))) {
    Mensaje(QStringLiteral("Con Proceso CONTAB/PARAME no se puede asociar a Cartera, este cierre es por Empresa"),
            QStringLiteral("Advertencia"), TTipoDialogo::Advertencia);
    Chk_Carteras->setChecked(false);
    Limpia_Restriccion();
  }
  HabilitaGrilla();
}

// The box already has its new state when clicked arrives, so isChecked() here means that the user
// has just ticked it.
void TfrmCierreContable::Chk_CarterasClick() {
  if (Chk_Carteras->isChecked() && TCierre_Contable::Proceso_Por_Empresa(Codigo_Combo(Combo_Proceso))) {
    Mensaje(QStringLiteral("Con Proceso CONTAB/PARAME no se puede asociar a Cartera, este cierre es por Empresa"),
            QStringLiteral("Advertencia"), TTipoDialogo::Advertencia);
    Chk_Carteras->setChecked(false);
    Limpia_Restriccion();
    return;
  }
  // The old restriction goes in either case: unticking lifts it, and ticking starts a new
  // selection.
  Limpia_Restriccion();
  if (Chk_Carteras->isChecked()) {
    // The selection is read back under iClave_Ejecucion. If the user leaves the selection without
    // accepting, the box is unticked, so it does not claim a restriction that was not made.
    if (Selecciona_Carteras_Consolidado(sperfil_usuario, sempresa_usuario))
      trabajo_.lCarteras = Carteras_Seleccionadas(iClave_Ejecucion);
    else
      Chk_Carteras->setChecked(false);
  }
  HabilitaGrilla();
}

// Searches the closes of the session's company and brings the chosen one's process, type and
// portfolio into the screen. When nothing is chosen, the screen's fields and restriction stay as
// they were.
void TfrmCierreContable::BTN_BuscarClick(bool bSolo_Vigentes) {
  bVigentes = bSolo_Vigentes;
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT EMPRESA, CARTERA, ESTADO, FECHA_CIERRE, PROCESO, TIPO_CONTABILIDAD"));
  q.SQL.Add(QStringLiteral("FROM KX_CON_CIERRE WHERE EMPRESA = :Empresa"));
  if (!Modo_Proceso()) q.SQL.Add(QStringLiteral("AND PROCESO = :Proceso"));
  if (bVigentes) q.SQL.Add(QStringLiteral("AND ESTADO = 'VIGENTE'"));
  q.SQL.Add(QStringLiteral("ORDER BY EMPRESA, CARTERA, PROCESO, FECHA_CIERRE, ESTADO"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  // The parameter exists only when the process line was added to the SQL, hence FindParam with a
  // null test instead of ParamByName.
  if (TParametro* p = q.FindParam(QStringLiteral("Proceso"))) p->AsString(Codigo_Combo(Combo_Proceso));
  q.Open();
  TBusqueda busqueda;
  busqueda.Nombre = QStringLiteral("Busqueda");
  busqueda.Caption = bVigentes ? QStringLiteral("Buscar Cierre Contable Vigentes")
                               : QStringLiteral("Buscar Cierre Contable Vigentes y Nulos");
  busqueda.Columnas = {{QStringLiteral("EMPRESA"), 10, QStringLiteral("Empresa")},
                       {QStringLiteral("CARTERA"), 10, QStringLiteral("Cartera")},
                       {QStringLiteral("ESTADO"), 10, QStringLiteral("Estado")},
                       {QStringLiteral("FECHA_CIERRE"), 12, QStringLiteral("Fecha Cierre")},
                       {QStringLiteral("PROCESO"), 10, QStringLiteral("Proceso")},
                       {QStringLiteral("TIPO_CONTABILIDAD"), 10, QStringLiteral("Tipo Contab")}};
  busqueda.Carga(q);
  const bool elegido = busqueda.Ejecutar();
  bVigentes = false;
  if (elegido) {
    // Both texts must be in place before anything reacts. Unguarded, the process alone would run
    // Cambio_Proceso, which can clear the type and the restriction and refresh with half the
    // values.
    cambiando_ = true;
    Combo_Proceso->setEditText(busqueda.Texto(QStringLiteral("PROCESO")).trimmed());
    Combo_TipoContab->setEditText(busqueda.Texto(QStringLiteral("TIPO_CONTABILIDAD")).trimmed());
    cambiando_ = false;
    const QString sCartera = busqueda.Texto(QStringLiteral("CARTERA")).trimmed();
    trabajo_.sCartera = sCartera;
    // A close without a portfolio gives an empty list, not a list holding one empty code.
    trabajo_.lCarteras = sCartera.isEmpty() ? QStringList() : QStringList{sCartera};
    // The process and type found stay locked so that they keep matching the chosen close.
    // Btn_CancelClick frees the process again in process mode.
    Combo_Proceso->setEnabled(false);
    Combo_TipoContab->setEnabled(false);
    Chk_Carteras->setEnabled(true);
    HabilitaGrilla();
    // Dates are compared without their time, so 00:00 and 18:30 of the same day match. The state
    // is needed too, since an annulled and a current close can share a date. The first match
    // becomes the current row; without one, the row set by HabilitaGrilla stays.
    const TFecha dFecha = TFecha::Desde(busqueda.Valor(QStringLiteral("FECHA_CIERRE")).toDateTime()).Solo_Fecha();
    const QString sEstado = busqueda.Texto(QStringLiteral("ESTADO")).trimmed();
    const QList<TFila_Cierre> filas = trabajo_.Lista();
    for (int i = 0; i < filas.size(); ++i)
      if (filas[i].Fecha_Cierre.Solo_Fecha() == dFecha && filas[i].Estado.trimmed() == sEstado) {
        GrillaDet->setCurrentCell(i, 0);
        break;
      }
  }
  Cursor_Por_Defecto();
}

void TfrmCierreContable::BTN_AgregarClick() {
  if (Codigo_Combo(Combo_Proceso).isEmpty()) return;
  HabilitaGrilla();
  // The mark is taken before the dialog opens and goes to Vuelve_A on any result but mrOk, so the
  // point of return is this dialog's start, not that of the whole transaction.
  const size_t marca = trabajo_.Marca();
  // The dialog lives on the stack and is destroyed on leaving this method, before its parent could
  // delete it.
  TfrmCierre_Contable_Det dialogo(this, this);
  if (Dialogos().Ejecutar_Modal(&dialogo) != mrOk) trabajo_.Vuelve_A(marca);
  // Asked of trabajo_ rather than set to true, since a cancelled dialog may follow earlier
  // additions that are still pending.
  flag_Modificado = trabajo_.Pendiente();
  HabilitaGrilla();
}

void TfrmCierreContable::BTN_AnularClick() {
  // Refreshes first so that the table's current row and the list read by Fila_Actual agree; the
  // refresh keeps the row.
  HabilitaGrilla();
  TFila_Cierre fila;
  if (!Fila_Actual(fila)) return;
  // An annulled close is turned away before the dialog opens, so the user does not fill in a
  // reason for nothing.
  if (fila.Estado.trimmed() == QLatin1String("NULO")) {
    Mensaje(QStringLiteral("Registro Ya Esta NULO..."), QStringLiteral("Anulacion"), TTipoDialogo::Advertencia);
    return;
  }
  const size_t marca = trabajo_.Marca();
  TfrmCierre_Contable_Anul dialogo(this, fila, this);
  if (Dialogos().Ejecutar_Modal(&dialogo) != mrOk) trabajo_.Vuelve_A(marca);
  flag_Modificado = trabajo_.Pendiente();
  HabilitaGrilla();
}

// Does nothing without pending work. When Confirma fails, the table is refreshed and the fields
// stay as they are.
void TfrmCierreContable::Btn_OkClick() {
  if (!trabajo_.Pendiente()) return;
  if (fldEmpresa->text().trimmed().isEmpty()) {
    Mensaje(QStringLiteral("Debe ingresar Empresa"), QStringLiteral("Error"));
    return;
  }
  if (Codigo_Combo(Combo_Proceso).isEmpty()) {
    Mensaje(QStringLiteral("Debe ingresar Codigo Proceso"), QStringLiteral("Error"));
    return;
  }
  if (!trabajo_.Confirma()) {
    HabilitaGrilla();
    return;
  }
  // Cancelling doubles as the reset after a save. It asks its question only if Pendiente() is
  // still true.
  Btn_CancelClick();
}

// Returns false, with nothing changed, when the user chooses to keep pending work. Otherwise it
// discards the work and puts the screen back to its starting state.
bool TfrmCierreContable::Btn_CancelClick() {
  if (trabajo_.Pendiente()) {
    const QString sTexto = QStringLiteral("¡No se ha grabado la transacción!") + QLatin1Char('\n') + windowTitle() +
                           QLatin1Char('\n') + QStringLiteral("¿Desea cancelar de todas maneras?");
    if (!Pregunta_Si_No(windowTitle(), sTexto)) return false;
  }
  trabajo_.Descarta();
  flag_Modificado = false;
  BTN_Buscar->setEnabled(true);
  BTN_Buscar_Vig->setEnabled(true);
  // Several fields change here; the guard leaves a single refresh, the HabilitaGrilla at the end,
  // which sees them all in their final state.
  cambiando_ = true;
  Combo_Proceso->setEnabled(Modo_Proceso());
  // Outside process mode the process is not the user's to choose, so its text survives the reset.
  if (Modo_Proceso()) Combo_Proceso->setEditText(QString());
  Chk_Carteras->setChecked(false);
  Combo_TipoContab->setCurrentIndex(-1);
  Combo_TipoContab->setEditText(QString());
  cambiando_ = false;
  // Must come after the process has been reset, because it reads the code from the combo.
  Chk_Carteras->setEnabled(!TCierre_Contable::Proceso_Por_Empresa(Codigo_Combo(Combo_Proceso)));
  Limpia_Restriccion();
  Combo_TipoContab->setEnabled(false);
  Agregando = false;
  BTN_Buscar->setFocus();
  HabilitaGrilla();
  return true;
}

// Pending work makes it return at once, so the cancel below has no question to ask. Outside
// process mode nothing more than that reset happens.
void TfrmCierreContable::BTN_InsertarClick() {
  if (trabajo_.Pendiente()) return;
  Btn_CancelClick();
  if (!Modo_Proceso()) return;
  // The reset has just emptied the process, so contab is false here and the type is hidden.
  // Cambio_Proceso shows it again once CONTAB is entered.
  const QString sProceso = Codigo_Combo(Combo_Proceso);
  Chk_Carteras->setEnabled(!TCierre_Contable::Proceso_Por_Empresa(sProceso));
  const bool contab = sProceso == QLatin1String("CONTAB");
  Label_Tipo->setVisible(contab);
  Combo_TipoContab->setVisible(contab);
  Combo_TipoContab->setEnabled(contab);
  // Searching stays off during an insertion, as it would replace the process and type being
  // entered; cancelling turns it on again.
  BTN_Buscar->setEnabled(false);
  BTN_Buscar_Vig->setEnabled(false);
  Agregando = true;
}

void TfrmCierreContable::BTN_ImprimirClick() {
  // Brings the type and process in trabajo_ up to date before they are passed to the report.
  HabilitaGrilla();
  if (!Imprime_Cierres(windowTitle(), trabajo_.sTipo_Contabilidad, trabajo_.sProceso)) Cursor_Por_Defecto();
}

// The lists are loaded before the reset so that the reset's refresh follows the reload. Coming
// back to the screen with pending work makes Btn_CancelClick ask before discarding it.
void TfrmCierreContable::FormActivate() {
  flag_Modificado = false;
  Agregando = false;
  Carga_Lista_Codigos(Combo_Proceso, QStringLiteral("PROCON"));
  Carga_Lista_Codigos(Combo_TipoContab, QStringLiteral("TIPCONTAB"));
  Btn_CancelClick();
}

// Runs FormActivate when the user returns from another MDI window. The early return on marco_
// prevents a second connection; a screen that is not inside an MDI subwindow gets no tracking.
void TfrmCierreContable::Sigue_Activacion() {
  if (marco_) return;
  marco_ = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!marco_ || !marco_->mdiArea()) return;
  // Activation is a change of the active screen: a modal dialog closing over this screen is none.
  connect(marco_->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* activa) {
    // Null means that no subwindow is active for now. Keeping ultima_activa_ then makes this
    // screen, null, this screen count as no change, while this screen, another, this screen runs
    // FormActivate.
    if (!activa) return;
    const bool nueva = activa == marco_ && ultima_activa_ != marco_;
    ultima_activa_ = activa;
    if (nueva) FormActivate();
  });
  // If the window is already active its signal has passed, so it is recorded here as the last
  // active one.
  if (marco_->mdiArea()->activeSubWindow() == marco_) ultima_activa_ = marco_;
}

void TfrmCierreContable::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // Later show events, such as after being minimised, must not reset the screen or ask for the
  // rights again.
  if (mostrada_) return;
  mostrada_ = true;
  // All rights start as false, so a right that is not granted leaves its buttons disabled. Adding
  // follows the insert right, annulling the delete right.
  bool bEjecuta = false, bInserta = false, bElimina = false, bModifica = false;
  Permisos_Programa(sempresa_usuario, sperfil_usuario, sNombre_Programa, bEjecuta, bInserta, bElimina, bModifica);
  BTN_Insertar->setEnabled(bInserta);
  BTN_Agregar->setEnabled(bInserta);
  Agregar1->setEnabled(bInserta);
  BTN_Anular->setEnabled(bElimina);
  Anular1->setEnabled(bElimina);
  Sigue_Activacion();
  // The first activation, once the opener has set the caption and the process.
  ultima_activa_ = marco_;
  // The zero timer waits for the event loop, after the opener's code has finished. As
  // ultima_activa_ already names this window, its first activation signal does not run
  // FormActivate a second time. With this as context, the call is dropped if the screen is
  // destroyed first.
  QTimer::singleShot(0, this, &TfrmCierreContable::FormActivate);
}

// Ignoring the event keeps the screen open with its pending work. Accepting it comes after the
// discard, because the widget is then deleted.
void TfrmCierreContable::closeEvent(QCloseEvent* evento) {
  if (trabajo_.Pendiente()) {
    const QString sTexto = QStringLiteral("¡No se ha grabado la transacción!") + QLatin1Char('\n') + windowTitle() +
                           QLatin1Char('\n') + QStringLiteral("¿Desea salir de todas maneras?");
    if (!Pregunta_Si_No(windowTitle(), sTexto)) {
      evento->ignore();
      return;
    }
  }
  trabajo_.Descarta();
  evento->accept();
}

// Must be called before the screen can be opened by this name through the registry.
void Registra_Pantalla_Cierre_Contable() {
  Registra_Pantalla_De<TfrmCierreContable>(QStringLiteral("frmCierreContable"));
}
