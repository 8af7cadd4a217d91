/*
 * Main screen for a treasury movement. The member Movimiento holds the record, its state and its
 * rules, and the widgets only mirror it: most actions read the fields with Toma_Campos, call
 * Movimiento, and redraw with Muestra. While Muestra writes to the widgets it raises mostrando_,
 * which keeps the signals it sets off from being taken for user input. The dialogs for additional
 * data and for accounts work on the same Movimiento. Abre_Movimiento creates the screen, loads its
 * transaction, and places it in the main window if there is one.
 */
#include "Movimiento.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Campo_Numero.h"
#include "Controles_Formulario.h"
#include "Controles_Tesoreria.h"
#include "DM_Comun.h"
#include "Dialogos.h"
#include "Frm_Calendario.h"
#include "Frm_Datos_Adicionales.h"
#include "Frm_Detalle_Cuentas.h"
#include "Frm_ReporteMovimientos.h"
#include "Menu_Tesoreria.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"

namespace {
const QString kMascara_Monto = QStringLiteral("###,###,###,###,###,###.####");

QToolButton* Boton(QToolBar* barra, const QString& sNombre, const QString& sTexto, QWidget* padre) {
  auto* b = new QToolButton(padre);
  b->setObjectName(sNombre);
  b->setText(sTexto);
  b->setToolTip(sTexto);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  barra->addWidget(b);
  return b;
}
}  // namespace

TfrmMovimiento::TfrmMovimiento(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmMovimiento"));
  setWindowTitle(TMovimiento_Tesoreria::kCaption);
  auto* raiz = new QVBoxLayout(this);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  raiz->addWidget(ToolBar1);
  Btn_Inserta = Boton(ToolBar1, QStringLiteral("Btn_Inserta"), QStringLiteral("Inserta Registro"), this);
  Btn_Modifica =
      Boton(ToolBar1, QStringLiteral("Btn_Modifica"), QStringLiteral("Editar | Modifica Registro activo"), this);
  Btn_Confirma = Boton(ToolBar1, QStringLiteral("Btn_Confirma"), QStringLiteral("Confirma"), this);
  Btn_Cancela = Boton(ToolBar1, QStringLiteral("Btn_Cancela"), QStringLiteral("Cancela"), this);
  Btn_Anula = Boton(ToolBar1, QStringLiteral("Btn_Anula"), QStringLiteral("Anula Registro"), this);
  Btn_Movimientos =
      Boton(ToolBar1, QStringLiteral("Btn_Movimientos"), QStringLiteral("Ver movimientos anteriores"), this);
  Btn_Datos_Adicionales =
      Boton(ToolBar1, QStringLiteral("Btn_Datos_Adicionales"), QStringLiteral("Datos Adicionales Patrimonio"), this);
  ZEV_TE_01_03 = Boton(ToolBar1, QStringLiteral("ZEV_TE_01_03"), QStringLiteral("Detalle Cuenta Banco"), this);
  Btn_Excel = Boton(ToolBar1, QStringLiteral("Btn_Excel"), QStringLiteral("Informe (CSV) Moneda/Indice Actual"), this);
  Btn_Salir = Boton(ToolBar1, QStringLiteral("Btn_Salir"), QStringLiteral("Salir"), this);

  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  Edit_Folio = new QLineEdit(this);
  Edit_Folio->setObjectName(QStringLiteral("Edit_Folio"));
  // The number comes only from Movimiento.Folio() and is never read back from the field.
  Edit_Folio->setReadOnly(true);
  campos->addRow(QStringLiteral("Folio :"), Edit_Folio);
  Edit_Fecha = new TEditFecha(this);
  Edit_Fecha->setObjectName(QStringLiteral("Edit_Fecha"));
  campos->addRow(QStringLiteral("Fecha Movimiento :"), Edit_Fecha);
  Combo_Tipo = Crea_Lista(Movimiento.Lista_Tipos, QStringLiteral("Combo_Tipo"));
  campos->addRow(QStringLiteral("Tipo Movimiento :"), Combo_Tipo);
  Combo_Cartera = Crea_Lista(Movimiento.Lista_Carteras, QStringLiteral("Combo_Cartera"));
  Label_Moneda_Cartera = new QLabel(this);
  Label_Moneda_Cartera->setObjectName(QStringLiteral("Label_Moneda_Cartera"));
  auto* fila_cartera = new QHBoxLayout;
  fila_cartera->addWidget(Combo_Cartera, 1);
  fila_cartera->addWidget(Label_Moneda_Cartera);
  campos->addRow(QStringLiteral("Cartera :"), fila_cartera);
  Combo_Motivo = Crea_Lista(Movimiento.Lista_Motivos, QStringLiteral("Combo_Motivo"));
  campos->addRow(QStringLiteral("Motivo Operación :"), Combo_Motivo);
  Combo_Moneda = Crea_Lista(Movimiento.Lista_Monedas, QStringLiteral("Combo_Moneda"));
  campos->addRow(QStringLiteral("Moneda Movimiento :"), Combo_Moneda);
  Edit_Monto = Campo_Numero(this, QStringLiteral("Edit_Monto"), kMascara_Monto);
  campos->addRow(QStringLiteral("Monto :"), Edit_Monto);
  Edit_Observacion = new QLineEdit(this);
  Edit_Observacion->setObjectName(QStringLiteral("Edit_Observacion"));
  Edit_Observacion->setMaxLength(50);
  campos->addRow(QStringLiteral("Observación :"), Edit_Observacion);

  RG_Calce = new QGroupBox(QStringLiteral("Calce"), this);
  RG_Calce->setObjectName(QStringLiteral("RG_Calce"));
  auto* calce = new QHBoxLayout(RG_Calce);
  Rb_Ambos = new QRadioButton(QStringLiteral("Ambos"), RG_Calce);
  Rb_Ambos->setObjectName(QStringLiteral("Rb_Ambos"));
  Rb_En_Calce = new QRadioButton(QStringLiteral("En Calce"), RG_Calce);
  Rb_En_Calce->setObjectName(QStringLiteral("Rb_En_Calce"));
  Rb_No_En_Calce = new QRadioButton(QStringLiteral("No en Calce"), RG_Calce);
  Rb_No_En_Calce->setObjectName(QStringLiteral("Rb_No_En_Calce"));
  for (QRadioButton* r : {Rb_Ambos, Rb_En_Calce, Rb_No_En_Calce}) calce->addWidget(r);
  raiz->addWidget(RG_Calce);

  Panel_Omd = new QWidget(this);
  Panel_Omd->setObjectName(QStringLiteral("Panel_Omd"));
  auto* omd = new QHBoxLayout(Panel_Omd);
  Chk_Obliga_Omd = new QCheckBox(QStringLiteral("Obliga OMD"), Panel_Omd);
  Chk_Obliga_Omd->setObjectName(QStringLiteral("Chk_Obliga_Omd"));
  Edit_Folio_Transaccion = new QLineEdit(Panel_Omd);
  Edit_Folio_Transaccion->setObjectName(QStringLiteral("Edit_Folio_Transaccion"));
  Edit_Folio_Transaccion->setReadOnly(true);
  Btn_Folio_Transaccion = new QToolButton(Panel_Omd);
  Btn_Folio_Transaccion->setObjectName(QStringLiteral("Btn_Folio_Transaccion"));
  Btn_Folio_Transaccion->setText(QStringLiteral("..."));
  Edit_Item = new QLineEdit(Panel_Omd);
  Edit_Item->setObjectName(QStringLiteral("Edit_Item"));
  Edit_Item->setReadOnly(true);
  Btn_Item = new QToolButton(Panel_Omd);
  Btn_Item->setObjectName(QStringLiteral("Btn_Item"));
  Btn_Item->setText(QStringLiteral("..."));
  omd->addWidget(Chk_Obliga_Omd);
  omd->addWidget(new QLabel(QStringLiteral("Folio Transacción :"), Panel_Omd));
  omd->addWidget(Edit_Folio_Transaccion);
  omd->addWidget(Btn_Folio_Transaccion);
  omd->addWidget(new QLabel(QStringLiteral("Item :"), Panel_Omd));
  omd->addWidget(Edit_Item);
  omd->addWidget(Btn_Item);
  raiz->addWidget(Panel_Omd);
  // Starts hidden. Muestra fills and enables the widgets inside, but does not change the
  // visibility of the panel.
  Panel_Omd->hide();
  raiz->addStretch(1);

  // The record's actions go through Accion, which reads the fields before and redraws after, so
  // none of them works on stale data.
  connect(Btn_Inserta, &QToolButton::clicked, this, [this] { Accion(&TfrmMovimiento::Inserta); });
  connect(Btn_Modifica, &QToolButton::clicked, this, [this] { Accion(&TfrmMovimiento::Modifica); });
  connect(Btn_Confirma, &QToolButton::clicked, this, [this] { Accion(&TfrmMovimiento::Confirma); });
  connect(Btn_Cancela, &QToolButton::clicked, this, [this] { Accion(&TfrmMovimiento::Cancela); });
  connect(Btn_Anula, &QToolButton::clicked, this, [this] { Accion(&TfrmMovimiento::Anula); });
  connect(Btn_Movimientos, &QToolButton::clicked, this, [this] { Accion(&TfrmMovimiento::Busca_Movimiento); });
  connect(Btn_Datos_Adicionales, &QToolButton::clicked, this, [this] { Accion(&TfrmMovimiento::Datos_Adicionales); });
  connect(ZEV_TE_01_03, &QToolButton::clicked, this, [this] { Accion(&TfrmMovimiento::Detalle_Cuenta); });
  // Does not go through Accion: opening the report neither reads the fields nor redraws them.
  connect(Btn_Excel, &QToolButton::clicked, this, [this] { Informe_Excel(); });
  connect(Btn_Salir, &QToolButton::clicked, this, [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  // The fields are taken before the search because the Muestra that follows rewrites them all, and
  // typed text not yet in the record would be lost. The item search below does the same.
  connect(Btn_Folio_Transaccion, &QToolButton::clicked, this, [this] {
    Toma_Campos();
    Movimiento.Busca_Folio_Transaccion();
    Muestra();
  });
  connect(Btn_Item, &QToolButton::clicked, this, [this] {
    Toma_Campos();
    Movimiento.Busca_Item_Omd();
    Muestra();
  });

  // Leaving a lookup field checks its code; the portfolio also sets the working company.
  const auto al_salir = [this](QComboBox* combo, TLista lista) {
    // lineEdit() is null on a combo that is not editable, so this relies on Crea_Lista having
    // called setEditable.
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, lista] { Sale_Lista(lista); });
  };
  al_salir(Combo_Tipo, TLista::Tipo_Movimiento);
  al_salir(Combo_Cartera, TLista::Cartera);
  al_salir(Combo_Motivo, TLista::Motivo);
  al_salir(Combo_Moneda, TLista::Moneda);
  // Qt runs handlers in the order they were connected, so a pick in Combo_Cartera goes through
  // Cierra_Lista first and Sale_Lista afterwards.
  for (QComboBox* combo : {Combo_Cartera, Combo_Motivo, Combo_Moneda})
    connect(combo, &QComboBox::activated, this, [this] { Cierra_Lista(); });
  // Picking a portfolio from its list sets the company too (the tool buttons take no focus, so
  // the field may never be left).
  connect(Combo_Cartera, &QComboBox::activated, this, [this] { Sale_Lista(TLista::Cartera); });
  // Runs the type's checks and consequences as soon as it is picked, without waiting for the field
  // to be left.
  connect(Combo_Tipo, &QComboBox::activated, this, [this] { Sale_Lista(TLista::Tipo_Movimiento); });
  // setText puts the cursor at the end, so it is saved and restored to let the user type in the
  // middle of the text. It does not emit textEdited, so there is no loop.
  connect(Edit_Observacion, &QLineEdit::textEdited, this, [this](const QString& texto) {
    const int cursor = Edit_Observacion->cursorPosition();
    Edit_Observacion->setText(texto.toUpper());
    Edit_Observacion->setCursorPosition(cursor);
  });
  connect(Chk_Obliga_Omd, &QCheckBox::toggled, this, [this](bool marcado) {
    // Muestra sets this box from the record, which also emits toggled. Without the test, that
    // would write to the record, run Cambia_Obliga_Omd and call Muestra from inside itself.
    if (mostrando_) return;
    Movimiento.Asigna(QStringLiteral("Incluye_Omd"), marcado ? QStringLiteral("S") : QStringLiteral("N"));
    Movimiento.Cambia_Obliga_Omd();
    Muestra();
  });
  const auto enlaza_calce = [this](QRadioButton* r, TCalce valor) {
    // Changing the choice emits toggled twice, once for the button switched off and once for the
    // one switched on. Going from Ambos to En Calce must store only En_Calce, hence the test of
    // marcado.
    connect(r, &QRadioButton::toggled, this, [this, valor](bool marcado) {
      if (marcado && !mostrando_) Movimiento.Calce = valor;
    });
  };
  enlaza_calce(Rb_Ambos, TCalce::Ambos);
  enlaza_calce(Rb_En_Calce, TCalce::En_Calce);
  enlaza_calce(Rb_No_En_Calce, TCalce::No_En_Calce);
}

// The drop-down shows the whole table, while the field holds only column 0, the part that
// Toma_Campos stores. The combo does not own the table, and NoInsert keeps typed text from being
// added to it.
QComboBox* TfrmMovimiento::Crea_Lista(TTablaMemoria& lista, const QString& sNombre) {
  auto* combo = new QComboBox(this);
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

// Crea and Muestra run even when the definition cannot be read, so the screen is always drawn; the
// result only tells the caller which case it was.
bool TfrmMovimiento::Abre(const QString& sTransaccion) {
  const bool ok = Movimiento.Lee_Definicion(sTransaccion);
  Movimiento.Crea();
  if (ok) setWindowTitle(Movimiento.sCaption);
  Muestra();
  return ok;
}

// Copies the fields into the record during an entry state. False means only that the amount could
// not be read: the other fields have been stored by then, and the amount in the record keeps its
// former value.
bool TfrmMovimiento::Toma_Campos() {
  if (!Movimiento.En_Edicion()) return true;
  TMovimiento_Tesoreria& m = Movimiento;
  bool valida = false;
  // A text that is not a date is stored as a null value, so the record does not keep an earlier
  // date that is no longer on screen.
  const TFecha fecha = TFecha::Desde_Texto(Edit_Fecha->currentText().trimmed(), &valida);
  m.Asigna(QStringLiteral("Fecha_Movimiento"), valida ? QVariant(fecha.A_QDateTime_Sin_Zona()) : QVariant());
  m.Asigna(QStringLiteral("Tipo_Movimiento"), Combo_Tipo->currentText().trimmed());
  m.Asigna(QStringLiteral("cartera"), Combo_Cartera->currentText().trimmed());
  m.Asigna(QStringLiteral("Motivo_Operacion"), Combo_Motivo->currentText().trimmed());
  m.Asigna(QStringLiteral("Moneda_Movimiento"), Combo_Moneda->currentText().trimmed());
  m.Asigna(QStringLiteral("observacion"), Edit_Observacion->text().toUpper());
  const TLectura_Numero monto = Edit_Monto->Lectura();
  if (monto.bOk) m.Asigna(QStringLiteral("monto_um_cartera"), monto.fValor);
  return monto.bOk;
}

// Redraws every field and button from the record. An early return added between the two
// assignments of mostrando_ would leave it raised, and Sale_Lista, Cierra_Lista and the toggles
// would ignore the user from then on.
void TfrmMovimiento::Muestra() {
  mostrando_ = true;
  const TMovimiento_Tesoreria& m = Movimiento;
  const TControles_Movimiento& c = m.Controles;
  setWindowTitle(m.sCaption.isEmpty() ? TMovimiento_Tesoreria::kCaption : m.sCaption);
  // In an MDI frame the visible title is the frame's, so it is set as well.
  if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) marco->setWindowTitle(windowTitle());

  // With no open record the date and the amount are left blank.
  const bool registro = m.Estado() != TEstado_Registro::Cerrado;
  Edit_Folio->setText(m.Folio());
  const TFecha fecha = m.Fecha_Movimiento();
  Edit_Fecha->setEditText(registro && !fecha.Es_Nula() ? fecha.Texto() : QString());
  // The index is reset first because doing so changes the text of an editable combo; in the other
  // order it could wipe the code just written. Setting the text also shows a code that is missing
  // from the list.
  const auto texto = [&](QComboBox* combo, const char* campo) {
    combo->setCurrentIndex(-1);
    combo->setEditText(m.Texto(QLatin1String(campo)).trimmed());
  };
  texto(Combo_Tipo, "Tipo_Movimiento");
  texto(Combo_Cartera, "cartera");
  texto(Combo_Motivo, "Motivo_Operacion");
  texto(Combo_Moneda, "Moneda_Movimiento");
  Label_Moneda_Cartera->setText(m.sEtiqueta_Moneda);
  // An amount typed that cannot be read stays in the field until it is mended.
  Ajusta_Decimales_Moneda(Edit_Monto, m.Texto(QStringLiteral("Moneda_Movimiento")),
                          fecha.Es_Nula() ? Obtiene_Fecha_Servidor() : fecha);
  // Once the record is out of its entry state the stored amount replaces whatever the field shows,
  // so a text that could not be read does not survive the end of the entry.
  if (!registro)
    Edit_Monto->clear();
  else if (!m.En_Edicion() || Edit_Monto->Lectura().bOk)
    Edit_Monto->Muestra(m.Numero(QStringLiteral("monto_um_cartera")));
  Edit_Observacion->setText(m.Texto(QStringLiteral("observacion")));
  Chk_Obliga_Omd->setChecked(m.Texto(QStringLiteral("Incluye_Omd")) == QLatin1String("S"));
  Edit_Folio_Transaccion->setText(m.Texto(QStringLiteral("Folio_Transaccion")));
  const double item = m.Numero(QStringLiteral("Item_Omd"));
  // An item of 0 is shown as an empty field, while 7, for instance, goes through the mask.
  Edit_Item->setText(item == 0 ? QString() : Muestra_Numero_Mascara(item, QStringLiteral("######")));
  (m.Calce == TCalce::En_Calce      ? Rb_En_Calce
   : m.Calce == TCalce::No_En_Calce ? Rb_No_En_Calce
                                    : Rb_Ambos)
      ->setChecked(true);

  // Every field takes input only in an entry state; amount and remark are never disabled.
  const bool edicion = m.En_Edicion();
  // Enabled and read-only are separate locks: bCampos rules the first and the entry state the
  // second. A field can therefore look active and still refuse typing.
  Edit_Fecha->setEnabled(c.bCampos);
  for (QComboBox* combo : {Combo_Tipo, Combo_Cartera, Combo_Motivo, Combo_Moneda}) combo->setEnabled(c.bCampos);
  Edit_Fecha->lineEdit()->setReadOnly(!edicion);
  for (QComboBox* combo : {Combo_Tipo, Combo_Cartera, Combo_Motivo, Combo_Moneda})
    combo->lineEdit()->setReadOnly(!edicion);
  Edit_Monto->setReadOnly(!edicion);
  Edit_Observacion->setReadOnly(!edicion);
  RG_Calce->setEnabled(c.bCalce);
  RG_Calce->setVisible(c.bCalce_Visible);
  Chk_Obliga_Omd->setEnabled(c.bObliga_Omd);
  for (QWidget* w : {static_cast<QWidget*>(Edit_Folio_Transaccion), static_cast<QWidget*>(Btn_Folio_Transaccion),
                     static_cast<QWidget*>(Edit_Item), static_cast<QWidget*>(Btn_Item)})
    w->setEnabled(c.bEnlace);

  // Confirma, Cancela, the report and Salir are not switched here and stay available in every
  // state.
  Btn_Inserta->setEnabled(c.bInserta);
  Btn_Anula->setEnabled(c.bAnula);
  Btn_Modifica->setEnabled(c.bModifica);
  Btn_Movimientos->setEnabled(c.bBusqueda);
  Btn_Datos_Adicionales->setEnabled(c.bDialogos);
  ZEV_TE_01_03->setEnabled(c.bDialogos);
  ZEV_TE_01_03->setVisible(c.bDetalle_Cuenta_Visible);
  // Lowered last because disabling a field that has the focus makes it lose it, which can emit
  // editingFinished and lead to Sale_Lista.
  mostrando_ = false;
}

// Only confirming and the two dialogs are refused when the amount cannot be read. The rest,
// Cancela among them, go on, so a bad amount does not trap the user in the entry.
void TfrmMovimiento::Accion(void (TfrmMovimiento::*accion)()) {
  const bool monto = Toma_Campos();
  // What validates or saves the movement needs its amount: an unreadable one is refused.
  if (!monto && (accion == &TfrmMovimiento::Confirma || accion == &TfrmMovimiento::Datos_Adicionales ||
                 accion == &TfrmMovimiento::Detalle_Cuenta)) {
    // The number is not used; the call is made for the message it gives about the field. Returning
    // without Muestra leaves the screen as the user typed it.
    double fMonto = 0;
    Lee_Campo_Numero(Edit_Monto, Movimiento.pcTitulo_Errores, fMonto);
    return;
  }
  (this->*accion)();
  Muestra();
}

// These wrappers share one signature with the dialog methods, so Accion can receive any of them
// and also compare which one it was given.
void TfrmMovimiento::Inserta() { Movimiento.Inserta(); }
void TfrmMovimiento::Modifica() { Movimiento.Modifica(); }
void TfrmMovimiento::Confirma() { Movimiento.Confirma(); }
void TfrmMovimiento::Cancela() { Movimiento.Cancela(); }
void TfrmMovimiento::Anula() { Movimiento.Anula(); }
void TfrmMovimiento::Busca_Movimiento() { Movimiento.Busca_Movimiento(); }

void TfrmMovimiento::Datos_Adicionales() {
  if (!Movimiento.Permite_Dialogos()) return;
  // The dialog edits this same Movimiento through a reference, so nothing has to be copied back;
  // the Muestra in Accion shows the outcome.
  TFrmDatosAdicionales dialogo(Movimiento, this);
  Dialogos().Ejecutar_Modal(&dialogo);
}

void TfrmMovimiento::Detalle_Cuenta() {
  if (!Movimiento.Permite_Dialogos()) return;
  // The dialog takes its decimals from the record's currency and date when it is built. Accion has
  // already stored the typed ones, so they match the screen.
  TFrmDetalleCuentas dialogo(Movimiento, this);
  Dialogos().Ejecutar_Modal(&dialogo);
}

void TfrmMovimiento::Informe_Excel() {
  TFrmReporteMovimientos dialogo(Movimiento.sParametro_Prg, this);
  Dialogos().Ejecutar_Modal(&dialogo);
}

// Handles a code field that was left or picked. The typed codes must be in the record before
// Verifica_Codigo looks at them, and the effects of the portfolio or the type come after that
// check. An unreadable amount does not stop any of this.
void TfrmMovimiento::Sale_Lista(TLista lista) {
  if (mostrando_ || !Movimiento.En_Edicion()) return;
  Toma_Campos();
  Movimiento.Verifica_Codigo(lista);
  if (lista == TLista::Cartera) Movimiento.Sale_Cartera();
  if (lista == TLista::Tipo_Movimiento) Movimiento.Cambia_Tipo_Movimiento();
  Muestra();
}

// Has no test for the entry state: outside it Toma_Campos stores nothing, and Muestra puts the
// record's codes back over whatever was picked.
void TfrmMovimiento::Cierra_Lista() {
  if (mostrando_) return;
  Toma_Campos();
  Movimiento.Cierra_Lista_Cartera();
  Muestra();
}

void TfrmMovimiento::closeEvent(QCloseEvent* evento) {
  // Taken first so that Puede_Cerrar decides on what is on screen. The result is ignored, so an
  // unreadable amount alone does not block closing here.
  Toma_Campos();
  if (!Movimiento.Puede_Cerrar()) {
    // Ignoring the event keeps the window open with its data.
    evento->ignore();
    return;
  }
  evento->accept();
}

void TfrmMovimiento::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // Applied again as the window appears, so the group follows Controles even if no Muestra came
  // just before.
  RG_Calce->setVisible(Movimiento.Controles.bCalce_Visible);
}

TfrmMovimiento* Abre_Movimiento(const QString& sTransaccion) {
  TfrmMovimiento* forma = Crea_Pantalla<TfrmMovimiento>();
  const bool definida = forma->Abre(sTransaccion);
  QWidget* ventana = forma;
  // Without a main window the form itself is shown as a window of its own; otherwise the rest
  // works on the frame that holds it.
  if (frmTesoreria) ventana = frmTesoreria->Hace_MDIChild(forma);
  // Only a screen whose definition was read is moved to the corner; the others stay where they
  // were placed, and are still shown and returned.
  if (definida) ventana->move(0, 0);
  ventana->show();
  // Drawn a second time because during Abre the form had no frame yet; only now can Muestra find
  // it and set its title.
  forma->Muestra();
  return forma;
}
