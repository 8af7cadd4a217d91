/*
 * Drives the screen that asks for a portfolio or a selection of them, a date and a classification,
 * then exports or prints the consolidated balances. Both buttons go through Prepara, which hands a
 * copy of the fields to Saldos and goes on just when the rows are built. Saldos lets the message
 * loop run during the build, so clicks and a close request can arrive halfway; En_Proceso and
 * cerrar_ keep those from disturbing it.
 */
#include "Frm_ReportSaldoCaja.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "Carteras_Consolidado.h"
#include "Consulta.h"
#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Frm_InformeSaldoCaja.h"
#include "Mensajes.h"
#include "Pantalla.h"
#include "Posicion_Total.h"
#include "Registro_Pantallas.h"

namespace {
// Stands in the portfolio field while the box is ticked. It is a marker, not a portfolio code, and
// the look-up check has to let it through.
const QString kCarteras = QStringLiteral("CARTERAS");

// An unknown code typed into a look-up: its box, and the field cleared.
void Verifica_Codigo(QComboBox* c, const TTablaMemoria& lista, const QString& sMensaje, const QString& sCaption) {
  const QString s = c->currentText().trimmed();
  // An empty field passes without a box, so leaving it blank, or leaving it after it was cleared
  // below, does not warn.
  if (s.isEmpty() || Codigo_En_Lista(lista, s)) return;
  Mensaje_Opciones(sMensaje, sCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
  c->setEditText(QString());
}
}  // namespace

TFrmReportSaldoCaja::TFrmReportSaldoCaja(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmReportSaldoCaja"));
  setWindowTitle(TSaldo_Caja_Consolidado::kCaption);
  T_Carteras.Agrega_Campo(QStringLiteral("Cod_Cartera"), TTipoCampo::Texto, 10, QStringLiteral("Código Cartera"));
  T_Carteras.Agrega_Campo(QStringLiteral("Cod_Empresa"), TTipoCampo::Texto, 10, QStringLiteral("Empresa"));
  T_Carteras.Agrega_Campo(QStringLiteral("Descripcion"), TTipoCampo::Texto, 60, QStringLiteral("Descripción"));
  T_Clasificacion.Agrega_Campo(QStringLiteral("CODIGO_OBJETO"), TTipoCampo::Texto, 10, QStringLiteral("Código"));
  T_Clasificacion.Agrega_Campo(QStringLiteral("DESCRIPCION_OBJETO"), TTipoCampo::Texto, 60,
                               QStringLiteral("Descripción"));

  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  Combo_Cartera = Combo_Lista(this, QStringLiteral("Combo_Cartera"), T_Carteras, 10);
  Mayusculas(Combo_Cartera);
  CheckBoxConsolida = Casilla(this, QStringLiteral("CheckBoxConsolida"), QStringLiteral("Carteras"));
  g->addWidget(new QLabel(QStringLiteral("Cartera :"), this), 0, 0);
  g->addWidget(Combo_Cartera, 0, 1);
  g->addWidget(CheckBoxConsolida, 0, 2);
  Ed_Fecha_Saldo = new TEditFecha(this);
  Ed_Fecha_Saldo->setObjectName(QStringLiteral("Ed_Fecha_Saldo"));
  g->addWidget(new QLabel(QStringLiteral("Fecha Saldo :"), this), 1, 0);
  g->addWidget(Ed_Fecha_Saldo, 1, 1);

  auto* grupo = new QGroupBox(QStringLiteral("Clasificación Instrumentos"), this);
  grupo->setObjectName(QStringLiteral("GroupBox1"));
  auto* gg = new QHBoxLayout(grupo);
  Combo_Clasificacion = Combo_Lista(grupo, QStringLiteral("Combo_Clasificacion"), T_Clasificacion, 10);
  Mayusculas(Combo_Clasificacion);
  gg->addWidget(new QLabel(QStringLiteral("Tipo Clasificacion :"), grupo));
  gg->addWidget(Combo_Clasificacion, 1);
  raiz->addWidget(grupo);

  auto* botones = new QHBoxLayout;
  Btn_Excel = Boton(this, QStringLiteral("Btn_Excel"), QStringLiteral("&Genera Excel"));
  Btn_Imprimir = Boton(this, QStringLiteral("Btn_Imprimir"), QStringLiteral("&Imprimir"));
  BTN_Salir = Boton(this, QStringLiteral("BTN_Salir"), QStringLiteral("&Salir"));
  for (QPushButton* b : {Btn_Excel, Btn_Imprimir, BTN_Salir}) botones->addWidget(b);
  raiz->addLayout(botones);

  connect(Btn_Excel, &QPushButton::clicked, this, &TFrmReportSaldoCaja::Btn_ExcelClick);
  connect(Btn_Imprimir, &QPushButton::clicked, this, &TFrmReportSaldoCaja::Btn_ImprimirClick);
  connect(BTN_Salir, &QPushButton::clicked, this, &QWidget::close);
  // Uses clicked, which setChecked does not emit, so the handler can untick the box without
  // calling itself again.
  connect(CheckBoxConsolida, &QCheckBox::clicked, this, &TFrmReportSaldoCaja::CheckBoxConsolidaClick);
  connect(Combo_Cartera->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // Both conditions are needed: with the box unticked, "CARTERAS" typed by hand is checked like
    // any other code.
    if (Combo_Cartera->currentText().trimmed() == kCarteras && CheckBoxConsolida->isChecked()) return;
    Verifica_Codigo(Combo_Cartera, T_Carteras, QStringLiteral("¡Código Cartera Incorrecto!"),
                    QStringLiteral("Cartera"));
  });
  connect(Combo_Clasificacion->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    Verifica_Codigo(Combo_Clasificacion, T_Clasificacion, QStringLiteral("¡Código Clasificacion Incorrecto!"),
                    QStringLiteral("Clasificacion"));
  });
  // Between source rows only: no transaction is open then.
  Saldos.Bombea = [] { QApplication::processEvents(); };

  // Comes last because it fills the memory tables and writes into the controls created above.
  Carga_Listas();
}

void TFrmReportSaldoCaja::Carga_Listas() {
  try {
    // The date and both lists share one try: a failure here leaves the rest unread, and the screen
    // still opens after the error is shown.
    Ed_Fecha_Saldo->Fecha(Obtiene_Fecha_Servidor().A_QDate());
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Cod_Cartera, Cod_Empresa, Descripcion FROM KX_FIN_CARTERAS"));
    q.SQL.Add(QStringLiteral(" WHERE Cod_Empresa = :Empresa ORDER BY Cod_Cartera"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario.trimmed());
    q.Open();
    T_Carteras.Llena_Desde(q);
    q.Close();
    Llena_Clasificaciones(T_Clasificacion);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  // Runs after an error as well, so both fields start blank in either case.
  for (QComboBox* c : {Combo_Cartera, Combo_Clasificacion}) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
}

void TFrmReportSaldoCaja::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // A widget can be shown many times. The stored classification is loaded at the first showing
  // only, so hiding and showing the window does not overwrite what the user has chosen since. The
  // flag is set before the read, so a failed read is not repeated.
  if (preparada_) return;
  preparada_ = true;
  try {
    Combo_Clasificacion->setEditText(TSaldo_Caja_Consolidado::Clasificacion_Guardada());
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
}

// Takes the fields by value as typed, so edits made while the build lets events through do not
// alter the run under way.
TCampos_Saldo_Consolidado TFrmReportSaldoCaja::Campos() const {
  TCampos_Saldo_Consolidado c;
  c.sCartera = Combo_Cartera->currentText();
  c.bConsolida = CheckBoxConsolida->isChecked();
  c.sFecha = Ed_Fecha_Saldo->currentText();
  c.sClasificacion = Combo_Clasificacion->currentText();
  return c;
}

void TFrmReportSaldoCaja::Enfoca(TCampo_Saldo_Consolidado campo) {
  switch (campo) {
    case TCampo_Saldo_Consolidado::Cartera: Combo_Cartera->setFocus(); break;
    case TCampo_Saldo_Consolidado::Fecha: Ed_Fecha_Saldo->setFocus(); break;
    case TCampo_Saldo_Consolidado::Clasificacion: Combo_Clasificacion->setFocus(); break;
    case TCampo_Saldo_Consolidado::Ninguno: break;
  }
}

bool TFrmReportSaldoCaja::Prepara(const TCampos_Saldo_Consolidado& c) {
  // A second click can arrive from inside the build. It has to leave here: further down, the
  // nested call would move the focus or schedule the close while the first build is still on the
  // stack.
  if (Saldos.En_Proceso()) return false;
  const bool bOk = Saldos.Prepara(c);
  // Tested before bOk because a pending close outweighs the result, good or bad. The zero timer
  // puts the close off until control is back in the message loop, after the button's handler has
  // returned.
  if (cerrar_) {
    // Closed while the rows were built: the window goes now, with nothing shown.
    QTimer::singleShot(0, this, &QWidget::close);
    // False even when the rows were built, so the calling button neither exports nor prints for a
    // window that is closing.
    return false;
  }
  // After a refusal the focus goes to the field at fault; with Ninguno, Enfoca leaves it where it
  // was.
  if (!bOk) Enfoca(Saldos.Foco());
  return bOk;
}

void TFrmReportSaldoCaja::Btn_ExcelClick() {
  // One copy serves both the build and the export title, so the date in the title is the one the
  // rows were built with.
  const TCampos_Saldo_Consolidado c = Campos();
  if (Prepara(c)) Saldos.Exporta_Excel(c.sFecha);
}

void TFrmReportSaldoCaja::Btn_ImprimirClick() {
  if (!Prepara(Campos())) return;
  TFrmInformeSaldoCaja informe(this);
  // Passes the date accepted by the check, not the field's present text. The preview is modal, so
  // the local report object lives until it is closed.
  informe.Muestra(Saldos, Saldos.Fecha(), this);
}

// A tick opens the portfolio selection and counts only if that returns true. Unticking, or a
// selection that returns false, takes the path below, which puts the screen back to a single
// portfolio.
void TFrmReportSaldoCaja::CheckBoxConsolidaClick(bool bMarcado) {
  // The portfolios of the user's company (a blank profile).
  if (bMarcado && Selecciona_Carteras_Consolidado(QStringLiteral(" "), sempresa_usuario)) {
    Combo_Cartera->setEditText(kCarteras);
    // Locked while the box is ticked, so the marker text and the tick cannot come apart.
    Combo_Cartera->setEnabled(false);
    return;
  }
  CheckBoxConsolida->setChecked(false);
  Combo_Cartera->setEditText(QString());
  Combo_Cartera->setEnabled(true);
  // Only after a selection that did not go through: the user still has to name a portfolio. A
  // plain untick leaves the focus alone.
  if (bMarcado) Combo_Cartera->setFocus();
}

void TFrmReportSaldoCaja::closeEvent(QCloseEvent* evento) {
  // Saldos is a member of this window and its build is still running further up the stack, so the
  // window must outlast it. The request is remembered in cerrar_, and Prepara repeats the close
  // once the build returns; by then En_Proceso is false and the event is accepted.
  if (Saldos.En_Proceso()) {
    // The rows are being built (the loop runs between them): the window goes once it is done.
    cerrar_ = true;
    evento->ignore();
    return;
  }
  evento->accept();
}

void Registra_Pantalla_Report_Saldo_Caja() {
  Registra_Pantalla_De<TFrmReportSaldoCaja>(QStringLiteral("FrmReportSaldoCaja"));
}
