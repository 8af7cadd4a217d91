/*
 * Builds the filter screen of the commitments book and turns its controls into the
 * TFiltros_Libro_Compromiso that Informe_Libro_Compromiso receives. Two memory tables feed the
 * combos: portfolios are read once in the constructor, banks again whenever the bank combo gains
 * focus, for the dates then typed. Each combo has a check box that replaces the single code with a
 * selection made in another window. While a box is ticked its combo is disabled and shows a mere
 * label, which Informe leaves out of the filters.
 */
#include "Frm_Libro_Operac_Compromiso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Carteras_Consolidado.h"
#include "Consulta.h"
#include "Controles_Formulario.h"
#include "DM_Global_Var.h"
#include "Frm_Calendario.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"

TFrm_LibroOperacCompromiso::TFrm_LibroOperacCompromiso(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Frm_LibroOperacCompromiso"));
  setWindowTitle(kCaption_Libro_Compromiso);
  Lista_Carteras.Agrega_Campo(QStringLiteral("COD_CARTERA"), TTipoCampo::Texto, 10, QStringLiteral("Código Cartera"));
  Lista_Carteras.Agrega_Campo(QStringLiteral("COD_EMPRESA"), TTipoCampo::Texto, 10, QStringLiteral("Empresa"));
  Lista_Carteras.Agrega_Campo(QStringLiteral("DESCRIPCION"), TTipoCampo::Texto, 60, QStringLiteral("Descripción"));
  {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT COD_CARTERA, COD_EMPRESA, DESCRIPCION FROM KX_FIN_CARTERAS ORDER BY COD_CARTERA"));
    q.Open();
    Lista_Carteras.Llena_Desde(q);
    q.Close();
  }
  // The first load has no dates to go by; eventFilter fills the same table again with the typed
  // dates when the bank combo is entered.
  Lee_Bancos_Compromiso(Lista_Bancos, QString(), QString());

  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  Ed_Fecha_Desde = new TEditFecha(this);
  Ed_Fecha_Desde->setObjectName(QStringLiteral("Ed_Fecha_Desde"));
  Ed_Fecha_Hasta = new TEditFecha(this);
  Ed_Fecha_Hasta->setObjectName(QStringLiteral("Ed_Fecha_Hasta"));
  campos->addRow(QStringLiteral("Fecha Desde :"), Ed_Fecha_Desde);
  campos->addRow(QStringLiteral("Fecha Hasta :"), Ed_Fecha_Hasta);
  // Shared by both combos: free text is allowed, NoInsert keeps it from being added to the table,
  // and the popup is a grid of whole rows while the edit line takes its text from column 0.
  const auto combo = [this](const QString& sNombre, TTablaMemoria& lista) {
    auto* c = new QComboBox(this);
    c->setObjectName(sNombre);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    auto* vista = new QTableView(c);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->verticalHeader()->hide();
    c->setView(vista);
    c->setModel(&lista);
    c->setModelColumn(0);
    // An editable combo would otherwise start on the first row; with no row chosen, an untouched
    // filter reads as empty text.
    c->setCurrentIndex(-1);
    Lista_Entera(c);
    return c;
  };
  Combo_Cartera_Origen = combo(QStringLiteral("Combo_Cartera_Origen"), Lista_Carteras);
  CheckBoxCarteraOrigen = new QCheckBox(this);
  CheckBoxCarteraOrigen->setObjectName(QStringLiteral("CheckBoxCarteraOrigen"));
  auto* fila_cartera = new QHBoxLayout;
  fila_cartera->addWidget(Combo_Cartera_Origen, 1);
  fila_cartera->addWidget(CheckBoxCarteraOrigen);
  campos->addRow(QStringLiteral("Cartera :"), fila_cartera);
  Combo_Banco_Origen = combo(QStringLiteral("Combo_Banco_Origen"), Lista_Bancos);
  CheckBoxBancoOrigen = new QCheckBox(this);
  CheckBoxBancoOrigen->setObjectName(QStringLiteral("CheckBoxBancoOrigen"));
  auto* fila_banco = new QHBoxLayout;
  fila_banco->addWidget(Combo_Banco_Origen, 1);
  fila_banco->addWidget(CheckBoxBancoOrigen);
  campos->addRow(QStringLiteral("Banco :"), fila_banco);
  // Needed for eventFilter to see the combo's focus events; without it the banks would stay as
  // loaded above, whatever dates are typed.
  Combo_Banco_Origen->installEventFilter(this);

  RG_Opciones = new QGroupBox(QStringLiteral("Opciones"), this);
  RG_Opciones->setObjectName(QStringLiteral("RG_Opciones"));
  auto* opciones = new QVBoxLayout(RG_Opciones);
  Rb_Todos = new QRadioButton(QStringLiteral("Todos"), RG_Opciones);
  Rb_No_Pagados = new QRadioButton(QStringLiteral("Solo NO Pagados"), RG_Opciones);
  Rb_Pagados = new QRadioButton(QStringLiteral("Solo Pagados"), RG_Opciones);
  Rb_Todos->setObjectName(QStringLiteral("Rb_Todos"));
  Rb_No_Pagados->setObjectName(QStringLiteral("Rb_No_Pagados"));
  Rb_Pagados->setObjectName(QStringLiteral("Rb_Pagados"));
  for (QRadioButton* r : {Rb_Todos, Rb_No_Pagados, Rb_Pagados}) opciones->addWidget(r);
  // The three buttons share a parent, so Qt keeps just one of them on; checking one here gives the
  // group a choice from the start.
  Rb_Todos->setChecked(true);
  raiz->addWidget(RG_Opciones);

  auto* botones = new QHBoxLayout;
  BTN_Gestion = new QPushButton(QStringLiteral("&Informe"), this);
  BTN_Gestion->setObjectName(QStringLiteral("BTN_Gestion"));
  BTN_Salir = new QPushButton(QStringLiteral("&Salir"), this);
  BTN_Salir->setObjectName(QStringLiteral("BTN_Salir"));
  botones->addStretch(1);
  botones->addWidget(BTN_Gestion);
  botones->addWidget(BTN_Salir);
  raiz->addLayout(botones);

  connect(CheckBoxCarteraOrigen, &QCheckBox::toggled, this, [this](bool marcado) {
    // A confirmed selection locks the combo under the label CARTERAS. Unticking the box and a
    // selection that returns false both fall through to the reset below.
    if (marcado && Selecciona_Carteras_Consolidado(QStringLiteral(" "), sempresa_usuario)) {
      Combo_Cartera_Origen->setEditText(QStringLiteral("CARTERAS"));
      Combo_Cartera_Origen->setEnabled(false);
      return;
    }
    // Unticking the box from inside its own handler would emit toggled again and run the handler a
    // second time; the blocker holds that signal back until the lambda ends.
    const QSignalBlocker bloqueo(CheckBoxCarteraOrigen);
    CheckBoxCarteraOrigen->setChecked(false);
    Combo_Cartera_Origen->setEditText(QString());
    Combo_Cartera_Origen->setEnabled(true);
    // True here only when the selection returned false: the user wanted to filter, so the cursor
    // goes to the combo to type a single code.
    if (marcado) Combo_Cartera_Origen->setFocus();
  });
  connect(CheckBoxBancoOrigen, &QCheckBox::toggled, this, [this](bool marcado) {
    // Cleared in both directions: ticking drops the typed bank, and unticking drops the CONSOLIDA
    // label, which Informe would otherwise read as a bank code.
    Combo_Banco_Origen->setEditText(QString());
    if (!marcado) {
      Combo_Banco_Origen->setEnabled(true);
      return;
    }
    Selecciona_Bancos_Compromiso(Ed_Fecha_Desde->currentText(), Ed_Fecha_Hasta->currentText());
    Combo_Banco_Origen->setEditText(QStringLiteral("CONSOLIDA"));
    Combo_Banco_Origen->setEnabled(false);
  });
  connect(BTN_Gestion, &QPushButton::clicked, this, [this] { Informe(); });
  connect(BTN_Salir, &QPushButton::clicked, this, [this] {
    // Inside an MDI area the parent is the subwindow frame, and closing that takes the whole
    // window away. With no such parent the cast gives null and the widget closes itself.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
}

bool TFrm_LibroOperacCompromiso::eventFilter(QObject* objeto, QEvent* evento) {
  // Entering the bank combo reloads its list for the dates.
  if (objeto == Combo_Banco_Origen && evento->type() == QEvent::FocusIn) {
    // Reloading the table behind the combo can change its edit line, so the typed text is saved
    // first and put back afterwards.
    const QString texto = Combo_Banco_Origen->currentText();
    Lee_Bancos_Compromiso(Lista_Bancos, Ed_Fecha_Desde->currentText(), Ed_Fecha_Hasta->currentText());
    Combo_Banco_Origen->setEditText(texto);
  }
  // The event is passed on even after a reload, since returning true would keep the combo from
  // handling its own focus.
  return QWidget::eventFilter(objeto, evento);
}

// Reads the controls afresh at each press, so nothing has to be kept in step between runs; the
// dates travel as the text shown in their fields.
void TFrm_LibroOperacCompromiso::Informe() {
  TFiltros_Libro_Compromiso f;
  f.bCarteras = CheckBoxCarteraOrigen->isChecked();
  // With the box ticked the combo holds a label and not a code, so only the flag is sent.
  // Unticked, a typed " 001 " goes out as "001" with bCarteras false.
  f.sCartera = f.bCarteras ? QString() : Combo_Cartera_Origen->currentText().trimmed();
  f.bBancos = CheckBoxBancoOrigen->isChecked();
  f.sBanco = f.bBancos ? QString() : Combo_Banco_Origen->currentText().trimmed();
  f.Opcion = Rb_Pagados->isChecked()      ? TOpcion_Libro_Compromiso::Pagados
             : Rb_No_Pagados->isChecked() ? TOpcion_Libro_Compromiso::No_Pagados
                                          : TOpcion_Libro_Compromiso::Todos;
  Informe_Libro_Compromiso(Ed_Fecha_Desde->currentText(), Ed_Fecha_Hasta->currentText(), f);
}

// The name registered here is the same one the constructor sets as objectName.
void Registra_Libro_Operac_Compromiso() {
  Registra_Pantalla_De<TFrm_LibroOperacCompromiso>(QStringLiteral("Frm_LibroOperacCompromiso"));
}
