/*
 * Screen that selects financing letters by portfolio and date range, lists them in a grid and
 * shows a slip for each one to print. The widgets hold what the user typed, Parametros gathers it
 * into one structure, and the Cartas object checks it, fills the table T_Paradox behind the grid
 * and supplies the letters. Seleccionar and Imprimir both start with that check and move the focus
 * to the failing field. Database errors are caught here and shown, leaving the screen open.
 */
#include "Carta_Financiamiento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Carteras_Consolidado.h"
#include "Controles_Libro.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Frm_Calendario.h"
#include "Pantalla.h"
#include "Papeteta_Financiamiento.h"
#include "Registro_Pantallas.h"
#include "Titulos_Grilla.h"

// Builds the widgets in code and connects them. They are created with this form or one of its
// children as parent, or are taken into its layouts, so Qt deletes them with it.
TfrmCartaFinanciamiento::TfrmCartaFinanciamiento(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmCartaFinanciamiento"));
  setWindowTitle(TCarta_Financiamiento_Logica::kCaption);
  resize(728, 370);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  Cbo_Cartera = Combo_Lista_Libro(this, QStringLiteral("Cbo_Cartera"), Cartas.Listas.Lista_Carteras, 10);
  Mayusculas_Libro(Cbo_Cartera);
  CheckBoxConsolida = Casilla_Libro(this, QStringLiteral("CheckBoxConsolida"), QStringLiteral("Consolida"));
  g->addWidget(new QLabel(QStringLiteral("Cartera :"), this), 0, 0);
  g->addWidget(Cbo_Cartera, 0, 1);
  g->addWidget(CheckBoxConsolida, 0, 2);
  Ed_Fecha_Desde = Fecha_Libro(this, QStringLiteral("Ed_Fecha_Desde"));
  Ed_Fecha_Hasta = Fecha_Libro(this, QStringLiteral("Ed_Fecha_Hasta"));
  g->addWidget(new QLabel(QStringLiteral("Fecha Desde :"), this), 1, 0);
  g->addWidget(Ed_Fecha_Desde, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Fecha Hasta :"), this), 2, 0);
  g->addWidget(Ed_Fecha_Hasta, 2, 1);
  RadioGroup1 = new QGroupBox(QStringLiteral("Buscar por"), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  auto* rg = new QVBoxLayout(RadioGroup1);
  Rb_Vencimiento = new QRadioButton(QStringLiteral("Fecha Vencimiento"), RadioGroup1);
  Rb_Vencimiento->setObjectName(QStringLiteral("Rb_Vencimiento"));
  Rb_Operacion = new QRadioButton(QStringLiteral("Fecha Operacion"), RadioGroup1);
  Rb_Operacion->setObjectName(QStringLiteral("Rb_Operacion"));
  rg->addWidget(Rb_Vencimiento);
  rg->addWidget(Rb_Operacion);
  // One option is preset, so the search always has a date to go by.
  Rb_Vencimiento->setChecked(true);
  g->addWidget(RadioGroup1, 0, 3, 3, 1);

  CheckBox1 = Casilla_Libro(this, QStringLiteral("CheckBox1"), QStringLiteral("Chk"));
  raiz->addWidget(CheckBox1);
  wwDBGrid1 = new QTableView(this);
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
  Muestra_Con_Titulos(wwDBGrid1, &Cartas.T_Paradox);
  // The column is located by field name, so it stays hidden if the order of the table's fields
  // changes.
  wwDBGrid1->setColumnHidden(Cartas.T_Paradox.Indice_Campo(QStringLiteral("Empresa")), true);
  wwDBGrid1->verticalHeader()->hide();
  raiz->addWidget(wwDBGrid1);

  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BTN_Seleccionar = Boton_Libro(this, QStringLiteral("BTN_Seleccionar"), QStringLiteral("&Seleccionar"));
  BTN_Marca = Boton_Libro(this, QStringLiteral("BTN_Marca"), QStringLiteral("Imprimir"));
  BTN_Marca->setToolTip(QStringLiteral("Imprime Papeletas"));
  BTN_Salir = Boton_Libro(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  for (QPushButton* b : {BTN_Seleccionar, BTN_Marca, BTN_Salir}) botones->addWidget(b);

  connect(BTN_Seleccionar, &QPushButton::clicked, this, [this] { Seleccionar(); });
  connect(BTN_Marca, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(BTN_Salir, &QPushButton::clicked, this, [this] { Cierra_Pantalla_Libro(this); });
  // Uses clicked, which Qt emits for the user's action and not for setChecked. Seleccionar can
  // therefore untick the box without running Marca_Todo on the new rows.
  connect(CheckBox1, &QCheckBox::clicked, this, [this](bool m) {
    Cartas.Marca_Todo(m);
    // Requests a repaint so the changed marks are drawn at once.
    wwDBGrid1->viewport()->update();
  });
  connect(CheckBoxConsolida, &QCheckBox::clicked, this, [this](bool m) { Cambia_Consolida(m); });
  // Checked when the user leaves the field or presses Enter, not at each key. When the check
  // fails, the combo takes the text that Verifica_Cartera left in s.
  connect(Cbo_Cartera->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    QString s = Cbo_Cartera->currentText();
    if (!Cartas.Listas.Verifica_Cartera(s)) Cbo_Cartera->setEditText(s);
  });
}

// Qt calls this at every show, and the flag limits the list loading to the first. It is set before
// loading, so a failed load is reported once and not repeated at the next show.
void TfrmCartaFinanciamiento::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (preparada_) return;
  preparada_ = true;
  try {
    Cartas.Listas.Prepara_Listas();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  // Filling a combo can make its first entry current; clearing index and text makes the user
  // choose a portfolio.
  Cbo_Cartera->setCurrentIndex(-1);
  Cbo_Cartera->setEditText(QString());
}

// Reads the widgets afresh at each call, so every check sees the fields as they stand. One flag is
// enough for the two radio buttons, since they exclude each other.
TParametros_Carta TfrmCartaFinanciamiento::Parametros() const {
  TParametros_Carta p;
  p.sCartera = Cbo_Cartera->currentText().trimmed();
  p.bConsolida = CheckBoxConsolida->isChecked();
  p.dFecha_Desde = Fecha_De_Libro(Ed_Fecha_Desde);
  p.dFecha_Hasta = Fecha_De_Libro(Ed_Fecha_Hasta);
  p.bPor_Operacion = Rb_Operacion->isChecked();
  return p;
}

// Each value has its own case and there is no default, so a compiler can warn when a new field is
// added to the enumeration and not handled here.
void TfrmCartaFinanciamiento::Enfoca(TCampo_Carta campo) {
  switch (campo) {
    case TCampo_Carta::Cartera: Cbo_Cartera->setFocus(); break;
    case TCampo_Carta::Fecha_Desde: Ed_Fecha_Desde->setFocus(); break;
    case TCampo_Carta::Fecha_Hasta: Ed_Fecha_Hasta->setFocus(); break;
    case TCampo_Carta::Ninguno: break;
  }
}

void TfrmCartaFinanciamiento::Seleccionar() {
  const TParametros_Carta p = Parametros();
  const TCampo_Carta campo = Cartas.Verifica(p);
  if (campo != TCampo_Carta::Ninguno) {
    Enfoca(campo);
    return;
  }
  try {
    // New rows start with the header box unticked; a selection that returns false leaves it as it
    // was.
    if (Cartas.Selecciona(p)) CheckBox1->setChecked(false);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  wwDBGrid1->resizeColumnsToContents();
}

// The fields are checked again, but the letters come from what Cartas holds. After the last slip
// the screen closes itself.
void TfrmCartaFinanciamiento::Imprimir() {
  const TCampo_Carta campo = Cartas.Verifica(Parametros());
  if (campo != TCampo_Carta::Ninguno) {
    Enfoca(campo);
    return;
  }
  // Disabled while the slips are shown, so a second click cannot start another round; the error
  // path enables it again because the screen then stays open.
  BTN_Marca->setEnabled(false);
  try {
    for (const TCarta_Financiamiento& c : Cartas.Cartas()) {
      // A local object that is destroyed at the end of each turn, so nothing may keep using the
      // slip after Muestra returns.
      TFrmPapeleta_Fininciamiento papeleta(this);
      papeleta.Prepara(c);
      papeleta.Muestra(this);
    }
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    BTN_Marca->setEnabled(true);
    return;
  }
  Cierra_Pantalla_Libro(this);
}

// Ticking opens the portfolio chooser; if accepted, the combo shows CONSOLIDA and is locked.
// Unticking skips the chooser and, like a cancelled choice, falls through to the reset below.
void TfrmCartaFinanciamiento::Cambia_Consolida(bool m) {
  if (m && Selecciona_Carteras_Consolidado(sperfil_usuario, sempresa_usuario)) {
    Cbo_Cartera->setEditText(QStringLiteral("CONSOLIDA"));
    Cbo_Cartera->setEnabled(false);
    return;
  }
  // Needed after a cancelled choice, when the box is still ticked. It does not call this method
  // again, because the connection is on clicked.
  CheckBoxConsolida->setChecked(false);
  Cbo_Cartera->setEditText(QString());
  Cbo_Cartera->setEnabled(true);
  // After a cancelled choice the user has to type a portfolio, so the focus goes there; a plain
  // untick leaves it alone.
  if (m) Cbo_Cartera->setFocus();
}

// Links the screen's name to its class, with the same name the constructor sets as object name.
void Registra_Pantalla_Carta_Financiamiento() {
  Registra_Pantalla_De<TfrmCartaFinanciamiento>(QStringLiteral("frmCartaFinanciamiento"));
}
